/*
 * Ties folder indexing to the gauge through plain windows. The tool bar's tool runs the add-album
 * command on the album canvas, which passes itself to the browser; the browser's reports then come
 * back to that canvas as gauge text, percentages and finished albums. The image and filter windows
 * take no part in this.
 */
#include "app/placeholders.h"

#include <wx/bitmap.h>
#include <wx/sizer.h>

#include "app/new_album_command.h"
#include "app/ui_colours.h"
#include "browser/browser.h"
#include "catalog/album.h"
#include "common/paths.h"

namespace {

const wxSize kAlbumTreePanelSize{205, 200};
constexpr int kFilterPanelWidth = 205;
const wxSize kToolBarSize{205, 48};
const wxSize kToolPictureSize{22, 22};
constexpr const char* kNewToolPicture = "22_add.png";

constexpr const char* kIndexingText = "Indexing ";

// A tool picture that cannot be read leaves the tool with its label alone.
wxBitmap toolPicture(const char* file) {
    wxBitmap picture;
    wxString path = wxString::FromUTF8(common::iconFolder() + file);
    // Checked first because LoadFile logs an error for a missing file, which the toolkit would
    // show to the user; the bitmap returned is then simply invalid.
    if (wxFileExists(path)) picture.LoadFile(path, wxBITMAP_TYPE_PNG);
    return picture;
}

}  // namespace

AlbumCanvasPlaceholder::AlbumCanvasPlaceholder(wxWindow* parent, GaugeControler* gauge, wxWindowID id,
                                               const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel"), gauge_(gauge) {
    browser::Browser::instance();
}

// The reader is idle here (the frame outlives every indexing), so waiting for it costs nothing
// and leaves no thread behind at shut-down.
AlbumCanvasPlaceholder::~AlbumCanvasPlaceholder() { browser::Browser::instance().stopAndWait(); }

void AlbumCanvasPlaceholder::albumStarted(Album* album) {
    if (gauge_) gauge_->start(kIndexingText + album->path);
}

void AlbumCanvasPlaceholder::albumProgress(Album* album, uint32_t index) {
    // With no files the total handed to albumPercent would be 0, so there is no share to show.
    if (!gauge_ || album->files.empty()) return;
    gauge_->progress(int(browser::albumPercent(index, uint32_t(album->files.size()))));
}

void AlbumCanvasPlaceholder::albumFinished(Album* album) {
    // The list keeps the bare pointer and deletes nothing; the repaint below happens for an empty
    // album too.
    if (!album->files.empty()) albums_.push_back(album);
    Refresh(true);
}

// Asks the shared browser and keeps no flag of its own, so the answer does not depend on who
// started the indexing.
bool AlbumCanvasPlaceholder::isIndexing() const { return browser::Browser::instance().isBrowsing(); }

void AlbumCanvasPlaceholder::stopIndexing() { browser::Browser::instance().cancel(); }

ImageCanvasPlaceholder::ImageCanvasPlaceholder(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                               const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel") {}

AlbumTreePanelPlaceholder::AlbumTreePanelPlaceholder(wxWindow* parent, AlbumCanvasPlaceholder* canvas)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), kAlbumTreePanelSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel") {
    SetBackgroundColour(app::panelColour());
    toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, kToolBarSize,
                             wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, "toolbar");
    toolBar_->SetBackgroundColour(app::panelColour());
    toolBar_->SetToolBitmapSize(kToolPictureSize);
    toolBar_->AddTool(kNewTool, "New", toolPicture(kNewToolPicture), wxEmptyString, wxITEM_NORMAL);
    // Lays out the tools added so far, so the bitmap size and the tool have to be set before it.
    toolBar_->Realize();
    // The handler copies the pointer and dereferences it at each click: the canvas must not be
    // null and must live as long as the tool can be used.
    toolBar_->Bind(wxEVT_TOOL, [canvas](wxCommandEvent&) { runNewAlbumCommand(*canvas); }, kNewTool);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // With proportion 0 and no wxEXPAND the tool bar keeps its own size when the panel grows.
    sizer->Add(toolBar_, 0, wxALL, 0);
    SetSizer(sizer);
    Layout();
}

// Fixes the width alone, as -1 leaves the height to the toolkit; both pointers are kept without
// being owned.
FilterPanelPlaceholder::FilterPanelPlaceholder(wxWindow* parent, ImageCanvasPlaceholder* canvas,
                                               GaugeControler* progress)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(kFilterPanelWidth, -1), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      canvas_(canvas),
      progress_(progress) {
    SetBackgroundColour(app::panelColour());
}
