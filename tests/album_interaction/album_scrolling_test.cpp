#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <utility>

#include "album/album_fader.h"
#include "album_interaction_fixture.h"

using album::ScrollAnimating;
using album::ScrollIdle;
using album_test::CanvasTest;

namespace {

// Three albums of 10 pictures, 736 pixels each: 2208 pixels of content.
class AlbumScrollingTest : public CanvasTest {
protected:
    static constexpr int kGroupHeight = 736;
    static constexpr int kScrollbarX = kWidth - 10;

    void SetUp() override {
        CanvasTest::SetUp();
        showThreeAlbums();
    }
    void showThreeAlbums() {
        if (albums_.empty())
            for (const char* name : {"Spring", "Summer", "Autumn"}) addAlbum(name, 10);
        showAlbums();
        ASSERT_EQ(canvas_->totalHeight(), 3 * kGroupHeight);
    }
    // A canvas of another height with the same albums.
    void remakeCanvas(int height) {
        makeCanvas(height);
        showThreeAlbums();
    }
    int maxScroll() const { return canvas_->totalHeight() - canvas_->GetSize().GetHeight(); }
    void pressScrollbar(int y) {
        sendMouse(wxEVT_LEFT_DOWN, wxPoint(kScrollbarX, y));
        sendMouse(wxEVT_LEFT_UP, wxPoint(kScrollbarX, y));
    }
    void sendTimerEvent() {
        wxTimerEvent tick(canvas_->timer());
        canvas_->GetEventHandler()->ProcessEvent(tick);
    }
};

}  // namespace

// In a 400-pixel window the knob answers on rows 137 to 179 ((400 - 84) / 2 = 158, +-21); the
// lowest 50 rows are the previous-album and next-album buttons.
TEST_F(AlbumScrollingTest, ScrollbarColumnHasTheKnobAndTheAlbumButtons) {
    for (int y : {137, 179}) {
        SCOPED_TRACE(y);
        sendMouse(wxEVT_LEFT_DOWN, wxPoint(kScrollbarX, y));
        EXPECT_EQ(canvas_->scrollMode(), album::ScrollDragging);
        EXPECT_TRUE(canvas_->HasCapture());
        EXPECT_TRUE(canvas_->timer().IsRunning());
        EXPECT_EQ(canvas_->timer().GetInterval(), 10);
        sendMouse(wxEVT_LEFT_UP, wxPoint(kScrollbarX, y));
        EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
        EXPECT_FALSE(canvas_->HasCapture());
        EXPECT_FALSE(canvas_->timer().IsRunning());
    }
    for (int y : {136, 180, 350}) {
        SCOPED_TRACE(y);
        pressScrollbar(y);
        EXPECT_EQ(canvas_->scrollMode(), ScrollIdle) << "the track elsewhere does nothing";
        EXPECT_EQ(canvas_->scrollPosition(), 0);
    }

    struct Case {
        int from, y, to;
    };
    const Case jumps[] = {
        {0, 375, kGroupHeight},             // next album
        {kGroupHeight, 374, 0},             // previous album
        {kGroupHeight + 8, 351, 0},         // a group top only 8 pixels above is skipped
        {kGroupHeight + 9, 351, kGroupHeight},
        {2 * kGroupHeight, 399, 2 * kGroupHeight + 336},  // from the last album: to the end
        {2 * kGroupHeight - 8, 399, 2 * kGroupHeight + 336},
    };
    for (const Case& jump : jumps) {
        SCOPED_TRACE(std::to_string(jump.from) + " at row " + std::to_string(jump.y));
        canvas_->setScrollPosition(jump.from);
        pressScrollbar(jump.y);
        EXPECT_EQ(canvas_->scrollMode(), ScrollAnimating);
        EXPECT_EQ(canvas_->timer().GetInterval(), 1);
        EXPECT_EQ(canvas_->animationDistance(), jump.to - jump.from);
        canvas_->runAnimation();
        EXPECT_EQ(canvas_->scrollPosition(), jump.to);
        EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
        EXPECT_FALSE(canvas_->timer().IsRunning()) << "the timer rests between animations";
    }
}

