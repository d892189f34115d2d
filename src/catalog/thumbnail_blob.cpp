#include "catalog/thumbnail_blob.h"

#include <lzo1x.h>

#include <algorithm>
#include <mutex>

namespace catalog {

namespace thumbnail_blob {
namespace {

// 64 KiB is the historical figure; LZO's dictionary holds pointers, so on 64-bit it needs more.
constexpr size_t kWorkMemorySize = std::max<size_t>(65536, LZO1X_1_MEM_COMPRESS);

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { lzo_init(); });
}

}  // namespace

size_t largestSize(size_t rawSize) { return rawSize + rawSize / 16 + 64 + 3; }

size_t workMemorySize() { return kWorkMemorySize; }

size_t compressInto(const common::PixelBuffer& picture, uint8_t* out, uint8_t* workMemory) {
    initialiseOnce();
    lzo_uint compressedSize = 0;
    lzo1x_1_compress(picture.pixels, lzo_uint(picture.byteCount()), out, &compressedSize, workMemory);
    return size_t(compressedSize);
}

std::vector<uint8_t> compress(const common::PixelBuffer& picture) {
    // The work memory is allocated once and reused; the lock keeps two callers from sharing it.
    static std::mutex workMemoryMutex;
    static std::unique_ptr<uint8_t[]> workMemory(new uint8_t[kWorkMemorySize]);
    std::lock_guard<std::mutex> lock(workMemoryMutex);
    std::vector<uint8_t> blob(largestSize(size_t(picture.byteCount())));
    blob.resize(compressInto(picture, blob.data(), workMemory.get()));
    return blob;
}

std::unique_ptr<common::PixelBuffer> decompress(int32_t width, int32_t height, const uint8_t* blob, size_t length) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !blob) return nullptr;
    auto picture = std::make_unique<common::PixelBuffer>(width, height);
    lzo_uint rawSize = lzo_uint(picture->byteCount());
    int result = lzo1x_decompress_safe(blob, length, picture->pixels, &rawSize, nullptr);
    if (result != LZO_E_OK || rawSize != lzo_uint(picture->byteCount())) return nullptr;
    return picture;
}

}  // namespace thumbnail_blob

}  // namespace catalog
