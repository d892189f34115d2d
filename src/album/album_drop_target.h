#pragma once

#include <wx/dnd.h>

class AlbumCanvas;

// Text dropped on a picture of the album view tags it; the text itself is not read.
class AlbumDropTarget : public wxTextDropTarget {
public:
    explicit AlbumDropTarget(AlbumCanvas* canvas) : canvas_(canvas) {}

    // Copy over a picture (unless the source offers nothing), no drop elsewhere.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Sets the tagged flag of the picture under the point and repaints; false off a picture.
    bool OnDropText(wxCoord x, wxCoord y, const wxString& text) override;

private:
    AlbumCanvas* canvas_;
};