// The knob is a throttle: with a window 500 pixels high, pulled 100 pixels it scrolls
// 100 x 10 x 5 / 500 = 10 pixels on a 10 ms tick.
TEST_F(AlbumScrollingTest, DraggedKnobScrollsByPullTimesTimeOverHeight) {
    remakeCanvas(500);
    const int rest = (500 - 84) / 2;
    sendMouse(wxEVT_LEFT_DOWN, wxPoint(kScrollbarX, rest));
    ASSERT_EQ(canvas_->scrollMode(), album::ScrollDragging);
    struct Case {
        int pointerY;
        long elapsed;
        int position;
    };
    const Case ticks[] = {
        {rest + 100, 10, 10}, {rest + 100, 20, 30}, {rest - 100, 10, 20}, {rest - 100, 50, 0}, {rest + 7, 10, 0},
    };
    for (const Case& tick : ticks) {
        sendMouse(wxEVT_MOTION, wxPoint(kScrollbarX, tick.pointerY));
        EXPECT_EQ(canvas_->knobDelta(), tick.pointerY - rest);
        canvas_->scrollTick(tick.elapsed);
        EXPECT_EQ(canvas_->scrollPosition(), tick.position) << "pulled " << tick.pointerY - rest;
    }

    // A lost capture ends the drag, as the button does.
    wxMouseCaptureLostEvent lost(canvas_->GetId());
    canvas_->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
    EXPECT_EQ(canvas_->knobDelta(), 0);
    EXPECT_FALSE(canvas_->timer().IsRunning());

    // So does a tick that finds the capture gone.
    sendMouse(wxEVT_LEFT_DOWN, wxPoint(kScrollbarX, rest));
    sendMouse(wxEVT_MOTION, wxPoint(kScrollbarX, rest + 50));
    canvas_->ReleaseMouse();
    sendTimerEvent();
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
    EXPECT_EQ(canvas_->knobDelta(), 0);
    EXPECT_FALSE(canvas_->timer().IsRunning());
}

// 1000 pixels away: faded in a 400-pixel window (1000 > 2 x 400 + 150), animated in a
// 450-pixel one (1000 <= 1050), and the animation ends on the target.
TEST_F(AlbumScrollingTest, LongJumpsFadeAndShortOnesAnimate) {
    canvas_->scrollTo(1000);
    EXPECT_EQ(canvas_->scrollPosition(), 1000);
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
    EXPECT_FALSE(canvas_->timer().IsRunning());

    // The limit itself, 950 pixels, still animates.
    canvas_->scrollTo(1000 - 950);
    EXPECT_EQ(canvas_->scrollMode(), ScrollAnimating);
    canvas_->runAnimation();
    canvas_->scrollTo(50 + 951);
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
    EXPECT_EQ(canvas_->scrollPosition(), 1001);

    remakeCanvas(450);
    canvas_->scrollTo(1000);
    EXPECT_EQ(canvas_->scrollMode(), ScrollAnimating);
    EXPECT_EQ(canvas_->scrollPosition(), 0) << "nothing moves before the first tick";
    for (int tick = 0; tick < 10; ++tick) canvas_->scrollTick(1);
    EXPECT_EQ(canvas_->scrollPosition(), 80) << "8 pixels a tick at first";
    // A new target restarts the animation from where it is.
    canvas_->scrollTo(1000 + 80);
    EXPECT_EQ(canvas_->animationDistance(), 1000);
    canvas_->runAnimation();
    EXPECT_EQ(canvas_->scrollPosition(), 1080);

    canvas_->scrollTo(maxScroll() + 500);
    canvas_->runAnimation();
    EXPECT_EQ(canvas_->scrollPosition(), maxScroll()) << "targets are clamped";
    canvas_->scrollTo(-20);
    EXPECT_EQ(canvas_->scrollPosition(), 0) << "faded to the top";

    canvas_->scrollToAlbum(albums_[2].get());
    EXPECT_EQ(canvas_->scrollPosition(), 2 * kGroupHeight) << "faded";
    canvas_->scrollToAlbum(albums_[1].get());
    canvas_->runAnimation();
    EXPECT_EQ(canvas_->scrollPosition(), kGroupHeight);
    catalog::Album elsewhere("/pictures/Elsewhere", nullptr);
    canvas_->scrollToAlbum(&elsewhere);
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
    EXPECT_EQ(canvas_->scrollPosition(), kGroupHeight);
}

// Each byte of a fade frame is (16 start + step (end - start)) / 16.
TEST_F(AlbumScrollingTest, FadeFramesBlendTheTwoViews) {
    struct Case {
        uint8_t start, end;
        int step;
        uint8_t blended;
    };
    const Case cases[] = {{0, 255, 1, 15}, {255, 0, 1, 239}, {255, 0, 15, 15}, {200, 100, 8, 150},
                          {17, 18, 15, 17}, {238, 238, 7, 238}, {0, 255, 15, 239}};
    for (const Case& c : cases)
        EXPECT_EQ(album::AlbumFader::blend(c.start, c.end, c.step), c.blended)
            << int(c.start) << " to " << int(c.end) << " at " << c.step;

    // The frames reach the screen through a bitmap of the toolkit's: each channel in its place.
    auto solid = [](unsigned char red, unsigned char green, unsigned char blue) {
        wxImage image(8, 4);
        image.SetRGB(wxRect(0, 0, 8, 4), red, green, blue);
        return wxBitmap(image, 24);
    };
    album::AlbumFader fader(solid(200, 10, 0), solid(100, 250, 255));
    wxBitmap shown(8, 4, 24);
    struct Frame {
        int step;
        unsigned char red, green, blue;
    };
    const Frame frames[] = {{1, 193, 25, 15}, {8, 150, 130, 127}, {15, 106, 235, 239}};
    for (const Frame& frame : frames) {
        {
            wxMemoryDC dc(shown);
            fader.step(dc, frame.step);
        }
        wxImage pixels = shown.ConvertToImage();
        for (const wxPoint& at : {wxPoint(0, 0), wxPoint(7, 3)})
            EXPECT_EQ(wxColour(pixels.GetRed(at.x, at.y), pixels.GetGreen(at.x, at.y), pixels.GetBlue(at.x, at.y)),
                      wxColour(frame.red, frame.green, frame.blue))
                << "step " << frame.step << " at " << at.x << "," << at.y;
    }
}

