/*
 * Writes small JPEG files piece by piece, so that a test controls the header fields and the coded
 * bits. JpegBuilder appends segments in the order of the calls and does not check that order,
 * while BitWriter gathers the coded data separately; its bytes go in through raw, after sos. A
 * Huffman table is used twice, by dht for the header and by huffmanCodes for the bits, and both
 * must get the same one. On top of these, dcPicture builds complete files, and randomBlock makes
 * content for putBlock to write.
 */
#include "jpeg_builder.h"

#include <algorithm>
#include <cstdlib>

#include "decode/jpeg_markers.h"

namespace jpeg_test {
namespace {

// JPEG stores words high byte first: 300 becomes 0x01 0x2C.
void putWord(Bytes& bytes, int value) {
    bytes.push_back(uint8_t(value >> 8));
    bytes.push_back(uint8_t(value));
}

// counts[n] is the number of codes n bits long and entry 0 stays unused. The counts must add up to
// the number of values: with too few values huffmanCodes throws, with too many the last ones get
// no code.
HuffmanTable tableWithCounts(const std::array<uint8_t, 17>& counts, std::vector<uint8_t> values) {
    HuffmanTable table;
    table.counts = counts;
    table.values = std::move(values);
    return table;
}

// Every run/size value with sizes 1-10, short runs and small sizes first, then ZRL.
std::vector<uint8_t> baselineAcValues() {
    std::vector<uint8_t> values{0x00};
    // The order decides the code lengths, as earlier values get shorter codes. Sum 3, for example,
    // yields 0x03, 0x12 and 0x21; the last sum, 25, yields only run 15 with size 10.
    for (int sum = 1; sum <= 25; ++sum) {
        for (int run = 0; run <= 15; ++run) {
            int size = sum - run;
            if (size >= 1 && size <= 10) values.push_back(uint8_t(run << 4 | size));
        }
    }
    values.push_back(0xF0);
    return values;
}

}  // namespace

// Gives out the codes in rising order, appending a zero bit at each new length. For dcTable,
// category 0 gets 00, categories 1 to 5 get 010 to 110, and category 6 gets 1110. Values the table
// lacks keep length 0, which randomBlock takes to mean no code.
std::array<HuffmanCode, 256> huffmanCodes(const HuffmanTable& table) {
    std::array<HuffmanCode, 256> codes{};
    uint32_t code = 0;
    size_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.counts[length]; ++i) codes[table.values.at(index++)] = {code++, length};
        code <<= 1;
    }
    return codes;
}

