#pragma once

#include <cstdint>
#include <string>

#include "decode/pictures/picture_reader.h"

// What the format readers share.
namespace pictures::support {

constexpr const char* kOutOfMemory = "too large for the memory left";

// The storage for a picture of that size, or null with the reason: a picture without pixels, or
// too large to be held, is refused before anything is allocated for it.
uint8_t* allocatePixels(PixelStorage& storage, uint64_t width, uint64_t height, std::string& reason);

bool startsWith(const uint8_t* bytes, size_t size, const void* signature, size_t length);

}  // namespace pictures::support
