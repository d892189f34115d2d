/*
 * Computes the picture filters in plain loops over interleaved red, green, blue bytes and returns
 * each result as a new picture, leaving the caller's input as it was. The blur is separate:
 * unsharp and exposition take a picture that was blurred beforehand, and blur gets its weights
 * from blurKernel. Noise removal converts its own copy to Y, Cb, Cr, smooths each plane alone and
 * converts back. Nothing is kept between calls. Since results are compared as exact bytes, the
 * order of terms, the places where doubles are rounded to float and the truncations belong to the
 * result and can't be rearranged freely.
 */
#include "reference_filters.h"

#include <algorithm>
#include <cmath>

namespace reference {
namespace {

// Limits are checked on the truncated double, so the cast never sees a value outside int's range:
// -0.9 gives 0 and 255.9 gives 255.
int clampByte(double value) {
    double truncated = std::trunc(value);
    if (truncated < 0) return 0;
    if (truncated > 255) return 255;
    return int(truncated);
}

// Gives a pixel a new luma while keeping its hue. Cb and Cr are taken from the old colours first,
// because the last three lines overwrite them.
void setLuminance(int& red, int& green, int& blue, int oldLuma, int newLuma, bool scaleColour, double factor) {
    int cb = clampByte(0.5 * blue - 0.1687 * red - 0.3313 * green + 128);
    int cr = clampByte(0.5 * red - 0.4187 * green - 0.0813 * blue + 128);
    double f = factor;
    if (scaleColour) {
        // The ratio is the smaller luma over the larger, so colour is only ever reduced: 100 to
        // 150 and 150 to 100 both give 2 / 3. With lumas of 0 or more the larger one is above
        // zero, so the division holds; a change from or to 0 leaves grey.
        if (oldLuma < newLuma) f = f * oldLuma / newLuma;
        else if (oldLuma > newLuma) f = f * newLuma / oldLuma;
    }
    double cbd = cb - 128, crd = cr - 128;
    red = clampByte(newLuma + f * 1.402 * crd);
    green = clampByte(newLuma + f * (-0.34414 * cbd - 0.71414 * crd));
    blue = clampByte(newLuma + f * 1.772 * cbd);
}

void toYCbCr(Picture& picture) {
    for (size_t i = 0; i < picture.bytes.size(); i += 3) {
        // The three values are copied out before the first byte is replaced, since each output
        // needs all of them.
        int red = picture.bytes[i], green = picture.bytes[i + 1], blue = picture.bytes[i + 2];
        picture.bytes[i] = uint8_t(clampByte(0.299 * red + 0.587 * green + 0.114 * blue));
        picture.bytes[i + 1] = uint8_t(clampByte(0.5 * blue - 0.1687 * red - 0.3313 * green + 128));
        picture.bytes[i + 2] = uint8_t(clampByte(0.5 * red - 0.4187 * green - 0.0813 * blue + 128));
    }
}

void fromYCbCr(Picture& picture) {
    for (size_t i = 0; i < picture.bytes.size(); i += 3) {
        int y = picture.bytes[i];
        double cb = picture.bytes[i + 1] - 128, cr = picture.bytes[i + 2] - 128;
        picture.bytes[i] = uint8_t(clampByte(y + 1.402 * cr));
        picture.bytes[i + 1] = uint8_t(clampByte(y - 0.34414 * cb - 0.71414 * cr));
        picture.bytes[i + 2] = uint8_t(clampByte(y + 1.772 * cb));
    }
}

// One line of n samples: start, middle and end regions, the window cut at the line's ends.
void blurLine(const Kernel& kernel, const std::vector<int>& in, std::vector<int>& out) {
    // The size is odd, so h weights lie on each side of the middle one.
    int n = int(in.size()), h = (kernel.size - 1) / 2;
    // Averages the samples first...last around i and divides by the weights used, not by the full
    // sum, so a flat line keeps its value at the ends. The range must lie within the line and
    // within h of i, which keeps the weight index in 0...2h.
    auto cut = [&](int i, int first, int last) {
        int sum = 0, used = 0;
        for (int s = first; s <= last; ++s) {
            sum += kernel.weights[s - i + h] * in[s];
            used += kernel.weights[s - i + h];
        }
        return used == 0 ? 0 : sum / used;
    };
    for (int i = 0; i < std::min(h, n); ++i) out[i] = cut(i, 0, std::min(i + h, n - 1));
    // Runs only when the line is longer than 2h. With h = 25 and n = 30, the first loop does
    // 0...24, this one nothing, and the last does 5...29, repeating 5...24 with the same window
    // and so the same result.
    for (int i = h; i < n - h; ++i) {
        int sum = 0;
        for (int d = -h; d <= h; ++d) sum += kernel.weights[d + h] * in[i + d];
        out[i] = sum / kernel.sum;
    }
    for (int i = std::max(n - h, 0); i < n; ++i) out[i] = cut(i, std::max(i - h, 0), n - 1);
}

}  // namespace

Kernel blurKernel(float sigma) {
    Kernel kernel;
    // Truncates, then sets the lowest bit to make the size odd: sigma 10 gives 51, sigma 1 gives 6
    // and then 7, sigma 0 gives 1.
    kernel.size = int(std::trunc(double(sigma) * 5 + 1)) | 1;
    // Returned before the weights are filled in, so callers must test the size before using them,
    // as blur does. It also keeps sigma 0 away from the division below.
    if (kernel.size == 1) return kernel;
    int half = (kernel.size - 1) / 2;
    float a = float(1 / (2 * double(sigma) * double(sigma)));
    // Scales the bell curve so that its outermost weight is about 1 before truncation. For sigma
    // 1, half is 3, a is 0.5 and s is exp(4.5) = 90.02: the weights are 90, 54, 12 and, as the
    // last product falls just under 1, 0.
    double s = std::exp(double(half * half) * a);
    kernel.weights.assign(kernel.size, 0);
    kernel.weights[half] = int(s);
    float scale = float(s);
    for (int j = 1; j <= half; ++j) {
        int w = int(std::exp(-double(j * j) * a) * scale);
        kernel.weights[half - j] = w;
        kernel.weights[half + j] = w;
    }
    for (int w : kernel.weights) kernel.sum += w;
    return kernel;
}

Picture blur(const Picture& source, float sigma) {
    Kernel kernel = blurKernel(sigma);
    if (kernel.size == 1) return source;
    // Columns are blurred from source into temporary, then rows from temporary into target. Values
    // are truncated to bytes between the passes, so swapping the passes could change results.
    Picture temporary = source, target = source;
    for (int k = 0; k < 3; ++k) {
        for (int x = 0; x < source.width; ++x) {
            std::vector<int> in(source.height), out(source.height);
            for (int y = 0; y < source.height; ++y) in[y] = source.at(x, y, k);
            blurLine(kernel, in, out);
            for (int y = 0; y < source.height; ++y) temporary.at(x, y, k) = uint8_t(out[y]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < source.height; ++y) {
            std::vector<int> in(source.width), out(source.width);
            for (int x = 0; x < source.width; ++x) in[x] = temporary.at(x, y, k);
            blurLine(kernel, in, out);
            for (int x = 0; x < source.width; ++x) target.at(x, y, k) = uint8_t(out[x]);
        }
    }
    return target;
}

Picture unsharp(const Picture& source, const Picture& blurred, float epsilon) {
    // Starts as the blurred picture; each byte is read as the blurred value and then replaced.
    // Both inputs must have the same size.
    Picture target = blurred;
    for (size_t i = 0; i < target.bytes.size(); ++i)
        target.bytes[i] = uint8_t(clampByte((1 + double(epsilon)) * source.bytes[i] - double(epsilon) * target.bytes[i]));
    return target;
}

Picture brightnessContrast(const Picture& source, float brightness, float contrast, float saturation) {
    Picture target = source;
    // Colour is strongest at contrast 0.5 and falls to 0 at contrast 0 and 1.
    double cf = (1 - 2 * std::fabs(double(contrast) - 0.5)) * saturation;
    for (size_t i = 0; i < source.bytes.size(); i += 3) {
        int red = source.bytes[i], green = source.bytes[i + 1], blue = source.bytes[i + 2];
        int y = clampByte(0.587 * green + 0.299 * red + 0.114 * blue);
        double o = y * (1.0 / 255) - 0.5;
        // Stretches or flattens luma around the middle. Below 0.5 the slope runs from 0 to 1; from
        // 0.5 on it is 1 / (2.01 - 2 x contrast), where the extra 0.01 keeps the divisor above
        // zero: contrast 1 gives a slope of 100. At contrast and brightness 0.5, luma 200 becomes
        // 0.284 / 1.01 + 0.5 = 0.7815, so 199.
        double r = contrast < 0.5 ? 2 * double(contrast) * o : o / (2.01 - 2 * double(contrast));
        int n = clampByte((r + brightness) * 255);
        setLuminance(red, green, blue, y, n, true, cf);
        target.bytes[i] = uint8_t(red);
        target.bytes[i + 1] = uint8_t(green);
        target.bytes[i + 2] = uint8_t(blue);
    }
    return target;
}

Picture autoCorrect(const Picture& source, float strength, float colourWeight) {
    long histogram[3][256] = {};
    uint8_t brightest[3] = {0, 0, 0}, darkest[3] = {255, 255, 255};
    // The comparisons are strict, so the first of several equally bright pixels is kept, and a
    // black picture leaves brightest at its starting 0, 0, 0.
    float maximum = 0.0f, minimum = 1.0f;
    size_t pixels = source.bytes.size() / 3;
    for (size_t i = 0; i < source.bytes.size(); i += 3) {
        const uint8_t* b = &source.bytes[i];
        for (int k = 0; k < 3; ++k) ++histogram[k][b[k]];
        float l = (0.299f * b[0] + 0.587f * b[1] + 0.114f * b[2]) * (1.0f / 255.0f);
        if (l > maximum) maximum = l, std::copy(b, b + 3, brightest);
        if (l < minimum) minimum = l, std::copy(b, b + 3, darkest);
    }
    // One pixel in 500 is passed over at each end of the histogram. Below 500 pixels this is 0,
    // neither search loop runs, and low stays 255 and high 0.
    long n = long(pixels) / 500;
    Picture target = source;
    if (pixels == 0) return target;
    for (int k = 0; k < 3; ++k) {
        int low = 255, high = 0;
        long s = 0;
        // Finds the smallest value with at least n pixels at or below it; the loop after it
        // searches down from 255 in the same way.
        for (int v = 0; v <= 254 && s < n; ++v) {
            s += histogram[k][v];
            if (s >= n) { low = v; break; }
        }
        s = 0;
        for (int v = 255; v >= 1 && s < n; --v) {
            s += histogram[k][v];
            if (s >= n) { high = v; break; }
        }
        double e = strength, g = colourWeight;
        // The colour weight blends the histogram's limit with the channel of the darkest pixel,
        // and strength blends that with the full range. At strength 0, lo is 0 and hi is 255,
        // which leaves the channel unchanged.
        int lo = int(std::trunc(e * ((1 - g) * darkest[k] + g * low)));
        int hi = int(std::trunc((1 - e) * 255 + e * (g * high + (1 - g) * brightest[k])));
        // Equal limits would divide by zero, so the channel keeps its source values.
        if (hi == lo) continue;
        for (size_t i = k; i < source.bytes.size(); i += 3) {
            // Integer division drops the fraction. With lo 20 and hi 220, 120 becomes 100 x 255 /
            // 200 = 127, and 10 becomes -12, which is clamped to 0.
            int out = ((source.bytes[i] - lo) * 255) / (hi - lo);
            target.bytes[i] = uint8_t(std::clamp(out, 0, 255));
        }
    }
    return target;
}

Picture exposition(const Picture& source, const Picture& blurred, float shadowThreshold, float highlightThreshold,
                   float highlightExponent, float shadowExponent) {
    Picture target = blurred;
    double S = shadowThreshold, H = highlightThreshold, P = highlightExponent, Q = shadowExponent;
    for (size_t i = 0; i < source.bytes.size(); i += 3) {
        int s0 = source.bytes[i], s1 = source.bytes[i + 1], s2 = source.bytes[i + 2];
        int m0 = target.bytes[i], m1 = target.bytes[i + 1], m2 = target.bytes[i + 2];
        // t is the luma of the surroundings, from the blurred bytes that target still holds, and r
        // the pixel's own; both run from 0 to 1.
        double t = clampByte(0.299 * m0 + 0.114 * m2 + 0.587 * m1) * (1.0 / 255);
        double r = clampByte(0.587 * s1 + 0.299 * s0 + 0.114 * s2) * (1.0 / 255);
        int w0 = s0, w1 = s1, w2 = s2;
        // r is at most 1, so this branch needs H below 1 and u is not zero. With H 0.5, P 2 and r
        // 0.75, base is 0.5 and o is 0.5 + 0.5 x 0.25 = 0.625. A pixel brighter than its
        // surroundings gets part of the difference back: t 0.65 adds 0.1 x 0.5 x 0.5 = 0.025.
        if (r > H) {
            double u = float(1 - H);
            double base = (r - H) / u;
            double o = H + u * std::pow(base, P);
            if (r > t) o = o + (r - t) * base * 0.5;
            setLuminance(w0, w1, w2, int(std::trunc(r * 255)), int(std::trunc(o * 255)), false, 1.0);
        }
        // r is never negative, so S is above zero here. With S 0.5, Q 2 and r 0.125, base is 0.25,
        // its root 0.5, and luma rises to 0.25 before the local part, which may have either sign.
        // When H lies below S a pixel can pass both branches; this one then starts from the
        // colours the first wrote, but takes its luma from r again.
        if (r < S) {
            double base = r / S;
            double n = S * std::pow(base, 1 / Q) + (r - t) * (1 - base) * 0.5;
            setLuminance(w0, w1, w2, int(std::trunc(r * 255)), int(std::trunc(n * 255)), false, 1.0);
        }
        target.bytes[i] = uint8_t(w0);
        target.bytes[i + 1] = uint8_t(w1);
        target.bytes[i + 2] = uint8_t(w2);
    }
    return target;
}

Picture susan(Picture source, float radius, float luminanceThreshold, float chromaThreshold) {
    // The window reaches 1.5 radii and one more pixel each way: radius 1 gives m = 2, radius 13
    // gives m = 20. For positive radii m is at least 1, which the 3 x 3 median below relies on.
    int m = 1 + int(std::trunc(1.5 * radius));
    int side = 2 * m + 1, width = source.width, height = source.height;
    std::vector<int> mask(side * side);
    for (int i = -m; i <= m; ++i)
        for (int j = -m; j <= m; ++j)
            mask[(i + m) * side + (j + m)] = int(std::trunc(250 * std::exp(-double(i * i + j * j) / (double(radius) * radius))));
    toYCbCr(source);
    Picture target = source;
    int bw = width + 2 * m, bh = height + 2 * m;
    // The table is indexed by difference + 256, so differences from -256 to 256 fit.
    std::vector<int> plane(width * height), bordered(bw * bh), table(513);
    for (int k = 0; k < 3; ++k) {
        float t = k == 0 ? luminanceThreshold : chromaThreshold;
        float inverse = float(1.0 / t);
        for (int d = -256; d <= 256; ++d) {
            double scaled = d * double(inverse);
            // Weight by difference in value: 250 for equal values, falling to 0 once the
            // difference is a few thresholds wide.
            table[d + 256] = int(std::trunc(250 * std::exp(-(scaled * scaled))));
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) plane[y * width + x] = source.at(x, y, k);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) bordered[(y + m) * bw + x + m] = plane[y * width + x];
        for (int i = 0; i < m; ++i) {
            // Picture rows are kept inside the picture when it is shorter than the border.
            for (int x = 0; x < width; ++x) {
                // Mirrors the rows with the edge row repeated: the nearest border row copies row
                // 0, the next row 1. With height 2 and m 3 the rows above get 0, 1, 1.
                bordered[(m - 1 - i) * bw + x + m] = plane[std::min(i, height - 1) * width + x];
                bordered[(height + m + i) * bw + x + m] = plane[std::max(height - 1 - i, 0) * width + x];
            }
        }
        // Columns come after the rows and cover the full bordered height, reading from bordered
        // itself, so the corners are filled from rows already mirrored.
        for (int y = 0; y < bh; ++y) {
            for (int i = 0; i < m; ++i) {
                bordered[y * bw + m - 1 - i] = bordered[y * bw + m + std::min(i, width - 1)];
                bordered[y * bw + width + m + i] = bordered[y * bw + width + m - 1 - std::min(i, width - 1)];
            }
        }
        // The coordinates are those of the bordered plane, so a window of m each way stays inside
        // it.
        for (int y = m; y < height + m; ++y) {
            for (int x = m; x < width + m; ++x) {
                int p = bordered[y * bw + x];
                // A weight can reach 250 x 250 = 62500, and at radius 30 the window holds 93 x 93
                // = 8649 samples; times a value of 255 the total can pass 137 billion, beyond 32
                // bits.
                long long area = 0, total = 0;
                for (int i = -m; i <= m; ++i) {
                    for (int j = -m; j <= m; ++j) {
                        int v = bordered[(y + i) * bw + x + j];
                        long long g = mask[(i + m) * side + j + m] * table[p - v + 256];
                        area += g;
                        total += g * v;
                    }
                }
                int result;
                // 62500 is the pixel's own weight. If nothing else is left, no neighbour was
                // similar enough, and dividing by the rest would divide by zero.
                if (area - 62500 == 0) {
                    std::vector<int> around;
                    for (int i = -1; i <= 1; ++i)
                        for (int j = -1; j <= 1; ++j)
                            if (i != 0 || j != 0) around.push_back(bordered[(y + i) * bw + x + j]);
                    std::sort(around.begin(), around.end());
                    // Eight neighbours have two middle values, and their mean is truncated.
                    result = (around[3] + around[4]) / 2;
                } else {
                    // The pixel itself is left out of the mean. Two neighbours of 52 and 48, each
                    // with weight 10000, leave 1000000 / 20000 = 50, whatever the pixel's own
                    // value.
                    result = int((total - p * 62500LL) / (area - 62500));
                }
                target.at(x - m, y - m, k) = uint8_t(result);
            }
        }
    }
    fromYCbCr(target);
    return target;
}

}  // namespace reference
