// The decoder on pictures made to show one behaviour each.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <set>
#include <string>

#include "decode/decode_thumbnail.h"
#include "decode/jpeg_decoder.h"
#include "decode/jpeg_markers.h"
#include "decode_helpers.h"
#include "jpeg_builder.h"
#include "turbo_pictures.h"

using decode::jpeg_error_text;

using namespace jpeg_test;
using namespace decode::jpeg_error;

namespace {

const std::vector<Component> kGrey{{1, 1, 1, 0, 0, 0}};

std::vector<Component> colour(int h, int v) { return {{1, h, v, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}; }

// The DC value whose block mean is the given sample.
int dcForSample(int sample) {
    int offset = sample - 128;
    return offset >= 0 ? 8 * offset : 8 * offset - 4;
}

// A file up to its frame header: quantisation table 0 and Huffman tables 0.
JpegBuilder header(const std::vector<Component>& frame, uint8_t frameType = 0xC0, int width = 16, int height = 16) {
    JpegBuilder builder;
    builder.soi().dqt(0, 1).dht(0, 0, dcTable()).dht(1, 0, acTable()).sof(frameType, width, height, frame);
    return builder;
}

// A whole small picture, coded data included, after the given frame and scan.
Bytes pictureWith(const std::vector<Component>& frame, const std::vector<Component>& scan, uint8_t frameType = 0xC0) {
    BitWriter writer;
    auto dc = huffmanCodes(dcTable());
    auto ac = huffmanCodes(acTable());
    for (int block = 0; block < 24; ++block) putBlock(writer, dc, ac, {block % 3, {}});
    writer.padWithOnes();
    return header(frame, frameType).sos(scan).raw(writer.bytes()).eoi().bytes();
}

Bytes synthetic(int width, int height, int subsampling, int quality = 90, int flags = 0) {
    return turboCompress(syntheticPicture(width, height, uint32_t(width * 7919 + height)), width, height, subsampling,
                         quality, flags);
}

}  // namespace

// The output is ceil(n / 8) in each direction, whatever the MCU grid gives.
TEST(JpegDecoder, OutputIsAnEighthRoundedUp) {
    struct Case {
        int width, height, subsampling, outWidth, outHeight;
    };
    const Case cases[] = {
        {1, 1, TJSAMP_444, 1, 1},        {17, 9, TJSAMP_420, 3, 2},        {9, 9, TJSAMP_422, 2, 2},
        {20, 16, TJSAMP_420, 3, 2},      {1000, 750, TJSAMP_440, 125, 94}, {2048, 1536, TJSAMP_420, 256, 192},
        {8192, 8, TJSAMP_GRAY, 1024, 1}, {8, 8192, TJSAMP_GRAY, 1, 1024},
        // Panoramas, up to libjpeg-turbo's own limit of 65500.
        {20000, 3000, TJSAMP_420, 2500, 375}, {65500, 16, TJSAMP_444, 8188, 2}, {16, 65500, TJSAMP_GRAY, 2, 8188},
    };
    for (const Case& c : cases) {
        DecodeRun run = runDecoder(synthetic(c.width, c.height, c.subsampling));
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(run.errorCode, 0);
        EXPECT_EQ(run.width, c.outWidth);
        EXPECT_EQ(run.height, c.outHeight);
    }
}

// 65535, the largest side a frame header can give, in every layout of MCU: the widest MCU row,
// 4:2:0 at that width, holds 24,576 blocks. Each block's sample lands in its own pixel.
TEST(JpegDecoder, TheLargestSidesOfTheFormatDecode) {
    struct Case {
        int width, height;
        std::vector<Component> components;
        int outWidth, outHeight;
    };
    const Case cases[] = {
        {65535, 8, kGrey, 8192, 1},
        {8, 65535, kGrey, 1, 8192},
        {65535, 8, colour(1, 1), 8192, 1},
        {65535, 16, colour(2, 2), 8192, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                     std::to_string(c.components.size()) + " components");
        // Luminance rises by one sample every MCU (wrapping); chroma stays neutral.
        const int h = c.components[0].h, v = c.components[0].v;
        Bytes jpeg = dcPicture({c.width, c.height, c.components},
                               [&](int mcu, int block) { return block < h * v ? dcForSample(mcu % 200) : 0; });
        DecodeRun run = expectSameAsPlain(jpeg, "largest");
        ASSERT_EQ(run.errorCode, 0);
        ASSERT_EQ(run.width, c.outWidth);
        ASSERT_EQ(run.height, c.outHeight);
        // The last pixel is in the last MCU.
        const int mcusPerRow = (c.outWidth + h - 1) / h;
        const int lastMcu = (c.outHeight - 1) / v * mcusPerRow + (c.outWidth - 1) / h;
        EXPECT_EQ(pixelAt(run, c.outWidth - 1, c.outHeight - 1)[1], lastMcu % 200);
    }
}

// Each output pixel takes the luminance block that covers it, and the chroma of its MCU.
TEST(JpegDecoder, LuminanceBlocksLandWhereTheyLie) {
    struct Case {
        int h, v, width, height;
    };
    // 20 wide in 4:2:0 fills two MCUs (four pixels) per row, of which three are used.
    const Case cases[] = {{1, 1, 24, 16}, {2, 1, 20, 16}, {1, 2, 24, 20}, {2, 2, 20, 16}, {2, 2, 40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + "x" + std::to_string(c.v));
        DcPicture layout{c.width, c.height, colour(c.h, c.v)};
        const int lumaBlocks = c.h * c.v;
        auto lumaSample = [&](int mcu, int block) { return 20 + (mcu * lumaBlocks + block) * 5 % 230; };
        Bytes jpeg = dcPicture(
            layout, [&](int mcu, int block) { return block < lumaBlocks ? dcForSample(lumaSample(mcu, block)) : 0; });
        DecodeRun run = runDecoder(jpeg);
        ASSERT_EQ(run.errorCode, 0);
        const int mcusPerRow = (c.width + 8 * c.h - 1) / (8 * c.h);
        for (int y = 0; y < run.height; ++y) {
            for (int x = 0; x < run.width; ++x) {
                int mcu = (y / c.v) * mcusPerRow + x / c.h;
                int block = (y % c.v) * c.h + x % c.h;
                int expected = lumaSample(mcu, block);
                ASSERT_EQ(pixelAt(run, x, y), (std::vector<int>{expected, expected, expected})) << x << ", " << y;
            }
        }
    }
}

// A block's sample is (DC + 4) / 8, truncated toward zero, plus 128, clamped.
TEST(JpegDecoder, DcCoefficientToSample) {
    const std::pair<int, int> cases[] = {{0, 128},   {4, 129},    {3, 128},   {-5, 128}, {-12, 127},
                                         {-20, 126}, {1016, 255}, {-1024, 1}, {-1100, 0}};
    for (auto [dc, sample] : cases) {
        DecodeRun run = runDecoder(greyPictureWithDc(8, 8, {dc}));
        ASSERT_EQ(run.errorCode, 0);
        EXPECT_EQ(pixelAt(run, 0, 0), (std::vector<int>{sample, sample, sample})) << "DC " << dc;
    }
}

// The colour conversion's rounding and the blue, green, red order.
TEST(JpegDecoder, ColourConversion) {
    struct Case {
        int y, cb, cr;
        std::vector<int> bgr;
    };
    const Case cases[] = {
        {128, 128, 128, {128, 128, 128}},
        {128, 128, 200, {128, 77, 229}},
        {100, 50, 128, {0, 127, 100}},
        {250, 250, 250, {255, 121, 255}},
    };
    for (const Case& c : cases) {
        Bytes jpeg = dcPicture({8, 8, colour(1, 1)}, [&](int, int block) {
            return dcForSample(block == 0 ? c.y : (block == 1 ? c.cb : c.cr));
        });
        DecodeRun run = runDecoder(jpeg);
        ASSERT_EQ(run.errorCode, 0);
        EXPECT_EQ(pixelAt(run, 0, 0), c.bgr) << c.y << " " << c.cb << " " << c.cr;
    }
}

// Three components are red, green and blue, copied as they are, when an Adobe segment says so
// (transform 0) or, without one, when their identifiers are 'R', 'G', 'B'; otherwise they are Y,
// Cb, Cr as in JFIF.
TEST(JpegDecoder, RgbCodedPicturesAreCopied) {
    struct Case {
        const char* name;
        std::vector<int> ids;
        int adobeTransform;
        int h, v;
        bool rgb;
    };
    const Case cases[] = {
        {"ids R, G, B", {'R', 'G', 'B'}, -1, 1, 1, true},
        {"ids R, G, B, red sampled 2x2", {'R', 'G', 'B'}, -1, 2, 2, true},
        {"Adobe transform 0", {1, 2, 3}, 0, 1, 1, true},
        {"Adobe transform 0, ids 0, 1, 2", {0, 1, 2}, 0, 1, 1, true},
        {"ids 1, 2, 3 (JFIF)", {1, 2, 3}, -1, 1, 1, false},
        {"ids B, G, R", {'B', 'G', 'R'}, -1, 1, 1, false},
        {"Adobe transform 1", {1, 2, 3}, 1, 1, 1, false},
        {"Adobe transform 1 over ids R, G, B", {'R', 'G', 'B'}, 1, 1, 1, false},
    };
    // First component 128 + 16 per block (128 when there is one block), then 128 and 200.
    const std::vector<int> converted{128, 77, 229};  // Y, Cb, Cr 128, 128, 200
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Component> frame = colour(c.h, c.v);
        for (size_t i = 0; i < frame.size(); ++i) frame[i].id = c.ids[i];
        DcPicture layout{8 * c.h, 8 * c.v, frame};
        layout.adobeTransform = c.adobeTransform;
        const int firstBlocks = c.h * c.v;
        Bytes jpeg = dcPicture(layout, [&](int, int block) {
            return dcForSample(block < firstBlocks ? 128 + 16 * block : (block == firstBlocks ? 128 : 200));
        });
        DecodeRun run = runDecoder(jpeg);
        ASSERT_EQ(run.errorCode, 0);
        ASSERT_EQ(run.width * run.height, firstBlocks);
        for (int y = 0; y < run.height; ++y) {
            for (int x = 0; x < run.width; ++x) {
                const std::vector<int> copied{200, 128, 128 + 16 * (y * c.h + x)};
                EXPECT_EQ(pixelAt(run, x, y), c.rgb ? copied : converted) << x << ", " << y;
            }
        }
    }
}

