// Canon maker notes: a directory chain in the file's byte order whose entries hold packed
// records of 16-bit numbers (camera settings, shot information, colour data, the shutter
// count) and the custom-function settings of the camera models that are known. The note ends
// with a trailer that names its byte order and offset as written, which tells a note that an
// editor moved or left in the camera's byte order (exif_moved_notes.cpp).
#include <cstring>

#include "decode/exif/exif_internal.h"
#include "decode/exif/makers/maker_support.h"
#include "decode/exif/makers/makers.h"

namespace exif {
namespace {

enum CanonTag : uint16_t {
    kCanonSettings = 0x0001,
    kCanonShotInfo = 0x0004,
    kCanonImageNumber = 0x0008,
    kCanonSerial = 0x000C,
    kCanonModelCustom = 0x000F,
    kCanon1DCustom = 0x0090,
    kCanonActuationRecord = 0x0093,
    kCanonColorRecord = 0x00A0,
};

enum SettingsField : uint16_t {
    kTimerLength = 2,
    kDriveMode = 5,
    kDigitalZoom = 12,
    kIso = 16,
    kMeteringMode = 17,
    kMaxFocal = 23,
    kMinFocal = 24,
    kFocalUnits = 25,
    kZoomedResolution = 36,
    kBaseResolution = 37,
};

enum ShotInfoField : uint16_t {
    kWhiteBalance = 7,
    kSequence = 9,
    kSubjectDistance = 19,
};

constexpr uint16_t kColorTemperature = 9;  // of the colour record
constexpr uint16_t kActuationMultiplier = 1;
constexpr uint16_t kActuationCounter = 2;
constexpr uint16_t kLensSize = 1;  // rows of the derived table
constexpr uint16_t kActuations = 2;

constexpr uint16_t kZoomByResolution = 3;  // the zoom follows from the two resolutions
constexpr uint32_t kManualTemperature = 9;
constexpr uint16_t kInfiniteDistance = 0xFFFF;

const ValueName kDigitalZoomValues[] = {{0, "None"}, {1, "x2"}, {2, "x4"}, {-1, "Unknown"}};

// Models whose subject distance is in millimetres rather than centimetres.
const char* const kMillimetreModels[] = {
    "Canon PowerShot A10", "Canon PowerShot S110", "Canon PowerShot S30", "Canon PowerShot S40", "Canon EOS 10D",
};

// count 16-bit numbers at the entry's offset, in the file's byte order.
struct Record {
    const uint8_t* numbers = nullptr;
    uint32_t count = 0;
    bool bigEndian = false;

