#pragma once

// Drawing helpers shared by every picture of the artwork generator: colours, gradients,
// paths and the picture surface itself.

#include <cairo.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace artwork {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Colour rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// One hue of the palette: the top and bottom of its fill gradient and its outline.
struct Ramp {
    Colour light;
    Colour base;
    Colour dark;
};

extern const Ramp kBlue;
extern const Ramp kDeepBlue;
extern const Ramp kOrange;
extern const Ramp kGreen;
extern const Ramp kRed;
extern const Ramp kSteel;
extern const Ramp kPaper;
extern const Ramp kSky;
extern const Ramp kGrass;
extern const Ramp kSun;

struct Point {
    double x, y;
};

// An ARGB picture with a Cairo context on it, scaled so that a shape designed on a grid of
// `grid` units fills the picture.
class Picture {
public:
    Picture(int width, int height, double grid);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Line width in the current user units for a line of the given width in pixels.
    double px(double pixels) const;
    void save(const std::string& path) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
};

void setColour(cairo_t* cr, const Colour& colour);
// Fills the current path with the ramp's vertical gradient from y0 to y1 and outlines it.
void fillRamp(const Picture& picture, const Ramp& ramp, double y0, double y1, double outline = 1.0);
// Same, with a gradient along the given line.
void fillRampAlong(const Picture& picture, const Ramp& ramp, Point from, Point to, double outline = 1.0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A closed polygon whose corners are rounded with the given radius.
void roundedPolygon(cairo_t* cr, std::initializer_list<Point> points, double radius);
void roundedPolygon(cairo_t* cr, const std::vector<Point>& points, double radius);

// Strokes an open polyline twice, wide in the ramp's outline colour and narrower in its
// gradient, so that a stroked glyph gets the same outline as a filled one.
void strokeGlyph(const Picture& picture, const Ramp& ramp, std::initializer_list<std::initializer_list<Point>> lines,
                 double width, double y0, double y1);

}  // namespace artwork
