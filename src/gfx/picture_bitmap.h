#pragma once

#include <wx/image.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/orientation.h"
#include "common/pixel_buffer.h"

namespace gfx {

// A picture held for drawing: red, green, blue bytes, rows packed, as the file stores them, with
// the EXIF orientation that stands it upright. Everything it says is about the upright picture:
// drawing turns the stored pixels as it scales them, so that a photo stored turned costs no pass
// of its own. It is made once per load or preview and never changed afterwards, so the picture
// cache and the image view can share one. Plain pixels, no window-system object: it may be made
// and freed on any thread.
class PictureBitmap {
public:
    // Takes over a decoded picture (red, green, blue, no alpha needed) stored in orientation
    // (1 to 8; any other value stands as it is stored).
    explicit PictureBitmap(wxImage&& image, int32_t orientation = common::kUpright);
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;

    // A copy of packed red, green, blue pixels, upright.
    static std::shared_ptr<const PictureBitmap> copyOf(const common::PixelBuffer& rgb);

    // An empty picture (a failed allocation) has no size and no pixels.
    int32_t width() const;
    int32_t height() const;
    int64_t byteCount() const { return int64_t(storedWidth()) * storedHeight() * common::PixelBuffer::kBytesPerPixel; }
    // Where the upright picture's pixel at column x, row y lies: origin + x * stepX + y * stepY.
    struct Layout {
        const uint8_t* origin = nullptr;
        ptrdiff_t stepX = 0;
        ptrdiff_t stepY = 0;
    };
    Layout layout() const;

    // A fresh owning copy of the upright picture, red, green, blue, rows packed.
    std::unique_ptr<common::PixelBuffer> copyPixels() const;

private:
    int32_t storedWidth() const { return image_.IsOk() ? image_.GetWidth() : 0; }
    int32_t storedHeight() const { return image_.IsOk() ? image_.GetHeight() : 0; }

    wxImage image_;
    int32_t orientation_;
};

}  // namespace gfx
