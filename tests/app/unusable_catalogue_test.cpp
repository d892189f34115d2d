// The program started on a catalogue it cannot use, as a user meets it on the real frame: garbage
// where the file should be, a file cut short, a file that cannot be written. The view and the
// status bar say which file and why; "New" reads no photo; a damaged file can be set aside.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_render.h"
#include "app/album_tree_panel.h"
#include "app/my_frame.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "gfx/colours.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kDamagedReason = "it is damaged, or it is not a database (file is not a database)";
const std::string kMalformedReason = "it is damaged (database disk image is malformed)";
const std::string kReadOnlyReason = "it cannot be written, only read (attempt to write a readonly database)";

// Answers the folder chooser with a folder, and notes what the status bar said when it came.
class FolderChoice : public wxModalDialogHook {
public:
    FolderChoice(std::string folder, std::function<wxString()> status)
        : folder_(std::move(folder)), status_(std::move(status)) {
        Register();
    }
    bool answered() const { return answered_; }
    const wxString& statusWhenAsked() const { return statusWhenAsked_; }

protected:
    int Enter(wxDialog* dialog) override {
        auto* chooser = wxDynamicCast(dialog, wxDirDialog);
        if (!chooser) return wxID_NONE;
        answered_ = true;
        statusWhenAsked_ = status_();
        chooser->wxDirDialogBase::SetPath(folder_);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::string folder_;
    std::function<wxString()> status_;
    bool answered_ = false;
    wxString statusWhenAsked_;
};

class UnusableCatalogueTest : public testing::Test {
protected:
    void TearDown() override {
        if (frame_) gui_test::destroyNow(frame_);
    }

    std::string folder() const { return dataHome_.path() + "/Lumavista"; }
    std::string file() const { return folder() + "/" + catalog::AlbumDatabase::kFileName; }

    // A sound catalogue holding the photos, made by the program itself, its file closed again.
    void makeCatalogue() {
        startFrame();
        frame_->albumController()->indexNewAlbum(photos_.path());
        ASSERT_EQ(frame_->library().albums().size(), 1u);
        gui_test::destroyNow(frame_);
        frame_ = nullptr;
    }
    void writeCatalogueFile(const Bytes& bytes) {
        ASSERT_EQ(mkdir(folder().c_str(), 0755), 0);
        test_support::writeFile(file(), bytes);
    }
    void startFrame() {
        frame_ = new app::MyFrame;
        frame_->albumController()->setConfirmation([this](const std::string& question) {
            questions_.push_back(question);
            return answer_;
        });
        frame_->Show();
        gui_test::settle();
    }

    album::AlbumCanvas& canvas() const { return *frame_->albumCanvas(); }
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }
    std::string sentence(const std::string& reason) const {
        return "The catalogue " + file() + " cannot be used: " + reason;
    }
    // The "New" tool clicked; whether the folder chooser came up (answered with the photos).
    bool clickNew() {
        auto* tools = wxDynamicCast(frame_->albumTreePanel()->FindWindow("toolbar"), wxToolBar);
        EXPECT_NE(tools, nullptr);
        if (!tools) return false;
        FolderChoice choice(photos_.path(), [this] { return statusText(); });
        wxCommandEvent click(wxEVT_TOOL, app::kNewAlbumTool);
        click.SetEventObject(tools);
        tools->GetEventHandler()->ProcessEvent(click);
        gui_test::settle();
        statusWhenChooserCame_ = choice.statusWhenAsked();
        return choice.answered();
    }
    // The view as it paints itself now.
    wxImage shownView() {
        const wxSize size = canvas().GetClientSize();
        wxBitmap shown(size.GetWidth(), size.GetHeight(), 24);
        {
            wxMemoryDC dc(shown);
            canvas().paintRange(dc, 0, size.GetHeight());
        }
        return shown.ConvertToImage();
    }
    // Pixels of the notice's text colour in a band of rows of the view, left of the scrollbar.
    static int textPixels(const wxImage& view, int top, int bottom) {
        int found = 0;
        for (int y = top; y < bottom && y < view.GetHeight(); ++y)
            for (int x = 0; x < view.GetWidth() - album::AlbumCanvas::kScrollbarWidth; ++x)
                if (view.GetRed(x, y) < 90 && view.GetGreen(x, y) < 90) ++found;
        return found;
    }
    // Every file of the catalogue folder whose name starts so.
    std::vector<std::string> filesStarting(const std::string& prefix) const {
        std::vector<std::string> names;
        if (DIR* listing = opendir(folder().c_str())) {
            while (dirent* entry = readdir(listing))
                if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.push_back(entry->d_name);
            closedir(listing);
        }
        return names;
    }
    void writePictures(int count) const {
        for (int i = 0; i < count; ++i)
            test_support::writeFile(photos_.file(std::to_string(i) + ".jpg"), test_support::makeJpeg(64, 48, i + 1));
    }

