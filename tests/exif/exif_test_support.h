#pragma once

// Parsing built blocks and looking at the result, for the EXIF tests.

#include <cstdint>
#include <string>
#include <vector>

#include "decode/exif/exif_reader.h"
#include "tiff_builder.h"

namespace exif_test {

// A copy of one property, so that results outlive the parse.
struct Property {
    uint16_t tag = 0;
    int level = 0;
    bool hasText = false;
    std::string text;
    uint32_t value = 0;
    uint32_t directory = 0;
    std::string name;
    const exif::TagDef* table = nullptr;
    std::string description;
};

struct Parsed {
    bool parsed = false;
    std::vector<Property> properties;
    std::vector<std::string> warnings;
    int makerIndex = 0;
    std::string cameraModel;
    uint64_t searchSteps = 0;

    // The first property with the tag in the table; fails the test when there is none.
    const Property& get(uint16_t tag, const exif::TagDef* table = exif::kStandardTags) const;
    // The first property of that name; fails the test when there is none.
    const Property& named(const std::string& name) const;
    bool has(uint16_t tag, const exif::TagDef* table) const;
    int count(uint16_t tag) const;
    int countIn(const exif::TagDef* table) const;
};

// Collects the reader's warning lines while it lives.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;
    std::vector<std::string> take();

private:
    exif::WarningSink previous_;
};

Parsed parse(const Bytes& payload);
// Copies a parse result (ReadExif hands one to its callback) into result.
void collect(const exif::ExifData& data, Parsed& result);

// The standard layout of the rule tests: directory 0 points to an Exif directory (1) and to a
// GPS directory (2).
struct Layout {
    TiffBuilder builder;
    int main = 0;
    int exif = 0;
    int gps = 0;
    explicit Layout(bool bigEndian);
};

// A Layout whose main directory names the camera maker (and model) and whose Exif directory
// holds a maker note: the directory `note`, preceded by the note's header.
struct MakerNoteLayout : Layout {
    int note = 0;
    MakerNoteLayout(bool bigEndian, const std::string& make, const Bytes& header = {}, const std::string& model = "");
    Parsed parse() const;
};

// The bytes of a text without its terminating zero (for note headers).
Bytes textBytes(const char* text, size_t size);

// The most payload one APP1 segment holds.
constexpr size_t kLargestSegmentPayload = 65533;

// Payloads of that size that make a parse do as much work as they can: a Canon note whose
// entries all point at one record (camera settings, shot information and colour data in turn),
// each decoded again into fields until the parse's budget of fields is spent; and a chain of
// empty directories, as many as fit.
Bytes sharedRecordCanonPayload();
Bytes emptyDirectoryChainPayload();

// How many table slots and properties the searches of a parse may look at per byte of data:
// a constant, where searches that walk the list would take a number that grows with the data.
constexpr uint64_t kSearchStepsPerByte = 4;

}  // namespace exif_test
