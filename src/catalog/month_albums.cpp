/*
 * Sorts pictures into month albums by the local month of their date and keeps them in step with
 * the library. Nothing is grouped until albums() or find() asks; build() then groups all the
 * library holds, and later announcements pass through takeOut and place, which note what they
 * touch, to settle, which sorts, drops empty months and announces. Pictures are borrowed, so they
 * must leave the months while the library's announcement still keeps them alive.
 */
#include "catalog/month_albums.h"

#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "catalog/library.h"

namespace catalog {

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

// A month album only borrows its pictures: they must not go with it.
void freeMonthAlbum(Album* month) {
    month->files.clear();
    delete month;
}

}  // namespace

// March 2005 has tm_year 105 and tm_mon 2, which gives 105 x 12 + 2 = 1262. takeOut works the key
// out again, so a picture's date must still be the one it was placed with.
int monthKey(int32_t date) {
    std::time_t time = date;
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_year * kMonthsPerYear + local.tm_mon;
}

std::string monthAlbumName(int key) {
    // The second remainder keeps the month within 0 to 11 for a negative key: -1 gives 11, and the
    // year is (-1 - 11) / 12 + 1900 = 1899, so December 1899.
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

MonthAlbums::MonthAlbums(Library& library) : library_(library) { library_.addObserver(*this); }

MonthAlbums::~MonthAlbums() {
    // The library must still exist here, so it has to outlive this object.
    library_.removeObserver(*this);
    for (auto& [key, month] : months_) freeMonthAlbum(month);
}

const std::vector<Album*>& MonthAlbums::albums() {
    if (!built_) build();
    return list_;
}

Album* MonthAlbums::find(int key) {
    if (!built_) build();
    auto found = months_.find(key);
    return found == months_.end() ? nullptr : found->second;
}

void MonthAlbums::build() {
    built_ = true;
    groupByMonth(library_.albums(), months_);
    relist();
}

void MonthAlbums::relist() {
    // The map's order gives ascending keys. The vector is refilled in place, so a reference got
    // from albums() shows the new list.
    list_.clear();
    for (auto& [key, month] : months_) list_.push_back(month);
}

// Until the months are first asked for there is nothing to keep in step.
void MonthAlbums::albumAdded(Album& folder) {
    if (!built_) return;
    MonthChanges touched;
    place(folder.files, touched);
    settle(touched);
}

void MonthAlbums::albumChanged(Album&, const PictureChanges& changes) {
    if (!built_) return;
    MonthChanges touched;
    // Out before in: a picture in both lists ends up in its month, and a month emptied here but
    // refilled by place keeps its album.
    takeOut(changes.gone, touched);
    place(changes.added, touched);
    settle(touched);
}

void MonthAlbums::albumRemoved(Album& folder) {
    if (!built_) return;
    MonthChanges touched;
    takeOut(folder.files, touched);
    settle(touched);
}

void MonthAlbums::place(const std::vector<FileEntry*>& pictures, MonthChanges& touched) {
    for (FileEntry* entry : pictures) {
        const int key = monthKey(entry->pictureDate);
        Album*& month = months_[key];
        MonthChange& change = touched[key];
        if (!month) {
            month = makeMonthAlbum(key);
            change.created = true;
        }
        month->files.push_back(entry);
        change.changes.added.push_back(entry);
    }
}

void MonthAlbums::takeOut(const std::vector<FileEntry*>& pictures, MonthChanges& touched) {
    for (FileEntry* entry : pictures) {
        const int key = monthKey(entry->pictureDate);
        // A key without a month is not noted, since the loop below and settle rely on a month for
        // every key in touched.
        if (months_.count(key)) touched[key].changes.gone.push_back(entry);
    }
    for (auto& [key, change] : touched) {
        if (change.changes.gone.empty()) continue;
        const std::unordered_set<FileEntry*> gone(change.changes.gone.begin(), change.changes.gone.end());
        std::vector<FileEntry*>& files = months_[key]->files;
        files.erase(std::remove_if(files.begin(), files.end(), [&](FileEntry* entry) { return gone.count(entry) > 0; }),
                    files.end());
    }
}

void MonthAlbums::settle(MonthChanges& touched) {
    std::vector<Album*> emptied;
    for (auto& [key, change] : touched) {
        Album* month = months_[key];
        sortByPictureDate(month->files);
        if (!month->files.empty()) continue;
        emptied.push_back(month);
        months_.erase(key);
    }
    // Done before the first call, so an observer that asks for albums() already sees the new
    // months without the emptied ones.
    relist();
    for (auto& [key, change] : touched) {
        auto found = months_.find(key);
        if (found == months_.end()) continue;
        if (change.created)
            observers_.albumAdded(*found->second);
        else
            observers_.albumChanged(*found->second, change.changes);
    }
    // All the emptied months are announced before the first is freed.
    for (Album* month : emptied) observers_.albumRemoved(*month);
    for (Album* month : emptied) freeMonthAlbum(month);
}

}  // namespace catalog
