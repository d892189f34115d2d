#pragma once

#include <wx/window.h>

#include <functional>

namespace app {

// The bar between the side panel and the view. Dragging it sideways asks for a side panel as
// much wider or narrower as the pointer moved; whoever asked for the bar decides what it gets.
class SidePanelSash : public wxWindow {
public:
    static constexpr int kWidth = 6;

    // currentWidth tells the side panel's width when a drag starts; resize asks for a new one.
    SidePanelSash(wxWindow* parent, std::function<int()> currentWidth, std::function<void(int)> resize);

    // From the press to the release; the release's width request comes after it.
    bool dragging() const { return dragging_; }

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void follow(const wxPoint& position);
    void endDrag();

    std::function<int()> currentWidth_;
    std::function<void(int)> resize_;
    bool dragging_ = false;
    // Screen x of the press and the side panel's width then: the pointer's screen position is the
    // one that does not move when the panel widens under it.
    int pressX_ = 0;
    int widthAtPress_ = 0;
};

}  // namespace app
