// The album view as a user meets it on the real frame: a folder added with the "New" tool and
// indexed, then clicked, opened, scrolled, resized, sorted and tagged, with the album tree and
// the information book following. Pixels are read where the layout puts things.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_render.h"
#include "app/album_tree_panel.h"
#include "app/info_book_link.h"
#include "app/my_frame.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/file_entry.h"
#include "catalog/library.h"
#include "catalog/tag_tree.h"
#include "common/paths.h"
#include "gfx/colours.h"
#include "gfx/icons.h"
#include "image/image_canvas.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"
#include "frame_scenario.h"

namespace {

using album::AlbumController;
using album::AlbumGroup;
using app::MyFrame;
using app::StatusBar;
using frame_scenario::describe;
using frame_scenario::kFolders;
using frame_scenario::kPicturesPerFolder;
using frame_scenario::sameColour;
using gui_test::FolderChoice;
using gui_test::settle;
using gui_test::waitUntil;
using image::ImageCanvas;

using AlbumScenarioTest = frame_scenario::FrameScenarioTest;
// The scenarios that move the X server's pointer, which run alone.
class AlbumScenarioPointerTest : public AlbumScenarioTest {};

}  // namespace

// A folder is added and indexed; clicks select, the book follows, a double-click opens the
// picture and previous/next step through its album; a dropped tag marks a picture.
TEST_F(AlbumScenarioTest, AddClickOpenAndTag) {
    addFolderWithTheNewTool();
    for (const char* folder : kFolders) {
        ASSERT_NE(groupOf(folder), nullptr) << folder << " has its group";
        EXPECT_EQ(groupOf(folder)->items.size(), size_t(kPicturesPerFolder));
        EXPECT_TRUE(treeItem(controller().tree()->GetRootItem(), folder).IsOk()) << folder << " is in the tree";
    }
    EXPECT_EQ(frame_->statusBar()->GetStatusText(StatusBar::kTextField), "Idle.");

    // The tree brings the album into view.
    AlbumGroup& forest = *groupOf("Forest");
    controller().tree()->SelectItem(treeItem(controller().tree()->GetRootItem(), "Forest"));
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), std::min(forest.top, canvas().totalHeight() - canvas().GetSize().y));
    const int headerTop = forest.top - canvas().scrollPosition();
    EXPECT_TRUE(sameColour(shownPixel(wxPoint(canvas().GetClientSize().x / 2, headerTop + 22)),
                           album::album_colours::kHeaderBand, 2))
        << "the header band";

    // A click selects one picture: frame around it, its name in the book.
    const album::AlbumItem& second = *forest.items[1];
    clickAt(centre(forest, 1));
    ASSERT_EQ(canvas().selection().currentItem(), &second);
    EXPECT_EQ(infoText(0), "Picture: ");
    EXPECT_EQ(infoText(1), wxString(second.entry->name));
    const wxPoint corner = pictureCorner(forest, second) + wxPoint(2, 2);  // selected ones move by 2
    const int middle = int(second.drawnWidth / 2);
    EXPECT_TRUE(sameColour(shownPixel(corner + wxPoint(middle, -1)), album::album_colours::kSelectionOuter))
        << describe(shownPixel(corner + wxPoint(middle, -1)));
    EXPECT_TRUE(sameColour(shownPixel(corner + wxPoint(middle, 0)), album::album_colours::kSelectionMiddle));
    EXPECT_TRUE(sameColour(shownPixel(corner + wxPoint(middle, 1)), album::album_colours::kSelectionInner));
    const wxPoint otherCorner = pictureCorner(forest, *forest.items[2]);
    EXPECT_FALSE(sameColour(shownPixel(otherCorner + wxPoint(middle, 1)), album::album_colours::kSelectionInner))
        << "an unselected picture has no frame";

    // Two control-clicks add two more pictures.
    clickAt(centre(forest, 3), true);
    clickAt(centre(forest, 4), true);
    EXPECT_EQ(canvas().selection().size(), 3u);
    EXPECT_EQ(infoText(1), "Pictures");
    EXPECT_EQ(infoText(5), "3 pictures");
    clickAt(centre(forest, 4), true);
    EXPECT_EQ(infoText(5), "2 pictures") << "a control-click on a selected picture takes it out";

    // A double-click opens a picture; previous and next walk its album.
    clickAt(centre(forest, 0));
    mouse(wxEVT_LEFT_DCLICK, centre(forest, 0));
    ASSERT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_EQ(frame_->shownView(), frame_->imageCanvas());
    EXPECT_EQ(frame_->imageCanvas()->picture(), forest.items[0]->entry);
    button(MyFrame::kNextButton);
    EXPECT_EQ(frame_->imageCanvas()->picture(), forest.items[1]->entry);
    button(MyFrame::kPreviousButton);
    button(MyFrame::kPreviousButton);
    EXPECT_EQ(frame_->imageCanvas()->picture(), forest.items.back()->entry) << "wraps at the start";
    button(MyFrame::kAlbumViewButton);
    EXPECT_EQ(frame_->shownView(), &canvas());
    settle();

    // A tag dropped on a picture marks it; one dropped on the header marks nothing.
    wxDropTarget* target = canvas().GetDropTarget();
    ASSERT_NE(target, nullptr);
    auto* drop = dynamic_cast<wxTextDropTarget*>(target);
    ASSERT_NE(drop, nullptr);
    const wxPoint onFifth = centre(forest, 5);
    const wxString holidays =
        wxString::FromUTF8(catalog::tagDragText(frame_->library().makeTagPath({"Places", "Holidays"})));
    EXPECT_FALSE(drop->OnDropText(onFifth.x, forest.top - canvas().scrollPosition() + 30, holidays));
    const album::AlbumItem& fifth = *forest.items[5];
    // The mark's own middle pixel, drawn with the mark's bottom-right corner on the picture's.
    const wxImage mark = gfx::loadIconImage("tag.gif");
    ASSERT_TRUE(mark.IsOk());
    const wxPoint markMiddle(mark.GetWidth() / 2, mark.GetHeight() / 2);
    const wxColour markColour(mark.GetRed(markMiddle.x, markMiddle.y), mark.GetGreen(markMiddle.x, markMiddle.y),
                              mark.GetBlue(markMiddle.x, markMiddle.y));
    const wxPoint onMark = pictureCorner(forest, fifth) +
                           wxPoint(int(fifth.drawnWidth) - mark.GetWidth(), int(fifth.drawnHeight) - mark.GetHeight()) +
                           markMiddle;
    EXPECT_FALSE(sameColour(shownPixel(onMark), markColour, 2)) << "no mark before the drop";
    EXPECT_TRUE(drop->OnDropText(onFifth.x, onFifth.y, holidays));
    EXPECT_TRUE(fifth.entry->tagged());
    EXPECT_FALSE(forest.items[6]->entry->tagged());
    EXPECT_TRUE(sameColour(shownPixel(onMark), markColour, 2)) << describe(shownPixel(onMark));
}

