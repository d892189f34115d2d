// "Save a Copy..." of the image view on the real frame: a kept Blur written as JPEG and PNG with
// the view's pixels, the original's EXIF data upright, the original untouched; refused over the
// catalogue's files; a failing write leaving nothing; unsaved kept changes said when dropped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "album/album_controller.h"
#include "app/my_frame.h"
#include "browser/picture_file.h"
#include "common/paths.h"
#include "decode/exif/exif_segment.h"
#include "decode/exif/read_exif.h"
#include "image/filter_panel.h"
#include "support/gui_test_support.h"
#include "support/test_support.h"

namespace {

using app::MyFrame;
using catalog::FileEntry;
using image::ImageCanvas;
using Bytes = std::vector<uint8_t>;

// The index of the filter as the panel's filterItem() takes it; openAndKeepABlur() selects the
// tree item found through it.
constexpr size_t kBlur = 5;
// A JPEG of quality 92 stays this close to the pixels it was made from.
constexpr int kJpegTolerance = 24;

// Low byte first, as the "II" mark in exifPayload() announces: 0x0112 is written as 12 01. Writing
// the high byte first would make tags, counts and offsets unreadable under that mark.
void put16(Bytes& out, uint16_t value) { out.insert(out.end(), {uint8_t(value), uint8_t(value >> 8)}); }
void put32(Bytes& out, uint32_t value) {
    // The low half goes first too, so that the four bytes are little-endian as a whole: 8 becomes
    // 08 00 00 00.
    put16(out, uint16_t(value));
    put16(out, uint16_t(value >> 16));
}

// An EXIF payload as a camera writes it: the camera model and the orientation of the pixels.
Bytes exifPayload(uint16_t orientation) {
    // Six bytes of EXIF signature, then the TIFF header: the byte order "II" and the number 42.
    // The offsets below count from the first 'I', not from the start of the payload.
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    put32(payload, 8);
    put16(payload, 2);
    // Where the text lies behind the directory: 8 bytes of header, 2 for the entry count, two
    // entries of 12 and 4 for the next directory's offset make 38. An added entry must change the
    // count and this sum together.
    const uint32_t modelOffset = 8 + 2 + 2 * 12 + 4;
    // Text of more than four bytes does not fit in an entry, so the model's value is its offset.
    // The orientation is one 16-bit number and stands in the value itself; little-endian order
    // puts it into the first two of the four bytes, where a reader looks for it. The tags must
    // ascend.
    for (const auto& [tag, type, count, value] : {std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>{0x0110, 2, 8, modelOffset},
                                                  {0x0112, 3, 1, orientation}}) {
        put16(payload, tag);
        put16(payload, type);
        put32(payload, count);
        put32(payload, value);
    }
    // No further directory follows.
    put32(payload, 0);
    // The length 8 takes the closing zero along, which the count of 8 in the entry includes.
    for (char c : std::string("TestCam", 8)) payload.push_back(uint8_t(c));
    return payload;
}

std::string fileText(const std::string& path) {
    const Bytes bytes = test_support::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The largest difference of any byte of two pictures of the same size; -1 when the sizes differ.
int largestDifference(const wxImage& written, const common::PixelBuffer& shown) {
    // Pictures of 64x48 and 48x64 have equally many bytes, so without this check a copy saved
    // unturned would be compared pixel by pixel and give a meaningless number.
    if (written.GetWidth() != shown.width || written.GetHeight() != shown.height) return -1;
    int largest = 0;
    for (int64_t i = 0; i < shown.byteCount(); ++i)
        largest = std::max(largest, std::abs(int(written.GetData()[i]) - int(shown.pixels[i])));
    return largest;
}

// Each test gets a real frame with one album of two pictures. The file chooser is replaced by a
// function that notes the name offered and answers with target_, so no dialog waits for a user.
class SaveCopyTest : public testing::Test {
protected:
    void SetUp() override {
        // A landscape picture of strong edges, stored turned: orientation 6 shows it upright.
        wxImage picture(64, 48);
        // Stripes 8 pixels wide alternate between 10 and 250 in red, while green climbs by 5 a row
        // up to 235 in row 47. Red varies along one side and green along the other, so a wrongly
        // turned copy shows in the comparison.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) picture.SetRGB(x, y, (x / 8) % 2 ? 250 : 10, y * 5, 120);
        wxMemoryOutputStream stream;
        // The JPEG is made in memory first, because the EXIF segment has to be put in before the
        // file is written.
        ASSERT_TRUE(picture.SaveFile(stream, wxBITMAP_TYPE_JPEG));
        Bytes plain(stream.GetLength());
        stream.CopyTo(plain.data(), plain.size());
        Bytes withExif;
        ASSERT_TRUE(exif::insertExifSegment(plain, exifPayload(6), withExif));
        test_support::writeFile(photos_.file("turned.jpg"), withExif);
        ASSERT_TRUE(picture.SaveFile(photos_.file("other.jpg"), wxBITMAP_TYPE_JPEG));
        // Read before the frame exists, so that the later comparisons cover everything the program
        // does to the file, indexing included.
        original_ = test_support::readFile(photos_.file("turned.jpg"));

        frame_ = new MyFrame;
        frame_->Show();
        frame_->albumController()->indexNewAlbum(photos_.path());
        // The catalogue may hold the albums of the tests before: this one is the last.
        ASSERT_FALSE(frame_->library().albums().empty());
        album_ = frame_->library().albums().back();
        ASSERT_EQ(album_->path, photos_.path());
        // Folder and name are joined without a separator, so the folder has to arrive with its
        // closing slash for offered_ to equal a full path. Until saveAs() has set target_ the
        // answer is an empty name, which stands for a cancelled chooser.
        frame_->setCopyTargetChooser([this](wxWindow*, const std::string& folder, const std::string& name) {
            offered_ = folder + name;
            return target_;
        });
    }
    void TearDown() override {
        // TearDown() runs also when an assertion in SetUp() failed before the frame was made.
        if (frame_) gui_test::destroyNow(frame_);
    }

    // Null when the album has no picture of that name.
    FileEntry* entry(const std::string& name) const {
        for (FileEntry* picture : album_->files)
            if (picture->name == name) return picture;
        return nullptr;
    }
    // The picture opened in the image view, blurred, the blur kept.
    void openAndKeepABlur() {
        frame_->switchToImageView();
        frame_->showPicture(entry("turned.jpg"));
        ImageCanvas& view = *frame_->imageCanvas();
        ASSERT_EQ(view.pictureSize(), wxSize(48, 64)) << "shown upright";
        image::FilterPanel& panel = *frame_->filterPanel();
        panel.tree()->SelectItem(panel.filterItem(kBlur));
        panel.tryFilter();
        // The preview is awaited before the changes are kept: keepChanges() is to find the
        // filtered picture on view, not one still being worked on.
        ASSERT_TRUE(gui_test::waitUntil([&] { return view.displayState() == ImageCanvas::Preview; }));
        panel.keepChanges();
        ASSERT_EQ(view.displayState(), ImageCanvas::Kept);
        ASSERT_TRUE(view.hasUnsavedChanges());
    }
    wxString statusText() const { return frame_->statusBar()->GetStatusText(app::StatusBar::kTextField); }
    void saveAs(const std::string& target) {
        // Set first, since saveCopy() asks the chooser during the call.
        target_ = target;
        frame_->saveCopy();
    }

    test_support::TempDir photos_;
    // Lies outside the album, so its listing shows exactly what the saves left behind.
    test_support::TempDir copies_;
    Bytes original_;
    MyFrame* frame_ = nullptr;
    // Points into the frame's library and is not freed here.
    catalog::Album* album_ = nullptr;
    std::string target_;
    std::string offered_;
};

}  // namespace

TEST_F(SaveCopyTest, AKeptBlurIsSavedAsJpegAndPngWithThePixelsShown) {
    openAndKeepABlur();
    // Taken before the first save, so that both files are measured against the same pixels.
    const std::unique_ptr<common::PixelBuffer> shown = frame_->imageCanvas()->shownPicture();
    ASSERT_TRUE(shown);

    saveAs(copies_.file("blurred.png"));
    EXPECT_EQ(offered_, photos_.file("turned copy.jpg")) << "offered beside the original";
    EXPECT_EQ(statusText(), "Saved a copy as " + copies_.file("blurred.png"));
    wxImage png(copies_.file("blurred.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(png.IsOk());
    EXPECT_EQ(largestDifference(png, *shown), 0) << "a PNG holds the pixels exactly";
    EXPECT_FALSE(frame_->imageCanvas()->hasUnsavedChanges());

    // The ending in capitals must choose JPEG as well. This second save also shows that a copy can
    // be written when no change is unsaved any more.
    saveAs(copies_.file("Blurred.JPG"));
    EXPECT_EQ(statusText(), "Saved a copy as " + copies_.file("Blurred.JPG"));
    const Bytes jpeg = test_support::readFile(copies_.file("Blurred.JPG"));
    wxImage decoded(copies_.file("Blurred.JPG"), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(decoded.IsOk());
    const int difference = largestDifference(decoded, *shown);
    // Needed beside the upper limit: the -1 for differing sizes would pass that one.
    EXPECT_GE(difference, 0) << "upright, as shown";
    EXPECT_LE(difference, kJpegTolerance);
    FileEntry copy;
    ASSERT_TRUE(browser::loadPictureFile(copies_.file("Blurred.JPG"), copy));
    exif::ReadExif(copy);
    // The original says 6. Had that value been copied along with the upright pixels, a viewer
    // would turn them a second time.
    EXPECT_EQ(copy.orientation, 1) << "the pixels are upright";
    EXPECT_EQ(copy.comment, "TestCam") << "the original's EXIF data came along";
    EXPECT_EQ(test_support::folderNames(copies_.path()), "Blurred.JPG blurred.png ") << "no temporary file left";

    EXPECT_EQ(test_support::readFile(photos_.file("turned.jpg")), original_) << "the original is only read";
}

// Picture files are only ever read: the picture's own file, another picture of the catalogue
// and the catalogue's folder are refused, and nothing is written.
TEST_F(SaveCopyTest, TheCataloguesFilesAreRefused) {
    openAndKeepABlur();
    const Bytes other = test_support::readFile(photos_.file("other.jpg"));
    // No such file exists, so the refusal has to come from the folder it would lie in and not from
    // a file found there.
    const std::string catalogue = common::catalogFolder() + "/thumbnails.jpg";
    // The link and the "/./" path below are other spellings of the same file, which a plain
    // comparison of names would let through.
    std::filesystem::create_symlink(photos_.file("turned.jpg"), copies_.file("link.jpg"));
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {photos_.file("turned.jpg"), "it is the picture's own file"},
        {photos_.path() + "/./turned.jpg", "it is the picture's own file"},
        {copies_.file("link.jpg"), "it is the picture's own file"},
        {photos_.file("other.jpg"), "it is a picture of the catalogue"},
        {catalogue, "it is a file of the catalogue"},
    };
    for (const auto& [target, reason] : refusals) {
        saveAs(target);
        EXPECT_EQ(statusText(), "Cannot save a copy as " + target + ": " + reason);
    }
    EXPECT_EQ(test_support::readFile(photos_.file("turned.jpg")), original_);
    EXPECT_EQ(test_support::readFile(photos_.file("other.jpg")), other);
    EXPECT_FALSE(std::filesystem::exists(catalogue));
    EXPECT_TRUE(frame_->imageCanvas()->hasUnsavedChanges()) << "nothing was saved";

    // An ending of no known format is refused by its own message, even in a folder where saving is
    // allowed.
    saveAs(copies_.file("notes.txt"));
    EXPECT_EQ(statusText(), "Cannot save a copy as " + copies_.file("notes.txt") +
                                ": the name must end in .jpg, .jpeg or .png");
}

// A write that fails part-way (here the file-size limit) leaves no partial file and keeps a file
// the name had.
TEST_F(SaveCopyTest, AFailingWriteLeavesNoPartialFile) {
    openAndKeepABlur();
    test_support::writeFile(copies_.file("kept.png"), std::string("an earlier copy"));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Passing the size limit raises this signal, which by default ends the process. Ignored, it
    // lets the write fail with an error that the program can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops to 64 bytes. The hard limit stays, so that the process may raise
    // the soft one again.
    rlimit small{64, before.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    saveAs(copies_.file("kept.png"));
    saveAs(copies_.file("new.jpg"));
    // Limit and signal are put back before anything is checked, so a failed check cannot carry
    // them into the next test.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    // The status bar holds the message of the second save only; the first one is judged by
    // kept.png still having its old text.
    EXPECT_EQ(statusText(), "Cannot save a copy as " + copies_.file("new.jpg") + ": File too large");
    EXPECT_EQ(fileText(copies_.file("kept.png")), "an earlier copy");
    EXPECT_EQ(test_support::folderNames(copies_.path()), "kept.png ");
    EXPECT_TRUE(frame_->imageCanvas()->hasUnsavedChanges());
}

TEST_F(SaveCopyTest, SteppingAwayFromUnsavedKeptChangesSaysTheyWereDropped) {
    openAndKeepABlur();
    // Opening another picture is what drops the kept blur.
    frame_->showPicture(entry("other.jpg"));
    EXPECT_EQ(statusText(), "The kept changes of turned.jpg were not saved: they were dropped");
    EXPECT_FALSE(frame_->imageCanvas()->hasUnsavedChanges());

    // Once saved, the step away says nothing of them.
    frame_->showStatusText("");
    openAndKeepABlur();
    saveAs(copies_.file("saved.png"));
    frame_->showPicture(entry("other.jpg"));
    // The line of the save still stands, which shows that the step to the other picture wrote
    // nothing over it.
    EXPECT_EQ(statusText(), "Saved a copy as " + copies_.file("saved.png"));
}

TEST_F(SaveCopyTest, TheButtonAndControlSAskForTheFileOnlyInTheImageView) {
    wxWindow* button = frame_->FindWindow(MyFrame::kSaveCopyButton);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    // Called directly, past the disabled button: saveCopy() itself must stop before it asks for a
    // name.
    frame_->saveCopy();
    EXPECT_EQ(offered_, "") << "nothing to save in the album view";

    frame_->switchToImageView();
    frame_->showPicture(entry("turned.jpg"));
    EXPECT_TRUE(button->IsEnabled());
    const wxString shown = statusText();
    // Sent straight to the canvas, as a key arrives when the image view has the focus.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'S';
    key.m_controlDown = true;
    key.SetEventObject(frame_->imageCanvas());
    frame_->imageCanvas()->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(offered_, photos_.file("turned copy.jpg"));
    EXPECT_EQ(statusText(), shown) << "cancelled: nothing said";
    // Emptied so that the name found after the click can only come from the button.
    offered_.clear();
    wxCommandEvent click(wxEVT_BUTTON, MyFrame::kSaveCopyButton);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(offered_, photos_.file("turned copy.jpg"));
    frame_->switchToAlbumView();
    EXPECT_FALSE(button->IsEnabled());
}
