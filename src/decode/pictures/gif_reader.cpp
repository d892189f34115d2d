// GIF through giflib: the first frame, each pixel its palette colour, transparent pixels in the
// colour the toolkit's GIF handler gave them.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "decode/pictures/reader_support.h"

namespace pictures {
namespace {

constexpr const char* kSignatures[] = {"GIF87a", "GIF89a"};
constexpr size_t kSignatureLength = 6;

// The colour of transparent pixels, and what an opaque colour equal to it becomes, so that the
// two stay apart.
constexpr GifColorType kTransparentColour = {255, 0, 255};
constexpr GifColorType kMovedColour = {255, 0, 254};

struct GifSource {
    const uint8_t* bytes;
    size_t size;
    size_t offset = 0;
};

int readGifBytes(GifFileType* gif, GifByteType* data, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    size_t count = std::min(size_t(length), source->size - source->offset);
    std::memcpy(data, source->bytes + source->offset, count);
    source->offset += count;
    return int(count);
}

// giflib has no text for some of its codes, and leaves the code 0 after a frame of no pixels
// or of more than it can count.
std::string errorText(int code) {
    if (code == 0) return "damaged data";
    const char* text = GifErrorString(code);
    return text ? text : "error " + std::to_string(code);
}

bool sameColour(const GifColorType& a, const GifColorType& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

GifColorType pixelColour(int index, const ColorMapObject& map, int transparent) {
    GifColorType colour = index < map.ColorCount ? map.Colors[index] : GifColorType{0, 0, 0};
    if (transparent == NO_TRANSPARENT_COLOR) return colour;
    if (index == transparent) return kTransparentColour;
    return sameColour(colour, kTransparentColour) ? kMovedColour : colour;
}

bool readFirstFrame(GifFileType& gif, PixelStorage& storage, std::string& reason) {
    const SavedImage& frame = gif.SavedImages[0];
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif.SColorMap;
    if (!map) {
        reason = "a GIF picture without colours";
        return false;
    }
    uint8_t* pixels =
        support::allocatePixels(storage, uint64_t(frame.ImageDesc.Width), uint64_t(frame.ImageDesc.Height), reason);
    if (!pixels) return false;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(&gif, 0, &control);
    for (size_t i = 0, n = size_t(frame.ImageDesc.Width) * size_t(frame.ImageDesc.Height); i < n; ++i) {
        const GifColorType colour = pixelColour(frame.RasterBits[i], *map, control.TransparentColor);
        pixels[i * 3] = colour.Red;
        pixels[i * 3 + 1] = colour.Green;
        pixels[i * 3 + 2] = colour.Blue;
    }
    return true;
}

class GifReader : public PictureReader {
public:
    const char* format() const override { return "GIF"; }
    bool recognises(const uint8_t* bytes, size_t size) const override {
        for (const char* signature : kSignatures)
            if (support::startsWith(bytes, size, signature, kSignatureLength)) return true;
        return false;
    }
    bool read(const uint8_t* bytes, size_t size, PixelStorage& storage, std::string& reason) const override {
        GifSource source{bytes, size, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
        bool done = false;
        if (!gif || DGifSlurp(gif) != GIF_OK)
            reason = std::string("not a readable GIF picture: ") + errorText(gif ? gif->Error : error);
        else if (gif->ImageCount == 0)
            reason = "a GIF file without a picture";
        else
            done = readFirstFrame(*gif, storage, reason);
        DGifCloseFile(gif, &error);
        return done;
    }
};

}  // namespace

const PictureReader& gifReader() {
    static const GifReader reader;
    return reader;
}

}  // namespace pictures
