// Asahi and Pentax maker notes: an "AOC" header whose next two bytes give the byte order, or,
// in the oldest cameras, a big-endian directory chain at the note itself. Offsets always count
// from the TIFF start.
#include "decode/exif/exif_internal.h"
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr char kAocHeader[] = "AOC";
constexpr size_t kAocHeaderSize = 4;  // with its zero byte
// The directory follows the 4 header bytes and the 2 byte-order bytes, so a note at offset 1000
// has its directory at 1006.
constexpr uint32_t kAocDirectoryStart = 6;
constexpr uint16_t kMinimumPlainEntries = 10;  // fewer cannot be one of the old plain notes

// The tags whose values replace a standard property. The numbers must match the rows of
// kAsahiTags, since applyAsahiRule switches on them.
enum AsahiTag : uint16_t {
    kAsahiWhiteBalance = 0x0019,
    kAsahiSaturation = 0x001F,
    kAsahiContrast = 0x0020,
    kAsahiSharpness = 0x0021,
};

// The -1 row supplies the text for a key that has no row: 6, for example, reads "Unknown".
const ValueName kQualityValues[] = {
    {0, "Good"}, {1, "Better"}, {2, "Best"}, {3, "TIFF"}, {4, "RAW"}, {5, "Premium"}, {-1, "Unknown"}};

// The keys have gaps (1, 6, 7 and 11 to 18), so a row's position is not its key: 8 stands in the
// sixth row.
const ValueName kResolutionValues[] = {
    {0, "640x480"},    {2, "1024x768"},   {3, "1280x960"},   {4, "1600x1200"},  {5, "2048x1536"},
    {8, "2560x1920"},  {9, "3072x2304"},  {10, "3264x2448"}, {19, "320x240"},   {20, "2288x1712"},
    {21, "2592x1944"}, {22, "2304x1728"}, {23, "3056x2296"}, {-1, "Unknown"}};

const ValueName kFocusValues[] = {
    {0, "Normal"},      {1, "Macro"},      {2, "Infinity"}, {3, "Manual"}, {4, "Super Macro"},
    {5, "Pan Focus"},   {16, "AF-S"},      {17, "AF-C"},    {18, "AF-A"},  {-1, "Unknown"}};

const ValueName kWhiteBalanceValues[] = {
    {0, "Auto"},
    {1, "Daylight"},
    {2, "Shade"},
    {3, "Fluorescent"},
    {4, "Tungsten"},
    {5, "Manual"},
    {6, "Daylight Fluorescent"},
    {7, "Day White Fluorescent"},
    {8, "White Fluorescent"},
    {9, "Flash"},
    {10, "Cloudy"},
    {-1, "Unknown"}};

// Saturation and contrast share their steps.
const ValueName kLevelValues[] = {
    {0, "Low"}, {1, "Normal"}, {2, "High"}, {3, "Medium Low"}, {4, "Medium High"}, {5, "Very Low"},
    {6, "Very High"}, {-1, "Unknown"}};

// The same keys as kLevelValues, but worded for sharpness: 3 is "Medium Soft" here and "Medium
// Low" there.
const ValueName kSharpnessValues[] = {
    {0, "Soft"}, {1, "Normal"}, {2, "Hard"}, {3, "Medium Soft"}, {4, "Medium Hard"}, {5, "Very Soft"},
    {6, "Very Hard"}, {-1, "Unknown"}};

// Returns null, the reader's answer for no directory, so a refusal can warn and leave in one
// statement.
DirectoryNode* warnVersionUnsupported() {
    warn("Asahi maker note version not supported");
    return nullptr;
}

}  // namespace

// The table's address also identifies the maker: applyAsahiRule compares it with property.table.
// The 0xFFFF row must stay last, because it ends the search and describes each tag without a row
// of its own.
const TagDef kAsahiTags[] = {
    {0x0008, 0, 0, 4, "AsahiQuality", "Quality Level", kQualityValues},
    {0x0009, 0, 0, 8, "AsahiRes", "Recorded Pixels", kResolutionValues},
    {0x000D, 0, 0, 4, "AsahiFocus", "Focusing Mode", kFocusValues},
    {0x0019, 0, 0, 4, "AsahiWhiteB", "White Balance", kWhiteBalanceValues},
    {0x001F, 0, 0, 4, "AsahiSaturate", "Saturation", kLevelValues},
    {0x0020, 0, 0, 4, "AsahiContrast", "Contrast", kLevelValues},
    {0x0021, 0, 0, 4, "AsahiSharp", "Sharpness", kSharpnessValues},
    {0xFFFF, 0, 0, 1, "AsahiUnknown", "Asahi Unknown", nullptr},
};

DirectoryNode* readAsahiNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    // Once the header matches, the note is read as this form or refused; the plain form below is
    // not tried.
    if (noteStartsWith(tiff, noteOffset, kAocHeader, kAocHeaderSize)) {
        uint32_t directory = noteOffset + kAocDirectoryStart;
        if (noteStartsWith(tiff, noteOffset + kAocHeaderSize, "  ", 2))
            return readChain(data, directory, kAsahiTags, inByteOrder(tiff, true));
        // The size is passed explicitly because the literal starts with a zero byte and would
        // count as empty by string length. Two zeros keep the byte order of the TIFF context
        // passed in.
        if (noteStartsWith(tiff, noteOffset + kAocHeaderSize, "\0\0", 2))
            return readChain(data, directory, kAsahiTags, tiff);
        return warnVersionUnsupported();
    }
    // Without a header the directory starts at the note, so its first two bytes are the entry
    // count. The null test must come before read16, which reads through the pointer unchecked.
    const uint8_t* entryCount = dataAt(tiff, noteOffset, 2);
    if (!entryCount || read16(entryCount, tiff.bigEndian) < kMinimumPlainEntries) return warnVersionUnsupported();
    return readChain(data, noteOffset, kAsahiTags, inByteOrder(tiff, true));
}

// Only records which standard tag gives way; nothing is moved here. A 0x0019 entry of value 4
// keeps its text "Tungsten" and marks the standard white balance as overridden.
void applyAsahiRule(ExifProperty& property, ExifData&) {
    // Tag numbers are unique only within one table, so the same number from another directory must
    // not reach the switch.
    if (property.table != kAsahiTags) return;
    switch (property.tag) {
    case kAsahiWhiteBalance: overrideStandard(property, kTagWhiteBalance); break;
    case kAsahiSaturation: overrideStandard(property, kTagSaturation); break;
    case kAsahiContrast: overrideStandard(property, kTagContrast); break;
    case kAsahiSharpness: overrideStandard(property, kTagSharpness); break;
    default: break;
    }
}

}  // namespace exif
