#include "app/placeholders.h"

#include "app/ui_colours.h"

namespace {

const wxSize kAlbumTreePanelSize{205, 200};
constexpr int kFilterPanelWidth = 205;

}  // namespace

AlbumCanvasPlaceholder::AlbumCanvasPlaceholder(wxWindow* parent, GaugeControler* gauge, wxWindowID id,
                                               const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel"), gauge_(gauge) {}

ImageCanvasPlaceholder::ImageCanvasPlaceholder(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                               const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel") {}

AlbumTreePanelPlaceholder::AlbumTreePanelPlaceholder(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), kAlbumTreePanelSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel") {
    SetBackgroundColour(app::panelColour());
}

FilterPanelPlaceholder::FilterPanelPlaceholder(wxWindow* parent, ImageCanvasPlaceholder* canvas,
                                               GaugeControler* progress)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(kFilterPanelWidth, -1), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      canvas_(canvas),
      progress_(progress) {
    SetBackgroundColour(app::panelColour());
}
