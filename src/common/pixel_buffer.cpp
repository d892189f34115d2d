#include "common/pixel_buffer.h"

PixelBuffer::PixelBuffer(int32_t width, int32_t height, uint8_t* pixels, bool owns)
    : width(width), height(height), pixels(pixels), owns(owns), stride(width * kBytesPerPixel) {}

PixelBuffer::PixelBuffer(int32_t width, int32_t height)
    : PixelBuffer(width, height, new uint8_t[size_t(width) * size_t(height) * kBytesPerPixel], true) {}

PixelBuffer::~PixelBuffer() {
    if (owns) delete[] pixels;
}

void PixelBuffer::toYCbCr() {
    uint8_t* end = pixels + pixelCount() * kBytesPerPixel;
    for (uint8_t* pixel = pixels; pixel != end; pixel += kBytesPerPixel) {
        uint8_t b0 = pixel[0], b1 = pixel[1], b2 = pixel[2];
        pixel[0] = luma(b0, b1, b2);
        pixel[1] = blueDifference(b0, b1, b2);
        pixel[2] = redDifference(b0, b1, b2);
    }
}

void PixelBuffer::fromYCbCr() {
    uint8_t* end = pixels + pixelCount() * kBytesPerPixel;
    for (uint8_t* pixel = pixels; pixel != end; pixel += kBytesPerPixel) {
        int y = pixel[0], cb = pixel[1] - 128, cr = pixel[2] - 128;
        pixel[2] = clampToByte(y + 1.402 * cr);
        pixel[1] = clampToByte(y - 0.34414 * cb - 0.71414 * cr);
        pixel[0] = clampToByte(y + 1.772 * cb);
    }
}
