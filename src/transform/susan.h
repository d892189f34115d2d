#pragma once

#include "transform/transform.h"

namespace transform {

// Edge-preserving noise removal (SUSAN): each sample becomes the average of its window, every
// neighbour weighted by its distance and by how close its value is to the middle one. Works on
// Y, Cb and Cr with their own thresholds.
class Susan : public Transform {
public:
    const ParameterList& parameters() const override;
    // Converts source to Y, Cb, Cr in place; it stays converted.
    bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
               const std::vector<float>& values) override;

    struct Settings {
        float radius = 1.0f;              // at least 1
        float luminanceThreshold = 1.0f;  // at least 1
        float chromaThreshold = 1.0f;     // at least 1
    };
    // As apply, with the algorithm's own inputs. Reports once per row of each channel, from
    // about 2 to about 98; progress may be null. False when stopped.
    static bool smooth(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                       const Settings& settings, const StopFlag* stop = nullptr);

    // The border around each plane: 1 + truncate(1.5 x radius).
    static int borderFor(float radius) { return 1 + int(1.5 * double(radius)); }
};

}  // namespace transform
