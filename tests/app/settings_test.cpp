// The user's settings: the file kept in $XDG_CONFIG_HOME/Lumavista, and the frame that starts as
// the user left it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "app/my_frame.h"
#include "app/settings_file.h"
#include "common/paths.h"
#include "image/filter_panel.h"
#include "app/info_book_link.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace {

using album::AlbumController;
using app::MyFrame;
using app::SettingsFile;
using info::AlbumInfoBook;
using test_support::ConsoleCapture;
using test_support::TempDir;

std::string fileText(const std::string& path) {
    const std::vector<uint8_t> bytes = test_support::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The values choice() may accept for the thumbnail size; "100" in a test below is a number but not
// one of these.
const std::vector<std::string> kSizes = {"48", "80", "112", "160", "224"};

// The folder of path() does not exist at first: a test either lets SettingsFile make it or calls
// writeSettings(). The console is captured from the start, so a test can compare all that was
// said.
class SettingsFileTest : public testing::Test {
protected:
    std::string path() const { return home_.file("Lumavista/settings"); }
    void writeSettings(const std::string& text) {
        // The folder must not exist yet, so this is called once in a test and before the
        // SettingsFile is made.
        ASSERT_EQ(mkdir(home_.file("Lumavista").c_str(), 0755), 0);
        test_support::writeFile(path(), text);
    }

    TempDir home_;
    ConsoleCapture console_;
};

}  // namespace

TEST(SettingsFolder, IsTheProgramsFolderOfTheUsersConfiguration) {
    test_support::ScopedEnv configHome("XDG_CONFIG_HOME", "/config/anna");
    EXPECT_EQ(SettingsFile::defaultPath(), "/config/anna/Lumavista/settings");
}

TEST_F(SettingsFileTest, WhatIsWrittenIsReadAtTheNextStart) {
    {
        // A missing file is no failure: it is mentioned once and number() answers with the default
        // it is given.
        SettingsFile settings(path());
        EXPECT_EQ(console_.text(), "The settings file " + path() + " is missing: the defaults are used\n");
        EXPECT_EQ(settings.number("window/width", 800, 100, 5000), 800);
        settings.setNumber("window/width", 1234);
        settings.setNumber("window/x", -20);
        settings.setText("album/thumbnailSize", "160");
        settings.setText("filters/lastFilter", "transform::GaussianBlur");
    }
    // The part of a name before the slash becomes the group and the rest the key, in the order in
    // which they were set. The exact text is compared, so a change of the format shows here.
    EXPECT_EQ(fileText(path()),
              "[window]\nwidth=1234\nx=-20\n[album]\nthumbnailSize=160\n[filters]\nlastFilter=transform::GaussianBlur\n");
    EXPECT_EQ(test_support::folderNames(home_.file("Lumavista")), "settings ") << "the temporary file became the settings file";
    // A second object knows only what is in the file, so its answers prove the values were written
    // and not just held in memory.
    SettingsFile again(path());
    EXPECT_EQ(again.number("window/width", 800, 100, 5000), 1234);
    EXPECT_EQ(again.number("window/x", 0, -5000, 5000), -20);
    EXPECT_EQ(again.choice("album/thumbnailSize", kSizes, "112"), "160");
    EXPECT_EQ(again.choice("filters/lastFilter", {"transform::GaussianBlur"}, ""), "transform::GaussianBlur");
    EXPECT_EQ(again.number("info/page", 0, 0, 3), 0) << "a value never written has its default";
    EXPECT_EQ(console_.text().find("cannot be used"), std::string::npos) << console_.text();
}

// A file that cannot serve is left out with one line, the defaults serve, and the first change
// replaces it with a sound one.
TEST_F(SettingsFileTest, AFileThatCannotServeIsLeftOutWithOneLine) {
    // The text may contain zero bytes, hence a std::string with its length given; the problem is
    // the part of the console line between the file's name and the closing words.
    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {std::string("\xff\xfe\x00\x01", 4), "is no text"},
        {"=novalue\n", "is damaged at line 1"},
        {"[album\nthumbnailSize=160\n", "is damaged at line 1"},
        {"[album]\nthumbnailSize=160\njust words\n", "is damaged at line 3"},
        {"[album]b]\n", "is damaged at line 1"},
        // The toolkit stops on a group given twice and warns in a message box of the others.
        {"[album]\nsortOrder=name\n[info]\npage=1\n[album]\n", "is damaged at line 5"},
        {"[album]\nthumbnailSize=160\n thumbnailSize = 80\n", "is damaged at line 3"},
        {"[album]\nthumbnailSize=160\\\n", "is damaged: trailing backslash ignored in '160\\'"},
        {"[../album]\nthumbnailSize=160\n", "is damaged: '/../album' has extra '..', ignored."},
        {std::string((1 << 20) + 1, '#'), "is too large for a settings file"},
    };
    // Every case has its own folder and capture, so no message or file of the case before can mix
    // in.
    for (const Case& c : cases) {
        TempDir home;
        const std::string file = home.file("settings");
        test_support::writeFile(file, c.text);
        ConsoleCapture console;
        SettingsFile settings(file);
        EXPECT_EQ(console.text(), "The settings file " + file + " " + c.problem + ": the defaults are used\n")
            << c.problem;
        // Several of the texts hold a good 160 before the bad line. It is not used: a damaged file
        // is dropped as a whole.
        EXPECT_EQ(settings.choice("album/thumbnailSize", kSizes, "112"), "112") << c.problem;
        settings.setText("album/thumbnailSize", "80");
        // The file is read while the object still lives, so setText() has written it by itself.
        // Nothing of the damaged text is carried over.
        EXPECT_EQ(fileText(file), "[album]\nthumbnailSize=80\n") << c.problem;
    }
}

