// The side panel as a user widens it: the sash between it and the view, the trees and the
// information book following the width, the EXIF lines' tips, the filter tree that shows every
// filter, and the tool bar that holds its labels.

#include <gtest/gtest.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "catalog/file_entry.h"
#include "frame_scenario.h"
#include "image/filter_panel.h"
#include "support/gui_test_support.h"

namespace {

using app::SidePanelSash;
using gui_test::settle;
using image::FilterPanel;

class SidePanelTest : public frame_scenario::FrameScenarioTest {
protected:
    void SetUp() override {
        FrameScenarioTest::SetUp();
        frame_->SetSize(kFrameSize);
        settle();
    }
    // A press on the sash, one move by dx and the release, as the pointer makes them: each at
    // the pointer's place in the sash's coordinates of the moment, for the sash moves with it.
    void dragSash(int dx) {
        SidePanelSash& sash = *frame_->sidePanelSash();
        const wxPoint press = sash.ClientToScreen(wxPoint(SidePanelSash::kWidth / 2, sash.GetClientSize().GetHeight() / 2));
        sashMouse(wxEVT_LEFT_DOWN, sash.ScreenToClient(press));
        sashMouse(wxEVT_MOTION, sash.ScreenToClient(press + wxPoint(dx, 0)));
        sashMouse(wxEVT_LEFT_UP, sash.ScreenToClient(press + wxPoint(dx, 0)));
        settle();
    }
    void sashMouse(wxEventType type, const wxPoint& at) {
        SidePanelSash& sash = *frame_->sidePanelSash();
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(&sash);
        sash.GetEventHandler()->ProcessEvent(event);
    }
    int viewLeft() const { return frame_->shownView()->GetPosition().x; }

    const wxSize kFrameSize{1300, 850};
};

}  // namespace

TEST_F(SidePanelTest, TheSashWidensTheSidePanelAndTheTreesAndPagesFollow) {
    book().selectPage(2);  // the EXIF page
    settle();
    const int side = frame_->sidePanelWidth(), left = viewLeft();
    const int tree = controller().tree()->GetSize().GetWidth();
    const int page = book().exifTree()->GetSize().GetWidth();
    ASSERT_GE(side, 205);

    dragSash(150);
    EXPECT_EQ(frame_->sidePanelWidth(), side + 150);
    EXPECT_EQ(viewLeft(), left + 150) << "the view gives the side panel the width";
    EXPECT_EQ(controller().tree()->GetSize().GetWidth(), tree + 150);
    EXPECT_EQ(book().exifTree()->GetSize().GetWidth(), page + 150) << "the page shown follows the book";
    EXPECT_FALSE(frame_->sidePanelSash()->dragging());
    EXPECT_FALSE(frame_->sidePanelSash()->HasCapture());

    // In the image view the filter tree uses the same width.
    frame_->switchToImageView();
    settle();
    FilterPanel& filters = *frame_->filterPanel();
    EXPECT_EQ(frame_->sidePanelWidth(), side + 150);
    EXPECT_GE(filters.tree()->GetRect().GetRight(), side + 150 - 10);
    frame_->switchToAlbumView();

    // Never narrower than the panels are made, and the view keeps a width of its own.
    dragSash(-1000);
    EXPECT_EQ(frame_->sidePanelWidth(), side);
    EXPECT_EQ(frame_->settings().number("window/sidePanelWidth", 0, 0, 10000), side);
    dragSash(5000);
    const int viewWidth = frame_->shownView()->GetSize().GetWidth();
    EXPECT_GE(viewWidth, 300);
    EXPECT_LE(viewWidth, 310);
    EXPECT_LE(frame_->shownView()->GetRect().GetRight(), frame_->GetClientSize().GetWidth());
    // What is kept is the width the drag ended at on screen, not where the pointer went.
    const int widest = frame_->sidePanelWidth();
    EXPECT_EQ(frame_->settings().number("window/sidePanelWidth", 0, 0, 10000), widest);

    // A smaller frame takes the width from the side panel, a larger one gives it back, and no
    // more than was shown.
    frame_->SetSize(kFrameSize - wxSize(300, 0));
    settle();
    EXPECT_EQ(frame_->sidePanelWidth(), widest - 300);
    EXPECT_GE(frame_->shownView()->GetSize().GetWidth(), 300);
    frame_->SetSize(kFrameSize + wxSize(200, 0));
    settle();
    EXPECT_EQ(frame_->sidePanelWidth(), widest);
}

