// Minolta maker notes: a directory chain in the file's byte order whose camera-settings
// entries hold records of big-endian 32-bit fields.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "decode/exif/exif_internal.h"
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

// Notes that begin like this are refused by readMinoltaNote.
constexpr char kOldNoteHeader[] = "+M";
constexpr size_t kOldNoteHeaderSize = 3;  // with its zero byte
// The note has no signature to test, so a plausible entry count stands in for one. Both limits are
// themselves accepted.
constexpr uint16_t kMinimumEntries = 2;
constexpr uint16_t kMaximumEntries = 255;

enum MinoltaTag : uint16_t {
    kMinoltaMakerType = 0x0000,
    kMinoltaSettings1 = 0x0001,
    kMinoltaSettings3 = 0x0003,
};

constexpr uint32_t kMakerTypeLength = 4;
// Sizes in bytes of the records that can be decoded by field: 156 is 39 fields, 224 is 56 and 228
// is 57. Another size gets raw fields without names.
constexpr uint64_t kSettings1Size = 156;
constexpr uint64_t kSettings3Size = 224;
constexpr uint64_t kSettings3LongSize = 228;
constexpr uint64_t kFieldSize = 4;

// The fields of the camera-settings record.
enum SettingsField : uint16_t {
    // A number is the field's place in the record, counted in steps of four bytes from 0, and also
    // its tag in kMinoltaSettingsTags. kDate, 21, starts at byte 84.
    kExposureProgram = 1,
    kFlashMode = 2,
    kWhiteBalance = 3,
    kDriveMode = 6,
    kMeteringMode = 7,
    kFilmSpeed = 8,
    kExposureTime = 9,
    kAperture = 10,
    kExposureCompensation = 13,
    kBracketStep = 14,
    kIntervalTime = 16,
    kIntervalPictures = 17,
    kFocalLength = 18,
    kFocusDistance = 19,
    kFlashFired = 20,
    kDate = 21,
    kTime = 22,
    kMaxAperture = 23,
    kSequence = 27,
    // These three have no row of their own in kMinoltaSettingsTags, but applyFieldRule still gives
    // them a text.
    kUnnamed28 = 28,
    kUnnamed29 = 29,
    kUnnamed30 = 30,
    kSaturation = 31,
    kContrast = 32,
    kSharpness = 33,
    kScene = 34,
    kFlashCompensation = 35,
    kModel = 37,
    kIntervalMode = 38,
    // From here on the fields lie beyond byte 156, so the record of kMinoltaSettings1 does not
    // have them and their slots in the index stay null.
    kColorFilter = 41,
    kInternalFlash = 43,
    kFocusX = 45,
    kFocusY = 46,
    kFocusZone = 47,
    kFocusMode = 48,
    kFocusArea = 49,
    kBracketMode = 50,
};

// One camera model writes a field too many: from its record on, the field at this byte is
// left out and the later ones move down by one.
constexpr uint32_t kModelWithExtraField = 5;
// Byte 204 is place 51. Once it is dropped, byte 208 becomes field 51, the data imprint.
constexpr uint64_t kExtraFieldByte = 204;

// Stored values that markUnusedFields compares with. They have to agree with the keys of the value
// tables: 4 is "Bracketing" in kDriveModeValues.
constexpr uint32_t kBracketingDrive = 4;
constexpr uint32_t kManualFocus = 1;
constexpr uint32_t kFlashDidFire = 1;
constexpr uint32_t kProgramExposure = 0;
constexpr uint32_t kTimeLapse = 1;
// A value of the standard Exif exposure mode, not of a Minolta field.
constexpr uint32_t kManualExposureMode = 1;
constexpr uint32_t kNeutralStep = 3;
// Steps are thirds of a stop, so a stored 0 stands for -2 EV.
constexpr uint32_t kNeutralCompensation = 6;

