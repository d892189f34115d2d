#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalog/album.h"
#include "catalog/library_observer.h"
#include "catalog/tag_tree.h"

namespace catalog {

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
    // date order as indexing leaves them, and announces each; albums another program removed
    // from the catalogue leave. The first call loads them all.
    void load();

    // The folder albums in catalogue order: an album comes after the one it was written after.
    const std::vector<Album*>& albums() override { return albums_; }
    // The album of that id; null when there is none.
    Album* album(int32_t albumId) const;
    // The album of that folder (the first, should a damaged catalogue have several); null if none.
    Album* albumAt(const std::string& folder) const;
    // Every album of that folder, the first first: an earlier version made a new one each time
    // a folder was added again.
    std::vector<Album*> albumsAt(const std::string& folder) const;
    // The album of the folder or of the nearest folder above it that is an album; null if none.
    Album* enclosingAlbum(const std::string& folder) const;
    // The albums whose parent is the album, in catalogue order.
    std::vector<Album*> subAlbums(const Album& album) const;
    // The album and every album below it, each before those below it.
    std::vector<Album*> withSubAlbums(Album& album) const;

    void addObserver(LibraryObserver& observer) override { observers_.add(observer); }
    void removeObserver(LibraryObserver& observer) override { observers_.remove(observer); }

    // Takes an album whose rows the catalogue holds, appends it and announces it.
    Album& addAlbum(std::unique_ptr<Album> album);
    // Announces a change that the caller made to the album's pictures: changes.added are in its
    // pictures now, changes.gone were taken out of them; the library frees those afterwards.
    void updateAlbum(Album& album, const PictureChanges& changes);
    // Takes the albums out, announces each in the order given, then frees them all.
    void removeAlbums(const std::vector<Album*>& albums);
    // Moves the pictures of joining, which the others hold, into the album: the others leave
    // (announced with all their pictures), the album's change is announced with the pictures
    // that joined, and the others are freed with the pictures that did not join. The caller has
    // written the change to the catalogue.
    void mergeAlbums(Album& album, const std::vector<Album*>& others, const std::vector<FileEntry*>& joining);

    // Deletes the rows of the album, of every album below it and of their pictures in one
    // transaction, then takes them out of the library, the deepest first. Picture files are not
    // touched. False, with nothing changed, when the catalogue could not do it.
    bool removeFromCatalogue(Album& album);
    // Writes the album's new parent and announces the change (the tree moves its item).
    bool setParent(Album& album, int32_t parentId);

    // Tags and ratings (library_tags.cpp). Each change is written in one transaction, then made
    // to the records and announced; false, with nothing changed, when the catalogue refused it
    // (its last failure says why).
    const TagTree& tags() const { return tags_; }
    // A new tag or group after the others below the parent (Tag::kTopId: the top); its id, or 0.
    int32_t addTag(int32_t parentId, const std::string& name, bool group);
    // The item of the path, made when missing: the last name as a tag, the ones before it as
    // groups; 0 for an empty path or a refused write.
    int32_t makeTagPath(const std::vector<std::string>& names);
    bool renameTag(int32_t tagId, const std::string& name);
    // The item, the items below it and their marks on every picture.
    bool deleteTag(int32_t tagId);
    // Puts the tag on the pictures that do not carry it yet, or takes it off those that do.
    bool tagPictures(int32_t tagId, const std::vector<FileEntry*>& pictures);
    bool untagPictures(int32_t tagId, const std::vector<FileEntry*>& pictures);
    // The rating, 0 (none) to FileEntry::kMaxRating, of every picture.
    bool ratePictures(const std::vector<FileEntry*>& pictures, int32_t rating);
    // The pictures that carry the tag, album after album.
    std::vector<FileEntry*> picturesTagged(int32_t tagId) const;

private:
    // Gives the pictures of the albums the marks the catalogue holds for them.
    void attachMarks(const std::vector<std::unique_ptr<Album>>& albums);
    // The tags, marks and ratings another program changed since the library was read.
    void takeOthersMarks();
    // Writes one mark change per picture that needs it, in one transaction.
    bool changeMarks(int32_t tagId, const std::vector<FileEntry*>& pictures, bool put);
    // Removes the albums whose rows are not among the catalogue's, all of them when it has none.
    void dropAlbumsNotIn(const std::vector<std::unique_ptr<Album>>& rows);
    // Takes the albums out of the list and the folder index; announces nothing, frees nothing.
    void takeOut(const std::vector<Album*>& albums);

    AlbumDatabase& database_;
    TagTree tags_;
    std::vector<Album*> albums_;  // owned
    std::unordered_map<std::string, std::vector<Album*>> byFolder_;  // in catalogue order
    AlbumObservers observers_;
    bool loaded_ = false;
};

}  // namespace catalog
