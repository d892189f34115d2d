/*
 * Finds the reader for a picture by its leading bytes and runs it into a buffer of its own. A
 * reader such as the PNG one calls allocatePixels once it knows the size; that checks the size and
 * asks the storage for memory. readPicture hands the buffer over only when the reader succeeds, so
 * a half-read picture is dropped with its storage.
 */
#include "decode/pictures/picture_reader.h"

#include <cstring>
#include <new>

#include "decode/pictures/reader_support.h"

namespace pictures {
namespace {

// Pictures of more pixels than this are refused rather than half-allocated.
constexpr uint64_t kLargestPixelCount = uint64_t(1) << 28;

}  // namespace

namespace support {

uint8_t* BufferStorage::allocate(int32_t width, int32_t height) {
    try {
        picture = std::make_unique<common::PixelBuffer>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return picture->pixels;
}

uint8_t* allocatePixels(PixelStorage& storage, uint64_t width, uint64_t height, std::string& reason) {
    // The product is taken in 64 bits, so 32-bit sides cannot wrap it. 16384 x 16384 is exactly
    // the limit and passes; the limit also keeps both sides within int32_t for the casts below.
    if (width == 0 || height == 0 || width * height > kLargestPixelCount) {
        reason = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return nullptr;
    }
    uint8_t* pixels = storage.allocate(int32_t(width), int32_t(height));
    if (!pixels) reason = kOutOfMemory;
    return pixels;
}

bool startsWith(const uint8_t* bytes, size_t size, const void* signature, size_t length) {
    return size >= length && std::memcmp(bytes, signature, length) == 0;
}

}  // namespace support

const PictureReader* readerFor(const uint8_t* bytes, size_t size) {
    for (const PictureReader* reader : {&jpegReader(), &pngReader(), &gifReader()})
        if (reader->recognises(bytes, size)) return reader;
    return nullptr;
}

std::unique_ptr<common::PixelBuffer> readPicture(const PictureReader& reader, const uint8_t* bytes, size_t size,
                                         std::string& reason) {
    support::BufferStorage storage;
    if (!reader.read(bytes, size, storage, reason)) return nullptr;
    return std::move(storage.picture);
}

}  // namespace pictures
