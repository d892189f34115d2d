/*
 * Holds the fixed table of filters, each with a function that creates it, and finds entries by
 * name.
 */
#include "transform/filters.h"

#include "transform/auto_correct.h"
#include "transform/brightness_contrast.h"
#include "transform/exposition.h"
#include "transform/gaussian_blur.h"
#include "transform/susan.h"
#include "transform/unsharp_mask.h"

namespace transform {
namespace {

// Each instantiation has the same signature, so the table can hold plain function pointers; every
// call gives the caller a new filter to own.
template <typename Filter>
std::unique_ptr<Transform> make() {
    return std::make_unique<Filter>();
}

constexpr const char kNamespace[] = "transform::";

}  // namespace

const FilterEntry kFilters[6] = {
    {"transform::BrightnessContrast", "Light", "Brightness / Contrast", make<BrightnessContrast>},
    {"transform::AutoCorrect", "Light", "AutoCorrect", make<AutoCorrect>},
    {"transform::Exposition", "Light", "Exposition", make<Exposition>},
    {"transform::UnsharpMask", "Details", "Enhance Details", make<UnsharpMask>},
    {"transform::Susan", "Details", "Remove Noise", make<Susan>},
    {"transform::GaussianBlur", "Details", "Blur", make<GaussianBlur>},
};

const FilterEntry* findFilter(const std::string& name) {
    for (const FilterEntry& entry : kFilters) {
        std::string className = entry.className;
        // sizeof counts the terminating null, hence the - 1: dropping 11 characters leaves "Susan"
        // of "transform::Susan". Each className must keep that prefix, and matching is
        // case-sensitive.
        if (name == entry.label || name == className || name == className.substr(sizeof kNamespace - 1))
            return &entry;
    }
    return nullptr;
}

}  // namespace transform
