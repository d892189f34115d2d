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

// A block that a thread decodes picture after picture into, so that a block of hundreds of
// kilobytes is not made (and mapped) again for each. bytes is the size of the block, also
// while it is lent out as a thumbnail's pixels.
struct ThumbnailStore {
    std::unique_ptr<uint8_t[]> pixels;
    size_t bytes = 0;
};

// With a store, the pixels go into its block when it is large enough (and the thumbnail takes
// it); otherwise into a new block, whose size the store then records.
DecodedThumbnail decodeThumbnail(const uint8_t* data, int32_t size, ThumbnailStore* store = nullptr);

}  // namespace decode
