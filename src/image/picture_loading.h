#pragma once

#include <wx/image.h>

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/picture_bitmap.h"

namespace image {

// A picture file as the image view reads it: a JPEG read by the picture reader, red, green,
// blue, as the file stores it. An invalid image, with the reason, when the file is missing, is
// no regular file or does not decode. Nothing is logged, so that it can run on any thread and no
// message box waits on the user.
wxImage loadStoredImage(const std::string& path, std::string& reason);

// The same, ready for drawing upright for its EXIF orientation; null with the reason when the
// file cannot be shown. The picture is not turned here: drawing turns what it scales. The
// toolkit's image that the pixels live in is referenced only by the result when it is returned,
// so that the result can pass to another thread.
std::shared_ptr<const gfx::PictureBitmap> loadPicture(const std::string& path, int32_t orientation,
                                                      std::string& reason);

}  // namespace image
