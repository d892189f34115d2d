// The EXIF reader on an APP1 payload as a damaged or hostile file may hold it.
#include <cstdint>
#include <cstring>

#include "decode/exif/exif_reader.h"

namespace {

void discardWarning(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    exif::setWarningSink(discardWarning);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    exif::ExifData* parsed = exif::exif_parse(data, uint32_t(size));
    if (parsed) {
        // Walk every text so that the sanitizers see any that is not a sound string.
        volatile size_t total = 0;
        for (const exif::ExifProperty* property = parsed->properties; property; property = property->next) {
            if (property->text) total = total + std::strlen(property->text);
            total = total + std::strlen(property->name);
        }
        if (parsed->cameraModel) total = total + std::strlen(parsed->cameraModel);
    }
    exif::exif_free(parsed);
    return 0;
}
