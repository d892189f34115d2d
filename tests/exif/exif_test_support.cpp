/*
 * Runs the reader on payloads built in memory and copies what it returns into plain structs that
 * tests can inspect after the parse is freed. parse() puts a WarningCapture around one exif_parse
 * call, takes the warnings, copies the property list through collect() and only then frees it. The
 * layouts assemble the directories many tests start from, and the last two functions build
 * payloads close to the segment limit. Warnings arrive through one file-wide pointer, so two
 * captures must not be alive at the same time.
 */
#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace exif_test {
namespace {

// The sink gets nothing but the line, so its destination has to be a global. It is null while no
// capture is alive.
std::vector<std::string>* capturedWarnings = nullptr;

void captureWarning(const char* line) {
    if (capturedWarnings) capturedWarnings->push_back(line);
}

}  // namespace

const Property& Parsed::get(uint16_t tag, const exif::TagDef* table) const {
    for (const Property& property : properties) {
        if (property.tag == tag && property.table == table) return property;
    }
    // ADD_FAILURE lets the test run on, so the caller still needs a valid reference; the static
    // default property outlives the call.
    static const Property missing;
    ADD_FAILURE() << "no property with tag 0x" << std::hex << tag;
    return missing;
}

const Property& Parsed::named(const std::string& name) const {
    for (const Property& property : properties) {
        if (property.name == name) return property;
    }
    static const Property missing;
    ADD_FAILURE() << "no property named " << name;
    return missing;
}

bool Parsed::has(uint16_t tag, const exif::TagDef* table) const {
    for (const Property& property : properties) {
        if (property.tag == tag && property.table == table) return true;
    }
    return false;
}

int Parsed::countIn(const exif::TagDef* table) const {
    int found = 0;
    for (const Property& property : properties) found += property.table == table;
    return found;
}

int Parsed::count(uint16_t tag) const {
    int found = 0;
    for (const Property& property : properties) found += property.tag == tag;
    return found;
}

WarningCapture::WarningCapture() {
    capturedWarnings = new std::vector<std::string>();
    previous_ = exif::setWarningSink(captureWarning);
}

WarningCapture::~WarningCapture() {
    // The old sink goes back first, so no line can arrive for a vector that is already deleted.
    exif::setWarningSink(previous_);
    delete capturedWarnings;
    capturedWarnings = nullptr;
}

std::vector<std::string> WarningCapture::take() {
    std::vector<std::string> lines;
    // Swapping leaves the shared vector empty, so a second call returns only the lines that came
    // since the first.
    lines.swap(*capturedWarnings);
    return lines;
}

void collect(const exif::ExifData& data, Parsed& result) {
    result.parsed = true;
    result.makerIndex = data.makerIndex;
    result.searchSteps = data.searchSteps;
    if (data.cameraModel) result.cameraModel = data.cameraModel;
    for (const exif::ExifProperty* p = data.properties; p; p = p->next) {
        // hasText keeps a null text apart from an empty one, since both are copied as an empty
        // string.
        result.properties.push_back(Property{p->tag, p->level, p->text != nullptr, p->text ? p->text : "", p->value,
                                             p->directory, p->name, p->table, p->description ? p->description : ""});
    }
}

Parsed parse(const Bytes& payload) {
    WarningCapture warnings;
    Parsed result;
    exif::ExifData* data = exif::exif_parse(payload.data(), uint32_t(payload.size()));
    // Warnings are kept even when the reader returns null; parsed then stays false.
    result.warnings = warnings.take();
    if (data) collect(*data, result);
    exif::exif_free(data);
    return result;
}

Layout::Layout(bool bigEndian) : builder(bigEndian) {
    main = builder.addDirectory();
    exif = builder.addDirectory();
    gps = builder.addDirectory();
    builder.pointer(main, 0x8769, exif);
    builder.pointer(main, 0x8825, gps);
}

MakerNoteLayout::MakerNoteLayout(bool bigEndian, const std::string& make, const Bytes& header, const std::string& model)
    : Layout(bigEndian) {
    builder.ascii(main, 0x010F, make);
    if (!model.empty()) builder.ascii(main, 0x0110, model);
    note = builder.addDirectory(header);
    builder.makerNote(exif, note);
}

Parsed MakerNoteLayout::parse() const { return exif_test::parse(builder.payload()); }

Bytes textBytes(const char* text, size_t size) { return Bytes(text, text + size); }

Bytes sharedRecordCanonPayload() {
    // Every number 3 (but the length): metering, white balance and subject distance then look for
    // the standard properties they replace, and the colour temperature for the white balance.
    constexpr uint16_t kShort = 3, kNumbers = 26, kNumber = 3;
    constexpr uint32_t kRecordOffset = 8;  // as the main directory's preamble, right after the header
    constexpr uint16_t kRecordTags[] = {0x0001, 0x0004, 0x00A0};
    TiffBuilder builder;
    Bytes record;
    // The first number is the record's own length in bytes, 2 * 26 = 52.
    for (uint16_t i = 0; i < kNumbers; ++i) builder.put16(record, i == 0 ? 2 * kNumbers : kNumber);
    int main = builder.addDirectory(record), exif = builder.addDirectory(), note = builder.addDirectory();
    builder.ascii(main, 0x010F, "Canon");
    builder.pointer(main, 0x8769, exif);
    builder.makerNote(exif, note);
    // The payload is built here only to measure it. The room left is filled with 12-byte directory
    // entries, rounded down so that the limit holds.
    size_t entries = (kLargestSegmentPayload - builder.payload().size()) / 12;
    for (size_t i = 0; i < entries; ++i) builder.raw(note, kRecordTags[i % 3], kShort, kNumbers, kRecordOffset);
    return builder.payload();
}

Bytes emptyDirectoryChainPayload() {
    constexpr size_t kTiffStart = 6;          // after "Exif" and two zero bytes
    constexpr size_t kDirectorySize = 2 + 4;  // no entries, then the link to the next
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
    TiffBuilder order;
    // Room for two directories is required: the one written here and the last one, which links to
    // nothing. From 14 bytes the loop runs 10918 times up to 65522, and the last directory ends at
    // 65528.
    while (payload.size() + 2 * kDirectorySize <= kLargestSegmentPayload) {
        uint32_t directory = uint32_t(payload.size() - kTiffStart);
        order.put16(payload, 0);
        order.put32(payload, directory + kDirectorySize);
    }
    order.put16(payload, 0);
    order.put32(payload, 0);
    return payload;
}

}  // namespace exif_test
