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

// Kernels whose weights fall by at most 1 from each offset to the next one outwards are sums of
// boxes of weight 1, one box per weight level: the box of radius r has weight 1 on every offset
// from -r to r. Each box is the difference of two running sums of the samples, kept modulo
// 2^16: a box of at most 257 samples is below 65536, so the 16-bit difference is exact.
constexpr int kLargestBoxRadius = 128;

// The radii of the boxes of weights given from the middle outwards; none when the weights do
// not fall in steps of 1 or the kernel is wider than the largest box.
std::vector<int> boxRadii(const std::vector<int32_t>& weights);

// out[i] = truncate(sum of (ends[b][i] - starts[b][i]) over the boxes / divisor), as
// convolveLine.
void sumBoxes(int boxCount, const uint16_t* const* ends, const uint16_t* const* starts, int count, double reciprocal,
              const double* reciprocals, uint8_t* out);

}  // namespace transform::detail
