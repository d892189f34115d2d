#pragma once

#include <cstdint>
#include <vector>

namespace transform::detail {

// One kernel weight applied to two lines of samples at once (the kernel is symmetric); the
// middle weight pairs its line with a line of zeros.
struct BlurTap {
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    int32_t weight = 0;
};

// Taps grouped so that each group's weighted sums fit 16 bits; a wide group holds a single
// weight too large for that and is summed in 32 bits.
struct TapGroup {
    int begin = 0;
    int end = 0;
    bool wide = false;
};

std::vector<TapGroup> groupTaps(const std::vector<int32_t>& weights);

// out[i] = truncate(sum of weight x (first[i] + second[i]) over the taps / divisor), for
// i < count, where reciprocals[i] (or reciprocal, for the whole line) is 1 / divisor, or 0
// for a divisor of 0.
void convolveLine(const BlurTap* taps, const std::vector<TapGroup>& groups, int count, double reciprocal,
                  const double* reciprocals, uint8_t* out);

}  // namespace transform::detail
