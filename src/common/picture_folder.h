#pragma once

// Header-only on purpose: it needs wxBase, and the common library itself stays free of wx.
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace common {

// The user's picture folder (XDG user dirs), falling back to the home folder.
inline wxString pictureFolder() {
    wxString folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    if (folder.empty() || !wxDirExists(folder)) folder = wxGetHomeDir();
    return folder;
}

}  // namespace common
