#pragma once

// Plain windows that hold the places of the views and panels that are not built yet: each
// has the size, position and background of the window it stands for and offers the
// operations the frame calls on it, with the same names, so that the real window replaces
// it by a change of type in the frame.

#include <wx/panel.h>
#include <wx/window.h>

#include <cstddef>
#include <vector>

#include "common/gauge_controler.h"

class Album;
class FileEntry;

// The album view's place. It shows no albums, so it never has a current picture or a
// selection.
class AlbumCanvasPlaceholder : public wxWindow {
public:
    AlbumCanvasPlaceholder(wxWindow* parent, GaugeControler* gauge, wxWindowID id, const wxPoint& position,
                           const wxSize& size);

    // The frame hands over the catalogue's album list at start-up.
    void rebuildGroups(const std::vector<Album*>& albums) { albums_ = albums; }
    const std::vector<Album*>& albums() const { return albums_; }

    FileEntry* currentEntry() const { return nullptr; }
    size_t selectionSize() const { return 0; }
    // Only called when there is a current picture, which this window never has.
    void stepPicture(bool /*backward*/) {}

    // The status bar's progress interface, which indexing reports through; may be null.
    GaugeControler* gauge() const { return gauge_; }

private:
    GaugeControler* gauge_ = nullptr;
    std::vector<Album*> albums_;
};

// The image view's place: 1 x 1 and outside every sizer until the image view is first shown.
class ImageCanvasPlaceholder : public wxWindow {
public:
    ImageCanvasPlaceholder(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Keeps the last picture it was given; a null picture leaves it unchanged.
    void setPicture(FileEntry* entry) {
        if (entry) picture_ = entry;
    }
    FileEntry* picture() const { return picture_; }

private:
    FileEntry* picture_ = nullptr;
};

// The album tree panel's place in the side panel: tool bar, album tree and information book.
class AlbumTreePanelPlaceholder : public wxPanel {
public:
    explicit AlbumTreePanelPlaceholder(wxWindow* parent);
};

// The filter panel's place in the side panel while the image view is shown.
class FilterPanelPlaceholder : public wxPanel {
public:
    // The progress interface must not be null: the filters report through it unchecked.
    FilterPanelPlaceholder(wxWindow* parent, ImageCanvasPlaceholder* canvas, GaugeControler* progress);

    ImageCanvasPlaceholder* canvas() const { return canvas_; }
    GaugeControler* progress() const { return progress_; }

private:
    ImageCanvasPlaceholder* canvas_ = nullptr;
    GaugeControler* progress_ = nullptr;
};
