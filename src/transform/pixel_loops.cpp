/*
 * Remaps a picture's bytes through three tables, one per byte position, with forEachPixel doing
 * the walk and the checks for a stop.
 */
#include "transform/pixel_loops.h"

namespace transform {

bool mapBytes(const common::PixelBuffer& source, common::PixelBuffer& destination, const uint8_t (&tables)[3][256],
              const StopFlag* stop) {
    return forEachPixel(
        source, destination,
        [&](const uint8_t* in, uint8_t* out) {
            out[0] = tables[0][in[0]];
            out[1] = tables[1][in[1]];
            out[2] = tables[2][in[2]];
        },
        stop);
}

}  // namespace transform
