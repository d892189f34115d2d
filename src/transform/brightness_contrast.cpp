/*
 * Builds lookup tables once per call and then maps each pixel through them. The new luma and the
 * colour factor hang on the old luma alone; red and blue add one colour difference each, which
 * still fits a table of 65536 bytes. Green needs both differences and is computed for each pixel.
 */
#include "transform/brightness_contrast.h"

#include <cmath>
#include <vector>

#include "transform/colour.h"
#include "transform/pixel_loops.h"

namespace transform {
namespace {

// Luma after the contrast curve and the brightness offset.
int adjustedLuma(int luma, float brightness, float contrast) {
    // Contrast 0 flattens every luma to the brightness level. At contrast 1 the divisor is still
    // 0.01, so the 2.01 avoids a division by zero and limits the slope to 100.
    double offset = luma * (1.0 / 255) - 0.5;
    double curved = contrast < 0.5 ? 2 * contrast * offset : offset / (2.01 - 2 * contrast);
    return common::PixelBuffer::clampToByte((curved + brightness) * 255);
}

}  // namespace

const ParameterList& BrightnessContrast::parameters() const {
    static const ParameterList list = {{"Brightness", 0.5f, "brightness", 0.0, 1.0},
                                       {"Contrast", 0.5f, "contrast", 0.0, 1.0},
                                       {"Saturation", 0.5f, "saturation factor", 0.0, 2.0}};
    return list;
}

bool BrightnessContrast::apply(common::GaugeControler*, common::PixelBuffer& source, common::PixelBuffer& destination,
                               const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    return adjust(source, destination, parameterInput(values, 0), parameterInput(values, 1),
                  parameterInput(values, 2), stopFlag());
}

bool BrightnessContrast::adjust(const common::PixelBuffer& source, common::PixelBuffer& destination, float brightness,
                                float contrast, float saturation, const StopFlag* stop) {
    // Colour is strongest at contrast 0.5 and fades to grey towards both ends: contrast 0.75 with
    // saturation 1 gives 0.5.
    double colourFactor = (1 - 2 * std::fabs(contrast - 0.5)) * saturation;
    // New luma and colour factor depend on the old luma only.
    int newLuma[256];
    double factor[256];
    for (int luma = 0; luma < 256; ++luma) {
        newLuma[luma] = adjustedLuma(luma, brightness, contrast);
        factor[luma] = scaledColourFactor(luma, newLuma[luma], colourFactor);
    }
    // Red depends on the luma and Cr only, blue on the luma and Cb only.
    std::vector<uint8_t> red(256 * 256), blue(256 * 256);
    for (int luma = 0; luma < 256; ++luma) {
        for (int difference = 0; difference < 256; ++difference) {
            // The tables are indexed by the difference as a byte, where 128 stands for no colour.
            red[luma * 256 + difference] = redFrom(newLuma[luma], factor[luma], difference - 128);
            blue[luma * 256 + difference] = blueFrom(newLuma[luma], factor[luma], difference - 128);
        }
    }
    // All three input bytes are read before the first output byte is written.
    auto step = [&](const uint8_t* in, uint8_t* out) {
        int luma = common::PixelBuffer::luma(in[0], in[1], in[2]);
        int cb = common::PixelBuffer::blueDifference(in[0], in[1], in[2]),
            cr = common::PixelBuffer::redDifference(in[0], in[1], in[2]);
        out[0] = red[luma * 256 + cr];
        out[1] = greenFrom(newLuma[luma], factor[luma], cb - 128, cr - 128);
        out[2] = blue[luma * 256 + cb];
    };
    return forEachPixel(source, destination, step, stop);
}

}  // namespace transform
