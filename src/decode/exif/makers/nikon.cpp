// Nikon maker notes, in three layouts: a plain directory, a "Nikon" header of version 1 with a
// directory after it, and version 2, which holds a TIFF structure of its own with its own byte
// order and offsets counted from its own header.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr char kNikonHeader[] = "Nikon";
// Counting the zero byte keeps a longer word that starts with the same five letters from matching.
constexpr size_t kNikonHeaderSize = 6;  // with its zero byte
constexpr uint32_t kVersionField = 6;   // two bytes: major, then minor version
constexpr uint8_t kVersion1 = 0x01;
constexpr uint8_t kVersion2 = 0x02;
// The six bytes of the header and the two of the version come before it.
constexpr uint32_t kVersion1DirectoryStart = 8;
// Two more bytes lie between the version and the TIFF header; they are not looked at.
constexpr uint32_t kVersion2TiffStart = 10;
constexpr uint32_t kNoteVersionLength = 4;

// The same number can mean different things in the three layouts: 0x0003 is the quality in version
// 1 and the color mode in the other two. A tag therefore has to be read together with its table.
enum NikonTag : uint16_t {
    kNikonV2Version = 0x0001,
    kNikonV1DigitalZoom = 0x000A,
    kNikonFocusDistance = 0x0085,
    kNikonDigitalZoom = 0x0086,
};

const ValueName kV1QualityValues[] = {
    {1, "VGA Basic"},   {2, "VGA Normal"},   {3, "VGA Fine"},   {4, "SXGA Basic"},  {5, "SXGA Normal"},
    {6, "SXGA Fine"},   {10, "UXGA Basic"},  {11, "UXGA Normal"}, {12, "UXGA Fine"}, {-1, "Unknown"}};

const ValueName kV1ColorValues[] = {{1, "Color"}, {2, "Monochrome"}, {-1, "Unknown"}};

const ValueName kV1AdjustmentValues[] = {
    {0, "Normal"}, {1, "Bright+"}, {2, "Bright-"}, {3, "Contrast+"}, {4, "Contrast-"}, {-1, "Unknown"}};

const ValueName kV1SensitivityValues[] = {{0, "ISO 80"}, {2, "ISO 160"}, {4, "ISO 320"}, {5, "ISO 100"}, {-1, "Unknown"}};

const ValueName kV1WhiteBalanceValues[] = {
    {0, "Auto"}, {1, "Preset"}, {2, "Daylight"}, {3, "Incandescent"}, {4, "Fluorescent"}, {5, "Cloudy"},
    {6, "Speedlight"}, {-1, "Unknown"}};

const ValueName kV1AdapterValues[] = {{0, "None"}, {1, "Fisheye"}, {-1, "Unknown"}};

// Returns the null itself, so that a reader can warn and give up in one statement.
DirectoryNode* warnInvalidHeader() {
    warn("invalid Nikon TIFF header");
    return nullptr;
}

// The note's own TIFF header, then its one directory.
DirectoryNode* readVersion2(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    uint32_t start = noteOffset + kVersion2TiffStart;
    // Eight bytes make a whole TIFF header: byte order, magic number and the offset of the first
    // directory.
    const uint8_t* header = dataAt(tiff, start, 8);
    bool bigEndian = false;
    if (!header || !isTiffHeader(header, bigEndian)) return warnInvalidHeader();
    // The header was found at start, so the offset lies inside, as contextAt demands.
    TiffContext note = contextAt(tiff, start, bigEndian);
    // The offset counts from the note's own header. For a note at 1000 that header is at 1010, and
    // a stored 8 puts the directory at 1018.
    return readDirectory(data, read32(header + 4, bigEndian), kNikonV2Tags, note);
}

// 20 / 10 gives "x2.0". A property that does not hold a rational is left alone.
void setV1DigitalZoom(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    // The numerator is tested here because setZoomText would write "x0.0" for zero.
    if (n != 0 && d != 0) {
        setZoomText(property, n, d);
        return;
    }
    setText(property, "None");
    // A zoom that was not used is of little interest, so it moves to the verbose level.
    property.level = kLevelVerbose;
}

// A factor that means nothing when it is one.
void setFactor(ExifProperty& property, const char* unit, const char* neutral) {
    // Equal numbers count as one, so 1 / 1 and 10 / 10 both give the neutral text and the verbose
    // level, as does a zero denominator. 20 / 10 gives "x2.0" followed by the unit.
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    if (n != d && d != 0) {
        setTextFormat(property, kMakerTextLength, "x%.1f%s", double(n) / double(d), unit);
        return;
    }
    setText(property, neutral);
    property.level = kLevelVerbose;
}

}  // namespace

