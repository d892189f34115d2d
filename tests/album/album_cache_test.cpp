// The thumbnail cache and the prefetch thread: what is loaded, turned, kept and released, and
// that the groups can be replaced while the thread works.
#include <gtest/gtest.h>

#include "album/album_cache.h"
#include "album/album_controller.h"
#include "album/album_prefetch.h"
#include "album_fixture.h"
#include "catalog/album_database.h"
#include "catalog/file_entry.h"

using album::AlbumGroup;
using album::AlbumItem;
using album::AlbumPrefetch;
using album::ensureThumbnail;
using album::markThumbnailsLoaded;
using album::releaseThumbnails;
using album::ScrollAnimating;
using album::ScrollIdle;
using catalog::Album;

namespace album_test {
namespace {

// Scaled pixels waiting for the GUI thread, read under the lock the thread writes them with.
bool isPrefetched(const AlbumItem& item) {
    wxMutexLocker lock(album::thumbnailMutex());
    return item.scaled.IsOk();
}

std::vector<size_t> prefetchedItems(const AlbumGroup& group) {
    std::vector<size_t> found;
    for (size_t i = 0; i < group.items.size(); ++i)
        if (isPrefetched(*group.items[i])) found.push_back(i);
    return found;
}

class PrefetchTest : public AlbumCanvasTest {
protected:
    // Asks the thread for one request on a painted group and waits until it is carried out.
    std::vector<size_t> prefetch(bool backward, int32_t start, AlbumGroup& g) {
        markThumbnailsLoaded(g);
        AlbumPrefetch::instance().requestPrefetch(backward, start, &g);
        AlbumPrefetch::instance().waitUntilIdle();
        return prefetchedItems(g);
    }
};

TEST_F(PrefetchTest, OneRequestLoadsAtMostARowFromItsStartInItsDirection) {
    showAlbums({makeFlatAlbum(5)});
    AlbumGroup& g = group(0);
    g.columns = 4;
    EXPECT_EQ(prefetch(false, 3, g), (std::vector<size_t>{3, 4}));
    releaseThumbnails(g);
    EXPECT_EQ(prefetch(true, 0, g), (std::vector<size_t>{0}));
    releaseThumbnails(g);
    EXPECT_EQ(prefetch(true, 3, g), (std::vector<size_t>{0, 1, 2, 3}));
    releaseThumbnails(g);
    EXPECT_EQ(prefetch(false, 1, g), (std::vector<size_t>{1, 2, 3, 4}));
}

TEST_F(PrefetchTest, ARepeatedRequestIsIgnored) {
    showAlbums({makeFlatAlbum(5)});
    AlbumGroup& g = group(0);
    g.columns = 4;
    EXPECT_EQ(prefetch(false, 3, g), (std::vector<size_t>{3, 4}));
    releaseThumbnails(g);
    EXPECT_TRUE(prefetch(false, 3, g).empty());
    EXPECT_EQ(prefetch(false, 2, g), (std::vector<size_t>{2, 3, 4}));
}

TEST_F(PrefetchTest, AReleasedGroupGetsNothingAndPrefetchedPixelsBecomeBitmapsWhenPainted) {
    showAlbums({makeFlatAlbum(6)});
    AlbumGroup& g = group(0);
    AlbumPrefetch::instance().requestPrefetch(false, 1, &g);  // never painted: nothing is kept
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_TRUE(prefetchedItems(g).empty());

    EXPECT_EQ(prefetch(false, 0, g).size(), 6u);
    AlbumItem& first = *g.items[0];
    ensureThumbnail(g, first);
    ASSERT_TRUE(first.bitmap);
    EXPECT_FALSE(first.scaled.IsOk());
    EXPECT_FALSE(first.entry->picture);
    EXPECT_EQ(first.bitmap->GetSize(), wxSize(128, 96));
}

TEST_F(PrefetchTest, ScrollingDownAsksForTheRowBelowAndScrollingUpForTheRowAbove) {
    showAlbums({makeFlatAlbum(36)});  // 6 columns, 6 rows of 144 from row 120 on
    AlbumGroup& g = group(0);
    canvas_->setMode(ScrollAnimating);
    // Rows 0 to 3 show in the window; the strip at its bottom asks for row 4.
    paintToImage(kClientHeight - 40, kClientHeight);
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g), (std::vector<size_t>{24, 25, 26, 27, 28, 29}));
    releaseThumbnails(g);

