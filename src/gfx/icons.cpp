#include "gfx/icons.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include "common/paths.h"

namespace gfx {

wxImage loadIconImage(const char* fileName) {
    wxImage image;
    wxString path = wxString::FromUTF8(common::iconFolder() + fileName);
    if (!wxFileExists(path)) return image;
    // A damaged file gives an empty picture, not a message box at the next idle time.
    wxLogNull quiet;
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
    return image;
}

wxBitmap loadIconBitmap(const char* fileName) {
    wxImage image = loadIconImage(fileName);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace gfx
