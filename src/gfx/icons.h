#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

namespace gfx {

// An icon file of the program's icon folder, by file name (PNG or GIF, by its ending). A file
// that is missing or cannot be read gives an invalid picture, so that the caller draws without it.
wxImage loadIconImage(const char* fileName);
wxBitmap loadIconBitmap(const char* fileName);

}  // namespace gfx
