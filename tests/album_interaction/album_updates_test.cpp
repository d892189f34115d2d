// The album view follows the library it shows: groups come, change and go with the albums, and
// the selection and the current picture keep only what is still there.
#include <algorithm>

#include "album_interaction_fixture.h"
#include "catalog/album_database.h"
#include "album/album_drop_target.h"
#include "catalog/library.h"
#include "catalog/tag_tree.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

using album_test::CanvasTest;
using catalog::Album;
using catalog::FileEntry;
using catalog::tagDragText;

namespace {

class AlbumUpdatesTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        database_ = std::make_unique<catalog::AlbumDatabase>(data_.path(), messages_);
        library_ = std::make_unique<catalog::Library>(*database_);
        for (auto [name, count] : {std::pair{"Summer", 4}, {"Winter", 3}, {"Spring", 2}})
            library_->addAlbum(takeAlbum(addAlbum(name, count)));
        canvas_->showAlbums(library_.get());
    }
    void TearDown() override {
        canvas_->showAlbums(nullptr);
        CanvasTest::TearDown();
    }
    std::unique_ptr<Album> takeAlbum(Album* album) {
        auto found = std::find_if(albums_.begin(), albums_.end(), [&](const auto& held) { return held.get() == album; });
        std::unique_ptr<Album> taken = std::move(*found);
        albums_.erase(found);
        return taken;
    }
    Album& album(size_t index) const { return *library_->albums().at(index); }
    // A click on a picture, as the user makes it; pictures made in memory get a drawn size first.
    void click(size_t groupIndex, size_t index, bool control = false) {
        for (const auto& shown : canvas_->groups())
            for (const auto& cell : shown->items) cell->drawnWidth = cell->drawnHeight = 100;
        sendMouse(wxEVT_LEFT_DOWN, centreOf(groupIndex, index), control);
        sendMouse(wxEVT_LEFT_UP, centreOf(groupIndex, index), control);
    }
    std::vector<std::string> groupNames() const {
        std::vector<std::string> names;
        for (const auto& shown : canvas_->groups()) names.push_back(shown->name);
        return names;
    }
    void expectStacked() const {
        int32_t top = 0;
        for (const auto& shown : canvas_->groups()) {
            EXPECT_EQ(shown->top, top) << shown->name;
            top += shown->height;
        }
        EXPECT_EQ(canvas_->totalHeight(), top);
    }

    test_support::TempDir data_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<catalog::AlbumDatabase> database_;
    std::unique_ptr<catalog::Library> library_;
};

}  // namespace

TEST_F(AlbumUpdatesTest, GroupsFollowTheAlbumsAndTheSelectionKeepsWhatIsLeft) {
    ASSERT_EQ(groupNames(), (std::vector<std::string>{"Summer", "Winter", "Spring"}));
    click(0, 1);
    click(1, 0, true);
    ASSERT_EQ(canvas_->selection().size(), 2u);
    const FileEntry* winterFirst = canvas_->currentEntry();

    // A picture of Summer goes, one comes: Summer's group is made anew; Winter's keeps its state.
    Album& summer = album(0);
    FileEntry* gone = summer.files[1];
    summer.files.erase(summer.files.begin() + 1);
    FileEntry* added = test_support::addPicture(summer, summer.path + "/IMG_0100.JPG", gone->pictureDate);
    book_.calls.clear();
    library_->updateAlbum(summer, {{added}, {gone}});
    EXPECT_EQ(group(0).items.size(), 4u);
    EXPECT_EQ(group(0).items.back()->entry, added);
    ASSERT_EQ(canvas_->selection().size(), 1u) << "the picture that went left the selection";
    EXPECT_EQ(canvas_->currentEntry(), winterFirst);
    EXPECT_TRUE(item(1, 0)->selected);
    EXPECT_EQ(book_.calls.front(), "infos") << "the book was told";
    expectStacked();

    // The album of the current picture goes: nothing of it stays selected or current.
    library_->removeAlbums({&album(1)});
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Summer", "Spring"}));
    EXPECT_EQ(canvas_->selection().size(), 0u);
    EXPECT_EQ(canvas_->selection().currentItem(), nullptr);
    EXPECT_EQ(canvas_->selection().currentGroup(), nullptr);
    expectStacked();

    // An album that loses its last picture loses its group; one that gains its first gets one.
    Album& spring = album(1);
    std::vector<FileEntry*> springPictures = spring.files;
    spring.files.clear();
    library_->updateAlbum(spring, {{}, springPictures});
    EXPECT_EQ(groupNames(), std::vector<std::string>{"Summer"});
    added = test_support::addPicture(spring, spring.path + "/IMG_0200.JPG", 0);
    library_->updateAlbum(spring, {{added}, {}});
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Summer", "Spring"}));
    expectStacked();
}

