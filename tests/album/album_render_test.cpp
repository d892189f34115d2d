// What the album view draws, checked on a few pixels at the places the layout gives: shadows,
// selection frames, tag marks, headers, the area below the last group and the scrollbar.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "album/album_cache.h"
#include "album/album_render.h"
#include "album/album_scrollbar.h"
#include "album_fixture.h"
#include "catalog/file_entry.h"
#include "catalog/library.h"
#include "common/orientation.h"
#include "gfx/colours.h"
#include "gfx/icons.h"

namespace album_test {
namespace {

// The shadow's core is black blurred at sigma 3.5 over the canvas colour: this dark at least
// next to the picture's right and bottom edges, and this light where it has faded out.
constexpr int kDarkShadow = 150;
constexpr int kFadedShadow = 225;

// One item drawn alone into a strip of the group's first rows, read back as an image.
class StripTest : public AlbumCanvasTest {
protected:
    void showOne(int width, int height, int32_t orientation = 1) {
        showAlbums({makeAlbum(1, [=](int) { return flatThumbnail(width, height, kPicture); }, orientation)});
        paintToImage(0, kClientHeight);  // lays out the cells
    }
    wxImage drawFirst(bool selected, bool tagged = false, int32_t rating = 0) {
        album::AlbumGroup& g = group(0);
        album::AlbumItem& first = *g.items[0];
        album::ensureThumbnail(g, first);
        first.selected = selected;
        first.entry->tags = tagged ? std::vector<int32_t>{1} : std::vector<int32_t>{};
        first.entry->ranking = rating;
        wxBitmap target(kStripWidth, kStripHeight);
        {
            wxMemoryDC dc(target);
            album::StripBuffer strip(dc, kStripWidth, 0, kStripHeight, g);
            album::drawItem(g, first, strip, 0);
        }
        return target.ConvertToImage();
    }
    wxPoint pictureAt() const { return album::itemPicturePosition(group(0), *group(0).items[0], 0); }