TEST(JpegDecoder, GreyPicturesGiveGreyPixels) {
    DecodeRun run = runDecoder(synthetic(100, 60, TJSAMP_GRAY));
    ASSERT_EQ(run.errorCode, 0);
    ASSERT_EQ(run.width, 13);
    bool anyDark = false;
    for (size_t i = 0; i < run.pixels.size(); i += 3) {
        ASSERT_EQ(run.pixels[i], run.pixels[i + 1]);
        ASSERT_EQ(run.pixels[i], run.pixels[i + 2]);
        anyDark = anyDark || run.pixels[i] < 100;
    }
    EXPECT_TRUE(anyDark) << "the picture should not be flat";
}

// Junk before the start of image is skipped when it ends within the first 513 bytes.
TEST(JpegDecoder, StartOfImageSearch) {
    const Bytes picture = greyPictureWithDc(16, 8, {40, -40});
    const DecodeRun clean = runDecoder(picture);
    ASSERT_EQ(clean.errorCode, 0);
    const std::pair<size_t, int32_t> cases[] = {
        {1, 0}, {100, 0}, {511, 0}, {512, kNoStartOfImage}, {600, kNoStartOfImage}};
    for (auto [junk, code] : cases) {
        Bytes jpeg(junk, 'J');
        jpeg.insert(jpeg.end(), picture.begin(), picture.end());
        DecodeRun run = runDecoder(jpeg);
        EXPECT_EQ(run.errorCode, code) << junk << " bytes of junk";
        if (code == 0) {
            EXPECT_EQ(run.pixels, clean.pixels);
        }
    }
    // Found after junk, the start of image must be followed by a marker.
    Bytes unmarked{'J', 0xFF, 0xD8, 0x00};
    unmarked.insert(unmarked.end(), picture.begin() + 2, picture.end());
    EXPECT_EQ(runDecoder(unmarked).initError, kNoStartOfImage);
    // At the very start it is believed whatever follows; stray bytes before a marker are skipped.
    Bytes stray{0xFF, 0xD8, 'x', 0x00, 'y'};
    stray.insert(stray.end(), picture.begin() + 2, picture.end());
    EXPECT_EQ(runDecoder(stray).pixels, clean.pixels);
}

