#pragma once

#include <wx/gdicmn.h>

namespace common {
class Settings;
}  // namespace common
class wxTopLevelWindow;
class wxSizeEvent;
class wxMoveEvent;

namespace app {

// A top-level window's position, size and maximised state, kept in the settings: put back when
// the window is made, followed while it lives, and written when it is maximised or brought back
// and when it closes. A place off every display, or a size below the window's minimum, is left
// out and the window keeps the place and size it was made with.
class WindowPlacement {
public:
    WindowPlacement(wxTopLevelWindow& window, common::Settings& settings);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Before the window is first shown.
    void restore();
    // The place and size the window has when it is not maximised, and whether it is.
    void save();

    const wxRect& normalPlace() const { return normal_; }

private:
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);
    // Notes the place of a window that is not maximised, and writes a change of the state.
    void follow();

    wxTopLevelWindow& window_;
    common::Settings& settings_;
    wxRect normal_;
    bool maximised_ = false;
};

}  // namespace app
