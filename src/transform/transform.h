#pragma once

#include <string>
#include <vector>

#include "common/gauge_controler.h"
#include "common/pixel_buffer.h"
#include "transform/stop_flag.h"

namespace transform {

// The filter panel's sliders run over 0...kSliderMaximum, one step being kSliderStep of value.
constexpr int kSliderMaximum = 200;
constexpr double kSliderStep = 0.005;

// Values become algorithm inputs in double precision and are then rounded to float.
inline float roundToFloat(double value) { return float(value); }

// One parameter of a filter, described once for the filter itself, the filter panel's slider and
// the companion: its name, its default value, and the algorithm input it sets. A slider position
// gives a value in 0...1, and the value the input, in a straight line from inputAtZero (value 0)
// to inputAtOne (value 1).
struct ParameterDescriptor {
    std::string name;           // the slider's label
    float defaultValue = 0.0f;  // in 0...1
    std::string input;          // what the algorithm calls it
    double inputAtZero = 0.0;
    double inputAtOne = 1.0;

    // The value of a slider position: position x 0.005 in double precision, stored as float.
    static float valueAt(int position) { return roundToFloat(position * kSliderStep); }
    // The position a slider starts at: the default x 200, truncated in single precision.
    int defaultPosition() const { return int(defaultValue * float(kSliderMaximum)); }
    // The algorithm's input for a value in 0...1.
    float inputFor(float value) const { return roundToFloat(inputAtZero + (inputAtOne - inputAtZero) * value); }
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
    // default. Returns false, changing nothing, when the destination does not match the source,
    // and false, the destination unfinished, when a stop was asked for.
    virtual bool apply(common::GaugeControler* progress, common::PixelBuffer& source, common::PixelBuffer& destination,
                       const std::vector<float>& values) = 0;

    // Asks a run of apply on another thread to stop soon; it cannot be taken back.
    void requestStop() { stop_.request(); }
    bool stopRequested() const { return stop_.requested(); }

    virtual ~Transform() = default;

protected:
    const StopFlag* stopFlag() const { return &stop_; }

    // The value of parameter index, or its default when values is too short.
    float parameterValue(const std::vector<float>& values, size_t index) const;
    // The algorithm input that parameter index sets with its value in values.
    float parameterInput(const std::vector<float>& values, size_t index) const;

private:
    StopFlag stop_;
};

// True when destination has the size of source and pixels wherever source has any.
bool matchingBuffers(const common::PixelBuffer& source, const common::PixelBuffer& destination);

}  // namespace transform
