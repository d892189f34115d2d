// Coded data: the entropy reader, restart markers, MCU rows and the output rows they give.
#include <cstring>
#include <new>

#include "decode/jpeg_huffman.h"
#include "decode/jpeg_markers.h"

using namespace jpeg_error;
using namespace jpeg_huffman;

namespace {

constexpr int32_t kRestartSearchBudget = 1536;
constexpr int32_t kBufferBits = 64;
constexpr int32_t kRefillTarget = 56;
constexpr int32_t kPlainBits = 32;  // the longest code (16 bits) with its extra bits (15)
constexpr int32_t kBlockCoefficients = 64;

// The entropy reader while a row is decoded: locals that the compiler keeps in registers, so it
// is passed by value wherever a call is not inlined.
struct BitReader {
    uint64_t buffer = 0;  // next bit at the top; bits past the valid ones are zero or the true next bits
    const uint8_t* position = nullptr;
    int32_t bits = 0;
};

struct InputEnd {
    const uint8_t* end;
    int32_t& stuffed;
    int32_t& filled;
};

uint64_t loadBigEndian(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return __builtin_bswap64(value);
}

bool holdsByteFF(uint64_t word) {
    uint64_t inverse = ~word;
    return ((inverse - 0x0101010101010101ull) & ~inverse & 0x8080808080808080ull) != 0;
}

// Byte by byte: 0xFF 0x00 gives 0xFF; at a marker or the end of the data the reader stays and
// supplies 0xFF bytes (one-bits).
__attribute__((noinline)) BitReader refillSlowly(BitReader reader, InputEnd input) {
    while (reader.bits < kRefillTarget) {
        uint64_t byte = 0xFF;
        const uint8_t* position = reader.position;
        if (position < input.end && *position != 0xFF) {
            byte = *position;
            reader.position = position + 1;
        } else if (position < input.end && input.end - position > 1 && position[1] == 0) {
            reader.position = position + 2;
            ++input.stuffed;
        } else {
            ++input.filled;
        }
        reader.buffer |= byte << (kRefillTarget - reader.bits);
        reader.bits += 8;
    }
    return reader;
}

// Eight bytes at once when none of them is 0xFF.
inline void refill(BitReader& reader, const InputEnd& input) {
    if (input.end - reader.position >= 8) {
        uint64_t word = loadBigEndian(reader.position);
        if (!holdsByteFF(word)) {
            reader.buffer |= word >> reader.bits;
            reader.position += (63 - reader.bits) >> 3;
            reader.bits |= kRefillTarget;
            return;
        }
    }
    reader = refillSlowly(reader, input);
}

inline void drop(BitReader& reader, int32_t count) {
    reader.buffer <<= count;
    reader.bits -= count;
}

template <int kBits>
inline uint32_t peek(const BitReader& reader) {
    return uint32_t(reader.buffer >> (kBufferBits - kBits));
}

// Walks over one block's AC codes: only where they end matters.
inline void skipAcCodes(BitReader& reader, const InputEnd& input, const jpeg_huffman_lookup& table) {
    int32_t k = 1;
    do {
        if (reader.bits < kAcWideBits) refill(reader, input);
        uint32_t entry = table.wide[peek<kAcWideBits>(reader)];
        if (k + acStepBeforeLast(entry) < kBlockCoefficients) {
            drop(reader, acDropAll(entry));
            k += acStepAll(entry);
        } else if (!(entry & kAcFirstUnknown)) {
            drop(reader, acDropFirst(entry));
            k += acStepFirst(entry);
        } else {
            if (reader.bits < kPlainBits) refill(reader, input);
            Symbol symbol = decodePlain(table, reader.buffer);
            drop(reader, symbol.length + (symbol.value & 15));
            k += acStep(symbol.value);
        }
    } while (k < kBlockCoefficients);
}

// The DC difference of one block; false on a category above 15.
inline bool decodeDcDifference(BitReader& reader, const InputEnd& input, const jpeg_huffman_lookup& table,
                               int32_t& difference) {
    if (reader.bits < kDcWideBits) refill(reader, input);
    uint32_t entry = table.wide[peek<kDcWideBits>(reader)];
    if (entry & kDcKnown) {
        drop(reader, int32_t(entry & 31));
        difference = int32_t(entry) >> 16;
        return true;
    }
    if (reader.bits < kPlainBits) refill(reader, input);
    Symbol symbol = decodePlain(table, reader.buffer);
    if (symbol.value > kMaxDcCategory) return false;
    drop(reader, symbol.length);
    difference = 0;
    if (symbol.value > 0) {
        uint32_t bits = uint32_t(reader.buffer >> (kBufferBits - symbol.value));
        drop(reader, symbol.value);
        difference = extend(bits, symbol.value);
    }
    return true;
}

uint8_t clampToByte(int32_t value) { return uint8_t(value < 0 ? 0 : (value > 255 ? 255 : value)); }

// A dequantised DC coefficient to the block's mean sample.
inline uint8_t dcSample(int32_t coefficient) { return clampToByte((coefficient + 4) / 8 + 128); }

}  // namespace

