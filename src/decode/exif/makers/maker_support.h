#pragma once

// What several maker notes share: header checks, TIFF contexts of their own, zoom texts and
// the value names that more than one maker uses.

#include <cstddef>
#include <cstdint>

#include "decode/exif/maker_notes.h"

namespace exif {

// Longest text a maker rule makes, unless the maker caps its texts lower.
constexpr size_t kMakerTextLength = 63;

// What Fujifilm notes begin with; Leica cameras built by Fujifilm write them too.
constexpr char kFujifilmHeader[] = "FUJIFILM";
constexpr size_t kFujifilmHeaderSize = 8;

// True when the note begins with the size bytes of header (zero bytes included).
bool noteStartsWith(const TiffContext& tiff, uint32_t noteOffset, const char* header, size_t size);

// Where the directory of a note starts: directoryStart bytes in when the note begins with its
// header, else at the note itself.
uint32_t directoryAfter(const TiffContext& tiff, uint32_t noteOffset, const char* header, size_t size,
                        uint32_t directoryStart);

// A TIFF context that starts offset bytes into tiff, with its own byte order; the end stays.
// The caller has checked that offset lies inside. Offsets from there are the note's own, which
// no move of the note puts out of place.
TiffContext contextAt(const TiffContext& tiff, uint32_t offset, bool bigEndian);
// The same TIFF read in another byte order.
TiffContext inByteOrder(const TiffContext& tiff, bool bigEndian);

// "x%.1f" of n / d, the zoom factor; "None" when there is no factor to give.
void setZoomText(ExifProperty& property, uint32_t numerator, uint32_t denominator);

// The first length bytes of the property's data as its text (a version such as "0210");
// false when they are not there.
bool setStoredText(ExifProperty& property, uint32_t length);

// "%03u-%04u": the folder and file numbers of a picture number.
void setImageNumberText(ExifProperty& property);

// A property of this maker table holding this tag.
inline bool isTag(const ExifProperty& property, const TagDef* table, uint16_t tag) {
    return property.table == table && property.tag == tag;
}

extern const ValueName kOffOnValues[];
extern const ValueName kNormalLowHighValues[];  // 0 normal, 1 low, 2 high

// Shared by Panasonic and Leica, whose cameras are built alike.
extern const ValueName kPanasonicQualityValues[];
extern const ValueName kPanasonicWhiteBalanceValues[];
extern const ValueName kPanasonicFocusAreaValues[];
extern const ValueName kPanasonicMacroValues[];
extern const ValueName kPanasonicShootingModeValues[];
extern const ValueName kPanasonicFlashBiasValues[];

// The focus-area entry is two bytes; their order in the file does not change their meaning.
void setFocusAreaText(ExifProperty& property);

}  // namespace exif
