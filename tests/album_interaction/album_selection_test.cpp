#include <wx/dnd.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "album/album_drop_target.h"
#include "album_interaction_fixture.h"

using album::AlbumItem;
using album_test::CanvasTest;

namespace {

class AlbumSelectionTest : public CanvasTest {
protected:
    // Two albums of 10 pictures: 3 columns in 600 pixels, 4 rows, 736 pixels a group.
    void SetUp() override {
        CanvasTest::SetUp();
        addAlbum("Summer", 10);
        addAlbum("Winter", 10);
        showAlbums();
    }
    std::vector<AlbumItem*> selected() const {
        return std::vector<AlbumItem*>(canvas_->selection().items().begin(), canvas_->selection().items().end());
    }
    void click(size_t groupIndex, size_t index, bool control = false, bool shift = false) {
        sendMouse(wxEVT_LEFT_DOWN, centreOf(groupIndex, index), control, shift);
        sendMouse(wxEVT_LEFT_UP, centreOf(groupIndex, index), control, shift);
    }
    std::string date(size_t groupIndex, size_t index) const {
        return "date " + std::to_string(item(groupIndex, index)->entry->pictureDate);
    }
};

}  // namespace

// Only the drawn picture answers, never the header, the gaps, the margins or the box around a
// picture smaller than its box.
TEST_F(AlbumSelectionTest, HitTestFindsOnlyTheDrawnPicture) {
    album::AlbumGroup& summer = group(0);
    ASSERT_EQ(summer.columns, 3u);
    ASSERT_EQ(summer.height, 736);
    summer.cellWidth = 136;
    group(1).cellWidth = 136;
    item(0, 0)->drawnWidth = 128, item(0, 0)->drawnHeight = 96;  // 16 rows above and below
    item(0, 1)->drawnWidth = 64, item(0, 1)->drawnHeight = 128;  // 32 columns left and right
    item(1, 4)->drawnWidth = 128, item(1, 4)->drawnHeight = 128;
    for (size_t i = 2; i < 10; ++i) item(0, i)->drawnWidth = item(0, i)->drawnHeight = 128;

    struct Case {
        const char* what;
        int scroll, x, y;
        size_t group;  // 9 for none
        int item;      // -1 for none
    };
    const Case cases[] = {
        {"header", 0, 70, 100, 0, -1},
        {"left margin", 0, 7, 184, 0, -1},
        {"picture 0", 0, 8, 120 + 16, 0, 0},
        {"above picture 0 in its box", 0, 70, 120 + 15, 0, -1},
        {"bottom row of picture 0", 0, 70, 120 + 112, 0, 0},
        {"below picture 0 in its box", 0, 70, 120 + 113, 0, -1},
        {"between rows", 0, 70, 120 + 130, 0, -1},
        {"between cells", 0, 8 + 129, 184, 0, -1},
        {"left of the narrow picture 1", 0, 8 + 136 + 31, 184, 0, -1},
        {"left edge of picture 1", 0, 8 + 136 + 32, 184, 0, 1},
        {"right edge of picture 1", 0, 8 + 136 + 96, 184, 0, 1},
        {"right of picture 1", 0, 8 + 136 + 97, 184, 0, -1},
        {"picture 9 alone in the last row", 0, 70, 120 + 3 * 144 + 64, 0, 9},
        {"empty cell after picture 9", 0, 8 + 136 + 64, 120 + 3 * 144 + 64, 0, -1},
        {"a fourth column right of the grid", 0, 8 + 3 * 136 + 2, 184, 0, -1},
        {"bottom margin", 0, 70, 736 - 20, 0, -1},
        {"the first row of the second group belongs to none", 0, 70, 736, 9, -1},
        {"picture 4 of the second group, scrolled", 700, 8 + 136 + 64, 736 + 120 + 144 + 64 - 700, 1, 4},
        {"the last row of the content", 1072, 70, 399, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas_->setScrollPosition(c.scroll);
        album::AlbumCanvas::Hit hit = canvas_->hitTest(wxPoint(c.x, c.y));
        EXPECT_EQ(hit.group, c.group == 9 ? nullptr : &group(c.group));
        EXPECT_EQ(hit.item, c.item < 0 ? nullptr : item(c.group, size_t(c.item)));
    }
}

// A plain click selects one picture, Control toggles, Shift changes nothing; the book hears of
// every click on a picture and of nothing else.
TEST_F(AlbumSelectionTest, TheThreeClickKindsAndTheCurrentPicture) {
    AlbumItem* a = item(0, 0);
    AlbumItem* b = item(0, 1);
    AlbumItem* c = item(0, 2);

    click(0, 0);
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{a});
    EXPECT_EQ(canvas_->selection().currentItem(), a);
    EXPECT_EQ(canvas_->selection().currentGroup(), &group(0));
    EXPECT_EQ(canvas_->currentEntry(), a->entry);
    EXPECT_TRUE(a->selected);
    EXPECT_EQ(book_.calls, (std::vector<std::string>{"infos", date(0, 0), "exif"}));
    EXPECT_EQ(host_.selectionChanges, 1);

    click(1, 3, true);
    EXPECT_EQ(canvas_->selection().size(), 2u);
    std::vector<catalog::FileEntry*> handed;
    for (AlbumItem* each : selected()) handed.push_back(each->entry);
    EXPECT_EQ(book_.selections.back(), handed) << "the book is handed every selected picture";
    EXPECT_EQ(canvas_->selection().currentItem(), item(1, 3));
    EXPECT_EQ(canvas_->selection().currentGroup(), &group(1));
    EXPECT_TRUE(item(1, 3)->selected);

    click(1, 3, true);  // Control on a selected picture deselects it
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{a});
    EXPECT_EQ(canvas_->selection().currentItem(), nullptr);
    EXPECT_FALSE(item(1, 3)->selected);
    EXPECT_EQ(canvas_->currentEntry(), a->entry) << "the first remaining selected picture";

    click(0, 1, true);
    click(0, 0, true);
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{b});
    EXPECT_EQ(canvas_->currentEntry(), b->entry);

    book_.calls.clear();
    click(0, 2, false, true);
    click(0, 2, true, true);  // Control with Shift toggles
    EXPECT_EQ(canvas_->selection().size(), 2u);
    click(0, 2, false, true);
    EXPECT_TRUE(c->selected) << "Shift-click changed nothing";
    EXPECT_EQ(book_.calls.size(), 9u) << "told after each of three clicks";

    int told = host_.selectionChanges;
    book_.calls.clear();
    sendMouse(wxEVT_LEFT_DOWN, wxPoint(70, 100));  // on the header
    sendMouse(wxEVT_LEFT_DOWN, wxPoint(8 + group(0).cellWidth - 2, 184));  // between cells
    EXPECT_EQ(canvas_->selection().size(), 2u);
    EXPECT_TRUE(book_.calls.empty());
    EXPECT_EQ(host_.selectionChanges, told);

    click(0, 2);
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{c});
    EXPECT_FALSE(b->selected);

    click(0, 2, true);  // the last selected picture goes: no current picture, no date
    EXPECT_EQ(canvas_->currentEntry(), nullptr);
    EXPECT_EQ(std::vector<std::string>(book_.calls.end() - 2, book_.calls.end()),
              (std::vector<std::string>{"infos", "exif"}));
}

