/*
 * Carries the information book's questions and requests to the album controller, and the album
 * view's selection to the book. The source keeps only the controller's pointer and asks it anew at
 * each call, so it holds no list or library that could go stale. Without a controller, answers are
 * null or empty and requests do nothing.
 */
#include "app/info_book_link.h"

#include <memory>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_host.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"

namespace app {

catalog::Album* ControllerInfoSource::monthAlbum(int key) const {
    catalog::MonthAlbums* months = controller_ ? controller_->months() : nullptr;
    return months ? months->find(key) : nullptr;
}

catalog::AlbumList* ControllerInfoSource::monthList() const { return controller_ ? controller_->months() : nullptr; }

void ControllerInfoSource::showMonthAlbum(catalog::Album* album) {
    if (controller_) controller_->goToAlbum(album, true);
}

catalog::Library* ControllerInfoSource::library() const { return controller_ ? controller_->library() : nullptr; }

std::string ControllerInfoSource::tagChangeRefusal() const {
    // An empty text means that nothing stands against a change.
    return controller_ ? controller_->tagChangeRefusal() : std::string();
}

void ControllerInfoSource::showTaggedPictures(int32_t tagId) {
    if (controller_) controller_->showTaggedPictures(tagId);
}

std::vector<catalog::FileEntry*> ControllerInfoSource::chosenPictures() const {
    return controller_ ? controller_->canvas()->chosenPictures() : std::vector<catalog::FileEntry*>();
}

void ControllerInfoSource::report(const std::string& text) {
    // Without a host the text is dropped.
    if (controller_ && controller_->host()) controller_->host()->showStatusText(text);
}

LinkedInfoBook::LinkedInfoBook(wxWindow* parent, album::AlbumController& controller, wxWindowID id,
                               const wxPoint& position, const wxSize& size, long style)
    : info::AlbumInfoBook(parent, std::make_unique<ControllerInfoSource>(&controller), id, position, size, style),
      controller_(controller) {}

void LinkedInfoBook::showSelection(const std::vector<catalog::FileEntry*>& pictures, catalog::FileEntry* current) {
    const catalog::Library* library = controller_.library();
    // Calls the base's overload, which this override would hide without the using declaration in
    // the class.
    showSelection(info::InfoSelection{pictures, current, library ? &library->tags() : nullptr});
}

}  // namespace app