    static constexpr int kStripWidth = 400, kStripHeight = 320;
    const wxColour kPicture{200, 120, 40};
};

TEST_F(StripTest, LandscapeShadowFollowsTheBottomAndRightEdges) {
    showOne(160, 120);
    wxImage strip = drawFirst(false);
    const wxPoint at = pictureAt();
    const int dw = int(group(0).items[0]->drawnWidth), dh = int(group(0).items[0]->drawnHeight);
    ASSERT_EQ(dw, 128);
    ASSERT_EQ(dh, 96);
    EXPECT_TRUE(near(pixelAt(strip, at.x + dw / 2, at.y + dh / 2), kPicture));
    // Below the picture the two halves of the shadow must meet: dark all along.
    for (int x = at.x + 6; x < at.x + dw; x += 4)
        EXPECT_LT(lightness(pixelAt(strip, x, at.y + dh + 2)), kDarkShadow) << "x " << x;
    for (int y = at.y + 6; y < at.y + dh; y += 4)
        EXPECT_LT(lightness(pixelAt(strip, at.x + dw + 1, y)), kDarkShadow) << "y " << y;
    // Above and left of the picture the shadow has faded: its core is shifted right and down.
    EXPECT_GT(lightness(pixelAt(strip, at.x + dw / 2, at.y - 3)), kFadedShadow);
    EXPECT_GT(lightness(pixelAt(strip, at.x - 4, at.y + dh / 2)), kFadedShadow);
    EXPECT_EQ(pixelAt(strip, kStripWidth - 1, kStripHeight - 1), gfx::canvasColour());
}

TEST_F(StripTest, PortraitShadowIsMadeOfItsLeftAndRightHalves) {
    showOne(160, 120, common::kTurnedLeft);
    wxImage strip = drawFirst(false);
    const wxPoint at = pictureAt();
    const int dw = int(group(0).items[0]->drawnWidth), dh = int(group(0).items[0]->drawnHeight);
    ASSERT_EQ(dw, 96);
    ASSERT_EQ(dh, 128);
    EXPECT_EQ(at.x, 8 + 16);
    for (int x = at.x + 6; x < at.x + dw; x += 3)
        EXPECT_LT(lightness(pixelAt(strip, x, at.y + dh + 2)), kDarkShadow) << "x " << x;
    for (int y = at.y + 6; y < at.y + dh; y += 4)
        EXPECT_LT(lightness(pixelAt(strip, at.x + dw + 1, y)), kDarkShadow) << "y " << y;
    // The shadow ends about 11 columns right of the picture, not at the box's edge.
    EXPECT_GT(lightness(pixelAt(strip, at.x + dw + 14, at.y + dh / 2)), kFadedShadow);
}

TEST_F(StripTest, SelectedPictureMovesRightAndDownInsideItsFrame) {
    showOne(160, 120);
    wxImage plain = drawFirst(false);
    wxImage selected = drawFirst(true);
    const wxPoint at = pictureAt();
    const int dw = 128, dh = 96;
    EXPECT_TRUE(near(pixelAt(plain, at.x + 1, at.y + 1), kPicture));
    EXPECT_EQ(pixelAt(selected, at.x + 1, at.y + 1), album::album_colours::kSelectionOuter);
    EXPECT_EQ(pixelAt(selected, at.x + 2, at.y + 2), album::album_colours::kSelectionMiddle);
    EXPECT_EQ(pixelAt(selected, at.x + 3, at.y + 3), album::album_colours::kSelectionInner);
    EXPECT_EQ(pixelAt(selected, at.x + dw + 2, at.y + dh / 2), album::album_colours::kSelectionOuter);
    EXPECT_EQ(pixelAt(selected, at.x + dw / 2, at.y + dh + 1), album::album_colours::kSelectionMiddle);
    EXPECT_TRUE(near(pixelAt(selected, at.x + 4, at.y + 4), kPicture));
    // The shadow moves the other way, up and left: lighter below and right of the picture,
    // darker above and left of it.
    EXPECT_GT(lightness(pixelAt(selected, at.x + dw / 2, at.y + dh + 6)),
              lightness(pixelAt(plain, at.x + dw / 2, at.y + dh + 6)) + 10);
    EXPECT_GT(lightness(pixelAt(selected, at.x + dw + 6, at.y + dh / 2)),
              lightness(pixelAt(plain, at.x + dw + 6, at.y + dh / 2)) + 10);
    EXPECT_LT(lightness(pixelAt(selected, at.x - 1, at.y + dh / 2)),
              lightness(pixelAt(plain, at.x - 1, at.y + dh / 2)));
}

TEST_F(StripTest, TaggedPictureShowsTheMarkInItsBottomRightCorner) {
    wxImage mark = gfx::loadIconImage("tag.gif");
    ASSERT_TRUE(mark.IsOk()) << "tag.gif beside the test program";
    showOne(160, 120);
    wxImage strip = drawFirst(false, true);
    const wxPoint at = pictureAt();
    const int right = at.x + 128, bottom = at.y + 96;
    int compared = 0;
    for (int y = 0; y < mark.GetHeight(); ++y)
        for (int x = 0; x < mark.GetWidth(); ++x) {
            const wxColour expected = pixelAt(mark, x, y);
            const wxColour drawn = pixelAt(strip, right - mark.GetWidth() + x, bottom - mark.GetHeight() + y);
            if (mark.IsTransparent(x, y)) {
                EXPECT_TRUE(near(drawn, kPicture)) << x << ", " << y;
            } else {
                EXPECT_EQ(drawn, expected) << x << ", " << y;
                ++compared;
            }
        }
    EXPECT_GT(compared, 0);
    EXPECT_TRUE(near(pixelAt(drawFirst(false, false), right - 3, bottom - 3), kPicture));
}

// The rating's stars stand in a row at the top-left corner, inside the selection frame and away
// from the tag mark; a picture without a rating shows none.
TEST_F(StripTest, RatedPictureShowsItsStarsInTheTopLeftCorner) {
    const wxColour kStar(255, 204, 51);
    constexpr int kStarSize = 96 / 10, kInset = 4;  // a tenth of the shorter side, 4 pixels in
    showOne(160, 120);
    for (bool selected : {false, true}) {
        const wxImage strip = drawFirst(selected, true, 3);
        const wxPoint at = pictureAt() + (selected ? wxPoint(2, 2) : wxPoint(0, 0));
        for (int star = 0; star < 5; ++star) {
            const wxColour middle = pixelAt(strip, at.x + kInset + star * kStarSize + kStarSize / 2,
                                            at.y + kInset + kStarSize / 2 + 1);
            EXPECT_TRUE(near(middle, star < 3 ? kStar : kPicture)) << "star " << star << (selected ? " selected" : "");
        }
    }
    const wxImage unrated = drawFirst(false, false, 0);
    EXPECT_TRUE(near(pixelAt(unrated, pictureAt().x + kInset + kStarSize / 2, pictureAt().y + kInset + kStarSize / 2 + 1),
                     kPicture));
}

TEST_F(StripTest, ItemWithoutThumbnailLeavesItsCellEmpty) {
    showAlbums({makeAlbum(1, [](int) { return std::unique_ptr<common::PixelBuffer>(); })});
    wxImage image = paintToImage(0, kClientHeight);
    EXPECT_FALSE(group(0).items[0]->bitmap);
    for (wxPoint at : {wxPoint(8 + 64, 120 + 64), wxPoint(8 + 130, 120 + 130)})
        EXPECT_EQ(pixelAt(image, at.x, at.y), gfx::canvasColour());
}

TEST_F(AlbumCanvasTest, HeaderBandAndTheAreaBelowTheLastGroup) {
    showAlbums({makeFlatAlbum(3)});
    wxImage image = paintToImage(0, kClientHeight);
    const int band = 10 + 10;  // the band starts 10 rows below its reference row, itself 10 below the top
    EXPECT_EQ(pixelAt(image, 600, band + 1), album::album_colours::kHeaderBand);
    EXPECT_EQ(pixelAt(image, 600, band + 79), album::album_colours::kHeaderBand);
    EXPECT_EQ(pixelAt(image, 600, band + 80), gfx::canvasColour());
    EXPECT_EQ(pixelAt(image, 4, band + 1), gfx::canvasColour());
    // Some of the name's text colour shows at the left of the band.
    bool text = false;
    for (int x = 5; x < 60 && !text; ++x)
        for (int y = band + 10; y < band + 30 && !text; ++y) text = lightness(pixelAt(image, x, y)) < 100;
    EXPECT_TRUE(text);
    // Below the only group (height 304) the window is cleared, left of the scrollbar column.
    EXPECT_EQ(pixelAt(image, 500, 450), gfx::canvasColour());
    EXPECT_EQ(pixelAt(image, kClientWidth - 25, kClientHeight - 1), gfx::canvasColour());
}

TEST_F(AlbumCanvasTest, StripStartingInsideTheHeaderShowsOnlyItsLowerRows) {
    showAlbums({makeFlatAlbum(3)});
    wxImage whole = paintToImage(0, kClientHeight);
    wxImage part = paintToImage(60, 200);
    EXPECT_EQ(pixelAt(part, 600, 30), *wxBLACK);  // not painted
    for (int y : {60, 80, 99, 100, 150, 199}) EXPECT_EQ(pixelAt(part, 600, y), pixelAt(whole, 600, y)) << y;
    EXPECT_EQ(pixelAt(part, 600, 230), *wxBLACK);
}

TEST(ScrollbarGeometry, KnobAndMarkPositions) {
    EXPECT_EQ(album::album_scrollbar::knobPosition(400, 0), 137);  // (400 - 84) / 2 - 21
    EXPECT_EQ(album::album_scrollbar::knobPosition(400, -500), 0);
    EXPECT_EQ(album::album_scrollbar::knobPosition(400, 500), 400 - 122);
    EXPECT_EQ(album::album_scrollbar::markPosition(400, 300, 0), 0);
    EXPECT_EQ(album::album_scrollbar::markPosition(400, 1400, 0), 0);
    EXPECT_EQ(album::album_scrollbar::markPosition(400, 1400, 1000), 314);
    EXPECT_EQ(album::album_scrollbar::markPosition(400, 1400, 500), 157);
    // A long library in a tall window: the product does not wrap around.
    EXPECT_EQ(album::album_scrollbar::markPosition(1200, 20000000, 19998800), 1114);
}

bool sameRow(const wxImage& a, int rowA, const wxImage& b, int rowB) {
    return std::equal(a.GetData() + rowA * 72, a.GetData() + rowA * 72 + 72, b.GetData() + rowB * 72);
}

TEST(ScrollbarComposition, CapsTrackMarkAndKnobInTheirRows) {
    const wxImage& strip = album::album_scrollbar::stripImage();
    ASSERT_TRUE(strip.IsOk()) << "vista3.gif beside the test program";
    const int height = 400, mark = 100, knob = 137;
    wxImage column = album::album_scrollbar::composeScrollbar(strip, height, mark, knob);
    ASSERT_EQ(column.GetHeight(), height);
    for (int row : {0, 13}) EXPECT_TRUE(sameRow(column, row, strip, row)) << row;
    EXPECT_TRUE(sameRow(column, 14, strip, 14));
    EXPECT_TRUE(sameRow(column, 14 + mark - 1, strip, 14));
    EXPECT_TRUE(sameRow(column, 14 + mark, strip, 41));
    EXPECT_TRUE(sameRow(column, 14 + mark + 1, strip, 43));
    EXPECT_TRUE(sameRow(column, 14 + mark + 2, strip, 45));
    EXPECT_TRUE(sameRow(column, 14 + mark + 3, strip, 46));
    EXPECT_TRUE(sameRow(column, height - 70, strip, 54));
    EXPECT_TRUE(sameRow(column, height - 1, strip, 123));
    // The knob's opaque pixels replace the track; its transparent ones leave it.
    int opaque = 0, transparent = 0;
    for (int y = 0; y < 42; ++y)
        for (int x = 0; x < 24; ++x) {
            const wxColour knobPixel = pixelAt(strip, x, 124 + y);
            const bool masked = knobPixel == wxColour(strip.GetMaskRed(), strip.GetMaskGreen(), strip.GetMaskBlue());
            const wxColour drawn = pixelAt(column, x, knob + 12 + y);
            if (masked) {
                EXPECT_NE(drawn, knobPixel);
                ++transparent;
            } else {
                EXPECT_EQ(drawn, knobPixel);
                ++opaque;
            }
        }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(transparent, 0);
}

TEST(ScrollbarComposition, LowWindowsAndAMissingStrip) {
    const wxImage& strip = album::album_scrollbar::stripImage();
    ASSERT_TRUE(strip.IsOk());
    for (int height : {1, 13, 50, 84, 100, 109}) {
        SCOPED_TRACE(height);
        wxImage column = album::album_scrollbar::composeScrollbar(strip, height, 0,
                                                           album::album_scrollbar::knobPosition(height, 0));
        // The knob may cover the top cap of so low a window; the bottom cap ends the column.
        EXPECT_EQ(column.GetHeight(), height);
        if (height >= 84) {
            EXPECT_TRUE(sameRow(column, height - 1, strip, 123));
        }
    }
    wxImage cleared = album::album_scrollbar::composeScrollbar(wxImage(), 300, 10, 100);
    EXPECT_EQ(cleared.GetHeight(), 300);
    for (int y : {0, 150, 299}) EXPECT_EQ(pixelAt(cleared, 12, y), gfx::canvasColour());
}

}  // namespace
}  // namespace album_test

