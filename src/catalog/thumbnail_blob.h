#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/pixel_buffer.h"

// The thumbnail blob: the LZO1X-1 stream of a thumbnail's raw w x h x 3 bytes, with no header.
namespace thumbnail_blob {

// Thumbnails come from the DC-only decoder, whose pictures are at most 65535 pixels a side.
constexpr int32_t kMaxSide = (65535 + 7) / 8;

// Compresses the picture's width x height x 3 pixel bytes.
std::vector<uint8_t> compress(const PixelBuffer& picture);

// The picture a blob holds, or null when the sizes are out of range or the blob does not
// decompress to exactly width x height x 3 bytes. Never reads or writes outside the buffers.
std::unique_ptr<PixelBuffer> decompress(int32_t width, int32_t height, const uint8_t* blob, size_t length);

}  // namespace thumbnail_blob
