#include "cli/picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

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

std::vector<unsigned char> ppmBytes(const unsigned char* rgb, const PixelBuffer& picture) {
    std::string header = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    std::vector<unsigned char> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb, rgb + picture.byteCount());
    return bytes;
}

// Takes over the malloc'ed pixels.
bool pngBytes(unsigned char* rgb, const PixelBuffer& picture, std::vector<unsigned char>& bytes) {
    wxImage image(picture.width, picture.height, rgb);
    wxMemoryOutputStream stream;
    if (!image.SaveFile(stream, wxBITMAP_TYPE_PNG)) return false;
    bytes.resize(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return true;
}

bool writeAll(int descriptor, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// Writes the bytes as the file's whole content, checking every write and the close.
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& reason) {
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status;
    // Only a regular file is ours to remove: the path may name a device such as /dev/full.
    bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    bool written = writeAll(descriptor, bytes.data(), bytes.size());
    int writeError = errno;
    bool closed = ::close(descriptor) == 0;
    if (written && closed) return true;
    reason = std::strerror(written ? errno : writeError);
    if (regular) ::unlink(path.c_str());
    return false;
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
    std::vector<unsigned char> bytes;
    std::string reason = "the picture cannot be encoded";
    if (endsWith(path, ".ppm") || endsWith(path, ".PPM")) {
        bytes = ppmBytes(rgb, picture);
        free(rgb);
    } else if (!pngBytes(rgb, picture, bytes)) {
        bytes.clear();
    }
    if (!bytes.empty() && writeWholeFile(path, bytes, reason)) return true;
    std::fprintf(stderr, "lumavista-cli: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}

}  // namespace cli
