// JPEG through TurboJPEG's defaults (accurate integer IDCT, smooth upsampling), as libjpeg's
// defaults decode, and so as the toolkit's JPEG handler showed them.
#include <turbojpeg.h>

#include <new>
#include <vector>

#include "decode/pictures/reader_support.h"

namespace pictures {
namespace {

constexpr uint8_t kSignature[] = {0xFF, 0xD8, 0xFF};
constexpr int kBlockSide = 8;

// CMYK as Adobe applications store it in JPEG (inverted): each ink times the key, divided by
// 255 and rounded up.
void cmykToRgb(const std::vector<uint8_t>& cmyk, uint8_t* rgb, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        const int key = cmyk[i * 4 + 3];
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = uint8_t((cmyk[i * 4 + c] * key + 254) / 255);
    }
}

// Every 8 x 8 block of a picture takes at least one bit, its DC code, as the thumbnail decoder
// counts them too: a small file claiming a huge picture would cost that picture's memory and
// decoding time for a grey field. A cut photo still has enough.
bool enoughData(size_t size, int width, int height) {
    const uint64_t blocks = uint64_t((width + kBlockSide - 1) / kBlockSide) * uint64_t((height + kBlockSide - 1) / kBlockSide);
    return blocks <= uint64_t(size) * 8;
}

// The smallest of the decoder's sizes, an eighth to the whole of each side, that covers the box
// with the picture's proportions; the whole picture for an empty box or one larger than it.
void coverBox(int& width, int& height, int boxWidth, int boxHeight) {
    if (boxWidth <= 0 || boxHeight <= 0) return;
    // The side that fits the box decides; the other follows the proportions.
    const bool wide = int64_t(width) * boxHeight >= int64_t(height) * boxWidth;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    int bestWidth = width, bestHeight = height;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor factor = factors[i];
        if (factor.num > factor.denom) continue;
        const int w = TJSCALED(width, factor), h = TJSCALED(height, factor);
        const bool covers = wide ? w >= boxWidth : h >= boxHeight;
        if (covers && w < bestWidth) {
            bestWidth = w;
            bestHeight = h;
        }
    }
    width = bestWidth;
    height = bestHeight;
}

// Decodes into target; a warning (a cut file) still gives the picture, with what was there.
bool decompress(tjhandle decompressor, const uint8_t* bytes, size_t size, uint8_t* target, int width, int height,
                int pixelFormat) {
    return tjDecompress2(decompressor, bytes, size, target, width, 0, height, pixelFormat, 0) == 0 ||
           tjGetErrorCode(decompressor) == TJERR_WARNING;
}

class JpegReader : public PictureReader {
public:
    const char* format() const override { return "JPEG"; }
    bool recognises(const uint8_t* bytes, size_t size) const override {
        return support::startsWith(bytes, size, kSignature, sizeof kSignature);
    }
    bool read(const uint8_t* bytes, size_t size, PixelStorage& storage, std::string& reason) const override {
        return readCovering(bytes, size, 0, 0, storage, reason);
    }

    // At the reduced size that covers the box (0 x 0: the whole picture).
    static bool readCovering(const uint8_t* bytes, size_t size, int boxWidth, int boxHeight, PixelStorage& storage,
                             std::string& reason) {
        tjhandle decompressor = tjInitDecompress();
        if (!decompressor) {
            reason = support::kOutOfMemory;
            return false;
        }
        bool done = false;
        try {
            done = readWith(decompressor, bytes, size, storage, reason, boxWidth, boxHeight);
        } catch (const std::bad_alloc&) {
            reason = support::kOutOfMemory;  // the inks of a CMYK picture
        }
        tjDestroy(decompressor);
        return done;
    }

private:
    static bool readWith(tjhandle decompressor, const uint8_t* bytes, size_t size, PixelStorage& storage,
                         std::string& reason, int boxWidth, int boxHeight) {
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(decompressor, bytes, size, &width, &height, &subsampling, &colourspace) != 0) {
            reason = std::string("not a readable JPEG picture: ") + tjGetErrorStr2(decompressor);
            return false;
        }
        // A file that ends before its frame header still reads as a header, of no size.
        if (width <= 0 || height <= 0) {
            reason = "not a readable JPEG picture: it ends before the picture's size";
            return false;
        }
        if (!enoughData(size, width, height)) {
            reason = "not a readable JPEG picture: far too little data for a picture of its size";
            return false;
        }
        coverBox(width, height, boxWidth, boxHeight);
        uint8_t* pixels = support::allocatePixels(storage, uint64_t(width), uint64_t(height), reason);
        if (!pixels) return false;
        const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
        std::vector<uint8_t> inks(cmyk ? size_t(width) * size_t(height) * 4 : 0);
        if (!decompress(decompressor, bytes, size, cmyk ? inks.data() : pixels, width, height,
                        cmyk ? TJPF_CMYK : TJPF_RGB)) {
            reason = std::string("not a readable JPEG picture: ") + tjGetErrorStr2(decompressor);
            return false;
        }
        if (cmyk) cmykToRgb(inks, pixels, size_t(width) * size_t(height));
        return true;
    }
};

}  // namespace

const PictureReader& jpegReader() {
    static const JpegReader reader;
    return reader;
}

std::unique_ptr<common::PixelBuffer> readJpegCovering(const uint8_t* bytes, size_t size, int boxWidth, int boxHeight,
                                              std::string& reason) {
    if (!jpegReader().recognises(bytes, size)) {
        reason = "not a JPEG picture";
        return nullptr;
    }
    support::BufferStorage storage;
    if (!JpegReader::readCovering(bytes, size, boxWidth, boxHeight, storage, reason)) return nullptr;
    return std::move(storage.picture);
}

}  // namespace pictures
