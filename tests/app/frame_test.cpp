#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>

#include <wx/image.h>

#include <chrono>
#include <functional>

#include "app/my_frame.h"
#include "catalog/file_entry.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

using app::MyFrame;
using catalog::FileEntry;
using image::FilterPanel;
using image::ImageCanvas;

namespace {

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new MyFrame;
        frame_->Show();
    }
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
    }

    wxWindow* button(wxWindowID id) const { return frame_->FindWindow(id); }
    wxWindow* viewCell() const { return frame_->shownView(); }
    wxWindow* sideContent() const { return frame_->sidePanelContent(); }
    void click(wxWindowID id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button(id));
        button(id)->GetEventHandler()->ProcessEvent(event);
    }

    // Which of the four buttons are enabled, in the order 101, 102, 121, 122.
    std::vector<bool> enabledButtons() const {
        std::vector<bool> enabled;
        for (wxWindowID id : {MyFrame::kAlbumViewButton, MyFrame::kImageViewButton, MyFrame::kPreviousButton,
                              MyFrame::kNextButton})
            enabled.push_back(button(id)->IsEnabled());
        return enabled;
    }

    // A picture file in the test's folder, as the catalogue would list it.
    FileEntry* picture(const std::string& name, int width, int height) {
        entries_.push_back(std::make_unique<FileEntry>());
        entries_.back()->setPath(photos_.file(name));
        entries_.back()->orientation = 1;
        if (width > 0) {
            wxImage image(width, height);
            image.SetRGB(wxRect(0, 0, width, height), 200, 120, 40);
            EXPECT_TRUE(image.SaveFile(entries_.back()->path, wxBITMAP_TYPE_JPEG));
        }
        return entries_.back().get();
    }
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }
    // A key pressed in the image view as the toolkit hands it on: first to the frame, which may
    // take it, then to the view.
    void key(int code) {
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = code;
        hook.SetEventObject(frame_);
        if (frame_->ProcessWindowEvent(hook)) return;
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(frame_->imageCanvas());
        frame_->imageCanvas()->GetEventHandler()->ProcessEvent(event);
    }

    MyFrame* frame_ = nullptr;
    test_support::TempDir photos_;
    std::vector<std::unique_ptr<FileEntry>> entries_;
};

}  // namespace

