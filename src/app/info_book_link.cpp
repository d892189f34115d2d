#include "app/info_book_link.h"

#include <memory>

#include "album/album_controller.h"
#include "catalog/month_albums.h"

Album* ControllerInfoSource::monthAlbum(int key) const {
    MonthAlbums* months = controller_ ? controller_->months() : nullptr;
    return months ? months->find(key) : nullptr;
}

AlbumList* ControllerInfoSource::monthList() const { return controller_ ? controller_->months() : nullptr; }

void ControllerInfoSource::showMonthAlbum(Album* album) {
    if (controller_) controller_->goToAlbum(album, true);
}

LinkedInfoBook::LinkedInfoBook(wxWindow* parent, AlbumController& controller, wxWindowID id,
                               const wxPoint& position, const wxSize& size, long style)
    : AlbumInfoBook(parent, std::make_unique<ControllerInfoSource>(&controller), id, position, size, style) {}

void LinkedInfoBook::showSelection(const std::vector<FileEntry*>& pictures, FileEntry* current) {
    showSelection(InfoSelection{pictures, current});
}
