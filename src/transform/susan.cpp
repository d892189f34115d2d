/*
 * Smooths a picture one channel at a time after converting it to Y, Cb and Cr. The distance mask
 * is built once from the radius, while the brightness table is rebuilt for each channel from its
 * threshold. Each channel is copied into a plane with mirrored borders, so the window sums in
 * smoothRow need no edge checks, and the rows are written straight into that channel's bytes of
 * the destination. Only after all three channels is the destination converted back.
 */
#include "transform/susan.h"

#include <algorithm>
#include <cmath>

#include "transform/susan_window.h"

namespace transform {
namespace {

using detail::BorderedPlane;
using detail::SusanWeights;

constexpr int kChannels = 3;
constexpr int kFirstReport = 2;
constexpr int kReportsPerChannel = 32;
constexpr int kLargestReport = 100;  // the gauge's range ends here, whatever the picture's height
// Gives the middle sample a weight of exactly 250 in both tables. The window code subtracts 250 *
// 250 for it and bounds its sums with 250, so the two must change together.
constexpr double kWeightScale = 250;

// Weights fall with squared distance. Radius 1 has border 2 and a 5 x 5 mask: 250 in the middle,
// 250 / e = 91.97 beside it before conversion to a byte.
std::vector<uint8_t> spatialMask(int border, float radius) {
    int side = 2 * border + 1;
    double radiusSquared = double(radius) * radius;
    std::vector<uint8_t> mask(size_t(side) * side);
    for (int i = -border; i <= border; ++i) {
        for (int j = -border; j <= border; ++j)
            mask[size_t(i + border) * side + (j + border)] =
                common::PixelBuffer::clampToByte(kWeightScale * std::exp(-double(i * i + j * j) / radiusSquared));
    }
    return mask;
}

void fillBrightness(float threshold, uint8_t (&brightness)[256]) {
    // The inverse is rounded to float before the double arithmetic; keeping full precision could
    // shift some weights.
    double inverse = float(1.0 / threshold);
    for (int d = 0; d < 256; ++d) {
        double scaled = d * inverse;
        brightness[d] = common::PixelBuffer::clampToByte(kWeightScale * std::exp(-(scaled * scaled)));
    }
}

// Byte channel of the picture in the middle of the plane, then the edges mirrored outwards:
// border sample i beyond an edge repeats picture sample i from that edge, and the sample at the
// far edge where the picture is narrower than the border.
void fillPlane(const common::PixelBuffer& picture, int channel, BorderedPlane& plane) {
    int m = plane.border, width = plane.width, height = plane.height, stride = plane.stride();
    uint8_t* samples = plane.samples.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = picture.pixels + (size_t(y) * width) * kChannels + channel;
        uint8_t* out = samples + size_t(y + m) * stride + m;
        for (int x = 0; x < width; ++x) out[x] = in[size_t(x) * kChannels];
    }
    auto copyRow = [&](int to, int from) {
        std::copy_n(samples + size_t(from) * stride + m, width, samples + size_t(to) * stride + m);
    };
    for (int i = 0; i < m; ++i) {
        copyRow(m - 1 - i, m + std::min(i, height - 1));
        copyRow(height + m + i, m + std::max(height - 1 - i, 0));
    }
    // Runs over the border rows too, after they were filled, which is what gives the corners their
    // samples.
    for (int y = 0; y < height + 2 * m; ++y) {
        uint8_t* row = samples + size_t(y) * stride;
        for (int i = 0; i < m; ++i) {
            row[m - 1 - i] = row[m + std::min(i, width - 1)];
            row[width + m + i] = row[m + std::max(width - 1 - i, 0)];
        }
    }
}

}  // namespace

const ParameterList& Susan::parameters() const {
    // apply reads the values by index in this order.
    static const ParameterList list = {{"Radius", 0.25f, "radius", 1.0, 13.0},
                                       {"Luminance", 0.3f, "luminance threshold", 1.0, 41.0},
                                       {"Chroma", 0.5f, "chroma threshold", 1.0, 51.0}};
    return list;
}

bool Susan::apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                  const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    Settings settings;
    settings.radius = parameterInput(values, 0);
    settings.luminanceThreshold = parameterInput(values, 1);
    settings.chromaThreshold = parameterInput(values, 2);
    return smooth(progress, source, destination, settings, stopFlag());
}

bool Susan::smooth(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                   const Settings& settings, const StopFlag* stop) {
    // Also keeps the division by plane.height below away from zero.
    if (source.pixelCount() == 0) return true;
    SusanWeights weights;
    weights.border = borderFor(settings.radius);
    weights.mask = spatialMask(weights.border, settings.radius);
    BorderedPlane plane;
    plane.width = source.width;
    plane.height = source.height;
    plane.border = weights.border;
    plane.samples.resize(size_t(plane.stride()) * (plane.height + 2 * plane.border));
    source.toYCbCr();
    for (int channel = 0; channel < kChannels; ++channel) {
        fillBrightness(channel == 0 ? settings.luminanceThreshold : settings.chromaThreshold, weights.brightness);
        // Must follow each fillBrightness: the slice count and the choice of the vector loop
        // depend on the table.
        detail::prepareWeights(weights, plane.stride());
        fillPlane(source, channel, plane);
        int m = plane.border;
        for (int y = m; y < plane.height + m; ++y) {
            // A stop here leaves the destination partly written and still in Y, Cb, Cr.
            if (shouldStop(stop)) return false;
            if (progress) {
                // y includes the border, so short pictures overshoot: height 2 with border 4 ends
                // channel 2 at 2 + 64 + 80 = 146, which is cut to 100.
                int report = kFirstReport + kReportsPerChannel * channel + (kReportsPerChannel * y) / plane.height;
                progress->progress(std::min(report, kLargestReport));
            }
            // Points at this channel's byte in the row's first pixel; smoothRow then writes every
            // third byte.
            uint8_t* out = destination.pixels + size_t(y - m) * plane.width * kChannels + channel;
            detail::smoothRow(plane, weights, y, out);
        }
    }
    destination.fromYCbCr();
    return true;
}

}  // namespace transform
