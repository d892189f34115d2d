// The album view follows the library it shows: groups come, change and go with the albums, and
// the selection and the current picture keep only what is still there.
#include <algorithm>
#include <sstream>

#include "album_interaction_fixture.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "support/test_support.h"

using album_test::CanvasTest;

namespace {

class AlbumUpdatesTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        database_ = std::make_unique<AlbumDatabase>(data_.path(), messages_, messages_);
        library_ = std::make_unique<Library>(*database_);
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
    std::ostringstream messages_;
    std::unique_ptr<AlbumDatabase> database_;
    std::unique_ptr<Library> library_;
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
