// The album view's tags and ratings: a tag dropped on pictures, the keys 0 to 5, and the order by
// rating kept as ratings change. The library writes them and the views follow its announcements.

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_host.h"
#include "catalog/album_database.h"
#include "catalog/library.h"

namespace album {

namespace {

constexpr const char* kWaitForIndexing = "Tags and ratings can be changed once the indexing has ended";

}  // namespace

std::string AlbumController::tagChangeRefusal() const {
    if (!library_) return "There is no catalogue to keep tags and ratings in";
    // An album being indexed holds the catalogue's transaction open.
    if (isIndexing() || library_->database().inTransaction()) return kWaitForIndexing;
    return std::string();
}

void AlbumController::reportChangeFailed(const char* change) const {
    showStatus(std::string(change) +
               " could not be kept: " + catalog::failureCause(library_->database().lastFailure()));
}

bool AlbumController::changePictures(const std::vector<catalog::FileEntry*>& pictures, const char* change,
                                     const std::function<bool()>& write) {
    if (pictures.empty()) return false;
    if (const std::string refusal = tagChangeRefusal(); !refusal.empty()) {
        showStatus(refusal);
        return false;
    }
    if (write()) return true;
    reportChangeFailed(change);
    return false;
}

bool AlbumController::tagPictures(int32_t tagId, const std::vector<catalog::FileEntry*>& pictures) {
    return changePictures(pictures, "The tag", [&] { return library_->tagPictures(tagId, pictures); });
}

bool AlbumController::ratePictures(const std::vector<catalog::FileEntry*>& pictures, int32_t rating) {
    return changePictures(pictures, "The rating", [&] { return library_->ratePictures(pictures, rating); });
}

void AlbumController::picturesChanged(const std::vector<catalog::FileEntry*>&) {
    if (pictureOrder_ == kSortByRating) setPictureOrder(kSortByRating);
}

}  // namespace album
