// Brightness/contrast/saturation, automatic levels and exposition at the settings whose results
// are known without running the algorithm.
#include <gtest/gtest.h>

#include "test_pictures.h"
#include "transform/auto_correct.h"
#include "transform/brightness_contrast.h"
#include "transform/exposition.h"

namespace {

using reference::Picture;
using test_pictures::Pattern;

Picture adjusted(const Picture& picture, float brightness, float contrast, float saturation) {
    auto source = test_pictures::toBuffer(picture);
    auto destination = test_pictures::destinationFor(*source);
    transform::BrightnessContrast::adjust(*source, *destination, brightness, contrast, saturation);
    return test_pictures::fromBuffer(*destination);
}

Picture corrected(const Picture& picture, float strength, float colourWeight) {
    auto source = test_pictures::toBuffer(picture);
    auto destination = test_pictures::destinationFor(*source);
    transform::AutoCorrect::correct(*source, *destination, strength, colourWeight);
    return test_pictures::fromBuffer(*destination);
}

// Grey pixels of the given values, one per column.
Picture greys(const std::vector<int>& values) {
    Picture picture{int(values.size()), 1, {}};
    for (int value : values) picture.bytes.insert(picture.bytes.end(), 3, uint8_t(value));
    return picture;
}

// The defaults are not an identity: the curve's divisor is 1.01, not 1.
TEST(BrightnessContrast, DefaultsShiftTheEndsAndTheMiddle) {
    EXPECT_EQ(adjusted(greys({0, 128, 255}), 0.5f, 0.5f, 1.0f).bytes,
              greys({1, 127, 253}).bytes);
}

// The pictures hold red, green, blue: without saturation each pure colour becomes the grey of
// its share of the luma, red 0.299 and blue 0.114 of it.
TEST(BrightnessContrast, WeighsEachColourAsItIsNamed) {
    Picture colours = greys({0, 0, 0});
    const uint8_t pure[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int x = 0; x < 3; ++x)
        for (int k = 0; k < 3; ++k) colours.at(x, 0, k) = pure[x][k];
    EXPECT_EQ(adjusted(colours, 0.5f, 0.5f, 0.0f).bytes, greys({76, 148, 29}).bytes);
}

TEST(BrightnessContrast, ContrastZeroGivesFlatGrey) {
    Picture scene = test_pictures::make(Pattern::Scene, 13, 7);
    for (auto [brightness, grey] : {std::pair{0.5f, 127}, std::pair{0.0f, 0}, std::pair{1.0f, 255}}) {
        Picture expected = test_pictures::flat(13, 7, uint8_t(grey), uint8_t(grey), uint8_t(grey));
        EXPECT_EQ(adjusted(scene, brightness, 0.0f, 1.0f).bytes, expected.bytes) << brightness;
    }
}

// Slope 100 around middle grey: everything is black or white but the two lumas next to it.
TEST(BrightnessContrast, ContrastOneIsNearlyBlackAndWhite) {
    EXPECT_EQ(adjusted(greys({0, 126, 127, 128, 129, 255}), 0.5f, 1.0f, 1.0f).bytes,
              greys({0, 0, 0, 77, 255, 255}).bytes);
}

TEST(AutoCorrect, StrengthZeroCopiesThePicture) {
    Picture noise = test_pictures::make(Pattern::Noise, 40, 30);
    EXPECT_EQ(corrected(noise, 0.0f, 0.8f).bytes, noise.bytes);
}

// Below 500 pixels nothing is clipped, so low is 255 and high 0: full strength on the histogram
// levels alone turns every byte b into 255 - b.
TEST(AutoCorrect, FewerThan500PixelsInvertTheStretch) {
    Picture noise = test_pictures::make(Pattern::Noise, 20, 24);
    transform::AutoCorrect::Levels levels = transform::AutoCorrect::measure(*test_pictures::toBuffer(noise));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(levels.low[k], 255);
        EXPECT_EQ(levels.high[k], 0);
    }
    Picture inverted = noise;
    for (uint8_t& byte : inverted.bytes) byte = uint8_t(255 - byte);
    EXPECT_EQ(corrected(noise, 1.0f, 1.0f).bytes, inverted.bytes);
}

