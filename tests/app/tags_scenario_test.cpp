// Tags and ratings as a user meets them on the real frame, through a restart: a tag dragged onto
// pictures, its mark and the Infos page's text after the program starts again, a rename and a
// deletion followed by every picture, "Show Pictures", and ratings set with the keys, shown as
// stars and kept.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_drop_target.h"
#include "album/album_render.h"
#include "app/info_book_link.h"
#include "app/my_frame.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/tag_tree.h"
#include "gfx/icons.h"
#include "support/catalogue_capture.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace {

using app::MyFrame;
using gui_test::settle;
using info::InfosPage;
using info::TagsPage;

constexpr int kPictures = 6;
const wxColour kPicture(40, 160, 90);
const wxColour kStar(255, 204, 51);
constexpr int kStarInset = 4;

bool near(const wxColour& a, const wxColour& b, int tolerance = 24) {
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

class TagsScenarioTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < kPictures; ++i) {
            wxImage picture(96, 72);
            picture.SetRGB(wxRect(0, 0, 96, 72), kPicture.Red(), kPicture.Green(), kPicture.Blue());
            ASSERT_TRUE(picture.SaveFile(photos_.file("P" + std::to_string(i) + ".jpg"), wxBITMAP_TYPE_JPEG));
        }
        start();
        frame_->albumController()->indexNewAlbum(photos_.path());
        ASSERT_NE(group(), nullptr);
    }
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
    }
    void start() {
        frame_ = new MyFrame;
        frame_->Show();
        settle();
    }
    // The user closes the window and starts the program again.
    void restart() {
        wxWeakRef<MyFrame> closing(frame_);
        frame_->Close();
        frame_ = nullptr;
        ASSERT_TRUE(gui_test::waitUntil([&] { return !closing; }));
        start();
        ASSERT_NE(group(), nullptr);
    }

    album::AlbumCanvas& canvas() const { return *frame_->albumCanvas(); }
    catalog::Library& library() const { return frame_->library(); }
    app::LinkedInfoBook& book() const {
        return *dynamic_cast<app::LinkedInfoBook*>(frame_->albumController()->infoBook());
    }
    TagsPage& tagsPage() const { return *book().tagsTree(); }
    // The group of the test's folder; the catalogue may hold those of the tests before.
    album::AlbumGroup* group() const {
        for (const auto& shown : canvas().groups())
            if (shown->album && shown->album->path == photos_.path()) return shown.get();
        return nullptr;
    }
    album::AlbumItem& item(size_t index) const { return *group()->items.at(index); }
    wxPoint corner(size_t index) const {
        return album::itemPicturePosition(*group(), item(index), group()->top - canvas().scrollPosition());
    }
    wxPoint centre(size_t index) const {
        return corner(index) + wxPoint(int(item(index).drawnWidth) / 2, int(item(index).drawnHeight) / 2);
    }
    void showGroup() {
        canvas().scrollToAlbum(group()->album);
        ASSERT_TRUE(gui_test::waitUntil([&] { return canvas().scrollMode() == album::ScrollIdle; }));
    }
    void mouse(wxEventType type, const wxPoint& point, bool control = false) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetControlDown(control);
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    void click(size_t index, bool control = false) {
        mouse(wxEVT_LEFT_DOWN, centre(index), control);
        mouse(wxEVT_LEFT_UP, centre(index), control);
    }
    void key(int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    }
    // The tag of the tags page's item dropped on a picture, as the drag from the page carries it.
    bool dropTag(int32_t tagId, size_t index) {
        std::unique_ptr<wxDataObject> data = TagsPage::makeDragData(tagId);
        auto* text = dynamic_cast<wxTextDataObject*>(data.get());
        auto* target = dynamic_cast<album::AlbumDropTarget*>(canvas().GetDropTarget());
        const wxPoint at = centre(index);
        return text && target && target->OnDropText(at.x, at.y, text->GetText());
    }
    // The view as it paints now.
    wxImage shown() {
        const wxSize size = canvas().GetClientSize();
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            wxMemoryDC dc(bitmap);
            canvas().paintRange(dc, 0, size.GetHeight());
        }
        return bitmap.ConvertToImage();
    }
    static wxColour pixel(const wxImage& image, const wxPoint& at) {
        return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
    }
    // Whether the tag mark's middle is drawn at its place on the picture.
    bool showsMark(size_t index) {
        const wxImage mark = gfx::loadIconImage("tag.gif");
        const wxPoint middle(mark.GetWidth() / 2, mark.GetHeight() / 2);
        const wxPoint at = corner(index) + (item(index).selected ? wxPoint(2, 2) : wxPoint(0, 0)) +
                           wxPoint(int(item(index).drawnWidth) - mark.GetWidth(), int(item(index).drawnHeight) - mark.GetHeight()) +
                           middle;
        return near(pixel(shown(), at), pixel(mark, middle), 2);
    }
    // How many stars the picture shows in its top-left corner.
    int starsShown(size_t index) {
        const wxImage image = shown();
        const int size = std::min(int(item(index).drawnWidth), int(item(index).drawnHeight)) / 10;
        const wxPoint first = corner(index) + (item(index).selected ? wxPoint(2, 2) : wxPoint(0, 0)) +
                              wxPoint(kStarInset + size / 2, kStarInset + size / 2 + 1);
        int stars = 0;
        while (stars < 5 && near(pixel(image, first + wxPoint(stars * size, 0)), kStar)) ++stars;
        return stars;
    }
    void pageCommand(wxWindowID id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(&tagsPage());
        tagsPage().GetEventHandler()->ProcessEvent(command);
    }
    bool offersUntag() const { return tagsPage().menuForSelection()->IsEnabled(TagsPage::kUntagPictures); }
    std::string infoText(size_t i) const { return book().infosPage()->texts()[i]->GetLabel().utf8_string(); }
    // The companion's changes, on the catalogue of the open window, by a library of its own.
    void asTheCompanion(const std::function<void(catalog::Library&)>& changes) const {
        test_support::CatalogueCapture ignored;
        const std::string& file = library().database().filePath();
        catalog::AlbumDatabase other(file.substr(0, file.rfind('/')), ignored);
        catalog::Library companion(other);
        companion.load();
        changes(companion);
    }

    test_support::TempDir photos_;
    MyFrame* frame_ = nullptr;
};

}  // namespace

