#pragma once

#include <cstddef>
#include <cstdint>

namespace common {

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
    // Number of pixels; 0 for a buffer without pixels or with a negative size.
    int64_t pixelCount() const { return width > 0 && height > 0 && pixels ? int64_t(width) * height : 0; }

    // In place, the first and the last byte of every pixel change places: red, green, blue
    // becomes blue, green, red and back.
    void swapRedAndBlue();

    // In place, every pixel of a buffer in red, green, blue order: byte 0 becomes Y, byte 1 Cb,
    // byte 2 Cr.
    void toYCbCr();
    // The inverse of toYCbCr, back to red, green, blue, to within a few units per byte.
    void fromYCbCr();

    // Pixel arithmetic truncates toward zero and then clamps to 0...255.
    static uint8_t clampToByte(double value) {
        if (!(value > 0.0)) return 0;  // NaN included
        if (value >= 255.0) return 255;
        return uint8_t(value);
    }

    // The colour formulas, weighted by colour whatever the byte order, each truncated and clamped:
    //   luma = 0.299 red + 0.587 green + 0.114 blue
    //   Cb = 0.5 blue - 0.1687 red - 0.3313 green + 128
    //   Cr = 0.5 red - 0.4187 green - 0.0813 blue + 128
    // They are computed with integers scaled by 1000 or 10000, which truncate exactly as the
    // double expressions do wherever the scaled sum is not a multiple of the scale; at the
    // multiples the double expression may fall just below the integer and decides.
    static uint8_t luma(uint8_t red, uint8_t green, uint8_t blue) {
        int sum = 299 * red + 587 * green + 114 * blue;
        int quotient = sum / 1000;
        if (quotient * 1000 == sum) return clampToByte(0.299 * red + 0.587 * green + 0.114 * blue);
        return uint8_t(quotient);
    }
    static uint8_t blueDifference(uint8_t red, uint8_t green, uint8_t blue) {
        // Never off at the multiples: the double expression is exact there.
        return uint8_t((5000 * blue - 1687 * red - 3313 * green + 1280000) / 10000);
    }
    static uint8_t redDifference(uint8_t red, uint8_t green, uint8_t blue) {
        int sum = 5000 * red - 4187 * green - 813 * blue + 1280000;
        int quotient = sum / 10000;
        if (quotient * 10000 == sum) return clampToByte(0.5 * red - 0.4187 * green - 0.0813 * blue + 128);
        return uint8_t(quotient);
    }
};

}  // namespace common