    // At 400 the first row that shows is row 2; a strip at the top asks for row 1, backwards.
    canvas_->moveTo(400);
    paintToImage(0, 40);
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g), (std::vector<size_t>{6, 7, 8, 9, 10, 11}));
    canvas_->setMode(ScrollIdle);
}

TEST_F(PrefetchTest, ScrollingUpIntoTheMarginBelowAShortLastRowAsksForThatRow) {
    // 6 columns: a full row and a row of 2, the bottom margin from 408 to 448; a second
    // album makes the content long enough to scroll there.
    showAlbums({makeFlatAlbum(8), makeFlatAlbum(36)});
    AlbumGroup& g = group(0);
    canvas_->setMode(ScrollAnimating);
    canvas_->moveTo(420);
    paintToImage(0, 20);  // the margin only: no row of the group is drawn
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g), (std::vector<size_t>{2, 3, 4, 5, 6, 7}));
    canvas_->setMode(ScrollIdle);
}

TEST_F(PrefetchTest, AStripInTheGapBetweenTwoRowsAsksForTheRowOnItsSide) {
    // Huge thumbnails: 4 columns, rows of 224 every 252 from 212 on, so 12 rows lie between
    // the reach of one row (8 below its box) and of the next (8 above it).
    showAlbums({makeFlatAlbum(12)});
    canvas_->setThumbnailSize(224);
    AlbumGroup& g = group(0);
    ASSERT_EQ(g.columns, 4u);
    canvas_->setMode(ScrollAnimating);
    canvas_->moveTo(446);  // window rows 0 to 8 show content 446 to 454, between rows 0 and 1
    paintToImage(0, 8);
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g), (std::vector<size_t>{0, 1, 2, 3}));
    releaseThumbnails(g);

    canvas_->moveTo(106);  // the window's last 8 rows show content 698 to 706, above row 2
    paintToImage(kClientHeight - 8, kClientHeight);
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g), (std::vector<size_t>{8, 9, 10, 11}));
    canvas_->setMode(ScrollIdle);
}

TEST_F(AlbumCanvasTest, PaintingKeepsOnlyTheGroupsItTouchesUnlessScrolling) {
    showAlbums({makeFlatAlbum(30), makeFlatAlbum(30)});
    paintToImage(0, kClientHeight);
    EXPECT_TRUE(group(0).thumbnailsLoaded);
    EXPECT_TRUE(group(0).items[0]->bitmap);
    EXPECT_FALSE(group(1).thumbnailsLoaded);

    canvas_->moveTo(group(1).top + 1);
    canvas_->setMode(album::ScrollDragging);
    paintToImage(0, kClientHeight);
    EXPECT_TRUE(group(0).items[0]->bitmap);
    canvas_->setMode(ScrollIdle);
    paintToImage(0, kClientHeight);
    EXPECT_FALSE(group(0).thumbnailsLoaded);
    EXPECT_FALSE(group(0).items[0]->bitmap);
    EXPECT_TRUE(group(1).items[0]->bitmap);
}

