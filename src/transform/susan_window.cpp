#include "transform/susan_window.h"

#include <algorithm>
#include <cstdlib>

#include "transform/vector_kernels.h"

#if LUMAVISTA_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace transform::detail {
namespace {

constexpr int32_t kCentreWeight = 250 * 250;  // the middle sample's own mask x brightness weight
// The vector loop takes differences as saturated signed bytes: no weight may sit at 127 or more.
constexpr int kLargestVectorDifference = 126;
constexpr int32_t kLargest16 = 32767;
constexpr int64_t kLargest32 = 2147483647;

uint8_t medianOfNeighbours(const uint8_t* centre, int stride) {
    uint8_t values[8] = {centre[-stride - 1], centre[-stride], centre[-stride + 1], centre[-1],
                         centre[1],           centre[stride - 1], centre[stride], centre[stride + 1]};
    std::sort(values, values + 8);
    return uint8_t((values[3] + values[4]) / 2);
}

// The weighted average of the window without its middle sample, from the weight of the other
// samples and their weighted differences to the middle one; with no other weight at all, the
// median of the eight neighbours. The double division truncates exactly: the quotient is at
// most 255 and at least 1 / others away from the next integer above it.
uint8_t windowResult(int64_t others, int64_t differences, const uint8_t* centre, int stride) {
    if (others == 0) return medianOfNeighbours(centre, stride);
    return uint8_t(double(int64_t(*centre) * others + differences) / others);
}

void smoothPixel(const BorderedPlane& plane, const SusanWeights& weights, int x, int y, uint8_t* out) {
    int m = weights.border, side = 2 * m + 1, stride = plane.stride();
    const uint8_t* centre = plane.row(y) + x;
    int p = *centre;
    int64_t total = 0, area = 0;
    for (int i = 0; i < side; ++i) {
        const uint8_t* samples = plane.row(y - m + i) + x - m;
        const uint8_t* mask = &weights.mask[size_t(i) * side];
        for (int j = 0; j < side; ++j) {
            int v = samples[j];
            int32_t g = mask[j] * weights.brightness[std::abs(p - v)];
            area += g;
            total += g * (v - p);
        }
    }
    *out = windowResult(area - kCentreWeight, total, centre, stride);
}

void smoothRowPortable(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
    for (int x = 0; x < plane.width; ++x) smoothPixel(plane, weights, x + plane.border, y, out + 3 * x);
}

#if LUMAVISTA_HAVE_AVX2_KERNELS

constexpr int kGroup = 32;  // pixels per vector step

// The brightness weight of 32 absolute differences, from 16-entry slices of the table: an index
// outside a slice gets its top bit set by the saturating add, and the shuffle gives 0 for it.
template <int kSlices>
LUMAVISTA_AVX2 LUMAVISTA_INLINE __m256i lookUpBrightness(__m256i difference, const __m256i* slices) {
    const __m256i outside = _mm256_set1_epi8(0x70), sliceWidth = _mm256_set1_epi8(16);
    __m256i weight = _mm256_shuffle_epi8(slices[0], _mm256_adds_epu8(difference, outside));
    for (int s = 1; s < kSlices; ++s) {
        difference = _mm256_sub_epi8(difference, sliceWidth);
        weight = _mm256_or_si256(weight, _mm256_shuffle_epi8(slices[s], _mm256_adds_epu8(difference, outside)));
    }
    return weight;
}

LUMAVISTA_AVX2 LUMAVISTA_INLINE __m256i signedAt(const uint8_t* samples) {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples)), _mm256_set1_epi8(char(0x80)));
}

// The pixel that lane l of 32-bit sum k holds.
constexpr int pixelOfLane(int k, int lane) { return (k >> 1) * 8 + (k & 1) + 2 * (lane % 4) + 16 * (lane / 4); }

// The 32 results from the sums: p + differences / others, four divisions at a time in double
// precision (exact for these sizes, see windowResult), then the median where others is 0.
LUMAVISTA_AVX2 void finishGroup(const BorderedPlane& plane, const __m256i* area, const __m256i* total,
                                const int64_t* wideTotals, int x0, int y, uint8_t* out) {
    const uint8_t* centres = plane.row(y) + x0;
    int stride = plane.stride();
    alignas(32) int32_t others[4][8], narrowTotals[4][8], quotients[4][8];
    alignas(32) double middles[8], differences[8];
    for (int k = 0; k < 4; ++k) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(others[k]), area[k]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(narrowTotals[k]), total[k]);
        for (int lane = 0; lane < 8; ++lane) {
            middles[lane] = centres[pixelOfLane(k, lane)];
            differences[lane] = double(wideTotals[k * 8 + lane] + narrowTotals[k][lane]);
        }
        for (int half = 0; half < 2; ++half) {
            __m256d weight = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(&others[k][4 * half])));
            __m256d sum = _mm256_add_pd(_mm256_mul_pd(_mm256_load_pd(middles + 4 * half), weight),
                                        _mm256_load_pd(differences + 4 * half));
            __m128i quotient = _mm256_cvttpd_epi32(_mm256_div_pd(sum, weight));
            _mm_store_si128(reinterpret_cast<__m128i*>(&quotients[k][4 * half]), quotient);
        }
    }
    for (int k = 0; k < 4; ++k) {
        for (int lane = 0; lane < 8; ++lane) {
            int pixel = pixelOfLane(k, lane);
            out[3 * (x0 - plane.border + pixel)] =
                others[k][lane] == 0 ? medianOfNeighbours(centres + pixel, stride) : uint8_t(quotients[k][lane]);
        }
    }
}

