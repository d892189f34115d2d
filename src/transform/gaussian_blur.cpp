#include "transform/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "transform/blur_lines.h"

namespace transform {
namespace {

using detail::BlurTap;
using detail::TapGroup;

constexpr int kColumnPassProgress = 8;  // first report of each pass, then one per channel
constexpr int kRowPassProgress = 58;
constexpr int kChannelProgressStep = 17;
constexpr int kChannels = 3;
constexpr double kLargestKernel = 1 << 20;

// What both passes share: the kernel from its middle outwards, its groups, and a line of zeros
// standing in for samples beyond the picture's edges.
struct Convolution {
    int half = 0;
    std::vector<int32_t> weights;  // weights[d]: the weight of offset d and -d
    std::vector<int32_t> prefix;   // prefix[k]: the sum of the kernel's first k weights
    std::vector<TapGroup> groups;
    std::vector<uint8_t> zeros;

    // The sum of the weights whose samples lie inside a line of n samples around sample i.
    int32_t usedWeight(int i, int n) const {
        int first = std::max(0, i - half) - i + half;
        int last = std::min(n - 1, i + half) - i + half;
        return prefix[last + 1] - prefix[first];
    }
};

double reciprocalOf(int32_t divisor) { return divisor == 0 ? 0.0 : 1.0 / divisor; }

// Each pass is reported in thirds, in the place of the three channels it covers.
template <typename Row>
void runInThirds(GaugeControler* progress, int firstReport, int rows, Row row) {
    for (int third = 0; third < kChannels; ++third) {
        if (progress) progress->progress(firstReport + kChannelProgressStep * third);
        for (int y = rows * third / kChannels, end = rows * (third + 1) / kChannels; y < end; ++y) row(y);
    }
}

// Along columns: the taps of output row y are the rows y - d and y + d.
void columnPass(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
                GaugeControler* progress) {
    size_t rowBytes = size_t(width) * kChannels;
    std::vector<BlurTap> taps(kernel.half + 1);
    auto row = [&](int y) { return y >= 0 && y < height ? source + rowBytes * y : kernel.zeros.data(); };
    runInThirds(progress, kColumnPassProgress, height, [&](int y) {
        taps[0] = {row(y), kernel.zeros.data(), kernel.weights[0]};
        for (int d = 1; d <= kernel.half; ++d) taps[d] = {row(y - d), row(y + d), kernel.weights[d]};
        detail::convolveLine(taps.data(), kernel.groups, int(rowBytes), reciprocalOf(kernel.usedWeight(y, height)),
                             nullptr, target + rowBytes * y);
    });
}

// Along rows: each row is copied between margins of zeros, so that every output has all its
// taps and only the divisor depends on the position.
void rowPass(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
             GaugeControler* progress) {
    size_t rowBytes = size_t(width) * kChannels, margin = size_t(kernel.half) * kChannels;
    std::vector<uint8_t> line(rowBytes + 2 * margin, 0);
    std::vector<double> reciprocals(rowBytes);
    for (int x = 0; x < width; ++x)
        std::fill_n(&reciprocals[size_t(x) * kChannels], kChannels, reciprocalOf(kernel.usedWeight(x, width)));
    const uint8_t* middle = line.data() + margin;
    std::vector<BlurTap> taps(kernel.half + 1);
    taps[0] = {middle, kernel.zeros.data(), kernel.weights[0]};
    for (int d = 1; d <= kernel.half; ++d)
        taps[d] = {middle - d * kChannels, middle + d * kChannels, kernel.weights[d]};
    runInThirds(progress, kRowPassProgress, height, [&](int y) {
        std::memcpy(line.data() + margin, source + rowBytes * y, rowBytes);
        detail::convolveLine(taps.data(), kernel.groups, int(rowBytes), 0.0, reciprocals.data(),
                             target + rowBytes * y);
    });
}

}  // namespace

const ParameterList& GaussianBlur::parameters() const {
    static const ParameterList list = {{"Size", 0.25f}};
    return list;
}

bool GaussianBlur::apply(GaugeControler* progress, PixelBuffer& source, PixelBuffer& destination,
                         const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    blur(progress, source, destination, sigmaForSize(parameterValue(values, 0)));
    return true;
}

void GaussianBlur::buildKernel(float sigma) {
    double span = double(sigma) * 5 + 1;  // exact for a float sigma
    kernelSize = span >= 1 && span < kLargestKernel ? int32_t(span) | 1 : 1;
    if (kernelSize == 1) {
        kernelWeights.assign(1, 1);
        kernelSum = 1;
        return;
    }
    int half = (kernelSize - 1) / 2;
    float a = float(1.0 / (2.0 * sigma * sigma));
    double scale = std::exp(double(half) * half * a);
    float otherScale = float(scale);
    kernelWeights.assign(kernelSize, 0);
    kernelWeights[half] = int32_t(scale);
    kernelSum = kernelWeights[half];
    for (int j = 1; j <= half; ++j) {
        int32_t weight = int32_t(std::exp(-double(j) * j * a) * otherScale);
        kernelWeights[half - j] = kernelWeights[half + j] = weight;
        kernelSum += 2 * weight;
    }
}

void GaussianBlur::blur(GaugeControler* progress, const PixelBuffer& source, PixelBuffer& destination, float sigma) {
    buildKernel(sigma);
    if (source.pixelCount() == 0) return;
    if (kernelSize == 1) {
        std::memmove(destination.pixels, source.pixels, size_t(source.byteCount()));
        return;
    }
    Convolution kernel;
    kernel.half = (kernelSize - 1) / 2;
    kernel.weights.assign(kernelWeights.begin() + kernel.half, kernelWeights.end());
    kernel.prefix.assign(kernelSize + 1, 0);
    for (int k = 0; k < kernelSize; ++k) kernel.prefix[k + 1] = kernel.prefix[k] + kernelWeights[k];
    kernel.groups = detail::groupTaps(kernel.weights);
    kernel.zeros.assign(size_t(source.width) * kChannels, 0);

    std::unique_ptr<uint8_t[]> columns(new uint8_t[size_t(source.byteCount())]);
    columnPass(kernel, source.pixels, columns.get(), source.width, source.height, progress);
    rowPass(kernel, columns.get(), destination.pixels, source.width, source.height, progress);
}

}  // namespace transform
