#include "app/side_panel_sash.h"

#include <wx/dcclient.h>

#include "gfx/colours.h"

namespace app {

namespace {

// The grip: a short line of dots in the middle of the bar.
const wxColour kGripColour(170, 170, 200);
constexpr int kGripDots = 5;
constexpr int kGripSpacing = 4;

}  // namespace

SidePanelSash::SidePanelSash(wxWindow* parent, std::function<int()> currentWidth, std::function<void(int)> resize)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, -1), wxNO_BORDER, "sash"),
      currentWidth_(std::move(currentWidth)),
      resize_(std::move(resize)) {
    SetBackgroundColour(gfx::panelColour());
    SetCursor(wxCursor(wxCURSOR_SIZEWE));
    SetMinSize(wxSize(kWidth, -1));
    Bind(wxEVT_PAINT, &SidePanelSash::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &SidePanelSash::onLeftDown, this);
    Bind(wxEVT_MOTION, &SidePanelSash::onMotion, this);
    Bind(wxEVT_LEFT_UP, &SidePanelSash::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SidePanelSash::onCaptureLost, this);
}

void SidePanelSash::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kGripColour));
    const int top = size.GetHeight() / 2 - kGripDots * kGripSpacing / 2;
    for (int i = 0; i < kGripDots; ++i) dc.DrawRectangle(size.GetWidth() / 2 - 1, top + i * kGripSpacing, 2, 2);
}

void SidePanelSash::onLeftDown(wxMouseEvent& event) {
    pressX_ = ClientToScreen(event.GetPosition()).x;
    widthAtPress_ = currentWidth_();
    dragging_ = true;
    if (!HasCapture()) CaptureMouse();
}

void SidePanelSash::onMotion(wxMouseEvent& event) {
    if (dragging_) follow(event.GetPosition());
}

// The toolkit drops pointer moves while the frame lays itself out: the release brings the last,
// as the drag's end.
void SidePanelSash::onLeftUp(wxMouseEvent& event) {
    const bool wasDragging = dragging_;
    endDrag();
    if (wasDragging) follow(event.GetPosition());
}

void SidePanelSash::follow(const wxPoint& position) {
    // The bar itself moves with the panel: the pointer's client position would follow it.
    resize_(widthAtPress_ + ClientToScreen(position).x - pressX_);
}

// The drag ends where it got to, and that width is kept as at a release.
void SidePanelSash::onCaptureLost(wxMouseCaptureLostEvent&) {
    const bool wasDragging = dragging_;
    endDrag();
    if (wasDragging) resize_(currentWidth_());
}

void SidePanelSash::endDrag() {
    dragging_ = false;
    if (HasCapture()) ReleaseMouse();
}

}  // namespace app
