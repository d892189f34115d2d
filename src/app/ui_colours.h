#pragma once

#include <wx/colour.h>

#include "common/colours.h"

namespace app {

inline wxColour toWxColour(common::Rgb colour) {
    return wxColour(colour.red, colour.green, colour.blue);
}

// Background of the frame's small panels, the image buttons and the side panels.
inline const wxColour& panelColour() {
    static const wxColour colour = toWxColour(common::kPanelColour);
    return colour;
}

// Background of the album view and the image view.
inline const wxColour& canvasColour() {
    static const wxColour colour = toWxColour(common::kCanvasColour);
    return colour;
}

}  // namespace app
