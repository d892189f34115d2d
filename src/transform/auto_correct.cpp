/*
 * Stretches the levels of a picture separately for each of its three byte positions. The measuring
 * pass counts the byte values, finds the levels left after clipping both ends, and picks out the
 * darkest and brightest pixels. From these a lower and an upper bound are blended per position and
 * turned into a 256-entry table, through which mapBytes then writes the destination.
 */
#include "transform/auto_correct.h"

#include <algorithm>
#include <cstring>

#include "transform/pixel_loops.h"

namespace transform {
namespace {

constexpr int64_t kClipDivisor = 500;  // 0.2 % of the pixels are clipped at each end

using Histogram = int64_t[256];

// Luminance for the darkest/brightest search, in single precision.
float searchLuminance(const uint8_t* pixel) {
    // The weights add up to 1, so the result runs from 0 to about 1, matching the starting values
    // in findExtremes.
    return (0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]) * (1.0f / 255);
}

void countBytes(const common::PixelBuffer& picture, Histogram (&histograms)[3]) {
    // Four interleaved sets of counters keep runs of equal bytes from stalling on one counter.
    static constexpr int kSets = 4;
    std::vector<int64_t> counts(kSets * 3 * 256, 0);
    const uint8_t* pixel = picture.pixels;
    for (int64_t i = 0, n = picture.pixelCount(); i < n; ++i, pixel += 3) {
        // The counter for set s, position k and level v is at (s * 3 + k) * 256 + v. Pixel 5 uses
        // set 1, which starts at 768, so a third byte of 10 counts at 768 + 512 + 10 = 1290.
        int64_t* set = &counts[(i % kSets) * 3 * 256];
        ++set[pixel[0]];
        ++set[256 + pixel[1]];
        ++set[512 + pixel[2]];
    }
    for (int k = 0; k < 3; ++k) {
        for (int v = 0; v < 256; ++v) {
            histograms[k][v] = 0;
            for (int s = 0; s < kSets; ++s) histograms[k][v] += counts[(s * 3 + k) * 256 + v];
        }
    }
}

// The level at which the count from below reaches the clip. With a clip of 2000, 1500 pixels at
// level 0 and 600 at level 1, the sum is 2100 at level 1, the result.
int lowLevel(const Histogram& histogram, int64_t clip) {
    int64_t sum = 0;
    for (int v = 0; v < 255 && sum < clip; ++v) {
        sum += histogram[v];
        if (sum >= clip) return v;
    }
    return 255;
}

// The same count from the top down, ending with 0 when levels 255 to 1 hold too few pixels.
int highLevel(const Histogram& histogram, int64_t clip) {
    int64_t sum = 0;
    for (int v = 255; v > 0 && sum < clip; --v) {
        sum += histogram[v];
        if (sum >= clip) return v;
    }
    return 0;
}

// The first pixel of the largest and of the smallest search luminance, against the starting
// values black (luminance 0) and white (luminance 1).
void findExtremes(const common::PixelBuffer& picture, AutoCorrect::Levels& levels) {
    float brightest = 0.0f, darkest = 1.0f;
    const uint8_t* brightestPixel = nullptr;
    const uint8_t* darkestPixel = nullptr;
    const uint8_t* pixel = picture.pixels;
    for (int64_t n = picture.pixelCount(); n > 0; --n, pixel += 3) {
        float luminance = searchLuminance(pixel);
        if (luminance > brightest) {
            brightest = luminance;
            brightestPixel = pixel;
        }
        if (luminance < darkest) {
            darkest = luminance;
            darkestPixel = pixel;
        }
    }
    // In an all-black picture no pixel exceeds the start value, so levels.brightest keeps what it
    // held.
    if (brightestPixel) std::memcpy(levels.brightest, brightestPixel, 3);
    if (darkestPixel) std::memcpy(levels.darkest, darkestPixel, 3);
}

}  // namespace

const ParameterList& AutoCorrect::parameters() const {
    // The order matters: apply reads the strength at index 0 and the colour weight at index 1.
    static const ParameterList list = {{"Brightness", 1.0f, "strength", 0.0, 1.0},
                                       {"Color", 0.8f, "colour weight", 0.0, 1.0}};
    return list;
}

bool AutoCorrect::apply(common::GaugeControler*, common::PixelBuffer& source, common::PixelBuffer& destination,
                        const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    return correct(source, destination, parameterInput(values, 0), parameterInput(values, 1), stopFlag());
}

AutoCorrect::Levels AutoCorrect::measure(const common::PixelBuffer& picture) {
    Levels levels;
    Histogram histograms[3];
    countBytes(picture, histograms);
    // A picture of 1,000,000 pixels gives a clip of 2000 per end and byte position.
    int64_t clip = picture.pixelCount() / kClipDivisor;
    for (int k = 0; k < 3; ++k) {
        levels.low[k] = lowLevel(histograms[k], clip);
        levels.high[k] = highLevel(histograms[k], clip);
    }
    findExtremes(picture, levels);
    return levels;
}

bool AutoCorrect::correct(const common::PixelBuffer& source, common::PixelBuffer& destination, float strength,
                          float colourWeight, const StopFlag* stop) {
    if (source.pixelCount() == 0) return true;
    Levels levels = measure(source);
    uint8_t tables[3][256];
    for (int k = 0; k < 3; ++k) {
        double g = colourWeight, e = strength;
        // Strength 0 gives the bounds 0 and 255, which leave each value as it is. Colour weight 1
        // goes by the clipped levels alone, 0 by the extreme pixels alone.
        int lo = int(e * ((1 - g) * levels.darkest[k] + g * levels.low[k]));
        int hi = int((1 - e) * 255 + e * (g * levels.high[k] + (1 - g) * levels.brightest[k]));
        // At strength 1 and weight 0.8, darkest 10, low 21, high 231 and brightest 250 give the
        // bounds 18 and 234. Value 100 becomes 82 * 255 / 216 = 96, and values below 18 are
        // clamped to 0.
        for (int value = 0; value < 256; ++value) {
            // A byte position with a single level has nothing to stretch and stays as it is.
            tables[k][value] = hi == lo ? uint8_t(value) : uint8_t(std::clamp(((value - lo) * 255) / (hi - lo), 0, 255));
        }
    }
    return mapBytes(source, destination, tables, stop);
}

}  // namespace transform
