#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/album.h"
#include "catalog/library_observer.h"
#include "catalog/tag_tree.h"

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
    // Writes one mark change per picture that needs it, in one transaction.
    bool changeMarks(int32_t tagId, const std::vector<FileEntry*>& pictures, bool put);

    AlbumDatabase& database_;
    TagTree tags_;
    std::vector<Album*> albums_;  // owned
    AlbumObservers observers_;
    bool loaded_ = false;
};
