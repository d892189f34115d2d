#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace transform::detail {

// One channel with a mirrored border of border samples on every side.
struct BorderedPlane {
    std::vector<uint8_t> samples;
    int width = 0;   // of the picture
    int height = 0;
    int border = 0;
    int stride() const { return width + 2 * border; }
    const uint8_t* row(int y) const { return samples.data() + size_t(y) * stride(); }
};

// The weights of one channel: the spatial mask over the window and the brightness weight by the
// absolute difference to the middle sample.
struct SusanWeights {
    int border = 0;
    std::vector<uint8_t> mask;  // (2 x border + 1) squared, row by row
    uint8_t brightness[256] = {};
    // Filled by prepareWeights: the mask weights of columns 2q and 2q + 1 of each window row as
    // pairs of 16-bit halves, and the number of 16-entry slices of brightness that hold weights.
    std::vector<int32_t> maskPairs;
    int sliceCount = 1;
};

void prepareWeights(SusanWeights& weights);

// Smooths bordered row y (border <= y < height + border) into out[0], out[3], out[6], ...
void smoothRow(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out);

}  // namespace transform::detail
