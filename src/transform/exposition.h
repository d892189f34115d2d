#pragma once

#include "transform/gaussian_blur.h"

namespace transform {

// Lifts the shadows and compresses the highlights of a picture, against a strongly blurred copy
// of it that stands for each pixel's surroundings.
class Exposition : public GaussianBlur {
public:
    static constexpr float kSurroundingsSigma = 30.0f;

    const ParameterList& parameters() const override;
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    struct Settings {
        float shadowThreshold = 0.0f;
        float highlightThreshold = 1.0f;
        float highlightExponent = 1.0f;
        float shadowExponent = 1.0f;
    };
    // destination holds the blurred source on entry and the result on return; false when stopped.
    static bool expose(const common::PixelBuffer& source, common::PixelBuffer& destination, const Settings& settings,
                       const StopFlag* stop = nullptr);
};

}  // namespace transform