// A picture that cannot be shown any more (its file broken after indexing) is said in the view
// and the status bar, no dialog waits for the user, and Right steps on past it.
TEST_F(AlbumScenarioTest, SteppingOverAPictureThatCannotBeShownGoesOnWithoutADialog) {
    addFolderWithTheNewTool();
    AlbumGroup& forest = *groupOf("Forest");
    catalog::FileEntry* broken = forest.items[1]->entry;
    test_support::writeFile(broken->path, std::string("\xFF\xD8\xFF\xE0 no longer a picture"));
    gui_test::DialogAnswers dialogs([](wxDialog&) { return wxID_OK; });
    gui_test::LogCapture log;
    clickAt(centre(forest, 0));
    mouse(wxEVT_LEFT_DCLICK, centre(forest, 0));
    ASSERT_EQ(frame_->currentView(), MyFrame::kImageView);
    ImageCanvas& view = *frame_->imageCanvas();

    key(WXK_RIGHT, &view);
    EXPECT_EQ(view.picture(), nullptr);
    EXPECT_EQ(view.displayState(), ImageCanvas::NoPicture);
    const std::string message = "Cannot show " + broken->name + ": not a readable JPEG picture: ";
    EXPECT_EQ(view.failure().rfind(message, 0), 0u) << view.failure();
    EXPECT_EQ(frame_->statusBar()->GetStatusText(StatusBar::kTextField), wxString(view.failure()));
    settle();
    EXPECT_EQ(log.text, "") << "a logged error would come up as a dialog";
    EXPECT_EQ(dialogs.shown(), 0);

    key(WXK_RIGHT, &view);
    EXPECT_EQ(view.picture(), forest.items[2]->entry) << "stepping goes on";
    EXPECT_EQ(view.displayState(), ImageCanvas::Picture);
    EXPECT_EQ(view.failure(), "");
    EXPECT_TRUE(frame_->statusBar()->GetStatusText(StatusBar::kTextField).StartsWith("3 / 14 "))
        << "the message goes with it, for what is shown";
    key(WXK_LEFT, &view);
    key(WXK_LEFT, &view);
    EXPECT_EQ(view.picture(), forest.items[0]->entry) << "and back over it";
    settle();
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(dialogs.shown(), 0);
}

