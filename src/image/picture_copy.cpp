#include "image/picture_copy.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

#include "browser/picture_file.h"
#include "common/ascii.h"
#include "common/whole_file.h"
#include "decode/exif/exif_segment.h"

namespace image {

namespace picture_copy {
namespace {

struct Extension {
    const char* text;
    Format format;
};
constexpr Extension kExtensions[] = {{".jpg", Format::Jpeg}, {".jpeg", Format::Jpeg}, {".png", Format::Png}};
// The pixels are upright: the copy says so.
constexpr uint16_t kUpright = 1;

// The original file's EXIF segment as the copy's: the orientation of upright pixels, their size,
// no thumbnail of the original; empty when the file has none that can be read. Only the file's
// head is read, as far as its first scan.
std::vector<uint8_t> copyExifSegment(const std::string& originalPath, const common::PixelBuffer& picture) {
    std::vector<uint8_t> bytes;
    if (!browser::readPictureHead(originalPath, bytes)) return {};
    std::vector<uint8_t> segment = exif::findExifSegment(bytes.data(), bytes.size());
    if (!segment.empty() && !(exif::setOrientation(segment, kUpright) &&
                              exif::fitToCopy(segment, uint32_t(picture.width), uint32_t(picture.height))))
        segment.clear();
    return segment;
}

bool encodeWithToolkit(const common::PixelBuffer& picture, Format format, std::vector<uint8_t>& bytes) {
    if (picture.pixelCount() == 0) return false;
    wxImage image(picture.width, picture.height, false);
    if (!image.IsOk()) return false;
    for (int32_t y = 0; y < picture.height; ++y)
        std::memcpy(image.GetData() + size_t(y) * size_t(picture.width) * 3,
                    picture.pixels + size_t(y) * size_t(picture.stride), size_t(picture.width) * 3);
    image.SetOption(wxIMAGE_OPTION_QUALITY, kJpegQuality);
    wxMemoryOutputStream stream;
    // The caller says what went wrong; the toolkit's own message box would only repeat it.
    wxLogNull quiet;
    if (!image.SaveFile(stream, format == Format::Jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_PNG)) return false;
    bytes.resize(size_t(stream.GetLength()));
    stream.CopyTo(bytes.data(), bytes.size());
    return !bytes.empty();
}

}  // namespace

bool formatOf(const std::string& path, Format& format) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    for (const Extension& extension : kExtensions) {
        if (common::equalsIgnoringAsciiCase(name.substr(dot), extension.text)) {
            format = extension.format;
            return true;
        }
    }
    return false;
}

bool encode(const common::PixelBuffer& picture, Format format, const std::string& originalPath,
            std::vector<unsigned char>& bytes) {
    std::vector<uint8_t> encoded;
    if (!encodeWithToolkit(picture, format, encoded)) return false;
    const std::vector<uint8_t> exif = format == Format::Jpeg ? copyExifSegment(originalPath, picture) : std::vector<uint8_t>();
    if (exif.empty() || !exif::insertExifSegment(encoded, exif, bytes)) bytes = std::move(encoded);
    return true;
}

bool write(const common::PixelBuffer& picture, const std::string& originalPath, const std::string& path,
           std::string& reason) {
    Format format;
    if (!formatOf(path, format)) {
        reason = "the name must end in .jpg, .jpeg or .png";
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!encode(picture, format, originalPath, bytes)) {
        reason = "the picture cannot be encoded";
        return false;
    }
    return common::replaceWholeFile(path, bytes, reason);
}

}  // namespace picture_copy

}  // namespace image
