#pragma once

// The EXIF layer the rest of the system uses: finds the EXIF segment of a JPEG held in a
// FileEntry, groups the properties for display and copies the picture facts into the entry.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "catalog/file_entry.h"

namespace exif {

struct ExifData;
struct ExifProperty;

// Thrown by the marker scan and caught inside ReadExif; it never leaves it.
class ExifException {
public:
    explicit ExifException(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The label of the display group of a level.
const char* exifGroupLabel(int level);

// Reads the entry's file data (fileSize bytes): picture size from the frame header, and from an
// EXIF segment three groups (camera, image, other) plus width, height, orientation,
// pictureDate, comment (the camera model) and exposure text. Keeps what was set when the data
// ends early; read errors go to the diagnostic console.
void ReadExif(catalog::FileEntry& entry);

// The same, also handing each parse result to onParse before it is freed.
void ReadExif(catalog::FileEntry& entry, const std::function<void(const ExifData&)>& onParse);

// The same from size bytes of the picture file held elsewhere, such as its head up to its first
// scan, instead of the entry's file data.
void ReadExif(catalog::FileEntry& entry, const uint8_t* data, size_t size);

// Appends one group with the properties of exactly this level and updates the entry from them.
void AddExifGroup(const ExifProperty* first, catalog::FileEntry& entry, int level);

// Sets pictureDate from a "YYYY:MM:DD HH:MM:SS" text in local time, when it parses and falls
// within 1970-01-01 00:00:00 UTC ... 2038-01-19 03:14:07 UTC.
void ParseExifDate(const char* text, int32_t& pictureDate);

// The reader's texts are Latin-1, those of the file often UTF-8: valid UTF-8 stays as it is,
// anything else is read as Latin-1.
std::string exifTextToUtf8(const std::string& text);

}  // namespace exif
