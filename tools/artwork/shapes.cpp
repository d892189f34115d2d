/*
 * Provides the palette, the drawing surface and the path and paint helpers. The work runs in two
 * steps on the context: roundedRect and roundedPolygon only add to the current path, then fillRamp
 * or fillRampAlong paints that path and clears it. strokeGlyph does both steps itself. Helpers
 * that need a width in pixels take the Picture, since px depends on its current scale.
 */
#include "shapes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace artwork {

const Ramp kBlue{rgb(122, 180, 246), rgb(52, 118, 214), rgb(28, 74, 152)};
const Ramp kDeepBlue{rgb(72, 138, 228), rgb(34, 92, 190), rgb(22, 60, 130)};
const Ramp kOrange{rgb(255, 200, 96), rgb(242, 134, 26), rgb(176, 84, 8)};
const Ramp kGreen{rgb(132, 224, 124), rgb(44, 164, 72), rgb(22, 108, 48)};
const Ramp kRed{rgb(255, 130, 114), rgb(216, 58, 48), rgb(148, 28, 26)};
const Ramp kSteel{rgb(112, 120, 140), rgb(54, 59, 74), rgb(28, 31, 40)};
const Ramp kPaper{rgb(255, 255, 255), rgb(226, 230, 242), rgb(118, 126, 150)};
// The landscape fills the sky with outline 0, so the black is not drawn there.
const Ramp kSky{rgb(112, 176, 246), rgb(196, 228, 255), rgb(0, 0, 0)};
const Ramp kGrass{rgb(122, 204, 92), rgb(46, 140, 64), rgb(24, 96, 44)};
const Ramp kSun{rgb(255, 236, 120), rgb(255, 184, 40), rgb(214, 132, 10)};

// surface_ is declared before cr_ and so is initialised first, which cairo_create relies on.
Picture::Picture(int width, int height, double grid)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height) {
    // Both axes take their scale from the width, so circles stay round and the height only sets
    // how far y reaches. A 24 x 166 picture with a grid of 24 has scale 1 and y up to 166.
    cairo_scale(cr_, width / grid, width / grid);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

double Picture::px(double pixels) const {
    double dx = pixels, dy = 0;
    cairo_device_to_user_distance(cr_, &dx, &dy);
    return std::hypot(dx, dy);
}

void Picture::save(const std::string& path) const {
    cairo_surface_flush(surface_);
    // A failed write ends the whole program with status 1, so callers get no error to handle.
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void setColour(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

void fillRampAlong(const Picture& picture, const Ramp& ramp, Point from, Point to, double outline) {
    cairo_t* cr = picture.cr();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(from.x, from.y, to.x, to.y);
    cairo_pattern_add_color_stop_rgba(gradient, 0, ramp.light.r, ramp.light.g, ramp.light.b, ramp.light.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, ramp.base.r, ramp.base.g, ramp.base.b, ramp.base.a);
    cairo_set_source(cr, gradient);
    // The outline needs the path again after the fill, hence the preserving call. Both branches
    // leave the path empty for the next shape.
    if (outline > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, ramp.dark);
        cairo_set_line_width(cr, picture.px(outline));
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The context holds its own reference to a source pattern, so this releases only the local
    // one.
    cairo_pattern_destroy(gradient);
}

void fillRamp(const Picture& picture, const Ramp& ramp, double y0, double y1, double outline) {
    fillRampAlong(picture, ramp, {0, y0}, {0, y1}, outline);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    roundedPolygon(cr, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, radius);
}

void roundedPolygon(cairo_t* cr, std::initializer_list<Point> points, double radius) {
    // The explicit vector selects the other overload; passing the list itself would call this
    // function again.
    roundedPolygon(cr, std::vector<Point>(points), radius);
}

void roundedPolygon(cairo_t* cr, const std::vector<Point>& corners, double radius) {
    size_t n = corners.size();
    auto toward = [](Point from, Point to, double distance) {
        double dx = to.x - from.x, dy = to.y - from.y;
        double length = std::hypot(dx, dy);
        // A cut takes at most half of a side, so the cuts from its two ends can meet but not
        // cross: on a side 7.2 long, a radius of 4 becomes 3.6. Two equal corners give length 0,
        // and the test avoids the division.
        double t = length > 0 ? std::min(distance / length, 0.5) : 0;
        return Point{from.x + dx * t, from.y + dy * t};
    };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        Point corner = corners[i];
        // Adding n before the subtraction keeps the unsigned index from wrapping below zero: for i
        // = 0 and n = 4 it gives 3.
        Point before = toward(corner, corners[(i + n - 1) % n], radius);
        Point after = toward(corner, corners[(i + 1) % n], radius);
        if (i == 0)
            cairo_move_to(cr, before.x, before.y);
        else
            cairo_line_to(cr, before.x, before.y);
        // A cubic through the corner's control point approximates a round corner.
        cairo_curve_to(cr, (before.x + 2 * corner.x) / 3, (before.y + 2 * corner.y) / 3, (after.x + 2 * corner.x) / 3,
                       (after.y + 2 * corner.y) / 3, after.x, after.y);
    }
    // Closing draws the last side, from the end of the final corner to the start of the first.
    cairo_close_path(cr);
}

void strokeGlyph(const Picture& picture, const Ramp& ramp, std::initializer_list<std::initializer_list<Point>> lines,
                 double width, double y0, double y1) {
    cairo_t* cr = picture.cr();
    auto addLines = [&] {
        for (const auto& line : lines) {
            bool first = true;
            for (Point p : line) {
                // Starting each polyline with a move keeps it apart from the one before.
                if (first)
                    cairo_move_to(cr, p.x, p.y);
                else
                    cairo_line_to(cr, p.x, p.y);
                first = false;
            }
        }
    };
    addLines();
    setColour(cr, ramp.dark);
    // Two extra pixels of width leave one pixel of outline on each side once the gradient is
    // stroked on top.
    cairo_set_line_width(cr, width + picture.px(2));
    cairo_stroke(cr);

    // The first stroke consumed the path, so it is built again.
    addLines();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, ramp.light.r, ramp.light.g, ramp.light.b, ramp.light.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, ramp.base.r, ramp.base.g, ramp.base.b, ramp.base.a);
    cairo_set_source(cr, gradient);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_pattern_destroy(gradient);
}

}  // namespace artwork
