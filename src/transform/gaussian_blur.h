#pragma once

#include <cstdint>
#include <vector>

#include "transform/transform.h"

namespace transform {

// Gaussian blur with an integer kernel: a pass along columns, then one along rows. Near the
// picture's edges the kernel is cut and renormalised by the weights that remain.
class GaussianBlur : public Transform {
public:
    // The kernel of the last blur, rebuilt by every blur.
    int32_t kernelSum = 0;
    std::vector<int32_t> kernelWeights;  // kernelSize weights, symmetric about the middle one
    int32_t kernelSize = 0;

    const ParameterList& parameters() const override;
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    // Blurs source into destination (same size). progress may be null; otherwise it gets
    // 8, 25, 42 during the column pass and 58, 75, 92 during the row pass. False when a stop
    // was asked for.
    bool blur(common::GaugeControler* progress, const common::PixelBuffer& source, common::PixelBuffer& destination,
              float sigma);

    void buildKernel(float sigma);

protected:
    // The sigma of the "Size" slider at its far end.
    static constexpr double kLargestSigma = 40.0;
};

}  // namespace transform
