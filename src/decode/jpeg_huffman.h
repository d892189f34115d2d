#pragma once

// Huffman tables of the decoder, shared by the table builder and the row decoder.
#include <cstdint>

#include "decode/jpeg_decoder.h"

namespace decode {

namespace jpeg_huffman {

constexpr int kDcWideBits = jpeg_huffman_lookup::kDcWideBits;
constexpr int kAcWideBits = jpeg_huffman_lookup::kAcWideBits;
constexpr int32_t kMaxDcCategory = 15;
constexpr int32_t kEndOfBlockStep = 64;  // an end of block moves the coefficient index past the block

// A wide DC entry: bits 0-4 the bits to drop (code and extra bits), bit 5 set when the entry is
// known, bits 16-31 the DC difference. Unknown entries go the plain way.
constexpr uint32_t kDcKnown = 1u << 5;

// A wide AC entry covers the codes (with their extra bits) that lie wholly in the kAcWideBits:
//   bits 0-4   bits to drop for all of them
//   bits 5-11  how far they move the coefficient index (an end of block counts 64)
//   bits 12-18 how far all but the last move it: the codes may be taken together only while the
//              index before the last stays below 64
//   bits 19-23 bits to drop for the first code alone
//   bits 24-30 how far the first code alone moves the index
//   bit 31     set when not even the first code lies in the bits (the limit of bits 12-18 is
//              then 127, so that the one test sends it off the fast way)
// Moves of 64 or more all end the block and are kept as 127.
constexpr uint32_t kAcFirstUnknown = 1u << 31;
constexpr int32_t kAcUnknownLimit = 127;

inline int32_t acDropAll(uint32_t entry) { return int32_t(entry & 31); }
inline int32_t acStepAll(uint32_t entry) { return int32_t((entry >> 5) & 127); }
inline int32_t acStepBeforeLast(uint32_t entry) { return int32_t((entry >> 12) & 127); }
inline int32_t acDropFirst(uint32_t entry) { return int32_t((entry >> 19) & 31); }
inline int32_t acStepFirst(uint32_t entry) { return int32_t((entry >> 24) & 127); }

// How far an AC run/size value moves the coefficient index.
inline int32_t acStep(int32_t value) {
    int32_t size = value & 15;
    int32_t run = value >> 4;
    if (size != 0) return run + 1;
    return run != 0 ? 16 : kEndOfBlockStep;
}

// The EXTEND step of T.81, F.2.2.1: a category-t value of t bits to its signed difference.
inline int32_t extend(uint32_t bits, int32_t category) {
    return bits < (1u << (category - 1)) ? int32_t(bits) + 1 - (1 << category) : int32_t(bits);
}

struct Symbol {
    int32_t value = 0;
    int32_t length = 0;  // bits taken from the input
};

// One value the plain way: the next 8 bits through lookup, then the tree bit by bit. bits holds
// the input with the next bit at the top and at least 16 valid bits.
inline Symbol decodePlain(const jpeg_huffman_lookup& table, uint64_t bits) {
    int32_t entry = table.lookup[bits >> 56];
    if (entry >= 0) return {entry, table.code_length[entry]};
    int32_t used = 8;
    for (;;) {
        bool one = (bits >> (63 - used)) & 1;
        ++used;
        entry = table.nodes[one ? -entry - 1 : -entry];
        if (entry >= 0) return {entry, used};
    }
}

// Builds lookup, code_length, nodes and prefix_value from the counts and values of a slot;
// 0 or an error code.
int32_t makePlainTables(jpeg_huffman_lookup& table, const uint8_t* counts, const uint8_t* values);
void makeWideDcTable(jpeg_huffman_lookup& table);
void makeWideAcTable(jpeg_huffman_lookup& table);

}  // namespace jpeg_huffman

}  // namespace decode
