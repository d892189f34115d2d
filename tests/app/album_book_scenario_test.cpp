// The album view and the information book as a user meets them on the real frame: the tool tip
// of the picture under the pointer, the album tree's items clicked again, and the Infos page's
// facts before and after pictures are chosen.

#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "catalog/file_entry.h"
#include "frame_scenario.h"
#include "support/gui_test_support.h"
#include "support/memory_albums.h"

namespace {

using album::AlbumGroup;
using gui_test::settle;

class AlbumBookScenarioTest : public frame_scenario::FrameScenarioTest {
protected:
    void SetUp() override {
        FrameScenarioTest::SetUp();
        addFolderWithTheNewTool();
    }
    void pointerAt(const wxPoint& point) { mouse(wxEVT_MOTION, point); }
    wxString tip() const { return canvas().GetToolTipText(); }
    bool tipIsFor(const album::AlbumItem& item) const { return tip().StartsWith(wxString(item.entry->name)); }
    void scrollTo(int32_t position) {
        canvas().scrollTo(position);
        ASSERT_TRUE(waitForIdleScrolling());
    }
    // A press of the left button on a tree item's label, as the pointer gives it.
    void clickTreeItem(const wxTreeItemId& item) {
        wxTreeCtrl& tree = *controller().tree();
        wxRect label;
        ASSERT_TRUE(tree.GetBoundingRect(item, label, true));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(label.GetPosition() + label.GetSize() / 2);
        press.SetLeftDown(true);
        press.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(press.GetPosition());
        release.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(release);
        settle();
    }
    int32_t topOf(const AlbumGroup& group) const {
        return std::min(group.top, canvas().totalHeight() - canvas().GetClientSize().GetHeight());
    }
};

}  // namespace

// The content moves under a pointer that stays (wheel, keys, jumps): the tip is for the picture
// under it now, and none over a header band or when the pointer has left.
TEST_F(AlbumBookScenarioTest, TheTipIsForThePictureUnderThePointerAndNoneElsewhere) {
    const AlbumGroup& second = *canvas().groups().at(1);
    const AlbumGroup& first = *canvas().groups().at(0);
    scrollTo(0);
    const wxPoint at = centre(first, 0);
    pointerAt(at);
    EXPECT_TRUE(tipIsFor(*first.items[0])) << tip();
    pointerAt(centre(first, 1));
    EXPECT_TRUE(tipIsFor(*first.items[1])) << tip();
    pointerAt(at);

    // The second group's header band moves under the pointer.
    scrollTo(second.top + second.headerHeight / 2 - at.y);
    ASSERT_EQ(canvas().hitTest(at).group, &second);
    EXPECT_EQ(tip(), "") << "no tip over a header band";

    // Its first picture moves under the pointer.
    scrollTo(second.top - first.top);
    ASSERT_EQ(canvas().hitTest(at).item, second.items[0].get());
    EXPECT_TRUE(tipIsFor(*second.items[0])) << tip();

    mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, at.y));
    EXPECT_EQ(tip(), "") << "the pointer has left";
    scrollTo(0);
    EXPECT_EQ(tip(), "") << "nor when the content moves after it left";
}

TEST_F(AlbumBookScenarioTest, ClickingTheAlbumTheTreeHighlightsShowsItAgain) {
    wxTreeCtrl& tree = *controller().tree();
    const wxTreeItemId forestItem = treeItem(tree.GetRootItem(), "Forest");
    AlbumGroup& forest = *groupOf("Forest");
    tree.SelectItem(forestItem);
    ASSERT_TRUE(waitForIdleScrolling());
    ASSERT_EQ(canvas().scrollPosition(), topOf(forest));

    menuCommand(album::AlbumController::kAlbumsByMonth);
    ASSERT_TRUE(controller().showingMonths());
    ASSERT_EQ(tree.GetSelection(), forestItem) << "the tree still highlights it";
    clickTreeItem(forestItem);
    EXPECT_FALSE(controller().showingMonths()) << "back to the folder albums";
    ASSERT_TRUE(waitForIdleScrolling());
    AlbumGroup& shown = *groupOf("Forest");
    EXPECT_EQ(canvas().scrollPosition(), topOf(shown));

    // "All Albums": the folder albums from the top, chosen or clicked again.
    tree.SelectItem(tree.GetRootItem());
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), 0);
    scrollTo(topOf(shown));
    menuCommand(album::AlbumController::kAlbumsByMonth);
    scrollTo(canvas().totalHeight());
    clickTreeItem(tree.GetRootItem());
    EXPECT_FALSE(controller().showingMonths());
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), 0);
}

// Another list drops the selection with the groups: nothing is offered as chosen any more.
TEST_F(AlbumBookScenarioTest, AListThatDropsTheSelectionLeavesNothingOfferedAsChosen) {
    wxWindow& imageViewButton = *frame_->FindWindow(app::MyFrame::kImageViewButton);
    AlbumGroup& beach = *groupOf("Beach");
    canvas().scrollToAlbum(beach.album);
    ASSERT_TRUE(waitForIdleScrolling());
    clickAt(centre(beach, 0));
    ASSERT_TRUE(imageViewButton.IsEnabled());
    wxTreeCtrl& exif = *book().exifTree();
    wxTreeItemIdValue cookie;
    auto firstExifLine = [&] { return exif.GetItemText(exif.GetFirstChild(exif.GetRootItem(), cookie)); };
    ASSERT_NE(firstExifLine(), "No File Info available");

    menuCommand(album::AlbumController::kAlbumsByMonth);
    ASSERT_TRUE(canvas().selection().empty());
    EXPECT_FALSE(imageViewButton.IsEnabled()) << "no picture to open";
    EXPECT_EQ(firstExifLine(), "No File Info available");
}

TEST_F(AlbumBookScenarioTest, TheInfosPageShowsNoFactBeforeAPictureAndTheRangeOfSeveral) {
    for (size_t value : {1, 3, 5, 7}) EXPECT_EQ(infoText(value), "") << "no picture chosen: nothing of one";

    AlbumGroup& harbour = *groupOf("Harbour");
    harbour.items[2]->entry->pictureDate = test_support::localDate(2005, 1, 12, 9, 30);
    harbour.items[3]->entry->pictureDate = test_support::localDate(2005, 1, 5, 14, 3);
    harbour.items[4]->entry->pictureDate = test_support::localDate(2005, 1, 7);
    canvas().scrollToAlbum(harbour.album);
    ASSERT_TRUE(waitForIdleScrolling());
    clickAt(centre(harbour, 2));
    EXPECT_EQ(infoText(3), "12/01/05 - 09:30");
    clickAt(centre(harbour, 3), true);
    clickAt(centre(harbour, 4), true);
    EXPECT_EQ(infoText(1), "Pictures");
    EXPECT_EQ(infoText(3), "5 - 12 Jan. 2005") << "as the headers write a range";
    harbour.items[4]->entry->pictureDate = test_support::localDate(2004, 11, 30);
    clickAt(centre(harbour, 4), true);
    clickAt(centre(harbour, 4), true);
    EXPECT_EQ(infoText(3), "Nov 2004 - Jan. 2005");
}