TEST_F(SidePanelTest, LosingTheCaptureEndsTheSashDragAtTheWidthItReached) {
    SidePanelSash& sash = *frame_->sidePanelSash();
    const int before = frame_->sidePanelWidth();
    sashMouse(wxEVT_LEFT_DOWN, wxPoint(2, 20));
    ASSERT_TRUE(sash.dragging());
    sashMouse(wxEVT_MOTION, wxPoint(62, 20));
    settle();
    wxMouseCaptureLostEvent lost(sash.GetId());
    lost.SetEventObject(&sash);
    sash.GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(sash.dragging());
    const int side = frame_->sidePanelWidth();
    EXPECT_EQ(side, before + 60);
    EXPECT_EQ(frame_->settings().number("window/sidePanelWidth", 0, 0, 10000), side) << "kept for the next start";
    sashMouse(wxEVT_MOTION, wxPoint(80, 20));
    EXPECT_EQ(frame_->sidePanelWidth(), side) << "a move after the loss resizes nothing";
}

// A line cut at the page's edge ("Firmware Version : Firmware Versi") shows whole in its tip: the
// toolkit's tree gives every item its text as its tip.
TEST_F(SidePanelTest, EveryExifLineHasItsWholeTextAsTip) {
    addFolderWithTheNewTool();
    album::AlbumGroup& beach = *groupOf("Beach");
    catalog::FileEntry& picture = *beach.items[0]->entry;
    const std::string line = "Firmware Version : Firmware Version 1.00 of the camera";
    picture.exifProperties = {{"Camera Info", {{"Firmware Version", "Firmware Version 1.00 of the camera"}}}};
    canvas().scrollToAlbum(beach.album);
    ASSERT_TRUE(waitForIdleScrolling());
    clickAt(centre(beach, 0));
    book().selectPage(2);
    wxTreeCtrl& exif = *book().exifTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId group = exif.GetFirstChild(exif.GetRootItem(), cookie);
    ASSERT_TRUE(group.IsOk());
    exif.Expand(group);
    settle();
    const wxTreeItemId item = exif.GetFirstChild(group, cookie);
    ASSERT_EQ(exif.GetItemText(item), line);
    wxRect rect;
    ASSERT_TRUE(exif.GetBoundingRect(item, rect, true));

    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(rect.GetPosition() + wxPoint(4, rect.GetHeight() / 2));
    motion.SetEventObject(&exif);
    exif.GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(exif.GetToolTipText(), line);
}

TEST_F(SidePanelTest, AllSixFiltersShowWithBothCategoriesOpen) {
    frame_->switchToImageView();
    settle();
    FilterPanel& filters = *frame_->filterPanel();
    wxTreeCtrl& tree = *filters.tree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId category = tree.GetFirstChild(tree.GetRootItem(), cookie); category.IsOk();
         category = tree.GetNextChild(tree.GetRootItem(), cookie))
        tree.Expand(category);
    settle();
    for (size_t i = 0; i < 6; ++i) {
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(filters.filterItem(i), rect));
        EXPECT_LE(rect.GetBottom(), tree.GetClientSize().GetHeight()) << tree.GetItemText(filters.filterItem(i));
    }
    // The buttons and the sliders below the tree, not over it.
    const int treeBottom = tree.GetRect().GetBottom();
    for (wxWindowID id : {FilterPanel::kTryButton, FilterPanel::kKeepButton, FilterPanel::kCancelButton})
        EXPECT_GT(filters.FindWindow(id)->GetPosition().y, treeBottom);
    EXPECT_GT(filters.parameterPanel()->GetPosition().y, filters.FindWindow(FilterPanel::kTryButton)->GetRect().GetBottom());
}

// GTK draws a tool's label below its picture only when the bar is as high as both need.
TEST_F(SidePanelTest, TheToolBarIsAsHighAsItsLabelledToolsNeed) {
    auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
    ASSERT_NE(tools, nullptr);
    EXPECT_GE(tools->GetSize().GetHeight(), tools->GetBestSize().GetHeight());
    EXPECT_GE(tools->GetSize().GetWidth(), tools->GetBestSize().GetWidth());
    EXPECT_LE(tools->GetRect().GetBottom(), controller().tree()->GetPosition().y);
}
