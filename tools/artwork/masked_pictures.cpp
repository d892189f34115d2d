// The two pictures that become GIF files with a transparent colour: the album view's
// scrollbar strip and the tag mark. GIF transparency is all or nothing, so both are drawn
// with their soft edges already blended onto what they will be drawn over.

#include "masked_pictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shapes.h"

namespace artwork {
namespace {

// Strip layout: rows of the six slices the album view cuts out of the picture.
constexpr int kStripWidth = 24;
constexpr int kStripHeight = 166;
constexpr int kTopCapRows = 14;
constexpr int kUpperTrackRow = 14;
constexpr int kMarkRow = 41;
constexpr int kLowerTrackRow = 46;
constexpr int kBottomCapRow = 54;
constexpr int kBottomCapRows = 70;
constexpr int kKnobRow = 124;
constexpr int kKnobRows = 42;
// The lower 50 rows of the bottom cap are the two album buttons, 25 rows each.
constexpr int kButtonRows = 25;

// The column's colours: background, the groove of the track (its scrolled-past part tinted),
// and the mark.
const Colour kColumn = rgb(231, 232, 246);
const Colour kColumnEdge = rgb(212, 214, 234);
const Colour kGroove = rgb(210, 214, 234);
const Colour kGrooveScrolled = rgb(184, 202, 240);
const Colour kGrooveShade = rgb(188, 193, 220);
const Colour kMarkLight = rgb(122, 172, 242);
const Colour kMarkBase = rgb(44, 108, 208);
const Colour kMarkShade = rgb(28, 70, 150);
constexpr double kGrooveLeft = 9, kGrooveWidth = 6;

void fillRows(cairo_t* cr, int top, int rows, const Colour& colour) {
    cairo_rectangle(cr, 0, top, kStripWidth, rows);
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, top, 1, rows);
    setColour(cr, kColumnEdge);
    cairo_fill(cr);
}

// The groove from row top to row bottom; a rounded end where asked.
void groove(cairo_t* cr, double top, double bottom, bool roundTop, bool roundBottom, const Colour& colour) {
    double radius = kGrooveWidth / 2;
    double x = kGrooveLeft, right = kGrooveLeft + kGrooveWidth;
    cairo_new_sub_path(cr);
    if (roundTop) {
        cairo_arc(cr, x + radius, top + radius, radius, M_PI, 1.5 * M_PI);
        cairo_arc(cr, right - radius, top + radius, radius, 1.5 * M_PI, 2 * M_PI);
    } else {
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, right, top);
    }
    if (roundBottom) {
        cairo_arc(cr, right - radius, bottom - radius, radius, 0, 0.5 * M_PI);
        cairo_arc(cr, x + radius, bottom - radius, radius, 0.5 * M_PI, M_PI);
    } else {
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, x, bottom);
    }
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill_preserve(cr);
    // An inner shade on the left makes the groove read as sunk into the column.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, x, top, 1, bottom - top);
    setColour(cr, kGrooveShade);
    cairo_fill(cr);
    cairo_restore(cr);
}

void mark(cairo_t* cr) {
    const Colour rows[5] = {kMarkLight, kMarkBase, kMarkBase, kMarkBase, kMarkShade};
    for (int row = 0; row < 5; ++row) {
        // Only rows 0, 2 and 4 are shown; the two between repeat the middle.
        const Colour& colour = row == 0 ? rows[0] : row == 4 ? rows[4] : rows[2];
        cairo_rectangle(cr, 5, kMarkRow + row, 14, 1);
        setColour(cr, colour);
        cairo_fill(cr);
        cairo_rectangle(cr, 4, kMarkRow + row, 1, 1);
        cairo_rectangle(cr, 19, kMarkRow + row, 1, 1);
        setColour(cr, {colour.r, colour.g, colour.b, 0.45});
        cairo_fill(cr);
    }
}

void albumButton(const Picture& picture, int top, bool up) {
    cairo_t* cr = picture.cr();
    const Ramp face{rgb(255, 255, 255), rgb(220, 225, 242), rgb(160, 168, 200)};
    roundedRect(cr, 2.5, top + 2.5, 19, 20, 4);
    fillRamp(picture, face, top + 2, top + 23);
    double cy = top + 12.5;
    double tip = up ? cy - 3 : cy + 3, base = up ? cy + 2.5 : cy - 2.5;
    roundedPolygon(cr, {{12, tip}, {16.5, base}, {7.5, base}}, 0.8);
    setColour(cr, kMarkBase);
    cairo_fill(cr);
}

