/*
 * Computes single output lines of a blur in one of two ways: as weighted sums of sample pairs, or
 * as sums of differences between 16-bit running sums. groupTaps and boxRadii prepare a kernel for
 * the first and the second way, and convolveLine and sumBoxes then run once per line. Those two
 * pick AVX2 blocks or portable loops at run time; the blocks leave the rest of the line to the
 * portable loops. Every path collects whole 32-bit sums and ends in divide. No state is kept
 * between calls.
 */
#include "transform/blur_lines.h"

#include <algorithm>
#include <cstring>

#include "transform/vector_kernels.h"

#if LUMAVISTA_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace transform::detail {
namespace {

// A sample pair is at most 510, so a group of weights summing to at most 128 keeps its
// weighted sums within 16 bits (65280).
constexpr int32_t kNarrowWeightLimit = 128;
// Lines are convolved in chunks whose sums stay in the first-level cache.
constexpr int kChunk = 2048;

// Valid only for the weights of one narrow group, whose total keeps the casts back to 16 bits
// lossless. start overwrites the sums instead of adding to them, so the caller need not clear the
// array between groups.
LUMAVISTA_INLINE void sumNarrow(uint16_t* __restrict sums, const uint8_t* __restrict first,
                                const uint8_t* __restrict second, int weight, int n, bool start) {
    uint16_t w = uint16_t(weight);
    if (start) {
        for (int i = 0; i < n; ++i) sums[i] = uint16_t(w * uint16_t(first[i] + second[i]));
    } else {
        for (int i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + w * uint16_t(first[i] + second[i]));
    }
}

// For weights above kNarrowWeightLimit: 129 x 510 is 65790, which no longer fits 16 bits.
LUMAVISTA_INLINE void sumWide(int32_t* __restrict sums, const uint8_t* __restrict first,
                              const uint8_t* __restrict second, int32_t weight, int n, bool start) {
    if (start) {
        for (int i = 0; i < n; ++i) sums[i] = weight * (first[i] + second[i]);
    } else {
        for (int i = 0; i < n; ++i) sums[i] += weight * (first[i] + second[i]);
    }
}

// Moves a finished group into the 32-bit totals. This has to happen once per group, because two
// full groups can reach 2 x 65280 = 130560.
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
    // A non-null reciprocals takes precedence over reciprocal. With divisor 3, a sum of 5 gives
    // 5.5 / 3 = 1.83 and so 1, and a sum of 3 gives 1.17 and so 1. A reciprocal of 0 gives 0
    // whatever the sum.
    if (reciprocals) {
        for (int i = 0; i < n; ++i) out[i] = uint8_t(int32_t((sums[i] + 0.5) * reciprocals[i]));
    } else {
        for (int i = 0; i < n; ++i) out[i] = uint8_t(int32_t((sums[i] + 0.5) * reciprocal));
    }
}

// Lines in chunks of first-level-cache-sized arrays, one tap at a time: any weights.
LUMAVISTA_INLINE void convolveChunks(const BlurTap* taps, const std::vector<TapGroup>& groups, int begin, int count,
                                     double reciprocal, const double* reciprocals, uint8_t* out) {
    alignas(32) uint16_t narrow[kChunk];
    alignas(32) int32_t sums[kChunk];
    // A count of 5000 from begin 0 is handled as 2048, 2048 and 904 samples; begin at or past
    // count does nothing.
    for (int start = begin; start < count; start += kChunk) {
        int n = std::min(kChunk, count - start);
        bool firstGroup = true;
        for (const TapGroup& group : groups) {
            if (group.wide) {
                // A wide group holds exactly one tap, so its begin names the tap and no inner loop
                // is needed.
                const BlurTap& tap = taps[group.begin];
                sumWide(sums, tap.first + start, tap.second + start, tap.weight, n, firstGroup);
            } else {
                // The first tap of each group overwrites narrow, which still holds the previous
                // group's sums.
                for (int t = group.begin; t < group.end; ++t)
                    sumNarrow(narrow, taps[t].first + start, taps[t].second + start, taps[t].weight, n, t == group.begin);
                addNarrow(sums, narrow, n, firstGroup);
            }
            firstGroup = false;
        }
        // With no groups, as when all weights are 0, nothing has written to sums yet, and divide
        // would read uninitialised values.
        if (firstGroup) std::fill(sums, sums + n, 0);
        divide(sums, n, reciprocal, reciprocals ? reciprocals + start : nullptr, out + start);
    }
}