TEST_F(SettingsFileTest, AFolderInThePlaceOfTheFileIsNoFile) {
    ASSERT_EQ(mkdir(home_.file("Lumavista").c_str(), 0755), 0);
    // A folder with the settings file's own name exists and can be opened, so looking for
    // existence alone would not tell it apart.
    ASSERT_EQ(mkdir(path().c_str(), 0755), 0);
    SettingsFile settings(path());
    EXPECT_EQ(console_.text(), "The settings file " + path() + " is no file: the defaults are used\n");
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftOut) {
    writeSettings("[info]\npage=2\n");
    ASSERT_EQ(chmod(path().c_str(), 0), 0);
    // The superuser reads the file in spite of its mode, and the failure this test needs would not
    // occur.
    if (access(path().c_str(), R_OK) == 0) GTEST_SKIP() << "running as a user who may read any file";
    SettingsFile settings(path());
    EXPECT_EQ(console_.text(),
              "The settings file " + path() + " cannot be read: Permission denied: the defaults are used\n");
    // The file says 2; the default shows that none of it was read.
    EXPECT_EQ(settings.number("info/page", 0, 0, 3), 0);
}

// A value that is there but cannot be used gives its default with one line; the others serve.
TEST_F(SettingsFileTest, AValueOutOfRangeOrOfNoKindGivesItsDefault) {
    writeSettings(
        "# kept by Lumavista\n[window]\nwidth=wide\nheight=99999\nx= 40 \n[album]\nthumbnailSize=100\n"
        "sortOrder=$HOME\nbyMonth=1\n");
    SettingsFile settings(path());
    EXPECT_EQ(settings.number("window/width", 800, 100, 5000), 800);
    // 99999 is above the limit of 5000 and gives the default 600; it is not cut down to 5000.
    EXPECT_EQ(settings.number("window/height", 600, 100, 5000), 600);
    // The blanks around 40 are dropped before the number is read.
    EXPECT_EQ(settings.number("window/x", 0, -5000, 5000), 40);
    EXPECT_EQ(settings.choice("album/thumbnailSize", kSizes, "112"), "112");
    // The value must be reported below as "$HOME", just as written: wxWidgets' configuration
    // classes can put an environment variable's content in its place.
    EXPECT_EQ(settings.choice("album/sortOrder", {"date", "name"}, "date"), "date");
    EXPECT_EQ(settings.number("album/byMonth", 0, 0, 1), 1);
    // Four lines for the four unusable values, in the order they were asked for. The comparison is
    // exact, so x and byMonth must not cause a line.
    const std::string unusable = " of " + path() + " cannot be used: its default is used\n";
    EXPECT_EQ(console_.text(), "The setting window/width = \"wide\"" + unusable + "The setting window/height = \"99999\"" +
                                   unusable + "The setting album/thumbnailSize = \"100\"" + unusable +
                                   "The setting album/sortOrder = \"$HOME\"" + unusable);
}

// Settings that cannot be written are said once, and no partial file is left behind.
TEST_F(SettingsFileTest, AWriteThatFailsIsSaidOnceAndLeavesNoFile) {
    // A plain file takes the name of the folder, so making the folder fails whoever runs the test.
    test_support::writeFile(home_.file("Lumavista"), std::string("a file where the folder should be"));
    SettingsFile settings(path());
    // Cuts off what the constructor said, leaving only the lines about writing.
    const size_t before = console_.text().size();
    settings.setNumber("info/page", 2);
    // The second failure must stay silent, while its value 3 still replaces the 2 for this run.
    settings.setNumber("info/page", 3);
    EXPECT_EQ(console_.text().substr(before),
              "The settings file " + path() + " cannot be written: its folder cannot be made\n");
    EXPECT_EQ(settings.number("info/page", 0, 0, 3), 3) << "kept for this run";
    EXPECT_EQ(fileText(home_.file("Lumavista")), "a file where the folder should be");
    EXPECT_EQ(test_support::folderNames(home_.path()), "Lumavista ");
}