// Tagged by a drag, the pictures carry the tag after a restart: the mark, the Infos page and
// the tool tip name it; renamed and deleted, every picture follows, also after a restart.
TEST_F(TagsScenarioTest, ATagDraggedOntoPicturesIsThereAfterARestartAndFollowsItsTag) {
    showGroup();
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    ASSERT_TRUE(tagsPage().itemOf(alice).IsOk()) << "the page shows the new tag";
    click(1);
    click(2, true);
    ASSERT_TRUE(dropTag(alice, 2)) << "on one of the selection: the whole selection";
    book().selectPage(3);
    tagsPage().SetFocus();
    ASSERT_TRUE(dropTag(alice, 4));
    EXPECT_TRUE(canvas().HasFocus()) << "the keys go to the pictures after a drop";
    EXPECT_TRUE(showsMark(1) && showsMark(2) && showsMark(4));
    EXPECT_FALSE(showsMark(0) || showsMark(3));

    restart();
    showGroup();
    for (size_t i = 0; i < size_t(kPictures); ++i) EXPECT_EQ(showsMark(i), i == 1 || i == 2 || i == 4) << i;
    click(4);
    EXPECT_EQ(infoText(InfosPage::kTagsText), "People/Alice");
    mouse(wxEVT_MOTION, centre(4));
    EXPECT_TRUE(canvas().GetToolTipText().EndsWith("\nTags: People/Alice")) << canvas().GetToolTipText();

    const int32_t kept = tagsPage().tagOf(tagsPage().itemOf(alice));
    ASSERT_EQ(kept, alice) << "the same tag after the restart";
    library().renameTag(alice, "Alicia");
    EXPECT_EQ(infoText(InfosPage::kTagsText), "People/Alicia");
    EXPECT_TRUE(canvas().GetToolTipText().EndsWith("\nTags: People/Alicia"));
    restart();
    showGroup();
    click(1);
    EXPECT_EQ(infoText(InfosPage::kTagsText), "People/Alicia");

    library().deleteTag(library().tags().findPath({"People"})->id);
    EXPECT_EQ(infoText(InfosPage::kTagsText), "none");
    EXPECT_FALSE(showsMark(1) || showsMark(2) || showsMark(4));
    restart();
    showGroup();
    for (size_t i = 0; i < size_t(kPictures); ++i) EXPECT_FALSE(showsMark(i)) << i;
    EXPECT_FALSE(tagsPage().itemOf(alice).IsOk());
}

