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

uint8_t medianOfNeighbours(const uint8_t* centre, int stride) {
    uint8_t values[8] = {centre[-stride - 1], centre[-stride], centre[-stride + 1], centre[-1],
                         centre[1],           centre[stride - 1], centre[stride], centre[stride + 1]};
    std::sort(values, values + 8);
    return uint8_t((values[3] + values[4]) / 2);
}

// The weighted average of the window without its middle sample; with no other weight at all,
// the median of the eight neighbours. The double division truncates exactly: the quotient is at
// most 255 and at least 1 / divisor away from the next integer above it.
uint8_t windowResult(int64_t total, int32_t area, const uint8_t* centre, int stride) {
    int32_t others = area - kCentreWeight;
    if (others == 0) return medianOfNeighbours(centre, stride);
    return uint8_t(double(total - int64_t(*centre) * kCentreWeight) / others);
}

void smoothPixel(const BorderedPlane& plane, const SusanWeights& weights, int x, int y, uint8_t* out) {
    int m = weights.border, side = 2 * m + 1, stride = plane.stride();
    const uint8_t* centre = plane.row(y) + x;
    int p = *centre;
    int64_t total = 0;
    int32_t area = 0;
    for (int i = 0; i < side; ++i) {
        const uint8_t* samples = plane.row(y - m + i) + x - m;
        const uint8_t* mask = &weights.mask[size_t(i) * side];
        for (int j = 0; j < side; ++j) {
            int v = samples[j];
            int32_t g = mask[j] * weights.brightness[std::abs(p - v)];
            area += g;
            total += g * v;
        }
    }
    *out = windowResult(total, area, centre, stride);
}

void smoothRowPortable(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
    for (int x = 0; x < plane.width; ++x) smoothPixel(plane, weights, x + plane.border, y, out + 3 * x);
}

#if LUMAVISTA_HAVE_AVX2_KERNELS

constexpr int kGroup = 16;  // pixels per vector step

// The brightness weight of 32 absolute differences, from 16-entry slices of the table: an index
// outside a slice gets its top bit set by the saturating add, and the shuffle gives 0 for it.
LUMAVISTA_AVX2 LUMAVISTA_INLINE __m256i lookUpBrightness(__m256i difference, const __m256i* slices, int sliceCount) {
    const __m256i outside = _mm256_set1_epi8(0x70);
    __m256i weight = _mm256_shuffle_epi8(slices[0], _mm256_adds_epu8(difference, outside));
    for (int s = 1; s < sliceCount; ++s) {
        __m256i index = _mm256_adds_epu8(_mm256_sub_epi8(difference, _mm256_set1_epi8(char(16 * s))), outside);
        weight = _mm256_or_si256(weight, _mm256_shuffle_epi8(slices[s], index));
    }
    return weight;
}

