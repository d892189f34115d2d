// The colour helpers shared by the filters: Y, Cb, Cr conversions and setLuminance.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "common/pixel_buffer.h"
#include "transform/colour.h"

namespace {

using Bytes = std::array<int, 3>;

Bytes converted(Bytes pixel, bool toYCbCr) {
    PixelBuffer buffer(1, 1);
    for (int k = 0; k < 3; ++k) buffer.pixels[k] = uint8_t(pixel[k]);
    if (toYCbCr)
        buffer.toYCbCr();
    else
        buffer.fromYCbCr();
    return {buffer.pixels[0], buffer.pixels[1], buffer.pixels[2]};
}

// Byte 2 is weighted as red and byte 0 as blue; results truncate and clamp.
TEST(PixelBufferColour, ConvertsToAndFromYCbCr) {
    const struct {
        Bytes pixel;
        Bytes yCbCr;
        Bytes back;
    } cases[] = {
        {{0, 0, 255}, {76, 84, 255}, {0, 0, 254}},
        {{255, 0, 0}, {29, 255, 107}, {254, 0, 0}},
        {{0, 255, 0}, {149, 43, 21}, {0, 254, 0}},
        {{255, 255, 255}, {255, 128, 128}, {255, 255, 255}},
        {{128, 128, 128}, {127, 128, 128}, {127, 127, 127}},
        {{10, 200, 30}, {127, 61, 58}, {8, 200, 28}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converted(c.pixel, true), c.yCbCr) << ::testing::PrintToString(c.pixel);
        EXPECT_EQ(converted(c.yCbCr, false), c.back) << ::testing::PrintToString(c.pixel);
    }
}

TEST(PixelBufferColour, RoundTripStaysWithinThreeUnits) {
    PixelBuffer buffer(64, 64);
    for (int i = 0; i < 64 * 64; ++i) {
        buffer.pixels[3 * i] = uint8_t(i * 4);
        buffer.pixels[3 * i + 1] = uint8_t(i / 16);
        buffer.pixels[3 * i + 2] = uint8_t(i * 7 + i / 64);
    }
    std::vector<uint8_t> original(buffer.pixels, buffer.pixels + buffer.byteCount());
    buffer.toYCbCr();
    buffer.fromYCbCr();
    int worst = 0;
    for (size_t i = 0; i < original.size(); ++i) worst = std::max(worst, std::abs(buffer.pixels[i] - original[i]));
    EXPECT_LE(worst, 3);
}

TEST(SetLuminance, MovesLumaAndScalesColourByTheLumaRatio) {
    const struct {
        int oldLuma;
        int newLuma;
        bool scale;
        double factor;
        Bytes redGreenBlue;
    } cases[] = {
        {100, 150, true, 1.0, {200, 133, 100}},   // brighter: colour x 100 / 150
        {150, 100, true, 1.0, {150, 83, 50}},     // darker: colour x 100 / 150 as well
        {100, 150, false, 1.0, {225, 125, 75}},   // full colour around the new luma
        {100, 250, false, 2.0, {255, 201, 101}},  // clamped at 255
        {100, 0, false, 1.0, {75, 0, 0}},         // negative values truncate to 0
        {120, 120, true, 0.0, {120, 120, 120}},   // no colour left
    };
    for (const auto& c : cases) {
        uint8_t red = 200, green = 100, blue = 50;
        transform::setLuminance(red, green, blue, c.oldLuma, c.newLuma, c.scale, c.factor);
        EXPECT_EQ((Bytes{red, green, blue}), c.redGreenBlue) << c.oldLuma << " -> " << c.newLuma;
    }
}

}  // namespace
