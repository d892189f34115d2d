#include "info/info_source.h"

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "catalog/month_albums.h"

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

Album* ControllerInfoSource::monthAlbum(int key) const {
    const auto& months = monthAlbums();
    auto found = months.find(key);
    return found == months.end() ? nullptr : found->second;
}

void ControllerInfoSource::showMonthAlbum(Album* album) {
    if (controller_) controller_->goToAlbum(album, true);
}
