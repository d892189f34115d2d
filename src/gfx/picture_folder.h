#pragma once

#include <wx/string.h>

namespace gfx {

// The user's picture folder (XDG user dirs), falling back to the home folder.
wxString pictureFolder();

}  // namespace gfx
