// The thumbnails against libjpeg-turbo's own decoding at one eighth of the same files.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>

#include "decode_helpers.h"
#include "support/test_support.h"
#include "turbo_pictures.h"

using namespace jpeg_test;

namespace {

// Rounding in the DC scaling and the colour conversion: libjpeg-turbo's result may differ by
// this much in each channel when it too takes chroma as one value per block.
constexpr int kRoundingTolerance = 3;
// In 4:2:0 libjpeg-turbo rebuilds each chroma block as 2 x 2 values instead of its mean alone,
// so single pixels differ widely at coloured edges; the means of 2 x 2 pixels stay close.
constexpr double kMeanTolerance = 1.5;
constexpr int kTwoByTwoTolerance = 16;

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference compare(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs) {
    Difference difference;
    for (size_t i = 0; i < ours.size(); ++i) {
        int d = std::abs(int(ours[i]) - int(theirs[i]));
        difference.mean += d;
        difference.largest = std::max(difference.largest, d);
    }
    difference.mean /= double(std::max<size_t>(1, ours.size()));
    return difference;
}

// Each channel's mean over 2 x 2 pixels (an odd last row or column left out).
std::vector<uint8_t> twoByTwoMeans(const std::vector<uint8_t>& bgr, int width, int height) {
    std::vector<uint8_t> means;
    for (int y = 0; y + 1 < height; y += 2) {
        for (int x = 0; x + 1 < width; x += 2) {
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int dx, int dy) { return bgr[(size_t(y + dy) * width + x + dx) * 3 + c]; };
                means.push_back(uint8_t((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4));
            }
        }
    }
    return means;
}

void expectCloseToTurbo(const Bytes& jpeg, const std::string& label) {
    SCOPED_TRACE(label);
    DecodeRun ours = runDecoder(jpeg);
    TurboThumbnail theirs = turboEighth(jpeg);
    ASSERT_TRUE(theirs.ok);
    ASSERT_EQ(ours.errorCode, 0);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    if (theirs.subsampling != TJSAMP_420) {
        EXPECT_LE(compare(ours.pixels, theirs.bgr).largest, kRoundingTolerance);
        return;
    }
    Difference means = compare(twoByTwoMeans(ours.pixels, ours.width, ours.height),
                               twoByTwoMeans(theirs.bgr, theirs.width, theirs.height));
    EXPECT_LE(means.mean, kMeanTolerance);
    EXPECT_LE(means.largest, kTwoByTwoTolerance);
}

}  // namespace

TEST(TurboComparison, FixturePhotos) {
    REQUIRE_FIXTURE_PHOTOS();
    for (const std::string& path : test_support::fixturePhotos())
        expectCloseToTurbo(test_support::readFile(path), path);
}

TEST(TurboComparison, SyntheticPictures) {
    const auto bgr = syntheticPicture(333, 222, 9);
    for (int subsampling : {TJSAMP_444, TJSAMP_422, TJSAMP_420, TJSAMP_440, TJSAMP_GRAY})
        expectCloseToTurbo(turboCompress(bgr, 333, 222, subsampling, 85), "subsampling " + std::to_string(subsampling));
}
