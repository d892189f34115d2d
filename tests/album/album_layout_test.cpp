// The album view's geometry: columns, heights, cell widths, where pictures sit, how the scroll
// position is kept in range, and the date range of a header.
#include <gtest/gtest.h>

#include <ctime>

#include "album/album_cache.h"
#include "album/album_render.h"
#include "album_fixture.h"
#include "common/date_text.h"

using album::AlbumGroup;

namespace album_test {
namespace {

// What one thumbnail size must give; columnDivisor is the width counted for each column when the
// client width is divided up.
struct SizeCase {
    uint32_t size;
    int32_t headerHeight, bottomMargin, rowHeight;
    uint32_t columnDivisor;
};

// At size 48, 1000 / 72 gives 13 columns, so the ten pictures fill one row and the group is 124 +
// 54 + 24 = 202 high. At 224, 1000 / 248 gives 4 columns and 3 rows: 212 + 3 x 252 + 112 = 1080.
TEST_F(AlbumCanvasTest, EveryThumbnailSizeGivesItsGeometry) {
    showAlbums({makeFlatAlbum(10)});
    const SizeCase cases[] = {
        {48, 124, 24, 54, 72}, {80, 140, 40, 90, 104}, {112, 156, 56, 126, 136}, {160, 180, 80, 180, 184},
        {224, 212, 112, 252, 248},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        canvas_->setThumbnailSize(c.size);
        const AlbumGroup& g = group(0);
        EXPECT_EQ(g.thumbWidth, c.size);
        EXPECT_EQ(g.headerHeight, c.headerHeight);
        EXPECT_EQ(g.bottomMargin, c.bottomMargin);
        EXPECT_EQ(g.rowHeight, c.rowHeight);
        const uint32_t columns = kClientWidth / c.columnDivisor;
        EXPECT_EQ(g.columns, columns);
        // Adding columns - 1 before dividing rounds the rows up, so a partly filled last row
        // counts in full.
        EXPECT_EQ(g.height, c.headerHeight + int32_t((10 + columns - 1) / columns) * c.rowHeight + c.bottomMargin);
        EXPECT_EQ(g.cellWidth, (kClientWidth - 8) / columns);
    }
}

TEST_F(AlbumCanvasTest, NewGroupIsLaidOutForTheClientWidthAndPaintSetsItsCellWidth) {
    showAlbums({makeFlatAlbum(10), makeFlatAlbum(7)});
    EXPECT_EQ(group(0).columns, 6u);  // 1000 / 152
    EXPECT_EQ(group(0).height, 448);  // 120 + 2 x 144 + 40
    EXPECT_EQ(group(0).cellWidth, 136u);
    EXPECT_EQ(group(1).top, 448);
    EXPECT_EQ(canvas_->totalHeight(), 448 + 448);  // 7 pictures at 6 columns: 2 rows
    // Called for its effect on the group, not for the image: the cell width is fitted to the
    // window while painting.
    paintToImage(0, kClientHeight);
    EXPECT_EQ(group(0).cellWidth, 161u);  // (1000 - 32) / 6
}

// Three is the answer only where the division gives none: 151 / 152 is 0, while 152 holds exactly
// one column and gets one.
TEST(AlbumGroupColumns, NarrowWindowsGetThreeColumnsAndRowsRoundUp) {
    EXPECT_EQ(AlbumGroup::columnsFor(151, 128), 3u);
    EXPECT_EQ(AlbumGroup::columnsFor(0, 48), 3u);
    EXPECT_EQ(AlbumGroup::columnsFor(152, 128), 1u);
    EXPECT_EQ(AlbumGroup::columnsFor(7 * 152, 128), 7u);
}

TEST_F(AlbumCanvasTest, ShortContentStaysAtTheTopAndTallContentIsClamped) {
    showAlbums({makeFlatAlbum(10)});
    // One group of 448 pixels is lower than the 600 of the window, so there is no way to scroll.
    canvas_->moveTo(300);
    EXPECT_EQ(canvas_->scrollPosition(), 0);

    showAlbums({makeFlatAlbum(50), makeFlatAlbum(50)});
    // 50 pictures at 6 columns make 9 rows, 120 + 9 x 144 + 40 = 1456 a group; two groups are 2912
    // high and the last position is 2312.
    const int32_t last = canvas_->totalHeight() - kClientHeight;
    canvas_->moveTo(100000);
    EXPECT_EQ(canvas_->scrollPosition(), last);
    canvas_->moveTo(-5);
    EXPECT_EQ(canvas_->scrollPosition(), 0);
}

TEST_F(AlbumCanvasTest, ResizeAndSizeChangeKeepTheFractionOfTheTotalHeight) {
    showAlbums({makeFlatAlbum(50), makeFlatAlbum(50), makeFlatAlbum(50)});
    // Three groups are 4368 high, so this is 2184, a fraction of one half and well short of the
    // clamp, which would otherwise change the fraction.
    canvas_->moveTo(canvas_->totalHeight() / 2);
    const double before = double(canvas_->scrollPosition()) / canvas_->totalHeight();

    // Now 4 columns and 13 rows make each group 2032 high, 6096 in all, and the position should be
    // near 3048. The tolerance of 0.001 leaves about 6 pixels for rounding.
    resizeClient(700, kClientHeight);
    EXPECT_EQ(group(0).columns, 700u / 152);
    EXPECT_NEAR(double(canvas_->scrollPosition()) / canvas_->totalHeight(), before, 0.001);

    canvas_->setThumbnailSize(48);
    EXPECT_NEAR(double(canvas_->scrollPosition()) / canvas_->totalHeight(), before, 0.001);

    // At the end of the content, fewer rows in a wider window: the clamp keeps the end in view.
    canvas_->moveTo(canvas_->totalHeight());
    // At size 48 the content was 1416 high and the position 816. With 16 columns it is 1092 high,
    // where the same fraction would be about 629, beyond the last position of 492.
    resizeClient(1200, kClientHeight);
    EXPECT_EQ(canvas_->scrollPosition(), canvas_->totalHeight() - kClientHeight);
}

TEST_F(AlbumCanvasTest, PicturesAreCentredInTheirBoxes) {
    showAlbums({makeFlatAlbum(10)});
    // Without this paint the cells would still be 136 wide and not the 161 expected below.
    paintToImage(0, kClientHeight);
    AlbumGroup& g = group(0);
    album::AlbumItem& landscape = *g.items[7];  // row 1, column 1
    landscape.drawnWidth = 128;
    landscape.drawnHeight = 96;
    // A picture 96 high has 16 pixels spare above it in its box of 128. Row 1 adds 144, the header
    // 120 and the last argument 30, giving (169, 310).
    EXPECT_EQ(album::itemPicturePosition(g, landscape, 30), wxPoint(8 + 161, 16 + 144 + 120 + 30));
    album::AlbumItem& portrait = *g.items[2];
    portrait.drawnWidth = 96;
    portrait.drawnHeight = 128;
    // Here the 16 spare pixels are at the side, and the picture in column 2 of row 0 starts right
    // below the header.
    EXPECT_EQ(album::itemPicturePosition(g, portrait, 0), wxPoint(16 + 2 * 161 + 8, 120));
}

struct FitCase {
    uint32_t width, height, box;
    int drawnWidth, drawnHeight;
};

TEST(ThumbnailFit, KeepsTheProportionsInsideTheBox) {
    // The longer side fills the box, enlarging if need be, as 200 x 150 does in 224. The other
    // side is cut to whole pixels, 375 x 224 / 2500 = 33.6 to 33, but never falls below 1, even
    // for a width of 0.
    const FitCase cases[] = {
        {160, 120, 128, 128, 96}, {120, 160, 128, 96, 128}, {504, 378, 48, 48, 36}, {200, 150, 224, 224, 168},
        {128, 128, 80, 80, 80},   {1, 1000, 128, 1, 128},   {0, 10, 128, 1, 1},
        // Panoramas: 20,000 x 3,000 and the widest the decoder makes.
        {2500, 375, 224, 224, 33}, {8192, 1, 48, 48, 1},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " in " << c.box);
        EXPECT_EQ(album::fitThumbnail(c.width, c.height, c.box, c.box), wxSize(c.drawnWidth, c.drawnHeight));
    }
}

int32_t localTime(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    // Noon keeps the date clear of midnight, and -1 lets mktime find out whether summer time
    // applies on that day.
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return int32_t(std::mktime(&date));
}

TEST(DateCaption, NamesTheRangeAsCoarselyAsItNeeds) {
    struct Case {
        int32_t first, last;
        const char* caption;
    };
    // The caption widens with the first unit that differs: days within a month, months within a
    // year, then months with their years, even for 30 December to 2 January. The texts must match
    // exactly, dots included.
    const Case cases[] = {
        {localTime(2005, 1, 5), localTime(2005, 1, 5), "5 Jan. 2005"},
        {localTime(2005, 1, 5), localTime(2005, 1, 12), "5 - 12 Jan. 2005"},
        {localTime(2005, 1, 5), localTime(2005, 3, 1), "Jan. - March 2005"},
        {localTime(2004, 12, 30), localTime(2005, 1, 2), "Dec. 2004 - Jan. 2005"},
        {localTime(2006, 11, 3), localTime(2006, 11, 3), "3 Nov 2006"},
        {localTime(2007, 9, 1), localTime(2007, 9, 30), "1 - 30 Sept. 2007"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::formatDateCaption(c.first, c.last), c.caption);
}

}  // namespace
}  // namespace album_test
