#pragma once

#include "transform/transform.h"

namespace transform {

// Brightness, contrast and saturation: a new luma from a contrast curve around middle grey plus
// a brightness offset, with the colour differences scaled by saturation and by the luma change.
class BrightnessContrast : public Transform {
public:
    const ParameterList& parameters() const override;
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    // brightness and contrast in 0...1, saturation factor in 0...2. Reports no progress; false
    // when stopped.
    static bool adjust(const common::PixelBuffer& source, common::PixelBuffer& destination, float brightness,
                       float contrast, float saturation, const StopFlag* stop = nullptr);
};

}  // namespace transform
