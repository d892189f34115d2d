// Helpers and value names that more than one maker note uses.
#include "decode/exif/makers/maker_support.h"

#include <cstring>

namespace exif {

// A null from dataAt counts as no match, so memcmp never gets a null pointer.
bool noteStartsWith(const TiffContext& tiff, uint32_t noteOffset, const char* header, size_t size) {
    const uint8_t* note = dataAt(tiff, noteOffset, size);
    return note && std::memcmp(note, header, size) == 0;
}

// With the note at 100 and directoryStart 8, a matching header gives 108 and a missing one gives
// 100. The result does not tell the caller which case it was.
uint32_t directoryAfter(const TiffContext& tiff, uint32_t noteOffset, const char* header, size_t size,
                        uint32_t directoryStart) {
    return noteStartsWith(tiff, noteOffset, header, size) ? noteOffset + directoryStart : noteOffset;
}

// The shift of tiff goes into the new start, and the new context does not take it over, so it is
// not applied twice. The cast keeps the sum signed and 64 bits wide. Nothing is checked here.
TiffContext contextAt(const TiffContext& tiff, uint32_t offset, bool bigEndian) {
    return TiffContext{tiff.start + (tiff.shift + int64_t(offset)), tiff.end, bigEndian};
}

// Works on a copy, so the start, end and shift stay the same and the caller's context keeps its
// order.
TiffContext inByteOrder(const TiffContext& tiff, bool bigEndian) {
    TiffContext reordered = tiff;
    reordered.bigEndian = bigEndian;
    return reordered;
}

// 15 / 10 gives "x1.5". A zero numerator is still a factor here and gives "x0.0", so a caller that
// wants "None" for it has to test first, as setV1DigitalZoom does.
void setZoomText(ExifProperty& property, uint32_t numerator, uint32_t denominator) {
    if (denominator == 0)
        setText(property, "None");
    else
        setTextFormat(property, kMakerTextLength, "x%.1f", double(numerator) / double(denominator));
}

// The count is compared before the data is asked for. On failure the property's text stays as it
// was.
bool setStoredText(ExifProperty& property, uint32_t length) {
    const uint8_t* bytes = property.count >= length ? propertyData(property, length) : nullptr;
    if (!bytes) return false;
    setText(property, reinterpret_cast<const char*>(bytes), length);
    return true;
}

// 1001234 gives "100-1234": the last four digits are the file, the rest the folder. A folder above
// 999 simply prints wider.
void setImageNumberText(ExifProperty& property) {
    constexpr uint32_t kFilesPerFolder = 10000;
    setTextFormat(property, kMakerTextLength, "%03u-%04u", property.value / kFilesPerFolder,
                  property.value % kFilesPerFolder);
}

// The tables are handed over without a length, so the row with key -1 has to stay last; it holds
// the text for values not listed before it.
const ValueName kOffOnValues[] = {{0, "Off"}, {1, "On"}, {-1, "Unknown"}};

const ValueName kNormalLowHighValues[] = {{0, "Normal"}, {1, "Low"}, {2, "High"}, {-1, "Unknown"}};

const ValueName kPanasonicQualityValues[] = {
    {2, "High"}, {3, "Normal"}, {6, "Very High"}, {7, "Raw"}, {9, "Motion Picture"}, {-1, "Unknown"}};

const ValueName kPanasonicWhiteBalanceValues[] = {
    {1, "Auto"},  {2, "Daylight"}, {3, "Cloudy"},          {4, "Halogen"}, {5, "Manual"},
    {8, "Flash"}, {10, "Black and White"}, {11, "Manual"}, {12, "Shade"},  {-1, "Unknown"}};

// Keys are the first byte plus 256 times the second.
const ValueName kPanasonicFocusAreaValues[] = {
    {1, "Spot Focusing"},        {16, "1-Area"},           {32, "Auto or Face Detect"},
    {64, "Face Detect"},         {256, "9-Area"},          {257, "5-Area"},
    {288, "3-Area (Left)"},      {544, "3-Area (Center)"}, {800, "3-Area (Right)"},
    {4096, "3-Area (High Speed)"}, {4112, "1-Area (High Speed)"}, {-1, "Unknown"}};

const ValueName kPanasonicMacroValues[] = {{1, "On"}, {2, "Off"}, {257, "Tele-Macro"}, {-1, "Unknown"}};

const ValueName kPanasonicShootingModeValues[] = {
    {1, "Normal"},           {2, "Portrait"},           {3, "Scenery"},          {4, "Sports"},
    {5, "Night Portrait"},   {6, "Program"},            {7, "Aperture Priority"}, {8, "Shutter Priority"},
    {9, "Macro"},            {11, "Manual"},            {13, "Panning"},         {14, "Simple"},
    {18, "Fireworks"},       {19, "Party"},             {20, "Snow"},            {21, "Night Scenery"},
    {22, "Food"},            {23, "Baby"},              {24, "Soft Skin"},       {25, "Candlelight"},
    {26, "Starry Night"},    {27, "High Sensitivity"},  {28, "Panorama Assist"}, {29, "Underwater"},
    {30, "Beach"},           {31, "Aerial Photo"},      {32, "Sunset"},          {33, "Pet"},
    {-1, "Unknown"}};

// Thirds of a stop, stored as a signed 16-bit number.
const ValueName kPanasonicFlashBiasValues[] = {
    {65530, "-2 EV"},     {65531, "-1 2/3 EV"}, {65532, "-1 1/3 EV"}, {65533, "-1 EV"},
    {65534, "-2/3 EV"},   {65535, "-1/3 EV"},   {0, "0 EV"},          {1, "+1/3 EV"},
    {2, "+2/3 EV"},       {3, "+1 EV"},         {4, "+1 1/3 EV"},     {5, "+1 2/3 EV"},
    {6, "+2 EV"},         {-1, "Unknown"}};

// An entry of another type or count keeps the text it has.
void setFocusAreaText(ExifProperty& property) {
    if ((property.type != kTypeByte && property.type != kTypeUndefined) || property.count != 2 || !property.field)
        return;
    // The bytes are taken one by one, so the context's byte order plays no part. Bytes 32 and 1
    // give 32 + 256 = 288, "3-Area (Left)".
    setText(property, valueNameText(kPanasonicFocusAreaValues, property.field[0] | property.field[1] << 8));
}

}  // namespace exif
