#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

#include "app/my_frame.h"
#include "app/album_tree_panel.h"
#include "browser/browser.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "common/paths.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

using app::MyFrame;
using catalog::Album;

namespace {

class AlbumIndexingTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new MyFrame;
        frame_->Show();
    }
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
    }

    album::AlbumCanvas& canvas() const { return *frame_->albumCanvas(); }
    album::AlbumController& controller() const { return *frame_->albumController(); }
    // The album shown by the last group of the album view.
    Album* lastShownAlbum() const { return canvas().groups().empty() ? nullptr : canvas().groups().back()->album; }
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }
    int gaugeValue() const { return frame_->statusBar()->gauge()->GetValue(); }

    // A folder of count small JPEG pictures.
    void writePictures(int count) const {
        for (int i = 0; i < count; ++i) {
            wxImage picture(64, 48);
            picture.SetRGB(wxRect(0, 0, 64, 48), 40 * i, 90, 200);
            ASSERT_TRUE(picture.SaveFile(photos_.file(std::to_string(i) + ".jpg"), wxBITMAP_TYPE_JPEG));
        }
    }
    // The catalogue's albums of the folder.
    std::vector<Album*> cataloguedAlbums() const {
        std::vector<Album*> found;
        for (Album* album : frame_->library().albums())
            if (album->path == photos_.path()) found.push_back(album);
        return found;
    }

    MyFrame* frame_ = nullptr;
    test_support::TempDir photos_;
};

// Answers the next folder chooser in place of the user, without showing it, after the check
// has looked at it.
class FolderChooserAnswer : public wxModalDialogHook {
public:
    FolderChooserAnswer(std::function<void(wxDirDialog&)> check, int answer)
        : check_(std::move(check)), answer_(answer) {
        Register();
    }
    ~FolderChooserAnswer() override { EXPECT_TRUE(answered_) << "no folder chooser was shown"; }

protected:
    int Enter(wxDialog* dialog) override {
        auto* chooser = wxDynamicCast(dialog, wxDirDialog);
        if (!chooser) return wxID_NONE;
        answered_ = true;
        check_(*chooser);
        return answer_;
    }

private:
    std::function<void(wxDirDialog&)> check_;
    int answer_;
    bool answered_ = false;
};

}  // namespace

TEST_F(AlbumIndexingTest, ProgressGoesToTheStatusBar) {
    auto made = std::make_unique<Album>("/home/ann/Pictures/Summer", nullptr);
    Album& album = *made;
    for (int i = 0; i < 3; ++i) album.files.push_back(new catalog::FileEntry(&album));
    canvas().albumStarted(&album);
    EXPECT_EQ(statusText(), "Indexing /home/ann/Pictures/Summer");
    for (uint32_t index : {0u, 1u, 2u}) {
        canvas().albumProgress(&album, index);
        EXPECT_EQ(gaugeValue(), int((index + 1) * 100 / 3));
    }

    // Indexing hands each album it has written to the library, which the view shows.
    size_t shown = canvas().groups().size();
    frame_->library().addAlbum(std::make_unique<Album>("/home/ann/Pictures/Empty", nullptr));
    EXPECT_EQ(canvas().groups().size(), shown) << "an album without pictures is not shown";
    frame_->library().addAlbum(std::move(made));
    ASSERT_EQ(canvas().groups().size(), shown + 1);
    EXPECT_EQ(lastShownAlbum(), &album);
}

TEST_F(AlbumIndexingTest, IndexingAFolderEndsIdleWithTheAlbumShown) {
    writePictures(3);
    controller().indexNewAlbum(photos_.path());
    EXPECT_EQ(statusText(), "Idle.");
    EXPECT_FALSE(frame_->statusBar()->gauge()->IsEnabled());
    ASSERT_NE(lastShownAlbum(), nullptr);
    EXPECT_EQ(lastShownAlbum()->path, photos_.path());
    EXPECT_EQ(lastShownAlbum()->files.size(), 3u);
    ASSERT_EQ(cataloguedAlbums().size(), 1u);
    EXPECT_EQ(cataloguedAlbums()[0]->parentId, 0);
}