namespace {

// The frame closed by the user and started again, with what the user chose in between.
class FrameSettingsTest : public testing::Test {
protected:
    // The files are written in the order c, a, b, so the order by name cannot come about by chance
    // from the order of writing. EXPECT is used because the ASSERT macros return from the
    // function, which a constructor does not allow.
    FrameSettingsTest() {
        for (const char* name : {"c.jpg", "a.jpg", "b.jpg"}) {
            wxImage picture(64, 48);
            picture.SetRGB(wxRect(0, 0, 64, 48), 90, 120, 200);
            EXPECT_TRUE(picture.SaveFile(photos_.file(name), wxBITMAP_TYPE_JPEG));
        }
    }
    ~FrameSettingsTest() override {
        // Null when closeFrame() was the last step; then no frame is left to destroy.
        if (frame_) {
            frame_->albumCanvas()->rebuildGroups({});
            gui_test::destroyNow(frame_);
        }
    }
    // Makes a new frame that reads the settings as at a program start. An earlier frame must have
    // gone through closeFrame() first, as frame_ is overwritten.
    MyFrame& start() {
        frame_ = new MyFrame;
        frame_->Show();
        gui_test::settle();
        return *frame_;
    }
    // As the close box does it: the frame goes at the next idle time.
    void closeFrame() {
        // The weak reference turns null when the window is really destroyed, which is after
        // Close() has returned. Waiting for that keeps two frames from living side by side. frame_
        // is cleared at once, so the destructor cannot touch a frame already on its way out.
        wxWeakRef<MyFrame> closing(frame_);
        frame_->Close();
        frame_ = nullptr;
        EXPECT_TRUE(gui_test::waitUntil([&] { return !closing; }));
    }
    void menuCommand(wxWindowID id) {
        album::AlbumCanvas& canvas = *frame_->albumCanvas();
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&canvas);
        canvas.GetEventHandler()->ProcessEvent(event);
    }
    void pageTool(size_t page) {
        AlbumInfoBook& book = infoBook();
        // The tools of the pages have consecutive ids, so page 2 is kFirstPageTool + 2.
        wxCommandEvent click(wxEVT_TOOL, AlbumInfoBook::kFirstPageTool + int(page));
        click.SetEventObject(book.toolBar());
        book.toolBar()->GetEventHandler()->ProcessEvent(click);
    }
    // The controller hands out a more general type; the cast is dereferenced unchecked, so the
    // frame must have been built with an AlbumInfoBook.
    AlbumInfoBook& infoBook() const { return *dynamic_cast<AlbumInfoBook*>(frame_->albumController()->infoBook()); }
    std::string itemNames() const {
        std::string names;
        // Names in the order shown, each with a blank after it. at(0) throws when the view has no
        // group, which fails the test and does not read past the end.
        for (const auto& item : frame_->albumCanvas()->groups().at(0)->items) names += item->entry->name + " ";
        return names;
    }

    TempDir photos_;
    ConsoleCapture console_;
    MyFrame* frame_ = nullptr;
};

constexpr size_t kExifPage = 2;
constexpr size_t kBlur = 5;

}  // namespace

