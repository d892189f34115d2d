// The library as a user keeps it up to date on the real frame: a folder added with "New",
// pictures copied in, deleted and edited, F5, the folder and one of its subfolders added again,
// an album removed with its sub-album. The view, the tree, the month albums and the catalogue
// follow; no album is ever doubled, and no picture file is touched.

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "app/album_tree_panel.h"
#include "app/my_frame.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "common/paths.h"
#include "support/gui_test_support.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace {

using album::AlbumController;
using album::AlbumGroup;
using gui_test::settle;
using Strings = std::vector<std::string>;

const wxColour kBefore(40, 160, 220);
const wxColour kAfter(230, 40, 30);

class LibraryScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"Beach", "Forest", "Forest/Deep"})
            ASSERT_TRUE(wxFileName::Mkdir(photos_.file(folder), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        for (int i = 0; i < 5; ++i) writePicture("Beach/B" + std::to_string(i) + ".jpg", kBefore);
        for (int i = 0; i < 3; ++i) writePicture("Forest/F" + std::to_string(i) + ".jpg", kBefore);
        for (int i = 0; i < 2; ++i) writePicture("Forest/Deep/D" + std::to_string(i) + ".jpg", kBefore);
        frame_ = new app::MyFrame;
        frame_->Show();
        settle();
    }
    void TearDown() override { gui_test::destroyNow(frame_); }

    album::AlbumCanvas& canvas() const { return *frame_->albumCanvas(); }
    AlbumController& controller() const { return *frame_->albumController(); }
    // Other tests' albums, whose folders are gone, are walked too: a refresh's line may go on to
    // say they could not be read.
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }

    void writePicture(const std::string& relative, const wxColour& colour) const {
        wxImage picture(64, 48);
        picture.SetRGB(wxRect(0, 0, 64, 48), colour.Red(), colour.Green(), colour.Blue());
        ASSERT_TRUE(picture.SaveFile(photos_.file(relative), wxBITMAP_TYPE_JPEG));
    }
    // The "New" tool clicked and the chooser answered with the folder.
    void addWithTheNewTool(const std::string& folder) {
        auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
        ASSERT_NE(tools, nullptr);
        gui_test::FolderChoice choice(folder);
        wxCommandEvent click(wxEVT_TOOL, app::kNewAlbumTool);
        click.SetEventObject(tools);
        tools->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(choice.answered());
        settle();
    }
    // F5 as the toolkit hands it on from the window that has the keys: first to the frame's hook,
    // then to that window.
    void pressF5(wxWindow* focus = nullptr) {
        if (!focus) focus = &canvas();
        wxKeyEvent hook(wxEVT_CHAR_HOOK);
        hook.m_keyCode = WXK_F5;
        hook.SetEventObject(focus);
        if (!frame_->ProcessWindowEvent(hook)) {
            wxKeyEvent key(wxEVT_KEY_DOWN);
            key.m_keyCode = WXK_F5;
            key.SetEventObject(focus);
            focus->GetEventHandler()->ProcessEvent(key);
        }
        settle();
    }
    AlbumGroup* groupOf(const std::string& relative) const {
        for (const auto& group : canvas().groups())
            if (group->path == photos_.file(relative)) return group.get();
        return nullptr;
    }
    Strings namesIn(const std::string& relative) const {
        Strings names;
        if (const AlbumGroup* group = groupOf(relative))
            for (const auto& item : group->items) names.push_back(item->entry->name);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The catalogue's rows of this test's folders (the test program's catalogue holds other
    // tests' albums too): each album's id and folder, and the pictures of one folder.
    std::string mine(const char* column) const {
        return std::string(" substr(") + column + ", 1, " + std::to_string(photos_.path().size()) + ") = '" +
               photos_.path() + "'";
    }
    Strings catalogueAlbums() const {
        return rows("SELECT albumId || ' ' || path FROM albums WHERE" + mine("path") + " ORDER BY albumId");
    }
    Strings cataloguePictures(const std::string& relative) const {
        return rows("SELECT path FROM fileEntries WHERE albumId = (SELECT albumId FROM albums WHERE path = '" +
                    photos_.file(relative) + "') ORDER BY path");
    }
    Strings rows(const std::string& sql) const {
        return test_support::queryRows(common::catalogFolder() + "/" + catalog::AlbumDatabase::kFileName, sql);
    }
    // The tree below the item of the test's folder, which is named after it.
    Strings treeLabels() const {
        Strings labels;
        collectLabels(controller().tree()->GetRootItem(), "", labels);
        Strings below;
        const std::string root = wxFileName(photos_.path()).GetFullName().ToStdString();
        for (const std::string& label : labels)
            if (label.rfind(root, 0) == 0) below.push_back(label.substr(root.size()));
        return below;
    }
    void collectLabels(const wxTreeItemId& parent, const std::string& above, Strings& labels) const {
        wxTreeCtrl& tree = *controller().tree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie)) {
            const std::string label = above + tree.GetItemText(child).ToStdString();
            labels.push_back(label);
            collectLabels(child, label + "/", labels);
        }
    }
    // The colour the view shows in the middle of a picture's box.
    wxColour shownColour(const std::string& relative, const std::string& name) {
        AlbumGroup* group = groupOf(relative);
        if (!group) return wxColour();
        canvas().scrollToAlbum(group->album);
        gui_test::waitUntil([this] { return canvas().scrollMode() == album::ScrollIdle; });
        for (const auto& item : group->items) {
            if (item->entry->name != name) continue;
            const int column = int(item->index % group->columns), row = int(item->index / group->columns);
            const wxPoint middle(int(AlbumGroup::kLeftMargin + column * group->cellWidth + group->thumbWidth / 2),
                                 group->top - canvas().scrollPosition() + group->headerHeight + row * group->rowHeight +
                                     int(group->thumbHeight / 2));
            const wxSize size = canvas().GetClientSize();
            return gui_test::paintedPixel(size, [&](wxDC& dc) { canvas().paintRange(dc, 0, size.GetHeight()); },
                                          middle);
        }
        return wxColour();
    }
    // The test's pictures in the month albums.
    size_t monthPictures() {
        size_t count = 0;
        for (const catalog::Album* month : frame_->months().albums())
            for (const catalog::FileEntry* entry : month->files)
                count += entry->path.rfind(photos_.path() + "/", 0) == 0;
        return count;
    }
    size_t myGroups() const {
        size_t count = 0;
        for (const auto& group : canvas().groups()) count += group->path.rfind(photos_.path(), 0) == 0;
        return count;
    }

    app::MyFrame* frame_ = nullptr;
    test_support::TempDir photos_;
};

