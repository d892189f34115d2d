#pragma once

// Plain windows that hold the places of the views and panels that are not built yet: each
// has the size, position and background of the window it stands for and offers the
// operations the frame calls on it, with the same names, so that the real window replaces
// it by a change of type in the frame.

#include <wx/panel.h>
#include <wx/toolbar.h>
#include <wx/window.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browser/browser_callback.h"
#include "common/gauge_controler.h"

class Album;
class FileEntry;

// The album view's place. It shows no pictures, so it never has a current picture or a
// selection, but it is what indexing reports to: the progress goes to the status bar and the
// finished albums join its list.
class AlbumCanvasPlaceholder : public wxWindow, public browser::BrowserCallback {
public:
    // Makes sure the folder indexing exists, which starts its reader thread.
    AlbumCanvasPlaceholder(wxWindow* parent, GaugeControler* gauge, wxWindowID id, const wxPoint& position,
                           const wxSize& size);
    // Stops the reader thread.
    ~AlbumCanvasPlaceholder() override;

    // The frame hands over the catalogue's album list at start-up.
    void rebuildGroups(const std::vector<Album*>& albums) { albums_ = albums; }
    const std::vector<Album*>& albums() const { return albums_; }

    FileEntry* currentEntry() const override { return nullptr; }
    // "Indexing " and the folder, then the share of the album's pictures done.
    void albumStarted(Album* album) override;
    void albumProgress(Album* album, uint32_t index) override;
    // Adds an album that has pictures to the list and repaints.
    void albumFinished(Album* album) override;

    // While a folder is being indexed, this view and the reader must not go away.
    bool isIndexing() const;
    // Makes the indexing end after the picture in hand.
    void stopIndexing();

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

// The album tree panel's place in the side panel: for now only its tool bar, whose "New" tool
// adds a folder to the album view.
class AlbumTreePanelPlaceholder : public wxPanel {
public:
    static constexpr wxWindowID kNewTool = 401;

    AlbumTreePanelPlaceholder(wxWindow* parent, AlbumCanvasPlaceholder* canvas);

    wxToolBar* toolBar() const { return toolBar_; }

private:
    wxToolBar* toolBar_ = nullptr;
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
