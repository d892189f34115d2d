#pragma once

#include <vector>

#include "album/album_info_view.h"
#include "info/album_info_book.h"
#include "info/info_source.h"

class AlbumController;

// The album view's month albums as the calendar page asks for them: the controller's, and its
// jump to one of them.
class ControllerInfoSource : public InfoSource {
public:
    explicit ControllerInfoSource(AlbumController* controller) : controller_(controller) {}

    Album* monthAlbum(int key) const override;
    void showMonthAlbum(Album* album) override;
    AlbumList* monthList() const override;

private:
    AlbumController* controller_ = nullptr;
};

// The program's information book, linked to the album view both ways: the view hands it the
// selection through its AlbumInfoView face, and its calendar reaches the view's month albums
// through the controller.
class LinkedInfoBook : public AlbumInfoBook, public AlbumInfoView {
public:
    LinkedInfoBook(wxWindow* parent, AlbumController& controller, wxWindowID id, const wxPoint& position,
                   const wxSize& size, long style);

    using AlbumInfoBook::showSelection;
    void showSelection(const std::vector<FileEntry*>& pictures, FileEntry* current) override;
};
