// thumb: the DC-only thumbnail of one JPEG file, as indexing makes it, written as a picture file.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/commands.h"
#include "cli/picture_files.h"
#include "decode/decode_thumbnail.h"
#include "decode/jpeg_decoder.h"

namespace cli {
namespace {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

int runThumb(const Arguments& arguments) {
    if (arguments.size() != 2) return usageError("thumb");
    const std::string& input = arguments[0];
    const std::string& output = arguments[1];
    std::vector<uint8_t> bytes;
    if (!readWholeFile(input, bytes) || bytes.size() > size_t(INT32_MAX)) {
        std::fprintf(stderr, "lumavista-cli: cannot read %s\n", input.c_str());
        return kExitFailure;
    }
    DecodedThumbnail thumbnail = decodeThumbnail(bytes.data(), int32_t(bytes.size()));
    if (thumbnail.errorCode != 0 || !thumbnail.pixels) {
        std::fprintf(stderr, "lumavista-cli: %s: JPEG decoder error %d (%s)\n", input.c_str(), thumbnail.errorCode,
                     jpeg_error_text(thumbnail.errorCode));
        return kExitFailure;
    }
    PixelBuffer picture(thumbnail.width, thumbnail.height, thumbnail.pixels.release(), true);
    if (!writePicture(output, picture, ByteOrder::BlueGreenRed)) {
        std::fprintf(stderr, "lumavista-cli: cannot write %s\n", output.c_str());
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace cli