LUMAVISTA_INLINE void addBox(int32_t* __restrict sums, const uint16_t* __restrict end, const uint16_t* __restrict start,
                             int n) {
    // The running sums wrap, so end may be smaller than start; the cast takes the difference
    // modulo 2^16. From start 65500 to end 164 the difference is -65336, which becomes the true
    // box sum 200.
    for (int i = 0; i < n; ++i) sums[i] += uint16_t(end[i] - start[i]);
}

// From output begin on, in chunks.
LUMAVISTA_INLINE void sumBoxesBody(int boxCount, const uint16_t* const* ends, const uint16_t* const* starts, int begin,
                                   int count, double reciprocal, const double* reciprocals, uint8_t* out) {
    alignas(32) int32_t sums[kChunk];
    for (int start = begin; start < count; start += kChunk) {
        int n = std::min(kChunk, count - start);
        std::fill(sums, sums + n, 0);
        for (int box = 0; box < boxCount; ++box) addBox(sums, ends[box] + start, starts[box] + start, n);
        divide(sums, n, reciprocal, reciprocals ? reciprocals + start : nullptr, out + start);
    }
}

void sumBoxesPortable(int boxCount, const uint16_t* const* ends, const uint16_t* const* starts, int count,
                      double reciprocal, const double* reciprocals, uint8_t* out) {
    sumBoxesBody(boxCount, ends, starts, 0, count, reciprocal, reciprocals, out);
}

void convolvePortable(const BlurTap* taps, const std::vector<TapGroup>& groups, int count, double reciprocal,
                      const double* reciprocals, uint8_t* out) {
    convolveChunks(taps, groups, 0, count, reciprocal, reciprocals, out);
}

#if LUMAVISTA_HAVE_AVX2_KERNELS

// 64 samples take eight registers of 32-bit sums and four of 16-bit words, within the sixteen that
// AVX2 offers.
constexpr int kBlock = 64;

// The load is unaligned because a tap's line may begin at any byte.
LUMAVISTA_AVX2 LUMAVISTA_INLINE __m256i widenedAt(const uint8_t* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// The words must be widened as unsigned: a group's sum can reach 65280, which would turn negative
// if sign-extended. Lanes stay in sample order, low half first, so the sums can be stored straight
// into a block.
LUMAVISTA_AVX2 LUMAVISTA_INLINE void addWidened(__m256i& low, __m256i& high, __m256i words) {
    low = _mm256_add_epi32(low, _mm256_cvtepu16_epi32(_mm256_castsi256_si128(words)));
    high = _mm256_add_epi32(high, _mm256_cvtepu16_epi32(_mm256_extracti128_si256(words, 1)));
}

// Blocks of 64 samples whose sums stay in registers across all taps; narrow weights only.
LUMAVISTA_AVX2 void convolveBlocks(const BlurTap* taps, const std::vector<TapGroup>& groups, int blocks,
                                   double reciprocal, const double* reciprocals, uint8_t* out) {
    for (int block = 0; block < blocks; ++block) {
        int start = block * kBlock;
        __m256i sums[8];
        for (__m256i& sum : sums) sum = _mm256_setzero_si256();
        for (const TapGroup& group : groups) {
            __m256i words[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                                _mm256_setzero_si256()};
            for (int t = group.begin; t < group.end; ++t) {
                const BlurTap& tap = taps[t];
                // Narrow weights are at most 128 and fit a signed word. The multiplication keeps
                // the low 16 bits of each product, which is the whole product when read as
                // unsigned.
                __m256i weight = _mm256_set1_epi16(int16_t(tap.weight));
                for (int k = 0; k < 4; ++k) {
                    int at = start + 16 * k;
                    __m256i pair = _mm256_add_epi16(widenedAt(tap.first + at), widenedAt(tap.second + at));
                    words[k] = _mm256_add_epi16(words[k], _mm256_mullo_epi16(weight, pair));
                }
            }
            // Widened once per group rather than once per tap, which is what the grouping saves.
            for (int k = 0; k < 4; ++k) addWidened(sums[2 * k], sums[2 * k + 1], words[k]);
        }
        // The aligned store needs a 32-byte boundary.
        alignas(32) int32_t blockSums[kBlock];
        for (int k = 0; k < 8; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(blockSums + 8 * k), sums[k]);
        divide(blockSums, kBlock, reciprocal, reciprocals ? reciprocals + start : nullptr, out + start);
    }
}

// Blocks of 32 outputs whose sums stay in registers across all boxes.
LUMAVISTA_AVX2 void sumBoxesAvx2(int boxCount, const uint16_t* const* ends, const uint16_t* const* starts, int count,
                                 double reciprocal, const double* reciprocals, uint8_t* out) {
    constexpr int kBoxBlock = 32;
    // A count of 100 gives 3 blocks for outputs 0 to 95; the call after the loop does the last 4.
    int blocks = count / kBoxBlock;
    for (int block = 0; block < blocks; ++block) {
        int start = block * kBoxBlock;
        __m256i sums[4];
        for (__m256i& sum : sums) sum = _mm256_setzero_si256();
        for (int b = 0; b < boxCount; ++b) {
            const __m256i* end = reinterpret_cast<const __m256i*>(ends[b] + start);
            const __m256i* begin = reinterpret_cast<const __m256i*>(starts[b] + start);
            for (int k = 0; k < 2; ++k) {
                // The lane-wise subtraction wraps modulo 2^16, just as the cast in addBox does.
                __m256i box = _mm256_sub_epi16(_mm256_loadu_si256(end + k), _mm256_loadu_si256(begin + k));
                sums[2 * k] = _mm256_add_epi32(sums[2 * k], _mm256_cvtepu16_epi32(_mm256_castsi256_si128(box)));
                sums[2 * k + 1] = _mm256_add_epi32(sums[2 * k + 1], _mm256_cvtepu16_epi32(_mm256_extracti128_si256(box, 1)));
            }
        }
        alignas(32) int32_t blockSums[kBoxBlock];
        for (int k = 0; k < 4; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(blockSums + 8 * k), sums[k]);
        divide(blockSums, kBoxBlock, reciprocal, reciprocals ? reciprocals + start : nullptr, out + start);
    }
    sumBoxesBody(boxCount, ends, starts, blocks * kBoxBlock, count, reciprocal, reciprocals, out);
}

LUMAVISTA_AVX2 void convolveAvx2(const BlurTap* taps, const std::vector<TapGroup>& groups, int count,
                                 double reciprocal, const double* reciprocals, uint8_t* out) {
    // A single wide group sends the entire line through convolveChunks, since its products would
    // overflow the 16-bit lanes. Otherwise a count of 1500 makes 23 blocks, and the chunks go on
    // from sample 1472.
    bool narrow = std::none_of(groups.begin(), groups.end(), [](const TapGroup& group) { return group.wide; });
    int blocks = narrow ? count / kBlock : 0;
    convolveBlocks(taps, groups, blocks, reciprocal, reciprocals, out);
    convolveChunks(taps, groups, blocks * kBlock, count, reciprocal, reciprocals, out);
}

#endif

}  // namespace

