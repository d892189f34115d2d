#pragma once

#include <cstdint>

namespace common {

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The frame's small panels, the image buttons, the album tree panel, the filter panel and the
// information book.
constexpr Rgb kPanelColour{247, 247, 255};
// The album view and the image view.
constexpr Rgb kCanvasColour{238, 238, 250};

}  // namespace common
