#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace transform::detail {

// One channel with a mirrored border of border samples on every side.
struct BorderedPlane {
    std::vector<uint8_t> samples;
    int width = 0;  // of the picture
    int height = 0;
    int border = 0;
    int stride() const { return width + 2 * border; }
    const uint8_t* row(int y) const { return samples.data() + size_t(y) * stride(); }
};

// Window positions that share one mask weight, summed together before the weight is applied.
struct MaskGroup {
    int begin = 0;  // into SusanWeights::offsets
    int end = 0;
    int32_t mask = 0;
    bool widenTotals = false;  // move the 32-bit difference sums to 64 bits after this group
};

// The weights of one channel: the spatial mask over the window and the brightness weight by the
// absolute difference to the middle sample, and what the vector loop derives from them.
struct SusanWeights {
    int border = 0;
    std::vector<uint8_t> mask;  // (2 x border + 1) squared, row by row
    uint8_t brightness[256] = {};

    // Filled by prepareWeights.
    bool vectorReady = false;       // the weights fit the vector loop's 8- and 16-bit lanes
    int sliceCount = 1;             // 16-entry slices of brightness that hold weights
    std::vector<ptrdiff_t> offsets; // window positions but the middle, by mask weight, from the middle
    std::vector<MaskGroup> groups;
};

void prepareWeights(SusanWeights& weights, int stride);

// Smooths bordered row y (border <= y < height + border) into out[0], out[3], out[6], ...
void smoothRow(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out);

}  // namespace transform::detail
