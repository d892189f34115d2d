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

// A box of the kernel: weight on every offset from -radius to radius. Weights that never grow
// away from the middle are the sum of one box per distinct weight, each box the difference of
// two running sums of the samples. The sums are kept modulo 2^16: a box of at most 257 samples
// is below 65536, so the 16-bit difference is exact.
struct BlurStep {
    int radius = 0;
    int32_t weight = 0;
};

constexpr int kLargestBoxRadius = 128;

// The boxes of weights given from the middle outwards; none when a weight grows outwards or
// the kernel is wider than the largest box.
std::vector<BlurStep> kernelSteps(const std::vector<int32_t>& weights);

// out[i] = truncate(sum of weight x (ends[s][i] - starts[s][i]) over the steps / divisor), as
// convolveLine.
void sumBoxes(const BlurStep* steps, int stepCount, const uint16_t* const* ends, const uint16_t* const* starts,
              int count, double reciprocal, const double* reciprocals, uint8_t* out);

}  // namespace transform::detail
