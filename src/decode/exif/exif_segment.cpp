#include "decode/exif/exif_segment.h"

#include <cstring>

namespace exif {
namespace {

constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;
// Markers without a length: TEM and the restart markers.
constexpr uint8_t kTem = 0x01;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;
constexpr size_t kLengthBytes = 2;
constexpr size_t kLargestPayload = 0xFFFF - kLengthBytes;
constexpr char kExifSignature[] = "Exif\0";  // with the string's own end: six bytes
constexpr size_t kSignatureBytes = sizeof kExifSignature;
constexpr char kJfifSignature[] = "JFIF";  // with its end: five bytes
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kImageWidthTag = 0x0100;
constexpr uint16_t kImageLengthTag = 0x0101;
constexpr uint16_t kExifPointerTag = 0x8769;
constexpr uint16_t kPixelXDimensionTag = 0xA002;
constexpr uint16_t kPixelYDimensionTag = 0xA003;
constexpr uint16_t kTypeShort = 3;
constexpr uint16_t kTypeLong = 4;
constexpr size_t kTiffHeaderBytes = 8;
constexpr size_t kDirectoryEntryBytes = 12;

// One segment of the marker walk: its marker and its payload.
struct Segment {
    uint8_t marker = 0;
    size_t payload = 0;  // offset of the payload
    size_t length = 0;   // of the payload
};

// The segment at position, or false at the data's end, a scan or an end of image.
bool nextSegment(const uint8_t* data, size_t size, size_t& position, Segment& segment) {
    while (position < size && data[position] != kMarkerStart) ++position;
    while (position < size && data[position] == kMarkerStart) ++position;
    if (position >= size) return false;
    segment.marker = data[position++];
    if (segment.marker == kStartOfScan || segment.marker == kEndOfImage) return false;
    if (segment.marker == kTem || (segment.marker >= kFirstRestart && segment.marker <= kLastRestart)) {
        segment.payload = position;
        segment.length = 0;
        return true;
    }
    if (size - position < kLengthBytes) return false;
    const size_t length = size_t(data[position] << 8 | data[position + 1]);
    if (length < kLengthBytes || length > size - position) return false;
    segment.payload = position + kLengthBytes;
    segment.length = length - kLengthBytes;
    position += length;
    return true;
}

bool startsImage(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == kMarkerStart && data[1] == kStartOfImage;
}

// The TIFF structure's numbers in its byte order.
struct Tiff {
    uint8_t* data;
    size_t size;
    bool bigEndian;

