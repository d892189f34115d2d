/*
 * Paints each motif as layers from back to front, so later shapes hide the seams and unwanted
 * parts of earlier ones. A layer is usually a path built on the picture's context and then
 * consumed by a ramp fill, whose two y values match the top and bottom of the shape so that it
 * gets the whole gradient. Coordinates are grid units, while line widths go through picture.px to
 * stay in pixels. The context is the only shared state: a motif that moves, turns or clips it
 * restores it afterwards, so badges can be drawn over another motif on the same picture.
 */
#include "motifs.h"

#include <cmath>
#include <vector>

namespace artwork {
namespace {

// Cairo's angles and the std trigonometric functions take radians.
constexpr double kDegree = M_PI / 180;

const Ramp kMetal{rgb(230, 234, 242), rgb(132, 138, 156), rgb(28, 31, 40)};
const Ramp kGearSteel{rgb(184, 194, 214), rgb(100, 110, 136), rgb(50, 56, 76)};
const Ramp kEraser{rgb(255, 172, 182), rgb(226, 104, 124), rgb(150, 50, 70)};
const Ramp kPencilBody{rgb(255, 228, 112), rgb(238, 162, 20), rgb(160, 100, 10)};
const Ramp kWood{rgb(252, 226, 188), rgb(222, 182, 132), rgb(150, 110, 70)};
// The black outline colour is not drawn: the landscape fills this ramp with outline 0.
const Ramp kFarHill{rgb(172, 226, 128), rgb(96, 174, 84), rgb(0, 0, 0)};
const Colour kWhite = rgb(255, 255, 255);

// The new sub-path keeps cairo_arc from drawing a line from the current point to the circle's
// start, so a circle can join a path that already has other shapes, as in drawGear.
void circle(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
}

// The ends are in the current user space, so drawPencil can call this while the context is
// rotated.
void highlight(const Picture& picture, Point from, Point to, double alpha) {
    cairo_t* cr = picture.cr();
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    setColour(cr, rgb(255, 255, 255, alpha));
    cairo_set_line_width(cr, picture.px(1));
    cairo_stroke(cr);
}

}  // namespace

void drawFolder(const Picture& picture, bool open) {
    cairo_t* cr = picture.cr();
    // The back sheet with its tab comes first; the front panel covers its lower part in both
    // states.
    roundedPolygon(cr, {{3, 8}, {18, 8}, {22, 12}, {45, 12}, {45, 41}, {3, 41}}, 2.5);
    fillRamp(picture, kDeepBlue, 8, 41);
    if (open) {
        // The paper spans y 13 to 37, but the front panel starts at 22, so only its upper part
        // shows.
        roundedRect(cr, 8, 13, 32, 24, 1.5);
        fillRamp(picture, kPaper, 13, 37);
        roundedPolygon(cr, {{10, 22}, {47, 22}, {41, 41}, {3, 41}}, 2);
        fillRamp(picture, kBlue, 22, 41);
        highlight(picture, {11.5, 23.5}, {44.5, 23.5}, 0.5);
    } else {
        roundedPolygon(cr, {{3, 18}, {45, 18}, {45, 41}, {3, 41}}, 2.5);
        fillRamp(picture, kBlue, 18, 41);
        highlight(picture, {5, 19.5}, {43, 19.5}, 0.5);
    }
}

void drawCamera(const Picture& picture) {
    cairo_t* cr = picture.cr();
    // The hump and the button reach down to y 16, one unit below the top of the body, which is
    // painted later and hides their lower edges.
    roundedPolygon(cr, {{15, 16}, {18.5, 9}, {29.5, 9}, {33, 16}}, 1.5);
    fillRamp(picture, kSteel, 9, 16);
    roundedRect(cr, 35, 11, 6, 5, 1);
    fillRamp(picture, kRed, 11, 16);
    roundedRect(cr, 4, 15, 40, 26, 4.5);
    fillRamp(picture, kSteel, 15, 41);
    highlight(picture, {8, 16.5}, {40, 16.5}, 0.3);

    roundedRect(cr, 7.5, 18.5, 6, 4, 1);
    setColour(cr, rgb(236, 240, 250));
    cairo_fill(cr);

    circle(cr, 24, 28.5, 10.5);
    fillRamp(picture, kMetal, 18, 39);
    circle(cr, 24, 28.5, 7);
    // The inner circle sits up and to the left of the lens centre, which moves the bright spot
    // there instead of shading the glass evenly.
    cairo_pattern_t* glass = cairo_pattern_create_radial(22, 26, 0.5, 24, 28.5, 7);
    cairo_pattern_add_color_stop_rgb(glass, 0, 0.45, 0.6, 0.88);
    cairo_pattern_add_color_stop_rgb(glass, 1, 0.06, 0.09, 0.2);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    setColour(cr, kSteel.dark);
    cairo_set_line_width(cr, picture.px(1));
    cairo_stroke(cr);
    circle(cr, 21.2, 25.6, 2.2);
    setColour(cr, rgb(255, 255, 255, 0.8));
    cairo_fill(cr);
}

void drawFramedLandscape(const Picture& picture, double x, double y, double w, double h, double mat) {
    cairo_t* cr = picture.cr();
    roundedRect(cr, x, y, w, h, 1.5);
    fillRamp(picture, kPaper, y, y + h);

    // The mat must be less than half of w and of h, or no inner area is left. With w = 40 and mat
    // = 3 the landscape is 34 wide.
    double ix = x + mat, iy = y + mat, iw = w - 2 * mat, ih = h - 2 * mat;
    cairo_save(cr);
    cairo_rectangle(cr, ix, iy, iw, ih);
    // cairo_clip consumes the path, so the same rectangle has to be added again before the sky can
    // be filled.
    cairo_clip(cr);
    cairo_rectangle(cr, ix, iy, iw, ih);
    fillRamp(picture, kSky, iy, iy + ih, 0);
    // The centre at 0.3 and radius of 0.15 of the height put the sun between 0.15 and 0.45, the
    // two ends of its gradient.
    circle(cr, ix + iw * 0.74, iy + ih * 0.3, ih * 0.15);
    fillRamp(picture, kSun, iy + ih * 0.15, iy + ih * 0.45, 0);

    // The control points at 0.38 only pull the curve upwards; the crest itself lies near 0.47 of
    // the height.
    cairo_move_to(cr, ix, iy + ih * 0.74);
    cairo_curve_to(cr, ix + iw * 0.22, iy + ih * 0.38, ix + iw * 0.42, iy + ih * 0.38, ix + iw * 0.68, iy + ih * 0.72);
    cairo_line_to(cr, ix + iw, iy + ih * 0.78);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_line_to(cr, ix, iy + ih);
    cairo_close_path(cr);
    fillRamp(picture, kFarHill, iy + ih * 0.4, iy + ih, 0);

    // The near hill is painted last and covers the foot of the far one.
    cairo_move_to(cr, ix, iy + ih);
    cairo_line_to(cr, ix, iy + ih * 0.92);
    cairo_curve_to(cr, ix + iw * 0.4, iy + ih * 0.56, ix + iw * 0.7, iy + ih * 0.6, ix + iw, iy + ih * 0.7);
    cairo_line_to(cr, ix + iw, iy + ih);
    cairo_close_path(cr);
    fillRamp(picture, kGrass, iy + ih * 0.6, iy + ih, 0);
    // The clip must go before the frame is stroked, because that line lies outside the inner
    // rectangle.
    cairo_restore(cr);

    // Moving the path out by half a pixel puts the one-pixel line just around the landscape
    // instead of half over it.
    double half = picture.px(0.5);
    cairo_rectangle(cr, ix - half, iy - half, iw + 2 * half, ih + 2 * half);
    setColour(cr, rgb(150, 158, 182));
    cairo_set_line_width(cr, picture.px(1));
    cairo_stroke(cr);
}

void drawPencil(const Picture& picture) {
    cairo_t* cr = picture.cr();
    cairo_save(cr);
    cairo_translate(cr, 45.5, 10.5);
    // From here x runs along the pencil, from the eraser down and to the left, at about 126
    // degrees. The tip at x = 33.6 lands near (25.6, 37.6) on the grid.
    cairo_rotate(cr, std::atan2(30.0, -22.0));
    // The gradients run across the shaft, not along it. They are set in the rotated space, so the
    // shading turns with the pencil.
    const Point across{0, -3.6}, acrossEnd{0, 3.6};
    roundedRect(cr, 0, -3.6, 5.5, 7.2, 1.8);
    fillRampAlong(picture, kEraser, across, acrossEnd);
    cairo_rectangle(cr, 5.5, -3.6, 3.5, 7.2);
    fillRampAlong(picture, kMetal, across, acrossEnd);
    cairo_rectangle(cr, 9, -3.6, 16, 7.2);
    fillRampAlong(picture, kPencilBody, across, acrossEnd);
    highlight(picture, {9.5, -1.2}, {24.5, -1.2}, 0.45);
    roundedPolygon(cr, {{25, -3.6}, {32, -1.1}, {32, 1.1}, {25, 3.6}}, 0.4);
    fillRampAlong(picture, kWood, across, acrossEnd);
    // The half width of 1.8 at x = 30 follows the taper of the wood, which there is 3.6 - 2.5 * 5
    // / 7, or about 1.8.
    cairo_move_to(cr, 30, -1.8);
    cairo_line_to(cr, 33.6, 0);
    cairo_line_to(cr, 30, 1.8);
    cairo_close_path(cr);
    setColour(cr, kSteel.base);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawCurvedArrowLeft(const Picture& picture) {
    cairo_t* cr = picture.cr();
    cairo_save(cr);
    cairo_translate(cr, -1.5, 1);
    const double cx = 27, cy = 26, outer = 16, inner = 8;
    // One closed outline: the outer arc from the bottom (27, 42) round the right side to (27, 10),
    // the head with its tip at (9, 14), then the inner arc back down. The tip is level with the
    // middle of the band, which spans y 10 to 18 at the top, and the head reaches 11 units above
    // and below it.
    cairo_move_to(cr, cx, cy + outer);
    cairo_arc_negative(cr, cx, cy, outer, 90 * kDegree, -90 * kDegree);
    cairo_line_to(cr, cx, cy - outer - 7);
    cairo_line_to(cr, cx - 18, cy - (outer + inner) / 2);
    cairo_line_to(cr, cx, cy - inner + 7);
    cairo_line_to(cr, cx, cy - inner);
    cairo_arc(cr, cx, cy, inner, -90 * kDegree, 90 * kDegree);
    cairo_close_path(cr);
    fillRamp(picture, kOrange, cy - outer - 7, cy + outer);

    cairo_new_sub_path(cr);
    // The gleam runs 1.6 units inside the outer edge and stops short of both ends of the arc.
    cairo_arc_negative(cr, cx, cy, outer - 1.6, 70 * kDegree, -80 * kDegree);
    setColour(cr, rgb(255, 255, 255, 0.45));
    cairo_set_line_width(cr, picture.px(1.2));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawPlayTriangle(const Picture& picture) {
    roundedPolygon(picture.cr(), {{12, 7}, {41, 24}, {12, 41}}, 4);
    fillRamp(picture, kBlue, 7, 41);
}

void drawCheckMark(const Picture& picture) {
    strokeGlyph(picture, kGreen, {{{8, 25}, {19, 36}, {40, 11}}}, 8.5, 11, 36);
}

void drawCross(const Picture& picture) {
    // Both bars go into one call so that both outlines are stroked before either gradient; two
    // calls would draw the second bar's outline across the first.
    strokeGlyph(picture, kRed, {{{12, 12}, {36, 36}}, {{36, 12}, {12, 36}}}, 8.5, 12, 36);
}

void drawPlusBadge(const Picture& picture, double cx, double cy, double radius) {
    cairo_t* cr = picture.cr();
    circle(cr, cx, cy, radius);
    fillRamp(picture, kGreen, cy - radius, cy + radius);
    double length = radius * 1.25, thickness = radius * 0.4;
    // The two bars overlap in one path and turn the same way, so the winding fill rule keeps the
    // centre solid. A radius of 8 gives bars 10 long and 3.2 thick.
    roundedRect(cr, cx - length / 2, cy - thickness / 2, length, thickness, thickness / 3);
    roundedRect(cr, cx - thickness / 2, cy - length / 2, thickness, length, thickness / 3);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void drawDownArrowBadge(const Picture& picture, double cx, double cy, double radius) {
    cairo_t* cr = picture.cr();
    circle(cr, cx, cy, radius);
    fillRamp(picture, kGreen, cy - radius, cy + radius);
    // The shaft is a full width but the head is a half width. For a radius of 10 the shaft is 3.6
    // wide, the head 12.4.
    const double shaft = radius * 0.36, head = radius * 0.62, top = cy - radius * 0.62, neck = cy + radius * 0.02;
    roundedPolygon(cr,
                   {{cx - shaft / 2, top}, {cx + shaft / 2, top}, {cx + shaft / 2, neck}, {cx + head, neck},
                    {cx, cy + radius * 0.66}, {cx - head, neck}, {cx - shaft / 2, neck}},
                   radius * 0.08);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void drawGear(const Picture& picture) {
    cairo_t* cr = picture.cr();
    const double cx = 24, cy = 24, outer = 21, inner = 15.5;
    std::vector<Point> points;
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Each tooth adds four points around its middle angle. Tooth 0, at 22.5 degrees, has its
        // foot at 8.5 and 36.5 and its top from 14.5 to 30.5; the next foot starts at 53.5, which
        // leaves a 17 degree gap.
        double a = (tooth * 45 + 22.5) * kDegree;
        for (auto [offset, radius] : {std::pair{-14.0, inner}, {-8.0, outer}, {8.0, outer}, {14.0, inner}})
            points.push_back({cx + radius * std::cos(a + offset * kDegree), cy + radius * std::sin(a + offset * kDegree)});
    }
    roundedPolygon(cr, points, 1.2);
    circle(cr, cx, cy, 6.5);
    // Even-odd turns the inner circle into a hole, whichever way the two outlines run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillRamp(picture, kGearSteel, 3, 45);
    // The fill rule stays set on the context, and a plus badge drawn next would get a hole where
    // its bars cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void drawInfo(const Picture& picture) {
    cairo_t* cr = picture.cr();
    circle(cr, 24, 24, 20.5);
    fillRamp(picture, kBlue, 3.5, 44.5);
    circle(cr, 24, 13.5, 3.6);
    roundedRect(cr, 20.8, 20, 6.4, 17, 2);
    setColour(cr, kWhite);
    cairo_fill(cr);
}

void drawCalendar(const Picture& picture) {
    cairo_t* cr = picture.cr();
    roundedRect(cr, 4, 8, 40, 36, 4);
    fillRamp(picture, kPaper, 8, 44);
    // The clip gives the red header the sheet's rounded top corners.
    cairo_save(cr);
    roundedRect(cr, 4, 8, 40, 36, 4);
    cairo_clip(cr);
    cairo_rectangle(cr, 4, 8, 40, 11);
    fillRamp(picture, kRed, 8, 19, 0);
    cairo_restore(cr);
    // The header has covered the inner half of the sheet's outline, so the outline is stroked
    // again on top.
    roundedRect(cr, 4, 8, 40, 36, 4);
    setColour(cr, kPaper.dark);
    cairo_set_line_width(cr, picture.px(1));
    cairo_stroke(cr);

    for (double x : {13.0, 31.0}) {
        roundedRect(cr, x, 3, 4.5, 10, 2);
        fillRamp(picture, kMetal, 3, 13);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The marked day, row 1 and column 2, starts at (24.9, 29.6). The last cell ends at
            // (39.1, 40.8), inside the sheet's edges at 44.
            cairo_rectangle(cr, 8.5 + 8.2 * column, 23 + 6.6 * row, 6, 4.6);
            setColour(cr, row == 1 && column == 2 ? kRed.base : rgb(160, 172, 204));
            cairo_fill(cr);
        }
    }
}

void drawBookmark(const Picture& picture) {
    roundedPolygon(picture.cr(), {{12, 3}, {36, 3}, {36, 45}, {24, 34}, {12, 45}}, 2);
    fillRamp(picture, kOrange, 3, 45);
    // The line ends at y 38 because the slanted lower edge is at about 41.8 for this x.
    highlight(picture, {15.5, 6}, {15.5, 38}, 0.45);
}

void drawBullet(const Picture& picture) {
    cairo_t* cr = picture.cr();
    circle(cr, 24, 24, 14);
    fillRamp(picture, kBlue, 10, 38);
    circle(cr, 20, 20, 4.5);
    setColour(cr, rgb(255, 255, 255, 0.6));
    cairo_fill(cr);
}

void drawChip(const Picture& picture) {
    cairo_t* cr = picture.cr();
    // Each bar runs right through the chip and the body painted later hides its middle, so three
    // bars each way give pins on all four sides.
    for (int pin = 0; pin < 3; ++pin) {
        double along = 15 + 7.5 * pin;
        cairo_rectangle(cr, along, 5, 3.5, 40);
        cairo_rectangle(cr, 5, along, 40, 3.5);
    }
    setColour(cr, rgb(186, 192, 208));
    cairo_fill(cr);
    roundedRect(cr, 11, 11, 26, 26, 3.5);
    fillRamp(picture, kSteel, 11, 37);
    roundedRect(cr, 18, 18, 12, 12, 1.5);
    fillRamp(picture, kBlue, 18, 30, 0);
}

void drawAssortment(const Picture& picture) {
    cairo_t* cr = picture.cr();
    // Each shape is filled before the next path begins, so each gets its own ramp and outline.
    roundedPolygon(cr, {{24, 22}, {44, 44}, {4, 44}}, 2.5);
    fillRamp(picture, kGreen, 22, 44);
    circle(cr, 14, 14, 10);
    fillRamp(picture, kRed, 4, 24);
    roundedRect(cr, 26, 4, 18, 18, 3);
    fillRamp(picture, kBlue, 4, 22);
}

}  // namespace artwork