// Scrolling by the knob, the album buttons, the wheel and the keys, and the menu commands for
// sizes, sort orders and month albums.
TEST_F(AlbumScenarioPointerTest, ScrollResizeSortAndMonths) {
    addFolderWithTheNewTool();
    ASSERT_NE(groupOf("Meadow"), nullptr);
    const wxSize size = canvas().GetSize();
    ASSERT_GT(canvas().totalHeight(), 2 * size.y) << "enough to scroll";
    canvas().scrollTo(0);
    ASSERT_TRUE(waitForIdleScrolling());
    canvas().SetFocus();

    // The knob pulled down moves the content on the timer until it is let go.
    wxUIActionSimulator simulator;
    const wxPoint knob = canvas().ClientToScreen(wxPoint(size.x - 10, (size.y - 84) / 2));
    ASSERT_TRUE(gui_test::movePointer(simulator, knob));
    simulator.MouseDown();
    ASSERT_TRUE(waitUntil([&] { return canvas().scrollMode() == album::ScrollDragging; }));
    simulator.MouseMove(knob + wxPoint(0, 60));
    EXPECT_TRUE(waitUntil([&] { return canvas().scrollPosition() > 0; })) << "the timer ticks move the content";
    simulator.MouseUp();
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_FALSE(canvas().HasCapture());

    // The album buttons at the bottom of the scrollbar column.
    const int position = canvas().scrollPosition();
    auto nextTop = [&] {
        for (const auto& group : canvas().groups())
            if (group->top > position + 8) return group->top;
        return canvas().totalHeight() - size.y;
    }();
    mouse(wxEVT_LEFT_DOWN, wxPoint(size.x - 10, size.y - 10));
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), std::min(nextTop, canvas().totalHeight() - size.y)) << "next album";
    mouse(wxEVT_LEFT_DOWN, wxPoint(size.x - 10, size.y - 40));
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_LT(canvas().scrollPosition(), nextTop) << "previous album";

    // The wheel: one notch down is three lines of 40 pixels.
    canvas().scrollTo(0);
    ASSERT_TRUE(waitForIdleScrolling());
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    wheel.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(canvas().scrollPosition(), 120);

    // The keys.
    AlbumGroup* top = nullptr;
    for (const auto& group : canvas().groups())
        if (group->bottom() > canvas().scrollPosition()) {
            top = group.get();
            break;
        }
    ASSERT_NE(top, nullptr);
    key(WXK_PAGEDOWN);
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), 120 + size.y - top->rowHeight);
    key(WXK_END);
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), canvas().totalHeight() - size.y);
    key(WXK_HOME);
    ASSERT_TRUE(waitForIdleScrolling());
    EXPECT_EQ(canvas().scrollPosition(), 0);

    AlbumGroup& beach = *groupOf("Beach");
    canvas().scrollToAlbum(beach.album);
    ASSERT_TRUE(waitForIdleScrolling());
    clickAt(centre(beach, 0));
    key(WXK_RIGHT);
    EXPECT_EQ(canvas().selection().currentItem(), beach.items[1].get());
    key(WXK_DOWN);
    EXPECT_EQ(canvas().selection().currentItem(), beach.items[1 + beach.columns].get());
    key(WXK_LEFT);
    key(WXK_UP);
    EXPECT_EQ(canvas().selection().currentItem(), beach.items[0].get());
    EXPECT_EQ(infoText(1), wxString(beach.items[0]->entry->name)) << "the book follows the keys";
    key(WXK_RETURN);
    EXPECT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_EQ(frame_->imageCanvas()->picture(), beach.items[0]->entry);
    button(MyFrame::kAlbumViewButton);
    settle();

    // Sizes: Tiny to Huge.
    const uint32_t sizes[] = {48, 80, 112, 160, 224};
    for (int i = 0; i < 5; ++i) {
        menuCommand(AlbumController::kSizeTiny + i);
        EXPECT_EQ(groupOf("Beach")->thumbWidth, sizes[i]);
    }
    menuCommand(AlbumController::kSizeTiny + 2);
    settle();

    // Sort orders: by size the items come in size order, by name in name order ("P100" before
    // "P87", bytewise); the indices follow.
    menuCommand(AlbumController::kSortBySize);
    const auto& items = groupOf("Beach")->items;
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return uint32_t(a->entry->fileSize) < uint32_t(b->entry->fileSize);
    }));
    menuCommand(AlbumController::kSortByName);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item->entry->name);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.front(), "P100.jpg");
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->index, i);

    // Albums by month and back to the folders.
    menuCommand(AlbumController::kAlbumsByMonth);
    EXPECT_TRUE(controller().showingMonths());
    EXPECT_EQ(groupOf("Beach"), nullptr) << "month albums replace the folder albums";
    EXPECT_FALSE(canvas().groups().empty());
    EXPECT_EQ(canvas().scrollPosition(), 0);
    EXPECT_TRUE(controller().makePopupMenu()->IsChecked(AlbumController::kAlbumsByMonth));
    menuCommand(AlbumController::kAlbumsByMonth);
    EXPECT_FALSE(controller().showingMonths());
    EXPECT_NE(groupOf("Beach"), nullptr);
}