// A group's 16-bit sums, set to zero by the caller.
struct GroupSums {
    __m256i weightLow;
    __m256i weightHigh;
    __m256i differenceLow;
    __m256i differenceHigh;
};

LUMAVISTA_AVX2 LUMAVISTA_INLINE void addPair(__m256i brightnessA, __m256i differenceA, __m256i brightnessB,
                                             __m256i differenceB, GroupSums& sums) {
    const __m256i ones = _mm256_set1_epi8(1);
    __m256i pairLow = _mm256_unpacklo_epi8(brightnessA, brightnessB);
    __m256i pairHigh = _mm256_unpackhi_epi8(brightnessA, brightnessB);
    sums.weightLow = _mm256_add_epi16(sums.weightLow, _mm256_maddubs_epi16(pairLow, ones));
    sums.weightHigh = _mm256_add_epi16(sums.weightHigh, _mm256_maddubs_epi16(pairHigh, ones));
    sums.differenceLow = _mm256_add_epi16(
        sums.differenceLow, _mm256_maddubs_epi16(pairLow, _mm256_unpacklo_epi8(differenceA, differenceB)));
    sums.differenceHigh = _mm256_add_epi16(
        sums.differenceHigh, _mm256_maddubs_epi16(pairHigh, _mm256_unpackhi_epi8(differenceA, differenceB)));
}

// Sums for 32 pixels. The samples are taken as signed bytes (v - 128), so their saturated
// difference to the middle is v - p wherever a weight can be non-zero. Two window positions
// at a time are interleaved by pixel, and one multiply-add of brightness weights b by
// differences d gives b1 d1 + b2 d2, another with ones gives b1 + b2; a group's 16-bit sums are
// then multiplied by its mask weight into 32 bits. 16-bit lanes hold pixels 0-7 and 16-23
// (low) and 8-15 and 24-31 (high); the 32-bit sums split those into even and odd pixels.
template <int kSlices>
LUMAVISTA_AVX2 void smoothGroup(const BorderedPlane& plane, const SusanWeights& weights, const __m256i* slices,
                                int x0, int y, uint8_t* out) {
    const uint8_t* centres = plane.row(y) + x0;
    const __m256i middle = signedAt(centres);
    __m256i area[4], total[4];
    for (int k = 0; k < 4; ++k) area[k] = total[k] = _mm256_setzero_si256();
    alignas(32) int64_t wideTotals[kGroup] = {};
    const ptrdiff_t* offsets = weights.offsets.data();
    for (const MaskGroup& group : weights.groups) {
        GroupSums sums;
        sums.weightLow = sums.weightHigh = sums.differenceLow = sums.differenceHigh = _mm256_setzero_si256();
        int t = group.begin;
        for (; t + 1 < group.end; t += 2) {
            __m256i differenceA = _mm256_subs_epi8(signedAt(centres + offsets[t]), middle);
            __m256i differenceB = _mm256_subs_epi8(signedAt(centres + offsets[t + 1]), middle);
            addPair(lookUpBrightness<kSlices>(_mm256_abs_epi8(differenceA), slices), differenceA,
                    lookUpBrightness<kSlices>(_mm256_abs_epi8(differenceB), slices), differenceB, sums);
        }
        if (t < group.end) {
            __m256i difference = _mm256_subs_epi8(signedAt(centres + offsets[t]), middle);
            __m256i zero = _mm256_setzero_si256();
            addPair(lookUpBrightness<kSlices>(_mm256_abs_epi8(difference), slices), difference, zero, zero, sums);
        }
        const __m256i even = _mm256_set1_epi32(group.mask), odd = _mm256_set1_epi32(group.mask << 16);
        area[0] = _mm256_add_epi32(area[0], _mm256_madd_epi16(sums.weightLow, even));
        area[1] = _mm256_add_epi32(area[1], _mm256_madd_epi16(sums.weightLow, odd));
        area[2] = _mm256_add_epi32(area[2], _mm256_madd_epi16(sums.weightHigh, even));
        area[3] = _mm256_add_epi32(area[3], _mm256_madd_epi16(sums.weightHigh, odd));
        total[0] = _mm256_add_epi32(total[0], _mm256_madd_epi16(sums.differenceLow, even));
        total[1] = _mm256_add_epi32(total[1], _mm256_madd_epi16(sums.differenceLow, odd));
        total[2] = _mm256_add_epi32(total[2], _mm256_madd_epi16(sums.differenceHigh, even));
        total[3] = _mm256_add_epi32(total[3], _mm256_madd_epi16(sums.differenceHigh, odd));
        if (group.widenTotals) {
            alignas(32) int32_t narrow[4][8];
            for (int k = 0; k < 4; ++k) {
                _mm256_store_si256(reinterpret_cast<__m256i*>(narrow[k]), total[k]);
                total[k] = _mm256_setzero_si256();
            }
            for (int k = 0; k < 4; ++k)
                for (int lane = 0; lane < 8; ++lane) wideTotals[k * 8 + lane] += narrow[k][lane];
        }
    }
    finishGroup(plane, area, total, wideTotals, x0, y, out);
}