// What the companion stored while the window was open (a tag it made, its marks, ratings) shows
// once the library is refreshed, on the pictures, in the Infos and tags pages, and is kept.
TEST_F(TagsScenarioTest, WhatTheCompanionStoredMeanwhileShowsAfterARefresh) {
    showGroup();
    click(0);
    key('3');
    int32_t alice = 0;
    asTheCompanion([&](catalog::Library& companion) {
        std::vector<catalog::FileEntry*> pictures = companion.albumAt(photos_.path())->files;
        ASSERT_EQ(pictures.size(), size_t(kPictures));
        const auto named = [&](const std::string& name) {
            return *std::find_if(pictures.begin(), pictures.end(), [&](auto* entry) { return entry->name == name; });
        };
        alice = companion.makeTagPath({"People", "Alice"});
        ASSERT_NE(alice, 0);
        ASSERT_TRUE(companion.tagPictures(alice, {named(item(1).entry->name), named(item(2).entry->name)}));
        ASSERT_TRUE(companion.ratePictures({named(item(1).entry->name)}, 5));
        ASSERT_TRUE(companion.ratePictures({named(item(0).entry->name)}, 1));
    });
    frame_->albumController()->refreshAlbums();
    settle();
    EXPECT_TRUE(tagsPage().itemOf(alice).IsOk()) << "the page shows the companion's tag";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(showsMark(i), i > 0) << i;
    EXPECT_EQ(starsShown(0), 1);
    EXPECT_EQ(starsShown(1), 5);
    click(1);
    EXPECT_EQ(infoText(InfosPage::kTagsText), "People/Alice");
    EXPECT_EQ(infoText(InfosPage::kRatingText), "★★★★★");
    key('2');
    EXPECT_EQ(starsShown(1), 2);

    restart();
    showGroup();
    std::vector<int> stars;
    for (size_t i = 0; i < 3; ++i) stars.push_back(starsShown(i));
    EXPECT_EQ(stars, (std::vector<int>{1, 2, 0}));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(showsMark(i), i > 0) << i;
}

// The companion took the album out of the catalogue while the window was open: a rating or a tag
// given to its pictures is refused in words instead of shown and lost, and Refresh shows it gone.
TEST_F(TagsScenarioTest, ChangesToPicturesAnotherProgramTookOutAreRefusedInWords) {
    showGroup();
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    asTheCompanion([&](catalog::Library& companion) {
        ASSERT_TRUE(companion.removeFromCatalogue(*companion.albumAt(photos_.path())));
    });
    const wxString refused = "could not be kept: Another program has changed the catalogue meanwhile: "
                             "Refresh shows it";
    click(1);
    key('3');
    EXPECT_EQ(frame_->statusBar()->GetStatusText(app::StatusBar::kTextField), "The rating " + refused);
    EXPECT_EQ(starsShown(1), 0);
    EXPECT_FALSE(dropTag(alice, 1));
    EXPECT_EQ(frame_->statusBar()->GetStatusText(app::StatusBar::kTextField), "The tag " + refused);
    EXPECT_FALSE(showsMark(1));
    EXPECT_EQ(test_support::queryRows(library().database().filePath(), "SELECT count(*) FROM pictureTags;"),
              std::vector<std::string>{"0"});

    frame_->albumController()->refreshAlbums();
    settle();
    EXPECT_EQ(group(), nullptr);
}

// The companion deleted a group while the window was open: a tag of it dropped on a picture, a
// new tag below it and a new name for one of its tags are refused in words instead of kept where
// nothing shows them, and Refresh shows the group gone.
TEST_F(TagsScenarioTest, ChangesToTagsAnotherProgramDeletedAreRefusedInWords) {
    showGroup();
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    const int32_t people = library().tags().findPath({"People"})->id;
    asTheCompanion([&](catalog::Library& companion) {
        ASSERT_TRUE(companion.deleteTag(people));
    });
    const wxString refused = " could not be kept: Another program has changed the catalogue meanwhile: "
                             "Refresh shows it";
    EXPECT_FALSE(dropTag(alice, 1));
    EXPECT_EQ(frame_->statusBar()->GetStatusText(app::StatusBar::kTextField), "The tag" + refused);
    EXPECT_FALSE(showsMark(1));
    tagsPage().SelectItem(tagsPage().itemOf(people));
    pageCommand(TagsPage::kAddTag);
    EXPECT_EQ(frame_->statusBar()->GetStatusText(app::StatusBar::kTextField), "The new tag" + refused);
    EXPECT_FALSE(library().renameTag(alice, "Alicia"));
    EXPECT_EQ(library().tags().find(alice)->name, "Alice");
    EXPECT_EQ(test_support::queryRows(library().database().filePath(),
                                      "SELECT (SELECT count(*) FROM pictureTags), (SELECT count(*) FROM tags "
                                      "WHERE parentId != 0 AND parentId NOT IN (SELECT tagId FROM tags));"),
              std::vector<std::string>{"0\t0"});

    frame_->albumController()->refreshAlbums();
    settle();
    EXPECT_FALSE(tagsPage().itemOf(people).IsOk());
    EXPECT_FALSE(tagsPage().itemOf(alice).IsOk());
}