namespace album_test {
namespace {

// Scrolling moves what the window shows and paints only the uncovered strip; the result must
// be what a paint of the whole window at the new position gives.
TEST_F(AlbumCanvasTest, ScrollingShowsWhatAWholePaintShows) {
    showAlbums({makeFlatAlbum(40, 160, 120, *wxRED), makeFlatAlbum(40, 120, 160, *wxBLUE), makeFlatAlbum(40)});
    canvas_->Refresh(false);
    paintWindow();
    canvas_->setMode(album::ScrollAnimating);
    for (int delta : {40, 40, 200, 13, -40, -90, 40, 7, 599, -300}) {
        SCOPED_TRACE(testing::Message() << "step " << delta << " to " << canvas_->scrollPosition() + delta);
        canvas_->scrollBy(delta);
        paintWindow();
        wxImage shown = canvas_->shownContent();
        wxImage whole = paintToImage(0, kClientHeight);
        for (int y = 0; y < kClientHeight; y += 7)
            for (int x = 3; x < kClientWidth - 24; x += 61)
                ASSERT_EQ(pixelAt(shown, x, y), pixelAt(whole, x, y)) << x << ", " << y;
    }
    canvas_->setMode(album::ScrollIdle);
}

TEST_F(AlbumCanvasTest, AnAlbumIndexedMeanwhileShowsItsGroupAtTheNextPaint) {
    catalog::Library library(testCatalogue());
    library.addAlbum(takeAlbum(makeFlatAlbum(3)));
    canvas_->showAlbums(&library);
    canvas_->Refresh(false);
    paintWindow();
    const int newTop = canvas_->totalHeight();
    catalog::Album& indexed = library.addAlbum(takeAlbum(makeFlatAlbum(2)));
    canvas_->albumFinished(&indexed);
    ASSERT_EQ(canvas_->groups().size(), 2u);
    EXPECT_EQ(group(1).top, newTop);
    paintWindow();
    EXPECT_EQ(pixelAt(canvas_->shownContent(), 600, newTop + 21), album::album_colours::kHeaderBand);
    // An album without pictures gets no group.
    library.addAlbum(takeAlbum(makeFlatAlbum(0)));
    EXPECT_EQ(canvas_->groups().size(), 2u);
    canvas_->showAlbums(nullptr);
}

}  // namespace
}  // namespace album_test