void jpeg_decoder::start_interval(const uint8_t* position) {
    in_position = position;
    interval_start = position;
    bit_buffer = 0;
    bits_left = 0;
    stuffed_bytes = 0;
    filled_bytes = 0;
}

// Where a reader that fetches two bytes whenever its 16-bit window runs out would stand now:
// it fetched 4 bytes when it started and 2 more for each 16 bits taken. The restart marker is
// searched from there.
const uint8_t* jpeg_decoder::plain_reader_position() const {
    int64_t fetched = (in_position - interval_start) - stuffed_bytes;
    int64_t taken = 8 * (fetched + filled_bytes) - bits_left;
    int64_t plainFetched = 4 + 2 * (taken / 16);
    const uint8_t* position = in_position;
    if (plainFetched < fetched) {
        // Back over the bytes this reader fetched ahead; a 0x00 after 0xFF was stuffed.
        for (int64_t n = fetched - plainFetched; n > 0; --n)
            position -= (position - interval_start >= 2 && position[-1] == 0 && position[-2] == 0xFF) ? 2 : 1;
        return position;
    }
    for (int64_t n = plainFetched - fetched; n > 0; --n) {
        if (position >= in_end) break;
        if (*position != 0xFF) {
            ++position;
        } else if (in_end - position > 1 && position[1] == 0) {
            position += 2;
        } else {
            break;
        }
    }
    return position;
}

bool jpeg_decoder::process_restart() {
    const uint8_t* position = plain_reader_position();
    int32_t budget = kRestartSearchBudget;
    uint32_t byte = 0;
    do {
        if (budget-- == 0 || position >= in_end) return raise(kRestartMarkerMissing);
        byte = *position++;
    } while (byte != 0xFF);
    do {
        if (budget-- == 0 || position >= in_end) return raise(kRestartMarkerMissing);
        byte = *position++;
    } while (byte == 0xFF);
    if (int32_t(byte) != jpeg_marker::kRst0 + next_restart) return raise(kRestartMarkerMissing);
    for (int32_t& prediction : dc_prediction) prediction = 0;
    restarts_left = restart_interval;
    next_restart = (next_restart + 1) & 7;
    start_interval(position);
    return true;
}