    uint16_t at(uint32_t field) const { return read16(numbers + 2 * uint64_t(field), bigEndian); }
    bool has(uint32_t field) const { return field < count; }
};

bool readRecord(const ExifProperty& property, Record& record) {
    if (property.count == 0) return false;
    const uint8_t* numbers = propertyData(property, 2 * uint64_t(property.count));
    if (!numbers) return false;
    record = Record{numbers, property.count, property.tiff.bigEndian};
    return true;
}

// A field rule returns false for the fields it leaves alone.
using FieldRule = bool (*)(ExifProperty& field, const Record& record, ExifData& data);

// "num %02u, val 0x%04X" of a field's number and 16-bit value, without the cost of a format:
// a record may hold dozens of such fields.
void setPlainFieldText(ExifProperty& field, uint32_t number) {
    char text[48] = "num ";
    size_t length = 4;
    if (number < 10) text[length++] = '0';
    length += writeInteger(text + length, number);
    const char kValue[] = ", val 0x";
    for (char c : kValue) {
        if (c) text[length++] = c;
    }
    const char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) text[length++] = kHex[(field.value >> shift) & 0xF];
    setText(field, text, length);
}

// Every number of the record becomes a child, the length field included.
void decodeFields(ExifProperty& property, ExifData& data, const Record& record, const TagDef* table, FieldRule rule) {
    for (uint32_t k = 0; k < record.count && k < kEndOfTable; ++k) {
        ExifProperty* field = insertChild(data, property, uint16_t(k), record.at(k), table);
        if (!field) return;
        if (rule && !rule(*field, record, data) && field->level == kLevelHidden) setPlainFieldText(*field, k);
    }
}

// A record whose first number is not its own length in bytes is not trusted.
bool hasOwnLength(const Record& record) { return record.at(0) == 2 * uint64_t(record.count); }

// The custom functions count their length with or without the length field itself.
bool hasCustomLength(const Record& record) {
    uint64_t bytes = 2 * uint64_t(record.count), length = record.at(0);
    return bytes == length || bytes == length + 2;
}

bool decodeCheckedRecord(ExifProperty& property, ExifData& data, const TagDef* table, FieldRule rule, Record& record) {
    if (!readRecord(property, record)) return false;
    if (!hasOwnLength(record)) {
        warn("Canon maker tag appears corrupt");
        return false;
    }
    decodeFields(property, data, record, table, rule);
    return true;
}

bool hasText(const ExifProperty* property, const char* text) {
    return property && property->text && std::strcmp(property->text, text) == 0;
}

// A value the camera did not know stays out of sight and does not replace the standard one.
void overrideUnlessUnknown(ExifProperty& field, uint16_t standardTag) {
    if (hasText(&field, "Unknown"))
        field.level = kLevelVerbose;
    else
        overrideStandard(field, standardTag);
}

void setLevelByValue(ExifProperty& field) { field.level = field.value ? kLevelImage : kLevelVerbose; }

void setDigitalZoom(ExifProperty& field, const Record& record) {
    setLevelByValue(field);
    if (field.value == kZoomByResolution && record.has(kBaseResolution) && record.at(kZoomedResolution) != 0) {
        setTextFormat(field, kMakerTextLength, "x%.1f", 2.0 * record.at(kBaseResolution) / record.at(kZoomedResolution));
        return;
    }
    setText(field, valueNameText(kDigitalZoomValues, int32_t(field.value)));
}

bool applySettingsField(ExifProperty& field, const Record& record, ExifData&) {
    switch (field.tag) {
    case kTimerLength:
        setLevelByValue(field);
        setTextFormat(field, kMakerTextLength, "%u sec", field.value / 10);
        return true;
    case kDriveMode:
        if (field.value == 0 && record.has(kTimerLength) && record.at(kTimerLength) != 0) setText(field, "Timed");
        return true;
    case kDigitalZoom: setDigitalZoom(field, record); return true;
    case kIso: overrideUnlessUnknown(field, kTagIsoSpeedRatings); return true;
    case kMeteringMode: overrideUnlessUnknown(field, kTagMeteringMode); return true;
    default: return false;
    }
}

bool isMillimetreModel(const char* model) {
    if (!model) return false;
    for (const char* name : kMillimetreModels) {
        if (std::strcmp(model, name) == 0) return true;
    }
    return false;
}

void setSubjectDistance(ExifProperty& field, ExifData& data) {
    if (field.value == 0) {
        setText(field, "Unknown");
        field.level = kLevelVerbose;
        return;
    }
    double divisor = isMillimetreModel(data.cameraModel) ? 1000.0 : 100.0;
    if (field.value == kInfiniteDistance)
        setText(field, "Infinity");
    else
        setTextFormat(field, kMakerTextLength, "%.3f m", field.value / divisor);
    const ExifProperty* standard = findProperty(data, kTagSubjectDistance, kStandardTags);
    if (!standard) return;
    if (hasText(standard, "Unknown"))
        overrideStandard(field, kTagSubjectDistance);
    else
        field.level = kLevelVerbose;
}

bool applyShotInfoField(ExifProperty& field, const Record&, ExifData& data) {
    switch (field.tag) {
    case kWhiteBalance: overrideStandard(field, kTagWhiteBalance); return true;
    case kSequence: setLevelByValue(field); return true;
    case kSubjectDistance: setSubjectDistance(field, data); return true;
    default: return false;
    }
}

bool applyColorField(ExifProperty& field, const Record&, ExifData&) {
    if (field.tag != kColorTemperature) return false;
    setTextFormat(field, kMakerTextLength, "%u K", field.value);
    return true;
}

// The child of property decoded from field number tag; children follow their record.
ExifProperty* fieldOf(ExifProperty& property, uint16_t tag) {
    for (ExifProperty* child = property.next; child && child->parent == &property; child = child->next) {
        if (child->tag == tag) return child;
    }
    return nullptr;
}

void addLensSize(ExifProperty& property, ExifData& data, const Record& record) {
    if (!record.has(kFocalUnits)) return;
    uint16_t longest = record.at(kMaxFocal), shortest = record.at(kMinFocal), units = record.at(kFocalUnits);
    if (units == 0 || (longest == 0 && shortest == 0)) return;
    ExifProperty* lens = insertChild(data, property, kLensSize, 0, kCanonDerivedTags);
    if (!lens) return;
    if (longest == shortest) {
        setTextFormat(*lens, kMakerTextLength, "%.2f mm", double(longest) / units);
        lens->level = kLevelVerbose;
    } else {
        setTextFormat(*lens, kMakerTextLength, "%.2f - %.2f mm", double(shortest) / units, double(longest) / units);
        lens->level = kLevelLens;
    }
}

void decodeSettings(ExifProperty& property, ExifData& data) {
    Record record;
    if (decodeCheckedRecord(property, data, kCanonRecord1Tags, applySettingsField, record))
        addLensSize(property, data, record);
}

// The colour temperature means something only when the white balance was set by it.
void decodeColorRecord(ExifProperty& property, ExifData& data) {
    Record record;
    if (!decodeCheckedRecord(property, data, kCanonRecordA0Tags, applyColorField, record)) return;
    const ExifProperty* whiteBalance = findProperty(data, kWhiteBalance, kCanonRecord4Tags);
    ExifProperty* temperature = fieldOf(property, kColorTemperature);
    if (whiteBalance && whiteBalance->value != kManualTemperature && temperature) temperature->level = kLevelBad;
}

void decodeActuations(ExifProperty& property, ExifData& data) {
    Record record;
    if (!readRecord(property, record)) return;
    decodeFields(property, data, record, kCanonRecord93Tags, nullptr);
    const ExifProperty* multiplier = findProperty(data, kActuationMultiplier, kCanonRecord93Tags);
    const ExifProperty* counter = fieldOf(property, kActuationCounter);
    if (!multiplier || !counter) return;
    uint32_t actuations = multiplier->value * 65536u + counter->value;
    if (actuations) insertChild(data, property, kActuations, actuations, kCanonDerivedTags);
}

// The first number is the length in bytes; each further number holds a function in its high
// byte and the setting in its low byte.
void decodeCustomFunctions(ExifProperty& property, ExifData& data, const TagDef* table) {
    Record record;
    if (!readRecord(property, record)) return;
    if (!hasCustomLength(record)) {
        warn("Canon custom tag appears corrupt");
        return;
    }
    for (uint32_t i = 1; i < record.count; ++i) {
        uint16_t number = record.at(i) >> 8, setting = record.at(i) & 0xFF;
        ExifProperty* function = insertChild(data, property, number, setting, table);
        if (!function) return;
        function->description = property.description;
        const TagDef& row = findTagDef(table, number);
        if (row.values) {
            setTextFormat(*function, kMakerTextLength, "%s - %s", row.description, valueNameText(row.values, setting));
        } else {
            setTextFormat(*function, kMakerTextLength, "%s %u - %u", row.description, number, setting);
            function->level = kLevelHidden;
        }
    }
}

// Which functions the numbers mean depends on the camera model.
void decodeModelCustomFunctions(ExifProperty& property, ExifData& data) {
    const char* model = data.cameraModel;
    if (!model) {
        warn("Canon model unset; please report to author");
        return;
    }
    const TagDef* table = nullptr;
    if (std::strstr(model, "10D"))
        table = kCanon10DCustomTags;
    else if (std::strstr(model, "D30") || std::strstr(model, "D60"))
        table = kCanonD30CustomTags;
    if (!table) {
        warn("Custom function unsupported for %s; please report to author", model);
        return;
    }
    decodeCustomFunctions(property, data, table);
}

}  // namespace

