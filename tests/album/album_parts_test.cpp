// The parts of the album view on their own, without a window: the layout's stacking as groups
// come and go, the selection kept across a group made anew and who hears of it, and what the
// scroller asks of the window it moves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/album_layout.h"
#include "album/album_scroller.h"
#include "album/album_selection.h"
#include "album/album_window.h"
#include "support/memory_albums.h"

using album::AlbumGroup;
using album::AlbumScroller;
using album::AlbumSelection;
using catalog::Album;
using catalog::FileEntry;

namespace {

constexpr uint32_t kClientWidth = 1000;  // 6 columns of new groups

class AlbumPartsTest : public testing::Test {
protected:
    Album& addAlbum(int count) {
        albums_.push_back(std::make_unique<Album>("/pictures/" + std::to_string(albums_.size()), nullptr));
        Album& album = *albums_.back();
        for (int i = 0; i < count; ++i) test_support::addPicture(album, album.path + "/" + std::to_string(i) + ".jpg");
        return album;
    }
    std::vector<int32_t> tops() const {
        std::vector<int32_t> found;
        for (const auto& group : layout_.groups()) found.push_back(group->top);
        return found;
    }

    std::vector<std::unique_ptr<Album>> albums_;
    album::AlbumLayout layout_;
};

// 10 pictures at 6 columns: 120 + 2 x 144 + 40 = 448 pixels; 7 pictures too; 3 pictures: 304.
TEST_F(AlbumPartsTest, TheLayoutStacksTheGroupsAsTheyComeAndGo) {
    Album &ten = addAlbum(10), &empty = addAlbum(0), &seven = addAlbum(7), &three = addAlbum(3);
    layout_.rebuild({&ten, &empty, &seven}, kClientWidth);
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 448})) << "no group for an album without pictures";
    EXPECT_EQ(layout_.totalHeight(), 896);

    // Listed between the two, the new album's group goes between theirs.
    const std::vector<Album*> list = {&ten, &three, &empty, &seven};
    const size_t at = layout_.insertionIndex(three, list);
    EXPECT_EQ(at, 1u);
    layout_.insert(at, three, kClientWidth);
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 448, 752}));
    EXPECT_EQ(layout_.indexOf(seven), 2u);
    EXPECT_EQ(layout_.indexOf(empty), 3u) << "none: the number of groups";

    // The album lost its pictures: its group goes.
    const std::vector<FileEntry*> lost = std::move(three.files);
    three.files.clear();
    EXPECT_EQ(layout_.replace(1, three, kClientWidth), nullptr);
    EXPECT_EQ(tops(), (std::vector<int32_t>{0, 448}));
    AlbumGroup* remade = layout_.replace(1, seven, kClientWidth);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->top, 448);
    layout_.erase(0);
    EXPECT_EQ(tops(), std::vector<int32_t>{0});
    EXPECT_EQ(layout_.totalHeight(), 448);
    for (FileEntry* entry : lost) delete entry;
}

TEST_F(AlbumPartsTest, TheSelectionIsToldOfClicksAndKeysButNotOfOpeningOrStepping) {
    layout_.rebuild({&addAlbum(4)}, kClientWidth);
    AlbumGroup* group = layout_.groups()[0].get();
    auto item = [&](size_t i) { return group->items[i].get(); };
    AlbumSelection selection;
    int told = 0;
    selection.addListener([&] { ++told; });

    selection.click(group, item(0), false, false);
    selection.click(group, item(1), true, false);
    selection.click(group, item(2), false, true);  // Shift alone changes nothing, but is heard
    EXPECT_EQ(told, 3);
    EXPECT_EQ(selection.size(), 2u);
    selection.open(group, item(3));
    selection.step(false);
    EXPECT_EQ(told, 3);
    selection.selectOnly(group, item(2));
    EXPECT_EQ(told, 4);
    EXPECT_TRUE(selection.forget(*group));
    EXPECT_EQ(told, 4) << "the view says when a loss is to be told";
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(selection.currentGroup(), nullptr);
}

// A picture stepped to in another group than the one it was chosen in stays current when that
// group goes: without a group it has no place and does not step, until it is given its own.
TEST_F(AlbumPartsTest, ACurrentPictureWhoseGroupWentHasNoPlaceUntilItsOwnGroupIsGiven) {
    layout_.rebuild({&addAlbum(4), &addAlbum(3)}, kClientWidth);
    AlbumGroup& first = *layout_.groups()[0];
    AlbumGroup& second = *layout_.groups()[1];
    AlbumSelection selection;
    selection.click(&first, first.items[2].get(), false, false);
    selection.click(&second, second.items[1].get(), true, false);
    for (int i = 0; i < 2 && selection.currentItem() != first.items[2].get(); ++i) selection.step(false);
    ASSERT_EQ(selection.currentItem(), first.items[2].get());
    ASSERT_EQ(selection.currentGroup(), &second);

    selection.forget(second);
    ASSERT_EQ(selection.currentGroup(), nullptr);
    EXPECT_EQ(selection.stepPlace().count, 0u);
    selection.step(false);
    EXPECT_EQ(selection.currentItem(), first.items[2].get()) << "nowhere to step";
    selection.stepWithin(second);
    EXPECT_EQ(selection.currentGroup(), nullptr) << "not a group that holds the picture";
    selection.stepWithin(first);
    EXPECT_EQ(selection.stepPlace().number, 3u);
    EXPECT_EQ(selection.stepPlace().count, 4u);
    selection.step(false);
    EXPECT_EQ(selection.currentItem(), first.items[3].get());
}

