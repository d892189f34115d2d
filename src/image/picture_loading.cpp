#include "image/picture_loading.h"

#include <vector>

#include "browser/picture_file.h"
#include "decode/pictures/picture_reader.h"

namespace image {

namespace {

// The picture is read straight into the pixels of a toolkit image.
class ImageStorage : public pictures::PixelStorage {
public:
    uint8_t* allocate(int32_t width, int32_t height) override {
        return image.Create(width, height, false) ? image.GetData() : nullptr;
    }
    wxImage image;
};

}  // namespace

wxImage loadStoredImage(const std::string& path, std::string& reason) {
    std::vector<uint8_t> bytes;
    if (!browser::readWholeFile(path, bytes, reason)) return wxImage();
    // The catalogue's pictures are JPEG files, whatever else their names could hide.
    const pictures::PictureReader& jpeg = pictures::jpegReader();
    if (!jpeg.recognises(bytes.data(), bytes.size())) {
        reason = "not a JPEG picture";
        return wxImage();
    }
    ImageStorage storage;
    if (!jpeg.read(bytes.data(), bytes.size(), storage, reason)) return wxImage();
    return std::move(storage.image);
}

std::shared_ptr<const gfx::PictureBitmap> loadPicture(const std::string& path, int32_t orientation,
                                                      std::string& reason) {
    wxImage image = loadStoredImage(path, reason);
    if (!image.IsOk()) return nullptr;
    auto picture = std::make_shared<const gfx::PictureBitmap>(std::move(image), orientation);
    image = wxImage();  // the picture's reference to the pixels is now the only one
    return picture;
}

}  // namespace image
