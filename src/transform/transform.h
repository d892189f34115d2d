#pragma once

#include <string>
#include <vector>

#include "common/gauge_controler.h"
#include "common/pixel_buffer.h"

namespace transform {

// One slider of a filter: its name and its default value in 0...1.
struct ParameterDescriptor {
    std::string name;
    float defaultValue = 0.0f;
};

using ParameterList = std::vector<ParameterDescriptor>;

// The filter panel's handle of a tree item, kept opaque so that the filters stay toolkit-free.
using TreeItemHandle = void*;

// A picture filter. Each class publishes one fixed parameter list, shared by all its objects.
class Transform {
public:
    // The filter's entry in the filter panel's tree, set by the panel.
    TreeItemHandle treeItem = nullptr;

    virtual const ParameterList& parameters() const = 0;

    // Filters source into destination, a buffer of the same size whose content on entry does not
    // matter; every destination pixel is written. Both hold red, green, blue, and the colour
    // formulas weigh each colour as named. The source may be changed (see each filter).
    // values holds one value in 0...1 per parameter, in parameter order; missing ones take the
    // default. Returns false, changing nothing, when the destination does not match the source.
    virtual bool apply(GaugeControler* progress, PixelBuffer& source, PixelBuffer& destination,
                       const std::vector<float>& values) = 0;

    virtual ~Transform() = default;

protected:
    // The value of parameter index, or its default when values is too short.
    float parameterValue(const std::vector<float>& values, size_t index) const;
};

// True when destination has the size of source and pixels wherever source has any.
bool matchingBuffers(const PixelBuffer& source, const PixelBuffer& destination);

// Slider values become algorithm inputs in double precision and are then rounded to float.
inline float roundToFloat(double value) { return float(value); }

// The filter panel's sliders run over 0...kSliderMaximum, one step being kSliderStep of input.
constexpr int kSliderMaximum = 200;
constexpr double kSliderStep = 0.005;

// The filter input of a slider position: position x 0.005 in double precision, stored as float.
inline float sliderInput(int position) { return roundToFloat(position * kSliderStep); }

// The slider position a parameter starts at: its default x 200, truncated in single precision.
inline int defaultSliderPosition(const ParameterDescriptor& parameter) {
    return int(parameter.defaultValue * float(kSliderMaximum));
}

}  // namespace transform