TEST_F(AlbumIndexingTest, TheNewToolAsksForTheFolder) {
    auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
    ASSERT_NE(tools, nullptr);
    const wxToolBarToolBase* tool = tools->FindById(app::kNewAlbumTool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetLabel(), "New");
    EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(22, 22));

    writePictures(2);
    FolderChooserAnswer cancel(
        [this](wxDirDialog& chooser) {
            EXPECT_EQ(chooser.GetMessage(), "Select the Album");
            // The toolkit gives a dialog the top-level window of the parent it was made with.
            EXPECT_EQ(chooser.GetParent(), frame_);
        },
        wxID_CANCEL);
    wxCommandEvent click(wxEVT_TOOL, app::kNewAlbumTool);
    click.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(cataloguedAlbums().empty()) << "cancelled";
}

TEST_F(AlbumIndexingTest, ClosingTheFrameWhileIndexingWaitsForTheEnd) {
    writePictures(2);
    bool destroyed = false;
    frame_->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) destroyed = true;
        event.Skip();
    });
    // The close comes through the events that indexing processes.
    wxTheApp->CallAfter([this] { frame_->Close(); });
    controller().indexNewAlbum(photos_.path());

    EXPECT_FALSE(destroyed) << "the frame outlived the indexing";
    EXPECT_FALSE(frame_->IsBeingDeleted());
    EXPECT_TRUE(cataloguedAlbums().empty()) << "the indexing ended before it listed the folder";
    for (int pass = 0; pass < 3 && !destroyed; ++pass) wxTheApp->ProcessIdle();
    EXPECT_TRUE(destroyed) << "the close went ahead once the indexing was over";
    frame_ = nullptr;
}

// A disk that fills must not end on "Idle." as if the pictures were kept: the status bar says it
// in words, the album is neither shown nor kept, and once there is room it is stored whole.
TEST_F(AlbumIndexingTest, AFullDiskIsSaidInTheStatusBarAndTheNextIndexStoresTheAlbum) {
    for (int i = 0; i < 3; ++i)
        test_support::writeFile(photos_.file(std::to_string(i) + ".jpg"), test_support::makeJpeg(512, 384, i + 1));
    catalog::AlbumDatabase& catalogue = frame_->catalogue();
    int pages = std::stoi(test_support::queryRows(catalogue.filePath(), "PRAGMA page_count").at(0));
    ASSERT_TRUE(catalogue.execute("PRAGMA max_page_count = " + std::to_string(pages)));
    size_t groups = canvas().groups().size();
    controller().indexNewAlbum(photos_.path());
    ASSERT_TRUE(catalogue.execute("PRAGMA max_page_count = 1073741824"));
    EXPECT_EQ(statusText(),
              "The disk is full: 3 pictures of " + catalog::lastPathComponent(photos_.path()) + " were not stored");
    EXPECT_TRUE(cataloguedAlbums().empty());
    EXPECT_EQ(canvas().groups().size(), groups);
    EXPECT_EQ(controller().tree()->GetCount(), 1u + frame_->library().albums().size()) << "no tree item for it";

    controller().indexNewAlbum(photos_.path());
    EXPECT_EQ(statusText(), "Idle.");
    ASSERT_EQ(cataloguedAlbums().size(), 1u);
    EXPECT_EQ(cataloguedAlbums()[0]->files.size(), 3u);
    EXPECT_EQ(lastShownAlbum(), cataloguedAlbums()[0]);
}

