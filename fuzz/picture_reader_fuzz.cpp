// The picture readers of the image view and the companion on any bytes: the reader their first
// bytes choose, and the JPEG reader whatever they are, as the image view asks it. Every failure
// must come with its reason.
#include <cstdint>
#include <memory>
#include <string>

#include "decode/pictures/picture_reader.h"

namespace {

void readWith(const pictures::PictureReader& reader, const uint8_t* data, size_t size) {
    std::string reason;
    std::unique_ptr<common::PixelBuffer> picture = pictures::readPicture(reader, data, size, reason);
    if (!picture && reason.empty()) __builtin_trap();
    if (picture) {
        // Touch every byte so that the sanitizers see any write beyond the buffer.
        volatile uint8_t sum = 0;
        for (int64_t i = 0; i < picture->byteCount(); ++i) sum = sum + picture->pixels[i];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const pictures::PictureReader* reader = pictures::readerFor(data, size)) readWith(*reader, data, size);
    readWith(pictures::jpegReader(), data, size);
    return 0;
}
