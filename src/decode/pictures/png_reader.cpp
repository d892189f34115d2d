// PNG through libpng: every layout becomes 8-bit red, green, blue.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "decode/pictures/reader_support.h"

namespace pictures {
namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t offset = 0;
    std::string error;
};

void readPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left cannot wrap, because offset never passes size, whereas offset +
    // length could. png_error does not return, so the copy below is not reached.
    if (length > source->size - source->offset) png_error(png, "the file ends early");
    std::memcpy(data, source->bytes + source->offset, length);
    source->offset += length;
}

// libpng forbids an error handler to return. The message is copied first, because the jump lands
// in PngReader::read, which builds the reason from it.
void pngFailed(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// An empty handler replaces libpng's default, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp) {}

// Palettes and grey expanded, 16 bits cut to 8, alpha dropped. Returns the number of passes the
// rows take (more than one when interlaced).
int setPngTransforms(png_structp png, png_infop info) {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    // This is still the file's own colour type, as the transforms take effect in info only at
    // png_read_update_info. Palettes need no case here: expanding already makes them colour.
    int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// libpng's errors jump out of this: nothing here may need destroying on the way.
bool readPngRows(png_structp png, png_infop info, PixelStorage& storage, std::string& reason) {
    png_read_info(png, info);
    int passes = setPngTransforms(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    uint8_t* pixels = support::allocatePixels(storage, width, height, reason);
    if (!pixels) return false;
    const size_t stride = size_t(width) * common::PixelBuffer::kBytesPerPixel;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass runs over the same rows again, since libpng merges the pixels of a pass into
        // those left by earlier ones. The buffer must therefore stay untouched between passes.
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels + y * stride, nullptr);
    }
    // Reading on to the end chunk makes a file cut off after its last row fail too.
    png_read_end(png, nullptr);
    return true;
}

class PngReader : public PictureReader {
public:
    const char* format() const override { return "PNG"; }
    bool recognises(const uint8_t* bytes, size_t size) const override {
        return support::startsWith(bytes, size, kSignature, sizeof kSignature);
    }
    bool read(const uint8_t* bytes, size_t size, PixelStorage& storage, std::string& reason) const override {
        // Declared before setjmp, so that a jump skips no destructor and the error text is still
        // there afterwards.
        PngSource source{bytes, size, 0, ""};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        bool done = false;
        // A null info covers both failures, as it is not created without png.
        if (!info) {
            reason = support::kOutOfMemory;
        } else if (setjmp(png_jmpbuf(png)) == 0) {
            png_set_read_fn(png, &source, readPngBytes);
            // When the size is refused this returns false without a jump, and the reason already
            // set by allocatePixels stands.
            done = readPngRows(png, info, storage, reason);
        } else {
            done = false;
            reason = "not a readable PNG picture: " + source.error;
        }
        png_destroy_read_struct(&png, &info, nullptr);
        return done;
    }
};

}  // namespace

const PictureReader& pngReader() {
    static const PngReader reader;
    return reader;
}

}  // namespace pictures