bool near(const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) < 30 && std::abs(a.Green() - b.Green()) < 30 && std::abs(a.Blue() - b.Blue()) < 30;
}

}  // namespace

TEST_F(LibraryScenarioTest, RefreshFollowsTheFoldersIntoTheSameAlbums) {
    addWithTheNewTool(photos_.path());
    const Strings albums = catalogueAlbums();
    ASSERT_EQ(albums.size(), 4u);
    const Strings shownTree = treeLabels();
    ASSERT_EQ(shownTree, (Strings{"", "/Beach", "/Forest", "/Forest/Deep"}));
    const int32_t beachId = groupOf("Beach")->album->albumId;

    // A photo copied in joins its album, with the same id.
    writePicture("Beach/B9.jpg", kBefore);
    pressF5();
    EXPECT_TRUE(statusText().StartsWith("Refreshed 4 albums: 1 new, 0 changed, 0 gone")) << statusText();
    EXPECT_EQ(namesIn("Beach"), (Strings{"B0.jpg", "B1.jpg", "B2.jpg", "B3.jpg", "B4.jpg", "B9.jpg"}));
    EXPECT_EQ(groupOf("Beach")->album->albumId, beachId);
    EXPECT_EQ(catalogueAlbums(), albums);
    EXPECT_EQ(monthPictures(), 11u) << "the month albums follow";

    // A deleted one leaves the view and the catalogue.
    ASSERT_EQ(unlink(photos_.file("Beach/B1.jpg").c_str()), 0);
    pressF5();
    EXPECT_TRUE(statusText().StartsWith("Refreshed 4 albums: 0 new, 0 changed, 1 gone")) << statusText();
    EXPECT_EQ(namesIn("Beach"), (Strings{"B0.jpg", "B2.jpg", "B3.jpg", "B4.jpg", "B9.jpg"}));
    EXPECT_EQ(cataloguePictures("Beach").size(), 5u);
    EXPECT_EQ(monthPictures(), 10u);

    // An edited one shows its new thumbnail; F5 refreshes also while the album tree has the keys.
    ASSERT_TRUE(near(shownColour("Beach", "B2.jpg"), kBefore));
    writePicture("Beach/B2.jpg", kAfter);
    const timeval edited[2] = {{1400000000, 0}, {1400000000, 0}};
    ASSERT_EQ(utimes(photos_.file("Beach/B2.jpg").c_str(), edited), 0);
    pressF5(frame_->albumController()->tree());
    EXPECT_TRUE(statusText().StartsWith("Refreshed 4 albums: 0 new, 1 changed, 0 gone")) << statusText();
    const wxColour now = shownColour("Beach", "B2.jpg");
    EXPECT_TRUE(near(now, kAfter)) << int(now.Red()) << "," << int(now.Green()) << "," << int(now.Blue());

    // The folder added again, or one of its subfolders: no album is doubled.
    addWithTheNewTool(photos_.path());
    EXPECT_EQ(statusText(), "Nothing changed");
    addWithTheNewTool(photos_.file("Forest/Deep"));
    EXPECT_EQ(statusText(), "Nothing changed");
    EXPECT_EQ(catalogueAlbums(), albums);
    EXPECT_EQ(treeLabels(), shownTree);
    EXPECT_EQ(myGroups(), 3u);
}

