// The blur kernel and the blur, unsharp and noise-removal filters at the settings whose results
// are known without running the algorithm.
#include <gtest/gtest.h>

#include "test_pictures.h"
#include "transform/gaussian_blur.h"
#include "transform/susan.h"
#include "transform/unsharp_mask.h"

namespace {

using reference::Picture;
using test_pictures::Pattern;

// A sum of -1 means that no total is listed; such rows still check the size, the symmetry and that
// kernelSum is the total of the weights. The sizes follow 5 x sigma + 1, truncated and made odd:
// 1.0 gives 6, then 7, and 3.5 gives 18, then 19. For sigma 1 the sum is 90 + 2 x (54 + 12 + 0) =
// 222.
TEST(GaussianBlurKernel, HasTheIntegerWeightsOfItsSigma) {
    const struct {
        float sigma;
        int size;
        int sum;
        std::vector<int32_t> head;  // the first weights from the middle outwards
        std::vector<int32_t> tail;  // the last weights toward the end
    } cases[] = {
        {10.0f, 51, 542, {22, 22, 22, 21, 21, 20, 19}, {2, 1, 1, 0}},
        {1.0f, 7, 222, {90, 54, 12, 0}, {90, 54, 12, 0}},
        {30.0f, 151, -1, {}, {}},
        {3.5f, 18 | 1, -1, {}, {}},
        {0.0f, 1, 1, {}, {}},
    };
    for (const auto& c : cases) {
        transform::GaussianBlur blur;
        blur.buildKernel(c.sigma);
        // These two must stop the test on failure, because the loop below indexes the weights up
        // to the listed size.
        ASSERT_EQ(blur.kernelSize, c.size) << c.sigma;
        ASSERT_EQ(blur.kernelWeights.size(), size_t(c.size)) << c.sigma;
        // The size is odd, so size / 2 is the index of the middle weight: 3 of 0...6 for size 7.
        int half = c.size / 2, sum = 0;
        for (int j = 0; j < c.size; ++j) {
            EXPECT_EQ(blur.kernelWeights[j], blur.kernelWeights[c.size - 1 - j]) << c.sigma;
            sum += blur.kernelWeights[j];
        }
        EXPECT_EQ(blur.kernelSum, sum) << c.sigma;
        if (c.sum >= 0) {
            EXPECT_EQ(blur.kernelSum, c.sum) << c.sigma;
        }
        // An empty list gives an empty slice, which equals it, so rows without listed weights pass
        // here. For size 7 the last four weights begin at the middle, which is why head and tail
        // are the same there.
        std::vector<int32_t> head(blur.kernelWeights.begin() + half, blur.kernelWeights.begin() + half + int(c.head.size()));
        std::vector<int32_t> tail(blur.kernelWeights.end() - int(c.tail.size()), blur.kernelWeights.end());
        EXPECT_EQ(head, c.head) << c.sigma;
        EXPECT_EQ(tail, c.tail) << c.sigma;
    }
}

// Noise differs from pixel to pixel, so any averaging would show. Size 0 gives a kernel of one
// weight, which the last check confirms.
TEST(GaussianBlur, SizeZeroReturnsTheSource) {
    Picture noise = test_pictures::make(Pattern::Noise, 21, 13);
    transform::GaussianBlur blur;
    auto source = test_pictures::toBuffer(noise);
    auto destination = test_pictures::destinationFor(*source);
    test_pictures::RecordingGauge gauge;
    ASSERT_TRUE(blur.apply(&gauge, *source, *destination, {0.0f}));
    EXPECT_EQ(test_pictures::fromBuffer(*destination).bytes, noise.bytes);
    EXPECT_EQ(blur.kernelSize, 1);
}

// The cut kernel is renormalised by the weights it keeps, so nothing darkens toward the edges,
// also where the picture is smaller than the kernel.
TEST(GaussianBlur, FlatPictureStaysFlatToItsEdges) {
    const int sizes[][2] = {{1, 1}, {3, 2}, {1, 60}, {30, 20}, {120, 7}};
    // The values stand for sigma 10, 40 and 0.4, hence kernels of 51, 201 and 3 weights. Each
    // picture has at least one side shorter than 51, so cut windows occur throughout. The three
    // channels differ, so mixing them up would show too.
    for (float size : {0.25f, 1.0f, 0.01f}) {
        for (const auto& wh : sizes) {
            Picture flat = test_pictures::flat(wh[0], wh[1], 37, 142, 250);
            transform::GaussianBlur blur;
            auto source = test_pictures::toBuffer(flat);
            auto destination = test_pictures::destinationFor(*source);
            ASSERT_TRUE(blur.apply(nullptr, *source, *destination, {size}));
            EXPECT_EQ(test_pictures::fromBuffer(*destination).bytes, flat.bytes) << size << " on " << wh[0] << "x" << wh[1];
        }
    }
}

TEST(UnsharpMask, EpsilonZeroReturnsTheSource) {
    Picture noise = test_pictures::make(Pattern::Noise, 25, 18);
    transform::UnsharpMask unsharp;
    auto source = test_pictures::toBuffer(noise);
    auto destination = test_pictures::destinationFor(*source);
    ASSERT_TRUE(unsharp.apply(nullptr, *source, *destination, {0.25f, 0.0f}));
    EXPECT_EQ(test_pictures::fromBuffer(*destination).bytes, noise.bytes);
    // 0.25 is sigma 10, and 5 x 10 + 1 = 51.
    EXPECT_EQ(unsharp.kernelSize, 51);  // the blur still ran
}

// Epsilon 1: twice the source minus the blurred value, clamped.
TEST(UnsharpMask, EpsilonOnePushesAwayFromTheBlur) {
    // 2 x 200 - 100 = 300 clamps to 255, 2 x 100 - 200 is exactly 0, and equal values stay as they
    // are.
    const struct {
        uint8_t source;
        uint8_t blurred;
        uint8_t result;
    } cases[] = {{200, 100, 255}, {100, 200, 0}, {150, 100, 200}, {50, 60, 40}, {90, 90, 90}};
    // The destination carries the blurred picture in and the sharpened one out, so it is filled
    // before the call; no blur runs here.
    common::PixelBuffer source(5, 1), destination(5, 1);
    for (int i = 0; i < 5; ++i) {
        std::fill_n(source.pixels + 3 * i, 3, cases[i].source);
        std::fill_n(destination.pixels + 3 * i, 3, cases[i].blurred);
    }
    transform::UnsharpMask::sharpen(source, destination, 1.0f);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(destination.pixels[3 * i + k], cases[i].result) << i;
}

// Gives what remains of a picture when a filter changes nothing between the two conversions.
// Truncation both ways costs a little: 37, 142, 250 becomes 122, 199, 66 and returns as 35, 141,
// 247.
Picture roundTrip(const Picture& picture) {
    auto buffer = test_pictures::toBuffer(picture);
    buffer->toYCbCr();
    buffer->fromYCbCr();
    return test_pictures::fromBuffer(*buffer);
}

// The values are radius, luminance threshold and chroma threshold on the 0...1 scale of the
// sliders. The result is checked with EXPECT because ASSERT can't be used in a function that
// returns a value.
Picture removeNoise(const Picture& picture, std::vector<float> values) {
    transform::Susan susan;
    auto source = test_pictures::toBuffer(picture);
    auto destination = test_pictures::destinationFor(*source);
    test_pictures::RecordingGauge gauge;
    EXPECT_TRUE(susan.apply(&gauge, *source, *destination, values));
    return test_pictures::fromBuffer(*destination);
}

// Where all neighbours are equal, their weighted mean is that same value, whatever the weights.
// Radius value 1.0 becomes 13, a window 41 wide, which is wider than each of these pictures, so
// borders take part as well.
TEST(Susan, FlatPictureOnlyRoundsThroughYCbCr) {
    for (auto [width, height] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{20, 20}, std::pair{40, 3}}) {
        Picture flat = test_pictures::flat(width, height, 37, 142, 250);
        for (float radius : {0.0f, 0.25f, 1.0f})
            EXPECT_EQ(removeNoise(flat, {radius, 0.3f, 0.5f}).bytes, roundTrip(flat).bytes) << width << "x" << height;
    }
}