// A group deleted here takes with it the tags another program put below it meanwhile, and their
// marks: none is left in the catalogue where nothing would show it.
TEST_F(TagsScenarioTest, DeletingAGroupTakesWhatAnotherProgramPutBelowIt) {
    showGroup();
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    const int32_t people = library().tags().findPath({"People"})->id;
    asTheCompanion([&](catalog::Library& companion) {
        const int32_t carol = companion.makeTagPath({"People", "Family", "Carol"});
        ASSERT_NE(carol, 0);
        ASSERT_TRUE(companion.tagPictures(carol, {companion.albumAt(photos_.path())->files.at(0)}));
    });
    ASSERT_TRUE(library().deleteTag(people));
    EXPECT_FALSE(tagsPage().itemOf(alice).IsOk());
    EXPECT_EQ(test_support::queryRows(library().database().filePath(),
                                      "SELECT (SELECT count(*) FROM pictureTags), (SELECT group_concat(name) FROM "
                                      "tags);"),
              std::vector<std::string>{"0\tPlaces"});
}

// A tagged and rated photo moved into a new subfolder shows there with its stars and its tag after
// a refresh, also after a restart.
TEST_F(TagsScenarioTest, AMovedPictureKeepsItsStarsAndTagAfterARefresh) {
    showGroup();
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    click(1);
    ASSERT_TRUE(dropTag(alice, 1));
    key('4');
    const std::string name = item(1).entry->name;
    const std::string moved = photos_.path() + "/Moved/" + name;
    ASSERT_TRUE(wxFileName::Mkdir(photos_.path() + "/Moved"));
    ASSERT_TRUE(wxRenameFile(photos_.file(name), moved));
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) frame_->albumController()->refreshAlbums();
        if (pass == 1) restart();
        settle();
        const album::AlbumGroup* shown = nullptr;
        for (const auto& each : canvas().groups())
            if (each->album && each->album->path == photos_.path() + "/Moved") shown = each.get();
        ASSERT_NE(shown, nullptr) << "pass " << pass;
        ASSERT_EQ(shown->items.size(), 1u);
        EXPECT_EQ(shown->items[0]->entry->path, moved);
        EXPECT_EQ(shown->items[0]->entry->rating(), 4) << "pass " << pass;
        EXPECT_TRUE(shown->items[0]->entry->carries(alice)) << "pass " << pass;
        EXPECT_EQ(group()->items.size(), size_t(kPictures - 1));
    }
    EXPECT_EQ(library().picturesTagged(alice).size(), 1u);
}

// "Show Pictures" shows the tag's pictures as one group; an album chosen in the tree goes back.
TEST_F(TagsScenarioTest, ShowPicturesShowsATagsPicturesAsOneGroup) {
    const int32_t beach = library().makeTagPath({"Places", "Beach"});
    showGroup();
    ASSERT_TRUE(dropTag(beach, 0));
    ASSERT_TRUE(dropTag(beach, 3));
    tagsPage().SelectItem(tagsPage().itemOf(beach));
    wxCommandEvent command(wxEVT_MENU, TagsPage::kShowPictures);
    command.SetEventObject(&tagsPage());
    tagsPage().GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(canvas().groups().size(), 1u);
    EXPECT_TRUE(canvas().HasFocus());
    EXPECT_EQ(canvas().groups()[0]->name, "Places/Beach");
    EXPECT_EQ(canvas().groups()[0]->items.size(), 2u);
    wxTreeCtrl& albums = *frame_->albumController()->tree();
    wxTreeItemIdValue cookie;
    albums.SelectItem(albums.GetFirstChild(albums.GetRootItem(), cookie));
    EXPECT_NE(group(), nullptr) << "back to the albums";
    EXPECT_EQ(frame_->albumController()->shownTag(), 0);
}

// The frame closed on a tag's pictures deletes the album view before its controller, which must
// not reach back into it; the next start shows the albums.
TEST_F(TagsScenarioTest, ClosingOnATagsPicturesStartsAgainOnTheAlbums) {
    const int32_t beach = library().makeTagPath({"Places", "Beach"});
    showGroup();
    ASSERT_TRUE(dropTag(beach, 2));
    frame_->albumController()->showTaggedPictures(beach);
    ASSERT_EQ(canvas().groups().size(), 1u);
    restart();
    EXPECT_EQ(frame_->albumController()->shownTag(), 0);
}