// APPn and COM segments, stray bytes and fill bytes before and after the frame header.
TEST(JpegDecoder, SkipsSegmentsItDoesNotNeed) {
    const Bytes reference = pictureWith(kGrey, kGrey);
    const DecodeRun clean = runDecoder(reference);
    ASSERT_EQ(clean.errorCode, 0);
    BitWriter writer;
    auto dc = huffmanCodes(dcTable());
    auto ac = huffmanCodes(acTable());
    for (int block = 0; block < 24; ++block) putBlock(writer, dc, ac, {block % 3, {}});
    writer.padWithOnes();
    JpegBuilder builder;
    builder.soi().segment(0xE0, {'J', 'F', 'I', 'F', 0}).segment(0xFE, {'h', 'i'}).raw({'s', 't', 'r', 'a', 'y'});
    builder.dqt(0, 1).raw({0xFF, 0xFF, 0xFF}).dht(0, 0, dcTable()).dht(1, 0, acTable()).sof(0xC0, 16, 16, kGrey);
    builder.segment(0xE1, Bytes(300, 0xAB)).segment(0xFE, {}).raw({0x00, 0xFF, 0x00});
    builder.sos(kGrey).raw(writer.bytes()).eoi();
    DecodeRun run = runDecoder(builder.bytes());
    EXPECT_EQ(run.errorCode, 0);
    EXPECT_EQ(run.pixels, clean.pixels);
}

// Bytes after a start of image.
Bytes afterStart(const Bytes& rest) { return JpegBuilder().soi().raw(rest).bytes(); }

