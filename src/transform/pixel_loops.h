#pragma once

#include <cstddef>
#include <cstdint>

#include "common/pixel_buffer.h"
#include "transform/stop_flag.h"

namespace transform {

// Runs step(in, out) on every pixel in buffer order; in and out point at the pixel's three
// bytes in source and destination (which may be the same buffer). Looks at stop before each
// row; false when it stopped there.
template <typename Step>
bool forEachPixel(const common::PixelBuffer& source, common::PixelBuffer& destination, Step step,
                  const StopFlag* stop = nullptr) {
    const uint8_t* in = source.pixels;
    uint8_t* out = destination.pixels;
    const int64_t rows = source.pixelCount() > 0 ? source.height : 0;
    for (int64_t y = 0; y < rows; ++y) {
        if (shouldStop(stop)) return false;
        for (int32_t n = source.width; n > 0; --n, in += 3, out += 3) step(in, out);
    }
    return true;
}

// destination byte = table[k][source byte] for the byte position k of each byte; false when
// stopped.
bool mapBytes(const common::PixelBuffer& source, common::PixelBuffer& destination, const uint8_t (&tables)[3][256],
              const StopFlag* stop = nullptr);

}  // namespace transform