    bool read16(size_t at, uint16_t& value) const {
        if (at > size || size - at < 2) return false;
        value = bigEndian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
        return true;
    }
    bool read32(size_t at, uint32_t& value) const {
        uint16_t first = 0, second = 0;
        if (!read16(at, first) || !read16(at + 2, second)) return false;
        value = bigEndian ? uint32_t(first) << 16 | second : uint32_t(second) << 16 | first;
        return true;
    }
    void write(size_t at, uint32_t value, size_t bytes) const {
        for (size_t i = 0; i < bytes; ++i)
            data[at + (bigEndian ? bytes - 1 - i : i)] = uint8_t(value >> (8 * i));
    }
};

// The payload's TIFF structure and the offset of its first directory; false when its header
// cannot be read.
bool openTiff(std::vector<uint8_t>& payload, Tiff& tiff, uint32_t& first) {
    if (payload.size() < kSignatureBytes + kTiffHeaderBytes) return false;
    uint8_t* data = payload.data() + kSignatureBytes;
    tiff = Tiff{data, payload.size() - kSignatureBytes, data[0] == 'M'};
    uint16_t magic = 0;
    return (data[0] == 'M' || data[0] == 'I') && data[1] == data[0] && tiff.read16(2, magic) && magic == 42 &&
           tiff.read32(4, first);
}

// The offset of the directory's entry of the tag, 0 when it has none; false when the directory
// cannot be read as far as that entry.
bool findEntry(const Tiff& tiff, size_t directory, uint16_t tag, size_t& found) {
    found = 0;
    uint16_t count = 0;
    if (!tiff.read16(directory, count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        const size_t entry = directory + 2 + size_t(i) * kDirectoryEntryBytes;
        uint16_t entryTag = 0;
        if (!tiff.read16(entry, entryTag) || entry + kDirectoryEntryBytes > tiff.size) return false;
        if (entryTag != tag) continue;
        found = entry;
        return true;
    }
    return true;
}

// Sets the value of a SHORT or LONG entry; an entry of another type is left as it is.
void setNumber(const Tiff& tiff, size_t entry, uint32_t value) {
    uint16_t type = 0;
    if (!tiff.read16(entry + 2, type)) return;
    if (type == kTypeLong) tiff.write(entry + 8, value, 4);
    if (type == kTypeShort && value <= 0xFFFF) tiff.write(entry + 8, value, 2);
}

// Sets the width and height entries of the directory that it has; false when it cannot be read.
bool setSize(const Tiff& tiff, size_t directory, const uint16_t (&tags)[2], const uint32_t (&size)[2]) {
    for (int i = 0; i < 2; ++i) {
        size_t entry = 0;
        if (!findEntry(tiff, directory, tags[i], entry)) return false;
        if (entry) setNumber(tiff, entry, size[i]);
    }
    return true;
}

// The directory links to no other: the thumbnail's directory, which follows the first one,
// would show the original.
void unlinkNextDirectory(const Tiff& tiff, size_t directory) {
    uint16_t count = 0;
    uint32_t next = 0;
    if (!tiff.read16(directory, count)) return;
    const size_t link = directory + 2 + size_t(count) * kDirectoryEntryBytes;
    if (tiff.read32(link, next)) tiff.write(link, 0, 4);
}

}  // namespace

std::vector<uint8_t> findExifSegment(const uint8_t* jpeg, size_t size) {
    if (!jpeg || !startsImage(jpeg, size)) return {};
    size_t position = 2;
    Segment segment;
    while (nextSegment(jpeg, size, position, segment)) {
        if (segment.marker == kApp1 && segment.length > kSignatureBytes &&
            std::memcmp(jpeg + segment.payload, kExifSignature, kSignatureBytes) == 0)
            return std::vector<uint8_t>(jpeg + segment.payload, jpeg + segment.payload + segment.length);
    }
    return {};
}

bool setOrientation(std::vector<uint8_t>& payload, uint16_t orientation) {
    Tiff tiff{};
    uint32_t first = 0;
    size_t entry = 0;
    if (!openTiff(payload, tiff, first) || !findEntry(tiff, first, kOrientationTag, entry)) return false;
    if (entry) setNumber(tiff, entry, orientation);
    return true;
}

bool fitToCopy(std::vector<uint8_t>& payload, uint32_t width, uint32_t height) {
    Tiff tiff{};
    uint32_t first = 0;
    if (!openTiff(payload, tiff, first) || !setSize(tiff, first, {kImageWidthTag, kImageLengthTag}, {width, height}))
        return false;
    size_t pointer = 0;
    uint32_t exifDirectory = 0;
    // A damaged EXIF directory keeps what it says: the copy's size is in its frame header anyway.
    if (findEntry(tiff, first, kExifPointerTag, pointer) && pointer && tiff.read32(pointer + 8, exifDirectory))
        setSize(tiff, exifDirectory, {kPixelXDimensionTag, kPixelYDimensionTag}, {width, height});
    unlinkNextDirectory(tiff, first);
    return true;
}

bool insertExifSegment(const std::vector<uint8_t>& jpeg, const std::vector<uint8_t>& payload,
                       std::vector<uint8_t>& result) {
    if (!startsImage(jpeg.data(), jpeg.size()) || payload.size() > kLargestPayload) return false;
    size_t rest = 2;
    Segment first;
    size_t position = 2;
    if (nextSegment(jpeg.data(), jpeg.size(), position, first) && first.marker == kApp0 &&
        first.length >= sizeof kJfifSignature &&
        std::memcmp(jpeg.data() + first.payload, kJfifSignature, sizeof kJfifSignature) == 0)
        rest = position;
    const size_t length = payload.size() + kLengthBytes;
    result.assign(jpeg.begin(), jpeg.begin() + 2);
    result.insert(result.end(), {kMarkerStart, kApp1, uint8_t(length >> 8), uint8_t(length & 0xFF)});
    result.insert(result.end(), payload.begin(), payload.end());
    result.insert(result.end(), jpeg.begin() + long(rest), jpeg.end());
    return true;
}

}  // namespace exif
