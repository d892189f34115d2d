// Casio maker notes: one directory in the file's byte order, either at the note itself or, in
// the later layout, after a "QVC" header.
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

// The literal's own terminator makes this array seven bytes long, and a string length function
// would stop after three, so the length to compare comes from kQvcHeaderSize.
constexpr char kQvcHeader[] = "QVC\0\0\0";
// Three letters and three zero bytes; the directory follows directly.
constexpr size_t kQvcHeaderSize = 6;

const ValueName kRecordingModeValues[] = {
    {1, "Single Shutter"}, {2, "Panorama"}, {3, "Night Scene"}, {4, "Portrait"}, {5, "Landscape"}, {-1, "Unknown"}};

const ValueName kQualityValues[] = {{1, "Economy"}, {2, "Normal"}, {3, "Fine"}, {-1, "Unknown"}};

const ValueName kFocusingModeValues[] = {{2, "Macro"}, {3, "Auto"}, {4, "Manual"}, {5, "Infinity"}, {-1, "Unknown"}};

const ValueName kFlashModeValues[] = {{1, "Auto"}, {2, "On"}, {3, "Off"}, {4, "Red-Eye Reduction"}, {-1, "Unknown"}};

// Only 11, 13 and 15 have names; the even numbers between them have no rows.
const ValueName kFlashIntensityValues[] = {{11, "Weak"}, {13, "Normal"}, {15, "Strong"}, {-1, "Unknown"}};

// The manual setting is 129, far from the run of 1 to 5, so do not renumber it to close the gap.
const ValueName kWhiteBalanceValues[] = {
    {1, "Auto"}, {2, "Tungsten"}, {3, "Daylight"}, {4, "Fluorescent"}, {5, "Shade"}, {129, "Manual"}, {-1, "Unknown"}};

const ValueName kSharpnessValues[] = {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}, {-1, "Unknown"}};

// Two camera generations count sensitivity differently.
const ValueName kSensitivityValues[] = {
    {64, "Normal"}, {80, "Normal"}, {100, "High"}, {125, "+1.0"}, {244, "+3.0"}, {250, "+2.0"}, {-1, "Unknown"}};

}  // namespace

// For notes without the "QVC" header. Its tags lie far below those of kCasioQvcTags, so neither
// table can name the other layout's entries.
const TagDef kCasioTags[] = {
    {0x0001, 0, 0, 4, "CasioRecord", "Recording Mode", kRecordingModeValues},
    {0x0002, 0, 0, 4, "CasioQuality", "Quality Setting", kQualityValues},
    {0x0003, 0, 0, 4, "CasioFocus", "Focusing Mode", kFocusingModeValues},
    {0x0004, 0, 0, 4, "CasioFlash", "Flash Mode", kFlashModeValues},
    {0x0005, 0, 0, 4, "CasioIntensity", "Flash Intensity", kFlashIntensityValues},
    {0x0006, 0, 0, 8, "CasioDistance", "Object Distance", nullptr},
    {0x0007, 0, 0, 4, "CasioWhiteB", "White Balance", kWhiteBalanceValues},
    {0x000A, 0, 0, 1, "CasioDZoom", "Digital Zoom", nullptr},
    {0x000B, 0, 0, 4, "CasioSharp", "Sharpness", kSharpnessValues},
    {0x000C, 0, 0, 4, "CasioContrast", "Contrast", kNormalLowHighValues},
    {0x000D, 0, 0, 4, "CasioSaturate", "Saturation", kNormalLowHighValues},
    {0x0014, 0, 0, 4, "CasioSensitive", "Sensitivity", kSensitivityValues},
    {0xFFFF, 0, 0, 1, "CasioUnknown", "Casio Unknown", nullptr},
};

const TagDef kCasioQvcTags[] = {
    {0x2001, 0, 0, 1, "CasioASCII1", "Casio ASCII Val 1", nullptr},
    {0x2002, 0, 0, 1, "CasioASCII2", "Casio ASCII Val 2", nullptr},
    {0x3006, 0, 0, 1, "CasioASCII3", "Casio ASCII Val 3", nullptr},
    {0xFFFF, 0, 0, 1, "CasioUnknown", "Casio Unknown", nullptr},
};

// The header alone decides the layout, and with it both the start of the directory and the table
// used for its tags.
DirectoryNode* readCasioNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    if (!noteStartsWith(tiff, noteOffset, kQvcHeader, kQvcHeaderSize))
        return readDirectory(data, noteOffset, kCasioTags, tiff);
    // Only the start moves past the header: a note at 1000 has its directory at 1006. The file's
    // context is passed on unchanged, so the byte order stays that of the file.
    DirectoryNode* directory = readDirectory(data, noteOffset + kQvcHeaderSize, kCasioQvcTags, tiff);
    // The warning is given on this path whether or not the read succeeded, and what was read is
    // still returned: with just three named tags the result is partial, not rejected.
    warn("Casio maker note version not supported");
    return directory;
}

}  // namespace exif