TEST_F(AlbumSelectionTest, DoubleClickOpensThePictureInTheHost) {
    sendMouse(wxEVT_LEFT_DCLICK, wxPoint(70, 100));
    EXPECT_EQ(host_.switches, 0) << "nothing opens from a header";

    // The toolkit's double-click comes after a second button press.
    click(1, 5);
    sendMouse(wxEVT_LEFT_DCLICK, centreOf(1, 5));
    EXPECT_EQ(host_.switches, 1);
    EXPECT_EQ(canvas_->selection().currentItem(), item(1, 5));
    EXPECT_EQ(canvas_->selection().currentGroup(), &group(1));
    EXPECT_EQ(canvas_->navigationPosition(), 5u);

    // Control-clicking the picture away leaves it out of the selection; opening brings it
    // back without touching its flag.
    click(1, 5, true);
    sendMouse(wxEVT_LEFT_DCLICK, centreOf(1, 5));
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{item(1, 5)});
    EXPECT_FALSE(item(1, 5)->selected);
    EXPECT_EQ(host_.switches, 2);
}

TEST_F(AlbumSelectionTest, SteppingWalksTheSelectionOrTheGroupAndWraps) {
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem(), nullptr) << "no current group: nothing to step through";

    // One picture selected, opened at index 8 of ten: forward wraps to the first.
    click(0, 8);
    sendMouse(wxEVT_LEFT_DCLICK, centreOf(0, 8));
    const std::pair<bool, size_t> groupSteps[] = {{false, 9}, {false, 0}, {false, 1}, {true, 0}, {true, 9}};
    for (auto [backward, expected] : groupSteps) {
        // The image view decodes the neighbour ahead: asking for it must not move anything.
        EXPECT_EQ(canvas_->neighbourEntry(backward), item(0, expected)->entry);
        canvas_->stepPicture(backward);
        EXPECT_EQ(canvas_->selection().currentItem(), item(0, expected)) << (backward ? "back to " : "on to ") << expected;
    }
    EXPECT_EQ(selected(), std::vector<AlbumItem*>{item(0, 8)}) << "stepping selects nothing";

    // Three selected, in the set's order; the steps go on from the picture opened, whatever
    // its index in its group (7, past the selection's end).
    click(0, 1, true);
    click(1, 7, true);
    sendMouse(wxEVT_LEFT_DCLICK, centreOf(1, 7));
    std::vector<AlbumItem*> order = selected();
    ASSERT_EQ(order.size(), 3u);
    const size_t opened = size_t(std::find(order.begin(), order.end(), item(1, 7)) - order.begin());
    const std::pair<bool, size_t> selectionSteps[] = {{false, 1}, {false, 2}, {false, 3}, {false, 4},
                                                      {true, 3},  {true, 2},  {true, 1}};
    for (auto [backward, ahead] : selectionSteps) {
        const size_t expected = (opened + ahead) % 3;
        EXPECT_EQ(canvas_->neighbourEntry(backward), order[expected]->entry);
        canvas_->stepPicture(backward);
        EXPECT_EQ(canvas_->selection().currentItem(), order[expected]) << (backward ? "back to " : "on to ") << expected;
    }
    EXPECT_EQ(selected(), order);
}

