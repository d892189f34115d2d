#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/pixel_buffer.h"

namespace catalog {

// The thumbnail blob: the LZO1X-1 stream of a thumbnail's raw w x h x 3 bytes, with no header.
namespace thumbnail_blob {

// Thumbnails come from the DC-only decoder, whose pictures are at most 65535 pixels a side.
constexpr int32_t kMaxSide = (65535 + 7) / 8;

// Compresses the picture's width x height x 3 pixel bytes.
std::vector<uint8_t> compress(const common::PixelBuffer& picture);

// A blob made ahead of its insert: the thumbnail's size and the compressed bytes.
struct Compressed {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// The most bytes a blob of a raw thumbnail of rawSize bytes can take.
size_t largestSize(size_t rawSize);
// The work memory compressing needs; a thread that compresses many keeps its own.
size_t workMemorySize();
// Compresses the picture's pixel bytes into out, which holds at least largestSize of them, with
// the caller's work memory; the blob's length. Any thread.
size_t compressInto(const common::PixelBuffer& picture, uint8_t* out, uint8_t* workMemory);

// The picture a blob holds, or null when the sizes are out of range or the blob does not
// decompress to exactly width x height x 3 bytes. Never reads or writes outside the buffers.
std::unique_ptr<common::PixelBuffer> decompress(int32_t width, int32_t height, const uint8_t* blob, size_t length);

}  // namespace thumbnail_blob

}  // namespace catalog