// A tag dragged with the pointer from the tags page onto a picture marks it.
TEST_F(AlbumScenarioPointerTest, DraggingATagOntoAPictureMarksIt) {
    if (std::system("command -v xdotool > /dev/null") != 0) GTEST_SKIP() << "xdotool is not installed";
    addFolderWithTheNewTool();
    AlbumGroup& beach = *groupOf("Beach");
    canvas().scrollToAlbum(beach.album);
    ASSERT_TRUE(waitForIdleScrolling());
    book().selectPage(3);
    settle();
    wxTreeCtrl& tags = *book().tagsTree();
    // The user opens the root to reach "People": the root itself is no tag.
    tags.Expand(tags.GetRootItem());
    settle();
    wxTreeItemIdValue cookie;
    const wxTreeItemId people = tags.GetFirstChild(tags.GetRootItem(), cookie);
    wxRect label;
    ASSERT_TRUE(people.IsOk() && tags.GetBoundingRect(people, label, true));
    const wxPoint from = tags.ClientToScreen(label.GetPosition() + label.GetSize() / 2);
    const wxPoint to = canvas().ClientToScreen(centre(beach, 2));

    // Another process moves the pointer: the drag runs a loop of its own until the drop, in
    // which this one's timers do not run.
    std::string hand = "xdotool mousemove " + std::to_string(from.x) + " " + std::to_string(from.y) +
                       " sleep 0.3 mousedown 1";
    constexpr int kMoves = 12;
    for (int move = 1; move <= kMoves; ++move) {
        const wxPoint at = from + (to - from) * move / kMoves;
        hand += " sleep 0.05 mousemove " + std::to_string(at.x) + " " + std::to_string(at.y);
    }
    hand += " sleep 0.3 mouseup 1 &";
    ASSERT_EQ(std::system(hand.c_str()), 0);
    EXPECT_TRUE(waitUntil([&] { return beach.items[2]->entry->tagged(); })) << "dropped on the third picture";
    EXPECT_EQ(beach.items[2]->entry->tags, std::vector<int32_t>{frame_->library().tags().findPath({"People"})->id});
    EXPECT_FALSE(beach.items[1]->entry->tagged());
}

