#include "transform/panel/filter_panel.h"

#include "gfx/colours.h"

namespace {

constexpr int kPanelWidth = 205;

}  // namespace

FilterPanel::FilterPanel(wxWindow* parent, ImageCanvas* canvas, GaugeControler* progress)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(kPanelWidth, -1), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      canvas_(canvas),
      progress_(progress) {
    SetBackgroundColour(gfx::panelColour());
}
