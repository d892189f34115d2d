/*
 * Builds a tree's image list from named icon files, adding one picture per name.
 */
#include "info/info_pages.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>

#include "gfx/icons.h"

namespace info {

namespace {

constexpr int kTreePicture = 16;

}  // namespace

wxImageList* makeTreeImages(std::initializer_list<const char*> files) {
    auto* images = new wxImageList(kTreePicture, kTreePicture, true);
    for (const char* file : files) {
        wxImage picture = gfx::loadIconImage(file);
        // An icon of another size is replaced too, as the list holds one size.
        if (!picture.IsOk() || picture.GetSize() != wxSize(kTreePicture, kTreePicture)) {
            picture.Create(kTreePicture, kTreePicture);
            picture.InitAlpha();
            // InitAlpha starts opaque, so zeros are needed to hide the black square.
            std::fill_n(picture.GetAlpha(), kTreePicture * kTreePicture, 0);
        }
        images->Add(wxBitmap(picture));
    }
    return images;
}

}  // namespace info
