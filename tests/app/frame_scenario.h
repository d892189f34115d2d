#pragma once

// The real frame as a user meets it, on a catalogue in a temporary folder: folders of small
// pictures added with the "New" tool, then clicks, keys and menu commands sent where the user
// would send them, and pixels read where the layout puts things.

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/treectrl.h>

#include <string>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "app/info_book_link.h"
#include "app/my_frame.h"
#include "support/test_support.h"

namespace frame_scenario {

constexpr int kPicturesPerFolder = 14;
extern const char* const kFolders[4];

bool sameColour(const wxColour& a, const wxColour& b, int tolerance = 8);
std::string describe(const wxColour& colour);

class FrameScenarioTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    album::AlbumCanvas& canvas() const { return *frame_->albumCanvas(); }
    album::AlbumController& controller() const { return *frame_->albumController(); }
    info::AlbumInfoBook& book() const { return *dynamic_cast<info::AlbumInfoBook*>(controller().infoBook()); }
    wxString infoText(size_t i) const { return book().infosPage()->texts()[i]->GetLabel(); }

    // Folders of small JPEG pictures below the temporary folder, each picture of its own colour.
    void writeFolders();
    // The "New" tool clicked and the chooser answered with the temporary folder.
    void addFolderWithTheNewTool();
    album::AlbumGroup* groupOf(const char* folder) const;

    // The middle of a thumbnail box, in window coordinates: on the picture whatever its size.
    wxPoint centre(const album::AlbumGroup& group, size_t index) const;
    // Where an unselected picture has its top-left corner, in window coordinates.
    wxPoint pictureCorner(const album::AlbumGroup& group, const album::AlbumItem& item) const;
    // Mouse events on the album view, as the toolkit hands them to it.
    void mouse(wxEventType type, const wxPoint& point, bool control = false);
    void clickAt(const wxPoint& point, bool control = false);
    // A key for the album view, or for another window that has the focus.
    void key(int code, wxWindow* target = nullptr);
    // A command of the context menu, through the canvas's handler chain as the menu sends it.
    void menuCommand(wxWindowID id);
    // A click on one of the frame's buttons.
    void button(wxWindowID id);
    // The window's content as the canvas paints it now, one pixel of it.
    wxColour shownPixel(const wxPoint& point);
    bool waitForIdleScrolling();
    // The tree item below parent (at any depth) with this text.
    wxTreeItemId treeItem(const wxTreeItemId& parent, const wxString& text) const;

    app::MyFrame* frame_ = nullptr;
    test_support::TempDir photos_;
};

}  // namespace frame_scenario
