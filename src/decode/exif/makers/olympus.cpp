// Olympus maker notes: one directory after an "OLYMP" header (or at the note itself) in the
// file's byte order.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr char kOlympusHeader[] = "OLYMP";
constexpr size_t kOlympusHeaderSize = 6;  // with its zero byte
// Two more than the header size, so the directory does not follow the header at once and
// directoryAfter needs both numbers.
constexpr uint32_t kOlympusDirectoryStart = 8;

enum OlympusTag : uint16_t {
    kOlympusImageNumber = 0x0008,
    kOlympusShootingMode = 0x0200,
    kOlympusDigitalZoom = 0x0204,
};

struct ShootingField {
    const char* name;
    const char* description;
};

// The three numbers of the shooting-mode entry, in their order.
const ShootingField kShootingFields[] = {
    {"OlympusPicMode", "Picture Mode"},
    {"OlympusSeqNum", "Sequence Number"},
    {"OlympusPanDir", "Panoramic Direction"},
};
constexpr uint32_t kShootingFieldCount = 3;

// The -1 row comes last and carries the text for a number that no row before it names.
const ValueName kQualityValues[] = {{1, "SQ"}, {2, "HQ"}, {3, "SHQ"}, {4, "RAW"}, {-1, "Unknown"}};

const ValueName kMacroValues[] = {{0, "Normal"}, {1, "Macro"}, {2, "Super Macro"}, {-1, "Unknown"}};

// Splits the entry into three child properties, one for each row of kShootingFields. It asks
// propertyData for 4 * 3 = 12 bytes; a null result, or a type whose size is not 4, leaves the
// entry without children.
void decodeShootingMode(ExifProperty& property, ExifData& data) {
    const uint8_t* values = propertyData(property, 4 * kShootingFieldCount);
    if (!values || fieldType(property.type).size != 4) return;
    for (uint32_t i = 0; i < kShootingFieldCount; ++i) {
        uint32_t value = read32(values + 4 * i, property.tiff.bigEndian);
        // The children get no table and share the parent's tag, so no table row can name them;
        // name, description and level are set by hand below.
        ExifProperty* child = insertChild(data, property, property.tag, value, nullptr);
        if (!child) return;
        child->name = kShootingFields[i].name;
        child->description = kShootingFields[i].description;
        child->level = kLevelHidden;
    }
}

void setDigitalZoom(ExifProperty& property) {
    uint32_t n = 0, d = 0;
    if (!readRational(property, n, d)) return;
    // Equal numbers mean a factor of 1, as in 100/100, so there is no zoom to show. 0/0 takes this
    // branch too.
    if (n == d)
        setText(property, "None");
    else
        setZoomText(property, n, d);
}

}  // namespace

// The address of this table also marks a property as an Olympus one, because applyOlympusRule
// compares property.table with it. A copy of the table would not match.
const TagDef kOlympusTags[] = {
    {0x0200, 0, 0, 1, "OlympusShootMode", "Shooting Mode", nullptr},
    {0x0201, 0, 0, 4, "OlympusQuality", "Compression Setting", kQualityValues},
    {0x0202, 0, 0, 4, "OlympusMacroMode", "Macro Mode", kMacroValues},
    {0x0204, 0, 0, 1, "OlympusDigiZoom", "Digital Zoom", nullptr},
    {0x0207, 0, 0, 1, "FirmwareVer", "Firmware Version", nullptr},
    {0x0208, 0, 0, 1, "OlympusPicInfo", "Picture Info", nullptr},
    {0x0209, 0, 0, 1, "OlympusCameraID", "Camera ID", nullptr},
    {0xFFFF, 0, 0, 1, "Unknown", "Olympus Unknown", nullptr},
};

DirectoryNode* readOlympusNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    uint32_t directory = directoryAfter(tiff, noteOffset, kOlympusHeader, kOlympusHeaderSize, kOlympusDirectoryStart);
    return readDirectory(data, directory, kOlympusTags, tiff);
}

void applyOlympusRule(ExifProperty& property, ExifData& data) {
    // A tag number has its meaning only within its table: 0x0200 is a Sanyo tag as well.
    if (property.table != kOlympusTags) return;
    switch (property.tag) {
    case kOlympusImageNumber: setImageNumberText(property); break;
    case kOlympusShootingMode: decodeShootingMode(property, data); break;
    case kOlympusDigitalZoom: setDigitalZoom(property); break;
    default: break;
    }
}

}  // namespace exif
