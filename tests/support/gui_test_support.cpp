#include "support/gui_test_support.h"

#include <wx/uiaction.h>
#include <wx/utils.h>

namespace gui_test {
namespace {

// Short enough for the album view's 1 ms timer to tick on, long enough not to spin a core.
constexpr unsigned long kPauseMilliseconds = 1;

}  // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        wxTheApp->Yield(true);
        wxMilliSleep(kPauseMilliseconds);
    }
    return true;
}

void runFor(std::chrono::milliseconds time) {
    waitUntil([] { return false; }, time);
}

void settle() {
    wxTheApp->Yield(true);
    waitUntil([] { return !wxTheApp->Pending(); }, std::chrono::seconds(1));
    wxTheApp->Yield(true);
}

bool movePointer(wxUIActionSimulator& simulator, const wxPoint& screenPoint) {
    simulator.MouseMove(screenPoint);
    const bool arrived = waitUntil([&] { return wxGetMouseState().GetPosition() == screenPoint; });
    settle();
    return arrived;
}

}  // namespace gui_test