// A wheel notch moves the content outside scrolling: the uncovered strip's paint must not drop
// the groups that the moved rows still show, or the next full paint reloads them all from the
// catalogue. A group moved off the window goes as at any paint.
TEST_F(AlbumCanvasTest, ScrollingByAStripKeepsTheGroupsStillOnTheWindow) {
    // Groups of one row, 304 rows high: the window shows the first two and the top of the third.
    showAlbums({makeFlatAlbum(4), makeFlatAlbum(4), makeFlatAlbum(4), makeFlatAlbum(4)});
    ASSERT_EQ(group(0).height, 304);
    paintWindow();
    const wxBitmap* first = item(0, 0).bitmap.get();
    const wxBitmap* second = item(1, 0).bitmap.get();
    ASSERT_TRUE(first && second);

    canvas_->scrollBy(200);  // the strip is the bottom 200 rows, with the third group's pictures
    ASSERT_TRUE(canvas_->showsPosition(200)) << "moved, not repainted whole";
    EXPECT_EQ(item(0, 0).bitmap.get(), first) << "the first group is still on the window";
    EXPECT_EQ(item(1, 0).bitmap.get(), second);
    EXPECT_TRUE(item(2, 0).bitmap) << "the strip's own group";
    paintToImage(0, kClientHeight);
    EXPECT_EQ(item(0, 0).bitmap.get(), first) << "the full paint found it made";

    canvas_->scrollBy(200);  // the first group has left the window
    EXPECT_FALSE(group(0).thumbnailsLoaded);
    EXPECT_EQ(item(1, 0).bitmap.get(), second);
}

TEST_F(AlbumCanvasTest, ReleasingTwiceLeavesTheSecondTimeAlone) {
    showAlbums({makeFlatAlbum(4)});
    paintToImage(0, kClientHeight);
    AlbumGroup& g = group(0);
    ASSERT_TRUE(g.items[3]->bitmap);
    releaseThumbnails(g);
    EXPECT_FALSE(g.thumbnailsLoaded);
    for (auto& each : g.items) EXPECT_FALSE(each->bitmap);
    // A group not painted since its release is not walked again.
    g.items[0]->bitmap = std::make_unique<wxBitmap>(4, 4);
    releaseThumbnails(g);
    EXPECT_TRUE(g.items[0]->bitmap);
    g.items[0]->bitmap.reset();
}

TEST_F(AlbumCanvasTest, ThumbnailsStandUprightForEveryOrientation) {
    struct Case {
        int32_t orientation;
        wxSize drawn;
        wxColour topLeft, topRight;
    };
    const Case cases[] = {
        {0, {128, 96}, kTopLeft, kTopRight},       {1, {128, 96}, kTopLeft, kTopRight},
        {2, {128, 96}, kTopRight, kTopLeft},       {3, {128, 96}, kBottomRight, kBottomLeft},
        {4, {128, 96}, kBottomLeft, kBottomRight}, {5, {96, 128}, kTopLeft, kBottomLeft},
        {6, {96, 128}, kBottomLeft, kTopLeft},     {7, {96, 128}, kBottomRight, kTopRight},
        {8, {96, 128}, kTopRight, kBottomRight},   {9, {128, 96}, kTopLeft, kTopRight},
    };
    std::vector<Album*> albums;
    for (const Case& c : cases)
        albums.push_back(makeAlbum(1, [](int) { return quarteredThumbnail(160, 120); }, c.orientation));
    showAlbums(albums);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "orientation " << cases[i].orientation);
        AlbumItem& one = item(i, 0);
        ensureThumbnail(group(i), one);
        ASSERT_TRUE(one.bitmap);
        EXPECT_EQ(wxSize(int(one.drawnWidth), int(one.drawnHeight)), cases[i].drawn);
        wxImage picture = one.bitmap->ConvertToImage();
        EXPECT_TRUE(near(pixelAt(picture, 3, 3), cases[i].topLeft));
        EXPECT_TRUE(near(pixelAt(picture, picture.GetWidth() - 4, 3), cases[i].topRight));
    }
}

// The thumbnail of a 20,000 x 3,000 panorama is 2,500 pixels wide: it comes back from the
// catalogue and is drawn across the whole width of its box, a thin band in its middle.
TEST_F(AlbumCanvasTest, APanoramaThumbnailIsDrawnAcrossItsBox) {
    showAlbums({makeFlatAlbum(1, 2500, 375, *wxRED)});
    AlbumItem& panorama = item(0, 0);
    ensureThumbnail(group(0), panorama);
    ASSERT_TRUE(panorama.bitmap);
    EXPECT_EQ(wxSize(int(panorama.drawnWidth), int(panorama.drawnHeight)), wxSize(128, 19));
    wxImage picture = panorama.bitmap->ConvertToImage();
    EXPECT_TRUE(near(pixelAt(picture, 2, 9), *wxRED));
    EXPECT_TRUE(near(pixelAt(picture, 125, 9), *wxRED));
}

