// The image view as a user meets it on the real frame: the title and the status bar that say
// what is shown, the way back to the picture in the album view, the fit to the view's size, the
// keys wherever the focus is, full screen and the slideshow.

#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <iterator>

#include "catalog/file_entry.h"
#include "frame_scenario.h"
#include "image/filter_panel.h"
#include "image/picture_prefetch.h"
#include "support/gui_test_support.h"

namespace {

using album::AlbumGroup;
using album::AlbumItem;
using app::MyFrame;
using catalog::FileEntry;
using gui_test::settle;
using gui_test::waitUntil;

class ImageViewScenarioTest : public frame_scenario::FrameScenarioTest {
protected:
    void SetUp() override {
        FrameScenarioTest::SetUp();
        addFolderWithTheNewTool();
    }

    image::ImageCanvas& view() const { return *frame_->imageCanvas(); }
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }
    // The album's group brought into view, one of its pictures clicked and double-clicked.
    AlbumGroup& open(const char* folder, size_t index) {
        AlbumGroup& group = *groupOf(folder);
        canvas().scrollToAlbum(group.album);
        EXPECT_TRUE(waitForIdleScrolling());
        clickAt(centre(group, index));
        mouse(wxEVT_LEFT_DCLICK, centre(group, index));
        EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
        return group;
    }
    // A key as the toolkit hands it on: first to the frame's hook, then to the image view.
    void imageKey(int code) {
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = code;
        hook.SetEventObject(frame_);
        if (frame_->ProcessWindowEvent(hook)) return;
        key(code, &view());
    }
    // What the status bar says of a 64 x 48 picture at the view's zoom, after its place.
    wxString described(const wxString& place) const {
        return wxString::Format(L"%s64 x 48 \u00b7 %ld%%", place, std::lround(view().zoom() * 100));
    }
    wxString titleOf(const AlbumItem& item) const { return wxString(item.entry->name) + " - Lumavista"; }
    // The window rows of the item's row.
    std::pair<int, int> rowRows(const AlbumGroup& group, const AlbumItem& item) const {
        const int top = group.top - canvas().scrollPosition() + group.headerHeight +
                        int(item.index / group.columns) * group.rowHeight;
        return {top, top + int(group.thumbHeight)};
    }
    double fitFor(const wxSize& window) const {
        return std::min(double(window.GetWidth() - 21) / 64, double(window.GetHeight() - 21) / 48);
    }
};

// The keys given through the X server, with the toolkit's own focus: these run alone.
class ImageViewKeysPointerTest : public ImageViewScenarioTest {};

}  // namespace

TEST_F(ImageViewScenarioTest, TheTitleAndTheStatusBarSayWhatIsShown) {
    EXPECT_EQ(frame_->GetTitle(), "Lumavista");
    AlbumGroup& forest = open("Forest", 0);
    EXPECT_EQ(frame_->GetTitle(), titleOf(*forest.items[0]));
    EXPECT_EQ(statusText(), described(L"1 / 14 \u00b7 "));

    button(MyFrame::kNextButton);
    EXPECT_EQ(frame_->GetTitle(), titleOf(*forest.items[1]));
    EXPECT_EQ(statusText(), described(L"2 / 14 \u00b7 "));
    imageKey(WXK_LEFT);
    imageKey(WXK_LEFT);
    EXPECT_EQ(statusText(), described(L"14 / 14 \u00b7 ")) << "wrapped to the last";

    // Every zoom is said.
    const double fitted = view().zoom();
    view().zoomAround(fitted * 2, wxPoint(50, 50));
    EXPECT_EQ(statusText(), described(L"14 / 14 \u00b7 "));
    EXPECT_NE(described(L""), wxString::Format(L"64 x 48 \u00b7 %ld%%", std::lround(fitted * 100)));

    imageKey(WXK_ESCAPE);
    EXPECT_EQ(frame_->GetTitle(), "Lumavista");
    EXPECT_EQ(statusText(), "Idle.") << "the description goes with the image view";

    // Through a selection of three, the place is the one in the selection.
    clickAt(centre(forest, 2));
    clickAt(centre(forest, 5), true);
    clickAt(centre(forest, 9), true);
    key(WXK_RETURN);
    const auto& selected = canvas().selection().items();
    const size_t place = size_t(std::distance(selected.begin(), selected.find(forest.items[9].get()))) + 1;
    EXPECT_EQ(statusText(), described(wxString::Format(L"%zu / 3 \u00b7 ", place)));
}

