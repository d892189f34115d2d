#include "common/orientation.h"

#include <cstring>

namespace common {
namespace {

bool changesPicture(int32_t orientation) { return orientation >= kMirrored && orientation <= kTurnedRight; }

// Where source pixel (x, y) of a w x h picture lands in the upright picture.
struct Placement {
    int32_t x;
    int32_t y;
};

Placement uprightPlace(int32_t orientation, int32_t x, int32_t y, int32_t w, int32_t h) {
    switch (orientation) {
        case kMirrored: return {w - 1 - x, y};
        case kUpsideDown: return {w - 1 - x, h - 1 - y};
        case kMirroredUpsideDown: return {x, h - 1 - y};
        case kTransposed: return {y, x};
        case kTurnedLeft: return {h - 1 - y, x};
        case kTransverse: return {h - 1 - y, w - 1 - x};
        case kTurnedRight: return {y, w - 1 - x};
        default: return {x, y};
    }
}

}  // namespace

bool swapsSides(int32_t orientation) { return orientation >= kTransposed && orientation <= kTurnedRight; }

void copyUpright(const PixelBuffer& source, int32_t orientation, PixelBuffer& destination) {
    const int32_t w = source.width, h = source.height;
    destination.width = swapsSides(orientation) ? h : w;
    destination.height = swapsSides(orientation) ? w : h;
    destination.stride = destination.width * PixelBuffer::kBytesPerPixel;
    destination.bytesPerPixel = PixelBuffer::kBytesPerPixel;
    if (source.pixelCount() == 0) return;
    const int32_t sourceStride = source.stride > 0 ? source.stride : w * PixelBuffer::kBytesPerPixel;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = source.pixels + size_t(y) * sourceStride;
        for (int32_t x = 0; x < w; ++x) {
            Placement to = uprightPlace(orientation, x, y, w, h);
            std::memcpy(destination.pixels + size_t(to.y) * destination.stride + size_t(to.x) * 3, row + size_t(x) * 3, 3);
        }
    }
}

void turnUpright(PixelBuffer& picture, int32_t orientation) {
    if (!changesPicture(orientation) || picture.pixelCount() == 0) return;
    PixelBuffer upright(picture.width, picture.height);
    copyUpright(picture, orientation, upright);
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
