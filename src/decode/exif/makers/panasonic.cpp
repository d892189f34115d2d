// Panasonic maker notes: a "Panasonic" header, then a directory chain with offsets from the
// TIFF start.
#include "decode/exif/exif_internal.h"
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

// Nine letters and three zero bytes make the 12 bytes that are compared; the closing zero of the
// literal itself is a thirteenth and stays out.
constexpr char kPanasonicHeader[] = "Panasonic\0\0\0";
constexpr size_t kPanasonicHeaderSize = 12;

enum PanasonicTag : uint16_t {
    kPanasonicWhiteBalance = 0x0003,
    kPanasonicSpotMode = 0x000F,
};

const ValueName kStabilizerValues[] = {{2, "On, Mode 1"}, {3, "Off"}, {4, "On, Mode 2"}, {-1, "Unknown"}};

const ValueName kAudioValues[] = {{1, "Yes"}, {2, "No"}, {-1, "Unknown"}};

// With just these two rows, 0 is the one value with a name of its own, and the closing -1 row
// gives "Adjusted" instead of the usual "Unknown".
const ValueName kWhiteBalanceAdjustValues[] = {{0, "None"}, {-1, "Adjusted"}};

const ValueName kColorEffectValues[] = {
    {1, "Off"}, {2, "Warm"}, {3, "Cool"}, {4, "Black and White"}, {5, "Sepia"}, {-1, "Unknown"}};

}  // namespace

// Rows are in ascending tag order with 0xFFFF last. applyPanasonicRule recognises its properties
// by the address of this table.
const TagDef kPanasonicTags[] = {
    {0x0001, 0, 0, 4, "PanasonicQuality", "Image Quality", kPanasonicQualityValues},
    {0x0003, 0, 0, 4, "PanasonicWhiteB", "White Balance", kPanasonicWhiteBalanceValues},
    {0x000F, 0, 0, 4, "PanasonicSpotMode", "Spot Mode", kPanasonicFocusAreaValues},
    {0x001A, 0, 0, 4, "PanasonicOIS", "Image Stabilizer", kStabilizerValues},
    {0x001C, 0, 0, 4, "PanasonicMacroMode", "Macro Mode", kPanasonicMacroValues},
    {0x001F, 0, 0, 4, "PanasonicShootMode", "Shooting Mode", kPanasonicShootingModeValues},
    {0x0020, 0, 0, 4, "PanasonicAudio", "Audio", kAudioValues},
    {0x0023, 0, 0, 1, "PanasonicWBAdjust", "White Balance Adjust", kWhiteBalanceAdjustValues},
    {0x0024, 0, 0, 4, "PanasonicFlashBias", "Flash Bias", kPanasonicFlashBiasValues},
    {0x0028, 0, 0, 4, "PanasonicColorEffect", "Color Effect", kColorEffectValues},
    {0xFFFF, 0, 0, 1, "PanasonicUnknown", "Panasonic Unknown", nullptr},
};

DirectoryNode* readPanasonicNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    // The header is required here: without it no directory is read, and the caller gets a null
    // node after the warning.
    if (!noteStartsWith(tiff, noteOffset, kPanasonicHeader, kPanasonicHeaderSize)) {
        warn("Maker note format not supported");
        return nullptr;
    }
    // The first directory follows the header directly, so a note at offset 1000 has it at 1012.
    return readChain(data, noteOffset + kPanasonicHeaderSize, kPanasonicTags, tiff);
}

void applyPanasonicRule(ExifProperty& property, ExifData&) {
    // Tags 0x0003 and 0x000F have these meanings in this table only, so properties of other tables
    // are left alone.
    if (property.table != kPanasonicTags) return;
    if (property.tag == kPanasonicWhiteBalance) overrideStandard(property, kTagWhiteBalance);
    if (property.tag == kPanasonicSpotMode) setFocusAreaText(property);
}

}  // namespace exif