constexpr size_t kFieldTextLength = 15;
constexpr size_t kTimeTextLength = 9;
// The longest known record has 57 fields, numbered 0 to 56.
constexpr uint16_t kFieldSlots = 64;  // more than the longest record has

const ValueName kExposureProgramValues[] = {
    {0, "Program"}, {1, "Aperture Priority"}, {2, "Shutter Priority"}, {3, "Manual"}, {-1, "Unknown"}};

const ValueName kFlashModeValues[] = {
    {0, "Fill Flash"}, {1, "Red-Eye Reduction"}, {2, "Rear Flash Sync"}, {3, "Wireless"}, {-1, "Unknown"}};

// Keys have gaps; 4 or 6, for instance, falls to "Unknown".
const ValueName kWhiteBalanceValues[] = {
    {0, "Auto"},        {1, "Daylight"},      {2, "Cloudy"},  {3, "Tungsten"}, {5, "Custom"},
    {7, "Fluorescent"}, {8, "Fluorescent 2"}, {11, "Custom 2"}, {12, "Custom 3"}, {-1, "Unknown"}};

const ValueName kImageSizeValues[] = {{0, "Full"}, {1, "1600x1200"}, {2, "1280x960"}, {3, "640x480"}, {-1, "Unknown"}};

const ValueName kQualityValues[] = {
    {0, "Raw"}, {1, "Super Fine"}, {2, "Fine"}, {3, "Standard"}, {4, "Economy"}, {5, "Extra Fine"}, {-1, "Unknown"}};

const ValueName kDriveModeValues[] = {
    {0, "Single"},   {1, "Continuous"},     {2, "Self-Timer"},    {4, "Bracketing"},
    {5, "Interval"}, {6, "UHS Continuous"}, {7, "HS Continuous"}, {-1, "Unknown"}};

const ValueName kMeteringModeValues[] = {{0, "Multi-Segment"}, {1, "Center Weighted"}, {2, "Spot"}, {-1, "Unknown"}};

const ValueName kDigitalZoomValues[] = {{0, "Off"}, {1, "Electronic Magnification"}, {2, "x2"}, {-1, "Unknown"}};

const ValueName kBracketStepValues[] = {{0, "1/3 EV"}, {1, "2/3 EV"}, {2, "1 EV"}, {-1, "Unknown"}};

const ValueName kFiredValues[] = {{0, "Did Not Fire"}, {1, "Fired"}, {-1, "Unknown"}};

const ValueName kSharpnessValues[] = {{0, "Hard"}, {1, "Normal"}, {2, "Soft"}, {-1, "Unknown"}};

const ValueName kSceneValues[] = {
    {0, "Normal"}, {1, "Portrait"}, {2, "Text"}, {3, "Night Portrait"}, {4, "Sunset"}, {5, "Sports Action"},
    {-1, "Unknown"}};

const ValueName kIsoValues[] = {{0, "100"}, {1, "200"}, {2, "400"}, {3, "800"}, {4, "Auto"}, {5, "64"}, {-1, "Unknown"}};

// Some models store the same number, so one text has to name several of them.
const ValueName kModelValues[] = {
    {0, "DiMAGE 7, X1, X21 or X31"}, {1, "DiMAGE 5"},  {2, "DiMAGE S304"}, {3, "DiMAGE S404"},
    {4, "DiMAGE 7i"},                {5, "DiMAGE 7Hi"}, {6, "DiMAGE A1"},  {7, "DiMAGE A2 or S414"},
    {-1, "Unknown"}};

const ValueName kIntervalModeValues[] = {{0, "Still Image"}, {1, "Time-Lapse Movie"}, {-1, "Unknown"}};

const ValueName kFolderValues[] = {{0, "Standard Form"}, {1, "Data Form"}, {-1, "Unknown"}};

const ValueName kColorModeValues[] = {
    {0, "Natural Color"}, {1, "Black and White"}, {2, "Vivid Color"}, {3, "Solarization"}, {4, "Adobe RGB"},
    {-1, "Unknown"}};

