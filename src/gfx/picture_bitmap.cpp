#include "gfx/picture_bitmap.h"

#include <cstring>

#include "common/orientation.h"

namespace gfx {

PictureBitmap::PictureBitmap(wxImage&& image) : image_(std::move(image)) {
    // An alpha channel is never drawn; dropping it keeps every picture the same kind.
    if (image_.HasAlpha()) image_.ClearAlpha();
}

std::shared_ptr<const PictureBitmap> PictureBitmap::copyOf(const PixelBuffer& rgb) {
    wxImage image(rgb.width, rgb.height, false);
    const int64_t rowBytes = int64_t(rgb.width) * PixelBuffer::kBytesPerPixel;
    const int64_t sourceStride = rgb.stride > 0 ? rgb.stride : rowBytes;
    if (image.IsOk() && rgb.pixels) {
        for (int32_t y = 0; y < rgb.height; ++y)
            std::memcpy(image.GetData() + y * rowBytes, rgb.pixels + y * sourceStride, size_t(rowBytes));
    }
    return std::make_shared<const PictureBitmap>(std::move(image));
}

std::unique_ptr<PixelBuffer> PictureBitmap::copyPixels() const {
    auto copy = std::make_unique<PixelBuffer>(width(), height());
    if (byteCount() > 0) std::memcpy(copy->pixels, pixels(), size_t(byteCount()));
    return copy;
}

wxImage uprightImage(wxImage&& image, int32_t orientation) {
    if (orientation < common::kMirrored || orientation > common::kTurnedRight || !image.IsOk()) return std::move(image);
    PixelBuffer stored(image.GetWidth(), image.GetHeight(), image.GetData(), false);
    const bool swap = common::swapsSides(orientation);
    wxImage upright(swap ? stored.height : stored.width, swap ? stored.width : stored.height, false);
    if (!upright.IsOk()) return std::move(image);
    PixelBuffer target(upright.GetWidth(), upright.GetHeight(), upright.GetData(), false);
    common::copyUpright(stored, orientation, target);
    return upright;
}

}  // namespace gfx
