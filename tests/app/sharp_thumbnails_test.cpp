// Small photos shown as sharp as large ones: their catalogue thumbnail (an eighth of the photo)
// gives way to one decoded from the file, kept in the catalogue for the next start; a photo whose
// file is gone keeps its catalogue thumbnail.

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>

#include "album/album_prefetch.h"
#include "catalog/file_entry.h"
#include "common/paths.h"
#include "frame_scenario.h"
#include "support/gui_test_support.h"

namespace {

using album::AlbumItem;
using gui_test::settle;
using gui_test::waitUntil;

constexpr int kPhotos = 4;
constexpr wxWindowID kNormalSize = album::AlbumController::kSizeTiny + 2;

// A 448 x 336 photo of 4-pixel squares: the catalogue's thumbnail, which keeps one value per
// 8 x 8 block, is flat grey; decoded at half its size and drawn at a quarter, the squares stay.
void writeChequeredPhoto(const std::string& path) {
    wxImage photo(448, 336);
    for (int y = 0; y < photo.GetHeight(); ++y)
        for (int x = 0; x < photo.GetWidth(); ++x) {
            const unsigned char value = ((x / 4 + y / 4) % 2) ? 255 : 0;
            photo.SetRGB(x, y, value, value, value);
        }
    photo.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    ASSERT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_JPEG));
}

// The mean difference of neighbouring pixels along the bitmap's middle row: near 0 for a flat
// grey, large for the squares.
double contrastOf(const AlbumItem& item) {
    if (!item.bitmap) return -1;
    const wxImage image = item.bitmap->ConvertToImage();
    const int y = image.GetHeight() / 2;
    double sum = 0;
    for (int x = 0; x + 1 < image.GetWidth(); ++x) sum += std::abs(image.GetRed(x, y) - image.GetRed(x + 1, y));
    return sum / std::max(1, image.GetWidth() - 1);
}

constexpr double kSharp = 100;
constexpr double kFlat = 20;

