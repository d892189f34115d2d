#pragma once

#include <cstddef>
#include <cstdint>

// A 24-bit picture in memory: rows from the top, packed, three bytes per pixel. The byte order
// is the producer's (the decoder and thumbnails hold blue, green, red).
struct PixelBuffer {
    static constexpr int32_t kBytesPerPixel = 3;

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    bool owns = false;  // when set, the pixels were made with new[] and are freed with the buffer
    int32_t stride = 0;
    int32_t bytesPerPixel = kBytesPerPixel;

    PixelBuffer() = default;
    PixelBuffer(int32_t width, int32_t height, uint8_t* pixels, bool owns);
    // A buffer owning fresh, uninitialised pixels.
    PixelBuffer(int32_t width, int32_t height);
    ~PixelBuffer();

    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Number of pixel bytes: width x height x 3.
    int64_t byteCount() const { return int64_t(width) * height * kBytesPerPixel; }
};