// Stepping and the keys go on from the opened picture through what is left after a change.
TEST_F(AlbumUpdatesTest, TheOpenedPictureSurvivesAChangeOfItsAlbum) {
    click(0, 2);
    sendMouse(wxEVT_LEFT_DCLICK, centreOf(0, 2));
    ASSERT_EQ(host_.switches, 1);
    Album& summer = album(0);
    FileEntry* opened = summer.files[2];
    FileEntry* gone = summer.files[0];
    summer.files.erase(summer.files.begin());
    library_->updateAlbum(summer, {{}, {gone}});
    ASSERT_EQ(canvas_->currentEntry(), opened);
    EXPECT_EQ(canvas_->selection().currentGroup(), &group(0));
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->currentEntry(), summer.files[2]);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->currentEntry(), summer.files[0]) << "wraps round the three left";
    sendKey(WXK_RIGHT);
    EXPECT_EQ(canvas_->currentEntry(), summer.files[1]);
}

// A picture stepped to from another album through a selection of two: the other album loses its
// picture of the selection, and stepping goes on through the current picture's own album.
TEST_F(AlbumUpdatesTest, APictureSteppedToThroughASelectionStepsOnInItsOwnAlbumWhenTheOtherChanges) {
    click(0, 1);
    click(1, 0, true);
    for (int i = 0; i < 2 && canvas_->selection().currentItem() != item(0, 1); ++i) canvas_->stepPicture(false);
    ASSERT_EQ(canvas_->selection().currentItem(), item(0, 1));
    ASSERT_EQ(canvas_->selection().currentGroup(), &group(1));
    Album& winter = album(1);
    FileEntry* gone = winter.files[0];
    winter.files.erase(winter.files.begin());
    library_->updateAlbum(winter, {{}, {gone}});
    ASSERT_EQ(canvas_->selection().size(), 1u);
    EXPECT_EQ(canvas_->selection().stepPlace().number, 2u);
    EXPECT_EQ(canvas_->selection().stepPlace().count, 4u);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->currentEntry(), album(0).files[2]);
}

namespace {

// The view on a library that keeps tags and ratings: its controller changes them through it.
class AlbumTagsTest : public AlbumUpdatesTest {
protected:
    void SetUp() override {
        AlbumUpdatesTest::SetUp();
        controller_->setLibrary(library_.get(), nullptr);
        // Ratings and tags are written only for pictures the catalogue holds.
        int32_t guid = 1;
        for (Album* shown : library_->albums()) {
            for (FileEntry* entry : shown->files) {
                entry->guid = guid++;
                ASSERT_TRUE(database_->insertFileEntry(*entry));
            }
        }
        alice_ = library_->makeTagPath({"People", "Alice"});
        ASSERT_NE(alice_, 0);
    }
    void TearDown() override {
        controller_->setLibrary(nullptr, nullptr);
        AlbumUpdatesTest::TearDown();
    }
    bool drop(size_t groupIndex, size_t index, const std::string& text) {
        auto* target = dynamic_cast<album::AlbumDropTarget*>(canvas_->GetDropTarget());
        const wxPoint at = centreOf(groupIndex, index);
        return target && target->OnDropText(at.x, at.y, wxString::FromUTF8(text));
    }
    // Which pictures of a group carry a tag, as a row of 0 and 1.
    std::string tagged(size_t groupIndex) const {
        std::string row;
        for (const auto& cell : group(groupIndex).items) row += cell->entry->tagged() ? '1' : '0';
        return row;
    }
    std::string ratings(size_t groupIndex) const {
        std::string row;
        for (const auto& cell : group(groupIndex).items) row += char('0' + cell->entry->rating());
        return row;
    }

