#pragma once

#include <vector>

#include "album/album_info_view.h"
#include "info/album_info_book.h"
#include "info/info_source.h"

namespace album {
class AlbumController;
}  // namespace album

namespace app {

// The album view as the pages ask for it, through its controller: the month albums and the
// jump to one of them, the library's tags, a tag's pictures shown, the pictures chosen, and the
// status bar.
class ControllerInfoSource : public info::InfoSource {
public:
    explicit ControllerInfoSource(album::AlbumController* controller) : controller_(controller) {}

    catalog::Album* monthAlbum(int key) const override;
    void showMonthAlbum(catalog::Album* album) override;
    catalog::AlbumList* monthList() const override;
    catalog::Library* library() const override;
    std::string tagChangeRefusal() const override;
    void showTaggedPictures(int32_t tagId) override;
    std::vector<catalog::FileEntry*> chosenPictures() const override;
    void report(const std::string& text) override;

private:
    album::AlbumController* controller_ = nullptr;
};

// The program's information book, linked to the album view both ways: the view hands it the
// selection through its AlbumInfoView face, with the library's tags to name what the pictures
// carry, and its pages reach the view through the controller.
class LinkedInfoBook : public info::AlbumInfoBook, public album::AlbumInfoView {
public:
    LinkedInfoBook(wxWindow* parent, album::AlbumController& controller, wxWindowID id, const wxPoint& position,
                   const wxSize& size, long style);

    using info::AlbumInfoBook::showSelection;
    void showSelection(const std::vector<catalog::FileEntry*>& pictures, catalog::FileEntry* current) override;

private:
    album::AlbumController& controller_;
};

}  // namespace app
