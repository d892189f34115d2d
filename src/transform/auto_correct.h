#pragma once

#include <cstdint>

#include "transform/transform.h"

namespace transform {

// Automatic levels: each byte position is stretched between a low and a high level taken from
// its histogram (0.2 % clipped at each end) and from the darkest and brightest pixels.
class AutoCorrect : public Transform {
public:
    const ParameterList& parameters() const override;
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    // strength 0 copies the picture; colourWeight mixes the histogram levels (1) with the
    // darkest and brightest pixels' bytes (0). Reports no progress; false when stopped.
    static bool correct(const common::PixelBuffer& source, common::PixelBuffer& destination, float strength,
                        float colourWeight, const StopFlag* stop = nullptr);

    // What the scan of the picture finds; exposed for the tests.
    struct Levels {
        int low[3] = {255, 255, 255};   // histogram clip levels per byte position
        int high[3] = {0, 0, 0};
        uint8_t darkest[3] = {255, 255, 255};
        uint8_t brightest[3] = {0, 0, 0};
    };
    static Levels measure(const common::PixelBuffer& picture);
};

}  // namespace transform
