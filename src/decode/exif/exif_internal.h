#pragma once

// Inside the reader: tag numbers its rules look for, the tables used by rules rather than by
// table rows, and the steps of the parse that live in separate files.

#include <cstdint>

#include "decode/exif/exif_reader.h"

namespace exif {

enum StandardTag : uint16_t {
    kTagImageWidth = 0x0100,
    kTagImageLength = 0x0101,
    kTagMake = 0x010F,
    kTagModel = 0x0110,
    kTagOrientation = 0x0112,
    kTagXResolution = 0x011A,
    kTagYResolution = 0x011B,
    kTagResolutionUnit = 0x0128,
    kTagDateTime = 0x0132,
    kTagYCbCrSubSampling = 0x0212,
    kTagExposureTime = 0x829A,
    kTagFNumber = 0x829D,
    kTagExifOffset = 0x8769,
    kTagExposureProgram = 0x8822,
    kTagGpsInfo = 0x8825,
    kTagIsoSpeedRatings = 0x8827,
    kTagExifVersion = 0x9000,
    kTagDateTimeOriginal = 0x9003,
    kTagDateTimeDigitized = 0x9004,
    kTagComponentsConfiguration = 0x9101,
    kTagShutterSpeedValue = 0x9201,
    kTagApertureValue = 0x9202,
    kTagBrightnessValue = 0x9203,
    kTagExposureBiasValue = 0x9204,
    kTagMaxApertureValue = 0x9205,
    kTagSubjectDistance = 0x9206,
    kTagMeteringMode = 0x9207,
    kTagFlash = 0x9209,
    kTagFocalLength = 0x920A,
    kTagMakerNote = 0x927C,
    kTagUserComment = 0x9286,
    kTagInteroperabilityOffset = 0xA005,
    kTagFocalPlaneXResolution = 0xA20E,
    kTagFocalPlaneYResolution = 0xA20F,
    kTagFocalPlaneResolutionUnit = 0xA210,
    kTagFileSource = 0xA300,
    kTagExposureMode = 0xA402,
    kTagWhiteBalance = 0xA403,
    kTagDigitalZoomRatio = 0xA404,
    kTagFocalLenIn35mmFilm = 0xA405,
    kTagSceneCaptureType = 0xA406,
    kTagContrast = 0xA408,
    kTagSaturation = 0xA409,
    kTagSharpness = 0xA40A,
};

enum GpsTag : uint16_t {
    kGpsVersionId = 0x00,
    kGpsLatitudeRef = 0x01,
    kGpsLatitude = 0x02,
    kGpsLongitudeRef = 0x03,
    kGpsLongitude = 0x04,
    kGpsAltitudeRef = 0x05,
    kGpsAltitude = 0x06,
    kGpsTimeStamp = 0x07,
    kGpsDestLatitudeRef = 0x13,
    kGpsDestLatitude = 0x14,
    kGpsDestLongitudeRef = 0x15,
    kGpsDestLongitude = 0x16,
    kGpsProcessingMethod = 0x1B,
    kGpsAreaInformation = 0x1C,
};

extern const ValueName kComponentValues[];
extern const ValueName kFlashValues[];
extern const ValueName kFileSourceValues[];

// The rows of the two big tables, found without walking them (exif_tags.cpp).
const TagDef& standardTagDef(uint16_t tag);
const TagDef& gpsTagDef(uint16_t tag);

// The length of the first length characters of text without the white space at their end.
size_t lengthWithoutTrailingSpace(const char* text, size_t length);

// The text a property gets while its directory is read (exif_format.cpp).
void formatWhileReading(ExifProperty& property, const TagDef& row, ExifData& data);

// The second pass over one property: its rules, then the level adjustments (exif_rules.cpp).
void applyRules(ExifProperty& property, ExifData& data);
void adjustLevels(ExifProperty& property, ExifData& data);

// Queues directories read for a pointer entry; the first gets the entry as its parent.
void queueDirectories(ExifData& data, DirectoryNode* first, ExifProperty* parent);

// The directories of a maker note, read by the maker's reader; a note moved without its
// offsets is read again with the shift that puts them right (exif_moved_notes.cpp).
DirectoryNode* readMakerNoteDirectories(ExifData& data, const ExifProperty& note, const MakerDef& maker);

// Frees directories read but not queued, so that their bytes may be read once more.
void forgetDirectories(ExifData& data, DirectoryNode* first);

// The slot of the key, or null when the table does not hold it; each slot looked at counts in
// steps.
LookupSlot* findSlot(const LookupTable& table, const void* pointer, uint32_t number, uint64_t& steps);
// The slot of the key, added (used, not known) when the table did not hold it.
LookupSlot& addSlot(LookupTable& table, const void* pointer, uint32_t number, uint64_t& steps);
// A slot that keeps its place in the probe chains but no longer answers for its key.
void forgetSlot(LookupSlot& slot);
void releaseTable(LookupTable& table);

// Keeps the first-of-tag answers right for a property just linked into the list: appended at
// its end, or inserted right after parent.
void updateFirstOfTagOnAppend(ExifData& data, ExifProperty& property);
void updateFirstOfTagOnInsert(ExifData& data, ExifProperty& child, const ExifProperty& parent);

// Ends the process after a failed allocation, as the reader cannot go on without memory.
[[noreturn]] void outOfMemory();

}  // namespace exif