const ValueName kFocusZoneValues[] = {
    {0, "None"},   {1, "Center"},      {2, "Top"},    {3, "Top Right"}, {4, "Right"}, {5, "Bottom Right"},
    {6, "Bottom"}, {7, "Bottom Left"}, {8, "Left"},   {9, "Top Left"},  {-1, "Unknown"}};

const ValueName kFocusModeValues[] = {{0, "Auto"}, {1, "Manual"}, {-1, "Unknown"}};

const ValueName kFocusAreaValues[] = {{0, "Wide Focus (Normal)"}, {1, "Spot Focus"}, {-1, "Unknown"}};

const ValueName kBracketModeValues[] = {
    {0, "Exposure"}, {1, "Contrast"}, {2, "Saturation"}, {3, "Filter"}, {-1, "Unknown"}};

const ValueName kDataImprintValues[] = {
    {0, "None"}, {1, "YYYY/MM/DD"}, {2, "MM/DD/HH:MM"}, {3, "Text"}, {4, "Text + ID"}, {-1, "Unknown"}};

// The camera keeps the film speed in 16 bits.
double wrapTo16Bits(double value) { return std::isfinite(value) ? std::fmod(std::floor(value), 65536.0) : 0.0; }

// Eight steps make one stop, counted from 48 for one second. 40 gives 2^1, "2.0", and 80 gives
// 2^4, "1/16".
void setExposureTime(ExifProperty& field) {
    constexpr uint32_t kOneSecond = 48;
    constexpr uint32_t kFractionsFrom = 56;
    double seconds = std::pow(2.0, std::fabs(double(kOneSecond) - double(field.value)) / 8.0);
    // The floor comes first because %.0f would round: 83 gives 2^4.375, about 20.7, and so "1/20"
    // instead of "1/21".
    if (field.value >= kFractionsFrom)
        setTextFormat(field, kFieldTextLength, "1/%.0f", std::floor(seconds));
    else
        setTextFormat(field, kFieldTextLength, "%0.1f", seconds);
}

// 3 gives "-1.0 EV" and 8 gives "+0.7 EV". The subtraction is done in double, since unsigned
// numbers below 6 would wrap around.
void setCompensation(ExifProperty& field) {
    if (field.value == kNeutralCompensation)
        setText(field, "Normal");
    else
        setTextFormat(field, kFieldTextLength, "%+0.1f EV", (double(field.value) - kNeutralCompensation) / 3.0);
}

// Zero stands for infinity. 2500 gives the text "2.5" and leaves 25 as the value.
void setFocusDistance(ExifProperty& field) {
    if (field.value == 0)
        setText(field, "Infinite");
    else
        setTextFormat(field, kFieldTextLength, "%.1f", field.value * 0.001);
    // Has to come last, as the text is made from the stored number.
    field.value /= 100;
}

// Colour steps are stored from 0 with 3 as neutral.
void setColorStep(ExifProperty& field) {
    // Signed and wider than the field, so that a stored 1 gives -2 and the text "-2".
    int64_t step = int64_t(field.value) - kNeutralStep;
    // The field itself is unsigned: a stored 1 becomes 4294967294, which has the bits of -2. The
    // sign therefore has to come from step.
    field.value -= kNeutralStep;
    if (step == 0)
        setText(field, "Normal");
    else
        setTextFormat(field, kFieldTextLength, "%+lld", static_cast<long long>(step));
}