// A double-click on a thumbnail opens it in the image view; previous and next walk its album
// there and wrap; back in the album view the image-view button follows the selection.
TEST_F(AlbumIndexingTest, DoubleClickOpensThePictureAndTheButtonsStepThroughItsAlbum) {
    writePictures(3);
    controller().indexNewAlbum(photos_.path());
    ASSERT_EQ(lastShownAlbum()->path, photos_.path());
    const album::AlbumGroup& group = *canvas().groups().back();
    ASSERT_EQ(group.items.size(), 3u);
    auto entry = [&](size_t index) { return group.items[index]->entry; };
    // The middle of a thumbnail box is on the picture whatever its drawn size.
    auto centre = [&](size_t index) {
        return wxPoint(int(8 + index * group.cellWidth + group.thumbWidth / 2),
                       group.top + group.headerHeight + int(group.thumbHeight / 2) - canvas().scrollPosition());
    };
    auto mouse = [&](wxEventType type, const wxPoint& point) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetEventObject(&canvas());
        canvas().GetEventHandler()->ProcessEvent(event);
    };
    auto button = [&](wxWindowID id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(frame_->FindWindow(id));
        frame_->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    };
    wxWindow* imageViewButton = frame_->FindWindow(MyFrame::kImageViewButton);

    mouse(wxEVT_LEFT_DOWN, centre(1));
    mouse(wxEVT_LEFT_UP, centre(1));
    EXPECT_TRUE(imageViewButton->IsEnabled()) << "a picture is selected";
    mouse(wxEVT_LEFT_DOWN, wxPoint(centre(1).x, centre(1).y - int(group.headerHeight)));
    EXPECT_TRUE(imageViewButton->IsEnabled()) << "a click on the header keeps the selection";

    mouse(wxEVT_LEFT_DOWN, centre(0));
    mouse(wxEVT_LEFT_UP, centre(0));
    mouse(wxEVT_LEFT_DCLICK, centre(0));
    ASSERT_EQ(frame_->currentView(), MyFrame::kImageView);
    EXPECT_EQ(frame_->shownView(), frame_->imageCanvas());
    EXPECT_EQ(frame_->imageCanvas()->picture(), entry(0));
    EXPECT_FALSE(imageViewButton->IsEnabled());

    const std::pair<wxWindowID, size_t> steps[] = {{MyFrame::kNextButton, 1},
                                                   {MyFrame::kPreviousButton, 0},
                                                   {MyFrame::kPreviousButton, 2},
                                                   {MyFrame::kNextButton, 0}};
    for (auto [id, expected] : steps) {
        button(id);
        EXPECT_EQ(frame_->imageCanvas()->picture(), entry(expected)) << "to picture " << expected;
    }

    button(MyFrame::kAlbumViewButton);
    EXPECT_EQ(frame_->currentView(), MyFrame::kAlbumView);
    EXPECT_TRUE(imageViewButton->IsEnabled());
    canvas().rebuildGroups({});  // the album goes before the view
}

// The close comes in the middle of an album while the workers decode the pictures ahead: the
// pictures done so far are committed with their album, and the frame closes once idle.
TEST_F(AlbumIndexingTest, ClosingTheFrameDuringAnAlbumCommitsWhatIsDone) {
    constexpr int kPictures = 40;
    constexpr int kCloseWhileReading = 3;
    writePictures(kPictures);
    bool destroyed = false;
    frame_->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) destroyed = true;
        event.Skip();
    });
    browser::Browser& indexing = frame_->browser();
    int reads = 0;  // on the reader thread
    indexing.setReadHook([&](const catalog::FileEntry&) {
        if (++reads == kCloseWhileReading + 1) wxTheApp->CallAfter([this] { frame_->Close(); });
    });
    controller().indexNewAlbum(photos_.path());
    indexing.setReadHook(nullptr);

    ASSERT_EQ(cataloguedAlbums().size(), 1u) << "the album was committed";
    size_t kept = cataloguedAlbums()[0]->files.size();
    EXPECT_GE(kept, 1u);
    EXPECT_LE(kept, size_t(kCloseWhileReading + 1)) << "the indexing ended at the close";
    for (int pass = 0; pass < 3 && !destroyed; ++pass) wxTheApp->ProcessIdle();
    EXPECT_TRUE(destroyed) << "the close went ahead once the indexing was over";
    frame_ = nullptr;
}

