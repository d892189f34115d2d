// The EXIF segment's carrying on a file as a damaged or hostile one may hold it: found, its
// orientation and size set and put into a small JPEG.
#include <cstdint>
#include <vector>

#include "decode/exif/exif_segment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> segment = exif::findExifSegment(data, size);
    // The input as a payload too, since a found one is only ever a well-framed part of a file.
    std::vector<uint8_t> payload(data, data + size);
    exif::setOrientation(segment, 1);
    exif::setOrientation(payload, 1);
    exif::fitToCopy(segment, 48, 64);
    exif::fitToCopy(payload, 48, 64);
    const std::vector<uint8_t> jpeg(data, data + size);
    std::vector<uint8_t> result;
    exif::insertExifSegment(jpeg, segment, result);
    exif::insertExifSegment(jpeg, payload, result);
    return 0;
}
