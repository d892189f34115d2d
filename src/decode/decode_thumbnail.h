#pragma once

#include <cstdint>
#include <memory>

namespace decode {

// A whole JPEG held in memory decoded to its one-eighth picture, with the decoder's calling
// order (init, begin, decode_rgb, release) in one place.
struct DecodedThumbnail {
    std::unique_ptr<uint8_t[]> pixels;  // blue, green, red; null when begin failed
    int32_t width = 0;
    int32_t height = 0;
    int32_t errorCode = 0;  // the decoder's error code, 0 on success
    bool begun = false;     // init and begin succeeded; a later error leaves undefined rows
};

DecodedThumbnail decodeThumbnail(const uint8_t* data, int32_t size);

}  // namespace decode