// Turns one stored number into its text or final value. Fields without a case keep the number as
// it was read.
void applyFieldRule(ExifProperty& field) {
    // Copied first, because several cases overwrite field.value.
    uint32_t v = field.value;
    // b0 is the lowest byte of the number, whatever its order in the file was; date and time are
    // packed into these bytes.
    uint8_t b0 = uint8_t(v), b1 = uint8_t(v >> 8), b2 = uint8_t(v >> 16), b3 = uint8_t(v >> 24);
    switch (field.tag) {
    case kExposureProgram: overrideStandard(field, kTagExposureProgram); break;
    case kWhiteBalance: overrideStandard(field, kTagWhiteBalance); break;
    case kMeteringMode: overrideStandard(field, kTagMeteringMode); break;
    case kFilmSpeed:
        // Eight steps double the speed: 48 gives 2^5 * 3.125 = 100 and 56 gives 200. A huge v
        // makes the power infinite, which wrapTo16Bits turns into 0.
        setTextFormat(field, kFieldTextLength, "%.0f", wrapTo16Bits(std::pow(2.0, v / 8.0 - 1) * 3.125));
        break;
    case kExposureTime: setExposureTime(field); break;
    case kAperture:
    // Sixteen steps double the f-number: 40 gives 2^2, "4.0", and 56 gives "8.0".
    case kMaxAperture: setTextFormat(field, kFieldTextLength, "%0.1f", std::pow(2.0, v / 16.0 - 0.5)); break;
    case kExposureCompensation:
    case kFlashCompensation: setCompensation(field); break;
    case kIntervalTime:
    // Counted from 0 in the record and from 1 here; just the value changes, not the text.
    case kSequence: field.value = v + 1; break;
    // In 256ths: 1824 gives "7.125000".
    case kFocalLength: setTextFormat(field, kFieldTextLength, "%02f", v / 256.0); break;
    case kFocusDistance: setFocusDistance(field); break;
    // Day, month, then a year of two bytes: 0x07D20C1F gives 31, 12 and 210 + 256 * 7, so
    // "31/12/2002".
    case kDate: setTextFormat(field, kFieldTextLength, "%02d/%02d/%04d", b0, b1, b2 + 256 * b3); break;
    // The hour is the highest of the three bytes used: 0x000E1E05 gives "14:30:05".
    case kTime: setTextFormat(field, kTimeTextLength, "%02d:%02d:%02d", b2, b1, b0); break;
    case kUnnamed28:
    case kUnnamed29:
    case kUnnamed30: setTextFormat(field, kFieldTextLength, "%0.6f", v / 256.0); break;
    case kSaturation:
        // Called while the field still holds its stored number; setColorStep changes it
        // afterwards.
        overrideStandard(field, kTagSaturation);
        setColorStep(field);
        break;
    case kContrast:
        overrideStandard(field, kTagContrast);
        setColorStep(field);
        break;
    case kSharpness: overrideStandard(field, kTagSharpness); break;
    case kScene: overrideStandard(field, kTagSceneCaptureType); break;
    case kColorFilter: setColorStep(field); break;
    default: break;
    }
}

using FieldIndex = ExifProperty* [kFieldSlots];

// The numbers index the array without a check, so they have to be below kFieldSlots. Fields that
// the record does not have are skipped.
void markFieldsNotApplicable(FieldIndex& fields, std::initializer_list<uint16_t> numbers) {
    for (uint16_t number : numbers) {
        if (fields[number]) markNotApplicable(*fields[number]);
    }
}

// False for a null field too, so "absent" and "different" look alike; callers that need to tell
// them apart test the pointer first.
bool hasValue(const ExifProperty* field, uint32_t value) { return field && field->value == value; }

