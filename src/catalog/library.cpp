/*
 * Keeps the catalogue's albums in memory, in step with the database and with the observers.
 * albums_ owns the albums through raw pointers and byFolder_ finds the same ones by path, so both
 * must change together, as addAlbum and takeOut do. A removal takes albums out of both, then tells
 * the observers, and deletes last, so that observers can still read what is leaving. Changes that
 * also go to the database are announced only once it has accepted them.
 */
#include "catalog/library.h"

#include <algorithm>
#include <unordered_set>

#include "catalog/album_database.h"

namespace catalog {

Library::Library(AlbumDatabase& database) : database_(database) {}

Library::~Library() {
    for (Album* album : albums_) delete album;
}

// The first call reads the tags and the albums in full. Later calls read the album rows, drop held
// albums that are no longer stored, and read pictures only for albums not held yet.
void Library::load() {
    std::vector<std::unique_ptr<Album>> found;
    if (!loaded_) {
        tags_ = TagTree(database_.loadTags());
        found = database_.loadAlbums();
    } else {
        bool complete = false;
        std::vector<std::unique_ptr<Album>> rows = database_.loadAlbumRows(&complete);
        // After a read cut short, a missing row proves nothing, so no album is dropped on its
        // account.
        if (complete) dropAlbumsNotIn(rows);
        for (auto& row : rows) {
            if (album(row->albumId)) continue;
            database_.loadFileEntries(*row);
            found.push_back(std::move(row));
        }
    }
    // Remembered here because the next line overwrites loaded_, and the last step is for repeated
    // loads only.
    const bool again = loaded_;
    loaded_ = true;
    attachMarks(found);
    for (auto& loaded : found) {
        // Indexing leaves an album's pictures in date order; the rows keep the order they came in.
        sortByPictureDate(loaded->files);
        addAlbum(std::move(loaded));
    }
    if (again) takeOthersMarks();
}

void Library::dropAlbumsNotIn(const std::vector<std::unique_ptr<Album>>& rows) {
    std::unordered_set<int32_t> stored;
    for (const auto& row : rows) stored.insert(row->albumId);
    // Collected first and removed afterwards, because removeAlbums erases from albums_, which the
    // loop is walking.
    std::vector<Album*> gone;
    for (Album* held : albums_)
        if (!stored.count(held->albumId)) gone.push_back(held);
    removeAlbums(gone);
}

Album* Library::album(int32_t albumId) const {
    for (Album* album : albums_)
        if (album->albumId == albumId) return album;
    return nullptr;
}

// Where several albums share a folder, the one added first wins. The path must match exactly.
Album* Library::albumAt(const std::string& folder) const {
    auto found = byFolder_.find(folder);
    return found == byFolder_.end() || found->second.empty() ? nullptr : found->second.front();
}

std::vector<Album*> Library::albumsAt(const std::string& folder) const {
    auto found = byFolder_.find(folder);
    return found == byFolder_.end() ? std::vector<Album*>() : found->second;
}

// The folder itself counts too: "/photos/2020/may" is tried first, then "/photos/2020", "/photos"
// and "/". A relative path ends at its first component, and null means that no album was found on
// the way.
Album* Library::enclosingAlbum(const std::string& folder) const {
    std::string above = folder;
    for (;;) {
        if (Album* album = albumAt(above)) return album;
        const size_t slash = above.find_last_of('/');
        if (slash == std::string::npos || above == "/") return nullptr;
        // The root keeps its slash: "/photos" lies in "/".
        above.erase(slash == 0 ? 1 : slash);
    }
}

std::vector<Album*> Library::subAlbums(const Album& album) const {
    std::vector<Album*> below;
    for (Album* other : albums_)
        if (other->parentId == album.albumId && other != &album) below.push_back(other);
    return below;
}

// The list grows while it is walked, hence the index: push_back may move the elements. The album
// comes first, and each sub-album after the one it was found through.
std::vector<Album*> Library::withSubAlbums(Album& album) const {
    std::vector<Album*> all = {&album};
    // A damaged catalogue may make parents go round in a circle: each album is taken once.
    for (size_t i = 0; i < all.size(); ++i)
        for (Album* below : subAlbums(*all[i]))
            if (std::find(all.begin(), all.end(), below) == all.end()) all.push_back(below);
    return all;
}

Album& Library::addAlbum(std::unique_ptr<Album> album) {
    Album* added = album.release();
    albums_.push_back(added);
    byFolder_[added->path].push_back(added);
    observers_.albumAdded(*added);
    return *added;
}

// The entries in changes.gone are deleted once the observers have seen them, so the caller must
// already have taken them out of album.files.
void Library::updateAlbum(Album& album, const PictureChanges& changes) {
    observers_.albumChanged(album, changes);
    for (FileEntry* entry : changes.gone) delete entry;
}

// Deletes no album. The index is searched by album->path, so an album must still have the path it
// was added under.
void Library::takeOut(const std::vector<Album*>& albums) {
    for (Album* album : albums) {
        albums_.erase(std::remove(albums_.begin(), albums_.end(), album), albums_.end());
        std::vector<Album*>& sameFolder = byFolder_[album->path];
        sameFolder.erase(std::remove(sameFolder.begin(), sameFolder.end(), album), sameFolder.end());
        if (sameFolder.empty()) byFolder_.erase(album->path);
    }
}

void Library::removeAlbums(const std::vector<Album*>& albums) {
    takeOut(albums);
    for (Album* album : albums) observers_.albumRemoved(*album);
    // A second loop, so that no album is freed until the observers have heard about all of them.
    for (Album* album : albums) delete album;
}

// Works in memory only. The others must not include album itself, since they are deleted at the
// end; their pictures outside joining stay in their lists.
void Library::mergeAlbums(Album& album, const std::vector<Album*>& others, const std::vector<FileEntry*>& joining) {
    takeOut(others);
    for (Album* other : others) observers_.albumRemoved(*other);
    // The joining pictures leave their old lists before the old albums are deleted, so each ends
    // up in album.files alone. The set keeps the test quick for large albums.
    const std::unordered_set<const FileEntry*> moving(joining.begin(), joining.end());
    for (Album* other : others)
        other->files.erase(std::remove_if(other->files.begin(), other->files.end(),
                                          [&](const FileEntry* entry) { return moving.count(entry) > 0; }),
                           other->files.end());
    for (FileEntry* entry : joining) {
        entry->album = &album;
        album.files.push_back(entry);
    }
    sortByPictureDate(album.files);
    observers_.albumChanged(album, {joining, {}});
    for (Album* other : others) delete other;
}

// The database goes first: until the commit succeeds, nothing in memory changes, so a false return
// leaves the albums as they were.
bool Library::removeFromCatalogue(Album& album) {
    std::vector<Album*> going = withSubAlbums(album);
    {
        // The write lock at once: each statement runs inside the transaction, or none does.
        Transaction transaction(database_, Transaction::Kind::Immediate);
        if (!transaction.began()) return false;
        for (Album* each : going)
            if (!database_.deleteAlbum(each->albumId)) {
                transaction.rollback();
                return false;
            }
        if (!transaction.commit()) return false;
    }
    // Reversed, so that observers hear of the sub-albums before the album they were found under.
    // The transaction object is already gone by now.
    std::reverse(going.begin(), going.end());
    removeAlbums(going);
    return true;
}

bool Library::setParent(Album& album, int32_t parentId) {
    const int32_t before = album.parentId;
    // Set before the write because updateAlbumParent takes the new parent from the album itself; a
    // failed write puts the old one back, and the observers hear nothing.
    album.parentId = parentId;
    if (!database_.updateAlbumParent(album)) {
        album.parentId = before;
        return false;
    }
    observers_.albumChanged(album, PictureChanges());
    return true;
}

}  // namespace catalog