// One MCU row of the scan into sample_row. The hot loop of the decoder.
template <bool kDcOnly>
bool jpeg_decoder::decode_mcu_row_blocks() {
    struct BlockTables {
        const jpeg_huffman_lookup* dc;
        const jpeg_huffman_lookup* ac;
        int32_t component;
        uint32_t quantiser;  // a DC-only scan's point transform is folded in
    };
    BlockTables blocks[kMcuBlockRoom];
    const int32_t blockCount = blocks_per_mcu;
    for (int32_t b = 0; b < blockCount; ++b) {
        int32_t c = mcu_block_component[b];
        uint32_t quantiser = uint32_t(int32_t(quantisation[component_quantisation[c]][0]));
        blocks[b] = {huffman_lookup[component_dc_slot[c]], kDcOnly ? nullptr : huffman_lookup[component_ac_slot[c]], c,
                     kDcOnly ? quantiser << successive_low : quantiser};
    }
    int32_t prediction[kMaxComponents];
    for (int32_t c = 0; c < kMaxComponents; ++c) prediction[c] = dc_prediction[c];
    const int32_t mcuCount = mcus_per_row;
    const int32_t interval = restart_interval;
    int32_t left = restarts_left;
    InputEnd input{in_end, stuffed_bytes, filled_bytes};
    BitReader reader;
    reader.buffer = bit_buffer;
    reader.position = in_position;
    reader.bits = bits_left;
    uint8_t* sample = sample_row;
    auto saveReader = [&] {
        bit_buffer = reader.buffer;
        in_position = reader.position;
        bits_left = reader.bits;
        restarts_left = left;
        for (int32_t c = 0; c < kMaxComponents; ++c) dc_prediction[c] = prediction[c];
    };

    for (int32_t mcu = 0; mcu < mcuCount; ++mcu) {
        if (interval != 0) {
            if (left == 0) {
                saveReader();
                if (!process_restart()) return false;
                reader.buffer = bit_buffer;
                reader.position = in_position;
                reader.bits = bits_left;
                left = restarts_left;
                for (int32_t& p : prediction) p = 0;
            }
            --left;
        }
        for (int32_t b = 0; b < blockCount; ++b) {
            const BlockTables& tables = blocks[b];
            int32_t difference = 0;
            if (!decodeDcDifference(reader, input, *tables.dc, difference)) {
                saveReader();
                return raise(kDcCategoryAboveFifteen);
            }
            // Wrapping sums: a damaged file may push the prediction anywhere.
            int32_t& p = prediction[tables.component];
            p = int32_t(uint32_t(p) + uint32_t(difference));
            *sample++ = dcSample(int16_t(uint32_t(p) * tables.quantiser));
            if (!kDcOnly) skipAcCodes(reader, input, *tables.ac);
        }
    }
    saveReader();
    return true;
}

bool jpeg_decoder::decode_mcu_row() {
    return progressive ? decode_mcu_row_blocks<true>() : decode_mcu_row_blocks<false>();
}

// One output row from the samples of the MCU row: lower_blocks picks the lower luminance
// blocks of an MCU 16 lines high.
void jpeg_decoder::build_output_row(bool lower_blocks) {
    uint8_t* out = line_buffer;
    const uint8_t* samples = sample_row;
    if (colour_mode == 0) {
        for (int32_t m = 0; m < grid_mcus_per_row; ++m, out += 3) out[0] = out[1] = out[2] = samples[m];
        return;
    }
    const int32_t pixelsPerMcu = mcu_width / 8;
    const int32_t lumaBlocks = grid_blocks_per_mcu - 2;
    const int32_t firstLuma = lower_blocks ? pixelsPerMcu : 0;
    for (int32_t m = 0; m < grid_mcus_per_row; ++m, samples += grid_blocks_per_mcu) {
        int32_t cb = samples[lumaBlocks];
        int32_t cr = samples[lumaBlocks + 1];
        int32_t blue = cb_to_blue[cb];
        int32_t green = (cr_to_green[cr] + cb_to_green[cb]) >> 16;
        int32_t red = cr_to_red[cr];
        for (int32_t x = 0; x < pixelsPerMcu; ++x, out += 3) {
            int32_t y = samples[firstLuma + x];
            out[0] = clampToByte(y + blue);
            out[1] = clampToByte(y + green);
            out[2] = clampToByte(y + red);
        }
    }
}

uint8_t* jpeg_decoder::decode_rgb(int32_t& output_width, int32_t& output_height) {
    output_width = 0;
    output_height = 0;
    if (!started || failed() || !stream || source_lines_left <= 0) return nullptr;
    const int32_t width = (image_width + 7) / 8;
    const int32_t height = (image_height + 7) / 8;
    const int32_t rowBytes = width * 3;
    output_size = rowBytes * height;
    output = new (std::nothrow) uint8_t[size_t(output_size)]();
    if (!output) {
        raise(kOutOfMemory);
        release();
        return nullptr;
    }
    output_width = width;
    output_height = height;
    for (int32_t row = 0; source_lines_left > 0; ++row) {
        if (mcu_lines_left == 0) {
            if (!decode_mcu_row()) break;
            mcu_lines_left = mcu_height;
        }
        build_output_row(mcu_lines_left == 8 && mcu_height == 16);
        std::memcpy(output + size_t(row) * size_t(rowBytes), line_buffer, size_t(rowBytes));
        source_lines_left -= 8;
        mcu_lines_left -= 8;
    }
    if (failed()) release();
    return output;
}