DirectoryNode* readCanonNote(ExifData& data, uint32_t noteOffset, const TiffContext& tiff) {
    return readChain(data, noteOffset, kCanonTags, tiff);
}

bool canonRecordFits(const ExifProperty& entry) {
    if (entry.table != kCanonTags) return true;
    Record record;
    switch (entry.tag) {
    case kCanonSettings:
    case kCanonShotInfo:
    case kCanonColorRecord: return !readRecord(entry, record) || hasOwnLength(record);
    case kCanonModelCustom:
    case kCanon1DCustom: return !readRecord(entry, record) || hasCustomLength(record);
    default: return true;
    }
}

// Canon cameras end the note with a TIFF byte-order mark and the note's offset as written.
bool canonNoteWrittenAt(const TiffContext& tiff, uint32_t noteOffset, uint32_t noteSize, uint32_t& writtenAt,
                        bool& bigEndian) {
    constexpr uint32_t kTrailerSize = 8;
    if (noteSize < kTrailerSize) return false;
    const uint8_t* trailer = dataAt(tiff, uint64_t(noteOffset) + noteSize - kTrailerSize, kTrailerSize);
    if (!trailer || !isTiffHeader(trailer, bigEndian)) return false;
    writtenAt = read32(trailer + 4, bigEndian);
    return true;
}

void applyCanonRule(ExifProperty& property, ExifData& data) {
    if (property.table != kCanonTags) return;
    switch (property.tag) {
    case kCanonSettings: decodeSettings(property, data); break;
    case kCanonShotInfo: {
        Record record;
        decodeCheckedRecord(property, data, kCanonRecord4Tags, applyShotInfoField, record);
        break;
    }
    case kCanonImageNumber: setImageNumberText(property); break;
    case kCanonSerial: setTextFormat(property, kMakerTextLength, "%010u", property.value); break;
    case kCanonModelCustom: decodeModelCustomFunctions(property, data); break;
    case kCanon1DCustom: decodeCustomFunctions(property, data, kCanon1DCustomTags); break;
    case kCanonActuationRecord: decodeActuations(property, data); break;
    case kCanonColorRecord: decodeColorRecord(property, data); break;
    default: break;
    }
}

}  // namespace exif
