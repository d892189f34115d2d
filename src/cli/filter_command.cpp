// filter: one of the six picture filters on a picture file, with the filter panel's slider values.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/picture_files.h"
#include "common/ascii.h"
#include "transform/filters.h"

namespace cli {
namespace {

using transform::kSliderMaximum;

// Accepts one to three plain digits, so a sign, a space or a decimal point is refused, while "007"
// gives 7. The number is built in position itself, so a false return can leave a partial one
// there: "4x" leaves 4.
bool parseSlider(const std::string& text, int& position) {
    // Three digits reach 999 at most, so the sum below cannot overflow before it is compared with
    // the maximum.
    if (text.empty() || text.size() > 3) return false;
    position = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        position = position * 10 + (c - '0');
    }
    return position <= kSliderMaximum;
}

// Slider values for the filter's parameters: the given positions, then each default position.
bool sliderValues(const transform::Transform& filter, const Arguments& given, std::vector<float>& values) {
    const transform::ParameterList& parameters = filter.parameters();
    // Surplus values are refused rather than ignored; missing ones are filled from the defaults
    // below.
    if (given.size() > parameters.size()) return false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        int position = parameters[i].defaultPosition();
        // A bad value ends the call with the earlier ones already appended, so values is of use to
        // the caller only after true.
        if (i < given.size() && !parseSlider(given[i], position)) return false;
        values.push_back(transform::ParameterDescriptor::valueAt(position));
    }
    return true;
}

// The filter of that label or class name, as transform::findFilter knows them, in any letter case.
const transform::FilterEntry* filterNamed(const std::string& name) {
    for (const transform::FilterEntry& entry : transform::kFilters) {
        std::string className = entry.className;
        // Without a colon rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
        // "a::B" gives "B".
        std::string bareClassName = className.substr(className.rfind(':') + 1);
        for (const std::string& known : {std::string(entry.label), className, bareClassName}) {
            // The lookup gets the table's own spelling, not the user's, so letter case is settled
            // here.
            if (common::equalsIgnoringAsciiCase(name, known)) return transform::findFilter(known);
        }
    }
    return nullptr;
}

// A slider as the listing shows it: "Size 50: sigma 0...40".
std::string sliderLine(const transform::ParameterDescriptor& parameter) {
    char line[160];
    std::snprintf(line, sizeof line, "    %s %d: %s %g...%g\n", parameter.name.c_str(), parameter.defaultPosition(),
                  parameter.input.c_str(), parameter.inputAtZero, parameter.inputAtOne);
    return line;
}

void printFilters() {
    std::fprintf(stderr, "filters, each slider 0...%d with its default position and the input it sets:\n", kSliderMaximum);
    for (const transform::FilterEntry& entry : transform::kFilters) {
        std::fprintf(stderr, "  \"%s\" (%s)\n", entry.label, entry.className);
        for (const transform::ParameterDescriptor& parameter : entry.make()->parameters())
            std::fputs(sliderLine(parameter).c_str(), stderr);
    }
}

}  // namespace

int runFilter(const Arguments& arguments) {
    // The filter, the input file and the output file are required; this also keeps begin() + 3
    // below within the list.
    if (arguments.size() < 3) return usageError("filter");
    const transform::FilterEntry* entry = filterNamed(arguments[0]);
    if (!entry) {
        std::fprintf(stderr, "lumavista-cli: unknown filter \"%s\"\n", arguments[0].c_str());
        printFilters();
        return usageError("filter");
    }
    auto filter = entry->make();
    std::vector<float> values;
    if (!sliderValues(*filter, Arguments(arguments.begin() + 3, arguments.end()), values)) {
        std::fprintf(stderr, "lumavista-cli: \"%s\" takes at most %zu slider value(s), each 0...%d\n", entry->label,
                     filter->parameters().size(), kSliderMaximum);
        printFilters();
        return usageError("filter");
    }
    // Comes before the input is read, so a wrong output name costs no decoding or filtering. The
    // check prints its own message.
    if (!checkOutputName(arguments[2])) return kExitUsage;
    std::string reason;
    std::unique_ptr<common::PixelBuffer> source = readPicture(arguments[1], reason);
    if (!source) {
        std::fprintf(stderr, "lumavista-cli: cannot read %s: %s\n", arguments[1].c_str(), reason.c_str());
        return kExitFailure;
    }
    // Sized like the source, so the written picture keeps the input's width and height.
    common::PixelBuffer destination(source->width, source->height);
    if (!filter->apply(nullptr, *source, destination, values)) {
        std::fprintf(stderr, "lumavista-cli: the filter failed on %s\n", arguments[1].c_str());
        return kExitFailure;
    }
    // readPicture delivers red, green, blue, and the same order is named here; the other one would
    // swap red and blue in the file. writePicture reports its own failures.
    return writePicture(arguments[2], destination, ByteOrder::RedGreenBlue) ? kExitSuccess : kExitFailure;
}

}  // namespace cli