// A DHT payload: the class/id byte, 16 counts and valueCount zero values.
Bytes huffmanPayload(int index, const std::vector<uint8_t>& counts, size_t valueCount) {
    Bytes payload(1 + counts.size() + valueCount, 0);
    payload[0] = uint8_t(index);
    std::copy(counts.begin(), counts.end(), payload.begin() + 1);
    return payload;
}

// A grey header whose DC table 0 has these counts.
Bytes withDcCounts(const std::vector<uint8_t>& counts) {
    size_t total = 0;
    for (uint8_t count : counts) total += count;
    return header(kGrey).segment(0xC4, huffmanPayload(0x00, counts, total)).sos(kGrey).eoi().bytes();
}

Bytes shortHuffmanSegment() {
    Bytes segment{0xFF, 0xC4, 0, 12};  // 10 bytes after the length; the table takes 22
    Bytes table = huffmanPayload(0x00, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 5);
    segment.insert(segment.end(), table.begin(), table.end());
    return afterStart(segment);
}

Bytes shortQuantisationSegment() {
    Bytes bytes = JpegBuilder().soi().dqt(0, 1).bytes();
    bytes[5] = 32;  // the length's low byte: 30 bytes for a table of 65
    return bytes;
}

Bytes cutInsideQuantisationTable() {
    Bytes bytes = JpegBuilder().soi().dqt(0, 1).bytes();
    bytes.resize(30);
    return bytes;
}

Bytes dcCategorySixteen() {
    HuffmanTable table = dcTable();
    table.counts[10] = 1;
    table.values.push_back(16);
    BitWriter writer;
    writer.put(huffmanCodes(table)[16]);
    writer.padWithOnes();
    JpegBuilder builder;
    builder.soi().dqt(0, 1).dht(0, 0, table).dht(1, 0, acTable()).sof(0xC0, 8, 8, kGrey).sos(kGrey);
    return builder.raw(writer.bytes()).bytes();
}

