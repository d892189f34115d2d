/*
 * Drives a real image canvas in an 800 by 600 window through synthetic events and direct calls,
 * then checks its zoom, scroll position, display state, pixels and what it asks of its host. The
 * fixture writes four-coloured JPEG files, keeps their entries and delivers mouse, wheel and key
 * events straight to the canvas's handler, so an effect can be checked on the next line. Colours
 * are read either from a copy of the current picture or from the view drawn into memory. Hosts and
 * libraries that a test makes locally are detached from the canvas before the test ends, because
 * the fixture's canvas outlives them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/log.h>

#include <cmath>
#include <cstring>

#include "catalog/album_database.h"
#include "catalog/library.h"
#include "image/image_host.h"
#include "image/picture_prefetch.h"
#include "image_test_support.h"
#include "support/catalogue_capture.h"
#include "support/gui_test_support.h"

using catalog::FileEntry;
using common::PixelBuffer;
using image::ImageCanvas;
using image_test::CanvasWindow;
using image_test::entryFor;
using image_test::kQuadrants;

namespace {

// Neither the black that render() clears to nor the background colour CanvasWindow sets, so
// finding it in a rendered view shows that drawView itself painted the margin.
const wxColour kMargin(247, 247, 255);

using gui_test::LogCapture;

// Stands in for the surrounding application: requests are noted in the order they arrive and
// nothing is acted on, so a test can compare a whole sequence, such as steps 1, -1, 1, -1.
class RecordingHost : public image::ImageHost {
public:
    void stepPicture(bool backward) override { steps.push_back(backward ? -1 : 1); }
    void showAlbumView() override { ++albumViews; }
    void saveCopy() override { ++copies; }
    void ratePicture(int rating) override { ratings.push_back(rating); }
    void showStatusText(const std::string& text) override { statusTexts.push_back(text); }
    std::vector<int> steps;
    int albumViews = 0;
    int copies = 0;
    std::vector<int> ratings;
    std::vector<std::string> statusTexts;
};

class ImageCanvasTest : public testing::Test {
protected:
    ImageCanvas& canvas() { return window_.canvas(); }
    // A picture file of the quadrant colours, with its entry.
    FileEntry* picture(int width, int height, int32_t orientation = 1, const std::string& name = "") {
        // Without a name the file is numbered by the entries so far: 0.jpg, then 1.jpg. The vector
        // never shrinks during a test, and even an entry given away with release() leaves its
        // empty slot, so a number is not used twice.
        const std::string path = dir_.file((name.empty() ? std::to_string(entries_.size()) : name) + ".jpg");
        image_test::writeQuadrantJpeg(path, width, height);
        entries_.push_back(entryFor(path, orientation));
        // The pointer stays good while entries_ grows, since the vector moves only the unique_ptrs
        // and not the entries they hold.
        return entries_.back().get();
    }
    // Pass the button state as it is after the event: a release of the left button has left false,
    // and a motion during a drag has its button true. The canvas's end-of-drag behaviour depends
    // on these flags, as no real pointer is involved.
    void mouse(wxEventType type, int x, int y, bool left, bool right, bool control = false) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = left;
        event.m_rightDown = right;
        event.m_controlDown = control;
        event.SetEventObject(&canvas());
        // ProcessEvent runs the handlers before it returns, so no event loop has to turn before
        // the result is checked.
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    void wheel(int x, int y, int notches, bool control) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_x = x;
        event.m_y = y;
        event.m_controlDown = control;
        // Rotation divided by delta gives the notches: -1 becomes -120 / 120, one step towards the
        // user.
        event.m_wheelRotation = 120 * notches;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    // Sends a key-down alone, with no character event after it, so what a test sees comes from the
    // canvas's key-down handling.
    void key(int code, bool control = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_controlDown = control;
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    // A copy of the current picture's pixels.
    std::vector<uint8_t> currentPixels() {
        std::unique_ptr<PixelBuffer> current = canvas().currentPicture();
        // An empty vector means that there is no picture.
        if (!current) return {};
        return {current->pixels, current->pixels + current->byteCount()};
    }
    // A flat picture of the current picture's size.
    std::unique_ptr<PixelBuffer> flatOfCurrentSize(uint8_t value) {
        // Needs a picture on show, as the size comes from it. Each byte gets the same value, so 90
        // gives the grey (90, 90, 90) whatever the channel order.
        const wxSize size = canvas().pictureSize();
        auto flat = std::make_unique<PixelBuffer>(size.GetWidth(), size.GetHeight());
        std::memset(flat->pixels, value, size_t(flat->byteCount()));
        return flat;
    }

    // Members are destroyed from the last to the first: the entries, then the window with its
    // canvas, then the directory object.
    test_support::TempDir dir_;
    CanvasWindow window_;
    std::vector<std::unique_ptr<FileEntry>> entries_;
};

}  // namespace

TEST_F(ImageCanvasTest, ASmallPictureIsEnlargedToFitTheWindowLessItsMarginAndCentred) {
    EXPECT_EQ(canvas().displayState(), ImageCanvas::NoPicture);
    canvas().setPicture(picture(100, 100));
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_DOUBLE_EQ(canvas().zoom(), 5.79);  // min(779 / 100, 579 / 100)
    // A newly set picture asks for a fast frame first; the high quality one comes later.
    EXPECT_TRUE(canvas().fastDraw());
    // A zoom at which the picture is larger than the window stays; a smaller one is raised.
    EXPECT_DOUBLE_EQ(canvas().fitZoom(8.0), 8.0);
    // Asking for 1.0 would make the picture 100 pixels wide, well inside the window, so the fit
    // zoom is returned instead.
    EXPECT_DOUBLE_EQ(canvas().fitZoom(1.0), 5.79);

    for (gfx::Sampling sampling : {gfx::Sampling::Nearest, gfx::Sampling::Bicubic}) {
        const wxImage view = window_.render(sampling);
        // The three points lie in the corner, in the 11 pixel strip above the picture, and beyond
        // its last row at 589.
        EXPECT_EQ(image_test::pixelAt(view, 5, 5), kMargin);
        EXPECT_EQ(image_test::pixelAt(view, 400, 5), kMargin);
        EXPECT_EQ(image_test::pixelAt(view, 795, 595), kMargin);
        // The picture spans (111, 11) to (689, 589); sample well inside each quadrant.
        const wxPoint insides[4] = {{200, 100}, {600, 100}, {200, 500}, {600, 500}};
        for (int q = 0; q < 4; ++q) {
            // The quadrants meet near (400, 300), so these points are 100 pixels or more from a
            // border. JPEG and scaling may shift a colour slightly, hence the nearest colour is
            // compared and not the exact one.
            unsigned char rgb[3] = {view.GetRed(insides[q].x, insides[q].y), view.GetGreen(insides[q].x, insides[q].y),
                                    view.GetBlue(insides[q].x, insides[q].y)};
            EXPECT_EQ(image_test::nearestQuadrant(rgb), q);
        }
    }
}

TEST_F(ImageCanvasTest, TheRightButtonZoomsByTheCubeUpwardAndLinearlyDownward) {
    canvas().setPicture(picture(100, 100));
    const double fit = canvas().zoom();
    // The press fixes both the point the drag is measured from and the zoom it starts at.
    mouse(wxEVT_RIGHT_DOWN, 400, 300, false, true);
    EXPECT_TRUE(canvas().dragging());
    mouse(wxEVT_MOTION, 400, 200, false, true);
    // The pointer went up by 100 pixels, and 100 cubed is 1e6, so the factor is 1.8333 and the
    // zoom goes from 5.79 to 10.615.
    EXPECT_NEAR(canvas().zoom(), fit * (1.0 + 1e6 / 1.2e6), 1e-12);
    // The scrollable size is the scaled picture with the fraction cut off: 1061.5 becomes 1061
    // each way.
    EXPECT_EQ(canvas().GetVirtualSize(), wxSize(int(100 * canvas().zoom()), int(100 * canvas().zoom())));
    // Down by the full window height or more: back at the fit zoom, never below.
    mouse(wxEVT_MOTION, 400, 900, false, true);
    EXPECT_DOUBLE_EQ(canvas().zoom(), fit);
    mouse(wxEVT_RIGHT_UP, 400, 900, false, false);
    EXPECT_FALSE(canvas().dragging());
    EXPECT_FALSE(canvas().fastDraw()) << "the release repaints in high quality";
    // Motion without a button held changes nothing.
    mouse(wxEVT_MOTION, 400, 0, false, false);
    EXPECT_DOUBLE_EQ(canvas().zoom(), fit);
}

// A release the canvas never saw (the album view shown mid-drag, taking the pointer's grab with
// it) must not leave it dragging: a drag gets only fast frames.
TEST_F(ImageCanvasTest, AMissedReleaseEndsTheDragAtTheNextMotionOrPicture) {
    canvas().setPicture(picture(100, 100));
    mouse(wxEVT_LEFT_DOWN, 400, 300, true, false);
    ASSERT_TRUE(canvas().dragging());
    // The motion reports no button down, which is how the canvas can tell that the release went
    // elsewhere.
    mouse(wxEVT_MOTION, 410, 300, false, false);
    EXPECT_FALSE(canvas().dragging());
    EXPECT_FALSE(canvas().fastDraw()) << "the end of the drag repaints in high quality";

    mouse(wxEVT_RIGHT_DOWN, 400, 300, false, true);
    ASSERT_TRUE(canvas().dragging());
    // No motion or release comes in between here: the new picture alone has to end the
    // right-button drag.
    canvas().setPicture(picture(80, 60));
    EXPECT_FALSE(canvas().dragging());
}

TEST_F(ImageCanvasTest, TheLeftButtonPansAZoomedPictureAndTheWheelWithCtrlZoomsAroundThePointer) {
    canvas().setPicture(picture(1600, 1200));
    const double fit = canvas().zoom();
    // The height decides: 579 / 1200 is 0.4825, while 779 / 1600 would allow 0.4869.
    EXPECT_DOUBLE_EQ(fit, 579.0 / 1200);
    // At 1.0 the picture is 1600 by 1200, larger than the window both ways, which leaves room to
    // pan.
    canvas().zoomAround(1.0, wxPoint(400, 300));
    EXPECT_DOUBLE_EQ(canvas().zoom(), 1.0);
    const wxPoint start = canvas().GetViewStart();
    EXPECT_GT(start.x, 0);
    mouse(wxEVT_LEFT_DOWN, 400, 300, true, false);
    mouse(wxEVT_MOTION, 300, 250, true, false);
    // The pointer moved 100 left and 50 up, so the view start grows by the same amounts. Equal
    // numbers also show that one scroll unit is one pixel, which the sums of view start and
    // pointer below rely on.
    EXPECT_EQ(canvas().GetViewStart(), start + wxPoint(100, 50)) << "the picture follows the mouse";
    mouse(wxEVT_LEFT_UP, 300, 250, false, false);

    // The picture point under the pointer stays under it.
    const wxPoint pointer(250, 200);
    const wxPoint before = canvas().GetViewStart() + pointer;
    wheel(pointer.x, pointer.y, 1, true);
    EXPECT_DOUBLE_EQ(canvas().zoom(), 1.25);
    const wxPoint after = canvas().GetViewStart() + pointer;
    // A point of the scaled picture moves out by new zoom over old, 1.25 / 1.0. The view start is
    // in whole pixels, so a pixel of rounding is allowed.
    EXPECT_NEAR(after.x, before.x * 1.25, 1.0);
    EXPECT_NEAR(after.y, before.y * 1.25, 1.0);
    // Without Ctrl the wheel scrolls as the toolkit does, and leaves the zoom alone.
    wheel(pointer.x, pointer.y, -1, false);
    EXPECT_DOUBLE_EQ(canvas().zoom(), 1.25);
    // Twenty notches down ask for far more than the way from 1.25 to 0.4825, so the lower limit is
    // what ends it.
    for (int i = 0; i < 20; ++i) wheel(pointer.x, pointer.y, -1, true);
    EXPECT_DOUBLE_EQ(canvas().zoom(), fit) << "the wheel stops at the fit zoom";
}

// The digits rate the picture, as in the album view; Ctrl+1 shows it at its actual size.
TEST_F(ImageCanvasTest, KeysStepFitRateAndShowActualSize) {
    RecordingHost host;
    canvas().setHost(&host);
    canvas().setPicture(picture(1600, 1200));
    const double fit = canvas().zoom();
    // Right and Page Down step forward, Left and Page Up backward.
    for (int code : {WXK_RIGHT, WXK_LEFT, WXK_PAGEDOWN, WXK_PAGEUP}) key(code);
    EXPECT_EQ(host.steps, (std::vector<int>{1, -1, 1, -1}));
    key(WXK_ESCAPE);
    key(WXK_BACK);
    EXPECT_EQ(host.albumViews, 2);
    // Covers a digit, the lowest rating, the numeric keypad and a digit out of range: '6' must
    // leave no trace, so five keys give four ratings.
    for (int code : {int('3'), int('0'), int(WXK_NUMPAD5), int('6'), int('1')}) key(code);
    EXPECT_EQ(host.ratings, (std::vector<int>{3, 0, 5, 1}));
    EXPECT_DOUBLE_EQ(canvas().zoom(), fit) << "a digit alone does not zoom";
    key('1', true);
    EXPECT_DOUBLE_EQ(canvas().zoom(), 1.0);
    EXPECT_NE(canvas().GetViewStart(), wxPoint(0, 0)) << "actual size around the window's centre";
    // Home undoes both parts of the actual-size view, the zoom and the scroll position.
    key(WXK_HOME);
    EXPECT_DOUBLE_EQ(canvas().zoom(), fit);
    EXPECT_EQ(canvas().GetViewStart(), wxPoint(0, 0));
    // The host is a local and goes before the fixture's canvas, which must not be left pointing at
    // it.
    canvas().setHost(nullptr);
}

TEST_F(ImageCanvasTest, ResizingReturnsToTheOriginAndRaisesButNeverLowersTheZoom) {
    canvas().setPicture(picture(1600, 1200));
    canvas().zoomAround(1.0, wxPoint(400, 300));
    // The fit zoom at this size is about 0.399, the lesser of 679 / 1600 and 479 / 1200, so 1.0 is
    // above it and stays. The scroll position is reset all the same.
    canvas().SetSize(700, 500);
    EXPECT_DOUBLE_EQ(canvas().zoom(), 1.0);
    EXPECT_EQ(canvas().GetViewStart(), wxPoint(0, 0));
    canvas().setPicture(picture(100, 100));
    canvas().SetSize(900, 700);
    // The new fit is (700 - 21) / 100, above the 4.79 that the picture had in the 700 by 500
    // canvas, so the zoom is raised.
    EXPECT_DOUBLE_EQ(canvas().zoom(), 6.79);
    canvas().SetSize(400, 300);
    // Here the fit would be only 2.79, but a zoom above the fit is left as it is.
    EXPECT_DOUBLE_EQ(canvas().zoom(), 6.79);
}

TEST_F(ImageCanvasTest, TheSameEntryKeepsZoomScrollAndPreviewAndAnotherOneDropsThem) {
    FileEntry* first = picture(1600, 1200);
    canvas().setPicture(first);
    const std::vector<uint8_t> loaded = currentPixels();
    canvas().zoomAround(1.0, wxPoint(400, 300));
    const wxPoint scrolled = canvas().GetViewStart();
    // The flat picture is a temporary that is gone after this statement, so the canvas cannot rely
    // on it for later frames.
    canvas().showPreview(*flatOfCurrentSize(90));
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Preview);
    EXPECT_EQ(currentPixels(), loaded) << "the copy is of the current picture, not of the preview";
    // Null counts as a repeat of the current entry and does not clear the view. The cast gives
    // both elements of the list one type.
    for (FileEntry* again : {first, static_cast<FileEntry*>(nullptr)}) {
        canvas().setPicture(again);
        EXPECT_EQ(canvas().displayState(), ImageCanvas::Preview);
        EXPECT_DOUBLE_EQ(canvas().zoom(), 1.0);
        EXPECT_EQ(canvas().GetViewStart(), scrolled);
    }
    // The same size as before but another entry: it is the entry that decides, so the preview and
    // scroll position go.
    canvas().setPicture(picture(1600, 1200));
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(canvas().GetViewStart(), wxPoint(0, 0));
}

TEST_F(ImageCanvasTest, KeepAndCancelFollowTheStateTable) {
    // No picture is set yet, so preview, keep and cancel each have to leave the state at
    // NoPicture.
    canvas().showPreview(PixelBuffer(4, 4));
    canvas().keepPreview();
    canvas().cancelPreview();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::NoPicture) << "nothing happens without a picture";
    EXPECT_EQ(canvas().currentPicture(), nullptr);

    canvas().setPicture(picture(64, 48));
    const std::vector<uint8_t> loaded = currentPixels();
    // With no preview waiting, the state moves to Kept and the pixels stay as loaded.
    canvas().keepPreview();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Kept) << "keep without a preview only records it";
    EXPECT_EQ(currentPixels(), loaded);

    canvas().showPreview(*flatOfCurrentSize(90));
    canvas().cancelPreview();
    // The state before the preview was Kept, yet cancelling goes to Picture and not back to Kept.
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(currentPixels(), loaded);

    canvas().showPreview(*flatOfCurrentSize(90));
    canvas().showPreview(*flatOfCurrentSize(120));  // replaces the first preview
    canvas().keepPreview();
    const std::vector<uint8_t> kept = currentPixels();
    // Each byte is 120, so the second preview was kept and nothing of the first, which was 90, is
    // left.
    EXPECT_EQ(kept, std::vector<uint8_t>(loaded.size(), 120));
    // No preview is waiting now, so this changes the state from Kept to Picture and must not bring
    // back the loaded pixels.
    canvas().cancelPreview();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(currentPixels(), kept) << "cancel after keep leaves the kept picture";
    const wxImage view = window_.render();
    // An exact colour can be asked for here, because scaling a flat picture mixes equal values and
    // the kept pixels do not pass through JPEG again.
    EXPECT_EQ(image_test::pixelAt(view, 400, 300), wxColour(120, 120, 120));
}

TEST_F(ImageCanvasTest, EveryOrientationShowsThePictureUpright) {
    // The quadrant found at the upright top left, top right, bottom left and bottom right.
    struct Case {
        int32_t orientation;
        // Quadrant numbers as in kQuadrants: 0 top left, 1 top right, 2 bottom left, 3 bottom
        // right of the stored picture.
        int corners[4];
    };
    // For example, orientation 6 turns the stored picture a quarter clockwise, so its bottom left,
    // 2, comes to the top left and its top left, 0, to the top right. The values 0, 9 and -1 are
    // outside the range 1 to 8 and are shown as stored.
    const Case cases[] = {
        {0, {0, 1, 2, 3}}, {1, {0, 1, 2, 3}}, {2, {1, 0, 3, 2}}, {3, {3, 2, 1, 0}}, {4, {2, 3, 0, 1}},
        {5, {0, 2, 1, 3}}, {6, {2, 0, 3, 1}}, {7, {3, 1, 2, 0}}, {8, {1, 3, 0, 2}}, {9, {0, 1, 2, 3}},
        {-1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        canvas().setPicture(picture(64, 32, c.orientation));
        std::unique_ptr<PixelBuffer> upright = canvas().currentPicture();
        ASSERT_NE(upright, nullptr);
        // Orientations 5 to 8 swap the sides, so the stored 64 by 32 becomes 32 by 64.
        const bool turned = c.orientation >= 5 && c.orientation <= 8;
        EXPECT_EQ(upright->width, turned ? 32 : 64);
        EXPECT_EQ(upright->height, turned ? 64 : 32);
        const int w = upright->width, h = upright->height;
        const wxPoint corners[4] = {{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}};
        // The offset takes rows to be packed, three bytes a pixel: in an upright 64 by 32 picture
        // the top right sample (62, 1) is at (64 + 62) * 3 = 378.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(image_test::nearestQuadrant(upright->pixels + (size_t(corners[i].y) * w + corners[i].x) * 3),
                      c.corners[i])
                << "corner " << i;
        // The view turns the stored picture as it scales it, in both qualities.
        const gfx::PicturePlacement at = gfx::placePicture(w, h, float(canvas().zoom()), canvas().GetSize());
        // An eighth in from each side is clear of the picture's outer edge and of the border
        // between quadrants at the half, where smooth scaling mixes colours.
        const wxPoint inside[4] = {{at.dx + at.dw / 8, at.dy + at.dh / 8},
                                   {at.dx + at.dw * 7 / 8, at.dy + at.dh / 8},
                                   {at.dx + at.dw / 8, at.dy + at.dh * 7 / 8},
                                   {at.dx + at.dw * 7 / 8, at.dy + at.dh * 7 / 8}};
        for (gfx::Sampling sampling : {gfx::Sampling::Nearest, gfx::Sampling::Bicubic}) {
            const wxImage view = window_.render(sampling);
            for (int i = 0; i < 4; ++i) {
                const wxColour shown = image_test::pixelAt(view, inside[i].x, inside[i].y);
                const unsigned char rgb[3] = {shown.Red(), shown.Green(), shown.Blue()};
                EXPECT_EQ(image_test::nearestQuadrant(rgb), c.corners[i]) << "drawn corner " << i;
            }
        }
    }
}

// Away from the view a while, it lets go of the pictures decoded ahead and of its scaled
// frames, but never of the picture with its kept changes; back at once, it keeps them all.
TEST_F(ImageCanvasTest, LeavingTheViewLetsThePicturesDecodedAheadGoAfterAWhile) {
    FileEntry* shown = picture(400, 300);
    FileEntry* next = picture(400, 300);
    canvas().setPicture(shown);
    canvas().showPreview(*flatOfCurrentSize(70));
    // The kept change is what tells later whether the picture itself survived: a fresh decode of
    // the file would show the quadrants, not the grey 70.
    canvas().keepPreview();
    canvas().prefetch({next});
    // Pictures are decoded ahead in the background, so the check that the next one is held has to
    // wait for the work to finish.
    canvas().prefetcher().waitUntilIdle();
    window_.render();
    // Path and orientation together identify a decoded picture.
    const image::PictureKey ahead{next->path, next->orientation};
    ASSERT_TRUE(canvas().prefetcher().holds(ahead));

    canvas().viewLeft();
    // Leaving only schedules the release; until it happens the decoded picture is still held, and
    // viewShown can call it off.
    EXPECT_TRUE(canvas().releasePending());
    canvas().viewShown();
    EXPECT_FALSE(canvas().releasePending()) << "back at once: nothing goes";
    EXPECT_TRUE(canvas().prefetcher().holds(ahead));

    canvas().viewLeft();
    // Called directly so that the test need not sit out the delay.
    canvas().releaseHiddenMemory();  // what the delay ends in
    EXPECT_FALSE(canvas().releasePending());
    EXPECT_FALSE(canvas().prefetcher().holds(ahead));
    EXPECT_EQ(canvas().prefetcher().bytesHeld(), 0);
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Kept);
    EXPECT_EQ(currentPixels(), std::vector<uint8_t>(size_t(400 * 300 * 3), 70)) << "the kept changes stay";
    // Drawing after the release has to build a new scaled frame from the kept picture.
    EXPECT_EQ(image_test::pixelAt(window_.render(), 400, 300), wxColour(70, 70, 70));
}

TEST_F(ImageCanvasTest, CurrentPictureIsAnOwnedPackedRedGreenBlueCopy) {
    canvas().setPicture(picture(30, 20));
    std::unique_ptr<PixelBuffer> copy = canvas().currentPicture();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->width, 30);
    EXPECT_EQ(copy->height, 20);
    // Three bytes for each of 30 pixels, with no padding to a multiple of four.
    EXPECT_EQ(copy->stride, 90);
    EXPECT_EQ(copy->bytesPerPixel, 3);
    EXPECT_TRUE(copy->owns);
    // Top left is the red quadrant (220, 30, 30): red comes first.
    EXPECT_NEAR(copy->pixels[0], 220, 6);
    // JPEG does not return the exact values, so each channel may be off by 6.
    EXPECT_NEAR(copy->pixels[1], 30, 6);
    EXPECT_NEAR(copy->pixels[2], 30, 6);
    const std::vector<uint8_t> before = currentPixels();
    // Overwrites the whole copy; were the buffer shared with the canvas, the next read would be
    // all zero.
    std::memset(copy->pixels, 0, size_t(copy->byteCount()));
    EXPECT_EQ(currentPixels(), before) << "changing the copy leaves the picture alone";
}

// A file that cannot be shown leaves no picture and the view says why in the middle of the
// window, in words of its own: nothing goes to the toolkit's log, whose messages would wait in
// a dialog. A pipe in the picture's place is refused, not waited on.
TEST_F(ImageCanvasTest, AFileThatCannotBeShownLeavesNoPictureAndTheViewSaysWhy) {
    test_support::writeFile(dir_.file("broken.jpg"), std::string("not a picture at all"));
    // Begins with JPEG's start-of-image marker, so it is not turned away as broken.jpg is but
    // fails while being read, with a different reason.
    test_support::writeFile(dir_.file("cut.jpg"), std::string("\xFF\xD8\xFF\xE0 and then nothing of use"));
    ASSERT_EQ(mkdir(dir_.file("folder.jpg").c_str(), 0700), 0);
    // A plain open of a pipe for reading waits until something opens it for writing. Nothing does
    // here, so a canvas that opened it that way would hang the test.
    ASSERT_EQ(mkfifo(dir_.file("pipe.jpg").c_str(), 0600), 0);
    const struct {
        const char* name;
        const char* reason;  // the start of it
    } cases[] = {
        {"broken.jpg", "not a JPEG picture"},
        {"cut.jpg", "not a readable JPEG picture: "},
        {"missing.jpg", "No such file or directory"},
        {"folder.jpg", "Is a directory"},
        {"pipe.jpg", "not a regular file"},
    };
    FileEntry* missing = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good picture comes first in each round, so finding NoPicture afterwards shows that the
        // failed file replaced it.
        canvas().setPicture(picture(64, 48));
        entries_.push_back(entryFor(dir_.file(c.name)));
        if (entries_.back()->name == "missing.jpg") missing = entries_.back().get();
        // Starts after the good picture has loaded, so it gathers what the failing one logs.
        LogCapture log;
        canvas().setPicture(entries_.back().get());
        EXPECT_EQ(canvas().displayState(), ImageCanvas::NoPicture);
        EXPECT_EQ(canvas().currentPicture(), nullptr);
        // rfind from position 0 finds the text only at the very start. For the first case that
        // text is "Cannot show broken.jpg: not a JPEG picture"; what follows is free.
        EXPECT_EQ(canvas().failure().rfind(std::string("Cannot show ") + c.name + ": " + c.reason, 0), 0u)
            << canvas().failure();
        EXPECT_EQ(log.text, "");
        const wxImage shown = window_.render();
        int lit = 0;
        // render() starts from black, so a pixel of another colour on the middle row was drawn by
        // the view; each one adds 1.
        for (int x = 0; x < shown.GetWidth(); ++x) lit += image_test::pixelAt(shown, x, shown.GetHeight() / 2) != *wxBLACK;
        EXPECT_GT(lit, 0) << "the message across the middle";
        EXPECT_EQ(image_test::pixelAt(shown, 2, 2), *wxBLACK) << "and nothing else";
    }
    // Once the file is there, the same entry is shown, and the message is gone.
    ASSERT_NE(missing, nullptr);
    image_test::writeQuadrantJpeg(missing->path, 40, 40);
    // The last entry given was that of pipe.jpg, so this one counts as a change of picture and the
    // file is read again.
    canvas().setPicture(missing);
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(canvas().pictureSize(), wxSize(40, 40));
    EXPECT_EQ(canvas().failure(), "");
}

// When the library lets the shown picture go, the view lets it go too and the album view comes
// back; other pictures going change nothing.
TEST_F(ImageCanvasTest, APictureThatLeavesTheLibraryLeavesTheViewToo) {
    test_support::CatalogueCapture messages;
    catalog::AlbumDatabase database(dir_.path(), messages);
    catalog::Library library(database);
    auto made = std::make_unique<catalog::Album>(dir_.path(), nullptr);
    for (int i = 0; i < 3; ++i) {
        FileEntry* entry = picture(64, 48);
        entry->album = made.get();
        // The fixture gives up the entry here and keeps an empty slot, so it will not delete a
        // picture that now belongs to the album.
        made->files.push_back(entries_.back().release());
    }
    catalog::Album& album = library.addAlbum(std::move(made));
    RecordingHost host;
    canvas().setHost(&host);
    canvas().setLibrary(&library);
    // The middle one of three, so that one can go before it and one is left after it.
    canvas().setPicture(album.files[1]);
    ASSERT_EQ(canvas().displayState(), ImageCanvas::Picture);

    FileEntry* other = album.files[0];
    // The entry leaves the album's list first and the library is told afterwards, with the removed
    // entry in the second list.
    album.files.erase(album.files.begin());
    library.updateAlbum(album, {{}, {other}});
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(host.albumViews, 0);

    const unsigned generation = canvas().pictureGeneration();
    // After the first removal the shown picture has moved from index 1 to index 0.
    FileEntry* shown = album.files[0];
    album.files.erase(album.files.begin());
    library.updateAlbum(album, {{}, {shown}});
    EXPECT_EQ(canvas().displayState(), ImageCanvas::NoPicture);
    EXPECT_EQ(canvas().picture(), nullptr);
    EXPECT_NE(canvas().pictureGeneration(), generation) << "a filter result of it is not taken";
    EXPECT_EQ(host.albumViews, 1);

    // The last of the three pictures; this time it goes with its whole album, which has to count
    // as leaving too and brings the second call for the album view.
    canvas().setPicture(album.files[0]);
    library.removeAlbums({&album});
    EXPECT_EQ(canvas().picture(), nullptr);
    EXPECT_EQ(host.albumViews, 2);
    // The library and the host are locals that go before the canvas, so both are detached first.
    canvas().setLibrary(nullptr);
    canvas().setHost(nullptr);
}
