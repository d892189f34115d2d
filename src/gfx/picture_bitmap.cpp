/*
 * Keeps a picture's pixels in their stored order beside the orientation that sets it upright.
 * width, height and layout describe the upright picture without moving a pixel; copyPixels is
 * where the pixels are really turned, into a new buffer. copyOf goes the other way and packs the
 * rows of a buffer into an image.
 */
#include "gfx/picture_bitmap.h"

#include <cstring>

#include "common/orientation.h"

namespace gfx {

namespace {

bool isOrientation(int32_t orientation) {
    return orientation >= common::kUpright && orientation <= common::kTurnedRight;
}

}  // namespace

// An orientation outside the known range becomes upright here, so the other methods use
// orientation_ unchecked.
PictureBitmap::PictureBitmap(wxImage&& image, int32_t orientation)
    : image_(std::move(image)), orientation_(isOrientation(orientation) ? orientation : common::kUpright) {
    // An alpha channel is never drawn; dropping it keeps every picture the same kind.
    if (image_.HasAlpha()) image_.ClearAlpha();
}

// A picture stored as 4000 x 3000 whose orientation swaps the sides reports a width of 3000.
int32_t PictureBitmap::width() const { return common::swapsSides(orientation_) ? storedHeight() : storedWidth(); }

int32_t PictureBitmap::height() const { return common::swapsSides(orientation_) ? storedWidth() : storedHeight(); }

PictureBitmap::Layout PictureBitmap::layout() const {
    if (!image_.IsOk()) return {};
    const common::StoredSteps steps = common::storedSteps(
        orientation_, storedWidth(), storedHeight(), ptrdiff_t(storedWidth()) * common::PixelBuffer::kBytesPerPixel);
    // The pointer leads into image_'s own memory, so a layout must not be used after this object
    // is gone.
    return {image_.GetData() + steps.origin, steps.stepX, steps.stepY};
}

std::shared_ptr<const PictureBitmap> PictureBitmap::copyOf(const common::PixelBuffer& rgb) {
    wxImage image(rgb.width, rgb.height, false);
    const int64_t rowBytes = int64_t(rgb.width) * common::PixelBuffer::kBytesPerPixel;
    // A stride that is not positive is taken to mean packed rows: 30 bytes for a width of 10.
    const int64_t sourceStride = rgb.stride > 0 ? rgb.stride : rowBytes;
    if (image.IsOk() && rgb.pixels) {
        for (int32_t y = 0; y < rgb.height; ++y)
            std::memcpy(image.GetData() + y * rowBytes, rgb.pixels + y * sourceStride, size_t(rowBytes));
    }
    return std::make_shared<const PictureBitmap>(std::move(image));
}

std::unique_ptr<common::PixelBuffer> PictureBitmap::copyPixels() const {
    auto copy = std::make_unique<common::PixelBuffer>(width(), height());
    if (byteCount() == 0) return copy;
    if (orientation_ == common::kUpright) {
        std::memcpy(copy->pixels, image_.GetData(), size_t(byteCount()));
        return copy;
    }
    const common::PixelBuffer stored(storedWidth(), storedHeight(), const_cast<uint8_t*>(image_.GetData()), false);
    common::copyUpright(stored, orientation_, *copy);
    return copy;
}

}  // namespace gfx
