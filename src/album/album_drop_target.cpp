#include "album/album_drop_target.h"

#include "album/album_canvas.h"
#include "catalog/file_entry.h"

wxDragResult AlbumDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) {
    if (suggested == wxDragNone || !canvas_->hitTest(wxPoint(x, y)).item) return wxDragNone;
    return wxDragCopy;
}

bool AlbumDropTarget::OnDropText(wxCoord x, wxCoord y, const wxString&) {
    AlbumItem* item = canvas_->hitTest(wxPoint(x, y)).item;
    if (!item) return false;
    item->entry->tagged = true;
    canvas_->Refresh(true);
    return true;
}
