/*
 * Checks the album tree panel inside a real main frame: the order of its parts, its height beside
 * a long property list, and the nesting of indexed folders. The fixture shows a new frame before a
 * test, and the tests reach the tree through the frame's album controller. Pictures are written to
 * a temporary folder, indexed through the controller and read back as item texts. The last test
 * replaces the frame halfway, so what the second tree shows cannot come from the first window.
 */
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "app/album_tree_panel.h"
#include "app/info_book_link.h"
#include "app/my_frame.h"
#include "catalog/album.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace {

class AlbumTreeTest : public testing::Test {
protected:
    void SetUp() override { openFrame(); }
    // Runs before the fixture's members are destroyed, so the frame is gone before photos_ is.
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
    }
    // Overwrites frame_ without destroying the old frame, so a test that reopens must call
    // destroyNow first.
    void openFrame() {
        frame_ = new app::MyFrame;
        frame_->Show();
    }

    wxTreeCtrl& tree() const { return *frame_->albumController()->tree(); }
    // Direct children only, in tree order; empty if there are none. The cookie carries the
    // position from one call to the next.
    std::vector<std::string> childTexts(const wxTreeItemId& parent) const {
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree().GetFirstChild(parent, cookie); item.IsOk();
             item = tree().GetNextChild(parent, cookie))
            texts.push_back(tree().GetItemText(item).ToStdString());
        return texts;
    }
    // A folder with one small JPEG picture in it.
    static void writePicture(const std::string& folder) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        wxImage picture(64, 48);
        picture.SetRGB(wxRect(0, 0, 64, 48), 30, 90, 200);
        ASSERT_TRUE(picture.SaveFile(folder + "/one.jpg", wxBITMAP_TYPE_JPEG));
    }

    app::MyFrame* frame_ = nullptr;
    test_support::TempDir photos_;
};

}  // namespace

TEST_F(AlbumTreeTest, ThePanelHoldsTheToolsTheTreeAndTheBookFromTopToBottom) {
    wxWindow* panel = frame_->albumTreePanel();
    auto* tools = wxDynamicCast(panel->FindWindow("toolbar"), wxToolBar);
    ASSERT_NE(tools, nullptr);
    for (auto [id, label] : {std::pair{app::kNewAlbumTool, "New"}, std::pair{app::kOptionsTool, "Options"}}) {
        const wxToolBarToolBase* tool = tools->FindById(id);
        ASSERT_NE(tool, nullptr) << label;
        EXPECT_EQ(tool->GetLabel(), label);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(22, 22)) << label;
    }
    ASSERT_EQ(panel->FindWindow(app::kAlbumTreeId), &tree());
    EXPECT_EQ(tree().GetItemText(tree().GetRootItem()), app::kAllAlbumsText);
    EXPECT_TRUE(tree().IsBold(tree().GetRootItem()));

    auto* book = dynamic_cast<info::AlbumInfoBook*>(frame_->albumController()->infoBook());
    ASSERT_NE(book, nullptr);
    // GetRect is relative to the parent, so comparing the book with the panel's client area below
    // needs this parent.
    EXPECT_EQ(book->GetParent(), panel);
    const wxRect toolRect = tools->GetRect(), treeRect = tree().GetRect(), bookRect = book->GetRect();
    EXPECT_LE(toolRect.GetBottom(), treeRect.GetTop());
    // GetBottom is the last row inside a rectangle: a tree at 30 with height 100 ends at 129, and
    // a book starting at 130 passes.
    EXPECT_LT(treeRect.GetBottom(), bookRect.GetTop());
    EXPECT_GT(treeRect.GetHeight(), 0);
    EXPECT_LE(bookRect.GetBottom(), panel->GetClientSize().GetHeight());
    EXPECT_EQ(book->pages().size(), 4u);
}

TEST_F(AlbumTreeTest, ALongExifListDoesNotPushTheTreeAway) {
    auto* book = dynamic_cast<info::AlbumInfoBook*>(frame_->albumController()->infoBook());
    ASSERT_NE(book, nullptr);
    const int treeHeight = tree().GetSize().GetHeight();
    ASSERT_GT(treeHeight, 0);
    catalog::FileEntry entry;
    entry.exifProperties.push_back({"Camera Info", {}});
    for (int i = 0; i < 200; ++i) entry.exifProperties[0].items.emplace_back("Property", std::to_string(i));
    book->exifTree()->showPicture(&entry);
    book->exifTree()->ExpandAll();
    book->selectPage(2);
    // Recomputes the sizes at once; otherwise the height read next could simply be the old one.
    frame_->albumTreePanel()->Layout();
    EXPECT_EQ(tree().GetSize().GetHeight(), treeHeight);
}

TEST_F(AlbumTreeTest, IndexedFoldersNestAndComeBackAtTheNextStart) {
    writePicture(photos_.file("Trips"));
    writePicture(photos_.file("Trips/Rome"));
    frame_->albumController()->indexNewAlbum(photos_.file("Trips"));
    const std::vector<std::string> shown = childTexts(tree().GetRootItem());
    // back() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Trips");
    EXPECT_TRUE(tree().IsExpanded(tree().GetRootItem())) << "the albums under the root show";

    gui_test::destroyNow(frame_);
    openFrame();
    EXPECT_EQ(childTexts(tree().GetRootItem()), shown) << "filled from the catalogue";
    // Looked up again because item ids from the destroyed tree mean nothing in the new one.
    const wxTreeItemId trips = tree().GetLastChild(tree().GetRootItem());
    EXPECT_EQ(childTexts(trips), std::vector<std::string>{"Rome"});
}