TEST_F(FrameTest, StartsTitledWithItsFourButtonsDisabled) {
    EXPECT_EQ(frame_->GetTitle(), "Lumavista");
    EXPECT_EQ(frame_->GetName(), "frame");
    struct Case {
        wxWindowID id;
        const char* toolTip;
    };
    const Case cases[] = {
        {MyFrame::kAlbumViewButton, "Switch to Album View"},
        {MyFrame::kImageViewButton, "Swith to Image View"},
        {MyFrame::kPreviousButton, "Previous Picture"},
        {MyFrame::kNextButton, "Next Picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolTip);
        wxWindow* window = button(c.id);
        ASSERT_NE(wxDynamicCast(window, wxBitmapButton), nullptr);
        EXPECT_FALSE(window->IsEnabled());
        EXPECT_EQ(window->GetToolTipText(), c.toolTip);
    }
}

TEST_F(FrameTest, StartsInTheAlbumViewWithTheViewInTheBottomRightCell) {
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_EQ(viewCell(), frame_->albumCanvas());
    EXPECT_EQ(sideContent(), frame_->albumTreePanel());
    EXPECT_EQ(frame_->GetSizer()->GetItem(frame_->imageCanvas()), nullptr) << "image view kept out of the grid";
    EXPECT_EQ(frame_->albumCanvas()->gauge(), static_cast<common::GaugeControler*>(frame_->statusBar()));
    // The top row is as high as the navigation panel's minimum, the left column as wide as
    // the side panel; the album view keeps its own size.
    EXPECT_EQ(frame_->albumCanvas()->GetRect(), wxRect(205 + app::SidePanelSash::kWidth, 70, 600, 400));
    EXPECT_EQ(frame_->GetMinSize(), frame_->GetSize()) << "the first size is the smallest";
}

TEST_F(FrameTest, SwitchingViewsSwapsTheViewsThePanelsAndTheButtons) {
    frame_->switchToImageView();
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_EQ(enabledButtons(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(viewCell(), frame_->imageCanvas());
    EXPECT_TRUE(frame_->imageCanvas()->IsShown());
    EXPECT_FALSE(frame_->albumCanvas()->IsShown());
    EXPECT_EQ(frame_->GetSizer()->GetItem(frame_->albumCanvas()), nullptr);
    EXPECT_EQ(frame_->imageCanvas()->GetRect(), wxRect(205 + app::SidePanelSash::kWidth, 70, 600, 400));
    FilterPanel* filterPanel = frame_->filterPanel();
    ASSERT_NE(filterPanel, nullptr);
    EXPECT_EQ(sideContent(), filterPanel);
    EXPECT_TRUE(filterPanel->IsShown());
    EXPECT_FALSE(frame_->albumTreePanel()->IsShown());
    EXPECT_EQ(filterPanel->preview(), static_cast<image::FilterPreview*>(frame_->imageCanvas()));
    EXPECT_EQ(filterPanel->progress(), frame_->gauge());

    frame_->switchToAlbumView();
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_EQ(enabledButtons(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(viewCell(), frame_->albumCanvas());
    EXPECT_TRUE(frame_->albumCanvas()->IsShown());
    EXPECT_FALSE(frame_->imageCanvas()->IsShown());
    EXPECT_EQ(sideContent(), frame_->albumTreePanel());
    EXPECT_FALSE(filterPanel->IsShown());
    EXPECT_TRUE(frame_->imageCanvas()->releasePending()) << "the image view lets its pictures go soon";

    frame_->switchToImageView();
    EXPECT_EQ(frame_->filterPanel(), filterPanel) << "the filter panel is made once";
    EXPECT_FALSE(frame_->imageCanvas()->releasePending()) << "back before that: they stay";
}

TEST_F(FrameTest, ButtonsReachTheViewSwitchAndRepeatedSwitchesChangeNothing) {
    click(MyFrame::kAlbumViewButton);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_EQ(frame_->filterPanel(), nullptr);
    EXPECT_EQ(enabledButtons(), (std::vector<bool>(4, false)));

    click(MyFrame::kImageViewButton);
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    click(MyFrame::kImageViewButton);
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_EQ(viewCell(), frame_->imageCanvas());
    EXPECT_EQ(frame_->GetSizer()->GetItemCount(), 4u);

    // With no current picture, stepping leaves the image view as it is.
    click(MyFrame::kNextButton);
    click(MyFrame::kPreviousButton);
    EXPECT_EQ(frame_->imageCanvas()->picture(), nullptr);

    click(MyFrame::kAlbumViewButton);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
}

TEST_F(FrameTest, ViewShownAgainFillsACellThatGrewMeanwhile) {
    frame_->switchToImageView();
    frame_->SetSize(frame_->GetSize() + wxSize(120, 90));
    frame_->SendSizeEvent();
    wxRect cell = frame_->imageCanvas()->GetRect();
    EXPECT_EQ(cell.GetSize(), wxSize(720, 490));

    frame_->switchToAlbumView();
    EXPECT_EQ(frame_->albumCanvas()->GetRect(), cell);
}

TEST_F(FrameTest, ImageViewButtonFollowsTheAlbumViewSelection) {
    frame_->switchToImageView();
    frame_->switchToAlbumView();
    ASSERT_TRUE(button(MyFrame::kImageViewButton)->IsEnabled());
    // The album view shows no pictures yet, so nothing is current or selected.
    frame_->selectionChanged();
    EXPECT_FALSE(button(MyFrame::kImageViewButton)->IsEnabled());
}

TEST_F(FrameTest, APictureHandedToTheImageViewIsShownOrNamedInTheStatusBar) {
    frame_->switchToImageView();
    ImageCanvas* canvas = frame_->imageCanvas();
    frame_->showPicture(picture("shown.jpg", 120, 80));
    EXPECT_EQ(canvas->displayState(), ImageCanvas::Picture);
    EXPECT_EQ(canvas->pictureSize(), wxSize(120, 80));

    FileEntry* missing = picture("missing.jpg", 0, 0);
    frame_->showPicture(missing);
    EXPECT_EQ(canvas->displayState(), ImageCanvas::NoPicture);
    EXPECT_EQ(statusText(), "Cannot show missing.jpg: No such file or directory");
}

TEST_F(FrameTest, KeysOfTheImageViewReachTheFrame) {
    frame_->switchToImageView();
    frame_->showPicture(picture("shown.jpg", 120, 80));
    // No current picture in the album view: stepping keeps the picture shown.
    key(WXK_RIGHT);
    key(WXK_LEFT);
    EXPECT_EQ(frame_->imageCanvas()->pictureSize(), wxSize(120, 80));
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    key(WXK_ESCAPE);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_EQ(viewCell(), frame_->albumCanvas());
}

// The filter runs on a thread of its own: a close during the run goes at once, stopping it.
TEST_F(FrameTest, AClosingDuringAFilterRunStopsTheRunAndGoes) {
    frame_->switchToImageView();
    frame_->showPicture(picture("shown.jpg", 1600, 1200));
    FilterPanel* panel = frame_->filterPanel();
    panel->tree()->SelectItem(panel->filterItem(4));
    panel->sliders()[0]->SetValue(200);  // the noise removal's widest window takes seconds here
    panel->tryFilter();
    ASSERT_TRUE(panel->isRunning());
    MyFrame* frame = frame_;
    frame_ = nullptr;
    frame->Close();
    EXPECT_TRUE(gui_test::waitUntil([&] {
        wxTheApp->ProcessIdle();
        return !wxTopLevelWindows.Find(frame);
    }, std::chrono::seconds(1))) << "the frame went without waiting for the run";
}

// Escape during a filter run stops the filter and stays in the image view; the next one goes back.
TEST_F(FrameTest, EscapeStopsARunningFilterBeforeItLeavesTheImageView) {
    frame_->switchToImageView();
    frame_->showPicture(picture("shown.jpg", 1600, 1200));
    FilterPanel* panel = frame_->filterPanel();
    panel->tree()->SelectItem(panel->filterItem(4));
    panel->sliders()[0]->SetValue(200);
    panel->tryFilter();
    ASSERT_TRUE(panel->isRunning());
    key(WXK_ESCAPE);
    EXPECT_FALSE(panel->isRunning());
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_TRUE(statusText().StartsWith("1600 x 1200 ")) << statusText();
    key(WXK_ESCAPE);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_TRUE(gui_test::waitUntil([&] { return panel->finished(); }));
    EXPECT_EQ(frame_->imageCanvas()->displayState(), ImageCanvas::Picture) << "no preview of a stopped run";
}

// While a filter runs the gauge moves under "Filter Progress"; once a run is stopped or ends, the
// gauge is at rest and the view says again what it shows, also after a try that replaces a
// preview. The long run takes seconds, so that it is surely seen running; the short ones are
// waited for to their end.
TEST_F(FrameTest, AFilterRunShowsItsProgressOnTheStatusBar) {
    frame_->switchToImageView();
    frame_->showPicture(picture("long.jpg", 1600, 1200));
    FilterPanel* panel = frame_->filterPanel();
    panel->tree()->SelectItem(panel->filterItem(4));  // the noise removal reports every row
    panel->sliders()[0]->SetValue(200);
    panel->tryFilter();
    EXPECT_EQ(statusText(), "Filter Progress");
    ASSERT_TRUE(gui_test::waitUntil([&] { return frame_->statusBar()->gauge()->GetValue() > 0; }));
    EXPECT_TRUE(panel->isRunning());
    EXPECT_EQ(statusText(), "Filter Progress");
    panel->stopFilter();
    EXPECT_TRUE(statusText().StartsWith("1600 x 1200 ")) << statusText();
    EXPECT_EQ(frame_->statusBar()->gauge()->GetValue(), 0);

    frame_->showPicture(picture("short.jpg", 64, 48));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first preview" : "a preview in place of another");
        panel->tryFilter();
        EXPECT_EQ(statusText(), "Filter Progress");
        ASSERT_TRUE(gui_test::waitUntil([&] { return panel->finished(); }));
        EXPECT_TRUE(statusText().StartsWith("64 x 48 ")) << statusText();
        EXPECT_EQ(frame_->statusBar()->gauge()->GetValue(), 0);
        EXPECT_FALSE(frame_->statusBar()->gauge()->IsEnabled());
        EXPECT_EQ(frame_->imageCanvas()->displayState(), ImageCanvas::Preview);
    }
}

// A run whose result nobody would see stops before anything else is said: when another picture
// is shown, whose description then stays in the status bar, when a picture is to be shown that
// cannot be, whose reason then stays, and when the album view comes back, whose gauge and text it
// then leaves alone.
TEST_F(FrameTest, ARunStopsWhenItsPictureIsNoLongerShown) {
    FileEntry* large = picture("long.jpg", 1600, 1200);
    FileEntry* other = picture("other.jpg", 64, 48);
    FileEntry* missing = picture("missing.jpg", 0, 0);
    struct Case {
        const char* what;
        std::function<void()> away;
        const char* status;
    };
    const Case cases[] = {
        {"another picture shown", [&] { frame_->showPicture(other); }, "64 x 48 "},
        {"a picture that cannot be shown", [&] { frame_->showPicture(missing); }, "Cannot show missing.jpg: "},
        {"the album view shown", [&] { frame_->switchToAlbumView(); }, "Idle."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame_->switchToImageView();
        frame_->showPicture(large);
        FilterPanel* panel = frame_->filterPanel();
        panel->tree()->SelectItem(panel->filterItem(4));
        panel->sliders()[0]->SetValue(200);
        panel->tryFilter();
        ASSERT_TRUE(panel->isRunning());
        c.away();
        ASSERT_TRUE(gui_test::waitUntil([&] { return panel->finished(); }));
        EXPECT_TRUE(statusText().StartsWith(c.status)) << statusText();
        EXPECT_EQ(frame_->statusBar()->gauge()->GetValue(), 0);
        EXPECT_NE(frame_->imageCanvas()->displayState(), ImageCanvas::Preview);
    }
}
