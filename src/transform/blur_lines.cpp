#include "transform/blur_lines.h"

#include <algorithm>

#include "transform/vector_kernels.h"

namespace transform::detail {
namespace {

// A sample pair is at most 510, so a group of weights summing to at most 128 keeps its
// weighted sums within 16 bits (65280).
constexpr int32_t kNarrowWeightLimit = 128;
// Lines are convolved in chunks whose sums stay in the first-level cache.
constexpr int kChunk = 2048;

LUMAVISTA_INLINE void sumNarrow(uint16_t* __restrict sums, const uint8_t* __restrict first,
                                const uint8_t* __restrict second, int weight, int n, bool start) {
    uint16_t w = uint16_t(weight);
    if (start) {
        for (int i = 0; i < n; ++i) sums[i] = uint16_t(w * uint16_t(first[i] + second[i]));
    } else {
        for (int i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + w * uint16_t(first[i] + second[i]));
    }
}

LUMAVISTA_INLINE void sumWide(int32_t* __restrict sums, const uint8_t* __restrict first,
                              const uint8_t* __restrict second, int32_t weight, int n, bool start) {
    if (start) {
        for (int i = 0; i < n; ++i) sums[i] = weight * (first[i] + second[i]);
    } else {
        for (int i = 0; i < n; ++i) sums[i] += weight * (first[i] + second[i]);
    }
}

LUMAVISTA_INLINE void addNarrow(int32_t* __restrict sums, const uint16_t* __restrict narrow, int n, bool start) {
    if (start) {
        for (int i = 0; i < n; ++i) sums[i] = narrow[i];
    } else {
        for (int i = 0; i < n; ++i) sums[i] += narrow[i];
    }
}

// (sum + 0.5) x (1 / divisor) in double precision truncates to exactly sum / divisor for every
// sum of at most 255 x divisor: the error is far below the 0.5 / divisor margin.
LUMAVISTA_INLINE void divide(const int32_t* __restrict sums, int n, double reciprocal,
                             const double* __restrict reciprocals, uint8_t* __restrict out) {
    if (reciprocals) {
        for (int i = 0; i < n; ++i) out[i] = uint8_t(int32_t((sums[i] + 0.5) * reciprocals[i]));
    } else {
        for (int i = 0; i < n; ++i) out[i] = uint8_t(int32_t((sums[i] + 0.5) * reciprocal));
    }
}

LUMAVISTA_INLINE void convolveBody(const BlurTap* taps, const std::vector<TapGroup>& groups, int count,
                                   double reciprocal, const double* reciprocals, uint8_t* out) {
    alignas(32) uint16_t narrow[kChunk];
    alignas(32) int32_t sums[kChunk];
    for (int start = 0; start < count; start += kChunk) {
        int n = std::min(kChunk, count - start);
        bool firstGroup = true;
        for (const TapGroup& group : groups) {
            if (group.wide) {
                const BlurTap& tap = taps[group.begin];
                sumWide(sums, tap.first + start, tap.second + start, tap.weight, n, firstGroup);
            } else {
                for (int t = group.begin; t < group.end; ++t)
                    sumNarrow(narrow, taps[t].first + start, taps[t].second + start, taps[t].weight, n, t == group.begin);
                addNarrow(sums, narrow, n, firstGroup);
            }
            firstGroup = false;
        }
        if (firstGroup) std::fill(sums, sums + n, 0);
        divide(sums, n, reciprocal, reciprocals ? reciprocals + start : nullptr, out + start);
    }
}

void convolvePortable(const BlurTap* taps, const std::vector<TapGroup>& groups, int count, double reciprocal,
                      const double* reciprocals, uint8_t* out) {
    convolveBody(taps, groups, count, reciprocal, reciprocals, out);
}

#if LUMAVISTA_HAVE_AVX2_KERNELS
LUMAVISTA_AVX2 void convolveAvx2(const BlurTap* taps, const std::vector<TapGroup>& groups, int count,
                                 double reciprocal, const double* reciprocals, uint8_t* out) {
    convolveBody(taps, groups, count, reciprocal, reciprocals, out);
}
#endif

}  // namespace

std::vector<TapGroup> groupTaps(const std::vector<int32_t>& weights) {
    std::vector<TapGroup> groups;
    int32_t groupWeight = 0;
    for (int t = 0; t < int(weights.size()); ++t) {
        int32_t weight = weights[t];
        if (weight == 0) continue;  // contributes nothing
        if (weight > kNarrowWeightLimit) {
            groups.push_back({t, t + 1, true});
            groupWeight = 0;
            continue;
        }
        bool extend = !groups.empty() && !groups.back().wide && groups.back().end == t &&
                      groupWeight + weight <= kNarrowWeightLimit;
        if (extend) {
            groups.back().end = t + 1;
            groupWeight += weight;
        } else {
            groups.push_back({t, t + 1, false});
            groupWeight = weight;
        }
    }
    return groups;
}

void convolveLine(const BlurTap* taps, const std::vector<TapGroup>& groups, int count, double reciprocal,
                  const double* reciprocals, uint8_t* out) {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    if (vectorKernelsEnabled()) return convolveAvx2(taps, groups, count, reciprocal, reciprocals, out);
#endif
    convolvePortable(taps, groups, count, reciprocal, reciprocals, out);
}

}  // namespace transform::detail
