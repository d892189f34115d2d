/*
 * Asks the toolkit for the pictures directory and settles for home when that is empty or does not
 * exist.
 */
#include "gfx/picture_folder.h"

#include <wx/filefn.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace gfx {

wxString pictureFolder() {
    wxString folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    if (folder.empty() || !wxDirExists(folder)) folder = wxGetHomeDir();
    return folder;
}

}  // namespace gfx