// The user closes the window while the folder added with "New" is being indexed: once the
// picture in hand is committed the window goes by itself, without waiting for the pointer to
// move or any other event from outside.
TEST_F(AlbumScenarioPointerTest, ClosingDuringIndexingTakesTheWindowAwayWithinASecond) {
    constexpr int kCloseAtRead = 3;
    constexpr long kAtMostMilliseconds = 1000;
    auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
    ASSERT_NE(tools, nullptr);
    wxGUIEventLoop loop;
    wxStopWatch clock;
    long closedAt = -1, goneAt = -1;
    frame_->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) {
            goneAt = clock.Time();
            loop.Exit();
        }
        event.Skip();
    });
    int reads = 0;  // on the reader thread
    frame_->browser().setReadHook([&](const catalog::FileEntry&) {
        if (++reads == kCloseAtRead)
            wxTheApp->CallAfter([&] {
                closedAt = clock.Time();
                frame_->Close();
            });
    });
    FolderChoice choice(photos_.path());
    // A real click on "New", the first tool: the indexing runs inside the click's handling, as
    // it does for the user.
    wxUIActionSimulator simulator;
    ASSERT_TRUE(gui_test::movePointer(simulator, tools->ClientToScreen(wxPoint(12, tools->GetClientSize().y / 2))));
    wxTheApp->CallAfter([&] { simulator.MouseClick(); });
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    giveUp.StartOnce(10 * kAtMostMilliseconds);
    loop.Run();
    giveUp.Stop();

    ASSERT_TRUE(choice.answered()) << "the click reached the New tool";
    ASSERT_GE(closedAt, 0) << "the close came during the indexing";
    ASSERT_GE(goneAt, 0) << "the window stayed";
    EXPECT_LE(goneAt - closedAt, kAtMostMilliseconds);
    frame_ = nullptr;
    const std::string below = photos_.path() + "/";
    const auto kept = test_support::queryRows(
        common::catalogFolder() + "/" + catalog::AlbumDatabase::kFileName,
        "SELECT COUNT(*) FROM fileEntries JOIN albums ON albums.albumId = fileEntries.albumId WHERE substr(albums.path, 1, " +
            std::to_string(below.size()) + ") = '" + below + "'");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_GE(std::stoi(kept[0]), 1) << "the pictures done were committed with their album";
    EXPECT_LT(std::stoi(kept[0]), kPicturesPerFolder) << "the indexing ended at the close";

    // At the next start, the folder added again completes the same albums.
    frame_ = new MyFrame;
    frame_->Show();
    settle();
    addFolderWithTheNewTool();
    for (const char* folder : kFolders) {
        const std::string path = photos_.path() + "/" + folder;
        EXPECT_EQ(test_support::queryRows(common::catalogFolder() + "/" + catalog::AlbumDatabase::kFileName,
                                          "SELECT COUNT(*) FROM albums WHERE path = '" + path + "'"),
                  std::vector<std::string>{"1"})
            << folder << " is one album";
        ASSERT_NE(groupOf(folder), nullptr) << folder;
        EXPECT_EQ(groupOf(folder)->items.size(), size_t(kPicturesPerFolder)) << folder << " is complete";
    }
}

// The Options menu marks the size and the order in force; month albums keep the size chosen.
TEST_F(AlbumScenarioTest, TheOptionsMenuShowsTheSizeAndOrderInForce) {
    addFolderWithTheNewTool();
    // Sizes are check items: the first size has no entry, and GTK marks the first radio item.
    auto checked = [this](std::initializer_list<wxWindowID> ids) {
        std::unique_ptr<wxMenu> menu = controller().makePopupMenu();
        std::vector<wxWindowID> marked;
        for (wxWindowID id : ids) {
            wxMenuItem* item = menu->FindItem(id);
            EXPECT_TRUE(item && item->IsCheckable()) << id;
            if (item && item->IsChecked()) marked.push_back(id);
        }
        return marked;
    };
    const auto sizes = {AlbumController::kSizeTiny, AlbumController::kSizeTiny + 1, AlbumController::kSizeTiny + 2,
                        AlbumController::kSizeTiny + 3, AlbumController::kSizeHuge};
    const auto orders = {AlbumController::kSortByDate, AlbumController::kSortByName, AlbumController::kSortBySize};
    EXPECT_EQ(checked(orders), std::vector<wxWindowID>{AlbumController::kSortByDate});
    EXPECT_EQ(checked(sizes), std::vector<wxWindowID>{}) << "the first size has no entry";

    menuCommand(AlbumController::kSizeHuge);
    menuCommand(AlbumController::kSortByName);
    EXPECT_EQ(checked(sizes), std::vector<wxWindowID>{AlbumController::kSizeHuge});
    EXPECT_EQ(checked(orders), std::vector<wxWindowID>{AlbumController::kSortByName});
    menuCommand(AlbumController::kSizeTiny + 1);
    EXPECT_EQ(checked(sizes), std::vector<wxWindowID>{AlbumController::kSizeTiny + 1});

    menuCommand(AlbumController::kAlbumsByMonth);
    ASSERT_FALSE(canvas().groups().empty());
    for (const auto& group : canvas().groups()) EXPECT_EQ(group->thumbWidth, 80u) << "Small, as chosen";
    EXPECT_EQ(checked(sizes), std::vector<wxWindowID>{AlbumController::kSizeTiny + 1});
    menuCommand(AlbumController::kAlbumsByMonth);
    for (const auto& group : canvas().groups()) EXPECT_EQ(group->thumbWidth, 80u);
}
