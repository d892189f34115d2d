#include "common/pixel_buffer.h"

PixelBuffer::PixelBuffer(int32_t width, int32_t height, uint8_t* pixels, bool owns)
    : width(width), height(height), pixels(pixels), owns(owns), stride(width * kBytesPerPixel) {}

PixelBuffer::PixelBuffer(int32_t width, int32_t height)
    : PixelBuffer(width, height, new uint8_t[size_t(width) * size_t(height) * kBytesPerPixel], true) {}

PixelBuffer::~PixelBuffer() {
    if (owns) delete[] pixels;
}
