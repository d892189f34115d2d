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
constexpr int kStripBytes = 1536;  // column strips: 151 rows of them fit the second-level cache
constexpr int kBoxStripBytes = 128;  // and 200 rows of their running sums
constexpr int kBoxesPerTap = 2;
constexpr int kBoxOverhead = 2;

// What both passes share: the kernel from its middle outwards, its groups, and a line of zeros
// standing in for samples beyond the picture's edges.
struct Convolution {
    int half = 0;
    std::vector<int32_t> weights;  // weights[d]: the weight of offset d and -d
    std::vector<int32_t> prefix;   // prefix[k]: the sum of the kernel's first k weights
    std::vector<TapGroup> groups;
    std::vector<int> boxRadii;  // used instead of the taps when there are far fewer of them
    std::vector<uint8_t> zeros;

    bool summedInBoxes() const { return !boxRadii.empty(); }

    // The sum of the weights whose samples lie inside a line of n samples around sample i.
    int32_t usedWeight(int i, int n) const {
        int first = std::max(0, i - half) - i + half;
        int last = std::min(n - 1, i + half) - i + half;
        return prefix[last + 1] - prefix[first];
    }
};

double reciprocalOf(int32_t divisor) { return divisor == 0 ? 0.0 : 1.0 / divisor; }

// Each pass is reported in thirds of its lines, in the place of the three channels it covers;
// before each line the pass also looks whether it is to stop.
class ThirdsReporter {
public:
    ThirdsReporter(common::GaugeControler* progress, const StopFlag* stop, int firstReport, int64_t lines)
        : progress_(progress), stop_(stop), firstReport_(firstReport), lines_(lines) {}
    // False when the pass is to stop before this line.
    bool beforeLine(int64_t line) {
        if (shouldStop(stop_)) return false;
        while (third_ < kChannels && line >= lines_ * third_ / kChannels) {
            if (progress_) progress_->progress(firstReport_ + kChannelProgressStep * third_);
            ++third_;
        }
        return true;
    }
    bool finish() { return beforeLine(lines_); }

private:
    common::GaugeControler* progress_;
    const StopFlag* stop_;
    int firstReport_;
    int64_t lines_;
    int third_ = 0;
};

// Along columns, in strips narrow enough that the rows under the kernel stay in the cache: the
// taps of output row y are the rows y - d and y + d.
bool columnPass(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
                common::GaugeControler* progress, const StopFlag* stop) {
    int rowBytes = width * kChannels;
    int strips = (rowBytes + kStripBytes - 1) / kStripBytes;
    std::vector<BlurTap> taps(kernel.half + 1);
    std::vector<double> reciprocals(height);
    for (int y = 0; y < height; ++y) reciprocals[y] = reciprocalOf(kernel.usedWeight(y, height));
    ThirdsReporter reporter(progress, stop, kColumnPassProgress, int64_t(strips) * height);
    for (int strip = 0; strip < strips; ++strip) {
        int begin = strip * kStripBytes, count = std::min(kStripBytes, rowBytes - begin);
        auto row = [&](int y) {
            return y >= 0 && y < height ? source + size_t(rowBytes) * y + begin : kernel.zeros.data();
        };
        for (int y = 0; y < height; ++y) {
            if (!reporter.beforeLine(int64_t(strip) * height + y)) return false;
            taps[0] = {row(y), kernel.zeros.data(), kernel.weights[0]};
            for (int d = 1; d <= kernel.half; ++d) taps[d] = {row(y - d), row(y + d), kernel.weights[d]};
            detail::convolveLine(taps.data(), kernel.groups, count, reciprocals[y], nullptr,
                                 target + size_t(rowBytes) * y + begin);
        }
    }
    return reporter.finish();
}

// Along columns with running sums: sum row k is the sum of the strip's rows above row k, so a
// box of radius r around row y is sum row min(y + r + 1, height) minus sum row max(y - r, 0).
bool columnPassInBoxes(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
                       common::GaugeControler* progress, const StopFlag* stop) {
    int rowBytes = width * kChannels;
    int strips = (rowBytes + kBoxStripBytes - 1) / kBoxStripBytes, boxCount = int(kernel.boxRadii.size());
    std::vector<uint16_t> sums(size_t(height + 1) * kBoxStripBytes);
    std::vector<const uint16_t*> ends(boxCount), starts(boxCount);
    ThirdsReporter reporter(progress, stop, kColumnPassProgress, int64_t(strips) * height);
    for (int strip = 0; strip < strips; ++strip) {
        int begin = strip * kBoxStripBytes, count = std::min(kBoxStripBytes, rowBytes - begin);
        auto sumRow = [&](int k) { return sums.data() + size_t(k) * kBoxStripBytes; };
        std::fill_n(sumRow(0), count, 0);
        for (int k = 0; k < height; ++k) {
            const uint8_t* row = source + size_t(rowBytes) * k + begin;
            const uint16_t* above = sumRow(k);
            uint16_t* next = sumRow(k + 1);
            for (int i = 0; i < count; ++i) next[i] = uint16_t(above[i] + row[i]);
        }
        for (int y = 0; y < height; ++y) {
            if (!reporter.beforeLine(int64_t(strip) * height + y)) return false;
            for (int b = 0; b < boxCount; ++b) {
                ends[b] = sumRow(std::min(y + kernel.boxRadii[b] + 1, height));
                starts[b] = sumRow(std::max(y - kernel.boxRadii[b], 0));
            }
            detail::sumBoxes(boxCount, ends.data(), starts.data(), count,
                             reciprocalOf(kernel.usedWeight(y, height)), nullptr, target + size_t(rowBytes) * y + begin);
        }
    }
    return reporter.finish();
}

