#pragma once

#include "transform/gaussian_blur.h"

namespace transform {

// Detail enhancement: every byte is pushed away from its blurred value by epsilon times the
// difference.
class UnsharpMask : public GaussianBlur {
public:
    const ParameterList& parameters() const override;
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    // destination holds the blurred source on entry and the enhanced picture on return; false
    // when stopped.
    static bool sharpen(const common::PixelBuffer& source, common::PixelBuffer& destination, float epsilon,
                        const StopFlag* stop = nullptr);
};

}  // namespace transform
