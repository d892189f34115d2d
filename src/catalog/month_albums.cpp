#include "catalog/month_albums.h"

#include <ctime>

#include "catalog/album_database.h"

namespace {

constexpr int kMonthsPerYear = 12;
constexpr int kTmYearBase = 1900;
constexpr const char* kMonthNames[kMonthsPerYear] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

Album* makeMonthAlbum(int key) {
    Album* album = new Album;
    album->name = monthAlbumName(key);
    return album;
}

}  // namespace

int monthKey(int32_t date) {
    std::time_t time = date;
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_year * kMonthsPerYear + local.tm_mon;
}

std::string monthAlbumName(int key) {
    int month = ((key % kMonthsPerYear) + kMonthsPerYear) % kMonthsPerYear;
    int year = (key - month) / kMonthsPerYear + kTmYearBase;
    return std::string(kMonthNames[month]) + " " + std::to_string(year);
}

void groupByMonth(const std::vector<Album*>& folderAlbums, std::map<int, Album*>& months) {
    for (const Album* folder : folderAlbums) {
        for (FileEntry* entry : folder->files) {
            int key = monthKey(entry->pictureDate);
            Album*& month = months[key];
            if (!month) month = makeMonthAlbum(key);
            month->files.push_back(entry);
        }
    }
    for (auto& [key, album] : months) sortByPictureDate(album->files);
}

std::map<int, Album*>& monthAlbums() {
    static std::map<int, Album*> months;
    if (months.empty()) groupByMonth(AlbumDatabase::instance().folderAlbums(), months);
    return months;
}

std::vector<Album*>& monthAlbumList() {
    static std::vector<Album*> list;
    if (list.empty()) {
        for (auto& [key, album] : monthAlbums()) list.push_back(album);
    }
    return list;
}
