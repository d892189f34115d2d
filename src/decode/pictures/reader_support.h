#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "decode/pictures/picture_reader.h"

// What the format readers share.
namespace pictures::support {

constexpr const char* kOutOfMemory = "too large for the memory left";

// Storage in a new buffer of its own.
class BufferStorage : public PixelStorage {
public:
    uint8_t* allocate(int32_t width, int32_t height) override;
    std::unique_ptr<common::PixelBuffer> picture;
};

// The storage for a picture of that size, or null with the reason: a picture without pixels, or
// too large to be held, is refused before anything is allocated for it.
uint8_t* allocatePixels(PixelStorage& storage, uint64_t width, uint64_t height, std::string& reason);

bool startsWith(const uint8_t* bytes, size_t size, const void* signature, size_t length);

}  // namespace pictures::support
