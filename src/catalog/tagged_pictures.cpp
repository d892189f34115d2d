/*
 * Holds the pictures of one tag as a single album and passes the library's events on to its own
 * observers in terms of that album. Events that bring, change or take pictures run through
 * update(), which works out who joins and who leaves, and announce() then reports the album as
 * added, changed or removed. The list holds the album exactly while it has pictures, so it also
 * records what observers were last told.
 */
#include "catalog/tagged_pictures.h"

#include <algorithm>
#include <unordered_set>

#include "catalog/library.h"

namespace catalog {

namespace {

std::string pathName(const TagTree& tree, int32_t tagId) { return tagNames(tree, {tagId}); }

}  // namespace

TaggedPictures::TaggedPictures(Library& library) : library_(library) { library_.addObserver(*this); }

TaggedPictures::~TaggedPictures() {
    library_.removeObserver(*this);
    album_.files.clear();  // borrowed
}

void TaggedPictures::showTag(int32_t tagId) {
    const bool wasListed = !list_.empty();
    // The old album is reported removed while it still has its old name and pictures; after that
    // it counts as unlisted, hence the false passed to announce().
    if (wasListed) {
        list_.clear();
        observers_.albumRemoved(album_);
    }
    tagId_ = tagId;
    album_.name = pathName(library_.tags(), tagId);
    album_.files = library_.picturesTagged(tagId);
    sortByPictureDate(album_.files);
    announce(false, {});
}

void TaggedPictures::albumChanged(Album&, const PictureChanges& changes) { update(changes.added, changes.gone); }

void TaggedPictures::picturesChanged(const std::vector<FileEntry*>& pictures) {
    std::vector<FileEntry*> joining, leaving;
    for (FileEntry* entry : pictures) (entry->carries(tagId_) ? joining : leaving).push_back(entry);
    update(joining, leaving);
    // Passed on after update(), so observers hear of the changed pictures when the album already
    // matches them.
    observers_.picturesChanged(pictures);
}

void TaggedPictures::tagsChanged() {
    const std::string name = pathName(library_.tags(), tagId_);
    // An unlisted album is renamed without a word, since observers do not know of it.
    if (name != album_.name && !list_.empty()) {
        album_.name = name;
        observers_.albumChanged(album_, {});
    }
    album_.name = name;
    observers_.tagsChanged();
}

void TaggedPictures::update(const std::vector<FileEntry*>& joining, const std::vector<FileEntry*>& leaving) {
    // Most albums indexed or refreshed hold no picture of the tag: no set of the held ones is
    // made for them.
    const auto carriesTag = [this](const FileEntry* entry) { return entry->carries(tagId_); };
    if (leaving.empty() && std::none_of(joining.begin(), joining.end(), carriesTag)) return;
    PictureChanges changes;
    const std::unordered_set<FileEntry*> held(album_.files.begin(), album_.files.end());
    const std::unordered_set<FileEntry*> gone(leaving.begin(), leaving.end());
    for (FileEntry* entry : leaving)
        if (held.count(entry)) changes.gone.push_back(entry);
    // A picture in both lists counts as leaving.
    for (FileEntry* entry : joining)
        if (!held.count(entry) && !gone.count(entry) && carriesTag(entry)) changes.added.push_back(entry);
    if (changes.added.empty() && changes.gone.empty()) return;
    auto& files = album_.files;
    files.erase(std::remove_if(files.begin(), files.end(), [&](FileEntry* entry) { return gone.count(entry) > 0; }),
                files.end());
    files.insert(files.end(), changes.added.begin(), changes.added.end());
    sortByPictureDate(files);
    // The list has not been touched yet, so it still tells whether the album was shown before this
    // change.
    announce(!list_.empty(), changes);
}

// The list is brought up to date before observers are called, so that albums() already agrees with
// the event. An album that was and stays empty is not announced.
void TaggedPictures::announce(bool wasListed, const PictureChanges& changes) {
    if (album_.files.empty()) {
        list_.clear();
        if (wasListed) observers_.albumRemoved(album_);
    } else if (!wasListed) {
        list_.assign(1, &album_);
        observers_.albumAdded(album_);
    } else {
        observers_.albumChanged(album_, changes);
    }
}

}  // namespace catalog
