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
struct ScrolledView {
    wxSize window;
    wxPoint viewStart;
    wxSize client;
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
    bool keptFrameCovers(const std::shared_ptr<const PictureBitmap>& picture, const PicturePlacement& placement,
                         const wxRect& region) const;

    std::weak_ptr<const PictureBitmap> keptPicture_;
    int32_t keptWidth_ = 0, keptHeight_ = 0;
    wxRect keptRegion_;
    ScaledFrame keptFrame_;
    ScaledFrame fastFrame_;
};

// Copies the part `part` of a frame to dc with its top left at `at`, pixel for pixel.
void drawFrame(wxDC& dc, const ScaledFrame& frame, const wxRect& part, const wxPoint& at);
// Fills rectangles with an opaque colour.
void fillRectangles(wxDC& dc, const std::vector<wxRect>& rectangles, const wxColour& colour);

}  // namespace gfx
