#pragma once

#include <cstdint>

#include "common/pixel_buffer.h"

namespace transform {

// A pixel's bytes from a luma and its colour differences (Cb' = Cb - 128, Cr' = Cr - 128)
// scaled by colourFactor.
inline uint8_t redFrom(int luma, double colourFactor, int cr) {
    return common::PixelBuffer::clampToByte(luma + colourFactor * 1.402 * cr);
}
inline uint8_t greenFrom(int luma, double colourFactor, int cb, int cr) {
    return common::PixelBuffer::clampToByte(luma + colourFactor * (-0.34414 * cb - 0.71414 * cr));
}
inline uint8_t blueFrom(int luma, double colourFactor, int cb) {
    return common::PixelBuffer::clampToByte(luma + colourFactor * 1.772 * cb);
}

// Gives one pixel the luma newLuma while keeping its colour differences scaled by colourFactor.
// The filters' buffers hold red in byte 0 and blue in byte 2.
inline void recolour(uint8_t& red, uint8_t& green, uint8_t& blue, int newLuma, double colourFactor) {
    int cb = common::PixelBuffer::blueDifference(red, green, blue) - 128;
    int cr = common::PixelBuffer::redDifference(red, green, blue) - 128;
    uint8_t newRed = redFrom(newLuma, colourFactor, cr);
    green = greenFrom(newLuma, colourFactor, cb, cr);
    blue = blueFrom(newLuma, colourFactor, cb);
    red = newRed;
}

// With scaleColour, any change of luma lowers the colour factor by the ratio of the smaller luma
// to the larger one.
inline double scaledColourFactor(int oldLuma, int newLuma, double colourFactor) {
    if (oldLuma < newLuma) return colourFactor * oldLuma / newLuma;
    if (oldLuma > newLuma) return colourFactor * newLuma / oldLuma;
    return colourFactor;
}

inline void setLuminance(uint8_t& red, uint8_t& green, uint8_t& blue, int oldLuma, int newLuma, bool scaleColour,
                         double colourFactor) {
    if (scaleColour) colourFactor = scaledColourFactor(oldLuma, newLuma, colourFactor);
    recolour(red, green, blue, newLuma, colourFactor);
}

}  // namespace transform
