/*
 * Turns slider values into algorithm inputs, filling in defaults for missing values, and checks
 * that two buffers fit together.
 */
#include "transform/transform.h"

namespace transform {

float Transform::parameterValue(const std::vector<float>& values, size_t index) const {
    if (index < values.size()) return values[index];
    const ParameterList& list = parameters();
    return index < list.size() ? list[index].defaultValue : 0.0f;
}

float Transform::parameterInput(const std::vector<float>& values, size_t index) const {
    // An index past the parameter list throws here, whereas parameterValue alone would give 0.
    return parameters().at(index).inputFor(parameterValue(values, index));
}

bool matchingBuffers(const common::PixelBuffer& source, const common::PixelBuffer& destination) {
    if (source.width != destination.width || source.height != destination.height) return false;
    // Null pixels are accepted only for an empty picture.
    return source.pixelCount() == 0 || (source.pixels && destination.pixels);
}

}  // namespace transform
