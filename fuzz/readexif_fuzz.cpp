// ReadExif on a whole picture file: the marker scan, the EXIF segment and the grouping.
#include <cstdint>
#include <cstring>
#include <string>

#include "catalog/file_entry.h"
#include "common/console.h"
#include "decode/exif/exif_reader.h"
#include "decode/exif/read_exif.h"

namespace {

void discardWarning(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    exif::setWarningSink(discardWarning);
    common::console().setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT32_MAX) return 0;
    catalog::FileEntry entry;
    // No padding here, unlike indexing: any read past fileSize then shows as an overflow.
    entry.fileData.reset(new uint8_t[size]);
    if (size) std::memcpy(entry.fileData.get(), data, size);
    entry.fileSize = int32_t(size);
    exif::ReadExif(entry);
    volatile size_t total = 0;
    for (const catalog::ExifGroup& group : entry.exifProperties) {
        for (const auto& item : group.items) total = total + item.first.size() + item.second.size();
    }
    return 0;
}
