// The first text of a property, given while its directory is read: value names, the entries
// that lead to other directories or set up the parse, and the generic text by field type.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {
namespace {

constexpr size_t kMakeBytes = 31;
constexpr uint32_t kCommentPrefixSize = 8;
constexpr uint32_t kMaxJoinedShorts = 8;

// The text of the row that ends the table, used for values without a name. The table must have a
// kEndOfValues row, as nothing else stops the walk.
const char* defaultText(const ValueName* table) {
    while (table->key != kEndOfValues) ++table;
    return table->text;
}

// Two SHORTs (horizontal, vertical): what the chroma subsampling means, in either byte order.
bool formatSubSampling(ExifProperty& property, const ValueName* values) {
    if (property.type != kTypeShort || property.count != 2) return false;
    uint16_t horizontal = read16(property.field, property.tiff.bigEndian);
    uint16_t vertical = read16(property.field + 2, property.tiff.bigEndian);
    const char* text = defaultText(values);
    if (horizontal == 2 && vertical == 1) text = "YCbCr4:2:2";
    if (horizontal == 2 && vertical == 2) text = "YCbCr4:2:0";
    setText(property, text);
    return true;
}

// Four component bytes: their letters joined, "YCbCr" or "RGB"; zero bytes are unused slots.
bool formatComponents(ExifProperty& property) {
    if ((property.type != kTypeUndefined && property.type != kTypeByte) || property.count != 4) return false;
    char text[16] = "";
    for (int i = 0; i < 4; ++i) {
        uint8_t component = property.field[i];
        if (component == 0) continue;
        // One code above 6 discards the letters gathered so far: the whole property gets the
        // table's default text.
        if (component > 6) {
            setText(property, defaultText(kComponentValues));
            return true;
        }
        std::strcat(text, valueNameText(kComponentValues, component));
    }
    setText(property, text[0] ? text : valueNameText(kComponentValues, 0));
    return true;
}

void formatValueName(ExifProperty& property, const ValueName* values) {
    // The same tag numbers can mean something else in other tables, so the two special forms apply
    // to the standard table alone. When they refuse the type or count, the plain lookup below is
    // used.
    if (property.table == kStandardTags) {
        if (property.tag == kTagYCbCrSubSampling && formatSubSampling(property, values)) return;
        if (property.tag == kTagComponentsConfiguration && formatComponents(property)) return;
    }
    setText(property, valueNameText(values, int32_t(property.value & 0xFFFF)));
}

// Euclid's method: (10, 600) goes to (600, 10) and then (10, 0), giving 10. With one zero the
// other number comes back, so the result is 0 only for two zeros.
uint64_t greatestCommonDivisor(uint64_t a, uint64_t b) {
    while (b) {
        uint64_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

// A rational as a photographer reads it: whole numbers plain, small fractions as n/d, the rest
// with one decimal.
void formatRational(char* text, size_t size, uint32_t rawNumerator, uint32_t rawDenominator, bool isSigned) {
    // The raw bits become signed through int32_t, so 0xFFFFFFFF is -1 in a signed rational and
    // 4294967295 otherwise. 64 bits also hold the absolute value of -2147483648.
    int64_t n = isSigned ? int64_t(int32_t(rawNumerator)) : int64_t(rawNumerator);
    int64_t d = isSigned ? int64_t(int32_t(rawDenominator)) : int64_t(rawDenominator);
    uint64_t divisor = greatestCommonDivisor(uint64_t(std::llabs(n)), uint64_t(std::llabs(d)));
    if (divisor) {
        n /= int64_t(divisor);
        d /= int64_t(divisor);
    }
    int64_t absN = std::llabs(n), absD = std::llabs(d);
    double quotient = d ? double(n) / double(d) : 0.0;
    // Tested before the denominator, so that 0/0 reads 0 and not Infinite.
    if (n == 0) {
        writeInteger(text, 0);
    } else if (d == 0) {
        std::snprintf(text, size, "Infinite");
    } else if (absN == absD || absD == 1) {
        // After the reduction equal sizes can only be 1 and 1, so this division is exact: 50/10
        // has become 5/1 and reads 5.
        writeInteger(text, n / d);
    } else if (absN > absD) {
        std::snprintf(text, size, "%.1f", quotient);
    } else if (absD <= 2 || absN <= 1 || std::fabs(quotient) < 0.1) {
        // 10/600 has become 1/60 and reads so; 3/40 stays a fraction because it is below 0.1,
        // while 3/10 goes on to read 0.3. writeInteger is given no size: two signed numbers and
        // the slash need up to 23 characters, which the caller's 32 hold.
        size_t length = writeInteger(text, n);
        text[length++] = '/';
        writeInteger(text + length, d);
    } else {
        std::snprintf(text, size, "%.1f", quotient);
    }
}

void formatShorts(ExifProperty& property, const uint8_t* data) {
    // Eight characters a value suffice: the longest, -32768, takes six, and the comma and space
    // two. The caller must keep count within kMaxJoinedShorts.
    char text[kMaxJoinedShorts * 8] = "";
    size_t length = 0;
    for (uint32_t i = 0; i < property.count; ++i) {
        uint16_t raw = read16(data + 2 * i, property.tiff.bigEndian);
        int value = property.type == kTypeSShort ? int(int16_t(raw)) : int(raw);
        if (i) {
            text[length++] = ',';
            text[length++] = ' ';
        }
        length += writeInteger(text + length, value);
    }
    setText(property, text, length);
}

// Gives text to ASCII, rationals and lists of two to eight SHORTs; other types, a single SHORT and
// data that propertyData does not find leave the text as it was.
void formatGeneric(ExifProperty& property) {
    switch (property.type) {
    case kTypeAscii:
        if (const uint8_t* data = propertyData(property, property.count))
            setText(property, reinterpret_cast<const char*>(data), property.count);
        break;
    case kTypeRational:
    case kTypeSRational:
        if (propertyData(property, dataSize(property))) {
            uint32_t n = 0, d = 0;
            readRational(property, n, d);
            char text[32];
            formatRational(text, sizeof text, n, d, property.type == kTypeSRational);
            setText(property, text);
        }
        break;
    case kTypeShort:
    case kTypeSShort:
        if (property.count >= 2 && property.count <= kMaxJoinedShorts) {
            if (const uint8_t* data = propertyData(property, dataSize(property))) formatShorts(property, data);
        }
        break;
    default:
        break;
    }
}

void readMake(ExifProperty& property, ExifData& data) {
    const uint8_t* bytes = propertyData(property, dataSize(property));
    if (!bytes) {
        warn("invalid field offset", property.name);
        return;
    }
    char make[kMakeBytes + 1] = "";
    size_t length = property.count < kMakeBytes ? property.count : kMakeBytes;
    // Only the make is lowered, so a name in kMakers has to be lower case to match. The extra
    // zeroed byte ends the copy even when all 31 are filled.
    for (size_t i = 0; i < length && bytes[i]; ++i) make[i] = char(std::tolower(bytes[i]));
    int row = 0;
    // A row matches when its name begins the make, so a longer make still finds it, and the first
    // such row wins. Without a match the walk stops at the closing row with index -1, and
    // makerIndex points there.
    while (kMakers[row].index != -1 && std::strncmp(make, kMakers[row].name, std::strlen(kMakers[row].name)) != 0)
        ++row;
    data.makerIndex = row;
}

// ExifOffset, GPSInfo, InteroperabilityOffset: the directory they point to is read now and
// processed in its turn. True when it was.
bool followPointer(ExifProperty& property, ExifData& data) {
    // Following a pointer found below an entry of the same tag could go round in a circle.
    if (property.parent && property.parent->tag == property.tag) {
        warn("IFD tag refers to itself", property.name);
        return false;
    }
    DirectoryNode* first = nullptr;
    if (property.tag == kTagExifOffset)
        first = readDirectory(data, property.value, kStandardTags, property.tiff);
    else if (property.tag == kTagGpsInfo)
        first = readChain(data, property.value, kGpsTags, property.tiff);
    else
        first = readChain(data, property.value, kStandardTags, property.tiff);
    if (!first) {
        if (property.tag != kTagInteroperabilityOffset) warn("invalid Exif format: IFD length mismatch", property.name);
        return false;
    }
    queueDirectories(data, first, &property);
    return true;
}

// Stops at the first character that is no digit: 02 gives 2, 3x gives 3, and no digit at all gives
// 0.
int twoDigitNumber(const uint8_t* characters) {
    int number = 0;
    for (int i = 0; i < 2 && std::isdigit(characters[i]); ++i) number = number * 10 + (characters[i] - '0');
    return number;
}

// The version is four characters without a separator: 0220 is split into 02 and 20 and reads 2.20.
void readExifVersion(ExifProperty& property, ExifData& data) {
    data.exifMajor = twoDigitNumber(property.field);
    data.exifMinor = twoDigitNumber(property.field + 2);
    setTextFormat(property, 31, "%d.%d", data.exifMajor, data.exifMinor);
}

void readMakerNote(ExifProperty& property, ExifData& data) {
    // makerIndex is set by readMake, so the Make entry has to be read before the note for this to
    // be its maker's row.
    const MakerDef& maker = kMakers[data.makerIndex];
    if (!maker.reader) {
        warn("maker note not supported");
        return;
    }
    queueDirectories(data, readMakerNoteDirectories(data, property, maker), &property);
}

// A comment with the 8-byte "ASCII" character code; other codes are not read as text.
bool readAsciiComment(ExifProperty& property) {
    // The count is checked first because the prefix size is subtracted from it below, where a
    // smaller unsigned count would wrap round.
    if (property.count < kCommentPrefixSize || property.type != kTypeUndefined) return false;
    const uint8_t* data = propertyData(property, property.count);
    if (!data || std::memcmp(data, "ASCII\0\0\0", kCommentPrefixSize) != 0) return false;
    const char* text = reinterpret_cast<const char*>(data + kCommentPrefixSize);
    size_t length = property.count - kCommentPrefixSize;
    if (const void* zero = std::memchr(text, '\0', length)) length = size_t(static_cast<const char*>(zero) - text);
    length = lengthWithoutTrailingSpace(text, length);
    setText(property, text, length);
    // A comment left empty by the trimming gets the verbose level, yet counts as read, so
    // formatGeneric is not tried on it.
    property.level = length ? kLevelImage : kLevelVerbose;
    return true;
}

bool isComment(const ExifProperty& property) {
    if (property.tag == kTagUserComment) return true;
    return property.table == kGpsTags &&
           (property.tag == kGpsProcessingMethod || property.tag == kGpsAreaInformation);
}

}  // namespace

// Picks the text in a fixed order: the row's value names, a comment, a rule for the tag, and last
// formatGeneric. Cases that break go on to formatGeneric, as a pointer that could not be followed
// does; those that return are finished.
void formatWhileReading(ExifProperty& property, const TagDef& row, ExifData& data) {
    if (row.values) {
        formatValueName(property, row.values);
        return;
    }
    if (isComment(property)) {
        if (!readAsciiComment(property)) formatGeneric(property);
        return;
    }
    switch (property.tag) {
    case kTagMake:
        readMake(property, data);
        break;
    case kTagExifOffset:
    case kTagGpsInfo:
    case kTagInteroperabilityOffset:
        if (followPointer(property, data)) return;
        break;
    case kTagExifVersion:
        readExifVersion(property, data);
        break;
    case kTagMakerNote:
        readMakerNote(property, data);
        return;
    case kTagFileSource:
        setText(property, valueNameText(kFileSourceValues, property.field[0]));
        return;
    default:
        break;
    }
    formatGeneric(property);
}

}  // namespace exif
