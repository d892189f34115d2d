// A JPEG decoded at the smallest of the decoder's own sizes that still covers a box: what the
// album view's sharp thumbnails of small photos are made from.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

#include "decode/pictures/picture_reader.h"
#include "turbo_pictures.h"

namespace {

jpeg_test::Bytes flatJpeg(int width, int height, uint8_t blue, uint8_t green, uint8_t red) {
    std::vector<uint8_t> bgr(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < bgr.size(); i += 3) {
        bgr[i] = blue;
        bgr[i + 1] = green;
        bgr[i + 2] = red;
    }
    return jpeg_test::turboCompress(bgr, width, height, TJSAMP_420, 95);
}

}  // namespace

TEST(JpegCovering, TheSmallestSizeThatCoversTheBox) {
    struct Case {
        int width, height, box;
        int decodedWidth, decodedHeight;
    } cases[] = {
        {640, 480, 224, 240, 180},     // three eighths: a quarter would be 160 wide
        {480, 640, 224, 180, 240},     // upright: the height decides
        {4000, 3000, 448, 500, 375},   // an eighth covers even a box of two device pixels each
        {100, 68, 224, 100, 68},       // smaller than the box: the whole picture
        {1600, 1200, 224, 400, 300},   // a quarter: an eighth would be 200 wide
    };
    for (const Case& c : cases) {
        const jpeg_test::Bytes jpeg = flatJpeg(c.width, c.height, 20, 40, 200);
        std::string reason;
        std::unique_ptr<common::PixelBuffer> picture =
            pictures::readJpegCovering(jpeg.data(), jpeg.size(), c.box, c.box, reason);
        ASSERT_NE(picture, nullptr) << c.width << " x " << c.height << ": " << reason;
        EXPECT_EQ(picture->width, c.decodedWidth) << c.width << " x " << c.height << " in " << c.box;
        EXPECT_EQ(picture->height, c.decodedHeight) << c.width << " x " << c.height << " in " << c.box;
        // Red, green, blue, as every reader gives them.
        const uint8_t* middle = picture->pixels + size_t(picture->height / 2) * size_t(picture->stride) +
                                size_t(picture->width / 2) * 3;
        EXPECT_NEAR(middle[0], 200, 4);
        EXPECT_NEAR(middle[2], 20, 4);
    }
}

TEST(JpegCovering, WhatIsNoJpegIsRefusedWithAReason) {
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
    std::string reason;
    EXPECT_EQ(pictures::readJpegCovering(png.data(), png.size(), 224, 224, reason), nullptr);
    EXPECT_EQ(reason, "not a JPEG picture");
    jpeg_test::Bytes cut = flatJpeg(640, 480, 0, 0, 0);
    cut.resize(40);
    reason.clear();
    EXPECT_EQ(pictures::readJpegCovering(cut.data(), cut.size(), 224, 224, reason), nullptr);
    EXPECT_FALSE(reason.empty());
}