TEST_F(ImageViewScenarioTest, BackInTheAlbumViewThePictureLastShownIsSelectedAndInView) {
    AlbumGroup& beach = open("Beach", 0);
    for (int i = 0; i < 13; ++i) button(MyFrame::kNextButton);
    AlbumItem& last = *beach.items[13];
    ASSERT_EQ(view().picture(), last.entry);
    button(MyFrame::kAlbumViewButton);
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().selection().currentItem(), &last);
    EXPECT_EQ(canvas().selection().size(), 1u);
    EXPECT_TRUE(last.selected);
    EXPECT_FALSE(beach.items[0]->selected) << "the picture opened first is no longer selected";
    EXPECT_EQ(infoText(1), wxString(last.entry->name)) << "the book follows";
    const auto [top, bottom] = rowRows(beach, last);
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, canvas().GetClientSize().GetHeight());

    // Stepped through a selection, the selection stays and the picture is its current one.
    clickAt(centre(beach, 1));
    clickAt(centre(beach, 4), true);
    clickAt(centre(beach, 7), true);
    key(WXK_RETURN);
    button(MyFrame::kNextButton);
    FileEntry* shown = view().picture();
    button(MyFrame::kAlbumViewButton);
    EXPECT_EQ(canvas().selection().size(), 3u);
    ASSERT_NE(canvas().selection().currentItem(), nullptr);
    EXPECT_EQ(canvas().selection().currentItem()->entry, shown);
    EXPECT_EQ(infoText(5), "3 pictures");
}

// A picture chosen with a click and shown with the image view's button is where stepping starts.
TEST_F(ImageViewScenarioTest, TheImageViewButtonStepsOnFromThePictureClicked) {
    AlbumGroup& harbour = open("Harbour", 2);
    button(MyFrame::kAlbumViewButton);
    clickAt(centre(harbour, 8));
    button(MyFrame::kImageViewButton);
    EXPECT_EQ(view().picture(), harbour.items[8]->entry);
    button(MyFrame::kNextButton);
    EXPECT_EQ(view().picture(), harbour.items[9]->entry);
}

TEST_F(ImageViewScenarioTest, APictureOpenedAfterTheWindowShrankFitsTheViewAsItIsNow) {
    const wxSize smallest = frame_->GetSize();
    frame_->SetSize(smallest + wxSize(500, 400));
    settle();
    AlbumGroup& meadow = open("Meadow", 0);
    EXPECT_DOUBLE_EQ(view().zoom(), fitFor(view().GetSize()));
    button(MyFrame::kAlbumViewButton);
    frame_->SetSize(smallest);
    settle();
    clickAt(centre(meadow, 3));
    mouse(wxEVT_LEFT_DCLICK, centre(meadow, 3));
    ASSERT_EQ(view().picture(), meadow.items[3]->entry);
    EXPECT_DOUBLE_EQ(view().zoom(), fitFor(view().GetSize())) << "fitted to " << view().GetSize().GetWidth();
}

TEST_F(ImageViewScenarioTest, F11ShowsThePictureAloneOnTheWholeScreenFitted) {
    open("Beach", 0);
    const wxSize cell = view().GetSize();
    imageKey(WXK_F11);
    EXPECT_TRUE(frame_->fullScreen());
    EXPECT_FALSE(frame_->sidePanel()->IsShown());
    EXPECT_FALSE(frame_->FindWindow(MyFrame::kNextButton)->IsShownOnScreen());
    ASSERT_TRUE(waitUntil([&] { return view().GetSize() == frame_->GetClientSize(); })) << "the view has the window";
    settle();
    EXPECT_EQ(view().GetPosition(), wxPoint(0, 0));
    EXPECT_DOUBLE_EQ(view().zoom(), fitFor(view().GetSize()));

    imageKey(WXK_F11);
    EXPECT_FALSE(frame_->fullScreen());
    EXPECT_TRUE(frame_->sidePanel()->IsShown());
    ASSERT_TRUE(waitUntil([&] { return view().GetSize() == cell; }));
    settle();
    EXPECT_DOUBLE_EQ(view().zoom(), fitFor(cell)) << "fitted again to the view's own cell";

    // Escape leaves full screen first, then the image view.
    imageKey(WXK_F11);
    imageKey(WXK_ESCAPE);
    EXPECT_FALSE(frame_->fullScreen());
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    imageKey(WXK_ESCAPE);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);

    // From the album view F11 opens the current picture full screen; the album view leaves it.
    imageKey(WXK_F11);
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_TRUE(frame_->fullScreen());
    button(MyFrame::kAlbumViewButton);
    EXPECT_FALSE(frame_->fullScreen());
    EXPECT_TRUE(frame_->sidePanel()->IsShown());
}