    // Says the sentence in the status bar and in the empty part of the view below the albums
    // it could read, and "New" refuses without reading a photo.
    void expectSaidAndRefused(const std::string& reason, size_t albumsRead) {
        EXPECT_EQ(statusText(), sentence(reason));
        EXPECT_EQ(canvas().notice().rfind(sentence(reason), 0), 0u) << canvas().notice();
        ASSERT_EQ(frame_->library().albums().size(), albumsRead);
        EXPECT_EQ(canvas().groups().size(), albumsRead);
        wxImage view = shownView();
        // The notice's lines lie below a margin under the last group, nothing in the margin.
        const int below = canvas().totalHeight();
        EXPECT_GT(textPixels(view, below + 25, below + 90), 50) << "no notice drawn in the view";
        EXPECT_EQ(textPixels(view, below, below + 20), 0);
        EXPECT_FALSE(clickNew()) << "the folder chooser came up";
        EXPECT_EQ(statusText(), sentence(reason));
        EXPECT_EQ(frame_->library().albums().size(), albumsRead);
    }

    test_support::TempDir dataHome_;
    test_support::ScopedEnv dataHomeVariable_{"XDG_DATA_HOME", dataHome_.path().c_str()};
    test_support::TempDir photos_;
    app::MyFrame* frame_ = nullptr;
    std::vector<std::string> questions_;
    bool answer_ = false;
    wxString statusWhenChooserCame_;
};

TEST_F(UnusableCatalogueTest, GarbageIsSaidAndNewAsksBeforeTouchingIt) {
    writePictures(2);
    Bytes garbage(8192, 'g');
    writeCatalogueFile(garbage);
    startFrame();
    expectSaidAndRefused(kDamagedReason, 0);
    ASSERT_EQ(questions_.size(), 1u) << "a damaged file is offered to be set aside";
    EXPECT_EQ(questions_[0].rfind(sentence(kDamagedReason), 0), 0u) << questions_[0];
    EXPECT_EQ(test_support::readFile(file()), garbage) << "answered no: the file is left as it was";
    EXPECT_EQ(filesStarting("thumbnails.db."), std::vector<std::string>{});
}

TEST_F(UnusableCatalogueTest, ACatalogueCutShortIsSaidAndNewAsksBeforeTouchingIt) {
    writePictures(12);
    makeCatalogue();
    Bytes cut = test_support::readFile(file());
    cut.resize(cut.size() * 2 / 3);
    test_support::writeFile(file(), cut);
    startFrame();
    expectSaidAndRefused(kMalformedReason, 0);
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(test_support::readFile(file()), cut);
}

TEST_F(UnusableCatalogueTest, ACatalogueThatCannotBeWrittenIsSaidAndNewRefusesWithoutAsking) {
    writePictures(2);
    makeCatalogue();
    Bytes before = test_support::readFile(file());
    test_support::ReadOnlyFile readOnly(file());
    if (!readOnly.ok()) GTEST_SKIP() << "the catalogue cannot be made read-only here";
    startFrame();
    // What it holds is shown.
    expectSaidAndRefused(kReadOnlyReason, 1);
    EXPECT_TRUE(questions_.empty()) << "a sound file that cannot be written is not set aside";
    EXPECT_EQ(test_support::readFile(file()), before);
}

// Answered yes, the damaged file keeps its bytes under a name of its own, and the folder the user
// then chooses goes into a new catalogue.
TEST_F(UnusableCatalogueTest, ADamagedCatalogueSetAsideGivesWayToANewOne) {
    writePictures(3);
    Bytes garbage(8192, 'g');
    writeCatalogueFile(garbage);
    startFrame();
    answer_ = true;
    EXPECT_TRUE(clickNew()) << "once set aside, the folder chooser comes";
    std::vector<std::string> aside = filesStarting("thumbnails.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].size(), std::string("thumbnails.db.damaged-20241231-235959").size()) << aside[0];
    EXPECT_EQ(test_support::readFile(folder() + "/" + aside[0]), garbage);
    EXPECT_EQ(statusWhenChooserCame_,
              "The damaged catalogue was set aside as " + folder() + "/" + aside[0] + "; a new catalogue was started");

    EXPECT_EQ(statusText(), "Idle.");
    EXPECT_TRUE(canvas().notice().empty());
    ASSERT_EQ(frame_->library().albums().size(), 1u);
    EXPECT_EQ(frame_->library().albums()[0]->files.size(), 3u);
    EXPECT_EQ(canvas().groups().size(), 1u);
    EXPECT_EQ(test_support::queryRows(file(), "SELECT count(*) FROM thumbnails"), std::vector<std::string>{"3"});
}

}  // namespace
