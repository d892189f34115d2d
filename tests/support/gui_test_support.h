#pragma once

#include <wx/app.h>
#include <wx/toplevel.h>

namespace gui_test {

// Destroys a top-level window now rather than at the next idle time.
inline void destroyNow(wxTopLevelWindow* window) {
    window->Destroy();
    wxTheApp->ProcessIdle();
}

}  // namespace gui_test