    int32_t alice_ = 0;
};

}  // namespace

// A tag dropped on a picture is put on it; dropped on one of several selected pictures, on all
// of them. Text that names no tag is not taken.
TEST_F(AlbumTagsTest, ADroppedTagGoesOnThePictureOrOnTheSelection) {
    click(0, 0);
    click(0, 1, true);
    EXPECT_TRUE(drop(0, 3, tagDragText(alice_)));
    EXPECT_EQ(tagged(0), "0001") << "a picture outside the selection alone";
    book_.calls.clear();
    EXPECT_TRUE(drop(0, 1, tagDragText(alice_)));
    EXPECT_EQ(tagged(0), "1101");
    EXPECT_EQ(book_.calls.front(), "infos") << "the book shows what the selection carries now";
    EXPECT_FALSE(drop(1, 0, "Holidays"));
    EXPECT_FALSE(drop(1, 0, tagDragText(alice_ + 100)));
    EXPECT_EQ(tagged(1), "000");
    EXPECT_EQ(library_->picturesTagged(alice_).size(), 3u);
}

// The keys 0 to 5 rate the selected pictures, or the current one; 0 clears the rating.
TEST_F(AlbumTagsTest, KeysZeroToFiveRateTheSelection) {
    click(0, 2);
    sendKey('4');
    EXPECT_EQ(ratings(0), "0040");
    click(0, 0, true);
    sendKey(WXK_NUMPAD2);
    EXPECT_EQ(ratings(0), "2020");
    sendKey('7');
    EXPECT_EQ(ratings(0), "2020") << "no such rating";
    sendKey('0');
    EXPECT_EQ(ratings(0), "0000");
}

// By rating, the best rated pictures come first, and a picture rated anew moves to its place.
TEST_F(AlbumTagsTest, TheOrderByRatingFollowsTheRatings) {
    Album& summer = album(0);
    library_->ratePictures({summer.files[2]}, 5);
    library_->ratePictures({summer.files[3]}, 3);
    controller_->setPictureOrder(album::AlbumController::kSortByRating);
    EXPECT_EQ(ratings(0), "5300");
    library_->ratePictures({summer.files[0]}, 4);
    EXPECT_EQ(ratings(0), "5430");
    EXPECT_EQ(group(0).items[1]->entry, summer.files[0]);
}

// A tag's pictures show as one group named after it, as the month albums show months; they
// follow the tag and its pictures, and an album chosen in the tree brings the albums back.
TEST_F(AlbumTagsTest, ATagsPicturesShowAsOneGroupThatFollowsTheTag) {
    library_->tagPictures(alice_, {album(0).files[1], album(2).files[0]});
    controller_->showTaggedPictures(alice_);
    ASSERT_EQ(groupNames(), std::vector<std::string>{"People/Alice"});
    EXPECT_EQ(group(0).items.size(), 2u);
    library_->tagPictures(alice_, {album(1).files[2]});
    EXPECT_EQ(group(0).items.size(), 3u);
    library_->untagPictures(alice_, {album(0).files[1]});
    EXPECT_EQ(group(0).items.size(), 2u);
    library_->renameTag(alice_, "Alicia");
    EXPECT_EQ(groupNames(), std::vector<std::string>{"People/Alicia"});
    EXPECT_EQ(controller_->shownTag(), alice_);

    controller_->goToAlbum(&album(1), false);
    EXPECT_EQ(groupNames(), (std::vector<std::string>{"Summer", "Winter", "Spring"}));
    EXPECT_EQ(controller_->shownTag(), 0);

    controller_->showTaggedPictures(alice_);
    library_->deleteTag(alice_);
    EXPECT_TRUE(canvas_->groups().empty()) << "no picture carries a tag that is gone";
}
