#pragma once

#include <wx/image.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/picture_bitmap.h"

namespace image_view {

// A picture file as the image view shows it: decoded by the toolkit's JPEG handler, red, green,
// blue, then stood upright for its EXIF orientation. An invalid image when the file is missing
// or does not decode; quiet keeps the toolkit from logging that (for decoding ahead, off the
// GUI thread, where the user has not asked for the picture yet).
wxImage loadUprightImage(const std::string& path, int32_t orientation, bool quiet);

// The same, ready for drawing; null when the file cannot be shown. The toolkit's image that
// the pixels live in is referenced only by the result when it is returned, so that the result
// can pass to another thread.
std::shared_ptr<const gfx::PictureBitmap> loadPicture(const std::string& path, int32_t orientation, bool quiet);

// The path as the toolkit names files: the file system's bytes, whatever their encoding.
wxString fileNameOf(const std::string& path);

}  // namespace image_view