// The position's divisors of the row pass, one per byte.
std::vector<double> rowReciprocals(const Convolution& kernel, int width) {
    std::vector<double> reciprocals(size_t(width) * kChannels);
    for (int x = 0; x < width; ++x)
        std::fill_n(&reciprocals[size_t(x) * kChannels], kChannels, reciprocalOf(kernel.usedWeight(x, width)));
    return reciprocals;
}

// Along rows with running sums of each channel over the row between margins of zeros: sum k
// is the sum of the channel's samples before byte k.
bool rowPassInBoxes(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
                    common::GaugeControler* progress, const StopFlag* stop) {
    size_t rowBytes = size_t(width) * kChannels, margin = size_t(kernel.half + 1) * kChannels;
    size_t length = rowBytes + 2 * margin;
    std::vector<uint8_t> line(length, 0);
    std::vector<uint16_t> sums(length + kChannels, 0);
    std::vector<double> reciprocals = rowReciprocals(kernel, width);
    int boxCount = int(kernel.boxRadii.size());
    std::vector<const uint16_t*> ends(boxCount), starts(boxCount);
    for (int b = 0; b < boxCount; ++b) {
        ends[b] = sums.data() + margin + size_t(kernel.boxRadii[b] + 1) * kChannels;
        starts[b] = sums.data() + margin - size_t(kernel.boxRadii[b]) * kChannels;
    }
    ThirdsReporter reporter(progress, stop, kRowPassProgress, height);
    for (int y = 0; y < height; ++y) {
        if (!reporter.beforeLine(y)) return false;
        std::memcpy(line.data() + margin, source + rowBytes * y, rowBytes);
        for (size_t k = 0; k < length; ++k) sums[k + kChannels] = uint16_t(sums[k] + line[k]);
        detail::sumBoxes(boxCount, ends.data(), starts.data(), int(rowBytes), 0.0,
                         reciprocals.data(), target + rowBytes * y);
    }
    return reporter.finish();
}

// Along rows: each row is copied between margins of zeros, so that every output has all its
// taps and only the divisor depends on the position.
bool rowPass(const Convolution& kernel, const uint8_t* source, uint8_t* target, int width, int height,
             common::GaugeControler* progress, const StopFlag* stop) {
    size_t rowBytes = size_t(width) * kChannels, margin = size_t(kernel.half) * kChannels;
    std::vector<uint8_t> line(rowBytes + 2 * margin, 0);
    std::vector<double> reciprocals = rowReciprocals(kernel, width);
    const uint8_t* middle = line.data() + margin;
    std::vector<BlurTap> taps(kernel.half + 1);
    taps[0] = {middle, kernel.zeros.data(), kernel.weights[0]};
    for (int d = 1; d <= kernel.half; ++d)
        taps[d] = {middle - d * kChannels, middle + d * kChannels, kernel.weights[d]};
    ThirdsReporter reporter(progress, stop, kRowPassProgress, height);
    for (int y = 0; y < height; ++y) {
        if (!reporter.beforeLine(y)) return false;
        std::memcpy(line.data() + margin, source + rowBytes * y, rowBytes);
        detail::convolveLine(taps.data(), kernel.groups, int(rowBytes), 0.0, reciprocals.data(),
                             target + rowBytes * y);
    }
    return reporter.finish();
}

}  // namespace

const ParameterList& GaussianBlur::parameters() const {
    static const ParameterList list = {{"Size", 0.25f, "sigma", 0.0, kLargestSigma}};
    return list;
}

bool GaussianBlur::apply(common::GaugeControler* progress, common::PixelBuffer& source,
                         common::PixelBuffer& destination, const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    return blur(progress, source, destination, parameterInput(values, 0));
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

bool GaussianBlur::blur(common::GaugeControler* progress, const common::PixelBuffer& source,
                        common::PixelBuffer& destination, float sigma) {
    buildKernel(sigma);
    if (source.pixelCount() == 0) return true;
    if (kernelSize == 1) {
        std::memmove(destination.pixels, source.pixels, size_t(source.byteCount()));
        return !stopRequested();
    }
    Convolution kernel;
    kernel.half = (kernelSize - 1) / 2;
    kernel.weights.assign(kernelWeights.begin() + kernel.half, kernelWeights.end());
    kernel.prefix.assign(kernelSize + 1, 0);
    for (int k = 0; k < kernelSize; ++k) kernel.prefix[k + 1] = kernel.prefix[k] + kernelWeights[k];
    kernel.groups = detail::groupTaps(kernel.weights);
    kernel.boxRadii = detail::boxRadii(kernel.weights);
    // A box costs about twice a tap; beyond that many taps the running sums win.
    int taps = int(std::count_if(kernel.weights.begin(), kernel.weights.end(), [](int32_t w) { return w != 0; }));
    if (taps < kBoxesPerTap * int(kernel.boxRadii.size()) + kBoxOverhead) kernel.boxRadii.clear();
    kernel.zeros.assign(size_t(source.width) * kChannels, 0);

    std::unique_ptr<uint8_t[]> columns(new uint8_t[size_t(source.byteCount())]);
    const int width = source.width, height = source.height;
    if (kernel.summedInBoxes()) {
        return columnPassInBoxes(kernel, source.pixels, columns.get(), width, height, progress, stopFlag()) &&
               rowPassInBoxes(kernel, columns.get(), destination.pixels, width, height, progress, stopFlag());
    }
    return columnPass(kernel, source.pixels, columns.get(), width, height, progress, stopFlag()) &&
           rowPass(kernel, columns.get(), destination.pixels, width, height, progress, stopFlag());
}

}  // namespace transform
