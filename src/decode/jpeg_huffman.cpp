// Huffman lookup tables: the plain 8-bit table with its tree, and the wide tables made from it.
// A wide entry is what the plain decoding does on those bits, worked out once, so both ways
// give the same values and take the same bits, whatever the table holds.
#include "decode/jpeg_huffman.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace decode {

using namespace jpeg_error;

namespace jpeg_huffman {
namespace {

constexpr int32_t kMaxCodeLength = 16;
constexpr int32_t kLookupBits = 8;
constexpr int32_t kLastNode = -511;  // the 256th node

// Puts one code into the 8-bit table, or into the tree when it is longer than 8 bits.
bool insertCode(jpeg_huffman_lookup& table, int32_t value, int32_t length, int32_t code, int32_t& nextNode) {
    table.code_length[value] = uint8_t(length);
    if (length <= kLookupBits) {
        int32_t first = code << (kLookupBits - length);
        for (int32_t i = 0; i < (1 << (kLookupBits - length)); ++i) table.lookup[first + i] = int16_t(value);
        return true;
    }
    int16_t* entry = &table.lookup[code >> (length - kLookupBits)];
    for (int32_t bit = length - kLookupBits - 1;; --bit) {
        if (*entry >= 0) {
            if (nextNode < kLastNode) return false;
            *entry = int16_t(nextNode);
            nextNode -= 2;
        }
        int32_t node = *entry;
        entry = &table.nodes[((code >> bit) & 1) ? -node - 1 : -node];
        if (bit == 0) {
            *entry = int16_t(value);
            return true;
        }
    }
}

// prefix_value from the bottom: a prefix has a value when both its halves have the same one.
void makePrefixValues(jpeg_huffman_lookup& table) {
    for (int32_t i = 0; i < 256; ++i) table.prefix_value[255 + i] = table.lookup[i] >= 0 ? table.lookup[i] : -1;
    for (int32_t bits = kLookupBits - 1; bits >= 0; --bits) {
        for (int32_t prefix = 0; prefix < (1 << bits); ++prefix) {
            int16_t zero = table.prefix_value[(2 << bits) - 1 + 2 * prefix];
            int16_t one = table.prefix_value[(2 << bits) + 2 * prefix];
            table.prefix_value[(1 << bits) - 1 + prefix] = (zero >= 0 && zero == one) ? zero : -1;
        }
    }
}

// What the plain decoding gives on the next `known` bits, rest, when they alone decide it.
bool symbolWithin(const jpeg_huffman_lookup& table, int32_t known, uint32_t rest, Symbol& symbol) {
    if (known < kLookupBits) {
        int32_t value = table.prefix_value[(1 << known) - 1 + int32_t(rest)];
        if (value < 0 || table.code_length[value] > known) return false;
        symbol = {value, table.code_length[value]};
        return true;
    }
    int32_t entry = table.lookup[rest >> (known - kLookupBits)];
    if (entry >= 0) {
        if (table.code_length[entry] > known) return false;
        symbol = {entry, table.code_length[entry]};
        return true;
    }
    for (int32_t used = kLookupBits; used < known;) {
        bool one = (rest >> (known - used - 1)) & 1;
        ++used;
        entry = table.nodes[one ? -entry - 1 : -entry];
        if (entry >= 0) {
            symbol = {entry, used};
            return true;
        }
    }
    return false;
}

uint32_t wideDcEntry(const jpeg_huffman_lookup& table, uint32_t pattern) {
    Symbol symbol;
    if (!symbolWithin(table, kDcWideBits, pattern, symbol)) return 0;
    int32_t category = symbol.value;
    if (category > kMaxDcCategory || symbol.length + category > kDcWideBits) return 0;
    int32_t difference = 0;
    if (category > 0) {
        uint32_t bits = (pattern >> (kDcWideBits - symbol.length - category)) & ((1u << category) - 1);
        difference = extend(bits, category);
    }
    return uint32_t(symbol.length + category) | kDcKnown | (uint32_t(uint16_t(difference)) << 16);
}

constexpr int32_t kWindows = (2 << kAcWideBits) - 1;  // patterns of 0 to kAcWideBits bits
constexpr int32_t kSaturatedStep = 127;               // 64 or more: the block has surely ended

uint32_t packAcEntry(int32_t drop, int32_t step, int32_t stepBeforeLast, int32_t firstDrop, int32_t firstStep) {
    return uint32_t(drop) | uint32_t(step) << 5 | uint32_t(stepBeforeLast) << 12 | uint32_t(firstDrop) << 19 |
           uint32_t(firstStep) << 24;
}

// The AC entry of the window `rest` of `known` bits, from the entries of shorter windows: its
// first code, then what the bits after that code give. Steps of 64 or more all end the block,
// so they are kept as 127 and the fields never overflow.
uint32_t wideAcEntry(const jpeg_huffman_lookup& table, int32_t known, uint32_t rest, const uint32_t* shorter) {
    const uint32_t unknown = kAcFirstUnknown | uint32_t(kAcUnknownLimit) << 12;
    Symbol symbol;
    if (!symbolWithin(table, known, rest, symbol)) return unknown;
    int32_t drop = symbol.length + (symbol.value & 15);
    if (drop > known) return unknown;
    int32_t step = acStep(symbol.value);
    int32_t after = known - drop;
    uint32_t next = shorter[(1 << after) - 1 + int32_t(rest & ((1u << after) - 1))];
    if (step == kEndOfBlockStep || (next & kAcFirstUnknown)) return packAcEntry(drop, step, 0, drop, step);
    return packAcEntry(drop + acDropAll(next), std::min(kSaturatedStep, step + acStepAll(next)),
                       std::min(kSaturatedStep, step + acStepBeforeLast(next)), drop, step);
}

}  // namespace

int32_t makePlainTables(jpeg_huffman_lookup& table, const uint8_t* counts, const uint8_t* values) {
    new (&table) jpeg_huffman_lookup();
    int32_t code = 0;
    int32_t index = 0;
    int32_t nextNode = -1;
    for (int32_t length = 1; length <= kMaxCodeLength; ++length) {
        for (int32_t i = 0; i < counts[length]; ++i, ++index, ++code) {
            if (code >= (1 << length)) return kHuffmanCodesOverflow;
            if (!insertCode(table, values[index], length, code, nextNode)) return kTooManyHuffmanNodes;
        }
        code <<= 1;
    }
    makePrefixValues(table);
    return 0;
}

void makeWideDcTable(jpeg_huffman_lookup& table) {
    for (uint32_t pattern = 0; pattern < (1u << kDcWideBits); ++pattern)
        table.wide_lookup[pattern] = wideDcEntry(table, pattern);
    table.wide_lookup_ready = true;
}

void makeWideAcTable(jpeg_huffman_lookup& table) {
    // Windows of 0 bits up to kAcWideBits, each built on the shorter ones; window w of n bits
    // lies at (1 << n) - 1 + w.
    uint32_t windows[kWindows];
    for (int32_t known = 0; known <= kAcWideBits; ++known) {
        for (uint32_t rest = 0; rest < (1u << known); ++rest)
            windows[(1 << known) - 1 + rest] = wideAcEntry(table, known, rest, windows);
    }
    std::memcpy(table.wide_lookup, windows + (1 << kAcWideBits) - 1, sizeof table.wide_lookup);
    table.wide_lookup_ready = true;
}

}  // namespace jpeg_huffman

