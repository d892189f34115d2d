/*
 * Changes only pixels whose luma lies above the highlight threshold or below the shadow threshold
 * and copies the others. apply first blurs the source into destination; expose then replaces that
 * blur pixel by pixel, reading each blurred value just before overwriting it. The powers depend on
 * the luma alone, so buildCurves computes them beforehand.
 */
#include "transform/exposition.h"

#include <cmath>

#include "transform/colour.h"
#include "transform/pixel_loops.h"

namespace transform {
namespace {

// Luma of the blurred surroundings, summed in its own order.
double surroundingLuma(const uint8_t* blurred) {
    return common::PixelBuffer::clampToByte(0.299 * blurred[0] + 0.114 * blurred[2] + 0.587 * blurred[1]) * (1.0 / 255);
}

// What depends on the pixel's own luma only, computed once per luma value.
struct LumaCurve {
    double value = 0;         // the luma in 0...1
    bool highlight = false;   // above the highlight threshold
    bool shadow = false;      // below the shadow threshold
    double highlightBase = 0;
    double highlightLevel = 0;
    double shadowBase = 0;
    double shadowLevel = 0;
};

void buildCurves(const Exposition::Settings& settings, LumaCurve (&curves)[256]) {
    double h = settings.highlightThreshold, s = settings.shadowThreshold;
    float span = float(1 - h);
    for (int luma = 0; luma < 256; ++luma) {
        LumaCurve& curve = curves[luma];
        double r = luma * (1.0 / 255);
        curve.value = r;
        // Both comparisons are strict, so a highlight threshold of 1 or a shadow threshold of 0
        // selects nothing, and the divisions by span and s below never meet a zero.
        curve.highlight = r > h;
        curve.shadow = r < s;
        if (curve.highlight) {
            curve.highlightBase = (r - h) / span;
            // With threshold 0.5 and exponent 2, a luma of 0.75 has base 0.5 and drops to 0.5 +
            // 0.5 x 0.25 = 0.625.
            curve.highlightLevel = h + span * std::pow(curve.highlightBase, double(settings.highlightExponent));
        }
        if (curve.shadow) {
            curve.shadowBase = r / s;
            // With threshold 0.5 and exponent 2, a luma of 0.125 has base 0.25 and rises to 0.5 x
            // 0.5 = 0.25.
            curve.shadowLevel = s * std::pow(curve.shadowBase, 1.0 / settings.shadowExponent);
        }
    }
}

}  // namespace

const ParameterList& Exposition::parameters() const {
    static const ParameterList list = {{"Highlights", 0.25f, "highlight threshold", 1.0, 0.0},
                                       {"Shadows", 0.0f, "shadow threshold", 0.0, 1.0},
                                       {"Correction", 0.25f, "exponents", 1.0, 5.0}};
    return list;
}

bool Exposition::apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                       const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    // expose needs the complete blur in destination, so a stopped blur ends the filter here.
    if (!blur(progress, source, destination, kSurroundingsSigma)) return false;
    Settings settings;
    settings.highlightThreshold = parameterInput(values, 0);
    settings.shadowThreshold = parameterInput(values, 1);
    settings.highlightExponent = settings.shadowExponent = parameterInput(values, 2);
    return expose(source, destination, settings, stopFlag());
}

bool Exposition::expose(const common::PixelBuffer& source, common::PixelBuffer& destination, const Settings& settings,
                        const StopFlag* stop) {
    LumaCurve curves[256];
    buildCurves(settings, curves);
    auto step = [&](const uint8_t* in, uint8_t* out) {
        const LumaCurve& curve = curves[common::PixelBuffer::luma(in[0], in[1], in[2])];
        if (!curve.highlight && !curve.shadow) {
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            return;
        }
        // out still holds the blurred pixel here, so it must be read before the result is stored.
        double r = curve.value, t = surroundingLuma(out);
        uint8_t red = in[0], green = in[1], blue = in[2];
        if (curve.highlight) {
            double level = curve.highlightLevel;
            if (r > t) level = level + (r - t) * curve.highlightBase * 0.5;  // brighter than its surroundings
            recolour(red, green, blue, int(level * 255), 1.0);
        }
        // When the thresholds overlap, a pixel can pass both branches; this one then sets the
        // final luma from the original r and takes only the colour differences from the recoloured
        // bytes.
        if (curve.shadow) {
            // The difference from the surroundings counts in both directions here, and its weight
            // falls to 0 at the threshold, which avoids a visible step.
            double level = curve.shadowLevel + (r - t) * (1 - curve.shadowBase) * 0.5;
            recolour(red, green, blue, int(level * 255), 1.0);
        }
        out[0] = red;
        out[1] = green;
        out[2] = blue;
    };
    return forEachPixel(source, destination, step, stop);
}

}  // namespace transform
