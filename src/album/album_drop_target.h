#pragma once

#include <wx/dnd.h>

namespace album {

class AlbumCanvas;

// A tag dragged from the tags page onto a picture of the album view is put on it, or on every
// selected picture when it is dropped on one of the selection. Text that names no tag (dragged
// from another program) is not taken.
class AlbumDropTarget : public wxTextDropTarget {
public:
    explicit AlbumDropTarget(AlbumCanvas* canvas) : canvas_(canvas) {}

    // Copy over a picture (unless the source offers nothing), no drop elsewhere.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Tags the picture under the point, or the selection it belongs to; false off a picture, for
    // text that names no tag, and when the tag could not be kept.
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

private:
    AlbumCanvas* canvas_;
};

}  // namespace album