// Settings that the camera records even when the picture did not use them.
void markUnusedFields(FieldIndex& fields, ExifData& data) {
    // Without a drive mode nothing is known about bracketing, so the two fields are left alone.
    // The flash, program and interval tests below work the same way.
    if (fields[kDriveMode] && !hasValue(fields[kDriveMode], kBracketingDrive))
        markFieldsNotApplicable(fields, {kBracketStep, kBracketMode});
    // The focus mode is field 48, so a 156-byte record never gets here with one and nothing is
    // marked.
    if (hasValue(fields[kFocusMode], kManualFocus))
        markFieldsNotApplicable(fields, {kFocusX, kFocusY, kFocusZone, kFocusArea});
    if (fields[kFlashFired] && !hasValue(fields[kFlashFired], kFlashDidFire))
        markFieldsNotApplicable(fields, {kFlashMode, kFlashCompensation, kInternalFlash});
    // This setting comes from the standard tags, not from the record, so it counts only if that
    // property is in data by now.
    if (hasValue(findProperty(data, kTagExposureMode, kStandardTags), kManualExposureMode))
        markFieldsNotApplicable(fields, {kMeteringMode, kExposureCompensation});
    // The scene is kept for the "Program" exposure program alone.
    if (fields[kExposureProgram] && !hasValue(fields[kExposureProgram], kProgramExposure))
        markFieldsNotApplicable(fields, {kScene});
    if (fields[kIntervalMode] && !hasValue(fields[kIntervalMode], kTimeLapse))
        markFieldsNotApplicable(fields, {kIntervalTime, kIntervalPictures});
}

// A tag other than kMinoltaSettings1 is measured by the sizes of kMinoltaSettings3, so callers
// should pass one of the two.
bool isExpectedSize(uint16_t tag, uint64_t size) {
    if (tag == kMinoltaSettings1) return size == kSettings1Size;
    return size == kSettings3Size || size == kSettings3LongSize;
}

// Splits a record into child properties, one for each field. A known size also gets names, rules
// and the marking of unused fields; an unknown size gets a warning and raw numbers. Without data
// the entry stays as it is, with no children.
void decodeSettings(ExifProperty& property, ExifData& data) {
    uint64_t size = dataSize(property);
    const uint8_t* record = propertyData(property, size);
    if (!record) return;
    bool known = isExpectedSize(property.tag, size);
    if (!known) warn("Minolta maker note not fully supported");
    const TagDef* table = known ? kMinoltaSettingsTags : kMinoltaUnknownSettingsTags;
    // Finds fields by number within this call. The pointers are used after later insertChild
    // calls, so an insertion must not move the properties made before it.
    FieldIndex fields = {};
    bool extraField = false;
    // One to three bytes left at the end are ignored: a size of 158 gives 39 fields, as 156 does.
    for (uint64_t byte = 0; byte + kFieldSize <= size; byte += kFieldSize) {
        if (extraField && byte == kExtraFieldByte) continue;
        // With the extra field, byte 200 is still field 50 and byte 208 is field 51 instead of 52.
        uint64_t number = byte / kFieldSize - (extraField && byte > kExtraFieldByte ? 1 : 0);
        // Tested before the cast to uint16_t below, which would cut a larger number down to some
        // other tag.
        if (number >= kEndOfTable) break;
        uint32_t value = read32(record + byte, true);
        ExifProperty* field = insertChild(data, property, uint16_t(number), value, table);
        // The fields inserted so far stay, and unused ones among them are still marked.
        if (!field) break;
        // In a record of unknown size a place says nothing sure about its meaning, so no rule may
        // touch the value.
        if (!known) continue;
        applyFieldRule(*field);
        if (number < kFieldSlots && !fields[number]) fields[number] = field;
        // Tests the number as read, not field->value, which a rule may change. The model is at
        // byte 148, so the flag is set before byte 204 comes up; a 156-byte record ends before the
        // flag matters.
        if (number == kModel && value == kModelWithExtraField) extraField = true;
    }
    // Waits for the whole record, because a deciding field can follow those it decides on: the
    // focus mode is 48, the focus point 45 and 46.
    if (known) markUnusedFields(fields, data);
}

// An unfamiliar type gives just a warning and does not stop the settings from being decoded. A
// type of fewer than four elements is passed over silently.
void checkMakerType(ExifProperty& property) {
    if (!setStoredText(property, kMakerTypeLength)) return;
    if (std::strcmp(property.text, "MLT0") != 0 && std::strcmp(property.text, "mlt0") != 0)
        warn("Minolta maker note version not supported", property.text);
}

}  // namespace

