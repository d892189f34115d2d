#include "exif_test_support.h"

#include <gtest/gtest.h>

namespace exif_test {
namespace {

std::vector<std::string>* capturedWarnings = nullptr;

void captureWarning(const char* line) {
    if (capturedWarnings) capturedWarnings->push_back(line);
}

}  // namespace

const Property& Parsed::get(uint16_t tag, const exif::TagDef* table) const {
    for (const Property& property : properties) {
        if (property.tag == tag && property.table == table) return property;
    }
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
    exif::setWarningSink(previous_);
    delete capturedWarnings;
    capturedWarnings = nullptr;
}

std::vector<std::string> WarningCapture::take() {
    std::vector<std::string> lines;
    lines.swap(*capturedWarnings);
    return lines;
}

void collect(const exif::ExifData& data, Parsed& result) {
    result.parsed = true;
    result.makerIndex = data.makerIndex;
    if (data.cameraModel) result.cameraModel = data.cameraModel;
    for (const exif::ExifProperty* p = data.properties; p; p = p->next) {
        result.properties.push_back(Property{p->tag, p->level, p->text != nullptr, p->text ? p->text : "", p->value,
                                             p->directory, p->name, p->table, p->description ? p->description : ""});
    }
}

Parsed parse(const Bytes& payload) {
    WarningCapture warnings;
    Parsed result;
    exif::ExifData* data = exif::exif_parse(payload.data(), uint32_t(payload.size()));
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

}  // namespace exif_test