LUMAVISTA_AVX2 LUMAVISTA_INLINE __m128i absoluteDifference(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// Sums for 16 pixels, two window columns per step: the brightness weights b and the products
// b x (v - 128) are interleaved by pixel so that one multiply-add applies both columns' mask
// weights. Lanes hold pixels 0-3 and 8-11 (low) and 4-7 and 12-15 (high).
LUMAVISTA_AVX2 void smoothGroup(const BorderedPlane& plane, const SusanWeights& weights,
                                const __m256i* slices, int x0, int y, uint8_t* out) {
    int m = weights.border, side = 2 * m + 1, stride = plane.stride();
    const __m256i offset = _mm256_set1_epi16(128);
    __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane.row(y) + x0));
    __m256i areaLow = _mm256_setzero_si256(), areaHigh = _mm256_setzero_si256();
    __m256i total[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                        _mm256_setzero_si256()};
    for (int i = 0; i < side; ++i) {
        const uint8_t* samples = plane.row(y - m + i) + x0 - m;
        const int32_t* pairs = &weights.maskPairs[size_t(i) * (m + 1)];
        __m256i rowLow = _mm256_setzero_si256(), rowHigh = _mm256_setzero_si256();
        for (int q = 0; q <= m; ++q) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 2 * q));
            // The last column has no partner; it is paired with itself under a mask weight of 0.
            __m128i b = q < m ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + 2 * q + 1)) : a;
            __m256i difference = _mm256_set_m128i(absoluteDifference(centre, b), absoluteDifference(centre, a));
            __m256i weight = lookUpBrightness(difference, slices, weights.sliceCount);
            __m256i weightA = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(weight));
            __m256i weightB = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(weight, 1));
            __m256i productA = _mm256_mullo_epi16(weightA, _mm256_sub_epi16(_mm256_cvtepu8_epi16(a), offset));
            __m256i productB = _mm256_mullo_epi16(weightB, _mm256_sub_epi16(_mm256_cvtepu8_epi16(b), offset));
            __m256i mask = _mm256_set1_epi32(pairs[q]);
            areaLow = _mm256_add_epi32(areaLow, _mm256_madd_epi16(_mm256_unpacklo_epi16(weightA, weightB), mask));
            areaHigh = _mm256_add_epi32(areaHigh, _mm256_madd_epi16(_mm256_unpackhi_epi16(weightA, weightB), mask));
            rowLow = _mm256_add_epi32(rowLow, _mm256_madd_epi16(_mm256_unpacklo_epi16(productA, productB), mask));
            rowHigh = _mm256_add_epi32(rowHigh, _mm256_madd_epi16(_mm256_unpackhi_epi16(productA, productB), mask));
        }
        // One window row stays within 32 bits; the whole window needs 64.
        total[0] = _mm256_add_epi64(total[0], _mm256_cvtepi32_epi64(_mm256_castsi256_si128(rowLow)));
        total[1] = _mm256_add_epi64(total[1], _mm256_cvtepi32_epi64(_mm256_castsi256_si128(rowHigh)));
        total[2] = _mm256_add_epi64(total[2], _mm256_cvtepi32_epi64(_mm256_extracti128_si256(rowLow, 1)));
        total[3] = _mm256_add_epi64(total[3], _mm256_cvtepi32_epi64(_mm256_extracti128_si256(rowHigh, 1)));
    }
    alignas(32) int32_t areas[2][8];
    alignas(32) int64_t totals[4][4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(areas[0]), areaLow);
    _mm256_store_si256(reinterpret_cast<__m256i*>(areas[1]), areaHigh);
    for (int k = 0; k < 4; ++k) _mm256_store_si256(reinterpret_cast<__m256i*>(totals[k]), total[k]);
    const uint8_t* centres = plane.row(y) + x0;
    for (int pixel = 0; pixel < kGroup; ++pixel) {
        int quarter = pixel / 4;  // pixels 0-3, 4-7, 8-11, 12-15
        int32_t area = areas[quarter & 1][(quarter >> 1) * 4 + pixel % 4];
        int64_t sum = totals[quarter][pixel % 4] + 128 * int64_t(area);
        out[3 * (x0 - m + pixel)] = windowResult(sum, area, centres + pixel, stride);
    }
}

LUMAVISTA_AVX2 void smoothRowAvx2(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
    __m256i slices[16];
    for (int s = 0; s < weights.sliceCount; ++s)
        slices[s] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights.brightness + 16 * s)));
    int m = weights.border, end = plane.width + m;
    int x0 = m;
    for (; x0 + kGroup <= end; x0 += kGroup) smoothGroup(plane, weights, slices, x0, y, out);
    // The last pixels: one more group ending at the row's end, recomputing a few pixels.
    if (x0 < end) smoothGroup(plane, weights, slices, end - kGroup, y, out);
}

#endif

}  // namespace

void prepareWeights(SusanWeights& weights) {
    int last = 0;
    for (int d = 0; d < 256; ++d) {
        if (weights.brightness[d]) last = d;
    }
    weights.sliceCount = last / 16 + 1;
    int m = weights.border, side = 2 * m + 1;
    weights.maskPairs.resize(size_t(side) * (m + 1));
    for (int i = 0; i < side; ++i) {
        const uint8_t* mask = &weights.mask[size_t(i) * side];
        for (int q = 0; q <= m; ++q) {
            int32_t second = 2 * q + 1 < side ? mask[2 * q + 1] : 0;
            weights.maskPairs[size_t(i) * (m + 1) + q] = int32_t(mask[2 * q]) | (second << 16);
        }
    }
}

void smoothRow(const BorderedPlane& plane, const SusanWeights& weights, int y, uint8_t* out) {
#if LUMAVISTA_HAVE_AVX2_KERNELS
    if (vectorKernelsEnabled() && plane.width >= kGroup) return smoothRowAvx2(plane, weights, y, out);
#endif
    smoothRowPortable(plane, weights, y, out);
}

}  // namespace transform::detail