// Tags 0x0001 and 0x0003 hold the settings records that decodeSettings takes apart. The 0xFFFF row
// has to stay last and names tags without a row.
const TagDef kMinoltaTags[] = {
    {0x0000, 0, 0, 1, "MinoltaMakerType", "Minolta Maker Note Type", nullptr},
    {0x0001, 0, 0, 1, "Minolta1Tag", "Minolta Tag1 Offset", nullptr},
    {0x0003, 0, 0, 1, "Minolta3Tag", "Minolta Tag3 Offset", nullptr},
    {0x0040, 0, 0, 1, "MinoltaCompImgSz", "Minolta Compressed Image Size", nullptr},
    {0x0088, 0, 0, 1, "MinoltaThumbOff", "Minolta Thumbnail Offset", nullptr},
    {0x0089, 0, 0, 1, "MinoltaThumbLen", "Minolta Thumbnail Length", nullptr},
    {0x0E00, 0, 0, 1, "MinoltaPIM", "Minolta Print Image Management", nullptr},
    {0xFFFF, 0, 0, 1, "Unknown", "Minolta Unknown", nullptr},
};

// Tags here are places in the record, so 0x0015 is field 21, the date. A rule in applyFieldRule
// that sets a text belongs with a row that has no value names.
const TagDef kMinoltaSettingsTags[] = {
    {0x0001, 0, 0, 4, "MinoltaExpProg", "Exposure Program", kExposureProgramValues},
    {0x0002, 0, 0, 4, "MinoltaFlashMode", "Flash Mode", kFlashModeValues},
    {0x0003, 0, 0, 4, "MinoltaWhiteB", "White Balance", kWhiteBalanceValues},
    {0x0004, 0, 0, 1, "MinoltaSize", "Image Size", kImageSizeValues},
    {0x0005, 0, 0, 4, "MinoltaQuality", "Image Quality", kQualityValues},
    {0x0006, 0, 0, 4, "MinoltaDriveMode", "Drive Mode", kDriveModeValues},
    {0x0007, 0, 0, 4, "MinoltaMeterMode", "Metering Mode", kMeteringModeValues},
    {0x0008, 0, 0, 1, "MinoltaFilmSpeed", "Film Speed", nullptr},
    {0x0009, 0, 0, 8, "MinoltaExpTime", "Exposure Time", nullptr},
    {0x000A, 0, 0, 1, "MinoltaAperture", "Lens Aperture", nullptr},
    {0x000B, 0, 0, 4, "MinoltaMacro", "Macro", kOffOnValues},
    {0x000C, 0, 0, 4, "MinoltaDigiZoom", "Digital Zoom", kDigitalZoomValues},
    {0x000D, 0, 0, 1, "MinoltaExpComp", "Exposure Compensation", nullptr},
    {0x000E, 0, 0, 4, "MinoltaBracketStep", "Bracketing Step", kBracketStepValues},
    {0x0010, 0, 0, 8, "MinoltaIntrvlTime", "Interval Time", nullptr},
    {0x0011, 0, 0, 8, "MinoltaIntrvlPics", "Interval Pics", nullptr},
    {0x0012, 0, 0, 1, "MinoltaFocalLen", "Focal Length", nullptr},
    {0x0013, 0, 0, 4, "MinoltaFocusDist", "Focus Distance", nullptr},
    {0x0014, 0, 0, 8, "MinoltaFlash", "Flash Fired", kFiredValues},
    {0x0015, 0, 0, 8, "MinoltaDate", "Date", nullptr},
    {0x0016, 0, 0, 8, "MinoltaTime", "Time", nullptr},
    {0x0017, 0, 0, 1, "MinoltaMaxAperture", "Maximum Lens Aperture", nullptr},
    {0x001A, 0, 0, 8, "MinoltaRmbrFileNum", "File Number Memory", kOffOnValues},
    {0x001B, 0, 0, 8, "MinoltaSequence", "Sequence Number", nullptr},
    {0x001F, 0, 0, 4, "MinoltaSaturate", "Saturation", nullptr},
    {0x0020, 0, 0, 4, "MinoltaContrast", "Contrast", nullptr},
    {0x0021, 0, 0, 4, "MinoltaSharpness", "Sharpness", kSharpnessValues},
    {0x0022, 0, 0, 4, "MinoltaScene", "Scene Capture Type", kSceneValues},
    {0x0023, 0, 0, 4, "MinoltaFlashComp", "Flash Compensation", nullptr},
    {0x0024, 0, 0, 8, "MinoltaISO", "ISO Speed Rating", kIsoValues},
    {0x0025, 0, 0, 1, "MinoltaModel", "Camera Model", kModelValues},
    {0x0026, 0, 0, 8, "MinoltaIntervalMode", "Interval Mode", kIntervalModeValues},
    {0x0027, 0, 0, 8, "MinoltaFolder", "Folder Name", kFolderValues},
    {0x0028, 0, 0, 4, "MinoltaColorMode", "Color Mode", kColorModeValues},
    {0x0029, 0, 0, 4, "MinoltaColorFilt", "Color Warming", nullptr},
    {0x002A, 0, 0, 4, "MinoltaBWFilt", "Black & White Tone", nullptr},
    {0x002B, 0, 0, 8, "MinoltaIntFlash", "Internal Flash", kFiredValues},
    {0x002D, 0, 0, 8, "MinoltaFocusX", "AF Point X", nullptr},
    {0x002E, 0, 0, 8, "MinoltaFocusY", "AF Point Y", nullptr},
    {0x002F, 0, 0, 8, "MinoltaWFocusZone", "AF Zone", kFocusZoneValues},
    {0x0030, 0, 0, 4, "MinoltaFocusMode", "Focus Mode", kFocusModeValues},
    {0x0031, 0, 0, 4, "MinoltaAFArea", "Wide Focus Area", kFocusAreaValues},
    {0x0032, 0, 0, 4, "MinoltaBracketMode", "Bracketing Mode", kBracketModeValues},
    {0x0033, 0, 0, 8, "MinoltaDataImprint", "Data Imprint", kDataImprintValues},
    {0xFFFF, 0, 0, 1, "MinoltaUnknown", "Minolta Field Unknown", nullptr},
};

