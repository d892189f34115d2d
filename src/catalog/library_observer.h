#pragma once

#include <vector>

namespace catalog {

class Album;
class FileEntry;

// What changed in the pictures of an album.
struct PictureChanges {
    std::vector<FileEntry*> added;  // now in the album's pictures
    std::vector<FileEntry*> gone;   // out of them; alive until every observer has returned
};

// Told of every change to a list of albums, on the thread that makes it (the GUI thread in the
// program), while the change is announced: an album or picture that goes away stays alive
// until every observer has returned, so an observer drops its references during the call.
// Observers must not change the list from inside an announcement.
class LibraryObserver {
public:
    // The album has joined the list, with its pictures.
    virtual void albumAdded(Album& album) { (void)album; }
    // Pictures joined or left the album, or its facts changed.
    virtual void albumChanged(Album& album, const PictureChanges& changes) {
        (void)album;
        (void)changes;
    }
    // The album has left the list and is freed after the announcement.
    virtual void albumRemoved(Album& album) { (void)album; }
    // The tags or the rating of these pictures changed; they stay where they are.
    virtual void picturesChanged(const std::vector<FileEntry*>& pictures) { (void)pictures; }
    // The tags tree changed: a tag or group came, went or has a new name.
    virtual void tagsChanged() {}

protected:
    ~LibraryObserver() = default;
};

// A list of albums that announces its changes: the library's folder albums, or the month albums.
class AlbumList {
public:
    // The albums in the order they are shown.
    virtual const std::vector<Album*>& albums() = 0;
    virtual void addObserver(LibraryObserver& observer) = 0;
    virtual void removeObserver(LibraryObserver& observer) = 0;

protected:
    ~AlbumList() = default;
};

// The observers of one list, told in the order they came; one that is removed during an
// announcement is not told any more.
class AlbumObservers {
public:
    void add(LibraryObserver& observer);
    void remove(LibraryObserver& observer);

    void albumAdded(Album& album);
    void albumChanged(Album& album, const PictureChanges& changes);
    void albumRemoved(Album& album);
    void picturesChanged(const std::vector<FileEntry*>& pictures);
    void tagsChanged();

private:
    template <typename Call>
    void tellEach(Call call);

    std::vector<LibraryObserver*> observers_;
};

}  // namespace catalog
