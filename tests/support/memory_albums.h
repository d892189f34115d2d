#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "catalog/album.h"
#include "catalog/file_entry.h"

// Albums made in memory for the view tests: pictures with the facts the views read and no file
// behind them.
namespace test_support {

// Seconds since 1970 of a local time.
inline int32_t localDate(int year, int month, int day, int hour = 12, int minute = 0) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return int32_t(std::mktime(&local));
}

// Appends a picture of that path, date and size to the album, which owns it.
inline catalog::FileEntry* addPicture(catalog::Album& album, const std::string& path, int32_t pictureDate = 0,
                                      int32_t fileSize = 0) {
    auto* entry = new catalog::FileEntry(&album);
    entry->setPath(path);
    entry->pictureDate = pictureDate;
    entry->fileSize = fileSize;
    album.files.push_back(entry);
    return entry;
}

}  // namespace test_support
