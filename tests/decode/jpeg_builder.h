#pragma once

// A small JPEG writer of the tests' own: segments assembled byte by byte, and coded data from a
// bit writer with the tests' Huffman tables, so that a test can make exactly the file it needs.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace jpeg_test {

using Bytes = std::vector<uint8_t>;

// A Huffman table as a DHT segment holds it.
struct HuffmanTable {
    std::array<uint8_t, 17> counts{};  // codes of each length 1-16; entry 0 unused
    std::vector<uint8_t> values;
};

struct HuffmanCode {
    uint32_t code = 0;
    int length = 0;  // 0: the value has no code
};

// The code of every value (T.81, Annex C).
std::array<HuffmanCode, 256> huffmanCodes(const HuffmanTable& table);

// DC categories 0-11 with lengths 2-9.
HuffmanTable dcTable();
// Every run/size of a baseline AC table (162 values), lengths 2-16; the long ones go through
// the decoder's tree.
HuffmanTable acTable();
// An AC table of 255 values that holds every run with size 0 too and many 16-bit codes.
HuffmanTable crowdedAcTable();
// A baseline AC table whose shortest codes (1 to 4 bits) are sixteen zeros, end of block, a run
// of one with size 0 and a lone 1: many codes fit in a few bits and move the index far.
HuffmanTable skewedAcTable();

// Writes coded data: most significant bit first, 0x00 stuffed after every 0xFF.
class BitWriter {
public:
    void put(uint32_t bits, int count);
    void put(const HuffmanCode& code) { put(code.code, code.length); }
    // A signed value of its category: the category's code, then the value's bits.
    void putValue(const HuffmanCode& code, int category, int value);
    void padWithOnes();
    // Pads, then writes the marker 0xFF code.
    void marker(uint8_t code);
    const Bytes& bytes() const { return bytes_; }

private:
    void putByte(uint8_t byte);
    Bytes bytes_;
    uint32_t pending_ = 0;
    int pendingBits_ = 0;
};

// The category of a DC difference or AC value: the number of bits of its magnitude.
int categoryOf(int value);

struct Component {
    int id = 1;
    int h = 1;
    int v = 1;
    int quantisation = 0;
    int dcTable = 0;
    int acTable = 0;
};

// Segments in the order they are added.
class JpegBuilder {
public:
    JpegBuilder& soi();
    JpegBuilder& eoi();
    JpegBuilder& segment(uint8_t marker, const Bytes& payload);  // payload behind its length
    // A table of 64 values: dcQuantiser first, 1 for the others.
    JpegBuilder& dqt(int id, int dcQuantiser, bool sixteenBits = false);
    JpegBuilder& sof(uint8_t type, int width, int height, const std::vector<Component>& components, int precision = 8);
    JpegBuilder& dht(int tableClass, int id, const HuffmanTable& table);
    JpegBuilder& dri(int interval);
    // An Adobe APP14 segment with this colour transform (0: RGB, 1: YCbCr).
    JpegBuilder& adobe(int transform);
    JpegBuilder& sos(const std::vector<Component>& components, int spectralStart = 0, int spectralEnd = 63,
                     int approximation = 0);
    JpegBuilder& raw(const Bytes& bytes);
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

// One block of coded data: its DC difference and its AC values, each (run, value); the block
// ends with an end-of-block code unless its AC values reach coefficient 63.
struct Block {
    int dcDifference = 0;
    std::vector<std::pair<int, int>> ac;
};

void putBlock(BitWriter& writer, const std::array<HuffmanCode, 256>& dc, const std::array<HuffmanCode, 256>& ac,
              const Block& block);

// A block of random values: DC categories up to maxDcCategory, AC run/size values drawn from
// those the table codes, each as often as random bits would give its code (shorter codes more
// often); about one block in eight runs past coefficient 63 without an end of block.
Block randomBlock(std::mt19937& random, int maxDcCategory, const std::array<HuffmanCode, 256>& ac);

// A baseline picture of DC-only blocks (every AC part an end of block), quantisers 1, the
// tables above: dcOf(mcu, block) gives each block's dequantised DC, MCUs and their blocks in
// coding order. Restart markers RST0-RST7 follow every restartInterval MCUs unless 0; an Adobe
// segment comes first when adobeTransform is 0 or more.
struct DcPicture {
    int width = 8;
    int height = 8;
    std::vector<Component> components{{1, 1, 1, 0, 0, 0}};
    int restartInterval = 0;
    int adobeTransform = -1;  // no Adobe segment
};
Bytes dcPicture(const DcPicture& layout, const std::function<int(int mcu, int block)>& dcOf);

// One-component DC picture with the DC of each block in coding order.
Bytes greyPictureWithDc(int width, int height, const std::vector<int>& dcValues, int restartInterval = 0);

// The MCUs of a picture with these components: count and blocks per MCU (the component of each).
int mcuCount(int width, int height, const std::vector<Component>& components);
std::vector<int> mcuBlockComponents(const std::vector<Component>& components);

}  // namespace jpeg_test