// Has nothing but the closing row, so a field of an unfamiliar record cannot pick up a name that
// may not fit.
const TagDef kMinoltaUnknownSettingsTags[] = {
    {0xFFFF, 0, 0, 1, "MinoltaUnknown", "Minolta Field Unknown", nullptr},
};

// Null, after a warning, when the note is not a directory of 2 to 255 entries. A count that cannot
// be read is taken as 0 and so is refused as well.
DirectoryNode* readMinoltaNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    const uint8_t* entryCount = dataAt(tiff, noteOffset, 2);
    uint16_t entries = entryCount ? read16(entryCount, tiff.bigEndian) : 0;
    if (noteStartsWith(tiff, noteOffset, kOldNoteHeader, kOldNoteHeaderSize) || entries < kMinimumEntries ||
        entries > kMaximumEntries) {
        warn("Minolta maker note version not supported");
        return nullptr;
    }
    // Read with the file's own context, so offsets in the entries count from the file's TIFF
    // header and not from the note.
    return readChain(data, noteOffset, kMinoltaTags, tiff);
}

// The table has to be tested first: the fields made by decodeSettings also have tags 1 and 3, for
// exposure program and white balance, and would otherwise be taken for records.
void applyMinoltaRule(ExifProperty& property, ExifData& data) {
    if (property.table != kMinoltaTags) return;
    switch (property.tag) {
    case kMinoltaMakerType: checkMakerType(property); break;
    case kMinoltaSettings1:
    case kMinoltaSettings3: decodeSettings(property, data); break;
    default: break;
    }
}

}  // namespace exif
