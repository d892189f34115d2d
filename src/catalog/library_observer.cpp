/*
 * Keeps the observers of one list and passes each announcement on to them in the order they were
 * added. The announcements go through tellEach, which walks a copy and looks each observer up in
 * the live list before calling it. An observer added meanwhile is told from the next announcement
 * on.
 */
#include "catalog/library_observer.h"

#include <algorithm>

namespace catalog {

template <typename Call>
void AlbumObservers::tellEach(Call call) {
    // A copy, so that an observer may leave (or a window go) while the others are told.
    const std::vector<LibraryObserver*> told = observers_;
    // If A removes B while being told, the copy still names B, but the look-up in observers_ fails
    // and B, which may be destroyed by then, is not called.
    for (LibraryObserver* observer : told)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) call(*observer);
}

// A second add of the same observer changes nothing, so it is told once and one remove is enough.
void AlbumObservers::add(LibraryObserver& observer) {
    if (std::find(observers_.begin(), observers_.end(), &observer) == observers_.end())
        observers_.push_back(&observer);
}

void AlbumObservers::remove(LibraryObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void AlbumObservers::albumAdded(Album& album) {
    tellEach([&](LibraryObserver& observer) { observer.albumAdded(album); });
}

void AlbumObservers::albumChanged(Album& album, const PictureChanges& changes) {
    tellEach([&](LibraryObserver& observer) { observer.albumChanged(album, changes); });
}

void AlbumObservers::albumRemoved(Album& album) {
    tellEach([&](LibraryObserver& observer) { observer.albumRemoved(album); });
}

void AlbumObservers::picturesChanged(const std::vector<FileEntry*>& pictures) {
    tellEach([&](LibraryObserver& observer) { observer.picturesChanged(pictures); });
}

void AlbumObservers::tagsChanged() {
    tellEach([](LibraryObserver& observer) { observer.tagsChanged(); });
}

}  // namespace catalog
