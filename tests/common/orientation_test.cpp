#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/orientation.h"

using common::PixelBuffer;

namespace {

// A 3 x 2 picture whose pixels are numbered 0...5 row by row (all three bytes hold the number),
// stored as a camera held in each of the eight ways writes it.
std::string uprightNumbers(int32_t orientation, int32_t& width, int32_t& height) {
    PixelBuffer picture(3, 2);
    for (int i = 0; i < 6; ++i) std::memset(picture.pixels + 3 * i, i, 3);
    common::turnUpright(picture, orientation);
    width = picture.width;
    height = picture.height;
    std::string numbers;
    for (int i = 0; i < width * height; ++i) numbers += char('0' + picture.pixels[3 * i]);
    EXPECT_EQ(picture.stride, width * 3);
    return numbers;
}

// The same picture read in place, upright pixel by upright pixel, through storedSteps.
std::string numbersReadInPlace(int32_t orientation) {
    PixelBuffer picture(3, 2);
    for (int i = 0; i < 6; ++i) std::memset(picture.pixels + 3 * i, i, 3);
    const bool swapped = common::swapsSides(orientation);
    const common::StoredSteps steps = common::storedSteps(orientation, 3, 2, picture.stride);
    std::string numbers;
    for (int y = 0; y < (swapped ? 3 : 2); ++y)
        for (int x = 0; x < (swapped ? 2 : 3); ++x)
            numbers += char('0' + picture.pixels[steps.origin + x * steps.stepX + y * steps.stepY]);
    return numbers;
}

}  // namespace

// Each EXIF value must bring the stored rows upright exactly as the standard defines it.
TEST(Orientation, EveryValueStandsThePictureUpright) {
    // Stored:  0 1 2
    //          3 4 5
    struct Case {
        int32_t orientation;
        int32_t width, height;
        const char* upright;  // rows from the top, left to right
    } cases[] = {
        {0, 3, 2, "012345"},  {1, 3, 2, "012345"},  {2, 3, 2, "210543"},  {3, 3, 2, "543210"},
        {4, 3, 2, "345012"},  {5, 2, 3, "031425"},  {6, 2, 3, "304152"},  {7, 2, 3, "524130"},
        {8, 2, 3, "251403"},  {9, 3, 2, "012345"},  {-1, 3, 2, "012345"},
    };
    for (const Case& c : cases) {
        int32_t width = 0, height = 0;
        EXPECT_EQ(uprightNumbers(c.orientation, width, height), c.upright) << "orientation " << c.orientation;
        EXPECT_EQ(numbersReadInPlace(c.orientation), c.upright) << "read in place, orientation " << c.orientation;
        EXPECT_EQ(width, c.width) << "orientation " << c.orientation;
        EXPECT_EQ(height, c.height) << "orientation " << c.orientation;
    }
}

// The image view turns pixels it does not own (the toolkit's image): the copy honours the
// source's stride and leaves the source alone.
TEST(Orientation, CopyReadsPaddedRowsAndLeavesTheSource) {
    uint8_t rows[2][12] = {};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) std::memset(rows[y] + 3 * x, 10 * y + x, 3);
    PixelBuffer source(3, 2, &rows[0][0], false);
    source.stride = 12;
    PixelBuffer upright(3, 2);
    common::copyUpright(source, common::kTurnedLeft, upright);
    ASSERT_EQ(upright.width, 2);
    ASSERT_EQ(upright.height, 3);
    const uint8_t expected[] = {10, 0, 11, 1, 12, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(upright.pixels[3 * i], expected[i]) << i;
    EXPECT_EQ(rows[1][11], 0) << "padding untouched";
}

// A 160 x 120 thumbnail stored turned left becomes 120 x 160.
TEST(Orientation, QuarterTurnsExchangeTheSides) {
    PixelBuffer picture(160, 120);
    std::memset(picture.pixels, 7, size_t(picture.byteCount()));
    common::turnUpright(picture, common::kTurnedLeft);
    EXPECT_EQ(picture.width, 120);
    EXPECT_EQ(picture.height, 160);
    EXPECT_TRUE(picture.owns);
    for (int32_t v : {5, 6, 7, 8}) EXPECT_TRUE(common::swapsSides(v)) << v;
    for (int32_t v : {0, 1, 2, 3, 4, 9}) EXPECT_FALSE(common::swapsSides(v)) << v;
}
