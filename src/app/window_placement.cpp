#include "app/window_placement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include "common/settings.h"

namespace app {

namespace {

constexpr const char* kLeftKey = "window/x";
constexpr const char* kTopKey = "window/y";
constexpr const char* kWidthKey = "window/width";
constexpr const char* kHeightKey = "window/height";
constexpr const char* kMaximisedKey = "window/maximised";
// Beyond any screen: a larger number is damage, not a place.
constexpr long kLargestCoordinate = 1 << 15;

}  // namespace

WindowPlacement::WindowPlacement(wxTopLevelWindow& window, common::Settings& settings)
    : window_(window), settings_(settings), normal_(window.GetRect()) {
    window_.Bind(wxEVT_SIZE, &WindowPlacement::onSize, this);
    window_.Bind(wxEVT_MOVE, &WindowPlacement::onMove, this);
}

WindowPlacement::~WindowPlacement() {
    window_.Unbind(wxEVT_SIZE, &WindowPlacement::onSize, this);
    window_.Unbind(wxEVT_MOVE, &WindowPlacement::onMove, this);
}

void WindowPlacement::restore() {
    const wxSize minimum = window_.GetMinSize();
    const wxRect stored(int(settings_.number(kLeftKey, normal_.x, -kLargestCoordinate, kLargestCoordinate)),
                        int(settings_.number(kTopKey, normal_.y, -kLargestCoordinate, kLargestCoordinate)),
                        int(settings_.number(kWidthKey, normal_.width, minimum.x, kLargestCoordinate)),
                        int(settings_.number(kHeightKey, normal_.height, minimum.y, kLargestCoordinate)));
    window_.SetSize(stored.GetSize());
    // A place whose middle is on no display (one unplugged since) would hide the window.
    if (wxDisplay::GetFromPoint(wxPoint(stored.x + stored.width / 2, stored.y + stored.height / 2)) != wxNOT_FOUND)
        window_.Move(stored.GetPosition());
    normal_ = window_.GetRect();
    maximised_ = settings_.number(kMaximisedKey, 0, 0, 1) != 0;
    if (maximised_) window_.Maximize(true);
}

void WindowPlacement::save() {
    follow();
    settings_.setNumber(kLeftKey, normal_.x);
    settings_.setNumber(kTopKey, normal_.y);
    settings_.setNumber(kWidthKey, normal_.width);
    settings_.setNumber(kHeightKey, normal_.height);
    settings_.setNumber(kMaximisedKey, maximised_);
}

void WindowPlacement::onSize(wxSizeEvent& event) {
    event.Skip();
    follow();
}

void WindowPlacement::onMove(wxMoveEvent& event) {
    event.Skip();
    follow();
}

void WindowPlacement::follow() {
    if (window_.IsIconized() || window_.IsFullScreen()) return;
    const bool maximised = window_.IsMaximized();
    // GTK may tell the size of a maximised window before its state: a window that fills the
    // work area of its display is not taken for one the user placed.
    const int display = wxDisplay::GetFromWindow(&window_);
    const bool fillsDisplay = display != wxNOT_FOUND && window_.GetRect() == wxDisplay(unsigned(display)).GetClientArea();
    if (!maximised && !fillsDisplay && window_.IsShown()) normal_ = window_.GetRect();
    if (maximised == maximised_) return;
    maximised_ = maximised;
    settings_.setNumber(kMaximisedKey, maximised_);
}

}  // namespace app
