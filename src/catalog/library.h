#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/album.h"
#include "catalog/library_observer.h"

class AlbumDatabase;

// The folder albums of the catalogue and, through them, their pictures: the one owner of these
// records in the program. It loads them from its catalogue, takes the albums that indexing
// writes, and announces every change to its observers on the thread that makes it.
class Library : public AlbumList {
public:
    explicit Library(AlbumDatabase& database);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    AlbumDatabase& database() const { return database_; }

    // Adds the catalogue's albums that the library does not hold yet, each with its pictures in
    // date order as indexing leaves them, and announces each. The first call loads them all.
    void load();

    // The folder albums in catalogue order: an album comes after the one it was written after.
    const std::vector<Album*>& albums() override { return albums_; }
    // The album of that id; null when there is none.
    Album* album(int32_t albumId) const;

    void addObserver(LibraryObserver& observer) override { observers_.add(observer); }
    void removeObserver(LibraryObserver& observer) override { observers_.remove(observer); }

    // Takes an album whose rows the catalogue holds, appends it and announces it.
    Album& addAlbum(std::unique_ptr<Album> album);
    // Announces a change that the caller made to the album's pictures: changes.added are in its
    // pictures now, changes.gone were taken out of them; the library frees those afterwards.
    void updateAlbum(Album& album, const PictureChanges& changes);
    // Takes the albums out, announces each in the order given, then frees them all.
    void removeAlbums(const std::vector<Album*>& albums);

private:
    AlbumDatabase& database_;
    std::vector<Album*> albums_;  // owned
    AlbumObservers observers_;
    bool loaded_ = false;
};
