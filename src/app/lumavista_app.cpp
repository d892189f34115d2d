#include "app/lumavista_app.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "app/my_frame.h"
#include "gfx/icons.h"

namespace app {

namespace {

constexpr const char* kProgramIconFile = "lumavista.png";

// The frame sets no icon of its own; the program's icon comes from the icon folder.
void setProgramIcon(wxWindow* topWindow) {
    auto* frame = wxDynamicCast(topWindow, wxTopLevelWindow);
    wxBitmap picture = gfx::loadIconBitmap(kProgramIconFile);
    if (!frame || !picture.IsOk()) return;
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    frame->SetIcon(icon);
}

}  // namespace

bool LumavistaApp::OnInit() {
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxPNGHandler);
    auto* frame = new MyFrame;
    frame->Show(true);
    setProgramIcon(GetTopWindow());
    return true;
}

}  // namespace app