// Every refusal with its code, at the step that raises it.
TEST(JpegDecoder, RefusesWhatItCannotDecode) {
    enum class Step { Init, Begin, Rows };
    struct Case {
        const char* name;
        Bytes file;
        Step step;
        int32_t code;
    };
    const std::vector<Component> colour11 = colour(1, 1);
    const std::vector<Component> colour22 = colour(2, 2);
    const std::vector<uint8_t> overfull{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> deepTree{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 253};
    const std::vector<uint8_t> codes256{0, 0, 0, 0, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> noCodes(16, 0);
    const Case cases[] = {
        {"empty file", {}, Step::Init, kNoStartOfImage},
        {"PNG signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13}, Step::Init, kNoStartOfImage},
        {"arithmetic frame", pictureWith(kGrey, kGrey, 0xC9), Step::Init, kArithmeticCoding},
        {"DAC segment", afterStart({0xFF, 0xCC, 0, 4, 0, 0}), Step::Init, kArithmeticCoding},
        {"lossless frame", pictureWith(kGrey, kGrey, 0xC3), Step::Init, kUnsupportedFrame},
        {"second start of image", afterStart({0xFF, 0xD8}), Step::Init, kUnsupportedFrame},
        {"scan before any frame", JpegBuilder().soi().sos(kGrey).bytes(), Step::Init, kUnsupportedFrame},
        {"12-bit samples", JpegBuilder().soi().sof(0xC1, 8, 8, kGrey, 12).bytes(), Step::Init, kBadPrecision},
        {"0 wide", header(kGrey, 0xC0, 0, 8).bytes(), Step::Init, kBadWidth},
        {"0 high (a height given later by a DNL segment)", header(kGrey, 0xC0, 8, 0).bytes(), Step::Init, kBadHeight},
        {"five components", header(std::vector<Component>(5)).bytes(), Step::Init, kTooManyFrameComponents},
        {"frame length off", afterStart({0xFF, 0xC0, 0, 11, 8, 0, 8, 0, 8, 3, 1, 0x11, 0}), Step::Init,
         kBadFrameLength},
        {"zero-length segment", afterStart({0xFF, 0xE0, 0, 0}), Step::Init, kBadSegmentLength},
        {"one-byte segment length", afterStart({0xFF, 0xFE, 0, 1}), Step::Init, kBadSegmentLength},
        {"DRI of length 5", afterStart({0xFF, 0xDD, 0, 5, 0, 1, 0}), Step::Init, kBadRestartLength},
        {"TEM between segments", afterStart({0xFF, 0x01}), Step::Init, kUnexpectedMarker},
        {"RST0 between segments", afterStart({0xFF, 0xD0}), Step::Init, kUnexpectedMarker},
        {"JPG between segments", afterStart({0xFF, 0xC8}), Step::Init, kUnexpectedMarker},
        {"256 Huffman codes", JpegBuilder().soi().segment(0xC4, huffmanPayload(0x00, codes256, 0)).bytes(), Step::Init,
         kTooManyHuffmanCodes},
        {"Huffman slot 8", JpegBuilder().soi().segment(0xC4, huffmanPayload(0x14, noCodes, 0)).bytes(), Step::Init,
         kBadHuffmanSlot},
        {"DHT shorter than its table", shortHuffmanSegment(), Step::Init, kShortHuffmanSegment},
        {"DHT length 1", afterStart({0xFF, 0xC4, 0, 1}), Step::Init, kShortHuffmanSegment},
        {"DQT length 1", afterStart({0xFF, 0xDB, 0, 1}), Step::Init, kShortQuantisationSegment},
        {"quantisation table id 4", JpegBuilder().soi().dqt(4, 1).bytes(), Step::Init, kBadQuantisationId},
        {"DQT shorter than its table", shortQuantisationSegment(), Step::Init, kShortQuantisationTable},
        {"data ends inside a DQT", cutInsideQuantisationTable(), Step::Init, kHeaderDataEnds},
        {"data ends before the frame", afterStart({0xFF, 0xFE, 0, 3, 'x'}), Step::Init, kHeaderDataEnds},

        {"four components (CMYK)", turboCompressCmyk(16, 16), Step::Begin, kBadComponentCount},
        {"two components", header({{1, 1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}}).bytes(), Step::Begin, kBadComponentCount},
        {"chroma sampled 2x1", header({{1, 2, 1, 0, 0, 0}, {2, 2, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}).bytes(),
         Step::Begin, kBadSampling},
        {"luminance 4x1", synthetic(64, 16, TJSAMP_411), Step::Begin, kBadSampling},
        {"grey sampled 0x1", header({{1, 0, 1, 0, 0, 0}}).bytes(), Step::Begin, kZeroSampling},
        {"image ends before the scan", header(kGrey).eoi().bytes(), Step::Begin, kUnexpectedMarker},
        {"data ends before the scan", header(kGrey).bytes(), Step::Begin, kHeaderDataEnds},
        {"scan length off", header(kGrey).segment(0xDA, {1, 1, 0, 0, 63}).bytes(), Step::Begin, kBadScanLength},
        {"scan of no component", header(kGrey).segment(0xDA, {0, 0, 63, 0}).bytes(), Step::Begin, kBadScanLength},
        {"scan names a missing component", header(kGrey).sos({{9, 1, 1, 0, 0, 0}}).bytes(), Step::Begin,
         kUnknownScanComponent},
        {"scan lists a component twice", header(colour11).sos({colour11[0], colour11[0], colour11[1]}).bytes(),
         Step::Begin, kComponentListedTwice},
        {"first scan holds luminance only", header(colour22).sos({colour22[0]}).bytes(), Step::Begin,
         kScanMissesComponents},
        {"DC table 4", header(kGrey).sos({{1, 1, 1, 0, 4, 0}}).bytes(), Step::Begin, kDcTableAboveThree},
        {"AC table 4", header(kGrey).sos({{1, 1, 1, 0, 0, 4}}).bytes(), Step::Begin, kAcTableAboveThree},
        {"Huffman table never defined", header(kGrey).sos({{1, 1, 1, 0, 1, 0}}).bytes(), Step::Begin,
         kUndefinedHuffmanTable},
        {"three codes of one bit", withDcCounts(overfull), Step::Begin, kHuffmanCodesOverflow},
        {"codes needing 261 tree nodes", withDcCounts(deepTree), Step::Begin, kTooManyHuffmanNodes},
        {"quantisation id 5", header({{1, 1, 1, 5, 0, 0}}).sos(kGrey).bytes(), Step::Begin, kQuantisationIdAboveThree},
        {"quantisation table never defined", header({{1, 1, 1, 2, 0, 0}}).sos(kGrey).bytes(), Step::Begin,
         kUndefinedQuantisationTable},
        {"progressive, AC first", header(kGrey, 0xC2).sos(kGrey, 1, 5, 0).bytes(), Step::Begin, kNotDcFirstScan},
        {"progressive, refinement first", header(kGrey, 0xC2).sos(kGrey, 0, 0, 0x10).bytes(), Step::Begin,
         kNotDcFirstScan},
        {"progressive, luminance DC alone", header(colour11, 0xC2).sos({colour11[0]}, 0, 0, 0).bytes(), Step::Begin,
         kScanMissesComponents},
        // A few hundred bytes that claim the largest picture: not a bit for each block.
        {"65535 x 65535 in 300 bytes", header(kGrey, 0xC0, 65535, 65535).sos(kGrey).raw(Bytes(300, 0)).eoi().bytes(),
         Step::Begin, kTooLittleCodedData},
        {"16 x 16 without coded data", header(kGrey).sos(kGrey).bytes(), Step::Begin, kTooLittleCodedData},

        {"DC category 16", dcCategorySixteen(), Step::Rows, kDcCategoryAboveFifteen},
    };
    for (const Case& c : cases) {
        DecodeRun run = runDecoder(c.file);
        EXPECT_EQ(run.errorCode, c.code) << c.name;
        EXPECT_STRNE(jpeg_error_text(run.errorCode), kUnknownErrorText) << c.name;
        switch (c.step) {
            case Step::Init:
                EXPECT_EQ(run.initError, c.code) << c.name;
                break;
            case Step::Begin:
                EXPECT_EQ(run.initError, 0) << c.name;
                EXPECT_EQ(run.beginResult, -1) << c.name;
                break;
            case Step::Rows:
                EXPECT_EQ(run.beginResult, 0) << c.name;
                EXPECT_TRUE(run.hasPixels) << c.name;
                break;
        }
    }
}

// Messages name the error: every code of the table has a text of its own.
TEST(JpegDecoder, EveryErrorCodeHasItsText) {
    std::set<int32_t> codes;
    std::set<std::string> texts;
    for (const Description& description : kDescriptions) {
        SCOPED_TRACE(description.code);
        EXPECT_LT(description.code, 0);
        EXPECT_TRUE(codes.insert(description.code).second) << "code listed twice";
        EXPECT_TRUE(texts.insert(description.text).second) << "text listed twice";
        EXPECT_STREQ(jpeg_error_text(description.code), description.text);
        EXPECT_STRNE(description.text, kUnknownErrorText);
    }
    EXPECT_STREQ(jpeg_error_text(-1), kUnknownErrorText);
}

// Restart markers RST0-RST7 follow each interval in cyclic order; the pixels are those of the
// same picture without them.
TEST(JpegDecoder, RestartMarkers) {
    std::vector<int> dc;
    for (int i = 0; i < 40; ++i) dc.push_back(dcForSample(30 + i * 5));
    const DecodeRun plain = runDecoder(greyPictureWithDc(160, 16, dc));
    ASSERT_EQ(plain.errorCode, 0);
    for (int interval : {1, 3, 20, 40, 100}) {
        DecodeRun run = runDecoder(greyPictureWithDc(160, 16, dc, interval));
        EXPECT_EQ(run.errorCode, 0) << "interval " << interval;
        EXPECT_EQ(run.pixels, plain.pixels) << "interval " << interval;
    }
    // The second and last interval (the second row) announces itself as RST1 instead of RST0:
    // no interval is left for a lost one, so it is the next.
    Bytes outOfOrder = greyPictureWithDc(160, 16, dc, 20);
    for (size_t i = codedDataStart(outOfOrder); i + 1 < outOfOrder.size(); ++i) {
        if (outOfOrder[i] == 0xFF && outOfOrder[i + 1] == decode::jpeg_marker::kRst0)
            outOfOrder[i + 1] = decode::jpeg_marker::kRst0 + 1;
    }
    DecodeRun renumbered = expectSameAsPlain(outOfOrder, "RST1 for RST0");
    EXPECT_EQ(renumbered.errorCode, 0);
    EXPECT_EQ(renumbered.pixels, plain.pixels);
    // Bytes before the marker are passed over, however many.
    for (int junk : {1000, 1600, 20000}) {
        Bytes padded = greyPictureWithDc(160, 16, dc, 20);
        const uint8_t firstRestart[] = {0xFF, decode::jpeg_marker::kRst0};
        auto marker = std::search(padded.begin(), padded.end(), std::begin(firstRestart), std::end(firstRestart));
        padded.insert(marker, size_t(junk), 0x11);
        DecodeRun run = expectSameAsPlain(padded, std::to_string(junk) + " bytes before the marker");
        EXPECT_EQ(run.errorCode, 0) << junk << " bytes before the marker";
        EXPECT_EQ(run.pixels, plain.pixels) << junk << " bytes before the marker";
    }
    // No marker at all where one is due: the first interval (row) is kept, the second is grey.
    Bytes missing = greyPictureWithDc(160, 16, dc);
    missing.insert(missing.begin() + 2, {0xFF, decode::jpeg_marker::kDri, 0, 4, 0, 20});
    DecodeRun unmarked = expectSameAsPlain(missing, "no restart markers");
    EXPECT_EQ(unmarked.errorCode, 0);
    ASSERT_EQ(unmarked.pixels.size(), plain.pixels.size());
    EXPECT_TRUE(std::equal(plain.pixels.begin(), plain.pixels.begin() + 20 * 3, unmarked.pixels.begin()));
    EXPECT_EQ(std::vector<uint8_t>(unmarked.pixels.begin() + 20 * 3, unmarked.pixels.end()),
              std::vector<uint8_t>(20 * 3, 128));
}

namespace {

// A 4:2:0 picture of 8 x 2 MCUs in eight restart intervals of two MCUs, no block grey, and where
// its markers lie.
struct RestartPicture {
    static constexpr int kMcusPerRow = 8;
    static constexpr int kInterval = 2;
    static constexpr int kIntervals = 8;
    Bytes jpeg;
    std::vector<size_t> markers;  // markers[i]: the 0xFF of the RSTn that ends interval i
    size_t codedDataEnd = 0;      // the 0xFF of EOI

    RestartPicture() {
        DcPicture layout{16 * kMcusPerRow, 32, colour(2, 2), kInterval};
        jpeg = dcPicture(layout, [](int mcu, int block) {
            if (block < 4) return dcForSample(30 + (mcu * 4 + block) * 3);
            return dcForSample(block == 4 ? 90 + mcu : 170 - mcu);
        });
        for (size_t i = codedDataStart(jpeg); i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && decode::jpeg_marker::isRestart(jpeg[i + 1])) markers.push_back(i);
        }
        codedDataEnd = jpeg.size() - 2;
    }

    // Halfway through the coded data of interval i.
    size_t middleOf(int interval) const {
        size_t begin = interval == 0 ? codedDataStart(jpeg) : markers[size_t(interval - 1)] + 2;
        size_t end = interval < kIntervals - 1 ? markers[size_t(interval)] : codedDataEnd;
        return (begin + end) / 2;
    }

    // The interval an output pixel of this picture belongs to.
    static int intervalAt(int x, int y) { return ((y / 2) * kMcusPerRow + x / 2) / kInterval; }
};

Bytes withoutBytes(Bytes bytes, size_t from, size_t to) {
    bytes.erase(bytes.begin() + long(from), bytes.begin() + long(to));
    return bytes;
}

Bytes withByte(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

Bytes withInserted(Bytes bytes, size_t at, const Bytes& inserted) {
    bytes.insert(bytes.begin() + long(at), inserted.begin(), inserted.end());
    return bytes;
}

}  // namespace

// Damaged coded data in a file with restart intervals costs only the intervals it hits: decoding
// goes on at the next restart marker, whose number tells how many intervals were lost, and those
// stay grey. No error, as for a file cut short without restart intervals.
TEST(JpegDecoder, DamagedRestartIntervalsAreLostAlone) {
    enum : char { Intact = 'i', Grey = 'g', Damaged = 'd' };
    const RestartPicture picture;
    ASSERT_EQ(picture.markers.size(), size_t(RestartPicture::kIntervals - 1));
    const DecodeRun undamaged = runDecoder(picture.jpeg);
    ASSERT_EQ(undamaged.errorCode, 0);
    const Bytes& jpeg = picture.jpeg;
    const auto& markers = picture.markers;
    struct Case {
        const char* name;
        Bytes file;
        const char* intervals;  // what each of the eight intervals shows
    };
    const Case cases[] = {
        {"cut inside interval 5", Bytes(jpeg.begin(), jpeg.begin() + long(picture.middleOf(5))), "iiiiidgg"},
        {"cut just before RST3", Bytes(jpeg.begin(), jpeg.begin() + long(markers[3])), "iiiigggg"},
        {"gap from interval 2 into interval 4", withoutBytes(jpeg, picture.middleOf(2), picture.middleOf(4)),
         "iidggiii"},
        {"gap of the whole of interval 6 and its marker", withoutBytes(jpeg, markers[5], markers[6]), "iiiiiigi"},
        {"RST3 overwritten", withByte(jpeg, markers[3] + 1, 0x00), "iiiigiii"},
        {"RST3 turned into a reserved code", withByte(jpeg, markers[3] + 1, 0x4A), "iiiigiii"},
        {"a marker in place of interval 1's data", withInserted(jpeg, picture.middleOf(1), {0xFF, 0x4A}),
         "idiiiiii"},
        {"EOI in interval 3", withInserted(jpeg, picture.middleOf(3), {0xFF, decode::jpeg_marker::kEoi}), "iiidgggg"},
        {"1600 bytes of junk before RST0", withInserted(jpeg, markers[0], Bytes(1600, 0x11)), "iiiiiiii"},
        {"fill bytes before RST1", withInserted(jpeg, markers[1], Bytes(40, 0xFF)), "iiiiiiii"},
        // The last marker says four intervals were lost, but only one is left: it is the next.
        {"RST6 numbered RST2", withByte(jpeg, markers[6] + 1, decode::jpeg_marker::kRst0 + 2), "iiiiiiii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeRun run = expectSameAsPlain(c.file, c.name);
        ASSERT_EQ(run.errorCode, 0);
        ASSERT_EQ(run.pixels.size(), undamaged.pixels.size());
        for (int y = 0; y < run.height; ++y) {
            for (int x = 0; x < run.width; ++x) {
                char shows = c.intervals[RestartPicture::intervalAt(x, y)];
                if (shows == Intact) {
                    ASSERT_EQ(pixelAt(run, x, y), pixelAt(undamaged, x, y)) << x << ", " << y;
                } else if (shows == Grey) {
                    ASSERT_EQ(pixelAt(run, x, y), (std::vector<int>{128, 128, 128})) << x << ", " << y;
                }
            }
        }
    }
}

TEST(JpegDecoder, ProgressivePicturesGiveTheirFirstDcScan) {
    const Bytes baseline = synthetic(120, 80, TJSAMP_420, 90);
    const Bytes progressive = synthetic(120, 80, TJSAMP_420, 90, TJFLAG_PROGRESSIVE);
    DecodeRun fromBaseline = runDecoder(baseline);
    DecodeRun fromProgressive = runDecoder(progressive);
    ASSERT_EQ(fromProgressive.errorCode, 0);
    ASSERT_EQ(fromProgressive.pixels.size(), fromBaseline.pixels.size());
    // The first DC scan leaves out the lowest bit of each quantised DC: a step of one
    // quantiser (here 3 or 4 before dividing by 8) at most, more after colour conversion.
    int largest = 0;
    for (size_t i = 0; i < fromBaseline.pixels.size(); ++i)
        largest = std::max(largest, std::abs(fromBaseline.pixels[i] - fromProgressive.pixels[i]));
    EXPECT_LE(largest, 3);
}

TEST(JpegDecoder, LifecycleCallsAreHarmlessWhenRepeated) {
    const Bytes jpeg = synthetic(40, 24, TJSAMP_422);
    decode::JpegDecoderStream stream(int32_t(jpeg.size()), jpeg.data());
    decode::jpeg_decoder decoder;
    int32_t width = 0, height = 0;
    EXPECT_EQ(decoder.decode_rgb(width, height), nullptr) << "nothing before begin";
    decoder.init(&stream);
    ASSERT_EQ(decoder.error_code(), 0);
    ASSERT_EQ(decoder.begin(), 0);
    const uint8_t* position = decoder.in_position;
    EXPECT_EQ(decoder.begin(), 0);
    EXPECT_EQ(decoder.in_position, position) << "a second begin reads nothing";
    std::unique_ptr<uint8_t[]> pixels(decoder.decode_rgb(width, height));
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(pixels.get(), pixels.get() + 45), runDecoder(jpeg).pixels);
    EXPECT_EQ(decoder.decode_rgb(width, height), nullptr) << "the rows are all decoded";
    decoder.release();
    decoder.release();
    EXPECT_EQ(decoder.decode_rgb(width, height), nullptr);

    // An error stays: begin refuses to run after a failed init.
    const Bytes bad{0xFF, 0xD8, 0xFF, 0xC3};
    decode::JpegDecoderStream badStream(int32_t(bad.size()), bad.data());
    decoder.init(&badStream);
    EXPECT_NE(decoder.error_code(), 0);
    EXPECT_EQ(decoder.begin(), -1);
    decoder.release();
}

// A block kept from an earlier picture gives the same thumbnail as a fresh one, the rows an error
// leaves undecoded zero rather than the earlier picture's; a block too small is replaced.
TEST(JpegDecoder, ThumbnailsDecodedIntoAKeptBlockMatchFreshOnes) {
    Bytes cut = synthetic(320, 240, TJSAMP_420);
    cut.resize(cut.size() / 2);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"whole picture", synthetic(200, 120, TJSAMP_422)},
        {"cut short in the coded data", cut},
        {"DC category 16, no row decoded", dcCategorySixteen()},
    };
    for (const auto& c : cases) {
        const DecodeRun fresh = runDecoder(c.file);
        ASSERT_TRUE(fresh.hasPixels) << c.name;
        for (size_t blockBytes : {fresh.pixels.size() + 100, fresh.pixels.size() / 2}) {
            decode::ThumbnailStore store{std::unique_ptr<uint8_t[]>(new uint8_t[blockBytes]), blockBytes};
            std::memset(store.pixels.get(), 0x5A, blockBytes);
            const uint8_t* block = store.pixels.get();
            decode::DecodedThumbnail kept = decode::decodeThumbnail(c.file.data(), int32_t(c.file.size()), &store);
            ASSERT_TRUE(kept.pixels) << c.name;
            EXPECT_EQ(kept.errorCode, fresh.errorCode) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(kept.pixels.get(), kept.pixels.get() + fresh.pixels.size()), fresh.pixels)
                << c.name << ", block of " << blockBytes;
            const bool fits = blockBytes >= fresh.pixels.size();
            EXPECT_EQ(kept.pixels.get() == block, fits) << c.name;
            EXPECT_FALSE(store.pixels) << "lent with the thumbnail, or replaced by its new block";
            EXPECT_EQ(store.bytes, fits ? blockBytes : fresh.pixels.size()) << c.name;
        }
    }
}

// The record holds no variable-size buffer, so it stays small enough for any caller's stack.
TEST(JpegDecoder, RecordIsSmall) { EXPECT_LT(sizeof(decode::jpeg_decoder), size_t(16 * 1024)); }
