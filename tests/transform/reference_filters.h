#pragma once

// Straightforward implementations of the filters, one line of code per step of their
// description, with no tables beyond the ones the algorithms name and no attention to speed.
// The library's fast versions must match them byte for byte. Pictures hold red, green, blue:
// the colour formulas weigh byte 0 as red and byte 2 as blue.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

// A picture as plain bytes: width x height pixels of three bytes, rows packed.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    uint8_t& at(int x, int y, int k) { return bytes[(size_t(y) * width + x) * 3 + k]; }
    uint8_t at(int x, int y, int k) const { return bytes[(size_t(y) * width + x) * 3 + k]; }
};

struct Kernel {
    int size = 0;
    int sum = 0;
    std::vector<int> weights;
};

Kernel blurKernel(float sigma);
Picture blur(const Picture& source, float sigma);
Picture unsharp(const Picture& source, const Picture& blurred, float epsilon);
Picture brightnessContrast(const Picture& source, float brightness, float contrast, float saturation);
Picture autoCorrect(const Picture& source, float strength, float colourWeight);
Picture exposition(const Picture& source, const Picture& blurred, float shadowThreshold, float highlightThreshold,
                   float highlightExponent, float shadowExponent);
// Converts source to Y, Cb, Cr first, as the filter does.
Picture susan(Picture source, float radius, float luminanceThreshold, float chromaThreshold);

}  // namespace reference