TEST_F(ImageViewScenarioTest, SStartsAndStopsASlideshowThatFindsEachPictureDecoded) {
    AlbumGroup& forest = open("Forest", 4);
    imageKey('S');
    ASSERT_TRUE(frame_->slideshow().IsRunning());
    EXPECT_EQ(frame_->slideshow().GetInterval(), 4000);
    EXPECT_TRUE(statusText().EndsWith(L"\u00b7 slideshow")) << statusText();
    auto keyOf = [](const AlbumItem& item) { return image::PictureKey{item.entry->path, item.entry->orientation}; };
    for (size_t next = 5; next < 8; ++next) {
        // Decoded ahead before its turn comes: the step only shows it.
        EXPECT_TRUE(waitUntil([&] { return view().prefetcher().holds(keyOf(*forest.items[next])); }));
        frame_->slideshow().Notify();
        EXPECT_EQ(view().picture(), forest.items[next]->entry);
    }
    imageKey('S');
    EXPECT_FALSE(frame_->slideshow().IsRunning());
    EXPECT_FALSE(statusText().Contains("slideshow"));

    // Through the selection, and over when the album view comes back.
    // Opened at the picture Control-clicked last, the first in the selection's order (by
    // address); the first step shows the other one, never the one on screen again.
    button(MyFrame::kAlbumViewButton);
    const size_t first = std::less<AlbumItem*>()(forest.items[3].get(), forest.items[10].get()) ? 3 : 10;
    const size_t second = first == 3 ? 10 : 3;
    clickAt(centre(forest, second));
    clickAt(centre(forest, first), true);
    key(WXK_RETURN);
    imageKey('S');
    ASSERT_EQ(view().picture(), forest.items[first]->entry);
    for (size_t expected : {second, first, second}) {
        frame_->slideshow().Notify();
        EXPECT_EQ(view().picture(), forest.items[expected]->entry) << "on to picture " << expected;
    }
    imageKey(WXK_ESCAPE);
    EXPECT_FALSE(frame_->slideshow().IsRunning());
}

// With the keyboard alone, back and forth between the views and through the filters: the view
// shown has the keys, and so has the picture after a click on a filter, a slider or a button.
TEST_F(ImageViewKeysPointerTest, TheKeysReachTheViewShownWhateverWasUsedBefore) {
    wxUIActionSimulator simulator;
    auto press = [&](int code) { simulator.Char(code); };
    auto clickOn = [&](wxWindow& window, const wxPoint& at) {
        ASSERT_TRUE(gui_test::movePointer(simulator, window.ClientToScreen(at)));
        simulator.MouseClick();
        settle();
    };
    ASSERT_TRUE(waitUntil([&] { return canvas().HasFocus(); })) << "the album view has the keys from the start";
    press(WXK_END);
    EXPECT_TRUE(waitUntil([&] { return canvas().scrollPosition() == canvas().totalHeight() - canvas().GetSize().y; }));

    AlbumGroup& beach = *groupOf("Beach");
    press(WXK_HOME);
    ASSERT_TRUE(waitUntil([&] { return canvas().scrollPosition() == 0; }));
    canvas().scrollToAlbum(beach.album);
    ASSERT_TRUE(waitForIdleScrolling());
    clickOn(canvas(), centre(beach, 0));
    ASSERT_TRUE(waitUntil([&] { return canvas().selection().currentItem() == beach.items[0].get(); }));
    ASSERT_TRUE(canvas().HasFocus());
    press(WXK_RETURN);
    ASSERT_TRUE(waitUntil([&] { return frame_->currentView() == MyFrame::kImageView; }));
    EXPECT_TRUE(waitUntil([&] { return view().HasFocus(); }));

    // A filter chosen with the pointer, then Right: the next picture.
    image::FilterPanel& filters = *frame_->filterPanel();
    wxTreeCtrl& tree = *filters.tree();
    wxTreeItemIdValue cookie;
    tree.Expand(tree.GetFirstChild(tree.GetRootItem(), cookie));
    tree.Expand(tree.GetNextChild(tree.GetRootItem(), cookie));
    settle();
    wxRect blur;
    ASSERT_TRUE(tree.GetBoundingRect(filters.filterItem(5), blur, true));
    clickOn(tree, blur.GetPosition() + blur.GetSize() / 2);
    EXPECT_EQ(filters.selectedIndex(), 5);
    press(WXK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return view().picture() == beach.items[1]->entry; })) << "after a filter";

    wxSlider& slider = *filters.sliders()[0];
    clickOn(slider, wxPoint(slider.GetSize().x / 4, slider.GetSize().y / 2));
    press(WXK_LEFT);
    EXPECT_TRUE(waitUntil([&] { return view().picture() == beach.items[0]->entry; })) << "after a slider";

    wxWindow& keep = *filters.FindWindow(image::FilterPanel::kKeepButton);
    clickOn(keep, wxPoint(keep.GetSize().x / 2, keep.GetSize().y / 2));
    press(WXK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return view().picture() == beach.items[1]->entry; })) << "after a button";

    // Escape from a slider that kept the keys, and the album view has them again.
    slider.SetFocus();
    ASSERT_TRUE(waitUntil([&] { return slider.HasFocus(); }));
    press(WXK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return frame_->currentView() == MyFrame::kAlbumView; }));
    EXPECT_TRUE(waitUntil([&] { return canvas().HasFocus(); }));

    // The tags page used before the image view: the album view still gets the keys back.
    book().selectPage(3);
    book().tagsTree()->SetFocus();
    ASSERT_TRUE(waitUntil([&] { return book().tagsTree()->HasFocus(); }));
    button(MyFrame::kImageViewButton);
    press(WXK_ESCAPE);
    ASSERT_TRUE(waitUntil([&] { return frame_->currentView() == MyFrame::kAlbumView; }));
    press(WXK_END);
    EXPECT_TRUE(waitUntil([&] { return canvas().scrollPosition() == canvas().totalHeight() - canvas().GetSize().y; }))
        << "End works without a click";
}
