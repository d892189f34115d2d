#include "catalog/library.h"

#include <algorithm>

#include "catalog/album_database.h"

Library::Library(AlbumDatabase& database) : database_(database) {}

Library::~Library() {
    for (Album* album : albums_) delete album;
}

void Library::load() {
    std::vector<std::unique_ptr<Album>> found;
    if (!loaded_) {
        tags_ = TagTree(database_.loadTags());
        found = database_.loadAlbums();
    } else {
        for (auto& row : database_.loadAlbumRows()) {
            if (album(row->albumId)) continue;
            database_.loadFileEntries(*row);
            found.push_back(std::move(row));
        }
    }
    loaded_ = true;
    attachMarks(found);
    for (auto& loaded : found) {
        // Indexing leaves an album's pictures in date order; the rows keep the order they came in.
        sortByPictureDate(loaded->files);
        addAlbum(std::move(loaded));
    }
}

Album* Library::album(int32_t albumId) const {
    for (Album* album : albums_)
        if (album->albumId == albumId) return album;
    return nullptr;
}

Album& Library::addAlbum(std::unique_ptr<Album> album) {
    Album* added = album.release();
    albums_.push_back(added);
    observers_.albumAdded(*added);
    return *added;
}

void Library::updateAlbum(Album& album, const PictureChanges& changes) {
    observers_.albumChanged(album, changes);
    for (FileEntry* entry : changes.gone) delete entry;
}

void Library::removeAlbums(const std::vector<Album*>& albums) {
    for (Album* album : albums) albums_.erase(std::remove(albums_.begin(), albums_.end(), album), albums_.end());
    for (Album* album : albums) observers_.albumRemoved(*album);
    for (Album* album : albums) delete album;
}
