#include "support/gui_test_support.h"

#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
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

wxColour paintedPixel(const wxSize& size, const std::function<void(wxDC&)>& paint, const wxPoint& point) {
    wxBitmap shown(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(shown);
        paint(dc);
    }
    const wxImage image = shown.ConvertToImage();
    return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y));
}

int FolderChoice::Enter(wxDialog* dialog) {
    auto* chooser = wxDynamicCast(dialog, wxDirDialog);
    if (!chooser) return wxID_NONE;
    answered_ = true;
    // The native chooser takes its answer from the folder the user accepted in it; the common
    // part keeps the path that GetPath answers with.
    chooser->wxDirDialogBase::SetPath(folder_);
    return wxID_OK;
}

}  // namespace gui_test
