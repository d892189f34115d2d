#include "image/picture_loading.h"

#include <wx/log.h>

namespace image_view {

wxString fileNameOf(const std::string& path) { return wxString(path.c_str(), *wxConvFileName); }

wxImage loadUprightImage(const std::string& path, int32_t orientation, bool quiet) {
    // Logging is switched off for the calling thread only.
    std::unique_ptr<wxLogNull> silence(quiet ? new wxLogNull : nullptr);
    wxImage image;
    if (!image.LoadFile(fileNameOf(path), wxBITMAP_TYPE_JPEG)) return wxImage();
    return gfx::uprightImage(std::move(image), orientation);
}

std::shared_ptr<const gfx::PictureBitmap> loadPicture(const std::string& path, int32_t orientation, bool quiet) {
    wxImage image = loadUprightImage(path, orientation, quiet);
    if (!image.IsOk()) return nullptr;
    auto picture = std::make_shared<const gfx::PictureBitmap>(std::move(image));
    image = wxImage();  // the picture's reference to the pixels is now the only one
    return picture;
}

}  // namespace image_view