void drawStripBody(const Picture& picture) {
    cairo_t* cr = picture.cr();
    fillRows(cr, 0, kStripHeight, kColumn);

    groove(cr, 5, kTopCapRows, true, false, kGroove);
    groove(cr, kUpperTrackRow, kMarkRow, false, false, kGrooveScrolled);
    groove(cr, kMarkRow, kBottomCapRow, false, false, kGroove);
    mark(cr);
    int buttonsTop = kBottomCapRow + kBottomCapRows - 2 * kButtonRows;
    groove(cr, kBottomCapRow, buttonsTop - 6, false, true, kGroove);
    albumButton(picture, buttonsTop, true);
    albumButton(picture, buttonsTop + kButtonRows, false);
}

void drawKnob(const Picture& picture) {
    cairo_t* cr = picture.cr();
    const double top = 1, height = 28, left = 4, width = 16;
    roundedRect(cr, left + 0.5, top + 2, width - 1, height, 8);
    setColour(cr, rgb(40, 50, 90, 0.22));
    cairo_fill(cr);
    roundedRect(cr, left + 0.5, top + 0.5, width - 1, height - 1, 7.5);
    fillRamp(picture, kBlue, top, top + height);
    for (int line = 0; line < 3; ++line) {
        double y = top + height / 2 - 3 + 3 * line;
        cairo_move_to(cr, left + 4.5, y);
        cairo_line_to(cr, left + width - 4.5, y);
    }
    setColour(cr, rgb(255, 255, 255, 0.7));
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
}

uint32_t* pixelRow(cairo_surface_t* surface, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
}

// Lays the knob, drawn with soft edges on a transparent picture, over copies of the track
// row; what the knob hardly covers becomes the transparent colour.
void composeKnob(cairo_surface_t* strip, cairo_surface_t* knob) {
    constexpr double kCoverage = 0.12;
    cairo_surface_flush(strip);
    cairo_surface_flush(knob);
    const uint32_t* track = pixelRow(strip, kLowerTrackRow);
    for (int y = 0; y < kKnobRows; ++y) {
        uint32_t* out = pixelRow(strip, kKnobRow + y);
        const uint32_t* in = pixelRow(knob, y);
        for (int x = 0; x < kStripWidth; ++x) {
            double alpha = (in[x] >> 24) / 255.0;
            if (alpha < kCoverage) {
                out[x] = 0xFFFF00FFu;
                continue;
            }
            uint32_t pixel = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                // Knob pixels are premultiplied: over the track, each channel adds the rest.
                double channel = ((in[x] >> shift) & 0xFF) + ((track[x] >> shift) & 0xFF) * (1 - alpha);
                pixel |= uint32_t(std::min(255.0, std::round(channel))) << shift;
            }
            out[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(strip);
}

// Makes every pixel fully opaque or fully transparent; half-covered edge pixels keep their
// own colour, which is the dark outline.
void hardenAlpha(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = pixelRow(surface, y);
        for (int x = 0; x < width; ++x) {
            uint32_t alpha = row[x] >> 24;
            if (alpha < 110) {
                row[x] = 0;
                continue;
            }
            uint32_t pixel = 0xFF000000u;
            for (int shift : {0, 8, 16})
                pixel |= std::min(255u, ((row[x] >> shift) & 0xFF) * 255 / alpha) << shift;
            row[x] = pixel;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

void drawScrollbarStrip(const std::string& path) {
    Picture strip(kStripWidth, kStripHeight, kStripWidth);
    drawStripBody(strip);
    Picture knob(kStripWidth, kKnobRows, kStripWidth);
    drawKnob(knob);
    composeKnob(strip.surface(), knob.surface());
    strip.save(path);
}

void drawTagMark(const std::string& path) {
    constexpr int kSize = 20;
    Picture tag(kSize, kSize, kSize);
    cairo_t* cr = tag.cr();
    cairo_translate(cr, 10.5, 10);
    cairo_rotate(cr, -M_PI / 4);
    // A price tag pointing left, its hole near the point.
    roundedPolygon(cr, {{-9, 0}, {-4, -5}, {8, -5}, {8, 5}, {-4, 5}}, 1.6);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -3.6, 0, 1.7, 0, 2 * M_PI);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillRampAlong(tag, kOrange, {0, -5}, {0, 5}, 1.4);
    hardenAlpha(tag.surface());
    tag.save(path);
}

}  // namespace artwork
