#pragma once

#include <wx/colour.h>

namespace gfx {

// Background of the frame's small panels, the image buttons, the album tree panel, the filter
// panel and the information book.
inline const wxColour& panelColour() {
    static const wxColour colour(247, 247, 255);
    return colour;
}

// Background of the album view and the image view.
inline const wxColour& canvasColour() {
    static const wxColour colour(238, 238, 250);
    return colour;
}

}  // namespace gfx