bool jpeg_decoder::make_huffman_lookup(int32_t slot) {
    if (!huffman_lookup[slot]) {
        huffman_lookup[slot] = static_cast<jpeg_huffman_lookup*>(allocate(sizeof(jpeg_huffman_lookup)));
        if (failed()) return false;
    }
    int32_t code = jpeg_huffman::makePlainTables(*huffman_lookup[slot], huffman_counts[slot], huffman_values[slot]);
    return code == 0 || raise(code);
}

// Plain tables for every slot that holds a table, wide ones for the slots the scan uses.
bool jpeg_decoder::make_huffman_lookups() {
    for (int32_t slot = 0; slot < kHuffmanSlots; ++slot) {
        if (huffman_counts[slot] && !make_huffman_lookup(slot)) return false;
    }
    for (int32_t i = 0; i < scan_components; ++i) {
        int32_t c = scan_component[i];
        jpeg_huffman_lookup& dc = *huffman_lookup[component_dc_slot[c]];
        if (!dc.wide_lookup_ready) jpeg_huffman::makeWideDcTable(dc);
        if (progressive) continue;
        jpeg_huffman_lookup& ac = *huffman_lookup[component_ac_slot[c]];
        if (!ac.wide_lookup_ready) jpeg_huffman::makeWideAcTable(ac);
    }
    return true;
}

}  // namespace decode
