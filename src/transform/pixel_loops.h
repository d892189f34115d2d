#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pixel_buffer.h"

namespace transform {

// Runs step(in, out) on every pixel in buffer order; in and out point at the pixel's three
// bytes in source and destination (which may be the same buffer).
template <typename Step>
void forEachPixel(const PixelBuffer& source, PixelBuffer& destination, Step step) {
    const uint8_t* in = source.pixels;
    uint8_t* out = destination.pixels;
    for (int64_t n = source.pixelCount(); n > 0; --n, in += 3, out += 3) step(in, out);
}

// destination byte = table[k][source byte] for the byte position k of each byte.
void mapBytes(const PixelBuffer& source, PixelBuffer& destination, const uint8_t (&tables)[3][256]);

}  // namespace transform