// A speck far brighter than the luminance threshold gets no weight from its neighbours, nor
// they from it: it takes their median and they stay as they were.
TEST(Susan, SingleOutlierTakesTheMedianOfItsNeighbours) {
    // The threshold value 0.3 becomes 13, and the speck lies 150 away: 250 x exp(-(150 / 13)^2)
    // truncates to 0, so neither side counts the other.
    for (auto [width, height] : {std::pair{9, 9}, std::pair{33, 20}}) {
        Picture speck = test_pictures::flat(width, height, 50, 50, 50);
        for (int k = 0; k < 3; ++k) speck.at(width / 2, height / 2, k) = 200;
        Picture expected = roundTrip(test_pictures::flat(width, height, 50, 50, 50));
        EXPECT_EQ(removeNoise(speck, {0.25f, 0.3f, 0.5f}).bytes, expected.bytes) << width << "x" << height;
    }
}

// The filter converts the source in place, so a caller can't use it as red, green, blue
// afterwards.
TEST(Susan, LeavesTheSourceInYCbCr) {
    Picture scene = test_pictures::make(Pattern::Scene, 17, 11);
    transform::Susan susan;
    auto source = test_pictures::toBuffer(scene);
    auto destination = test_pictures::destinationFor(*source);
    ASSERT_TRUE(susan.apply(nullptr, *source, *destination, {0.25f, 0.3f, 0.5f}));
    // A second buffer is made from the picture, since the first one has already been changed by
    // the filter.
    auto converted = test_pictures::toBuffer(scene);
    converted->toYCbCr();
    EXPECT_EQ(test_pictures::fromBuffer(*source).bytes, test_pictures::fromBuffer(*converted).bytes);
}

}  // namespace
