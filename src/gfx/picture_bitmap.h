#pragma once

#include <wx/image.h>

#include <cstdint>
#include <memory>

#include "common/pixel_buffer.h"

namespace gfx {

// A picture held for drawing: red, green, blue bytes, rows packed. It is made once per load or
// preview and never changed afterwards, so the picture cache and the image view can share one.
// Plain pixels, no window-system object: it may be made and freed on any thread.
class PictureBitmap {
public:
    // Takes over a decoded picture (red, green, blue, no alpha needed).
    explicit PictureBitmap(wxImage&& image);
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;

    // A copy of packed red, green, blue pixels.
    static std::shared_ptr<const PictureBitmap> copyOf(const PixelBuffer& rgb);

    // An empty picture (a failed allocation) has no size and no pixels.
    int32_t width() const { return image_.IsOk() ? image_.GetWidth() : 0; }
    int32_t height() const { return image_.IsOk() ? image_.GetHeight() : 0; }
    const uint8_t* pixels() const { return image_.IsOk() ? image_.GetData() : nullptr; }
    int32_t stride() const { return width() * PixelBuffer::kBytesPerPixel; }
    int64_t byteCount() const { return int64_t(stride()) * height(); }

    // A fresh owning copy, red, green, blue, rows packed.
    std::unique_ptr<PixelBuffer> copyPixels() const;

private:
    wxImage image_;
};

// The picture stood upright for an EXIF orientation (1 to 8; any other value leaves it as it
// is). Turning makes a new pixel array; an unchanged picture is taken over as it is.
wxImage uprightImage(wxImage&& image, int32_t orientation);

}  // namespace gfx
