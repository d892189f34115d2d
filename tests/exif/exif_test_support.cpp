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

Parsed parse(const Bytes& payload) {
    WarningCapture warnings;
    Parsed result;
    exif::ExifData* data = exif::exif_parse(payload.data(), uint32_t(payload.size()));
    result.warnings = warnings.take();
    if (!data) return result;
    result.parsed = true;
    result.makerIndex = data->makerIndex;
    if (data->cameraModel) result.cameraModel = data->cameraModel;
    for (const exif::ExifProperty* p = data->properties; p; p = p->next) {
        result.properties.push_back(Property{p->tag, p->level, p->text != nullptr, p->text ? p->text : "", p->value,
                                             p->directory, p->name, p->table});
    }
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

}  // namespace exif_test
