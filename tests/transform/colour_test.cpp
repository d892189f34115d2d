// The colour helpers shared by the filters: Y, Cb, Cr conversions and setLuminance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <cstdlib>

#include "common/pixel_buffer.h"
#include "transform/colour.h"

namespace {

using common::PixelBuffer;
using Bytes = std::array<int, 3>;

// Runs one pixel through a 1 x 1 buffer, because the conversions work in place on a whole buffer.
// Each channel must lie in 0...255, since it is narrowed to a byte on the way in.
Bytes converted(Bytes pixel, bool toYCbCr) {
    PixelBuffer buffer(1, 1);
    for (int k = 0; k < 3; ++k) buffer.pixels[k] = uint8_t(pixel[k]);
    if (toYCbCr)
        buffer.toYCbCr();
    else
        buffer.fromYCbCr();
    return {buffer.pixels[0], buffer.pixels[1], buffer.pixels[2]};
}

// The range is tested before the cast, so int() sees only values between 0 and 255 and drops the
// fraction: 254.9 gives 254, -0.3 gives 0.
int truncatedAndClamped(double value) { return value <= 0 ? 0 : value >= 255 ? 255 : int(value); }

// Pixels hold red, green, blue: byte 0 is weighted as red and byte 2 as blue; results truncate
// and clamp.
TEST(PixelBufferColour, ConvertsToAndFromYCbCr) {
    // Red traced: Y = 0.299 x 255 = 76.2, so 76; Cb = 128 - 43.02 = 84.98, so 84; Cr = 255.5, so
    // 255. Back from these, red = 76 + 1.402 x 127 = 254.05, so 254. One unit is lost to
    // truncation.
    const struct {
        Bytes pixel;
        Bytes yCbCr;
        Bytes back;
    } cases[] = {
        {{255, 0, 0}, {76, 84, 255}, {254, 0, 0}},
        {{0, 0, 255}, {29, 255, 107}, {0, 0, 254}},
        {{0, 255, 0}, {149, 43, 21}, {0, 254, 0}},
        {{255, 255, 255}, {255, 128, 128}, {255, 255, 255}},
        {{128, 128, 128}, {127, 128, 128}, {127, 127, 127}},
        {{30, 200, 10}, {127, 61, 58}, {28, 200, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converted(c.pixel, true), c.yCbCr) << ::testing::PrintToString(c.pixel);
        // The way back starts from the listed Y, Cb, Cr and not from the first conversion's
        // output, so an error in one direction does not show up in the other.
        EXPECT_EQ(converted(c.yCbCr, false), c.back) << ::testing::PrintToString(c.pixel);
    }
}

TEST(PixelBufferColour, RoundTripStaysWithinThreeUnits) {
    PixelBuffer buffer(64, 64);
    // The casts wrap modulo 256: red climbs by 4 and restarts on each row of 64, green climbs once
    // from 0 to 255 over the buffer, and blue runs at a third pace, which mixes the channels
    // widely.
    for (int i = 0; i < 64 * 64; ++i) {
        buffer.pixels[3 * i] = uint8_t(i * 4);
        buffer.pixels[3 * i + 1] = uint8_t(i / 16);
        buffer.pixels[3 * i + 2] = uint8_t(i * 7 + i / 64);
    }
    // The copy is taken first because both conversions overwrite the buffer.
    std::vector<uint8_t> original(buffer.pixels, buffer.pixels + buffer.byteCount());
    buffer.toYCbCr();
    buffer.fromYCbCr();
    int worst = 0;
    for (size_t i = 0; i < original.size(); ++i) worst = std::max(worst, std::abs(buffer.pixels[i] - original[i]));
    EXPECT_LE(worst, 3);
}

// The forward conversion computes with integers; for every input both conversions must give
// what the double formulas give, truncated and clamped.
TEST(PixelBufferColour, IntegerFormulasMatchTheDoubleFormulasForEveryInput) {
    // One counter for each output channel in each direction, so a failure names the formula that
    // differs while 16.7 million inputs are counted without a message for each.
    int64_t mismatches[6] = {};
    PixelBuffer forward(256, 256), backward(256, 256);
    for (int a = 0; a < 256; ++a) {
        // For a fixed first channel, one 256 x 256 picture holds every pair of the other two. The
        // same triple is read as red, green, blue in one buffer and as Y, Cb, Cr in the other.
        for (int i = 0; i < 256 * 256; ++i) {
            forward.pixels[3 * i] = backward.pixels[3 * i] = uint8_t(a);
            forward.pixels[3 * i + 1] = backward.pixels[3 * i + 1] = uint8_t(i / 256);
            forward.pixels[3 * i + 2] = backward.pixels[3 * i + 2] = uint8_t(i % 256);
        }
        forward.toYCbCr();
        backward.fromYCbCr();
        for (int i = 0; i < 256 * 256; ++i) {
            int b = i / 256, c = i % 256;
            const uint8_t* to = forward.pixels + 3 * i;
            const uint8_t* from = backward.pixels + 3 * i;
            double cb = b - 128, cr = c - 128;
            // The order of the terms matters: rounding can leave a double sum just under a whole
            // number, and truncation then takes one off, as with grey 128, whose Y is 127.
            mismatches[0] += to[0] != truncatedAndClamped(0.299 * a + 0.587 * b + 0.114 * c);
            mismatches[1] += to[1] != truncatedAndClamped(0.5 * c - 0.1687 * a - 0.3313 * b + 128);
            mismatches[2] += to[2] != truncatedAndClamped(0.5 * a - 0.4187 * b - 0.0813 * c + 128);
            mismatches[3] += from[0] != truncatedAndClamped(a + 1.402 * cr);
            mismatches[4] += from[1] != truncatedAndClamped(a - 0.34414 * cb - 0.71414 * cr);
            mismatches[5] += from[2] != truncatedAndClamped(a + 1.772 * cb);
        }
    }
    EXPECT_EQ(std::vector<int64_t>(mismatches, mismatches + 6), std::vector<int64_t>(6, 0));
}

// The pixel 200, 100, 50 has Cb 86 and Cr 182, that is -42 and 54 around 128. At new luma 150 with
// factor 1, red is 150 + 1.402 x 54 = 225.7, so 225; scaled by 100 / 150 it is 200.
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
        // The inner parentheses keep the commas between the braces from splitting the macro's
        // argument.
        EXPECT_EQ((Bytes{red, green, blue}), c.redGreenBlue) << c.oldLuma << " -> " << c.newLuma;
    }
}

}  // namespace
