#include "info/album_info_book.h"

#include "gfx/colours.h"

AlbumInfoBook::AlbumInfoBook(wxWindow* parent, AlbumController* controller, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style)
    : wxControl(parent, id, position, size, style, wxDefaultValidator, "control"), controller_(controller) {
    SetBackgroundColour(gfx::panelColour());
}