// Groups are ranges of neighbouring indices into weights, filled greedily in order. Weights 100,
// 60, 40, 0, 20 give [0,1), [1,3) and [4,5): 100 + 60 exceeds 128, 60 + 40 does not, and the 0
// breaks the range.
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
        // The test of end against t keeps a group from reaching across a skipped zero weight, as a
        // range cannot leave out an index.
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

// Walks from the outermost weight inwards and opens a box wherever the weight rises by 1, so radii
// come out largest first. Weights 3, 2, 2, 1 give radii 3, 2 and 0. An empty result means that the
// boxes cannot be used.
std::vector<int> boxRadii(const std::vector<int32_t>& weights) {
    std::vector<int> radii;
    if (int(weights.size()) - 1 > kLargestBoxRadius) return radii;
    for (int d = int(weights.size()) - 1; d >= 0; --d) {
        // Beyond the last offset the weight counts as 0, so the outermost weight itself may be at
        // most 1.
        int32_t outer = d + 1 < int(weights.size()) ? weights[d + 1] : 0;
        if (weights[d] < outer || weights[d] > outer + 1) return {};
        if (weights[d] > outer) radii.push_back(d);
    }
    return radii;
}

// Every ends[b] and starts[b] must have count readable sums, and a null reciprocals selects the
// single reciprocal.
void sumBoxes(int boxCount, const uint16_t* const* ends, const uint16_t* const* starts, int count, double reciprocal,
              const double* reciprocals, uint8_t* out) {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    if (vectorKernelsEnabled()) return sumBoxesAvx2(boxCount, ends, starts, count, reciprocal, reciprocals, out);
#endif
    sumBoxesPortable(boxCount, ends, starts, count, reciprocal, reciprocals, out);
}

// taps is indexed by the groups' ranges, so it must be in the same order as the weights given to
// groupTaps.
void convolveLine(const BlurTap* taps, const std::vector<TapGroup>& groups, int count, double reciprocal,
                  const double* reciprocals, uint8_t* out) {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    if (vectorKernelsEnabled()) return convolveAvx2(taps, groups, count, reciprocal, reciprocals, out);
#endif
    convolvePortable(taps, groups, count, reciprocal, reciprocals, out);
}

}  // namespace transform::detail
