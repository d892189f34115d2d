// ReadExif: the JPEG marker scan around the EXIF reader, and the grouping for display.
#include "decode/exif/read_exif.h"

#include <cctype>
#include <optional>

#include "common/console.h"
#include "common/local_time.h"
#include "decode/exif/exif_reader.h"
#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {

namespace {

enum Marker : uint8_t {
    kMarkerSof0 = 0xC0,
    kMarkerSof2 = 0xC2,
    kMarkerDht = 0xC4,
    kMarkerJpg = 0xC8,
    kMarkerDac = 0xCC,
    kMarkerSof15 = 0xCF,
    kMarkerSoi = 0xD8,
    kMarkerEoi = 0xD9,
    kMarkerSos = 0xDA,
    kMarkerApp1 = 0xE1,
};

// The length field counts its own two bytes, so no smaller value can be right.
constexpr uint16_t kMinimumSegmentLength = 2;

// Every frame header but the progressive one (SOF2) gives the picture size; C4, C8 and CC in
// the SOF range are other segments.
bool isSizedFrameHeader(uint8_t marker) {
    // The range test alone would accept 0xC4, 0xC8 and 0xCC. A progressive picture is refused too,
    // so scanMarkers skips its frame header as an ordinary segment and goes on until the scan or
    // the end of the image.
    return marker >= kMarkerSof0 && marker <= kMarkerSof15 && marker != kMarkerSof2 && marker != kMarkerDht &&
           marker != kMarkerJpg && marker != kMarkerDac;
}

// One pass over the file data; every read past fileSize throws.
class MarkerScan {
public:
    MarkerScan(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t readByte() {
        if (position_ >= size_) throw ExifException("invalid JPEG format");
        return data_[position_++];
    }

    uint16_t read16() {
        // Both bytes must be there before either is taken, so a failed read leaves the position
        // unchanged.
        if (position_ + 1 >= size_) throw ExifException("invalid JPEG format");
        // JPEG stores numbers with the high byte first: 0x01 0x2C gives 300.
        uint16_t value = uint16_t(data_[position_] << 8 | data_[position_ + 1]);
        position_ += 2;
        return value;
    }

    // The payload length of the segment whose length field comes next.
    uint32_t payloadLength() {
        uint16_t length = read16();
        if (length < kMinimumSegmentLength) throw ExifException("invalid JPEG marker (length mismatch)");
        // A length field of 16 leaves 14 bytes of payload, and one of 2 is an empty segment.
        return length - kMinimumSegmentLength;
    }

    // The next marker, after whatever bytes and fill bytes stand before it.
    uint8_t nextMarker() {
        // Bytes before the first 0xFF are counted for the warning; repeated 0xFF bytes are legal
        // fill and are not. So 0x00 0xFF 0xFF 0xE1 warns once and returns 0xE1.
        size_t skipped = 0;
        uint8_t byte = readByte();
        for (; byte != 0xFF; byte = readByte()) ++skipped;
        while (byte == 0xFF) byte = readByte();
        if (skipped) warn("skipped spurious bytes in JPEG");
        return byte;
    }

    // The position may go past the end here. Nothing is read by that; the next readByte or read16
    // throws, and available() then gives 0.
    void skip(size_t count) { position_ += count; }
    // Moves forward only, so a segment length that is too small cannot send the scan back over
    // bytes it has already read.
    void skipTo(size_t position) {
        if (position > position_) position_ = position;
    }
    size_t position() const { return position_; }
    size_t available() const { return position_ < size_ ? size_ - position_ : 0; }
    const uint8_t* here() const { return data_ + position_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

void readFrameHeader(MarkerScan& scan, catalog::FileEntry& entry) {
    // Taken before the length field, because the length counts from there: a field at 100 with
    // length 17 ends the segment at 117, while the reads below stop at 107.
    size_t segmentStart = scan.position();
    uint16_t length = scan.read16();
    scan.readByte();  // sample precision
    entry.height = scan.read16();
    entry.width = scan.read16();
    // The component list is part of the segment, not stray bytes before the next marker.
    scan.skipTo(segmentStart + length);
}

void readExifSegment(MarkerScan& scan, catalog::FileEntry& entry,
                     const std::function<void(const ExifData&)>& onParse) {
    uint32_t length = scan.payloadLength();
    size_t available = scan.available();
    // A segment cut off by the end of the data is still parsed as far as it goes. The parser gets
    // the smaller of the two lengths, so it is never told of bytes that are not there.
    uint32_t parsed = length < available ? length : uint32_t(available);
    ExifData* data = exif_parse(scan.here(), parsed);
    if (data && data->properties) {
        // The callback sees the tree before the groups are made, and both must come before
        // exif_free, since they read the same property list.
        if (onParse) onParse(*data);
        AddExifGroup(data->properties, entry, kLevelCamera);
        AddExifGroup(data->properties, entry, kLevelImage);
        AddExifGroup(data->properties, entry, kLevelVerbose);
    }
    exif_free(data);
    // Skips the length the segment claims, not the part that was parsed. After a cut-off segment
    // the next read therefore throws, and what the entry has received so far stays.
    scan.skip(length);
}

void scanMarkers(MarkerScan& scan, catalog::FileEntry& entry,
                 const std::function<void(const ExifData&)>& onParse) {
    // Both bytes are read before either is judged: a file of one byte ends too early, whatever it holds.
    uint8_t first = scan.readByte();
    uint8_t second = scan.readByte();
    // Data that does not start as a JPEG ends the scan without a message, and the entry stays as
    // it was.
    if (first != 0xFF || second != kMarkerSoi) return;
    bool frameSeen = false, exifSeen = false;
    // Stops as soon as both are found, so the rest of the file is not walked. Frame header and
    // EXIF tags both set width and height, so whichever comes later in the file has the last word.
    while (!(frameSeen && exifSeen)) {
        uint8_t marker = scan.nextMarker();
        // Coded picture data follows a start of scan and has no segment lengths to skip by, so the
        // walk cannot go on there.
        if (marker == kMarkerEoi || marker == kMarkerSos) return;
        if (isSizedFrameHeader(marker)) {
            readFrameHeader(scan, entry);
            frameSeen = true;
        } else if (marker == kMarkerApp1) {
            readExifSegment(scan, entry, onParse);
            // Set for an APP1 segment even when it gave no properties.
            exifSeen = true;
        } else {
            scan.skip(scan.payloadLength());
        }
    }
}

// One "%d" of the date pattern: white space, a sign, digits.
bool scanNumber(const char*& text, int& number) {
    constexpr long kLargest = 999999999;  // keeps year - 1900 and the like inside int
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    // The cast matters: isdigit is undefined for negative values other than EOF, and bytes above
    // 0x7F are negative where char is signed. A sign without a digit after it fails here.
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        // Digits beyond the limit are still consumed, so the text pointer ends behind the number
        // and the next separator is found.
        if (value < kLargest) value = value * 10 + (*text - '0');
    }
    if (value > kLargest) value = kLargest;
    number = int(negative ? -value : value);
    return true;
}

bool scanLiteral(const char*& text, char expected) {
    if (*text != expected) return false;
    ++text;
    return true;
}

// The six numbers of "%d:%d:%d %d:%d:%d".
bool scanDate(const char* text, int (&fields)[6]) {
    // A colon is required before every number except the first and the fourth; before the fourth,
    // white space is optional. "2004:07:15 10:20:30" gives 2004, 7, 15, 10, 20, 30. Ranges are not
    // checked here, and text after the sixth number is ignored.
    for (int i = 0; i < 6; ++i) {
        if (i == 3) {
            while (std::isspace(static_cast<unsigned char>(*text))) ++text;
        } else if (i > 0 && !scanLiteral(text, ':')) {
            return false;
        }
        if (!scanNumber(text, fields[i])) return false;
    }
    return true;
}

}  // namespace

const char* exifGroupLabel(int level) {
    switch (level) {
    case kLevelCamera: return "Camera Info";
    case kLevelImage: return "Image Properties";
    case kLevelLens: return "Lens Info";
    case kLevelOverridden: return "Overriden Properties";
    case kLevelBad: return "Bad Properties";
    default: return "Other Properties";
    }
}

// nullptr becomes an empty std::function, which readExifSegment tests before calling.
void ReadExif(catalog::FileEntry& entry) { ReadExif(entry, nullptr); }

namespace {

void scanFile(catalog::FileEntry& entry, const uint8_t* data, size_t size,
              const std::function<void(const ExifData&)>& onParse) {
    MarkerScan scan(data, size);
    try {
        scanMarkers(scan, entry, onParse);
    } catch (const ExifException& exception) {
        // Ends this picture's scan only; fields and groups set before the throw remain in the
        // entry.
        common::console().writeLine(exception.message());
    }
}

}  // namespace

void ReadExif(catalog::FileEntry& entry, const std::function<void(const ExifData&)>& onParse) {
    // The sign is tested before the cast, since a negative size would turn into a huge size_t.
    if (!entry.fileData || entry.fileSize < 0) return;
    scanFile(entry, entry.fileData.get(), size_t(entry.fileSize), onParse);
}

void ReadExif(catalog::FileEntry& entry, const uint8_t* data, size_t size) { scanFile(entry, data, size, nullptr); }

void AddExifGroup(const ExifProperty* first, catalog::FileEntry& entry, int level) {
    catalog::ExifGroup group;
    group.label = exifGroupLabel(level);
    size_t size = 0;
    // The first pass only counts, so that the items are reserved once. A level without properties
    // still adds an empty group below.
    for (const ExifProperty* property = first; property; property = property->next) size += property->level == level;
    group.items.reserve(size);
    for (const ExifProperty* property = first; property; property = property->next) {
        if (property->level != level) continue;
        // The description is the readable label; the short name stands in when there is none.
        const char* label = property->description ? property->description : property->name;
        group.items.emplace_back(label, property->text ? property->text : std::to_string(property->value));
        switch (property->tag) {
        case kTagImageWidth: entry.width = int32_t(property->value); break;
        case kTagImageLength: entry.height = int32_t(property->value); break;
        case kTagOrientation: entry.orientation = int32_t(property->value); break;
        case kTagModel:
            if (property->text) entry.comment = property->text;
            break;
        case kTagExposureTime:
            if (property->text) entry.exposureText = property->text;
            break;
        // The three date tags share one target, so the last one in list order whose text parses
        // decides pictureDate. A text that does not parse leaves the earlier date.
        case kTagDateTime:
        case kTagDateTimeOriginal:
        case kTagDateTimeDigitized:
            if (property->text) ParseExifDate(property->text, entry.pictureDate);
            break;
        default: break;
        }
    }
    entry.exifProperties.push_back(std::move(group));
}

void ParseExifDate(const char* text, int32_t& pictureDate) {
    int fields[6];
    if (!text || !scanDate(text, fields)) return;
    // As mktime reads the date, daylight saving marked as not in effect, without its lock.
    if (std::optional<int32_t> seconds = common::standardLocalTime(fields[0], fields[1], fields[2], fields[3],
                                                                   fields[4], fields[5]))
        pictureDate = *seconds;
}

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
size_t utf8SequenceLength(const std::string& text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 0xE, so three;
    // 0xF0 >> 3 is 0x1E, so four. A continuation byte such as 0x80 matches nothing and gives 0.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text counts as none, and this test also keeps the loop
    // below inside the string.
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool isUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string exifTextToUtf8(const std::string& text) {
    // Plain ASCII is valid UTF-8 and returns here. "caf" followed by 0xE9 does not: 0xE9 announces
    // three bytes and the text ends after one.
    if (isUtf8(text)) return text;
    std::string converted;
    converted.reserve(text.size() + 8);
    for (unsigned char c : text) {
        if (c < 0x80) {
            converted += char(c);
        } else {
            // Latin-1 codes equal the Unicode ones, so two bytes are enough: 0xE9 becomes 0xC3
            // (0xC0 | 3) and 0xA9 (0x80 | 0x29).
            converted += char(0xC0 | c >> 6);
            converted += char(0x80 | (c & 0x3F));
        }
    }
    return converted;
}

}  // namespace exif
