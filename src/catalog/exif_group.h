#pragma once

#include <string>
#include <utility>
#include <vector>

namespace catalog {

// One display group of EXIF properties: a label and its (property label, value) texts.
struct ExifGroup {
    std::string label;
    std::vector<std::pair<std::string, std::string>> items;
};

}  // namespace catalog
