/*
 * Moves pictures between files and pixel buffers for the commands. On the way out the file name
 * picks the format, the picture is encoded completely in memory, and only then is the file
 * replaced, so a failed encoding never touches an existing file. On the way in the whole file is
 * loaded first and its content picks the reader. readPicture hands its reason back to the caller,
 * while loadPictureFileOrReport, checkOutputName and writePicture print theirs, so their callers
 * need only the result.
 */
#include "cli/picture_files.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "browser/picture_file.h"
#include "common/ascii.h"
#include "common/whole_file.h"
#include "decode/pictures/picture_reader.h"

namespace cli {
namespace {

using Bytes = std::vector<unsigned char>;

// What the companion writes as JPEG: a photo's usual quality and chroma subsampling.
constexpr int kJpegQuality = 90;

// The dot belongs to each extension because outputFormat compares from the last dot on. The
// message in checkOutputName spells out the same list, so a new entry has to be added there too.
const struct {
    const char* extension;
    PictureFormat format;
} kOutputFormats[] = {
    {".png", PictureFormat::Png},
    {".ppm", PictureFormat::Ppm},
    {".jpg", PictureFormat::Jpeg},
    {".jpeg", PictureFormat::Jpeg},
};

// The picture's pixels in red, green, blue order.
Bytes redGreenBlue(const common::PixelBuffer& picture, ByteOrder order) {
    // Works on a copy, since the caller's picture is const and must keep its order.
    Bytes rgb(picture.pixels, picture.pixels + picture.byteCount());
    if (order == ByteOrder::BlueGreenRed) {
        // Writing the bound as i + 2 keeps an empty buffer from wrapping below zero and leaves an
        // incomplete last triple alone.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
    }
    return rgb;
}

Bytes ppmBytes(const Bytes& rgb, const common::PixelBuffer& picture) {
    // A 640 x 480 picture gets the 15 bytes "P6", "640 480" and "255", each ended by a newline;
    // the binary samples follow directly.
    std::string header = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    Bytes bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    return bytes;
}

// libpng calls this repeatedly with pieces of the file; the I/O pointer is the vector that
// pngBytes registered.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// An error handler of libpng must not return, so it jumps back to the setjmp in pngBytes. The
// message is dropped, and writePicture's general reason is shown instead.
void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng's errors jump out of this: nothing here may need destroying on the way.
void writePngRows(png_structp png, png_infop info, const Bytes& rgb, const common::PixelBuffer& picture) {
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row starts at a multiple of stride, not of width * 3, because the copy keeps the
    // buffer's row layout.
    for (int32_t y = 0; y < picture.height; ++y) png_write_row(png, rgb.data() + size_t(y) * size_t(picture.stride));
    png_write_end(png, info);
}

bool pngBytes(const Bytes& rgb, const common::PixelBuffer& picture, Bytes& bytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool encoded = false;
    // A jump from libpng lands here with a nonzero value and skips the block, so encoded is still
    // false and the cleanup below runs on both paths. rgb belongs to the caller and so outlives
    // the jump.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, appendPngBytes, nullptr);
        writePngRows(png, info, rgb, picture);
        encoded = true;
    }
    png_destroy_write_struct(&png, &info);
    return encoded;
}

bool encode(PictureFormat format, const common::PixelBuffer& picture, ByteOrder order, Bytes& bytes) {
    switch (format) {
        case PictureFormat::Png:
            return pngBytes(redGreenBlue(picture, order), picture, bytes);
        case PictureFormat::Ppm:
            bytes = ppmBytes(redGreenBlue(picture, order), picture);
            return true;
        case PictureFormat::Jpeg:
            // The compressor reads either order itself.
            return pictures::compressJpeg(picture, order == ByteOrder::BlueGreenRed, kJpegQuality, bytes);
    }
    return false;
}

}  // namespace

bool outputFormat(const std::string& path, PictureFormat& format) {
    size_t slash = path.rfind('/');
    // Only the last path component counts: "out.d/picture" has no extension, although its folder
    // has a dot.
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    // A name without an extension (a device such as /dev/stdout) asks for nothing: PNG.
    if (dot == std::string::npos || dot == 0) {
        format = PictureFormat::Png;
        return true;
    }
    for (const auto& known : kOutputFormats) {
        if (common::equalsIgnoringAsciiCase(name.substr(dot), known.extension)) {
            format = known.format;
            return true;
        }
    }
    // Also reached by a name ending in a bare dot; format is then left unset.
    return false;
}

bool checkOutputName(const std::string& path) {
    PictureFormat format;
    if (outputFormat(path, format)) return true;
    std::fprintf(stderr, "lumavista-cli: cannot write %s: the name must end in .png, .ppm, .jpg or .jpeg, or have no extension\n",
                 path.c_str());
    return false;
}

std::string unreadableReason(const std::string& path, const std::string& notAPicture) {
    // Looks at the path anew after the failed read, so an empty answer means only that the file
    // has no such problem now.
    const std::string problem = browser::regularFileProblem(path);
    return problem.empty() ? notAPicture : problem;
}

std::unique_ptr<common::PixelBuffer> readPicture(const std::string& path, std::string& reason) {
    std::vector<uint8_t> bytes;
    if (!browser::readWholeFile(path, bytes, reason)) return nullptr;
    // Known by their first bytes, whatever their names say.
    const pictures::PictureReader* reader = pictures::readerFor(bytes.data(), bytes.size());
    if (!reader) {
        reason = pictures::kNotAPicture;
        return nullptr;
    }
    return pictures::readPicture(*reader, bytes.data(), bytes.size(), reason);
}

bool loadPictureFileOrReport(const std::string& path, catalog::FileEntry& entry) {
    if (browser::loadPictureFile(path, entry)) return true;
    std::string reason = unreadableReason(path, "too large, or changed while it was read");
    std::fprintf(stderr, "lumavista-cli: cannot read %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

bool writePicture(const std::string& path, const common::PixelBuffer& picture, ByteOrder order) {
    PictureFormat format;
    // checkOutputName repeats the test only to print the message, and returns false.
    if (!outputFormat(path, format)) return checkOutputName(path);
    // encode gives no reason of its own, so this text stands unless the file step supplies
    // another.
    std::string reason = "the picture cannot be encoded";
    Bytes bytes;
    if (encode(format, picture, order, bytes) && common::replaceWholeFile(path, bytes, reason)) return true;
    std::fprintf(stderr, "lumavista-cli: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

}  // namespace cli
