#pragma once

#include <cstdint>
#include <vector>

#include "catalog/album.h"
#include "catalog/library_observer.h"

namespace catalog {

class Library;

// The pictures that carry one tag, as one album named after the tag's path, sorted by date and
// kept in step with the library: the album view shows it in place of the folder albums, as it
// shows the month albums. Its pictures are borrowed from the folder albums and let go before
// those are freed. The list holds the album while a picture carries the tag, else nothing.
class TaggedPictures : public AlbumList, private LibraryObserver {
public:
    explicit TaggedPictures(Library& library);
    ~TaggedPictures();
    TaggedPictures(const TaggedPictures&) = delete;
    TaggedPictures& operator=(const TaggedPictures&) = delete;

    // The pictures of this tag from now on.
    void showTag(int32_t tagId);
    int32_t tagId() const { return tagId_; }

    const std::vector<Album*>& albums() override { return list_; }
    void addObserver(LibraryObserver& observer) override { observers_.add(observer); }
    void removeObserver(LibraryObserver& observer) override { observers_.remove(observer); }

private:
    void albumAdded(Album& folder) override { update(folder.files, {}); }
    void albumChanged(Album& folder, const PictureChanges& changes) override;
    void albumRemoved(Album& folder) override { update({}, folder.files); }
    void picturesChanged(const std::vector<FileEntry*>& pictures) override;
    void tagsChanged() override;

    // Takes in those of joining that carry the tag and lets go of those of leaving it holds,
    // then announces what that did to the list.
    void update(const std::vector<FileEntry*>& joining, const std::vector<FileEntry*>& leaving);
    void announce(bool wasListed, const PictureChanges& changes);

    Library& library_;
    int32_t tagId_ = 0;
    Album album_;
    std::vector<Album*> list_;
    AlbumObservers observers_;
};

}  // namespace catalog
