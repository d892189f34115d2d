// Fujifilm maker notes: a "FUJIFILM" header and a little-endian directory whose position, and
// the offsets inside it, count from the start of the note. Older notes are a plain directory.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr uint32_t kDirectoryPositionField = 8;  // 16-bit, little-endian, from the note start
constexpr uint16_t kFujiVersion = 0x0000;
constexpr uint32_t kVersionBytes = 4;

const ValueName kSharpnessValues[] = {
    {1, "Soft"}, {2, "Soft"}, {3, "Normal"}, {4, "Hard"}, {5, "Hard"},
    {130, "Medium Soft"}, {132, "Medium Hard"}, {-1, "Unknown"}};

const ValueName kWhiteBalanceValues[] = {
    {0, "Auto"},
    {256, "Daylight"},
    {512, "Cloudy"},
    {768, "Daylight Fluorescent"},
    {769, "Day White Fluorescent"},
    {770, "White Fluorescent"},
    {1024, "Incandescent"},
    {3840, "Custom"},
    {-1, "Unknown"}};

// Saturation and contrast share their steps.
const ValueName kToneValues[] = {{0, "Normal"}, {256, "High"}, {512, "Low"}, {768, "Black and White"}, {-1, "Unknown"}};

const ValueName kFlashModeValues[] = {{0, "Auto"}, {1, "On"}, {2, "Off"}, {3, "Red-Eye Reduction"}, {-1, "Unknown"}};

const ValueName kFocusModeValues[] = {{0, "Auto"}, {1, "Manual"}, {-1, "Unknown"}};

const ValueName kPictureModeValues[] = {
    {0, "Auto"},
    {1, "Portrait"},
    {2, "Landscape"},
    {4, "Sports"},
    {5, "Night"},
    {6, "Program AE"},
    {256, "Aperture Priority AE"},
    {512, "Shutter Priority AE"},
    {768, "Manual Exposure"},
    {-1, "Unknown"}};

const ValueName kBlurValues[] = {{0, "No Blur Warning"}, {1, "Blur Warning"}, {-1, "Unknown"}};

const ValueName kFocusValues[] = {{0, "Good Focus"}, {1, "Out of Focus"}, {-1, "Unknown"}};

const ValueName kExposureValues[] = {{0, "Good Exposure"}, {1, "Bad Exposure"}, {-1, "Unknown"}};

}  // namespace

const TagDef kFujifilmTags[] = {
    {0x0000, 0, 0, 2, "FujiVersion", "Maker Note Version", nullptr},
    {0x1000, 0, 0, 1, "FujiQuality", "Quality Setting", nullptr},
    {0x1001, 0, 0, 4, "FujiSharpness", "Sharpness", kSharpnessValues},
    {0x1002, 0, 0, 4, "FujiWhiteBal", "White Balance", kWhiteBalanceValues},
    {0x1003, 0, 0, 4, "FujiColor", "Chroma Saturation", kToneValues},
    {0x1004, 0, 0, 4, "FujiTone", "Contrast", kToneValues},
    {0x1010, 0, 0, 4, "FujiFlashMode", "Flash Mode", kFlashModeValues},
    {0x1011, 0, 0, 1, "FujiFlashStrength", "Flash Strength", nullptr},
    {0x1020, 0, 0, 4, "FujiMacro", "Macro Mode", kOffOnValues},
    {0x1021, 0, 0, 4, "FujiFocusMode", "Focus Mode", kFocusModeValues},
    {0x1030, 0, 0, 4, "FujiSlowSync", "Slow Synchro Mode", kOffOnValues},
    {0x1031, 0, 0, 4, "FujiPicMode", "Picture Mode", kPictureModeValues},
    {0x1100, 0, 0, 4, "FujiBracket", "Continuous/Bracketing Mode", kOffOnValues},
    {0x1300, 0, 0, 4, "FujiBlurWarn", "Blur Status", kBlurValues},
    {0x1301, 0, 0, 4, "FujiFocusWarn", "Focus Status", kFocusValues},
    {0x1302, 0, 0, 4, "FujiAEWarn", "Auto Exposure Status", kExposureValues},
    {0xFFFF, 0, 0, 1, "FujiUnknown", "Fuji Unknown", nullptr},
};

DirectoryNode* readFujifilmNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    if (!noteStartsWith(tiff, noteOffset, kFujifilmHeader, kFujifilmHeaderSize))
        return readDirectory(data, noteOffset, kFujifilmTags, tiff);
    const uint8_t* position = dataAt(tiff, uint64_t(noteOffset) + kDirectoryPositionField, 2);
    if (!position) return nullptr;
    // The camera writes the note as a little TIFF of its own, whatever the file around it.
    TiffContext note = contextAt(tiff, noteOffset, false);
    return readDirectory(data, read16(position, false), kFujifilmTags, note);
}

void applyFujifilmRule(ExifProperty& property, ExifData&) {
    // Four characters, such as 0130, as the camera wrote them.
    if (isTag(property, kFujifilmTags, kFujiVersion) && property.count == kVersionBytes)
        setStoredText(property, kVersionBytes);
}

}  // namespace exif
