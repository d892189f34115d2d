/*
 * Sharpens in two passes that share destination: the blur is written there first, then each of its
 * bytes is replaced by a table entry chosen by the source and blurred bytes.
 */
#include "transform/unsharp_mask.h"

#include <vector>

#include "transform/pixel_loops.h"

namespace transform {

const ParameterList& UnsharpMask::parameters() const {
    static const ParameterList list = {{"Size", 0.25f, "sigma", 0.0, kLargestSigma},
                                       {"Epsilon", 0.25f, "epsilon", 0.0, 1.0}};
    return list;
}

bool UnsharpMask::apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                        const std::vector<float>& values) {
    if (!matchingBuffers(source, destination)) return false;
    // The order matters, as sharpen reads the blur from destination; when blur returns false,
    // sharpen is skipped.
    return blur(progress, source, destination, parameterInput(values, 0)) &&
           sharpen(source, destination, parameterInput(values, 1), stopFlag());
}

bool UnsharpMask::sharpen(const common::PixelBuffer& source, common::PixelBuffer& destination, float epsilon,
                          const StopFlag* stop) {
    // The result depends on the source byte and the blurred byte only.
    std::vector<uint8_t> table(256 * 256);
    // With e = 0.5, original 100 over blurred 80 gives 150 - 40 = 110; 250 over 100 gives 325,
    // hence the clamp.
    double e = epsilon;
    for (int original = 0; original < 256; ++original) {
        for (int blurred = 0; blurred < 256; ++blurred)
            table[original * 256 + blurred] = common::PixelBuffer::clampToByte((1 + e) * original - e * blurred);
    }
    auto step = [&](const uint8_t* in, uint8_t* out) {
        // out[k] supplies the blurred byte before being overwritten, so a second visit would
        // sharpen the pixel again.
        for (int k = 0; k < 3; ++k) out[k] = table[in[k] * 256 + out[k]];
    };
    return forEachPixel(source, destination, step, stop);
}

}  // namespace transform
