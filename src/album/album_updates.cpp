// The album view kept in step with the album list it shows: groups come, change and go as the
// list announces its albums, and nothing of the view refers to a record after it is freed.

#include "album/album_canvas.h"
#include "catalog/album.h"

namespace album {

void AlbumCanvas::showAlbums(catalog::AlbumList* list) {
    if (shown_) shown_->removeObserver(*this);
    shown_ = list;
    if (shown_) shown_->addObserver(*this);
    rebuildGroups(shown_ ? shown_->albums() : std::vector<catalog::Album*>());
}

void AlbumCanvas::albumAdded(catalog::Album& album) {
    if (album.files.empty() || layout_.indexOf(album) < layout_.groups().size()) return;
    const size_t at = shown_ ? layout_.insertionIndex(album, shown_->albums()) : layout_.groups().size();
    layout_.insert(at, album, clientWidth());
    groupsMoved();
}

void AlbumCanvas::albumChanged(catalog::Album& album, const catalog::PictureChanges&) {
    const size_t i = layout_.indexOf(album);
    if (i == layout_.groups().size())
        albumAdded(album);  // it may have had no pictures before
    else
        replaceGroup(i, album);
}

void AlbumCanvas::albumRemoved(catalog::Album& album) {
    const size_t i = layout_.indexOf(album);
    if (i < layout_.groups().size()) dropGroup(i);
}

void AlbumCanvas::replaceGroup(size_t i, catalog::Album& album) {
    const AlbumGroup& old = *layout_.groups()[i];
    const AlbumSelection::Kept kept = selection_.keep(old);
    forgetItemsOf(old);
    AlbumGroup* now = layout_.replace(i, album, clientWidth());
    const bool lost = now ? !selection_.restore(*now, kept) : !kept.selected.empty() || kept.current;
    keepStepGroup();
    groupsMoved();
    if (lost) selection_.tellChanged();
}

void AlbumCanvas::dropGroup(size_t i) {
    const bool lost = forgetItemsOf(*layout_.groups()[i]);
    layout_.erase(i);
    keepStepGroup();
    groupsMoved();
    if (lost) selection_.tellChanged();
}

// A current picture stepped to in another album than the one it was chosen in can outlive the
// selection that took it there (that album went, or its pictures of the selection): stepping goes
// on through its own album.
void AlbumCanvas::keepStepGroup() {
    AlbumItem* item = selection_.currentItem();
    AlbumGroup* group = selection_.currentGroup();
    if (!item || selection_.size() > 1 || (group && layout_.groupOf(item, group) == group)) return;
    if (AlbumGroup* own = layout_.groupOf(item)) selection_.stepWithin(*own);
}

bool AlbumCanvas::forgetItemsOf(const AlbumGroup& group) {
    for (const auto& item : group.items)
        if (hoveredItem_ == item.get()) hoveredItem_ = nullptr;
    return selection_.forget(group);
}

void AlbumCanvas::groupsMoved() {
    scroller_.setPosition(scroller_.position());
    Refresh(true);
    hoverAgain();
}

void AlbumCanvas::picturesChanged(const std::vector<catalog::FileEntry*>&) {
    Refresh(true);
    tagsChanged();
}

void AlbumCanvas::tagsChanged() {
    showToolTip();
    if (!selection_.empty() || selection_.currentItem()) tellSelectionChanged();
}

}  // namespace album
