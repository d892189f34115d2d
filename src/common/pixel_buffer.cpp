/*
 * Makes and frees the pixel array and converts its colours in place. The two YCbCr conversions
 * walk the pixels as one packed run, which relies on the stride of width x 3 set by the
 * constructors, while swapRedAndBlue steps from row to row by stride.
 */
#include "common/pixel_buffer.h"

#include <utility>

namespace common {

PixelBuffer::PixelBuffer(int32_t width, int32_t height, uint8_t* pixels, bool owns)
    : width(width), height(height), pixels(pixels), owns(owns), stride(width * kBytesPerPixel) {}

PixelBuffer::PixelBuffer(int32_t width, int32_t height)
    : PixelBuffer(width, height, new uint8_t[size_t(width) * size_t(height) * kBytesPerPixel], true) {}

PixelBuffer::~PixelBuffer() {
    if (owns) delete[] pixels;
}

void PixelBuffer::swapRedAndBlue() {
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* pixel = pixels + size_t(y) * size_t(stride);
        for (int32_t x = 0; x < width; ++x, pixel += kBytesPerPixel) std::swap(pixel[0], pixel[2]);
    }
}

void PixelBuffer::toYCbCr() {
    uint8_t* end = pixels + pixelCount() * kBytesPerPixel;
    for (uint8_t* pixel = pixels; pixel != end; pixel += kBytesPerPixel) {
        // Copied first, because pixel[0] is overwritten before the other two formulas need red.
        uint8_t red = pixel[0], green = pixel[1], blue = pixel[2];
        pixel[0] = luma(red, green, blue);
        pixel[1] = blueDifference(red, green, blue);
        pixel[2] = redDifference(red, green, blue);
    }
}

void PixelBuffer::fromYCbCr() {
    uint8_t* end = pixels + pixelCount() * kBytesPerPixel;
    for (uint8_t* pixel = pixels; pixel != end; pixel += kBytesPerPixel) {
        int y = pixel[0], cb = pixel[1] - 128, cr = pixel[2] - 128;
        // The sum can leave the byte range: y = 200 with cr = 100 gives 340.2, kept as 255.
        pixel[0] = clampToByte(y + 1.402 * cr);
        pixel[1] = clampToByte(y - 0.34414 * cb - 0.71414 * cr);
        pixel[2] = clampToByte(y + 1.772 * cb);
    }
}

}  // namespace common