// 0.2 % of the pixels are clipped at each end of each byte position's histogram.
TEST(AutoCorrect, ClipLevelsSkipTheOuterPixels) {
    const struct {
        int pixels;
        int low[3];
        int high[3];
    } cases[] = {
        {1000, {5, 77, 100}, {100, 77, 240}},  // two pixels clipped at each end
        {999, {3, 77, 100}, {100, 77, 250}},   // one
    };
    for (const auto& c : cases) {
        Picture picture = test_pictures::flat(c.pixels, 1, 100, 77, 100);
        picture.at(0, 0, 0) = 3;
        picture.at(1, 0, 0) = 5;
        picture.at(2, 0, 2) = 250;
        picture.at(3, 0, 2) = 240;
        transform::AutoCorrect::Levels levels = transform::AutoCorrect::measure(*test_pictures::toBuffer(picture));
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(levels.low[k], c.low[k]) << c.pixels << " pixels, byte " << k;
            EXPECT_EQ(levels.high[k], c.high[k]) << c.pixels << " pixels, byte " << k;
        }
    }
}

// The darkest and brightest search weighs byte 0 as red, like the luma of the other filters.
TEST(AutoCorrect, ExtremesWeightByteZeroAsRed) {
    Picture picture = test_pictures::flat(4, 1, 40, 40, 40);
    const uint8_t pixels[4][3] = {{0, 0, 250}, {200, 0, 0}, {0, 0, 3}, {2, 0, 0}};
    for (int x = 0; x < 4; ++x)
        for (int k = 0; k < 3; ++k) picture.at(x, 0, k) = pixels[x][k];
    transform::AutoCorrect::Levels levels = transform::AutoCorrect::measure(*test_pictures::toBuffer(picture));
    EXPECT_EQ(std::vector<int>(levels.brightest, levels.brightest + 3), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(std::vector<int>(levels.darkest, levels.darkest + 3), (std::vector<int>{0, 0, 3}));

    Picture black = test_pictures::flat(3, 3, 0, 0, 0);
    levels = transform::AutoCorrect::measure(*test_pictures::toBuffer(black));
    EXPECT_EQ(std::vector<int>(levels.brightest, levels.brightest + 3), (std::vector<int>{0, 0, 0}));
}

// A byte position with a single level (hi = lo) has nothing to stretch and is kept.
TEST(AutoCorrect, SingleLevelByteStaysAsItIs) {
    Picture flat = test_pictures::flat(40, 25, 10, 20, 30);
    for (float colourWeight : {1.0f, 0.8f, 0.0f}) EXPECT_EQ(corrected(flat, 1.0f, colourWeight).bytes, flat.bytes);

    Picture scene = test_pictures::make(Pattern::Scene, 40, 25);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 40; ++x) scene.at(x, y, 1) = 99;
    Picture result = corrected(scene, 1.0f, 1.0f);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(result.at(x, y, 1), 99);
    EXPECT_NE(result.bytes, scene.bytes);
}

// Highlights 0 and shadows 0 exclude every pixel: the blur runs, the source comes out.
TEST(Exposition, NoHighlightsAndNoShadowsCopyTheSource) {
    Picture scene = test_pictures::make(Pattern::Scene, 30, 20);
    for (float correction : {0.0f, 0.25f, 1.0f}) {
        transform::Exposition exposition;
        auto source = test_pictures::toBuffer(scene);
        auto destination = test_pictures::destinationFor(*source);
        ASSERT_TRUE(exposition.apply(nullptr, *source, *destination, {0.0f, 0.0f, correction}));
        EXPECT_EQ(test_pictures::fromBuffer(*destination).bytes, scene.bytes) << correction;
        EXPECT_EQ(exposition.kernelSize, 151);
    }
}

}  // namespace