// The first step goes on from the picture shown however it became current: a Control-click
// (then opened with the view's button or Enter) or a sort leave the position elsewhere.
TEST_F(AlbumSelectionTest, TheFirstStepGoesOnFromThePictureShown) {
    // Two selected: the one clicked first at the lower address, so that the position it left
    // names the second.
    AlbumItem* first = std::min(item(0, 3), item(0, 4), std::less<AlbumItem*>());
    AlbumItem* second = first == item(0, 3) ? item(0, 4) : item(0, 3);
    click(0, first->index);
    click(0, second->index, true);
    ASSERT_EQ(canvas_->currentEntry(), second->entry);
    EXPECT_EQ(canvas_->neighbourEntry(false), first->entry);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem(), first) << "not the picture shown again";

    // One selected by Control-click after a plain click on picture 2: next is picture 6.
    click(0, 2);
    click(0, 2, true);
    click(0, 5, true);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem(), item(0, 6));

    // Picture 2 Control-clicked away leaves picture 5 alone selected, shown, with no current
    // picture: next is picture 6.
    click(0, 2);
    click(0, 5, true);
    click(0, 2, true);
    ASSERT_EQ(canvas_->selection().currentItem(), nullptr);
    ASSERT_EQ(canvas_->currentEntry(), item(0, 5)->entry);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem(), item(0, 6));

    // Sorted by name backwards, picture 6 stands at index 3: next is picture 5, at index 4.
    canvas_->setPictureOrder([](const catalog::FileEntry* a, const catalog::FileEntry* b) { return a->name > b->name; });
    ASSERT_EQ(item(0, 3)->entry->name, "IMG_0006.JPG");
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem()->entry->name, "IMG_0005.JPG");
}

