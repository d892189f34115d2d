// Reading JPEG, PNG and GIF files into red, green, blue pixels, through libjpeg-turbo, libpng
// and giflib, the way the toolkit's image handlers read them: the stored colour values, alpha
// dropped, no gamma or colour management.
#include <gif_lib.h>
#include <png.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/picture_files.h"

namespace cli {
namespace {

using Bytes = std::vector<unsigned char>;
using Picture = std::unique_ptr<PixelBuffer>;

constexpr const char* kNotAPicture = "not a JPEG, PNG or GIF picture";
constexpr unsigned char kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr const char* kGifSignatures[] = {"GIF87a", "GIF89a"};
constexpr size_t kGifSignatureLength = 6;
// Pictures of more pixels than this are refused rather than half-allocated.
constexpr uint64_t kLargestPixelCount = uint64_t(1) << 28;

bool startsWith(const Bytes& bytes, const void* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

Picture newPicture(uint64_t width, uint64_t height, std::string& reason) {
    if (width == 0 || height == 0 || width * height > kLargestPixelCount) {
        reason = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    return std::make_unique<PixelBuffer>(int32_t(width), int32_t(height));
}

// CMYK as Adobe applications store it in JPEG (inverted): each ink times the key, divided by
// 255 and rounded up, as the toolkit's handler gave them.
void cmykToRgb(const Bytes& cmyk, PixelBuffer& picture) {
    for (size_t i = 0, o = 0; o < size_t(picture.byteCount()); i += 4, o += 3) {
        int key = cmyk[i + 3];
        for (int c = 0; c < 3; ++c) picture.pixels[o + c] = uint8_t((cmyk[i + c] * key + 254) / 255);
    }
}

// Decoded with TurboJPEG's defaults (accurate integer IDCT, smooth upsampling), as libjpeg's
// defaults decode; a warning (a cut file) still gives the picture, as it did.
Picture readJpeg(const Bytes& bytes, std::string& reason) {
    tjhandle decompressor = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    Picture picture;
    if (tjDecompressHeader3(decompressor, bytes.data(), bytes.size(), &width, &height, &subsampling,
                            &colourspace) != 0) {
        reason = std::string("not a readable JPEG picture: ") + tjGetErrorStr2(decompressor);
    } else if ((picture = newPicture(uint64_t(width), uint64_t(height), reason))) {
        bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
        Bytes cmykPixels(cmyk ? size_t(width) * size_t(height) * 4 : 0);
        unsigned char* target = cmyk ? cmykPixels.data() : picture->pixels;
        if (tjDecompress2(decompressor, bytes.data(), bytes.size(), target, width, 0, height,
                          cmyk ? TJPF_CMYK : TJPF_RGB, 0) != 0 &&
            tjGetErrorCode(decompressor) != TJERR_WARNING) {
            reason = std::string("not a readable JPEG picture: ") + tjGetErrorStr2(decompressor);
            picture.reset();
        } else if (cmyk) {
            cmykToRgb(cmykPixels, *picture);
        }
    }
    tjDestroy(decompressor);
    return picture;
}

struct PngSource {
    const Bytes& bytes;
    size_t offset = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->offset) png_error(png, "the file ends early");
    std::memcpy(data, source->bytes.data() + source->offset, length);
    source->offset += length;
}

void pngFailed(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Every layout becomes 8-bit RGB: palettes and grey expanded, 16 bits cut to 8, alpha dropped.
// Returns the number of passes the rows take (more than one when interlaced).
int setPngTransforms(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// libpng's errors jump out of this: nothing here may need destroying on the way.
void readPngRows(png_structp png, png_infop info, Picture& picture, std::string& reason) {
    png_read_info(png, info);
    int passes = setPngTransforms(png, info);
    picture = newPicture(png_get_image_width(png, info), png_get_image_height(png, info), reason);
    if (!picture) return;
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < picture->height; ++y) png_read_row(png, picture->pixels + y * picture->stride, nullptr);
    }
    png_read_end(png, nullptr);
}

Picture readPng(const Bytes& bytes, std::string& reason) {
    PngSource source{bytes, 0, ""};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Picture picture;
    if (!info) {
        reason = "out of memory";
    } else if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, readPngBytes);
        readPngRows(png, info, picture, reason);
    } else {
        picture.reset();
        reason = "not a readable PNG picture: " + source.error;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return picture;
}

struct GifSource {
    const Bytes& bytes;
    size_t offset = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    size_t count = std::min(size_t(length), source->bytes.size() - source->offset);
    std::memcpy(data, source->bytes.data() + source->offset, count);
    source->offset += count;
    return int(count);
}

// The colour the toolkit's handler gave transparent pixels, and what an opaque colour equal to
// it became, so that the two stay apart.
constexpr GifColorType kTransparentColour = {255, 0, 255};
constexpr GifColorType kMovedColour = {255, 0, 254};

bool sameColour(const GifColorType& a, const GifColorType& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

// The first frame's colours: each pixel its palette colour, a transparent one the mask colour.
Picture gifFirstFrame(GifFileType& gif, std::string& reason) {
    const SavedImage& frame = gif.SavedImages[0];
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif.SColorMap;
    Picture picture = newPicture(uint64_t(frame.ImageDesc.Width), uint64_t(frame.ImageDesc.Height), reason);
    if (!picture) return nullptr;
    if (!map) {
        reason = "a GIF picture without colours";
        return nullptr;
    }
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(&gif, 0, &control);
    for (size_t i = 0; i < size_t(picture->width) * size_t(picture->height); ++i) {
        int index = frame.RasterBits[i];
        GifColorType colour = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
        if (control.TransparentColor != NO_TRANSPARENT_COLOR) {
            if (index == control.TransparentColor)
                colour = kTransparentColour;
            else if (sameColour(colour, kTransparentColour))
                colour = kMovedColour;
        }
        picture->pixels[i * 3] = colour.Red;
        picture->pixels[i * 3 + 1] = colour.Green;
        picture->pixels[i * 3 + 2] = colour.Blue;
    }
    return picture;
}

Picture readGif(const Bytes& bytes, std::string& reason) {
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
    Picture picture;
    if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0)
        picture = gifFirstFrame(*gif, reason);
    else
        reason = std::string("not a readable GIF picture: ") + GifErrorString(gif ? gif->Error : error);
    DGifCloseFile(gif, &error);
    return picture;
}

bool readWholeFile(const std::string& path, Bytes& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

std::unique_ptr<PixelBuffer> readPicture(const std::string& path, std::string& reason) {
    Bytes bytes;
    if (!readWholeFile(path, bytes)) {
        reason = unreadableReason(path, "it cannot be read");
        return nullptr;
    }
    // Known by their first bytes, whatever their names say.
    if (startsWith(bytes, kJpegSignature, sizeof kJpegSignature)) return readJpeg(bytes, reason);
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) return readPng(bytes, reason);
    for (const char* signature : kGifSignatures) {
        if (startsWith(bytes, signature, kGifSignatureLength)) return readGif(bytes, reason);
    }
    reason = unreadableReason(path, kNotAPicture);
    return nullptr;
}

}  // namespace cli
