// The album view kept in step with the album list it shows: groups come, change and go as the
// list announces its albums, and nothing of the view refers to a record after it is freed.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "album/album_cache.h"
#include "album/album_canvas.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"

namespace {

bool holds(const AlbumGroup& group, const AlbumItem* item) {
    return item && std::any_of(group.items.begin(), group.items.end(),
                               [item](const auto& held) { return held.get() == item; });
}

}  // namespace

void AlbumCanvas::showAlbums(AlbumList* list) {
    if (shown_) shown_->removeObserver(*this);
    shown_ = list;
    if (shown_) shown_->addObserver(*this);
    rebuildGroups(shown_ ? shown_->albums() : std::vector<Album*>());
}

void AlbumCanvas::albumAdded(Album& album) {
    if (album.files.empty() || groupIndexOf(album) < groups_.size()) return;
    groups_.insert(groups_.begin() + std::ptrdiff_t(insertionIndex(album)), makeGroup(&album));
    groupsMoved();
}

void AlbumCanvas::albumChanged(Album& album, const PictureChanges&) {
    const size_t i = groupIndexOf(album);
    if (i == groups_.size())
        albumAdded(album);  // it may have had no pictures before
    else
        replaceGroup(i, album);
}

void AlbumCanvas::albumRemoved(Album& album) {
    const size_t i = groupIndexOf(album);
    if (i < groups_.size()) dropGroup(i);
}

size_t AlbumCanvas::groupIndexOf(const Album& album) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->album == &album) return i;
    return groups_.size();
}

size_t AlbumCanvas::insertionIndex(const Album& album) const {
    if (!shown_) return groups_.size();
    const std::vector<Album*>& list = shown_->albums();
    // Indexing appends to the folder albums: the common case needs no search.
    if (list.empty() || list.back() == &album) return groups_.size();
    std::unordered_map<const Album*, size_t> place;
    for (size_t i = 0; i < list.size(); ++i) place.emplace(list[i], i);
    auto own = place.find(&album);
    if (own == place.end()) return groups_.size();
    for (size_t i = 0; i < groups_.size(); ++i) {
        auto other = place.find(groups_[i]->album);
        if (other != place.end() && other->second > own->second) return i;
    }
    return groups_.size();
}

void AlbumCanvas::replaceGroup(size_t i, Album& album) {
    AlbumPrefetch::instance().dropAndWait();
    AlbumGroup& old = *groups_[i];
    std::unordered_set<const FileEntry*> selected;
    for (const auto& item : old.items)
        if (selection_.count(item.get())) selected.insert(item->entry);
    const FileEntry* current = holds(old, currentItem_) ? currentItem_->entry : nullptr;
    const bool currentGroup = currentGroup_ == &old;
    forgetItemsOf(old);
    releaseThumbnails(old);
    groups_[i] = album.files.empty() ? nullptr : makeGroup(&album);
    size_t kept = 0;
    if (AlbumGroup* now = groups_[i].get()) {
        if (currentGroup) currentGroup_ = now;
        for (const auto& item : now->items) {
            if (selected.count(item->entry)) {
                item->selected = true;
                selection_.insert(item.get());
                ++kept;
            }
            if (item->entry != current) continue;
            currentItem_ = item.get();
            currentGroup_ = now;
            navigationPosition_ = item->index;
            current = nullptr;
        }
    } else {
        groups_.erase(groups_.begin() + std::ptrdiff_t(i));
    }
    groupsMoved();
    if (kept < selected.size() || current) tellSelectionChanged();
}

void AlbumCanvas::dropGroup(size_t i) {
    AlbumPrefetch::instance().dropAndWait();
    const bool lost = forgetItemsOf(*groups_[i]);
    releaseThumbnails(*groups_[i]);
    groups_.erase(groups_.begin() + std::ptrdiff_t(i));
    groupsMoved();
    if (lost) tellSelectionChanged();
}

bool AlbumCanvas::forgetItemsOf(const AlbumGroup& group) {
    bool lost = false;
    for (const auto& item : group.items) {
        lost = selection_.erase(item.get()) > 0 || lost;
        if (hoveredItem_ == item.get()) hoveredItem_ = nullptr;
        if (currentItem_ != item.get()) continue;
        currentItem_ = nullptr;
        lost = true;
    }
    if (currentGroup_ == &group) {
        currentGroup_ = nullptr;
        navigationPosition_ = 0;
    }
    return lost;
}

void AlbumCanvas::groupsMoved() {
    stackGroups();
    setScrollPosition(scrollPosition_);
    Refresh(true);
}
