#include "album/album_sharp.h"

#include <algorithm>
#include <vector>

#include "album/album_cache.h"
#include "browser/picture_file.h"
#include "decode/pictures/picture_reader.h"
#include "gfx/drawing.h"

namespace album {

namespace album_sharp {
namespace {

// Close to the decoded picture at a fraction of the raw pixels' bytes.
constexpr int kJpegQuality = 90;

}  // namespace

bool tooSmall(int32_t width, int32_t height, uint32_t boxWidth, uint32_t boxHeight, int scale) {
    if (width <= 0 || height <= 0) return false;
    const wxSize drawn = fitThumbnail(uint32_t(width), uint32_t(height), boxWidth, boxHeight);
    return int64_t(drawn.GetWidth()) * scale > width || int64_t(drawn.GetHeight()) * scale > height;
}

Sharp decode(const Job& job) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!browser::readWholeFile(job.path, bytes, reason)) return {};
    const int box = int(kLargestBox) * job.scale;
    std::unique_ptr<common::PixelBuffer> decoded =
        pictures::readJpegCovering(bytes.data(), bytes.size(), box, box, reason);
    if (!decoded) return {};
    // The decoder's sizes go by eighths: the rest of the way into the box is a bilinear scale.
    const wxSize fitted = fitThumbnail(uint32_t(decoded->width), uint32_t(decoded->height), uint32_t(box), uint32_t(box));
    const bool larger = fitted.GetWidth() < decoded->width;
    wxImage scaled = gfx::scaleBilinear(gfx::wrapRows(*decoded, gfx::PixelOrder::RedGreenBlue),
                                        larger ? fitted.GetWidth() : decoded->width,
                                        larger ? fitted.GetHeight() : decoded->height);
    if (!scaled.IsOk()) return {};
    Sharp sharp;
    sharp.picture = std::make_unique<common::PixelBuffer>(scaled.GetWidth(), scaled.GetHeight());
    std::copy_n(scaled.GetData(), sharp.picture->byteCount(), sharp.picture->pixels);
    // Blue, green, red, as the catalogue's thumbnails hold them.
    sharp.picture->swapRedAndBlue();
    if (!pictures::compressJpeg(*sharp.picture, true, kJpegQuality, sharp.jpeg)) sharp.jpeg.clear();
    return sharp;
}

std::unique_ptr<common::PixelBuffer> picture(const std::vector<uint8_t>& jpeg) {
    std::string reason;
    std::unique_ptr<common::PixelBuffer> decoded = pictures::readJpegCovering(jpeg.data(), jpeg.size(), 0, 0, reason);
    if (decoded) decoded->swapRedAndBlue();
    return decoded;
}

}  // namespace album_sharp

}  // namespace album
