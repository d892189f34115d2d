#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/album.h"
#include "catalog/library_observer.h"

namespace catalog {

class Library;

// The month grouping: one album per calendar month (local time) of the pictures' dates, each
// sorted by date. Month albums borrow the folder albums' pictures.

// Month key of a date: (years since 1900) x 12 + month (0 to 11), in local time.
int monthKey(int32_t date);
// "January 2005" for the key of January 2005.
std::string monthAlbumName(int key);

// Groups the pictures of the given folder albums into month albums, each sorted by date.
void groupByMonth(const std::vector<Album*>& folderAlbums, std::map<int, Album*>& months);

// The month albums of a library, kept in step with it: built at first use, then updated from
// the library's announcements while the pictures they name are still alive, and announcing
// their own changes in turn: a month album added, changed or removed.
class MonthAlbums : public AlbumList, private LibraryObserver {
public:
    explicit MonthAlbums(Library& library);
    ~MonthAlbums();
    MonthAlbums(const MonthAlbums&) = delete;
    MonthAlbums& operator=(const MonthAlbums&) = delete;

    // The month albums in ascending key order.
    const std::vector<Album*>& albums() override;
    // The month album of a key; null when no picture was taken that month.
    Album* find(int key);

    void addObserver(LibraryObserver& observer) override { observers_.add(observer); }
    void removeObserver(LibraryObserver& observer) override { observers_.remove(observer); }

private:
    // What one announcement of the library did to one month album.
    struct MonthChange {
        bool created = false;
        PictureChanges changes;
    };
    using MonthChanges = std::map<int, MonthChange>;

    void albumAdded(Album& folder) override;
    void albumChanged(Album& folder, const PictureChanges& changes) override;
    void albumRemoved(Album& folder) override;
    // The month albums borrow the pictures: their tags and ratings are theirs too.
    void picturesChanged(const std::vector<FileEntry*>& pictures) override { observers_.picturesChanged(pictures); }
    void tagsChanged() override { observers_.tagsChanged(); }

    void build();
    void place(const std::vector<FileEntry*>& pictures, MonthChanges& touched);
    void takeOut(const std::vector<FileEntry*>& pictures, MonthChanges& touched);
    // Sorts the months touched, drops the empty ones, announces each and frees those dropped.
    void settle(MonthChanges& touched);
    void relist();

    Library& library_;
    bool built_ = false;
    std::map<int, Album*> months_;  // owned; their pictures borrowed
    std::vector<Album*> list_;
    AlbumObservers observers_;
};

}  // namespace catalog