// Everything is changed through commands, tools and the window itself, never through the settings
// file, so the test covers both directions: that each choice is written and that the next frame
// takes it up.
TEST_F(FrameSettingsTest, TheFrameStartsAgainAsTheUserLeftIt) {
    start().albumController()->indexNewAlbum(photos_.path());
    menuCommand(AlbumController::kSizeHuge);
    menuCommand(AlbumController::kSortByName);
    menuCommand(AlbumController::kAlbumsByMonth);
    pageTool(kExifPage);
    frame_->switchToImageView();
    frame_->filterPanel()->tree()->SelectItem(frame_->filterPanel()->filterItem(kBlur));
    // The frame is closed in the album view, so the filter chosen in the image view has to be
    // remembered although that view is not showing.
    frame_->switchToAlbumView();
    frame_->SetSize(wxRect(30, 20, 1000, 760));
    // The window system moves and sizes a window in its own time. Closing earlier could store the
    // old rectangle.
    ASSERT_TRUE(gui_test::waitUntil([&] { return frame_->GetRect() == wxRect(30, 20, 1000, 760); }))
        << "the X server placed the window elsewhere";
    frame_->setSidePanelWidth(340);
    closeFrame();

    MyFrame& again = start();
    EXPECT_EQ(again.GetRect(), wxRect(30, 20, 1000, 760));
    gui_test::settle();
    EXPECT_EQ(again.sidePanelWidth(), 340);
    EXPECT_EQ(again.albumController()->pictureOrder(), AlbumController::kSortByName);
    EXPECT_TRUE(again.albumController()->showingMonths());
    EXPECT_EQ(again.albumCanvas()->shownList(), &again.months());
    ASSERT_EQ(again.albumCanvas()->groups().size(), 1u);
    // Huge is the last of the five sizes, 224 pixels.
    EXPECT_EQ(again.albumCanvas()->groups()[0]->thumbWidth, 224u);
    EXPECT_EQ(itemNames(), "a.jpg b.jpg c.jpg ");
    EXPECT_EQ(infoBook().selectedPage(), kExifPage);
    // The page number alone is not enough: the page itself must have been brought to the front.
    EXPECT_TRUE(infoBook().pages()[kExifPage]->IsShown());
    again.switchToImageView();
    EXPECT_EQ(again.filterPanel()->selectedIndex(), int(kBlur));
    EXPECT_EQ(again.filterPanel()->tree()->GetSelection(), again.filterPanel()->filterItem(kBlur));
    // Back to the folder albums: the size and the order hold there too.
    again.switchToAlbumView();
    // The same command switches the month albums off again, since they were on at the start.
    menuCommand(AlbumController::kAlbumsByMonth);
    EXPECT_EQ(again.albumCanvas()->groups().at(0)->thumbWidth, 224u);
    EXPECT_EQ(itemNames(), "a.jpg b.jpg c.jpg ");
    // What the frame wrote itself must also be acceptable to it when read back.
    EXPECT_EQ(console_.text().find("cannot be used"), std::string::npos) << console_.text();
}

TEST_F(FrameSettingsTest, ADamagedFileStillStartsTheFrameWithTheDefaults) {
    const std::string folder = common::settingsFolder();
    ASSERT_TRUE(common::makeFolders(folder));
    test_support::writeFile(folder + "/settings", std::string("[album\n\x01\x02 garbage =\n"));
    MyFrame& frame = start();
    // Compared as a whole: a start with a damaged file says this one line and nothing about single
    // settings.
    EXPECT_EQ(console_.text(), "The settings file " + folder + "/settings is damaged at line 1: the defaults are used\n");
    EXPECT_FALSE(frame.albumController()->showingMonths());
    // 0 is what the canvas reports while no size has been chosen.
    EXPECT_EQ(frame.albumCanvas()->thumbnailSize(), 0u);
    EXPECT_EQ(frame.albumController()->pictureOrder(), AlbumController::kSortByDate);
    EXPECT_EQ(infoBook().selectedPage(), 0u);
    EXPECT_TRUE(frame.IsShown());
}

// A place that no display shows, or a size below the frame's minimum, is not taken: the frame
// would be lost off the screen or cut.
TEST_F(FrameSettingsTest, APlaceOffTheScreenOrASizeTooSmallIsNotTaken) {
    const std::string folder = common::settingsFolder();
    ASSERT_TRUE(common::makeFolders(folder));
    // Three values that cannot be taken beside one that can: the height of 900 has to survive the
    // refusal of the others.
    test_support::writeFile(folder + "/settings", std::string("[window]\nx=20000\ny=20000\nwidth=20\nheight=900\n"));
    MyFrame& frame = start();
    // Only the bad place is ruled out, since the window manager decides where the frame goes
    // instead.
    EXPECT_LT(frame.GetPosition().x, 20000);
    // A width of 20 ends up as the frame's minimum, while the height is judged on its own and
    // kept.
    EXPECT_EQ(frame.GetSize().GetWidth(), frame.GetMinSize().GetWidth());
    EXPECT_EQ(frame.GetSize().GetHeight(), 900);
    EXPECT_NE(console_.text().find("The setting window/width = \"20\""), std::string::npos) << console_.text();
}

// A maximised frame comes back maximised, and keeps the place it had before for when the user
// brings it back.
TEST_F(FrameSettingsTest, AMaximisedFrameComesBackMaximisedWithItsFormerPlace) {
    const std::string folder = common::settingsFolder();
    ASSERT_TRUE(common::makeFolders(folder));
    // Written before the frame is made, because the settings are taken up while it starts.
    test_support::writeFile(folder + "/settings",
                            std::string("[window]\nx=40\ny=30\nwidth=900\nheight=700\nmaximised=1\n"));
    EXPECT_TRUE(start().IsMaximized());
    closeFrame();
    const std::string kept = fileText(folder + "/settings");
    // Closing while maximised must store the former 900x700 at 40,30 and not the rectangle that
    // fills the screen; otherwise bringing the frame back after the next start would leave it at
    // full size. The text is searched for, as other settings may stand around it.
    EXPECT_NE(kept.find("x=40\ny=30\nwidth=900\nheight=700\nmaximised=1\n"), std::string::npos) << kept;
}