TEST_F(AlbumCanvasTest, ThumbnailThatDoesNotDecodeLeavesAnEmptyCellEachTime) {
    Album* album = makeFlatAlbum(2);
    catalog::FileEntry& broken = *album->files[1];
    ASSERT_TRUE(testCatalogue().execute("UPDATE thumbnails SET width = 7 WHERE guid = " +
                                                  std::to_string(broken.guid) + ";"));
    showAlbums({album});
    for (int paint = 0; paint < 2; ++paint) {
        paintToImage(0, kClientHeight);
        EXPECT_TRUE(item(0, 0).bitmap);
        EXPECT_FALSE(item(0, 1).bitmap);
        EXPECT_FALSE(item(0, 1).scaled.IsOk());
        EXPECT_FALSE(broken.picture);
    }
}

TEST_F(AlbumCanvasTest, SizeChangeReleasesEveryBitmapAndRescales) {
    showAlbums({makeFlatAlbum(3)});
    paintToImage(0, kClientHeight);
    ASSERT_EQ(item(0, 0).bitmap->GetWidth(), 128);
    canvas_->setThumbnailSize(80);
    EXPECT_FALSE(item(0, 0).bitmap);
    paintToImage(0, kClientHeight);
    ASSERT_TRUE(item(0, 0).bitmap);
    EXPECT_EQ(item(0, 0).bitmap->GetSize(), wxSize(80, 60));
}

// The thread works on a group of large thumbnails when the groups are replaced; the groups must
// not go while it uses them, and afterwards the selection names nothing of them.
TEST_F(AlbumCanvasTest, RebuildingWhileThePrefetchThreadWorksIsSafe) {
    std::vector<Album*> albums;
    for (int a = 0; a < 3; ++a) albums.push_back(makeFlatAlbum(12, 504, 378));
    int busyAfterRebuild = 0;
    for (int round = 0; round < 200; ++round) {
        showAlbums(albums);
        busyAfterRebuild += AlbumPrefetch::instance().busy() ? 1 : 0;
        AlbumGroup& g = group(size_t(round % 3));
        markThumbnailsLoaded(g);
        AlbumPrefetch::instance().requestPrefetch(round % 2 == 1, round % 2 == 1 ? 11 : 0, &g);
        if (round % 4 == 0) canvas_->setThumbnailSize(round % 8 == 0 ? 48 : 224);
    }
    showAlbums(albums);
    EXPECT_EQ(busyAfterRebuild, 0) << "the old groups went while the thread still worked on one";
    EXPECT_EQ(canvas_->selection().currentItem(), nullptr);
    EXPECT_EQ(canvas_->selection().currentGroup(), nullptr);
    EXPECT_TRUE(canvas_->selection().empty());
    for (auto& each : canvas_->groups())
        for (auto& one : each->items) EXPECT_FALSE(isPrefetched(*one));
    // The thread still answers.
    AlbumGroup& g = group(0);
    markThumbnailsLoaded(g);
    AlbumPrefetch::instance().requestPrefetch(false, 0, &g);
    AlbumPrefetch::instance().waitUntilIdle();
    EXPECT_EQ(prefetchedItems(g).size(), size_t(g.columns));
}

// Moving through the library with keys, the knob or the wheel: whatever lies far from the
// window goes at once, also while the content still moves, and what the window shows stays.
class ReleaseWhileScrollingTest : public AlbumCanvasTest {
protected:
    // Farther than the rows kept beside the window for the prefetch thread.
    static constexpr int kFar = 1000;

