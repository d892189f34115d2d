#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/exif_group.h"
#include "common/pixel_buffer.h"

namespace catalog {

class Album;

// One picture: the in-memory form of a fileEntries row, plus what indexing and the views
// attach to it while they work on it.
class FileEntry {
public:
    // Bytes the indexing appends to the file data, so that a decoder running off a truncated
    // file meets an end-of-image marker instead of the end of the buffer.
    static constexpr int32_t kFileDataPadding = 128;

    int32_t guid = 0;
    std::string path;
    std::string name;
    std::string exposureText;  // EXIF exposure time as text; not stored in the catalogue
    int32_t fileSize = 0;
    int32_t modificationDate = 0;  // seconds since 1970
    int32_t pictureDate = 0;       // seconds since 1970
    int32_t ranking = 0;           // the rating, 0 (none) to kMaxRating stars
    std::vector<int32_t> tags;     // ids of the tags it carries, in the order they were put on
    std::string comment;  // the camera model for indexed pictures
    int32_t orientation = 0;
    int32_t width = 0;
    int32_t height = 0;
    Album* album = nullptr;                        // not owned
    std::unique_ptr<common::PixelBuffer> picture;  // the thumbnail while it is in memory
    std::unique_ptr<uint8_t[]> fileData;           // fileSize bytes + kFileDataPadding, while read
    std::vector<ExifGroup> exifProperties;
    bool thumbnailMade = false;  // set by thumbnail creation when the picture decoded

    static constexpr int32_t kMaxRating = 5;

    FileEntry() = default;
    explicit FileEntry(Album* album) : album(album) {}
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;

    // Sets path and name (the part after the last slash or backslash; empty without either).
    void setPath(std::string fullPath);

    // Sets the dates of a newly scanned file and its guid, in the order the guid needs:
    // modification date, picture date = creation time, guid, then the pre-1996 rule.
    void setFileDates(int32_t creationTime, int32_t modificationTime);

    // The stars shown: the ranking when it is a rating, else none (an older catalogue may hold
    // any number there).
    int32_t rating() const { return ranking >= 0 && ranking <= kMaxRating ? ranking : 0; }
    bool carries(int32_t tagId) const;
    // Whether it carries any tag: the view draws the tag mark for it.
    bool tagged() const { return !tags.empty(); }
};

// The part of a path after its last slash or backslash; the path itself when it has neither.
std::string lastPathComponent(const std::string& path);

// The guid of an entry from its path and its pictureDate at the moment of the call.
int32_t pictureGuid(const FileEntry& entry);
// The same hash over any path and seed.
int32_t pictureGuid(const std::string& path, uint32_t seed);

}  // namespace catalog
