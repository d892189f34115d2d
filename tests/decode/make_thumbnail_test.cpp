// Thumbnail creation: what an entry holds after makeThumbnail, for pictures good and bad.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>

#include "browser/make_thumbnail.h"
#include "decode_helpers.h"
#include "turbo_pictures.h"

using browser::makeThumbnail;
using catalog::FileEntry;

using namespace jpeg_test;

namespace {

// An entry holding the file as indexing reads it: the bytes, then the padding.
void setFileData(FileEntry& entry, const Bytes& file, uint8_t padding = 0) {
    // fileSize counts the file's own bytes only, so the padding that follows them lies outside the
    // size makeThumbnail is given.
    entry.fileSize = int32_t(file.size());
    entry.fileData.reset(new uint8_t[file.size() + FileEntry::kFileDataPadding]);
    std::copy(file.begin(), file.end(), entry.fileData.get());
    // new leaves the bytes unset, so the padding gets a known value; a test picks another one to
    // see whether it has any effect.
    std::memset(entry.fileData.get() + file.size(), padding, FileEntry::kFileDataPadding);
}

// The seed and quality are fixed, so the same size and subsampling give the same file in every
// run.
Bytes picture(int width, int height, int subsampling) {
    return turboCompress(syntheticPicture(width, height, 3), width, height, subsampling, 90);
}

}  // namespace

TEST(MakeThumbnail, DecodedFlagAndPicture) {
    Bytes outOfOrder = greyPictureWithDc(32, 16, std::vector<int>(8, 100), 4);
    // Turns RST0 into RST5, a number that would mean more lost intervals than this small picture
    // has. The bound i + 1 < size() also holds for an empty vector, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < outOfOrder.size(); ++i) {
        if (outOfOrder[i] == 0xFF && outOfOrder[i + 1] == 0xD0) outOfOrder[i + 1] = 0xD5;
    }
    // As phones write them: restart markers, here every row of 8 MCUs; cut in its coded data.
    Bytes restartsCut = greyPictureWithDc(64, 64, std::vector<int>(64, 100), 8);
    restartsCut.resize(restartsCut.size() - 30);
    Bytes cut = picture(640, 480, TJSAMP_420);
    cut.resize(cut.size() / 2);
    struct Case {
        const char* name;
        Bytes file;
        bool decoded;
        bool hasPicture;
        int width, height;
    };
    // A side is an eighth of the picture's, rounded up: 9 gives 2 and 750 gives 94. Damage in the
    // coded data still leaves a thumbnail of full size, while a file refused outright leaves no
    // picture and the flag false.
    const Case cases[] = {
        {"9 x 9 colour", picture(9, 9, TJSAMP_420), true, true, 2, 2},
        {"2048 x 1536", picture(2048, 1536, TJSAMP_422), true, true, 256, 192},
        {"1000 x 750 grey", picture(1000, 750, TJSAMP_GRAY), true, true, 125, 94},
        {"cut short in the coded data", cut, true, true, 80, 60},
        {"restart marker out of order", outOfOrder, true, true, 4, 2},
        {"restart intervals, cut short", restartsCut, true, true, 8, 8},
        {"PNG named .jpg",
         {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
         false,
         false,
         0,
         0},
        {"four components", turboCompressCmyk(16, 16), false, false, 0, 0},
        {"empty", {}, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileEntry entry;
        setFileData(entry, c.file);
        makeThumbnail(entry);
        EXPECT_EQ(entry.thumbnailMade, c.decoded);
        // ASSERT ends the test here on a mismatch, so the lines below never go through a null
        // picture.
        ASSERT_EQ(entry.picture != nullptr, c.hasPicture);
        if (!entry.picture) continue;
        const common::PixelBuffer& thumbnail = *entry.picture;
        EXPECT_EQ(thumbnail.width, c.width);
        EXPECT_EQ(thumbnail.height, c.height);
        // Rows follow each other without gaps; the comparison of all pixels in one run further
        // down depends on that.
        EXPECT_EQ(thumbnail.stride, c.width * 3);
        EXPECT_EQ(thumbnail.bytesPerPixel, 3);
        EXPECT_TRUE(thumbnail.owns);
        if (c.decoded) {
            DecodeRun run = runDecoder(c.file);
            // The thumbnail must hold the decoder's own bytes in the same channel order, for cut
            // and damaged files too.
            EXPECT_TRUE(std::equal(run.pixels.begin(), run.pixels.end(), thumbnail.pixels));
        }
    }
}

TEST(MakeThumbnail, GreyPictureGivesEqualBytes) {
    FileEntry entry;
    setFileData(entry, picture(64, 40, TJSAMP_GRAY));
    makeThumbnail(entry);
    ASSERT_TRUE(entry.thumbnailMade);
    const common::PixelBuffer& thumbnail = *entry.picture;
    for (int64_t i = 0; i < thumbnail.byteCount(); i += 3) {
        ASSERT_EQ(thumbnail.pixels[i], thumbnail.pixels[i + 1]);
        ASSERT_EQ(thumbnail.pixels[i], thumbnail.pixels[i + 2]);
    }
}

// Only fileSize bytes are decoded: the padding behind a cut file does not change its thumbnail.
TEST(MakeThumbnail, PaddingIsNotRead) {
    // Cutting to two thirds makes the coded data end early, where a reader that ignored fileSize
    // would go on into the padding.
    Bytes cut = picture(200, 120, TJSAMP_444);
    cut.resize(cut.size() * 2 / 3);
    FileEntry zeros, ones;
    setFileData(zeros, cut, 0x00);
    setFileData(ones, cut, 0x5A);
    makeThumbnail(zeros);
    makeThumbnail(ones);
    ASSERT_TRUE(zeros.picture && ones.picture);
    // Both entries hold the same file, so one byte count serves for both pictures.
    EXPECT_EQ(0, std::memcmp(zeros.picture->pixels, ones.picture->pixels, size_t(zeros.picture->byteCount())));
}

// A size without data behind it: makeThumbnail must not take a positive fileSize as proof that
// there are bytes to read.
TEST(MakeThumbnail, EntryWithoutFileData) {
    FileEntry entry;
    entry.fileSize = 5000;
    makeThumbnail(entry);
    EXPECT_FALSE(entry.thumbnailMade);
    EXPECT_EQ(entry.picture, nullptr);
}
