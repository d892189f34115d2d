// The album view driven through the X server: pointer, buttons and keys as a user gives them,
// with the toolkit's own timer, capture and focus.

#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>

#include "album_interaction_fixture.h"

using album_test::CanvasTest;
using gui_test::runFor;
using gui_test::waitUntil;
using namespace std::chrono_literals;

namespace {

class AlbumPointerTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        for (const char* name : {"Spring", "Summer", "Autumn"}) addAlbum(name, 10);
        showAlbums();
        frame_->Raise();
        gui_test::settle();
    }
    // Moves the pointer and waits for the canvas to see it there.
    void moveTo(const wxPoint& windowPoint) {
        EXPECT_TRUE(gui_test::movePointer(simulator_, canvas_->ClientToScreen(windowPoint))) << "the pointer got there";
    }

    wxUIActionSimulator simulator_;
};

}  // namespace

TEST_F(AlbumPointerTest, ClickKeyHoverAndDoubleClick) {
    moveTo(centreOf(0, 0));
    simulator_.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return canvas_->selection().currentItem() == item(0, 0); })) << "the click reached the canvas";
    EXPECT_TRUE(canvas_->HasFocus()) << "a click gives the canvas the keys";

    simulator_.Char(WXK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return canvas_->selection().currentItem() == item(0, 1); }));
    EXPECT_EQ(canvas_->selection().size(), 1u);

    moveTo(centreOf(0, 4));
    EXPECT_TRUE(waitUntil([&] { return canvas_->GetToolTipText().StartsWith("IMG_0004.JPG"); }));
    simulator_.MouseDblClick();
    EXPECT_TRUE(waitUntil([&] { return host_.switches == 1; }));
    EXPECT_EQ(canvas_->selection().currentItem(), item(0, 4));
    EXPECT_EQ(canvas_->navigationPosition(), 4u);

    // The keys reach the canvas through the frame: Enter opens, Page Down scrolls a window
    // less one row.
    simulator_.Char(WXK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return host_.switches == 2; }));
    simulator_.Char(WXK_PAGEDOWN);
    EXPECT_TRUE(waitUntil([&] { return canvas_->scrollPosition() == kHeight - 144; }));
}

// The knob pulled down keeps the content moving on the toolkit's timer until it is let go.
TEST_F(AlbumPointerTest, DraggingTheKnobScrollsUntilReleased) {
    const wxPoint knob(kWidth - 10, (kHeight - 84) / 2);
    moveTo(knob);
    simulator_.MouseDown();
    ASSERT_TRUE(waitUntil([&] { return canvas_->scrollMode() == album::ScrollDragging; }));
    moveTo(knob + wxPoint(0, 100));
    EXPECT_TRUE(waitUntil([&] { return canvas_->knobDelta() == 100; }));
    runFor(300ms);
    const int moved = canvas_->scrollPosition();
    EXPECT_GT(moved, 0);
    simulator_.MouseUp();
    EXPECT_TRUE(waitUntil([&] { return canvas_->scrollMode() == album::ScrollIdle; }));
    EXPECT_FALSE(canvas_->HasCapture());
    runFor(50ms);
    EXPECT_EQ(canvas_->scrollPosition(), moved) << "nothing moves once the knob is let go";
}

// A jump by the next-album button runs on the toolkit's timer to its end.
TEST_F(AlbumPointerTest, NextAlbumButtonAnimatesToTheNextGroup) {
    moveTo(wxPoint(kWidth - 10, kHeight - 10));
    simulator_.MouseClick();
    ASSERT_TRUE(waitUntil([&] { return canvas_->scrollMode() == album::ScrollAnimating; }));
    EXPECT_TRUE(waitUntil([&] { return canvas_->scrollMode() != album::ScrollAnimating; }, 10s));
    EXPECT_EQ(canvas_->scrollMode(), album::ScrollIdle);
    EXPECT_EQ(canvas_->scrollPosition(), group(1).top);
}

// One right click, one context menu: the toolkit adds none of its own to the canvas's.
TEST_F(AlbumPointerTest, RightClickGivesTheControllerOneMenuEvent) {
    int menus = 0;
    controller_->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent&) { ++menus; });
    moveTo(centreOf(0, 2));
    simulator_.MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return menus > 0; }));
    runFor(100ms);
    EXPECT_EQ(menus, 1);
}

// A wheel notch from the X server scrolls three lines of 40 pixels.
TEST_F(AlbumPointerTest, WheelNotchScrollsThreeLines) {
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    moveTo(centreOf(0, 2));
    ASSERT_EQ(std::system("xdotool click 5"), 0);
    EXPECT_TRUE(waitUntil([&] { return canvas_->scrollPosition() != 0; }));
    runFor(100ms);
    EXPECT_EQ(canvas_->scrollPosition(), 120);
    ASSERT_EQ(std::system("xdotool click 4"), 0);
    EXPECT_TRUE(waitUntil([&] { return canvas_->scrollPosition() != 120; }));
    EXPECT_EQ(canvas_->scrollPosition(), 0);
}
