/*
 * Turns stored pictures upright, by copying the pixels or by telling a reader how to step through
 * them unturned. Copying walks the source in order and places each pixel by a linear formula; the
 * stored steps are the inverse, walking the upright picture through the source. The two switches
 * must therefore agree for each orientation, and both treat an unknown value as already upright.
 */
#include "common/orientation.h"

#include <cstddef>

namespace common {
namespace {

bool changesPicture(int32_t orientation) { return orientation >= kMirrored && orientation <= kTurnedRight; }

// Where the upright picture keeps source pixel (x, y) of a w x h picture: X = ax + by + c,
// Y = dx + ey + f, so that each source row is written with one constant step.
struct Placement {
    int32_t a, b, c, d, e, f;
};

// For example, kTurnedLeft with w = 4 and h = 3 gives X = 2 - y and Y = x: source pixel (0, 0)
// lands at (2, 0) and (3, 2) at (0, 3) of the 3 x 4 result.
Placement uprightPlacement(int32_t orientation, int32_t w, int32_t h) {
    switch (orientation) {
        case kMirrored: return {-1, 0, w - 1, 0, 1, 0};
        case kUpsideDown: return {-1, 0, w - 1, 0, -1, h - 1};
        case kMirroredUpsideDown: return {1, 0, 0, 0, -1, h - 1};
        case kTransposed: return {0, 1, 0, 1, 0, 0};
        case kTurnedLeft: return {0, -1, h - 1, 1, 0, 0};
        case kTransverse: return {0, -1, h - 1, -1, 0, w - 1};
        case kTurnedRight: return {0, 1, 0, -1, 0, w - 1};
        default: return {1, 0, 0, 0, 1, 0};
    }
}

}  // namespace

bool swapsSides(int32_t orientation) { return orientation >= kTransposed && orientation <= kTurnedRight; }

// The destination must be another buffer with room for w * h pixels; its sides and stride are
// overwritten here, with rows packed tightly.
void copyUpright(const PixelBuffer& source, int32_t orientation, PixelBuffer& destination) {
    const int32_t w = source.width, h = source.height;
    destination.width = swapsSides(orientation) ? h : w;
    destination.height = swapsSides(orientation) ? w : h;
    destination.stride = destination.width * PixelBuffer::kBytesPerPixel;
    destination.bytesPerPixel = PixelBuffer::kBytesPerPixel;
    if (source.pixelCount() == 0) return;
    const int32_t sourceStride = source.stride > 0 ? source.stride : w * PixelBuffer::kBytesPerPixel;
    const Placement p = uprightPlacement(orientation, w, h);
    const ptrdiff_t stride = destination.stride, pixel = PixelBuffer::kBytesPerPixel;
    // One source step right moves d rows and a pixels in the destination, one step down e rows and
    // b pixels. In the example above that is a whole row down and one pixel left, starting at
    // pixel 2.
    const ptrdiff_t stepX = p.d * stride + p.a * pixel;
    const ptrdiff_t stepY = p.e * stride + p.b * pixel;
    uint8_t* rowStart = destination.pixels + p.f * stride + p.c * pixel;
    for (int32_t y = 0; y < h; ++y, rowStart += stepY) {
        const uint8_t* from = source.pixels + size_t(y) * sourceStride;
        uint8_t* to = rowStart;
        for (int32_t x = 0; x < w; ++x, from += pixel, to += stepX) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
}

// Here w, h and stride describe the stored picture. The values are the byte offset of the upright
// top left pixel, the step along an upright row and the step to the next row; kTurnedLeft starts
// at the stored bottom left and reads upwards.
StoredSteps storedSteps(int32_t orientation, int32_t w, int32_t h, ptrdiff_t stride) {
    const ptrdiff_t pixel = PixelBuffer::kBytesPerPixel, right = (w - 1) * pixel, bottom = (h - 1) * stride;
    switch (orientation) {
        case kMirrored: return {right, -pixel, stride};
        case kUpsideDown: return {bottom + right, -pixel, -stride};
        case kMirroredUpsideDown: return {bottom, pixel, -stride};
        case kTransposed: return {0, stride, pixel};
        case kTurnedLeft: return {bottom, -stride, pixel};
        case kTransverse: return {bottom + right, -stride, -pixel};
        case kTurnedRight: return {right, stride, -pixel};
        default: return {0, pixel, stride};
    }
}

void turnUpright(PixelBuffer& picture, int32_t orientation) {
    if (!changesPicture(orientation) || picture.pixelCount() == 0) return;
    // Allocated with the unturned sides, which is enough because swapping them keeps the pixel
    // count.
    PixelBuffer upright(picture.width, picture.height);
    copyUpright(picture, orientation, upright);
    // Only after the copy has read them may the old pixels go, and a borrowed array is left to its
    // owner.
    if (picture.owns) delete[] picture.pixels;
    picture.pixels = upright.pixels;
    picture.owns = true;
    picture.width = upright.width;
    picture.height = upright.height;
    picture.stride = upright.stride;
    upright.pixels = nullptr;  // now the picture's
    upright.owns = false;
}

}  // namespace common
