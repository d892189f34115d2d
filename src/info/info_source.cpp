/*
 * Passes the info pages' questions on to the album controller, answering with null or an empty
 * list, or doing nothing, while there is no controller.
 */
#include "info/info_source.h"

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "catalog/month_albums.h"

// Hands out the entry behind each selected item, in the selection's order.
std::vector<FileEntry*> ControllerInfoSource::selectedEntries() const {
    std::vector<FileEntry*> entries;
    if (!controller_ || !controller_->canvas()) return entries;
    for (const AlbumItem* item : controller_->canvas()->selection()) entries.push_back(item->entry);
    return entries;
}

FileEntry* ControllerInfoSource::currentEntry() const {
    if (!controller_ || !controller_->canvas()) return nullptr;
    return controller_->canvas()->currentEntry();
}

// The controller may have no month albums; that gives null as well.
Album* ControllerInfoSource::monthAlbum(int key) const {
    MonthAlbums* months = controller_ ? controller_->months() : nullptr;
    return months ? months->find(key) : nullptr;
}

AlbumList* ControllerInfoSource::monthList() const { return controller_ ? controller_->months() : nullptr; }

void ControllerInfoSource::showMonthAlbum(Album* album) {
    if (controller_) controller_->goToAlbum(album, true);
}