TEST_F(LibraryScenarioTest, RemovingAnAlbumTakesItsSubAlbumsAndLeavesTheFiles) {
    addWithTheNewTool(photos_.path());
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* name : {"Forest/F0.jpg", "Forest/F1.jpg", "Forest/F2.jpg", "Forest/Deep/D0.jpg", "Forest/Deep/D1.jpg"})
        files[name] = test_support::readFile(photos_.file(name));
    catalog::Album& forest = *frame_->library().albumAt(photos_.file("Forest"));
    EXPECT_EQ(controller().removalQuestion(forest),
              "Remove the album \"Forest\" with its 1 sub-album and their 5 pictures from the catalogue?\n\n"
              "No picture file is touched: the files stay where they are.");
    {
        gui_test::DialogAnswers no([](wxDialog&) { return wxID_NO; });
        EXPECT_FALSE(controller().removeFromCatalogue(forest));
        EXPECT_EQ(no.shown(), 1);
    }
    EXPECT_NE(groupOf("Forest"), nullptr) << "a No keeps the album";

    gui_test::DialogAnswers yes([](wxDialog&) { return wxID_YES; });
    {
        // Another program holds the catalogue past the wait: the album stays, and the status bar
        // says why, as console.log may not be writable either.
        test_support::CatalogueCapture ignored;
        catalog::AlbumDatabase other(common::catalogFolder(), ignored);
        catalog::Transaction held(other, catalog::Transaction::Kind::Immediate);
        ASSERT_TRUE(held.began());
        frame_->library().database().setBusyTimeout(50);
        EXPECT_FALSE(controller().removeFromCatalogue(forest));
        frame_->library().database().setBusyTimeout(10000);
    }
    EXPECT_EQ(statusText(), "\"Forest\" could not be removed from the catalogue: The catalogue is in use by another program");
    EXPECT_NE(groupOf("Forest"), nullptr);
    EXPECT_EQ(catalogueAlbums().size(), 4u);

    ASSERT_TRUE(controller().removeFromCatalogue(forest));
    settle();
    EXPECT_EQ(groupOf("Forest"), nullptr);
    EXPECT_EQ(groupOf("Forest/Deep"), nullptr);
    EXPECT_NE(groupOf("Beach"), nullptr);
    EXPECT_EQ(treeLabels(), (Strings{"", "/Beach"}));
    EXPECT_EQ(monthPictures(), 5u) << "only Beach's pictures are left in the month albums";
    EXPECT_EQ(catalogueAlbums().size(), 2u);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM fileEntries WHERE" + mine("path")), Strings{"5"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM thumbnails JOIN fileEntries USING (guid) WHERE" + mine("path")), Strings{"5"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM thumbnails WHERE guid NOT IN (SELECT guid FROM fileEntries)"), Strings{"0"});
    EXPECT_EQ(statusText(), "Removed \"Forest\" from the catalogue");
    for (const auto& [name, bytes] : files) EXPECT_EQ(test_support::readFile(photos_.file(name)), bytes) << name;

    // The tree's menu offers both commands for an album, and refresh all for the root.
    const std::unique_ptr<wxMenu> albumMenu = controller().makeTreeMenu(groupOf("Beach")->album);
    EXPECT_TRUE(albumMenu->FindItem(AlbumController::kRefreshAlbum)->IsEnabled());
    EXPECT_EQ(albumMenu->FindItem(AlbumController::kRemoveAlbum)->GetItemLabelText(), "Remove from Catalogue");
    EXPECT_NE(controller().makeTreeMenu(nullptr)->FindItem(AlbumController::kRefreshAll), nullptr);
}
