#pragma once

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <chrono>
#include <functional>

class wxUIActionSimulator;

namespace gui_test {

// Destroys a top-level window now rather than at the next idle time.
inline void destroyNow(wxTopLevelWindow* window) {
    window->Destroy();
    wxTheApp->ProcessIdle();
}

// Lets the toolkit handle its events and timers until the condition holds or the time is up;
// whether it holds in the end. The X server answers in its own time, later when other tests
// share it.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Lets the toolkit handle its events and timers for the whole of the given time.
void runFor(std::chrono::milliseconds time);

// Lets the toolkit handle what it has queued, until nothing is left (a second at most).
void settle();

// Moves the X server's pointer to a point of the screen and waits until the toolkit sees it
// there; whether it got there. Only tests of a suite named ...PointerTest may move it: those
// run alone.
bool movePointer(wxUIActionSimulator& simulator, const wxPoint& screenPoint);

}  // namespace gui_test
