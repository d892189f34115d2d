// The decoder's wide tables and 64-bit reader against the plain decoding of the coded data, on
// varied pictures and on damaged ones: the same error code and the same bytes every time.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <random>

#include "decode/jpeg_markers.h"
#include "decode_helpers.h"
#include "jpeg_builder.h"
#include "support/test_support.h"
#include "turbo_pictures.h"

using namespace jpeg_test;

namespace {

// One picture shape for the random blocks. In each component the first three numbers are the id
// and the horizontal and vertical sampling factors.
struct Layout {
    const char* name;
    int width, height;
    std::vector<Component> components;
};

// DamagedPictures picks entries by index, so a new layout belongs at the end. Several sizes leave
// partly filled MCUs at the edges: 4:2:0 at 88 x 40 has MCUs of 16 x 16, which makes 5.5 by 2.5,
// coded as 6 by 3. The RGB entry differs from 4:4:4 in its component ids, which are letters.
const Layout kLayouts[] = {
    {"grey", 72, 40, {{1, 1, 1, 0, 0, 0}}},
    {"4:4:4", 40, 40, {{1, 1, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}},
    {"4:2:2", 56, 24, {{1, 2, 1, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}},
    {"4:4:0", 24, 56, {{1, 1, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}},
    {"4:2:0", 88, 40, {{1, 2, 2, 0, 0, 0}, {2, 1, 1, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}},
    {"RGB", 40, 24, {{'R', 1, 1, 0, 0, 0}, {'G', 1, 1, 0, 0, 0}, {'B', 1, 1, 0, 0, 0}}},
};

// Random blocks through the given AC table: long codes, runs of sixteen zeros, blocks that run
// past coefficient 63, restart markers every restartInterval MCUs.
Bytes randomBlockPicture(const Layout& layout, const HuffmanTable& acTableUsed, int restartInterval, uint32_t seed) {
    JpegBuilder builder;
    // The headers must announce the same tables that the codes below are derived from, or the
    // coded bits would mean something else to the decoder.
    builder.soi().dqt(0, 3).dht(0, 0, dcTable()).dht(1, 0, acTableUsed);
    builder.sof(decode::jpeg_marker::kSof0, layout.width, layout.height, layout.components);
    if (restartInterval > 0) builder.dri(restartInterval);
    builder.sos(layout.components);
    std::mt19937 random(seed);
    auto dc = huffmanCodes(dcTable());
    auto ac = huffmanCodes(acTableUsed);
    BitWriter writer;
    const int blocks = int(mcuBlockComponents(layout.components).size());
    const int mcus = mcuCount(layout.width, layout.height, layout.components);
    for (int mcu = 0; mcu < mcus; ++mcu) {
        // The marker number cycles through eight: with an interval of 5, MCU 5 is preceded by
        // RST0, MCU 40 by RST7 and MCU 45 by RST0 again. None precedes the first MCU.
        if (restartInterval > 0 && mcu > 0 && mcu % restartInterval == 0)
            writer.marker(uint8_t(decode::jpeg_marker::kRst0 + (mcu / restartInterval - 1) % 8));
        // Differences only: the predictions wander, which the decoder must take in its stride.
        for (int b = 0; b < blocks; ++b) putBlock(writer, dc, ac, randomBlock(random, 11, ac));
    }
    // Bits still pending are not yet in the writer's bytes, so the last byte must be filled before
    // they are taken.
    writer.padWithOnes();
    return builder.raw(writer.bytes()).eoi().bytes();
}

// Damaged copies: cut short at many points, bytes of the coded data overwritten (0xFF and
// restart markers among them), stuffed 0xFF 0x00 pairs put in, and random bytes in place of all
// the coded data.
std::vector<Bytes> damagedCopies(const Bytes& jpeg, uint32_t seed) {
    std::vector<Bytes> copies;
    std::mt19937 random(seed);
    const size_t start = codedDataStart(jpeg);
    // The headers are cut at every byte, the coded data only at about forty steps per file length.
    // A file of 4000 bytes whose data starts at 600 gives 600 header cuts, the empty file among
    // them, and then one cut every 100 bytes.
    const size_t step = std::max<size_t>(1, jpeg.size() / 40);
    for (size_t length = 0; length < jpeg.size(); length += (length < start ? 1 : step))
        copies.emplace_back(jpeg.begin(), jpeg.begin() + long(length));
    // With no coded data there is nothing to overwrite, and the remainders below would divide by
    // zero.
    if (start >= jpeg.size()) return copies;
    const uint8_t replacements[] = {0xFF, 0x00, 0xD0, 0xD3, 0xD9, 0x5A};
    for (int i = 0; i < 40; ++i) {
        Bytes copy = jpeg;
        // One to four bytes are changed. Even copies draw from the list and odd ones take random
        // bytes: copy 6 gets three listed bytes, copy 7 four random ones.
        for (int change = 0; change < 1 + i % 4; ++change) {
            size_t at = start + random() % (jpeg.size() - start);
            copy[at] = (i % 2) ? uint8_t(random()) : replacements[random() % 6];
        }
        copies.push_back(std::move(copy));
    }
    for (int i = 0; i < 60; ++i) {
        Bytes copy = jpeg;
        size_t at = start + random() % (jpeg.size() - start);
        // Within coded data such a pair stands for a single 0xFF data byte, so the decoder meets
        // eight extra bits and what follows falls out of step.
        copy.insert(copy.begin() + long(at), {0xFF, 0x00});
        copies.push_back(std::move(copy));
    }
    Bytes garbage(jpeg.begin(), jpeg.begin() + long(start));
    // The end marker is overwritten too; the headers and the file's length stay as they were.
    for (size_t i = start; i < jpeg.size(); ++i) garbage.push_back(uint8_t(random()));
    copies.push_back(std::move(garbage));
    return copies;
}

}  // namespace

TEST(DecoderEquivalence, PicturesFromLibjpegTurbo) {
    const int subsamplings[] = {TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_440, TJSAMP_GRAY};
    for (int subsampling : subsamplings) {
        for (int quality : {20, 75, 95, 100}) {
            for (int flags : {0, TJFLAG_PROGRESSIVE}) {
                // 64 x 48 fills whole MCUs in all of these subsamplings; 203 x 131 leaves partial
                // ones at the right and bottom edges.
                for (auto [width, height] : {std::pair{64, 48}, std::pair{203, 131}}) {
                    std::string label = "subsampling " + std::to_string(subsampling) + " quality " +
                                        std::to_string(quality) + (flags ? " progressive " : " ") +
                                        std::to_string(width) + "x" + std::to_string(height);
                    auto bgr = syntheticPicture(width, height, uint32_t(quality + subsampling));
                    Bytes jpeg = turboCompress(bgr, width, height, subsampling, quality, flags);
                    DecodeRun run = expectSameAsPlain(jpeg, label);
                    // Agreement alone would also hold if both decodings failed alike, so an
                    // undamaged picture must decode without error.
                    EXPECT_EQ(run.errorCode, 0) << label;
                }
            }
        }
    }
}

TEST(DecoderEquivalence, RandomBlocksWithEveryKindOfCode) {
    const std::pair<const char*, HuffmanTable> tables[] = {
        {"baseline table", acTable()}, {"crowded table", crowdedAcTable()}, {"skewed table", skewedAcTable()}};
    // The seed rises with each picture, so the 54 combinations get different blocks, yet every run
    // of the test repeats the same ones.
    uint32_t seed = 1;
    for (const auto& [tableName, table] : tables) {
        for (const Layout& layout : kLayouts) {
            for (int restartInterval : {0, 1, 5}) {
                std::string label =
                    std::string(tableName) + " " + layout.name + " restart " + std::to_string(restartInterval);
                DecodeRun run = expectSameAsPlain(randomBlockPicture(layout, table, restartInterval, seed++), label);
                EXPECT_EQ(run.errorCode, 0) << label;
            }
        }
    }
}

TEST(DecoderEquivalence, DamagedPictures) {
    std::vector<std::pair<std::string, Bytes>> pictures;
    pictures.emplace_back("4:2:0 restart 2", randomBlockPicture(kLayouts[4], acTable(), 2, 77));
    pictures.emplace_back("grey crowded restart 1", randomBlockPicture(kLayouts[0], crowdedAcTable(), 1, 78));
    pictures.emplace_back("4:2:2 no restart", randomBlockPicture(kLayouts[2], acTable(), 0, 79));
    pictures.emplace_back("4:4:0 skewed", randomBlockPicture(kLayouts[3], skewedAcTable(), 3, 80));
    auto bgr = syntheticPicture(96, 64, 5);
    pictures.emplace_back("libjpeg-turbo 4:2:0", turboCompress(bgr, 96, 64, TJSAMP_420, 90));
    pictures.emplace_back("libjpeg-turbo progressive", turboCompress(bgr, 96, 64, TJSAMP_444, 90, TJFLAG_PROGRESSIVE));
    uint32_t seed = 100;
    // Only agreement is asked for here: a damaged copy may fail or decode, as long as both
    // decodings do the same.
    for (const auto& [name, jpeg] : pictures) {
        std::vector<Bytes> copies = damagedCopies(jpeg, seed++);
        for (size_t i = 0; i < copies.size(); ++i)
            expectSameAsPlain(copies[i], name + ", damaged copy " + std::to_string(i));
    }
}

TEST(DecoderEquivalence, FixturePhotos) {
    REQUIRE_FIXTURE_PHOTOS();
    uint32_t seed = 500;
    for (const std::string& path : test_support::fixturePhotos()) {
        Bytes jpeg = test_support::readFile(path);
        // The run's own error code is not checked, so a photo that the decoder refuses does not
        // fail the test.
        expectSameAsPlain(jpeg, path);
        if (jpeg.size() > 200000) continue;  // the small ones are damaged too; the big ones take long
        std::vector<Bytes> copies = damagedCopies(jpeg, seed++);
        // Every third copy saves time and still reaches cut, overwritten and lengthened copies,
        // since each of those kinds lies in one long stretch of the list.
        for (size_t i = 0; i < copies.size(); i += 3)
            expectSameAsPlain(copies[i], path + ", damaged copy " + std::to_string(i));
    }
}