    struct Held {
        size_t far = 0;        // thumbnails of rows farther than kFar from the window
        size_t onWindow = 0;   // items whose whole box is on the window
        size_t shown = 0;      // of those, the ones with their bitmap
    };
    Held held() const {
        Held counts;
        const int top = canvas_->scrollPosition(), bottom = top + kClientHeight;
        for (const auto& g : canvas_->groups())
            for (const auto& one : g->items) {
                const int rowTop = g->top + g->headerHeight + int(one->index / g->columns) * g->rowHeight;
                const int rowBottom = rowTop + int(g->thumbHeight);
                const bool holds = one->bitmap || isPrefetched(*one);
                if (rowBottom < top - kFar || rowTop > bottom + kFar) counts.far += holds ? 1 : 0;
                if (rowTop >= top && rowBottom <= bottom) {
                    ++counts.onWindow;
                    counts.shown += one->bitmap ? 1 : 0;
                }
            }
        return counts;
    }
    void pressKey(int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        canvas_->GetEventHandler()->ProcessEvent(key);
    }
    void sendMouse(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(canvas_);
        canvas_->GetEventHandler()->ProcessEvent(event);
    }
    // Page Downs, each animated on one-millisecond ticks to its end.
    void pageDown(int pages) {
        for (int page = 0; page < pages; ++page) {
            pressKey(WXK_PAGEDOWN);
            for (int tick = 0; tick < 10000 && canvas_->scrollMode() == ScrollAnimating; ++tick) canvas_->scrollTick(1);
        }
    }
    void expectOnlyTheWindowsNeighbourhoodHeld(const char* after) {
        const Held counts = held();
        EXPECT_EQ(counts.far, 0u) << after;
        paintWindow();
        const Held painted = held();
        EXPECT_GT(painted.onWindow, 0u) << after;
        EXPECT_EQ(painted.shown, painted.onWindow) << after;
    }
    std::vector<Album*> twelveAlbums() {
        std::vector<Album*> albums;
        for (int a = 0; a < 12; ++a) albums.push_back(makeFlatAlbum(4));  // 304 rows each
        return albums;
    }
};

TEST_F(ReleaseWhileScrollingTest, AnimatedPageDownsKeepOnlyTheRowsNearTheWindow) {
    showAlbums(twelveAlbums());
    paintWindow();
    pageDown(6);
    ASSERT_GT(canvas_->scrollPosition(), 2 * kFar);
    expectOnlyTheWindowsNeighbourhoodHeld("paging over small albums");

    // One album of 50 rows: its rows far above the window go, though the group is on it.
    showAlbums({makeFlatAlbum(300)});
    paintWindow();
    pageDown(4);
    expectOnlyTheWindowsNeighbourhoodHeld("paging through one large album");
    pressKey(WXK_END);  // far enough to cross-fade
    expectOnlyTheWindowsNeighbourhoodHeld("after End");
}

// Sorting moves pictures that hold thumbnails to other places of their album; leaving them
// must still release them.
TEST_F(ReleaseWhileScrollingTest, PicturesSortedElsewhereAreReleasedToo) {
    showAlbums({makeFlatAlbum(300)});
    paintWindow();
    album::AlbumController controller(nullptr, canvas_);
    wxCommandEvent byName(wxEVT_MENU, album::AlbumController::kSortByName);
    controller.ProcessEvent(byName);  // "picture 2" moves from the first row to the 19th
    paintWindow();
    pageDown(8);
    expectOnlyTheWindowsNeighbourhoodHeld("paging after sorting");
}

TEST_F(ReleaseWhileScrollingTest, AHeldKnobReleasesWhatItLeavesBehindBeforeItIsLetGo) {
    showAlbums(twelveAlbums());
    paintWindow();
    const int x = kClientWidth - 10, rest = (kClientHeight - 84) / 2;
    sendMouse(wxEVT_LEFT_DOWN, x, rest);
    ASSERT_EQ(canvas_->scrollMode(), album::ScrollDragging);
    sendMouse(wxEVT_MOTION, x, rest + 200);
    while (canvas_->scrollPosition() < 2 * kFar) canvas_->scrollTick(10);
    EXPECT_EQ(held().far, 0u) << "while the knob is held";
    sendMouse(wxEVT_LEFT_UP, x, rest + 200);
    expectOnlyTheWindowsNeighbourhoodHeld("after the knob was let go");
}

}  // namespace
}  // namespace album_test