template <int kSlices>
LUMAVISTA_AVX2 void smoothRowWith(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
    __m256i slices[kSlices];
    for (int s = 0; s < kSlices; ++s)
        slices[s] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights.brightness + 16 * s)));
    int m = weights.border, end = plane.width + m;
    int x0 = m;
    for (; x0 + kGroup <= end; x0 += kGroup) smoothGroup<kSlices>(plane, weights, slices, x0, y, out);
    // The last pixels: one more step ending at the row's end, recomputing a few pixels.
    if (x0 < end) smoothGroup<kSlices>(plane, weights, slices, end - kGroup, y, out);
}

void smoothRowAvx2(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
    switch (weights.sliceCount) {
    case 1: return smoothRowWith<1>(plane, weights, y, out);
    case 2: return smoothRowWith<2>(plane, weights, y, out);
    case 3: return smoothRowWith<3>(plane, weights, y, out);
    case 4: return smoothRowWith<4>(plane, weights, y, out);
    case 5: return smoothRowWith<5>(plane, weights, y, out);
    case 6: return smoothRowWith<6>(plane, weights, y, out);
    case 7: return smoothRowWith<7>(plane, weights, y, out);
    default: return smoothRowWith<8>(plane, weights, y, out);
    }
}

#endif

// The largest brightness weight times its difference: the most one window position adds to a
// 16-bit sum of weighted differences.
int32_t largestWeightedDifference(const SusanWeights& weights) {
    int32_t largest = 0;
    for (int d = 0; d < 256; ++d) largest = std::max(largest, int32_t(weights.brightness[d]) * d);
    return largest;
}

// Positions sorted by mask weight, cut into groups of one weight whose 16-bit sums cannot
// overflow; the 32-bit difference sums are widened before they could.
void groupPositions(SusanWeights& weights, int stride) {
    int m = weights.border, side = 2 * m + 1;
    std::vector<int> positions;
    for (int index = 0; index < side * side; ++index) {
        if (index != m * side + m && weights.mask[index] != 0) positions.push_back(index);
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [&](int a, int b) { return weights.mask[a] > weights.mask[b]; });
    weights.offsets.clear();
    for (int index : positions) weights.offsets.push_back(ptrdiff_t(index / side - m) * stride + (index % side - m));

    int32_t weightedDifference = std::max(largestWeightedDifference(weights), int32_t(1));
    int largestGroup = std::min<int>(kLargest16 / weightedDifference, kLargest16 / 250);
    weights.groups.clear();
    int64_t totalsBound = 0;
    for (int begin = 0; begin < int(positions.size());) {
        int32_t mask = weights.mask[positions[begin]];
        int end = begin;
        while (end < int(positions.size()) && end - begin < largestGroup && weights.mask[positions[end]] == mask) ++end;
        int64_t groupBound = int64_t(mask) * (end - begin) * weightedDifference;
        if (!weights.groups.empty() && totalsBound + groupBound > kLargest32) {
            weights.groups.back().widenTotals = true;
            totalsBound = 0;
        }
        totalsBound += groupBound;
        weights.groups.push_back({begin, end, mask, false});
        begin = end;
    }
}

}  // namespace

void prepareWeights(SusanWeights& weights, int stride) {
    int last = 0;
    for (int d = 0; d < 256; ++d) {
        if (weights.brightness[d]) last = d;
    }
    weights.sliceCount = last / 16 + 1;
    // The vector loop sums the window's weights in 32 bits.
    int64_t windowWeight = 0;
    for (uint8_t mask : weights.mask) windowWeight += int64_t(mask) * 250;
    weights.vectorReady = last <= kLargestVectorDifference && 2 * largestWeightedDifference(weights) <= kLargest16 &&
                          windowWeight <= kLargest32;
    if (weights.vectorReady) groupPositions(weights, stride);
}

void smoothRow(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    if (vectorKernelsEnabled() && weights.vectorReady && plane.width >= kGroup)
        return smoothRowAvx2(plane, weights, y, out);
#endif
    smoothRowPortable(plane, weights, y, out);
}

}  // namespace transform::detail
