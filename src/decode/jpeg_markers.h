#pragma once

#include <cstdint>

namespace decode {

// Marker codes (the byte after 0xFF) and what the decoder does with each, in one list.
namespace jpeg_marker {

constexpr int32_t kTem = 0x01;
constexpr int32_t kSof0 = 0xC0;  // baseline
constexpr int32_t kSof1 = 0xC1;  // extended sequential
constexpr int32_t kSof2 = 0xC2;  // progressive
constexpr int32_t kSof3 = 0xC3;  // lossless
constexpr int32_t kDht = 0xC4;
constexpr int32_t kJpg = 0xC8;
constexpr int32_t kSof9 = 0xC9;  // arithmetic-coded sequential
constexpr int32_t kDac = 0xCC;
constexpr int32_t kSof15 = 0xCF;
constexpr int32_t kRst0 = 0xD0;
constexpr int32_t kRst7 = 0xD7;
constexpr int32_t kSoi = 0xD8;
constexpr int32_t kEoi = 0xD9;
constexpr int32_t kSos = 0xDA;
constexpr int32_t kDqt = 0xDB;
constexpr int32_t kDri = 0xDD;
constexpr int32_t kApp14 = 0xEE;  // Adobe: tells RGB from YCbCr

// What marker processing does on meeting a marker between segments.
enum class Action : uint8_t {
    SkipSegment,             // APPn, COM, DNL, ... : skipped by their length
    ReadHuffmanTables,       // DHT
    ReadQuantisationTables,  // DQT
    ReadRestartInterval,     // DRI
    ReadAdobeSegment,        // APP14
    HandOver,                // a frame header, SOI, EOI, SOS: the caller decides
    RefuseArithmetic,        // DAC
    RefuseUnexpected,        // TEM, JPG, RSTn
};

struct Marker {
    int32_t first;  // codes first to last
    int32_t last;
    Action action;
};

// Codes not listed are skipped by their length.
inline constexpr Marker kMarkers[] = {
    {kTem, kTem, Action::RefuseUnexpected},
    {kSof0, kSof3, Action::HandOver},
    {kDht, kDht, Action::ReadHuffmanTables},
    {kDht + 1, kJpg - 1, Action::HandOver},  // SOF5-SOF7
    {kJpg, kJpg, Action::RefuseUnexpected},
    {kSof9, kDac - 1, Action::HandOver},  // SOF9-SOF11
    {kDac, kDac, Action::RefuseArithmetic},
    {kDac + 1, kSof15, Action::HandOver},  // SOF13-SOF15
    {kRst0, kRst7, Action::RefuseUnexpected},
    {kSoi, kSos, Action::HandOver},
    {kDqt, kDqt, Action::ReadQuantisationTables},
    {kDri, kDri, Action::ReadRestartInterval},
    {kApp14, kApp14, Action::ReadAdobeSegment},
};

constexpr Action actionOf(int32_t code) {
    for (const Marker& marker : kMarkers) {
        if (code >= marker.first && code <= marker.last) return marker.action;
    }
    return Action::SkipSegment;
}

constexpr bool isRestart(int32_t code) { return code >= kRst0 && code <= kRst7; }

// Whether a marker met in coded data ends the scan's data: every code from SOF0 up but RSTn.
// 0xFF 0x00 stands for a data byte, and TEM and the reserved codes below SOF0 are never written
// there, so they are passed over as damage.
constexpr bool endsCodedData(int32_t code) { return code >= kSof0 && !isRestart(code); }

}  // namespace jpeg_marker

}  // namespace decode
