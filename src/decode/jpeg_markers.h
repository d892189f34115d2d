#pragma once

#include <cstdint>

// Marker codes (the byte after 0xFF) the decoder acts on.
namespace jpeg_marker {

constexpr int32_t kTem = 0x01;
constexpr int32_t kSof0 = 0xC0;  // baseline
constexpr int32_t kSof1 = 0xC1;  // extended sequential
constexpr int32_t kSof2 = 0xC2;  // progressive
constexpr int32_t kDht = 0xC4;
constexpr int32_t kJpg = 0xC8;
constexpr int32_t kSof9 = 0xC9;  // arithmetic-coded sequential
constexpr int32_t kDac = 0xCC;
constexpr int32_t kRst0 = 0xD0;
constexpr int32_t kRst7 = 0xD7;
constexpr int32_t kSoi = 0xD8;
constexpr int32_t kEoi = 0xD9;
constexpr int32_t kSos = 0xDA;
constexpr int32_t kDqt = 0xDB;
constexpr int32_t kDri = 0xDD;

// SOF0-SOF15 except DHT (0xC4), JPG (0xC8) and DAC (0xCC).
inline bool isFrame(int32_t code) {
    return code >= kSof0 && code <= 0xCF && code != kDht && code != kJpg && code != kDac;
}

inline bool isRestart(int32_t code) { return code >= kRst0 && code <= kRst7; }

}  // namespace jpeg_marker
