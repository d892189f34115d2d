/*
 * Turns the coded data of a begun decoder into a picture of one pixel per 8 x 8 block, using only
 * each block's DC value. The bit reader feeds the Huffman tables, the scan turns codes into one
 * sample per block for a whole MCU row, and the last function spreads those samples over output
 * rows and converts their colour. Scan state carries over from row to row: DC predictions, restart
 * counters and the read position, so MCU rows must be decoded in order, each exactly once.
 */
#include "plain_decoder.h"

#include <algorithm>
#include <memory>

using decode::jpeg_decoder;

namespace jpeg_test {
namespace {

// lookup, lengths and nodes as T.81, Annex C generates the codes (figures C.1 and C.2).
struct PlainTable {
    // A value of 0 or more is a decoded symbol; a negative one leads to a pair of entries in
    // nodes. Entries that no code fills stay 0 and so decode as symbol 0.
    int16_t lookup[256] = {};
    uint8_t lengths[256] = {};
    int16_t nodes[512] = {};

    PlainTable(const uint8_t* counts, const uint8_t* values) {
        std::vector<int> sizes;
        for (int length = 1; length <= 16; ++length) sizes.insert(sizes.end(), counts[length], length);
        std::vector<int> codes;
        int code = 0;
        int size = sizes.empty() ? 0 : sizes[0];
        // Codes of one length count upwards, and each step to the next length appends a zero bit.
        // Two codes of length 2 are 00 and 01; the first of length 3 is then 100.
        for (size_t k = 0; k < sizes.size();) {
            while (k < sizes.size() && sizes[k] == size) {
                codes.push_back(code++);
                ++k;
            }
            code <<= 1;
            ++size;
        }
        int next = -1;
        for (size_t k = 0; k < sizes.size(); ++k) add(values[k], sizes[k], codes[k], next);
    }

    void add(int value, int length, int code, int& next) {
        lengths[value] = uint8_t(length);
        if (length <= 8) {
            // A short code fills every entry that begins with it: a 6-bit code takes 4 entries, so
            // the bits behind it do not matter.
            for (int i = 0; i < (1 << (8 - length)); ++i) lookup[(code << (8 - length)) + i] = int16_t(value);
            return;
        }
        // Longer codes share the entry of their first 8 bits and branch from there. The first such
        // code, 1111111100, sets lookup[255] to -1, nodes[1] to -3 and puts its symbol in
        // nodes[3].
        int16_t* entry = &lookup[code >> (length - 8)];
        for (int bit = length - 9; bit >= 0; --bit) {
            if (*entry >= 0) {
                *entry = int16_t(next);
                // Each branch takes two nodes, -node for a 0 bit and -node - 1 for a 1 bit, so the
                // next free number is two lower.
                next -= 2;
            }
            int node = *entry;
            entry = &nodes[(code >> bit) & 1 ? -node - 1 : -node];
        }
        *entry = int16_t(value);
    }
};

class PlainReader {
public:
    PlainReader(const uint8_t* position, const uint8_t* end) : end_(end) { start(position); }

    void start(const uint8_t* position) {
        position_ = position;
        buffer_ = 0;
        window_ = 16;
        // With the buffer empty, two reads of 16 bits push the first four bytes into place; their
        // results mean nothing.
        bits(16);
        bits(16);
    }

    // Takes the top count bits, at most 16. Between calls window_ is 1 to 16 and the buffer holds
    // 16 + window_ bits. With window_ at 3, taking 8 gives -5, so the next two bytes go in shifted
    // left by 5 and window_ becomes 11.
    uint32_t bits(int count) {
        // Shifting a 32-bit value by 32 is undefined, so a count of zero has to leave early.
        if (count == 0) return 0;
        uint32_t result = buffer_ >> (32 - count);
        buffer_ <<= count;
        window_ -= count;
        if (window_ <= 0) {
            // Fetched in a statement of its own, because the operands of | may be evaluated in
            // either order.
            uint32_t high = fetch();
            uint32_t two = high << 8 | fetch();
            buffer_ |= two << -window_;
            window_ += 16;
        }
        return result;
    }

    int decode(const PlainTable& table) {
        int entry = table.lookup[buffer_ >> 24];
        if (entry >= 0) {
            bits(table.lengths[entry]);
            return entry;
        }
        // The look-up used 8 bits without consuming them; they go now, and the tree takes one more
        // bit per step.
        bits(8);
        while (entry < 0) entry = table.nodes[bits(1) ? -entry - 1 : -entry];
        return entry;
    }

