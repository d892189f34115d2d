// Leica maker notes: cameras built by Fujifilm write a Fujifilm note, the others a directory
// chain after a "LEICA" header (or none) in the file's byte order.
#include "decode/exif/exif_internal.h"
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

constexpr char kLeicaHeader[] = "LEICA";
// Counts the letters only, without the literal's terminator, so the bytes that follow them in the
// note do not affect the match.
constexpr size_t kLeicaHeaderSize = 5;
// Five letters and three more bytes put the directory at offset 8 from the note's start.
constexpr uint32_t kLeicaDirectoryStart = 8;  // after the header and its version bytes

// These repeat tag numbers from kLeicaTags for use in applyLeicaRule; change both together.
enum LeicaTag : uint16_t {
    kLeicaWhiteBalance = 0x0003,
    kLeicaSpotFocus = 0x000F,
    kLeicaContrast = 0x002C,
};

const ValueName kFocusModeValues[] = {
    {1, "Auto"}, {2, "Manual"}, {4, "Auto, Focus Button"}, {5, "Auto, Continuous"}, {-1, "Unknown"}};

}  // namespace

const TagDef kLeicaTags[] = {
    {0x0001, 0, 0, 4, "LeicaCompress", "Compression Rate", kPanasonicQualityValues},
    {0x0003, 0, 0, 4, "LeicaWhiteBal", "White Balance", kPanasonicWhiteBalanceValues},
    {0x0007, 0, 0, 4, "LeicaFocusMode", "Focus Mode", kFocusModeValues},
    {0x000F, 0, 0, 4, "LeicaSpotAF", "Spot Autofocus", kPanasonicFocusAreaValues},
    {0x001C, 0, 0, 4, "LeicaMacro", "Macro Mode", kPanasonicMacroValues},
    {0x001F, 0, 0, 4, "LeicaAperture", "Aperture Mode", kPanasonicShootingModeValues},
    {0x0024, 0, 0, 4, "LeicaFlashEV", "Flash Compensation", kPanasonicFlashBiasValues},
    {0x002C, 0, 0, 4, "LeicaContrast", "Contrast", kNormalLowHighValues},
    {0xFFFF, 0, 0, 1, "LeicaUnknown", "Leica Unknown", nullptr},
};

DirectoryNode* readLeicaNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    // This test must come first: a Leica note may lack a header, so a Fujifilm header would
    // otherwise be taken for the start of a directory.
    if (noteStartsWith(tiff, noteOffset, kFujifilmHeader, kFujifilmHeaderSize))
        return readFujifilmNote(data, noteOffset, tiff);
    uint32_t directory = directoryAfter(tiff, noteOffset, kLeicaHeader, kLeicaHeaderSize, kLeicaDirectoryStart);
    return readChain(data, directory, kLeicaTags, tiff);
}

// Mirrors the choice made in readLeicaNote, since both kinds of note end up here.
void applyLeicaRule(ExifProperty& property, ExifData& data) {
    // The table's address shows which reader made the property. Tag numbers alone would not do, as
    // the two tables are numbered independently. Anything not from kLeicaTags goes to the Fujifilm
    // rule, which checks for its own table in turn.
    if (property.table != kLeicaTags) {
        applyFujifilmRule(property, data);
        return;
    }
    // Only three tags need more than their table row; the rest keep the text they already have.
    switch (property.tag) {
    case kLeicaWhiteBalance: overrideStandard(property, kTagWhiteBalance); break;
    case kLeicaContrast: overrideStandard(property, kTagContrast); break;
    case kLeicaSpotFocus: setFocusAreaText(property); break;
    default: break;
    }
}

}  // namespace exif
