#pragma once

#include <wx/colour.h>
#include <wx/dc.h>

#include <memory>
#include <vector>

#include "gfx/picture_bitmap.h"
#include "gfx/picture_scaling.h"

namespace gfx {

// What the part of a scrolled window that shows looks at: the window's full size (scroll bars
// included, which the placement rules use), the scroll position and the visible client size.
// All of it in logical pixels; scale device pixels make one of them, and the picture is scaled
// to device pixels, so that a high-density screen shows all of its detail.
struct ScrolledView {
    wxSize window;
    wxPoint viewStart;
    wxSize client;
    int scale = 1;
};

// Draws a placed picture and its margins on a window. Only the visible part is scaled; the last
// high-quality frame is kept, so that repainting the same view (an exposure, the second pass
// after a fast frame that changed nothing) costs only the copy to the screen.
class PictureRenderer {
public:
    // dc draws in window coordinates (not prepared for scrolling).
    void draw(wxDC& dc, const std::shared_ptr<const PictureBitmap>& picture, const PicturePlacement& placement,
              const ScrolledView& view, Sampling sampling, const wxColour& margin);
    // Drops the kept high-quality frame and gives back the memory of both frames.
    void forget();

private:
    // Whether the kept frame is of this picture at dw x dh and holds region (device pixels).
    bool keptFrameCovers(const std::shared_ptr<const PictureBitmap>& picture, int32_t dw, int32_t dh,
                         const wxRect& region) const;

    // The kept frame's picture, scaled size and region, in device pixels.
    std::weak_ptr<const PictureBitmap> keptPicture_;
    int32_t keptWidth_ = 0, keptHeight_ = 0;
    wxRect keptRegion_;
    ScaledFrame keptFrame_;
    ScaledFrame fastFrame_;
};

// Copies the part `part` of a frame to dc with its top left at `at`, pixel for pixel: the frame
// holds `scale` device pixels per logical pixel of dc, and part is in the frame's pixels.
void drawFrame(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at, int scale = 1);
// Fills rectangles with an opaque colour.
void fillRectangles(wxDC& dc, const std::vector<wxRect>& rectangles, const wxColour& colour);

}  // namespace gfx
