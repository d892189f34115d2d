#include "catalog/thumbnail_blob.h"

#include <lzo1x.h>

#include <algorithm>
#include <mutex>

namespace thumbnail_blob {
namespace {

// 64 KiB is the historical figure; LZO's dictionary holds pointers, so on 64-bit it needs more.
constexpr size_t kWorkMemorySize = std::max<size_t>(65536, LZO1X_1_MEM_COMPRESS);

size_t worstCaseCompressedSize(size_t rawSize) { return rawSize + rawSize / 16 + 64 + 3; }

}  // namespace

std::vector<uint8_t> compress(const PixelBuffer& picture) {
    // The work memory is allocated once and reused; the lock keeps two callers from sharing it.
    static std::mutex workMemoryMutex;
    static std::unique_ptr<uint8_t[]> workMemory;
    std::lock_guard<std::mutex> lock(workMemoryMutex);
    if (!workMemory) {
        lzo_init();
        workMemory.reset(new uint8_t[kWorkMemorySize]);
    }
    size_t rawSize = size_t(picture.byteCount());
    std::vector<uint8_t> blob(worstCaseCompressedSize(rawSize));
    lzo_uint compressedSize = 0;
    lzo1x_1_compress(picture.pixels, rawSize, blob.data(), &compressedSize, workMemory.get());
    blob.resize(compressedSize);
    return blob;
}

std::unique_ptr<PixelBuffer> decompress(int32_t width, int32_t height, const uint8_t* blob, size_t length) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !blob) return nullptr;
    auto picture = std::make_unique<PixelBuffer>(width, height);
    lzo_uint rawSize = lzo_uint(picture->byteCount());
    int result = lzo1x_decompress_safe(blob, length, picture->pixels, &rawSize, nullptr);
    if (result != LZO_E_OK || rawSize != lzo_uint(picture->byteCount())) return nullptr;
    return picture;
}

}  // namespace thumbnail_blob
