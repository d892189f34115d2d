/*
 * Builds repeatable test pictures and carries them between the reference filters' byte vectors and
 * the PixelBuffer the library works on. A test makes a picture, copies it into a buffer, runs a
 * filter into a second buffer that starts out full of garbage, and copies the result back to
 * compare. Both sides hold three bytes a pixel with packed rows, so each copy is one block. No
 * state survives a call: the noise depends only on pattern, size and seed.
 */
#include "test_pictures.h"

#include <algorithm>
#include <cstring>
#include <sstream>

using common::PixelBuffer;

namespace test_pictures {
namespace {

// A small linear congruential generator: the same sequence on every machine.
class Generator {
public:
    explicit Generator(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    // Unsigned overflow supplies the modulus 2^32. The low bits of such a state repeat after short
    // periods, so the lowest eight are dropped.
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }

private:
    uint32_t state_;
};

uint8_t clamp(int value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

// Noise and Scene draw three numbers per pixel, row by row, so the same seed at another width
// gives different rows from the second one on.
reference::Picture make(Pattern pattern, int width, int height, uint32_t seed) {
    reference::Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 3)};
    Generator generator(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = &picture.bytes[(size_t(y) * width + x) * 3];
            switch (pattern) {
            case Pattern::Ramp:
                pixel[0] = uint8_t(x * 7 + y * 3 + seed);
                pixel[1] = uint8_t(x * 2 + y * 11 + 40);
                // Values outside a byte wrap: x = 52, y = 0 gives 255 - 260 = -5, stored as 251.
                pixel[2] = uint8_t(255 - x * 5 + y);
                break;
            case Pattern::Noise:
                for (int k = 0; k < 3; ++k) pixel[k] = uint8_t(generator.next());
                break;
            case Pattern::Scene: {
                bool inBox = x > width / 4 && x < width * 3 / 4 && y > height / 3 && y < height * 2 / 3;
                bool inDisc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) < width * height / 16;
                int base[3] = {30 + 150 * y / std::max(height, 1), 60 + 100 * x / std::max(width, 1), 90};
                if (inBox) base[0] = 220, base[1] = 40, base[2] = 30;
                // Tested after the box, so the disc wins where the two overlap.
                if (inDisc) base[0] = 20, base[1] = 200, base[2] = 240;
                for (int k = 0; k < 3; ++k) pixel[k] = clamp(base[k] + int(generator.next() % 13) - 6);
                break;
            }
            }
        }
    }
    return picture;
}

reference::Picture flat(int width, int height, uint8_t b0, uint8_t b1, uint8_t b2) {
    reference::Picture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) picture.bytes.insert(picture.bytes.end(), {b0, b1, b2});
    return picture;
}

std::unique_ptr<PixelBuffer> toBuffer(const reference::Picture& picture) {
    auto buffer = std::make_unique<PixelBuffer>(picture.width, picture.height);
    // An empty vector's data pointer may be null, which memcpy must not be given even for zero
    // bytes.
    if (!picture.bytes.empty()) std::memcpy(buffer->pixels, picture.bytes.data(), picture.bytes.size());
    return buffer;
}

std::unique_ptr<PixelBuffer> destinationFor(const PixelBuffer& source) {
    auto buffer = std::make_unique<PixelBuffer>(source.width, source.height);
    // 31 is odd, so the pattern runs through all 256 byte values before it repeats: 165, 186, 155
    // and so on.
    for (int64_t i = 0; i < buffer->byteCount(); ++i) buffer->pixels[i] = uint8_t(0xA5 ^ (i * 31));
    return buffer;
}

reference::Picture fromBuffer(const PixelBuffer& buffer) {
    reference::Picture picture{buffer.width, buffer.height, {}};
    picture.bytes.assign(buffer.pixels, buffer.pixels + buffer.byteCount());
    return picture;
}

std::string firstDifference(const reference::Picture& expected, const reference::Picture& actual) {
    std::ostringstream text;
    if (expected.width != actual.width || expected.height != actual.height) {
        text << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
             << expected.height;
        return text.str();
    }
    // Needs bytes that match the compared sizes in both pictures. Index 40 at width 12 is pixel
    // 13, reported as (1, 1) byte 1.
    for (size_t i = 0; i < expected.bytes.size(); ++i) {
        if (expected.bytes[i] != actual.bytes[i]) {
            size_t pixel = i / 3;
            text << "pixel (" << pixel % expected.width << ", " << pixel / expected.width << ") byte " << i % 3
                 << " is " << int(actual.bytes[i]) << ", expected " << int(expected.bytes[i]);
            return text.str();
        }
    }
    return "";
}

}  // namespace test_pictures