// For notes without a header. Its rows have no value names, so texts come from the data or from
// applyNikonRule.
const TagDef kNikonTags[] = {
    {0x0002, 0, 0, 1, "NikonISOSet", "ISO Setting", nullptr},
    {0x0003, 0, 0, 4, "NikonColor", "Color Mode", nullptr},
    {0x0004, 0, 0, 4, "NikonQuality", "Image Quality", nullptr},
    {0x0005, 0, 0, 4, "NikonWhiteBal", "White Balance", nullptr},
    {0x0006, 0, 0, 4, "NikonSharp", "Image Sharpening", nullptr},
    {0x0007, 0, 0, 4, "NikonFocusMode", "Focus Mode", nullptr},
    {0x0008, 0, 0, 4, "NikonFlashSet", "Flash Setting", nullptr},
    {0x000F, 0, 0, 4, "NikonISOSelect", "ISO Selection", nullptr},
    {0x0080, 0, 0, 4, "NikonImgAdjust", "Image Adjustment", nullptr},
    {0x0082, 0, 0, 4, "NikonAdapter", "Lens Adapter", nullptr},
    {0x0085, 0, 0, 4, "NikonFocusDist", "Focus Distance", nullptr},
    {0x0086, 0, 0, 4, "NikonDigiZoom", "Digital Zoom", nullptr},
    {0xFFFF, 0, 0, 1, "Unknown", "Nikon Unknown", nullptr},
};

// Version 1 stores numbers for most settings, which is why this table alone has value names.
const TagDef kNikonV1Tags[] = {
    {0x0003, 0, 0, 1, "NikonQuality", "Image Quality", kV1QualityValues},
    {0x0004, 0, 0, 4, "NikonColor", "Color Mode", kV1ColorValues},
    {0x0005, 0, 0, 4, "NikonImgAdjust", "Image Adjustment", kV1AdjustmentValues},
    {0x0006, 0, 0, 4, "NikonCCDSensitive", "CCD Sensitivity", kV1SensitivityValues},
    {0x0007, 0, 0, 4, "NikonWhiteBal", "White Balance", kV1WhiteBalanceValues},
    {0x0008, 0, 0, 1, "NikonFocus", "Focus", nullptr},
    {0x000A, 0, 0, 4, "NikonDigiZoom", "Digital Zoom", nullptr},
    {0x000B, 0, 0, 4, "NikonAdapter", "Lens Adapter", kV1AdapterValues},
    {0xFFFF, 0, 0, 1, "Unknown", "Nikon Unknown", nullptr},
};

const TagDef kNikonV2Tags[] = {
    {0x0001, 0, 0, 8, "NikonVersion", "Nikon Note Version", nullptr},
    {0x0002, 0, 0, 1, "NikonISOSetting", "ISO Setting", nullptr},
    {0x0003, 0, 0, 4, "NikonColor", "Color Mode", nullptr},
    {0x0004, 0, 0, 4, "NikonQuality", "Image Quality", nullptr},
    {0x0005, 0, 0, 4, "NikonWhiteBal", "White Balance", nullptr},
    {0x0006, 0, 0, 4, "NikonImgSharp", "Image Sharpening", nullptr},
    {0x0007, 0, 0, 4, "NikonFocus", "Focus Mode", nullptr},
    {0x0008, 0, 0, 4, "NikonFlash", "Flash Setting", nullptr},
    {0x000B, 0, 0, 1, "NikonWhiteBalBias", "White Balance Bias", nullptr},
    {0x0081, 0, 0, 4, "NikonImgAdjust", "Image Adjustment", nullptr},
    {0x0088, 0, 0, 1, "NikonAutoFocus", "Auto Focus Position", nullptr},
    {0x0092, 0, 0, 1, "NikonHueAdjust", "Hue Adjustment", nullptr},
    {0xFFFF, 0, 0, 1, "NikonUnknown", "Nikon Unknown", nullptr},
};

// Tells the layouts apart by the header and the version behind it. What matches neither version is
// read as a plain directory from the note's first byte.
DirectoryNode* readNikonNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    // The sum is made in 64 bits, so an offset near the top of the 32-bit range cannot wrap around
    // to the start of the file.
    const uint8_t* version = noteStartsWith(tiff, noteOffset, kNikonHeader, kNikonHeaderSize)
                                 ? dataAt(tiff, uint64_t(noteOffset) + kVersionField, 2)
                                 : nullptr;
    // The version is two bytes in a fixed order, whatever the byte order of the file.
    if (version && version[0] == kVersion1 && version[1] == 0)
        return readDirectory(data, noteOffset + kVersion1DirectoryStart, kNikonV1Tags, tiff);
    // A version 2 note is taken with whatever minor version it has, while version 1 needs a minor
    // version of 0.
    if (version && version[0] == kVersion2) return readVersion2(data, noteOffset, tiff);
    return readDirectory(data, noteOffset, kNikonTags, tiff);
}

// Version 1 properties are dealt with first and go no further, so the tests by tag below never see
// them.
void applyNikonRule(ExifProperty& property, ExifData&) {
    if (property.table == kNikonV1Tags) {
        if (property.tag == kNikonV1DigitalZoom) setV1DigitalZoom(property);
    } else if (isTag(property, kNikonV2Tags, kNikonV2Version)) {
        // Four characters are taken as they are; with fewer the text does not change, and the
        // result needs no check.
        setStoredText(property, kNoteVersionLength);
    } else if (property.tag == kNikonFocusDistance) {
        // This test and the next go by the tag alone, so they apply to plain and version 2 notes
        // alike.
        setFactor(property, " m", "N/A");
    } else if (property.tag == kNikonDigitalZoom) {
        setFactor(property, "", "None");
    }
}

}  // namespace exif
