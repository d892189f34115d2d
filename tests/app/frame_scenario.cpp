/*
 * Drives a real frame with hand-made events, sent through the event handler of the window they
 * concern. SetUp shows the frame and writes the picture folders; addFolderWithTheNewTool then
 * brings them into the album view, groupOf finds a folder's group, and centre turns a picture's
 * index into a point for clickAt. ProcessEvent runs the handlers before it returns, but scrolling
 * can go on after that, which is what waitForIdleScrolling is for.
 */
#include "frame_scenario.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <cstdlib>

#include "album/album_render.h"
#include "app/album_tree_panel.h"
#include "catalog/album.h"
#include "support/gui_test_support.h"

using album::AlbumGroup;

namespace frame_scenario {

const char* const kFolders[4] = {"Beach", "Forest", "Harbour", "Meadow"};

// Channels are compared one by one and the tolerance is inclusive: with 8, 120 matches 128 but not
// 129. JPEG is lossy, so exact equality would be too strict.
bool sameColour(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

std::string describe(const wxColour& colour) {
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," + std::to_string(colour.Blue());
}

void FrameScenarioTest::SetUp() {
    frame_ = new app::MyFrame;
    frame_->Show();
    frame_->Raise();
    gui_test::settle();
    writeFolders();
}

void FrameScenarioTest::TearDown() {
    if (frame_) {
        canvas().rebuildGroups({});  // the albums go before the view
        gui_test::destroyNow(frame_);
    }
}

void FrameScenarioTest::writeFolders() {
    for (const char* folder : kFolders) {
        const std::string path = photos_.path() + "/" + folder;
        ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        for (int i = 0; i < kPicturesPerFolder; ++i) {
            wxImage picture(64, 48);
            // Picture 0 is (0, 120, 200) and picture 13 is (195, 120, 70). Neighbours differ by 15
            // in red, more than sameColour's default tolerance. Red reaches 255 at i = 17, which
            // limits the number of pictures.
            picture.SetRGB(wxRect(0, 0, 64, 48), 15 * i, 120, 200 - 10 * i);
            // Names count down while i goes up, from P100 to P87, so the order of writing is not
            // the order of names.
            ASSERT_TRUE(picture.SaveFile(path + "/P" + std::to_string(100 - i) + ".jpg", wxBITMAP_TYPE_JPEG));
        }
    }
}

void FrameScenarioTest::addFolderWithTheNewTool() {
    auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
    ASSERT_NE(tools, nullptr);
    // Must exist before the click, since the tool's handler runs inside ProcessEvent and asks for
    // the folder there.
    gui_test::FolderChoice choice(photos_.path());
    wxCommandEvent click(wxEVT_TOOL, app::kNewAlbumTool);
    click.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(choice.answered());
    gui_test::settle();
}

// Null if no group shows the folder. The group still belongs to the canvas.
AlbumGroup* FrameScenarioTest::groupOf(const char* folder) const {
    for (const auto& group : canvas().groups())
        if (group->album && group->album->path == photos_.path() + "/" + folder) return group.get();
    return nullptr;
}

// Pictures fill the rows from left to right: with 4 columns, index 6 is column 2 of row 1.
// Subtracting the scroll position turns the group's top into a window coordinate, so a point goes
// stale once the view scrolls.
wxPoint FrameScenarioTest::centre(const AlbumGroup& group, size_t index) const {
    const int column = int(index % group.columns), row = int(index / group.columns);
    return wxPoint(int(AlbumGroup::kLeftMargin + column * group.cellWidth + group.thumbWidth / 2),
                   group.top - canvas().scrollPosition() + group.headerHeight + row * group.rowHeight +
                       int(group.thumbHeight / 2));
}

wxPoint FrameScenarioTest::pictureCorner(const AlbumGroup& group, const album::AlbumItem& item) const {
    return album::itemPicturePosition(group, item, group.top - canvas().scrollPosition());
}

void FrameScenarioTest::mouse(wxEventType type, const wxPoint& point, bool control) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetControlDown(control);
    event.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(event);
}

void FrameScenarioTest::clickAt(const wxPoint& point, bool control) {
    mouse(wxEVT_LEFT_DOWN, point, control);
    mouse(wxEVT_LEFT_UP, point, control);
}

void FrameScenarioTest::key(int code, wxWindow* target) {
    if (!target) target = &canvas();
    wxKeyEvent event(wxEVT_KEY_DOWN);
    // Set directly, as the wxKeyEvent constructor takes only the event type.
    event.m_keyCode = code;
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

void FrameScenarioTest::menuCommand(wxWindowID id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&canvas());
    canvas().GetEventHandler()->ProcessEvent(event);
}

void FrameScenarioTest::button(wxWindowID id) {
    // The id must belong to a window in the frame, as the result is used unchecked.
    wxWindow* window = frame_->FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

wxColour FrameScenarioTest::shownPixel(const wxPoint& point) {
    const wxSize size = canvas().GetClientSize();
    return gui_test::paintedPixel(size, [&](wxDC& dc) { canvas().paintRange(dc, 0, size.GetHeight()); }, point);
}

bool FrameScenarioTest::waitForIdleScrolling() {
    return gui_test::waitUntil([this] { return canvas().scrollMode() == album::ScrollIdle; });
}

// Searches depth first: a child is compared before its descendants, and those before its next
// sibling, so the first match in that order wins when texts repeat. The parent itself is not
// compared, and an invalid id means nothing matched.
wxTreeItemId FrameScenarioTest::treeItem(const wxTreeItemId& parent, const wxString& text) const {
    wxTreeCtrl& tree = *controller().tree();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie)) {
        if (tree.GetItemText(child) == text) return child;
        wxTreeItemId below = treeItem(child, text);
        if (below.IsOk()) return below;
    }
    return wxTreeItemId();
}

}  // namespace frame_scenario