// Where the picture shown stands, as the image view's status bar says it.
TEST_F(AlbumSelectionTest, StepPlaceCountsWhatSteppingWalks) {
    EXPECT_EQ(canvas_->selection().stepPlace().count, 0u) << "nothing current";
    click(0, 4);
    EXPECT_EQ(canvas_->selection().stepPlace().number, 5u);
    EXPECT_EQ(canvas_->selection().stepPlace().count, 10u);

    // A picture of each album; a step makes Summer's current while Winter stays the group
    // chosen in. Winter's album goes: one picture left, current, and stepping goes through
    // Summer, its own album.
    click(1, 7, true);
    for (int i = 0; i < 2 && canvas_->selection().currentItem() != item(0, 4); ++i) canvas_->stepPicture(false);
    ASSERT_EQ(canvas_->selection().currentItem(), item(0, 4));
    EXPECT_EQ(canvas_->selection().stepPlace().count, 2u);
    canvas_->albumRemoved(*albums_[1]);
    ASSERT_EQ(canvas_->selection().size(), 1u);
    EXPECT_EQ(canvas_->selection().currentGroup(), &group(0));
    EXPECT_EQ(canvas_->selection().stepPlace().number, 5u);
    EXPECT_EQ(canvas_->selection().stepPlace().count, 10u);
    canvas_->stepPicture(false);
    EXPECT_EQ(canvas_->selection().currentItem(), item(0, 5));
}

// The tool tip: the name padded with no-break spaces to 25 characters, the size, the local
// date and time.
TEST_F(AlbumSelectionTest, HoverShowsThePictureFactsInTheToolTip) {
    catalog::FileEntry* entry = item(0, 4)->entry;
    entry->setPath("/pictures/Summer/IMG_0001.JPG");
    entry->fileSize = 1234567;
    entry->pictureDate = album_test::localDate(2005, 1, 5, 14, 3);
    sendMouse(wxEVT_MOTION, centreOf(0, 4));
    wxString expected = "IMG_0001.JPG" + wxString(13, wxUniChar(0xA0)) + "\n1234567 bytes\n05/01/05 - 14:03";
    EXPECT_EQ(canvas_->GetToolTipText(), expected);

    sendMouse(wxEVT_MOTION, wxPoint(70, 100));
    EXPECT_EQ(canvas_->GetToolTipText(), "");
    sendMouse(wxEVT_MOTION, centreOf(0, 5));
    EXPECT_TRUE(canvas_->GetToolTipText().StartsWith("IMG_0005.JPG"));
}

// Something dragged over a picture may be dropped on it, nowhere else. Without a library to keep
// tags in, a drop puts none on the picture.
TEST_F(AlbumSelectionTest, DropsAreTakenOnPicturesOnly) {
    auto* target = dynamic_cast<album::AlbumDropTarget*>(canvas_->GetDropTarget());
    ASSERT_NE(target, nullptr);
    const wxPoint picture = centreOf(0, 3), header(70, 60), gap(8 + group(0).cellWidth - 2, 184);
    EXPECT_EQ(target->OnDragOver(picture.x, picture.y, wxDragMove), wxDragCopy);
    EXPECT_EQ(target->OnEnter(picture.x, picture.y, wxDragCopy), wxDragCopy);
    EXPECT_EQ(target->OnDragOver(picture.x, picture.y, wxDragNone), wxDragNone);
    EXPECT_EQ(target->OnDragOver(header.x, header.y, wxDragCopy), wxDragNone);
    EXPECT_EQ(target->OnDragOver(gap.x, gap.y, wxDragCopy), wxDragNone);
    EXPECT_FALSE(target->OnDropText(picture.x, picture.y, "lumavista-tag:1"));
    for (auto& each : group(0).items) EXPECT_FALSE(each->entry->tagged());
}

// The controller, pushed onto the canvas, gets the right button as a context menu event.
TEST_F(AlbumSelectionTest, RightButtonAsksTheControllerForItsMenu) {
    int menus = 0;
    wxPoint at;
    controller_->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent& event) {
        ++menus;
        at = event.GetPosition();
    });
    sendMouse(wxEVT_RIGHT_DOWN, wxPoint(100, 50));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(at, canvas_->ClientToScreen(wxPoint(100, 50)));
    EXPECT_EQ(canvas_->selection().size(), 0u);
}
