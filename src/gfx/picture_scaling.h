#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

#include "gfx/picture_bitmap.h"

namespace gfx {

// The two qualities of scaled drawing: nearest-neighbour for the fast frames of the image view,
// high-quality bicubic (a Catmull-Rom kernel, widened when shrinking so that every source
// pixel counts) for the frame that follows.
enum class Sampling { Nearest, Bicubic };

// Where a w x h picture at a zoom goes in a window of full size W x H, in scrolled coordinates:
// centred where it is smaller than the window, at the origin where it is not. The fill sizes
// are those of the margins drawn beside it.
struct PicturePlacement {
    int32_t dx = 0, dy = 0, dw = 0, dh = 0;
    int32_t fillWidth = 0, fillHeight = 0;
};
PicturePlacement placePicture(int32_t w, int32_t h, float zoom, const wxSize& window);

// The rectangles of the margin colour around a placed picture, in scrolled coordinates.
std::vector<wxRect> marginRectangles(const PicturePlacement& placement, const wxSize& window);

// One rectangle of a scaled picture, as 32-bit pixels 0x00RRGGBB (the screen's 24-bit layout).
struct ScaledFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// Renders the part `region` of picture scaled to dw x dh (region in the scaled picture's own
// coordinates, inside 0...dw, 0...dh) into frame. The high-quality kind runs on several threads.
void scalePicture(const PictureBitmap& picture, int32_t dw, int32_t dh, const wxRect& region, Sampling sampling,
                  ScaledFrame& frame);

}  // namespace gfx