HuffmanTable dcTable() {
    return tableWithCounts({0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

HuffmanTable acTable() {
    return tableWithCounts({0, 0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 125}, baselineAcValues());
}

HuffmanTable crowdedAcTable() {
    std::vector<uint8_t> values = baselineAcValues();
    // These are runs with size 0 other than end of block and ZRL. The loops after this one fill up
    // with sizes 11 to 15 and stop at 255 values, which leaves out 0xFF.
    for (int run = 1; run <= 14; ++run) values.push_back(uint8_t(run << 4));
    for (int run = 0; run <= 15 && values.size() < 255; ++run) {
        for (int size = 11; size <= 15 && values.size() < 255; ++size) values.push_back(uint8_t(run << 4 | size));
    }
    // 255 codes that fit, 237 of them 16 bits long: 242 tree nodes, near the limit of 256.
    return tableWithCounts({0, 0, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 237}, values);
}

HuffmanTable skewedAcTable() {
    // The first four values get the codes of 1 to 4 bits, so ZRL costs a single bit and turns up
    // in about half of randomBlock's draws.
    std::vector<uint8_t> values{0xF0, 0x00, 0x10, 0x01};
    for (uint8_t value : baselineAcValues()) {
        if (value != 0xF0 && value != 0x00 && value != 0x01) values.push_back(value);
    }
    values.pop_back();  // the table has room for 162 of the 163
    // 162 codes: one each of 1-4 bits, then 4 of 8, 8 of 10, 16 of 12 and 130 of 16 bits.
    return tableWithCounts({0, 1, 1, 1, 1, 0, 0, 0, 4, 0, 8, 0, 16, 0, 0, 0, 130}, values);
}

void BitWriter::putByte(uint8_t byte) {
    bytes_.push_back(byte);
    // In coded data 0xFF would announce a marker; the zero after it tells the decoder that it is
    // data.
    if (byte == 0xFF) bytes_.push_back(0x00);
}

// Sends the lowest count bits, highest first. Up to seven bits stay pending until later calls
// complete the byte.
void BitWriter::put(uint32_t bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
        pending_ = (pending_ << 1) | ((bits >> i) & 1);
        if (++pendingBits_ == 8) {
            putByte(uint8_t(pending_));
            pending_ = 0;
            pendingBits_ = 0;
        }
    }
}

void BitWriter::putValue(const HuffmanCode& code, int category, int value) {
    put(code);
    // A negative value is sent as value + 2^category - 1, so its first bit is 0: in category 2, -3
    // becomes 00 and -2 becomes 01, while 2 and 3 stay 10 and 11.
    if (category > 0) put(uint32_t(value >= 0 ? value : value + (1 << category) - 1), category);
}

void BitWriter::padWithOnes() {
    while (pendingBits_ != 0) put(1, 1);
}

// Markers start on a byte boundary, hence the padding, and bypass putByte, which would put a zero
// after their 0xFF.
void BitWriter::marker(uint8_t code) {
    padWithOnes();
    bytes_.push_back(0xFF);
    bytes_.push_back(code);
}

// The number of bits in the magnitude: 0 gives 0, 1 gives 1, and -5 gives 3.
int categoryOf(int value) {
    int magnitude = std::abs(value);
    int category = 0;
    while (magnitude >> category) ++category;
    return category;
}

JpegBuilder& JpegBuilder::soi() { return raw({0xFF, uint8_t(decode::jpeg_marker::kSoi)}); }

JpegBuilder& JpegBuilder::eoi() { return raw({0xFF, uint8_t(decode::jpeg_marker::kEoi)}); }

JpegBuilder& JpegBuilder::segment(uint8_t marker, const Bytes& payload) {
    bytes_.push_back(0xFF);
    bytes_.push_back(marker);
    // The length counts its own two bytes, so a payload may have at most 65533 before the word
    // overflows.
    putWord(bytes_, int(payload.size()) + 2);
    return raw(payload);
}

// Only the DC step varies; the other 63 steps are 1. Without sixteenBits just the low byte is
// stored, so a larger step than 255 needs the flag.
JpegBuilder& JpegBuilder::dqt(int id, int dcQuantiser, bool sixteenBits) {
    Bytes payload{uint8_t((sixteenBits ? 0x10 : 0) | id)};
    for (int i = 0; i < 64; ++i) {
        int value = i == 0 ? dcQuantiser : 1;
        if (sixteenBits) payload.push_back(uint8_t(value >> 8));
        payload.push_back(uint8_t(value));
    }
    return segment(decode::jpeg_marker::kDqt, payload);
}

JpegBuilder& JpegBuilder::sof(uint8_t type, int width, int height, const std::vector<Component>& components,
                              int precision) {
    Bytes payload{uint8_t(precision)};
    // The frame header holds the height before the width.
    putWord(payload, height);
    putWord(payload, width);
    payload.push_back(uint8_t(components.size()));
    for (const Component& c : components) {
        payload.push_back(uint8_t(c.id));
        payload.push_back(uint8_t(c.h << 4 | c.v));
        payload.push_back(uint8_t(c.quantisation));
    }
    return segment(type, payload);
}

JpegBuilder& JpegBuilder::dht(int tableClass, int id, const HuffmanTable& table) {
    Bytes payload{uint8_t(tableClass << 4 | id)};
    // The file has counts for lengths 1 to 16 only, so the unused entry 0 is skipped.
    payload.insert(payload.end(), table.counts.begin() + 1, table.counts.end());
    payload.insert(payload.end(), table.values.begin(), table.values.end());
    return segment(decode::jpeg_marker::kDht, payload);
}

JpegBuilder& JpegBuilder::dri(int interval) {
    Bytes payload;
    putWord(payload, interval);
    return segment(decode::jpeg_marker::kDri, payload);
}

JpegBuilder& JpegBuilder::sos(const std::vector<Component>& components, int spectralStart, int spectralEnd,
                              int approximation) {
    Bytes payload{uint8_t(components.size())};
    for (const Component& c : components) {
        payload.push_back(uint8_t(c.id));
        payload.push_back(uint8_t(c.dcTable << 4 | c.acTable));
    }
    payload.push_back(uint8_t(spectralStart));
    payload.push_back(uint8_t(spectralEnd));
    payload.push_back(uint8_t(approximation));
    return segment(decode::jpeg_marker::kSos, payload);
}

JpegBuilder& JpegBuilder::adobe(int transform) {
    return segment(decode::jpeg_marker::kApp14, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, uint8_t(transform)});
}

JpegBuilder& JpegBuilder::raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

// Writes the DC difference, then the run and value pairs, with k as the next coefficient's
// position. A run must fit in four bits, and both tables must have codes for the symbols that
// arise.
void putBlock(BitWriter& writer, const std::array<HuffmanCode, 256>& dc, const std::array<HuffmanCode, 256>& ac,
              const Block& block) {
    int category = categoryOf(block.dcDifference);
    writer.putValue(dc[category], category, block.dcDifference);
    int k = 1;
    for (auto [run, value] : block.ac) {
        int size = categoryOf(value);
        writer.putValue(ac[run << 4 | size], size, value);
        k += size == 0 ? 16 : run + 1;
    }
    // End of block is written only if coefficients are left; after a block that reaches 63 the
    // decoder would read it as part of the next block.
    if (k < 64) writer.put(ac[0x00]);
}

Block randomBlock(std::mt19937& random, int maxDcCategory, const std::array<HuffmanCode, 256>& ac) {
    auto below = [&](int limit) { return int(random() % uint32_t(limit)); };
    auto valueOfCategory = [&](int category) {
        if (category == 0) return 0;
        // Category 3 gives 4 plus 0 to 3, so 4 to 7, with either sign.
        int magnitude = (1 << (category - 1)) + below(1 << (category - 1));
        return below(2) ? magnitude : -magnitude;
    };
    // The value whose code begins 16 random bits, if any.
    auto randomSymbol = [&]() {
        // Tables may leave some bit patterns without a code, so the draw repeats until one fits; a
        // table with no codes would loop forever. A 2-bit code fits a quarter of the draws, so
        // short codes come up more often.
        for (;;) {
            uint32_t bits = random() & 0xFFFF;
            for (int value = 0; value < 256; ++value) {
                const HuffmanCode& code = ac[size_t(value)];
                if (code.length > 0 && bits >> (16 - code.length) == code.code) return value;
            }
        }
    };
    Block block;
    block.dcDifference = valueOfCategory(below(maxDcCategory + 1));
    // About one block in eight ignores end of block and goes on until the coefficients are used
    // up.
    bool toTheEnd = below(8) == 0;
    for (int k = 1; k < 64;) {
        int symbol = randomSymbol();
        if (symbol == 0) {
            if (toTheEnd) continue;
            break;
        }
        int run = symbol >> 4;
        int size = symbol & 15;
        block.ac.push_back({run, valueOfCategory(size)});
        // Nothing stops the last run at the block's end: from k = 60, a run of 15 leads to 76.
        k += size == 0 ? 16 : run + 1;
    }
    return block;
}

int mcuCount(int width, int height, const std::vector<Component>& components) {
    // A lone component is coded in single 8 x 8 blocks, whatever its sampling factors.
    if (components.size() == 1) return ((width + 7) / 8) * ((height + 7) / 8);
    int maxH = 1, maxV = 1;
    for (const Component& c : components) {
        maxH = std::max(maxH, c.h);
        maxV = std::max(maxV, c.v);
    }
    // Rounds up to whole MCUs: 88 x 40 at 4:2:0 gives 6 x 3 = 18.
    return ((width + 8 * maxH - 1) / (8 * maxH)) * ((height + 8 * maxV - 1) / (8 * maxV));
}

// Lists which component each block of an MCU belongs to, in coding order: 0, 0, 0, 0, 1, 2 for
// 4:2:0.
std::vector<int> mcuBlockComponents(const std::vector<Component>& components) {
    std::vector<int> blocks;
    for (size_t c = 0; c < components.size(); ++c)
        blocks.insert(blocks.end(), components.size() == 1 ? 1 : size_t(components[c].h * components[c].v), int(c));
    return blocks;
}

// Builds a baseline picture of flat blocks. dcOf gives absolute DC values, which are coded as
// differences from the component's previous block: 100 and then 104 are sent as 100 and 4. dcTable
// ends at category 11, so no difference may exceed 2047 either way.
Bytes dcPicture(const DcPicture& layout, const std::function<int(int mcu, int block)>& dcOf) {
    JpegBuilder builder;
    builder.soi();
    if (layout.adobeTransform >= 0) builder.adobe(layout.adobeTransform);
    builder.dqt(0, 1)
        .sof(decode::jpeg_marker::kSof0, layout.width, layout.height, layout.components)
        .dht(0, 0, dcTable())
        .dht(1, 0, acTable());
    if (layout.restartInterval > 0) builder.dri(layout.restartInterval);
    builder.sos(layout.components);
    auto dc = huffmanCodes(dcTable());
    auto ac = huffmanCodes(acTable());
    BitWriter writer;
    std::vector<int> blockComponents = mcuBlockComponents(layout.components);
    std::vector<int> previous(layout.components.size(), 0);
    int mcus = mcuCount(layout.width, layout.height, layout.components);
    for (int mcu = 0; mcu < mcus; ++mcu) {
        if (layout.restartInterval > 0 && mcu > 0 && mcu % layout.restartInterval == 0) {
            writer.marker(uint8_t(decode::jpeg_marker::kRst0 + (mcu / layout.restartInterval - 1) % 8));
            // The decoder restarts its predictions at zero after a restart marker, so the
            // differences must start from zero as well.
            std::fill(previous.begin(), previous.end(), 0);
        }
        for (size_t b = 0; b < blockComponents.size(); ++b) {
            int value = dcOf(mcu, int(b));
            int& prediction = previous[size_t(blockComponents[b])];
            putBlock(writer, dc, ac, {value - prediction, {}});
            prediction = value;
        }
    }
    writer.padWithOnes();
    return builder.raw(writer.bytes()).eoi().bytes();
}

Bytes greyPictureWithDc(int width, int height, const std::vector<int>& dcValues, int restartInterval) {
    DcPicture layout;
    layout.width = width;
    layout.height = height;
    layout.restartInterval = restartInterval;
    // The list needs one value per MCU; at() throws if it is shorter.
    return dcPicture(layout, [&](int mcu, int) { return dcValues.at(size_t(mcu)); });
}

}  // namespace jpeg_test