    const uint8_t* position() const { return position_; }

private:
    uint32_t fetch() {
        if (position_ >= end_) return 0xFF;
        if (*position_ != 0xFF) return *position_++;
        // FF 00 stands for a data byte FF, so both bytes are passed. Otherwise the position stays
        // on the marker, where restart() can find it, and the reader yields one bits from then on,
        // as it does past the end.
        if (end_ - position_ > 1 && position_[1] == 0) {
            position_ += 2;
            return 0xFF;
        }
        return 0xFF;  // a marker: stay on it
    }

    const uint8_t* position_;
    const uint8_t* end_;
    uint32_t buffer_ = 0;
    int window_ = 16;
};

// The lower half of a category's range stands for negative values: in category 3, bits 2 give 2 -
// 8 + 1 = -5, while 5 stays 5. Category 0 must be handled by the caller, as it would shift by -1.
int extendValue(uint32_t bits, int category) {
    return int(bits) < (1 << (category - 1)) ? int(bits) - (1 << category) + 1 : int(bits);
}

uint8_t clamp(int value) { return uint8_t(std::min(255, std::max(0, value))); }

class PlainScan {
public:
    explicit PlainScan(const jpeg_decoder& d) : d_(d), reader_(d.in_position, d.in_end) {
        for (int slot = 0; slot < 8; ++slot) {
            if (d.huffman_counts[slot])
                tables_[slot] = std::make_unique<PlainTable>(d.huffman_counts[slot], d.huffman_values[slot]);
        }
        restartsLeft_ = d.restart_interval;
    }

    // The samples of the next MCU row; false with the error code set when it fails.
    bool decodeRow(std::vector<uint8_t>& samples, int32_t& errorCode) {
        samples.clear();
        for (int mcu = 0; mcu < d_.mcus_per_row; ++mcu, --scanMcusLeft_) {
            if (d_.restart_interval != 0) {
                if (restartsLeft_ == 0) restart();
                // A lost MCU reads no bits and gives mid-grey blocks. restartsLeft_ is left alone
                // meanwhile, so a full interval is decoded after the gap.
                if (lostMcus_ > 0) {
                    --lostMcus_;
                    samples.insert(samples.end(), size_t(d_.blocks_per_mcu), 128);
                    continue;
                }
                --restartsLeft_;
            }
            for (int b = 0; b < d_.blocks_per_mcu; ++b) {
                int c = d_.mcu_block_component[b];
                int category = reader_.decode(*tables_[d_.component_dc_slot[c]]);
                if (category > 15) {
                    errorCode = decode::jpeg_error::kDcCategoryAboveFifteen;
                    return false;
                }
                int difference = category == 0 ? 0 : extendValue(reader_.bits(category), category);
                // Added as unsigned, so damaged data that overflows the prediction wraps instead
                // of being undefined.
                prediction_[c] = int32_t(uint32_t(prediction_[c]) + uint32_t(difference));
                int64_t quantiser = d_.quantisation_tables[d_.component_quantisation_id[c]][0];
                int64_t coefficient = int64_t(prediction_[c]) * quantiser;
                if (d_.progressive) coefficient *= int64_t(1) << d_.successive_low;
                // The coefficient is cut to 16 bits, then scaled to the block's mean: 400 gives
                // 404 / 8 + 128 = 178. Division truncates towards zero, so -400 gives 79.
                samples.push_back(clamp((int16_t(coefficient) + 4) / 8 + 128));
                // A progressive DC scan holds no AC codes; in a sequential one they must be passed
                // to reach the next block.
                if (!d_.progressive) skipAc(*tables_[d_.component_ac_slot[c]]);
            }
        }
        return true;
    }

private:
    void skipAc(const PlainTable& table) {
        int k = 1;
        do {
            int rs = reader_.decode(table);
            int size = rs & 15;
            int run = rs >> 4;
            if (size > 0) {
                reader_.bits(size);
                k += run + 1;
            } else if (run != 0) {
                // With size 0, every run other than 0 counts as 16 zeros; only 0/0 ends the block
                // early.
                k += 16;
            } else {
                break;
            }
        } while (k < 64);
    }

