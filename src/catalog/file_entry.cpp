#include "catalog/file_entry.h"

#include <algorithm>
#include <ctime>

#include "common/ascii.h"

namespace catalog {

namespace {

constexpr uint32_t kGuidMultiplier = 0x20001;
// Cameras with an unset clock stamp files in the 1980s or 1990s; before this year (as years
// since 1900) the creation time is not trusted as the picture's date.
constexpr int kFirstTrustedCreationYear = 96;

// Position just after the last slash or backslash, or npos without either. A plain loop: the
// catalogue load runs this for every picture, and find_last_of searches the set per byte.
size_t afterLastSeparator(const std::string& path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (path[i - 1] == '/' || path[i - 1] == '\\') return i;
    }
    return std::string::npos;
}

}  // namespace

std::string lastPathComponent(const std::string& path) {
    size_t start = afterLastSeparator(path);
    return start == std::string::npos ? path : path.substr(start);
}

void FileEntry::setPath(std::string fullPath) {
    path = std::move(fullPath);
    size_t start = afterLastSeparator(path);
    name = start == std::string::npos ? std::string() : path.substr(start);
}

void FileEntry::setFileDates(int32_t creationTime, int32_t modificationTime) {
    modificationDate = modificationTime;
    pictureDate = creationTime;
    guid = pictureGuid(*this);
    std::time_t created = creationTime;
    std::tm local{};
    if (localtime_r(&created, &local) && local.tm_year < kFirstTrustedCreationYear)
        pictureDate = modificationTime;
}

int32_t pictureGuid(const std::string& path, uint32_t seed) {
    uint32_t hash = seed;
    for (char c : path) {
        hash += common::lowerAscii(uint8_t(c)) * kGuidMultiplier;
        hash ^= hash >> 2;
    }
    return int32_t(hash);
}

int32_t pictureGuid(const FileEntry& entry) { return pictureGuid(entry.path, uint32_t(entry.pictureDate)); }

bool FileEntry::carries(int32_t tagId) const { return std::find(tags.begin(), tags.end(), tagId) != tags.end(); }

}  // namespace catalog
