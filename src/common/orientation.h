#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pixel_buffer.h"

namespace common {

// EXIF orientation values: how the stored rows must be turned or mirrored to stand upright.
// Any other value (0 included, a file without the tag) leaves a picture as it is stored.
enum Orientation : int32_t {
    kUpright = 1,
    kMirrored = 2,           // mirror left to right
    kUpsideDown = 3,         // turn by 180 degrees
    kMirroredUpsideDown = 4, // mirror top to bottom
    kTransposed = 5,         // mirror about the main diagonal
    kTurnedLeft = 6,         // stored turned left: turn 90 degrees clockwise
    kTransverse = 7,         // mirror about the other diagonal
    kTurnedRight = 8,        // stored turned right: turn 90 degrees counter-clockwise
};

// True when standing the picture upright exchanges its width and height (values 5 to 8).
bool swapsSides(int32_t orientation);

// Writes source, stood upright for its orientation, into destination, which must own or hold
// room for the same number of pixels; destination's width, height and stride are set.
// Works on any 3-byte pixel order.
void copyUpright(const PixelBuffer& source, int32_t orientation, PixelBuffer& destination);

// Where a picture stored w x h with rows of stride bytes holds the pixel at column x, row y of
// its upright form: at byte origin + x * stepX + y * stepY (3 bytes a pixel).
struct StoredSteps {
    ptrdiff_t origin = 0;
    ptrdiff_t stepX = 0;
    ptrdiff_t stepY = 0;
};
StoredSteps storedSteps(int32_t orientation, int32_t w, int32_t h, ptrdiff_t stride);

// Stands picture upright in place: a new pixel array replaces the old one (which is freed when
// the buffer owned it), and width and height are exchanged for a quarter turn.
void turnUpright(PixelBuffer& picture, int32_t orientation);

}  // namespace common