class SharpThumbnailsTest : public frame_scenario::FrameScenarioTest {
protected:
    void SetUp() override {
        FrameScenarioTest::SetUp();
        ASSERT_TRUE(wxFileName::Mkdir(folder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        for (int i = 0; i < kPhotos; ++i) writeChequeredPhoto(photo(i));
    }
    std::string folder() const { return photos_.path() + "/Small"; }
    std::string photo(int i) const { return folder() + "/small" + std::to_string(i) + ".jpg"; }
    album::AlbumGroup& small() const { return *groupOf("Small"); }
    void showSmallAtNormalSize() {
        menuCommand(kNormalSize);
        canvas().scrollToAlbum(small().album);
        ASSERT_TRUE(waitForIdleScrolling());
        canvas().Refresh();
        canvas().Update();
        settle();
    }
    AlbumItem& itemOf(const std::string& path) const {
        for (const auto& item : small().items)
            if (item->entry->path == path) return *item;
        throw std::runtime_error("no item for " + path);
    }
    // Whether the catalogue keeps a sharp thumbnail of the photo.
    bool kept(int i) const {
        const auto rows = test_support::queryRows(
            common::catalogFolder() + "/" + catalog::AlbumDatabase::kFileName,
            "SELECT count(*) FROM sharpThumbnails WHERE guid = " + std::to_string(itemOf(photo(i)).entry->guid) + ";");
        return rows == std::vector<std::string>{"1"};
    }
    void startAgain() {
        canvas().rebuildGroups({});
        gui_test::destroyNow(frame_);
        frame_ = new app::MyFrame;
        frame_->Show();
        settle();
    }
};

}  // namespace

TEST_F(SharpThumbnailsTest, SmallPhotosAreDrawnFromSharpThumbnailsKeptForTheNextStart) {
    addFolderWithTheNewTool();
    ASSERT_NE(groupOf("Small"), nullptr);
    std::remove(photo(kPhotos - 1).c_str());  // gone after indexing
    showSmallAtNormalSize();
    for (int i = 0; i + 1 < kPhotos; ++i) {
        EXPECT_TRUE(waitUntil([&] { return contrastOf(itemOf(photo(i))) > kSharp; }))
            << photo(i) << ": " << contrastOf(itemOf(photo(i)));
    }
    EXPECT_LT(contrastOf(itemOf(photo(kPhotos - 1))), kFlat) << "a gone file keeps the catalogue's thumbnail";
    EXPECT_GT(contrastOf(itemOf(photo(kPhotos - 1))), -1) << "which is shown";
    EXPECT_TRUE(waitUntil([&] { return album::AlbumPrefetch::instance().sharpWaiting() == 0; }));
    for (int i = 0; i < kPhotos; ++i) EXPECT_EQ(kept(i), i + 1 < kPhotos) << photo(i);
    const AlbumItem& first = itemOf(photo(0));
    EXPECT_EQ(first.drawnWidth, 112u) << "drawn at the box's size";
    EXPECT_EQ(first.drawnHeight, 84u);

    // Started again, with every file gone: the kept ones are drawn sharp at the first paint.
    for (int i = 0; i < kPhotos; ++i) std::remove(photo(i).c_str());
    startAgain();
    showSmallAtNormalSize();
    for (int i = 0; i + 1 < kPhotos; ++i) EXPECT_GT(contrastOf(itemOf(photo(i))), kSharp) << photo(i);
    EXPECT_LT(contrastOf(itemOf(photo(kPhotos - 1))), kFlat);
}

// Taken out of the catalogue and added again while the program runs, the small photos are drawn
// sharp again and their sharp thumbnails kept again, as the first time.
TEST_F(SharpThumbnailsTest, AnAlbumRemovedAndAddedAgainIsSharpAgain) {
    for (int round = 0; round < 2; ++round) {
        addFolderWithTheNewTool();
        ASSERT_NE(groupOf("Small"), nullptr);
        showSmallAtNormalSize();
        for (int i = 0; i < kPhotos; ++i)
            EXPECT_TRUE(waitUntil([&] { return contrastOf(itemOf(photo(i))) > kSharp; }))
                << "round " << round << ", " << photo(i) << ": " << contrastOf(itemOf(photo(i)));
        EXPECT_TRUE(waitUntil([&] { return album::AlbumPrefetch::instance().sharpWaiting() == 0; }));
        for (int i = 0; i < kPhotos; ++i) EXPECT_TRUE(kept(i)) << "round " << round << ", " << photo(i);
        gui_test::DialogAnswers yes([](wxDialog&) { return wxID_YES; });
        ASSERT_TRUE(frame_->albumController()->removeFromCatalogue(*frame_->library().albumAt(photos_.path())));
        settle();
        ASSERT_EQ(groupOf("Small"), nullptr);
    }
}

// Decoded while an album is being written (its transaction open), the sharp thumbnails are kept
// once it ends, also when that album's writing failed and was rolled back.
TEST_F(SharpThumbnailsTest, SharpThumbnailsDecodedWhileAnAlbumIsWrittenAreKeptAfterIt) {
    addFolderWithTheNewTool();
    ASSERT_NE(groupOf("Small"), nullptr);
    {
        catalog::Transaction writing(frame_->library().database(), catalog::Transaction::Kind::Immediate);
        ASSERT_TRUE(writing.began());
        showSmallAtNormalSize();
        for (int i = 0; i < kPhotos; ++i)
            EXPECT_TRUE(waitUntil([&] { return contrastOf(itemOf(photo(i))) > kSharp; })) << photo(i);
        EXPECT_TRUE(waitUntil([&] { return album::AlbumPrefetch::instance().sharpWaiting() == 0; }));
        settle();
        writing.rollback();
    }
    canvas().albumFinished(small().album);
    for (int i = 0; i < kPhotos; ++i) EXPECT_TRUE(kept(i)) << photo(i);
}