// "Remove from Selected Pictures" takes the tag selected in the page off the pictures chosen in
// the album view, and only those; it is offered when one of them carries the tag. In the tag's
// own group, a picture it is taken off leaves.
TEST_F(TagsScenarioTest, RemoveFromSelectedPicturesTakesTheTagOffThePicturesChosen) {
    const int32_t alice = library().makeTagPath({"People", "Alice"});
    const int32_t bob = library().makeTagPath({"People", "Bob"});
    showGroup();
    click(0);
    click(1, true);
    click(2, true);
    ASSERT_TRUE(dropTag(alice, 1));
    ASSERT_TRUE(dropTag(alice, 4));
    ASSERT_TRUE(dropTag(bob, 4));
    click(1);
    click(4, true);
    click(5, true);
    tagsPage().SelectItem(tagsPage().GetRootItem());
    EXPECT_FALSE(offersUntag()) << "the root is no tag";
    tagsPage().SelectItem(tagsPage().itemOf(alice));
    ASSERT_TRUE(offersUntag());
    pageCommand(TagsPage::kUntagPictures);
    EXPECT_FALSE(offersUntag()) << "no chosen picture carries it now";
    std::vector<bool> carriesAlice;
    for (size_t i = 0; i < size_t(kPictures); ++i) carriesAlice.push_back(item(i).entry->carries(alice));
    EXPECT_EQ(carriesAlice, (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_TRUE(item(4).entry->carries(bob)) << "the other tag stays";
    EXPECT_TRUE(showsMark(0) && showsMark(2) && showsMark(4));
    EXPECT_FALSE(showsMark(1) || showsMark(5));

    restart();
    showGroup();
    for (size_t i = 0; i < size_t(kPictures); ++i) EXPECT_EQ(showsMark(i), i == 0 || i == 2 || i == 4) << i;
    frame_->albumController()->showTaggedPictures(alice);
    ASSERT_EQ(canvas().groups().size(), 1u);
    album::AlbumGroup& tagged = *canvas().groups()[0];
    ASSERT_EQ(tagged.items.size(), 2u);
    canvas().selection().selectOnly(&tagged, tagged.items[1].get());
    tagsPage().SelectItem(tagsPage().itemOf(alice));
    pageCommand(TagsPage::kUntagPictures);
    ASSERT_EQ(canvas().groups().size(), 1u);
    EXPECT_EQ(canvas().groups()[0]->items.size(), 1u) << "the picture left the tag's group";
}

// The keys 0 to 5 rate the selection in the album view and the picture shown in the image view;
// the stars show on the thumbnails and in the Infos page, and are there after a restart.
TEST_F(TagsScenarioTest, RatingsSetWithTheKeysShowAsStarsAndAreKept) {
    showGroup();
    click(0);
    key('3');
    click(1);
    click(2, true);
    key('5');
    EXPECT_EQ(starsShown(0), 3);
    EXPECT_EQ(starsShown(1), 5);
    EXPECT_EQ(starsShown(3), 0);
    EXPECT_EQ(infoText(InfosPage::kRatingText), "★★★★★");
    // The row shows inside the page, which the book sizes to its own size.
    EXPECT_LE(book().infosPage()->texts()[InfosPage::kRatingText]->GetRect().GetBottom(),
              book().infosPage()->GetClientSize().GetHeight());
    mouse(wxEVT_LEFT_DCLICK, centre(3));
    ASSERT_EQ(frame_->currentView(), MyFrame::kImageView);
    wxKeyEvent four(wxEVT_KEY_DOWN);
    four.m_keyCode = '4';
    four.SetEventObject(frame_->imageCanvas());
    frame_->imageCanvas()->GetEventHandler()->ProcessEvent(four);
    EXPECT_EQ(frame_->statusBar()->GetStatusText(app::StatusBar::kTextField),
              wxString::FromUTF8(item(3).entry->name + " ★★★★☆"));
    frame_->switchToAlbumView();

    restart();
    showGroup();
    std::vector<int> stars;
    for (size_t i = 0; i < 4; ++i) stars.push_back(starsShown(i));
    EXPECT_EQ(stars, (std::vector<int>{3, 5, 5, 4}));
    click(3);
    EXPECT_EQ(infoText(InfosPage::kRatingText), "★★★★☆");
    key('0');
    EXPECT_EQ(starsShown(3), 0);
    EXPECT_EQ(infoText(InfosPage::kRatingText), "none");

    wxCommandEvent byRating(wxEVT_MENU, album::AlbumController::kSortByRating);
    byRating.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(byRating);
    EXPECT_EQ(item(0).entry->rating(), 5);
    EXPECT_EQ(item(2).entry->rating(), 3);
}