// A group made anew has new items: the pictures selected and current in the old one are found
// again by their records, and what went is reported.
TEST_F(AlbumPartsTest, TheSelectionFindsItsPicturesInAGroupMadeAnew) {
    Album& album = addAlbum(5);
    layout_.rebuild({&album}, kClientWidth);
    AlbumGroup* old = layout_.groups()[0].get();
    AlbumSelection selection;
    selection.click(old, old->items[1].get(), true, false);
    selection.click(old, old->items[3].get(), true, false);
    selection.open(old, old->items[3].get());
    FileEntry* kept = album.files[3];

    for (bool pictureGoes : {false, true}) {
        SCOPED_TRACE(pictureGoes ? "picture 1 gone" : "every picture stays");
        const AlbumSelection::Kept memory = selection.keep(*layout_.groups()[0]);
        EXPECT_TRUE(selection.forget(*layout_.groups()[0]));
        EXPECT_EQ(selection.currentItem(), nullptr);
        FileEntry* gone = album.files[1];
        if (pictureGoes) album.files.erase(album.files.begin() + 1);
        AlbumGroup* now = layout_.replace(0, album, kClientWidth);
        EXPECT_EQ(selection.restore(*now, memory), !pictureGoes);
        EXPECT_EQ(selection.size(), pictureGoes ? 1u : 2u);
        ASSERT_NE(selection.currentItem(), nullptr);
        EXPECT_EQ(selection.currentItem()->entry, kept);
        EXPECT_TRUE(selection.currentItem()->selected);
        EXPECT_EQ(selection.currentGroup(), now);
        EXPECT_EQ(selection.navigationPosition(), pictureGoes ? 2u : 3u) << "stepping goes on from its new place";
        if (pictureGoes) delete gone;
    }
}

// The window the scroller moves, 400 pixels high, recording what it is asked.
class FakeWindow : public album::AlbumWindow {
public:
    wxSize windowSize() const override { return wxSize(600, 400); }
    int deviceScale() const override { return 1; }
    void contentMoved(int32_t oldPosition) override { record("moved from " + std::to_string(oldPosition)); }
    void redrawScrollbar() override { ++scrollbarDrawings; }
    void showFade(int32_t from, int32_t to) override {
        record("fade " + std::to_string(from) + " to " + std::to_string(to));
    }
    void contentJumped() override { record("jumped"); }

    const AlbumScroller* scroller = nullptr;
    std::vector<std::string> calls;  // each with the scroller's position when it came
    int scrollbarDrawings = 0;

private:
    void record(const std::string& call) { calls.push_back(call + " at " + std::to_string(scroller->position())); }
};

class AlbumScrollerTest : public AlbumPartsTest {
protected:
    // Ten albums of 10 pictures: 4480 pixels.
    void SetUp() override {
        std::vector<Album*> list;
        for (int i = 0; i < 10; ++i) list.push_back(&addAlbum(10));
        layout_.rebuild(list, kClientWidth);
        scroller_ = std::make_unique<AlbumScroller>(timerOwner_, layout_, window_);
        window_.scroller = scroller_.get();
    }

    wxEvtHandler timerOwner_;
    FakeWindow window_;
    std::unique_ptr<AlbumScroller> scroller_;
};

TEST_F(AlbumScrollerTest, TheWindowMovesItsPixelsOnlyWhenThePositionChanges) {
    scroller_->scrollBy(100);
    scroller_->scrollBy(-500);
    scroller_->scrollBy(-10);
    scroller_->scrollBy(100000);
    scroller_->scrollBy(1);
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"moved from 0 at 100", "moved from 100 at 0",
                                                       "moved from 0 at 4080"}));
    EXPECT_EQ(window_.scrollbarDrawings, 0) << "scrollBy leaves the scrollbar to its caller";
    scroller_->scrollContentBy(-80);
    EXPECT_EQ(window_.scrollbarDrawings, 1);
}

// Farther than 2 x 400 + 150 pixels: faded, and the window paints the target only once the
// position is there; nearer: animated by the timer, one move per tick, until it rests.
TEST_F(AlbumScrollerTest, AFarJumpFadesToItsTargetAndANearOneAnimates) {
    scroller_->scrollTo(2000);
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"fade 0 to 2000 at 0", "jumped at 2000"}));
    EXPECT_EQ(scroller_->mode(), album::ScrollIdle);
    EXPECT_FALSE(scroller_->timer().IsRunning());

    window_.calls.clear();
    scroller_->scrollTo(2000 + 950);
    EXPECT_EQ(scroller_->mode(), album::ScrollAnimating);
    EXPECT_TRUE(scroller_->timer().IsRunning());
    EXPECT_TRUE(window_.calls.empty()) << "nothing moves before the first tick";
    int ticks = 0;
    while (scroller_->mode() == album::ScrollAnimating && ticks < 10000) scroller_->tick(1), ++ticks;
    EXPECT_EQ(scroller_->position(), 2950);
    ASSERT_FALSE(window_.calls.empty());
    for (const std::string& call : window_.calls) EXPECT_EQ(call.rfind("moved from", 0), 0u) << call;
    EXPECT_EQ(window_.calls.back().substr(window_.calls.back().rfind(" at ")), " at 2950");
    EXPECT_EQ(window_.scrollbarDrawings, ticks) << "the scrollbar follows every tick";
    EXPECT_FALSE(scroller_->timer().IsRunning()) << "the timer rests once the animation is over";
}

}  // namespace
