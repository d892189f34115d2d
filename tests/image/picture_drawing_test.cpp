/*
 * Checks how a picture is placed in a window, scaled and drawn, on small pictures built in memory.
 * The scaling tests go through one helper that returns a fresh frame, then compare its packed
 * pixels with known colours, with the source, or with a second frame made another way. Comparisons
 * are exact, except for the blended greys, which get a small tolerance. The last test runs
 * placement, scaling and margin filling together on a memory bitmap and probes single pixels.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cstring>
#include <set>

#include "common/orientation.h"
#include "gfx/picture_drawing.h"
#include "gfx/picture_scaling.h"
#include "image_test_support.h"

using common::PixelBuffer;

namespace {

// A w x h picture of black and white single pixels, like a chess board.
std::shared_ptr<const gfx::PictureBitmap> checkerboard(int w, int h) {
    // Rows lie packed without padding, so pixel (x, y) starts at byte (y * w + x) * 3. An even x +
    // y gives black, so the top left pixel is black.
    PixelBuffer rgb(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memset(rgb.pixels + (size_t(y) * w + x) * 3, (x + y) % 2 ? 255 : 0, 3);
    return gfx::PictureBitmap::copyOf(rgb);
}

std::shared_ptr<const gfx::PictureBitmap> quadrants(int w, int h) {
    return std::make_shared<const gfx::PictureBitmap>(image_test::quadrantImage(w, h));
}

// The sizes dw and dh are those of the whole scaled picture, while region picks the part to
// produce, in scaled coordinates. The frame holds just that part, row by row, region.width pixels
// to a row.
gfx::ScaledFrame scaled(const gfx::PictureBitmap& picture, int dw, int dh, const wxRect& region, gfx::Sampling sampling) {
    gfx::ScaledFrame frame;
    gfx::scalePicture(picture, dw, dh, region, sampling, frame);
    return frame;
}

// The set drops repeats and positions, so a test can state exactly which colours occur, and a
// single stray blend shows as an extra element.
std::set<uint32_t> distinctPixels(const gfx::ScaledFrame& frame) { return {frame.pixels.begin(), frame.pixels.end()}; }

}  // namespace

TEST(PicturePlacement, CentresASmallPictureAndFillsTheMarginsAroundIt) {
    struct Case {
        int w, h;
        float zoom;
        wxSize window;
        gfx::PicturePlacement expected;
        size_t margins;
    };
    // With zoom 2.5 a side of 100 becomes 250, which leaves (800 - 250) / 2 = 275 at the left and
    // (600 - 250) / 2 = 175 above. A side of 400 becomes 1000 and exceeds the window, so its
    // offset is 0 and the fill size grows to 1000.
    const Case cases[] = {
        // Smaller both ways: centred, four margins.
        {100, 100, 2.5f, {800, 600}, {275, 175, 250, 250, 800, 600}, 4},
        // Wider than the window: at the left edge, centred vertically.
        {400, 100, 2.5f, {800, 600}, {0, 175, 1000, 250, 1000, 600}, 2},
        // Larger both ways: at the origin, nothing to fill.
        {400, 400, 2.5f, {800, 600}, {0, 0, 1000, 1000, 800, 600}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        const gfx::PicturePlacement p = gfx::placePicture(c.w, c.h, c.zoom, c.window);
        EXPECT_EQ(p.dx, c.expected.dx);
        EXPECT_EQ(p.dy, c.expected.dy);
        EXPECT_EQ(p.dw, c.expected.dw);
        EXPECT_EQ(p.dh, c.expected.dh);
        EXPECT_EQ(p.fillWidth, c.expected.fillWidth);
        EXPECT_EQ(p.fillHeight, c.expected.fillHeight);
        EXPECT_EQ(gfx::marginRectangles(p, c.window).size(), c.margins);
    }
    const gfx::PicturePlacement p = gfx::placePicture(100, 100, 2.5f, {800, 600});
    const std::vector<wxRect> margins = gfx::marginRectangles(p, {800, 600});
    // The order is left, right, top, bottom. The right one starts at 275 + 250 = 525 and the lower
    // one at 175 + 250 = 425. They overlap in the corners and are not clipped to the window: 525 +
    // 525 is 1050, past its 800.
    EXPECT_EQ(margins[0], wxRect(0, 0, 275, 600));
    EXPECT_EQ(margins[1], wxRect(525, 0, 525, 600));
    EXPECT_EQ(margins[2], wxRect(0, 0, 800, 175));
    EXPECT_EQ(margins[3], wxRect(0, 425, 800, 426));
}

// The two qualities must stay distinct: nearest keeps hard pixels, bicubic averages them.
TEST(PictureScaling, NearestKeepsSourcePixelsWhereBicubicBlendsThem) {
    auto board = checkerboard(64, 64);
    // Going from 64 to 40 gives a step of 1.6 source pixels, so sample points fall between pixels.
    // Any averaging there would add a grey to the set.
    const std::set<uint32_t> nearest =
        distinctPixels(scaled(*board, 40, 40, wxRect(0, 0, 40, 40), gfx::Sampling::Nearest));
    EXPECT_EQ(nearest, (std::set<uint32_t>{0x000000, 0xFFFFFF}));
    // Halving makes each output pixel cover two black and two white pixels, a mean of 127.5, hence
    // 128 with a tolerance of 2.
    const gfx::ScaledFrame bicubic = scaled(*board, 32, 32, wxRect(0, 0, 32, 32), gfx::Sampling::Bicubic);
    // Away from the edges every output pixel is the mean grey of the pixels it covers.
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x) {
            const uint32_t pixel = bicubic.pixels[size_t(y) * 32 + x];
            EXPECT_NEAR(int(pixel & 0xFF), 128, 2) << x << "," << y;
            // The shift leaves red and the byte above it, so equality with blue also requires that
            // top byte to be zero.
            EXPECT_EQ(pixel >> 16, pixel & 0xFF) << "grey";
        }
}

TEST(PictureScaling, ActualSizeCopiesEveryPixelAndAFlatPictureStaysFlat) {
    auto picture = quadrants(37, 23);
    const std::unique_ptr<PixelBuffer> pixels = picture->copyPixels();
    for (gfx::Sampling sampling : {gfx::Sampling::Nearest, gfx::Sampling::Bicubic}) {
        const gfx::ScaledFrame frame = scaled(*picture, 37, 23, wxRect(0, 0, 37, 23), sampling);
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x) {
                const uint8_t* rgb = pixels->pixels + (size_t(y) * 37 + x) * 3;
                // Pixels are packed as 0x00RRGGBB. ASSERT stops at the first difference instead of
                // reporting hundreds of them.
                ASSERT_EQ(frame.pixels[size_t(y) * 37 + x], uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2])
                    << x << "," << y;
            }
    }
    wxImage flat(50, 40);
    flat.SetRGB(wxRect(0, 0, 50, 40), 17, 130, 250);
    gfx::PictureBitmap flatPicture(std::move(flat));
    // One size shrinks the picture and one enlarges it. Filter weights that do not add up to one,
    // at the borders too, would give a second colour beside 17, 130, 250, which is 0x1182FA.
    for (wxSize size : {wxSize(13, 11), wxSize(170, 90)}) {
        const std::set<uint32_t> pixels = distinctPixels(
            scaled(flatPicture, size.GetWidth(), size.GetHeight(), wxRect(wxPoint(0, 0), size), gfx::Sampling::Bicubic));
        EXPECT_EQ(pixels, (std::set<uint32_t>{0x1182FA}));
    }
}

// A photo stored turned is never turned as a whole: every frame turns what it scales, and must
// show exactly what the picture turned beforehand shows, in both qualities, for all eight ways.
TEST(PictureScaling, APictureStoredTurnedScalesAsThePictureTurnedFirst) {
    wxImage stored(41, 27, false);
    // Red grows with x up to 240 and green with y up to 234, so neither wraps and no two pixels
    // are equal. A pixel that lands in the wrong place therefore shows.
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 41; ++x) stored.SetRGB(x, y, uint8_t(x * 6), uint8_t(y * 9), uint8_t((x * y) % 251));
    const PixelBuffer storedPixels(41, 27, stored.GetData(), false);
    for (int32_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        PixelBuffer upright(41, 27);
        common::copyUpright(storedPixels, orientation, upright);
        auto turnedFirst = gfx::PictureBitmap::copyOf(upright);
        gfx::PictureBitmap turnedWhenScaled(stored.Copy(), orientation);
        // The expected sides are read from the upright buffer after the turn, not taken as 41 x
        // 27, because a quarter turn exchanges them.
        ASSERT_EQ(turnedWhenScaled.width(), upright.width);
        ASSERT_EQ(turnedWhenScaled.height(), upright.height);
        const std::unique_ptr<PixelBuffer> copy = turnedWhenScaled.copyPixels();
        EXPECT_EQ(0, std::memcmp(copy->pixels, upright.pixels, size_t(upright.byteCount()))) << "the filters' copy";
        for (gfx::Sampling sampling : {gfx::Sampling::Nearest, gfx::Sampling::Bicubic})
            for (wxSize size : {wxSize(upright.width, upright.height), wxSize(19, 33), wxSize(150, 90)}) {
                // The part lies off centre, so a region turned the wrong way picks other pixels.
                // For 150 x 90 it starts at (37, 18) and measures 75 x 45.
                const wxRect region(wxPoint(size.GetWidth() / 4, size.GetHeight() / 5), size / 2);
                EXPECT_EQ(scaled(turnedWhenScaled, size.GetWidth(), size.GetHeight(), region, sampling).pixels,
                          scaled(*turnedFirst, size.GetWidth(), size.GetHeight(), region, sampling).pixels)
                    << size.GetWidth() << " x " << size.GetHeight();
            }
    }
}

// The view scales only its visible part; that part must be exactly the same pixels as the
// corresponding part of the whole scaled picture.
TEST(PictureScaling, APartIsThePartOfTheWhole) {
    auto picture = checkerboard(300, 200);
    const wxRect part(57, 31, 60, 50);  // inside both sizes
    for (gfx::Sampling sampling : {gfx::Sampling::Nearest, gfx::Sampling::Bicubic}) {
        for (wxSize size : {wxSize(130, 87), wxSize(700, 466)}) {
            SCOPED_TRACE(size.GetWidth());
            const gfx::ScaledFrame whole =
                scaled(*picture, size.GetWidth(), size.GetHeight(), wxRect(wxPoint(0, 0), size), sampling);
            const gfx::ScaledFrame piece = scaled(*picture, size.GetWidth(), size.GetHeight(), part, sampling);
            // The two frames have different row lengths. At size 130 x 87 the first pixel of the
            // piece is compared with index 31 * 130 + 57 = 4087 of the whole.
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x)
                    ASSERT_EQ(piece.pixels[size_t(y) * part.width + x],
                              whole.pixels[size_t(part.y + y) * size.GetWidth() + part.x + x]);
        }
    }
}

TEST(PictureRenderer, DrawsTheVisiblePartAtItsPlaceAndTheMarginsAroundIt) {
    auto picture = quadrants(100, 50);
    gfx::PictureRenderer renderer;
    const wxSize window(300, 200);
    wxBitmap bitmap(window.GetWidth(), window.GetHeight(), 24);
    {
        // The inner scope ends the DC's hold on the bitmap before the bitmap is converted. The
        // black background makes any pixel the renderer leaves out differ from the margin colour.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // 200 x 100 centred at (50, 50).
        renderer.draw(dc, picture, gfx::placePicture(100, 50, 2.0f, window), {window, {0, 0}, window},
                      gfx::Sampling::Bicubic, wxColour(247, 247, 255));
    }
    const wxImage drawn = bitmap.ConvertToImage();
    EXPECT_EQ(image_test::pixelAt(drawn, 10, 10), wxColour(247, 247, 255));
    EXPECT_EQ(image_test::pixelAt(drawn, 290, 190), wxColour(247, 247, 255));
    // The picture covers x from 50 to 249 and y from 50 to 149. Columns 49 and 250 are thus the
    // first margin pixels on either side, and (51, 51) and (248, 148) lie one pixel inside
    // opposite corners.
    EXPECT_EQ(image_test::pixelAt(drawn, 49, 100), wxColour(247, 247, 255));
    EXPECT_EQ(image_test::pixelAt(drawn, 51, 51), image_test::kQuadrants[0]);
    EXPECT_EQ(image_test::pixelAt(drawn, 248, 148), image_test::kQuadrants[3]);
    EXPECT_EQ(image_test::pixelAt(drawn, 250, 100), wxColour(247, 247, 255));
}
