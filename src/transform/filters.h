#pragma once

#include <memory>
#include <string>

#include "transform/transform.h"

namespace transform {

// The six filters in the order the filter panel lists them, with their category and label.
struct FilterEntry {
    const char* className;  // e.g. "transform::GaussianBlur"
    const char* category;
    const char* label;
    std::unique_ptr<Transform> (*make)();
};

extern const FilterEntry kFilters[6];

// The entry whose label or class name (with or without "transform::") is name; null if none.
const FilterEntry* findFilter(const std::string& name);

}  // namespace transform
