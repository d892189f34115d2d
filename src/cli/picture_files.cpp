#include "cli/picture_files.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstring>

namespace cli {
namespace {

// The toolkit's image handlers need its base library initialised once per process.
void ensureImageHandlers() {
    static wxInitializer initializer;
    static bool registered = false;
    if (registered) return;
    wxLog::EnableLogging(false);  // failures are reported by the commands, once
    wxInitAllImageHandlers();
    registered = true;
}

bool endsWith(const std::string& text, const char* suffix) {
    size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The picture's pixels in red, green, blue order, in a buffer that wxImage may take over.
unsigned char* redGreenBlueCopy(const PixelBuffer& picture, ByteOrder order) {
    size_t size = size_t(picture.byteCount());
    auto* copy = static_cast<unsigned char*>(malloc(size ? size : 1));
    std::memcpy(copy, picture.pixels, size);
    if (order == ByteOrder::BlueGreenRed) {
        for (size_t i = 0; i + 2 < size; i += 3) std::swap(copy[i], copy[i + 2]);
    }
    return copy;
}

bool writePpm(const std::string& path, const unsigned char* rgb, const PixelBuffer& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
    size_t size = size_t(picture.byteCount());
    bool written = std::fwrite(rgb, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::unique_ptr<PixelBuffer> readPicture(const std::string& path) {
    ensureImageHandlers();
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(path)) || !image.IsOk()) return nullptr;
    auto picture = std::make_unique<PixelBuffer>(image.GetWidth(), image.GetHeight());
    std::memcpy(picture->pixels, image.GetData(), size_t(picture->byteCount()));
    return picture;
}

bool writePicture(const std::string& path, const PixelBuffer& picture, ByteOrder order) {
    ensureImageHandlers();
    unsigned char* rgb = redGreenBlueCopy(picture, order);
    if (endsWith(path, ".ppm") || endsWith(path, ".PPM")) {
        bool written = writePpm(path, rgb, picture);
        free(rgb);
        return written;
    }
    wxImage image(picture.width, picture.height, rgb);  // takes over the malloc'ed pixels
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

}  // namespace cli
