#pragma once

#include <wx/control.h>

#include "album/album_info_view.h"

class AlbumController;

// The information book below the album tree. For now it holds its place and size in the album
// tree panel and takes the album view's calls.
class AlbumInfoBook : public wxControl, public AlbumInfoView {
public:
    AlbumInfoBook(wxWindow* parent, AlbumController* controller, wxWindowID id, const wxPoint& position,
                  const wxSize& size, long style);

    void updateInfos() override {}
    void showDate(int64_t /*date*/) override {}
    void updateExif() override {}

    AlbumController* controller() const { return controller_; }

private:
    AlbumController* controller_ = nullptr;
};
