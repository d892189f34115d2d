// Coded data: the entropy reader, restart markers, MCU rows and the output rows they give.
#include <cstring>
#include <new>

#include "decode/jpeg_huffman.h"
#include "decode/jpeg_markers.h"

namespace decode {

using namespace jpeg_error;
using namespace jpeg_huffman;

namespace {

constexpr uint8_t kLostSample = 128;  // the sample of a block whose DC is 0: grey
constexpr int32_t kBufferBits = 64;
constexpr int32_t kRefillTarget = 56;
constexpr int32_t kLongestCodeAndExtraBits = 32;  // a 16-bit code with its extra bits (15)
constexpr int32_t kBlockCoefficients = 64;

// The entropy reader while a row is decoded: locals that the compiler keeps in registers, so it
// is passed by value wherever a call is not inlined.
struct BitReader {
    uint64_t buffer = 0;  // next bit at the top; bits past the valid ones are zero or the true next bits
    const uint8_t* position = nullptr;
    int32_t valid_bits = 0;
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
__attribute__((noinline)) BitReader refillSlowly(BitReader reader, const uint8_t* end) {
    while (reader.valid_bits < kRefillTarget) {
        uint64_t byte = 0xFF;
        const uint8_t* position = reader.position;
        if (position < end && *position != 0xFF) {
            byte = *position;
            reader.position = position + 1;
        } else if (position < end && end - position > 1 && position[1] == 0) {
            reader.position = position + 2;
        }
        reader.buffer |= byte << (kRefillTarget - reader.valid_bits);
        reader.valid_bits += 8;
    }
    return reader;
}

// Eight bytes at once when none of them is 0xFF.
inline void refill(BitReader& reader, const uint8_t* end) {
    if (end - reader.position >= 8) {
        uint64_t word = loadBigEndian(reader.position);
        if (!holdsByteFF(word)) {
            reader.buffer |= word >> reader.valid_bits;
            reader.position += (63 - reader.valid_bits) >> 3;
            reader.valid_bits |= kRefillTarget;
            return;
        }
    }
    reader = refillSlowly(reader, end);
}

inline void drop(BitReader& reader, int32_t count) {
    reader.buffer <<= count;
    reader.valid_bits -= count;
}

template <int kBits>
inline uint32_t peek(const BitReader& reader) {
    return uint32_t(reader.buffer >> (kBufferBits - kBits));
}

// Walks over one block's AC codes: only where they end matters.
inline void skipAcCodes(BitReader& reader, const uint8_t* end, const jpeg_huffman_lookup& table) {
    int32_t k = 1;
    do {
        if (reader.valid_bits < kAcWideBits) refill(reader, end);
        uint32_t entry = table.wide_lookup[peek<kAcWideBits>(reader)];
        if (k + acStepBeforeLast(entry) < kBlockCoefficients) {
            drop(reader, acDropAll(entry));
            k += acStepAll(entry);
        } else if (!(entry & kAcFirstUnknown)) {
            drop(reader, acDropFirst(entry));
            k += acStepFirst(entry);
        } else {
            if (reader.valid_bits < kLongestCodeAndExtraBits) refill(reader, end);
            Symbol symbol = decodePlain(table, reader.buffer);
            drop(reader, symbol.length + (symbol.value & 15));
            k += acStep(symbol.value);
        }
    } while (k < kBlockCoefficients);
}

// The DC difference of one block; false on a category above 15.
inline bool decodeDcDifference(BitReader& reader, const uint8_t* end, const jpeg_huffman_lookup& table,
                               int32_t& difference) {
    if (reader.valid_bits < kDcWideBits) refill(reader, end);
    uint32_t entry = table.wide_lookup[peek<kDcWideBits>(reader)];
    if (entry & kDcKnown) {
        drop(reader, int32_t(entry & 31));
        difference = int32_t(entry) >> 16;
        return true;
    }
    if (reader.valid_bits < kLongestCodeAndExtraBits) refill(reader, end);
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

void jpeg_decoder::restart_entropy_reader(const uint8_t* position) {
    in_position = position;
    bit_buffer = 0;
    bits_left = 0;
}

namespace {

// The code byte of the first marker from position on that is a restart marker or ends the coded
// data, skipping fill bytes, stuffed bytes and reserved codes; null when the data ends first.
const uint8_t* nextMarkerInCodedData(const uint8_t* position, const uint8_t* end) {
    for (;;) {
        position = static_cast<const uint8_t*>(std::memchr(position, 0xFF, size_t(end - position)));
        if (!position) return nullptr;
        while (position < end && *position == 0xFF) ++position;
        if (position == end) return nullptr;
        int32_t code = *position;
        if (jpeg_marker::isRestart(code) || jpeg_marker::endsCodedData(code)) return position;
    }
}

}  // namespace

// At the end of an interval. The entropy reader never passes a marker, so the first marker after
// in_position ends the interval's data, whatever damage came before it. The expected RSTn starts
// the next interval; another one names how many intervals (modulo 8) were lost, which stay grey,
// unless those lie past the end of the scan. No restart marker at all: the rest is lost.
void jpeg_decoder::begin_next_interval(int32_t scan_mcus_left) {
    for (int32_t& prediction : dc_prediction) prediction = 0;
    mcus_until_restart = restart_interval;
    const uint8_t* marker = nextMarkerInCodedData(in_position, in_end);
    if (!marker || !jpeg_marker::isRestart(*marker)) {
        lost_mcus = scan_mcus_left;
        restart_entropy_reader(marker ? marker - 1 : in_end);
        return;
    }
    int32_t number = *marker - jpeg_marker::kRst0;
    int32_t intervalsLost = (number - next_restart_number) & 7;
    if (int64_t(intervalsLost) * restart_interval >= scan_mcus_left) intervalsLost = 0;
    lost_mcus = intervalsLost * restart_interval;
    next_restart_number = (number + 1) & 7;
    restart_entropy_reader(marker + 1);
}

// At a restart point: grey samples for the lost MCUs of this row, after starting the next
// interval when none are pending. Returns their number; mcus_until_restart stays 0 while more
// are lost after this row.
int32_t jpeg_decoder::next_interval_or_lost_mcus(int32_t scan_mcus_left, int32_t row_mcus_left, uint8_t* samples) {
    if (lost_mcus == 0) begin_next_interval(scan_mcus_left);
    const int32_t lostHere = lost_mcus < row_mcus_left ? lost_mcus : row_mcus_left;
    std::memset(samples, kLostSample, size_t(lostHere) * size_t(blocks_per_mcu));
    lost_mcus -= lostHere;
    mcus_until_restart = lost_mcus != 0 ? 0 : restart_interval;
    return lostHere;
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
        uint32_t quantiser = uint32_t(int32_t(quantisation_tables[component_quantisation_id[c]][0]));
        blocks[b] = {huffman_lookup[component_dc_slot[c]], kDcOnly ? nullptr : huffman_lookup[component_ac_slot[c]], c,
                     kDcOnly ? quantiser << successive_low : quantiser};
    }
    int32_t prediction[kMaxComponents];
    for (int32_t c = 0; c < kMaxComponents; ++c) prediction[c] = dc_prediction[c];
    const int32_t mcuCount = mcus_per_row;
    const int32_t interval = restart_interval;
    const int32_t scanMcusLeft = (mcu_rows - mcu_rows_decoded) * mcuCount;
    int32_t mcusUntilRestart = mcus_until_restart;
    const uint8_t* const end = in_end;
    BitReader reader;
    auto loadReader = [&] {
        reader.buffer = bit_buffer;
        reader.position = in_position;
        reader.valid_bits = bits_left;
    };
    auto saveReader = [&] {
        bit_buffer = reader.buffer;
        in_position = reader.position;
        bits_left = reader.valid_bits;
        mcus_until_restart = mcusUntilRestart;
        for (int32_t c = 0; c < kMaxComponents; ++c) dc_prediction[c] = prediction[c];
    };
    loadReader();
    uint8_t* sample = sample_row;

    for (int32_t mcu = 0; mcu < mcuCount; ++mcu) {
        if (interval != 0) {
            if (mcusUntilRestart == 0) {
                saveReader();
                const int32_t lostHere = next_interval_or_lost_mcus(scanMcusLeft - mcu, mcuCount - mcu, sample);
                loadReader();
                mcusUntilRestart = mcus_until_restart;
                for (int32_t& p : prediction) p = 0;
                sample += lostHere * blockCount;
                mcu += lostHere;
                if (mcu == mcuCount) break;
            }
            --mcusUntilRestart;
        }
        for (int32_t b = 0; b < blockCount; ++b) {
            const BlockTables& tables = blocks[b];
            int32_t difference = 0;
            if (!decodeDcDifference(reader, end, *tables.dc, difference)) {
                saveReader();
                return raise(kDcCategoryAboveFifteen);
            }
            // Wrapping sums: a damaged file may push the prediction anywhere.
            int32_t& componentPrediction = prediction[tables.component];
            componentPrediction = int32_t(uint32_t(componentPrediction) + uint32_t(difference));
            *sample++ = dcSample(int16_t(uint32_t(componentPrediction) * tables.quantiser));
            if (!kDcOnly) skipAcCodes(reader, end, *tables.ac);
        }
    }
    saveReader();
    ++mcu_rows_decoded;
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
    if (components_are_rgb) {
        build_rgb_output_row(lower_blocks);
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

// The samples of red, green and blue blocks as they are, blue first.
void jpeg_decoder::build_rgb_output_row(bool lower_blocks) {
    uint8_t* out = line_buffer;
    const uint8_t* samples = sample_row;
    const int32_t pixelsPerMcu = mcu_width / 8;
    const int32_t redBlocks = grid_blocks_per_mcu - 2;
    const int32_t firstRed = lower_blocks ? pixelsPerMcu : 0;
    for (int32_t m = 0; m < grid_mcus_per_row; ++m, samples += grid_blocks_per_mcu) {
        for (int32_t x = 0; x < pixelsPerMcu; ++x, out += 3) {
            out[0] = samples[redBlocks + 1];
            out[1] = samples[redBlocks];
            out[2] = samples[firstRed + x];
        }
    }
}

uint8_t* jpeg_decoder::decode_rgb(int32_t& output_width, int32_t& output_height, uint8_t* into, size_t into_bytes) {
    output_width = 0;
    output_height = 0;
    if (!started || failed() || !stream || source_lines_left <= 0) return nullptr;
    const int32_t width = (image_width + 7) / 8;
    const int32_t height = (image_height + 7) / 8;
    const int32_t rowBytes = width * 3;
    const size_t bytes = size_t(rowBytes) * size_t(height);
    uint8_t* output = into && into_bytes >= bytes ? into : new (std::nothrow) uint8_t[bytes];
    // Zero, as the rows an error leaves undecoded must be, whatever the block held before.
    if (output) std::memset(output, 0, bytes);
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

}  // namespace decode
