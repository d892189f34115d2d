// The thumbnail blob as a damaged catalogue may hold it: two sizes, then the blob bytes.
#include <cstdint>
#include <cstring>

#include "catalog/thumbnail_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    int32_t width = data[0] | (data[1] << 8);
    int32_t height = data[2] | (data[3] << 8);
    auto picture = catalog::thumbnail_blob::decompress(width, height, data + 4, size - 4);
    if (picture) {
        // Touch every byte so that the sanitizers see any write beyond the buffer.
        volatile uint8_t sum = 0;
        for (int64_t i = 0; i < picture->byteCount(); ++i) sum = sum + picture->pixels[i];
    }
    return 0;
}
