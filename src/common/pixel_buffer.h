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
    // Number of pixels; 0 for a buffer without pixels or with a negative size.
    int64_t pixelCount() const { return width > 0 && height > 0 && pixels ? int64_t(width) * height : 0; }

    // In place, every pixel: byte 0 becomes Y, byte 1 Cb, byte 2 Cr. The colour formulas weight
    // byte 2 as red and byte 0 as blue.
    void toYCbCr();
    // The inverse of toYCbCr, in place, to within a few units per byte.
    void fromYCbCr();

    // Pixel arithmetic truncates toward zero and then clamps to 0...255.
    static uint8_t clampToByte(double value) {
        if (!(value > 0.0)) return 0;  // NaN included
        if (value >= 255.0) return 255;
        return uint8_t(value);
    }

    // The colour formulas, each truncated and clamped:
    //   luma = 0.299 byte2 + 0.587 byte1 + 0.114 byte0
    //   Cb = 0.5 byte0 - 0.1687 byte2 - 0.3313 byte1 + 128
    //   Cr = 0.5 byte2 - 0.4187 byte1 - 0.0813 byte0 + 128
    // They are computed with integers scaled by 1000 or 10000, which truncate exactly as the
    // double expressions do wherever the scaled sum is not a multiple of the scale; at the
    // multiples the double expression may fall just below the integer and decides.
    static uint8_t luma(uint8_t byte0, uint8_t byte1, uint8_t byte2) {
        int sum = 299 * byte2 + 587 * byte1 + 114 * byte0;
        int quotient = sum / 1000;
        if (quotient * 1000 == sum) return clampToByte(0.299 * byte2 + 0.587 * byte1 + 0.114 * byte0);
        return uint8_t(quotient);
    }
    static uint8_t blueDifference(uint8_t byte0, uint8_t byte1, uint8_t byte2) {
        // Never off at the multiples: the double expression is exact there.
        return uint8_t((5000 * byte0 - 1687 * byte2 - 3313 * byte1 + 1280000) / 10000);
    }
    static uint8_t redDifference(uint8_t byte0, uint8_t byte1, uint8_t byte2) {
        int sum = 5000 * byte2 - 4187 * byte1 - 813 * byte0 + 1280000;
        int quotient = sum / 10000;
        if (quotient * 10000 == sum) return clampToByte(0.5 * byte2 - 0.4187 * byte1 - 0.0813 * byte0 + 128);
        return uint8_t(quotient);
    }
};