    // The next RSTn, or the end of the coded data, from where this reader stands; the marker's
    // number tells how many intervals were lost when they fit in what is left of the scan.
    void restart() {
        std::fill(prediction_, prediction_ + 4, 0);
        restartsLeft_ = d_.restart_interval;
        for (const uint8_t* p = reader_.position(); p + 1 < d_.in_end; ++p) {
            if (p[0] != 0xFF || p[1] == 0xFF || p[1] == 0x00) continue;
            if (p[1] < 0xC0) continue;  // reserved codes are damage
            if (p[1] < 0xD0 || p[1] > 0xD7) break;
            // Counts modulo 8: expecting 6 and finding RST1 means 3 lost intervals.
            int lost = (p[1] - 0xD0 - expected_ + 8) % 8;
            // A number claiming as much as or more than what is left is taken as damage to the
            // marker itself, and decoding goes on as if nothing were lost.
            if (lost * d_.restart_interval >= scanMcusLeft_) lost = 0;
            lostMcus_ = lost * d_.restart_interval;
            expected_ = (p[1] - 0xD0 + 1) % 8;
            reader_.start(p + 2);
            return;
        }
        // No usable marker was found, so the rest of the scan becomes grey.
        lostMcus_ = scanMcusLeft_;
    }

    const jpeg_decoder& d_;
    PlainReader reader_;
    std::unique_ptr<PlainTable> tables_[8];
    int32_t prediction_[4] = {};
    int restartsLeft_ = 0;
    int expected_ = 0;
    int lostMcus_ = 0;
    // Initialised from d_, which must therefore stay declared before it.
    int scanMcusLeft_ = d_.mcus_per_row * d_.mcu_rows;
};

// One output pixel from Y, Cb, Cr with the colour arithmetic written out.
void putPixel(uint8_t* out, int y, int cb, int cr) {
    // Factors are scaled by 65536, with 32768 added to round: cb 228 adds 177 to blue.
    out[0] = clamp(y + ((116130 * (cb - 128) + 32768) >> 16));
    out[1] = clamp(y + ((-46802 * (cr - 128) - 22554 * (cb - 128) + 32768) >> 16));
    out[2] = clamp(y + ((91882 * (cr - 128) + 32768) >> 16));
}

}  // namespace

PlainPicture decodePlainly(const jpeg_decoder& d) {
    PlainPicture picture;
    picture.width = (d.image_width + 7) / 8;
    picture.height = (d.image_height + 7) / 8;
    picture.pixels.assign(size_t(picture.width) * picture.height * 3, 0);
    PlainScan scan(d);
    std::vector<uint8_t> samples;
    const int mcuWidth = d.colour_mode == 2 || d.colour_mode == 4 ? 16 : 8;
    const int mcuHeight = d.colour_mode == 3 || d.colour_mode == 4 ? 16 : 8;
    const int perMcu = mcuWidth / 8;
    std::vector<uint8_t> line(size_t(d.grid_mcus_per_row) * perMcu * 3);
    int linesLeft = 0;
    int row = 0;
    // Each pass writes one output row for 8 source lines. An MCU row 16 lines high serves two
    // passes: a height of 20 gives three rows and decodes at the first and third.
    for (int sourceLines = d.image_height; sourceLines > 0; sourceLines -= 8, linesLeft -= 8, ++row) {
        if (linesLeft == 0) {
            // The rows from here on keep their zeros, and the error code is already in the
            // picture.
            if (!scan.decodeRow(samples, picture.errorCode)) break;
            linesLeft = mcuHeight;
        }
        bool lower = mcuHeight == 16 && linesLeft == 8;
        for (int m = 0; m < d.grid_mcus_per_row; ++m) {
            if (d.colour_mode == 0) {
                std::fill_n(&line[size_t(m) * 3], 3, samples[size_t(m)]);
                continue;
            }
            const uint8_t* mcu = &samples[size_t(m) * d.grid_blocks_per_mcu];
            int lumaBlocks = d.grid_blocks_per_mcu - 2;
            for (int x = 0; x < perMcu; ++x) {
                uint8_t* out = &line[(size_t(m) * perMcu + x) * 3];
                // Luma blocks come first in the MCU, row by row, so the lower row starts perMcu
                // blocks in.
                int first = mcu[(lower ? perMcu : 0) + x];
                if (!d.components_are_rgb) {
                    putPixel(out, first, mcu[lumaBlocks], mcu[lumaBlocks + 1]);
                    continue;
                }
                // Here the last two blocks are green and blue, and the output order is blue,
                // green, red.
                out[0] = mcu[lumaBlocks + 1];
                out[1] = mcu[lumaBlocks];
                out[2] = uint8_t(first);
            }
        }
        // The line covers whole MCUs and can be wider than the picture, so only the picture's
        // width is copied.
        std::copy_n(line.begin(), size_t(picture.width) * 3, picture.pixels.begin() + size_t(row) * picture.width * 3);
    }
    return picture;
}

}  // namespace jpeg_test