// A notch is three lines of 40 pixels; fractions of a notch add up.
TEST_F(AlbumScrollingTest, WheelScrollsByLinesOfFortyPixels) {
    struct Case {
        int rotation, lines, position;
    };
    const Case turns[] = {{-120, 3, 120}, {-120, 1, 160}, {60, 3, 100}, {-12, 3, 112},
                          {-1, 1, 112},   {-1, 1, 112},   {-1, 1, 113}, {240, 3, 0}};
    for (const Case& turn : turns) {
        sendWheel(turn.rotation, turn.lines);
        EXPECT_EQ(canvas_->scrollPosition(), turn.position) << turn.rotation << " x " << turn.lines;
    }
    EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
}

TEST_F(AlbumScrollingTest, KeysPageScrollAndMoveTheCurrentPicture) {
    struct Page {
        int key, position;
    };
    const Page pages[] = {{WXK_PAGEDOWN, 400 - 144}, {WXK_PAGEDOWN, 2 * (400 - 144)}, {WXK_PAGEUP, 400 - 144},
                          {WXK_END, 3 * kGroupHeight - 400}, {WXK_HOME, 0}};
    for (const Page& page : pages) {
        sendKey(page.key);
        canvas_->runAnimation();
        EXPECT_EQ(canvas_->scrollPosition(), page.position) << "key " << page.key;
    }

    // Nothing current: the first picture of the group on top.
    sendKey(WXK_RIGHT);
    EXPECT_EQ(canvas_->selection().currentItem(), item(0, 0));
    // 3 columns, the last row holds picture 9 alone.
    struct Move {
        int key;
        size_t index;
    };
    const Move moves[] = {{WXK_RIGHT, 1}, {WXK_DOWN, 4}, {WXK_DOWN, 7}, {WXK_DOWN, 9}, {WXK_DOWN, 9},
                          {WXK_LEFT, 8},  {WXK_UP, 5},   {WXK_UP, 2},   {WXK_UP, 2},   {WXK_RIGHT, 3}};
    for (const Move& move : moves) {
        sendKey(move.key);
        EXPECT_EQ(canvas_->selection().currentItem(), item(0, move.index)) << "key " << move.key;
        EXPECT_EQ(canvas_->selection().items(), std::set<album::AlbumItem*>{item(0, move.index)});
        EXPECT_TRUE(item(0, move.index)->selected);
    }
    book_.calls.clear();
    sendKey(WXK_LEFT);
    EXPECT_EQ(book_.calls.size(), 3u) << "told as after a click";
    EXPECT_EQ(host_.switches, 0);

    // Rows out of sight come into view: the second row of the last group, then its first
    // with the group's header.
    sendMouse(wxEVT_LEFT_DOWN, centreOf(2, 0));
    sendKey(WXK_DOWN);
    canvas_->runAnimation();
    EXPECT_EQ(canvas_->scrollPosition(), 2 * kGroupHeight + 120 + 2 * 144 - 400);
    sendKey(WXK_UP);
    canvas_->runAnimation();
    EXPECT_EQ(canvas_->scrollPosition(), 2 * kGroupHeight);

    sendKey(WXK_RETURN);
    EXPECT_EQ(host_.switches, 1);
    EXPECT_EQ(canvas_->selection().currentItem(), item(2, 0));
    EXPECT_EQ(canvas_->navigationPosition(), 0u);
}

// The view may go while the knob is held: it lets the pointer go with it.
TEST_F(AlbumScrollingTest, ClosingDuringAKnobDragReleasesThePointer) {
    sendMouse(wxEVT_LEFT_DOWN, wxPoint(kScrollbarX, (kHeight - 84) / 2));
    ASSERT_TRUE(canvas_->HasCapture());
    gui_test::destroyNow(frame_);
    frame_ = nullptr;
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

// A new album list starts at its top and a new size keeps the fraction of the height: an
// animated jump aimed at the old layout does not carry either away.
TEST_F(AlbumScrollingTest, RebuildingOrResizingThumbnailsDuringAnAnimationEndsIt) {
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"rebuild", [this] { showAlbums(); }},
        {"thumbnail size", [this] { canvas_->setThumbnailSize(224); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        canvas_->setScrollPosition(0);
        canvas_->scrollTo(600);
        ASSERT_EQ(canvas_->scrollMode(), ScrollAnimating);
        for (int tick = 0; tick < 10; ++tick) canvas_->scrollTick(1);
        change();
        const int32_t kept = canvas_->scrollPosition();
        EXPECT_EQ(canvas_->scrollMode(), ScrollIdle);
        EXPECT_FALSE(canvas_->timer().IsRunning());
        sendTimerEvent();  // one already queued
        EXPECT_EQ(canvas_->scrollPosition(), kept);
    }
}
