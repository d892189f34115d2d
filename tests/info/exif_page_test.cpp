/*
 * Checks what the EXIF page's tree shows for a chosen picture, from the messages for missing data
 * to the groups read from camera photos. A test makes an entry for a file, which also becomes the
 * fixture's selection, hands that selection to the book, and reads the tree back as plain texts.
 * Properties end up stored in the entry, so a later update can do without the file, whereas an
 * entry without them makes the page read the file again.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdio>

#include "info_test_support.h"
#include "support/test_support.h"

using catalog::FileEntry;
using info_test::BookTest;

namespace {

class ExifPageTest : public BookTest {
protected:
    wxTreeCtrl& tree() const { return *book_->exifTree(); }
    // The texts of the root's children.
    std::vector<std::string> topTexts() const {
        std::vector<std::string> texts;
        // The tree has no root until the first update, and asking an invalid item for its children
        // is an error in wxWidgets. An empty list therefore stands for both no root and no groups.
        if (!tree().GetRootItem().IsOk()) return texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree().GetFirstChild(tree().GetRootItem(), cookie); item.IsOk();
             item = tree().GetNextChild(tree().GetRootItem(), cookie))
            texts.push_back(tree().GetItemText(item).ToStdString());
        return texts;
    }
    // The children's texts of the group item with this text.
    std::vector<std::string> groupTexts(const std::string& group) const {
        // There is no check for a root here, so the book must have been shown a selection before.
        // An unknown group gives an empty list, and several groups with the same text would have
        // their children joined.
        std::vector<std::string> texts;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree().GetFirstChild(tree().GetRootItem(), cookie); item.IsOk();
             item = tree().GetNextChild(tree().GetRootItem(), cookie)) {
            if (tree().GetItemText(item) != group) continue;
            // The cookie holds the position of one walk. The inner walk needs its own, or it would
            // upset the outer one.
            wxTreeItemIdValue inner;
            for (wxTreeItemId child = tree().GetFirstChild(item, inner); child.IsOk();
                 child = tree().GetNextChild(item, inner))
                texts.push_back(tree().GetItemText(child).ToStdString());
        }
        return texts;
    }
    // Adds a new entry to the album at each call and makes it both the only selected picture and
    // the current one. Nothing reaches the page until showSelection is called.
    FileEntry& pictureAt(const std::string& path) {
        int32_t size = 0;
        // A file that cannot be opened is allowed and leaves the size at 0, which the tests with
        // an absent file rely on.
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fseek(file, 0, SEEK_END);
            size = int32_t(std::ftell(file));
            std::fclose(file);
        }
        FileEntry* entry = test_support::addPicture(album_, path, 0, size);
        selection_ = info::InfoSelection{{entry}, entry};
        return *entry;
    }
    // What a click on the picture hands the book.
    void showSelection() { book_->showSelection(selection_); }

    catalog::Album album_;
    info::InfoSelection selection_;
    test_support::TempDir folder_;
};

}  // namespace

TEST_F(ExifPageTest, SaysWhyThereIsNothingToShow) {
    EXPECT_TRUE(topTexts().empty()) << "empty before the first update";
    // No picture has been made yet, so this hands over the empty default selection.
    showSelection();
    EXPECT_EQ(topTexts(), std::vector<std::string>{"No File Info available"});

    const std::string plain = folder_.file("plain.jpg");
    // The image is written without EXIF data, so the file can be read but yields no properties.
    // That separates this message from the one for a missing file.
    ASSERT_TRUE(wxImage(32, 24).SaveFile(plain, wxBITMAP_TYPE_JPEG));
    FileEntry& entry = pictureAt(plain);
    showSelection();
    EXPECT_EQ(topTexts(), std::vector<std::string>{"No EXIF Info available"});
    EXPECT_EQ(entry.fileData, nullptr) << "the file data is let go";

    // Still without properties, the next update reads the file again: now it is gone.
    std::remove(plain.c_str());
    showSelection();
    EXPECT_EQ(topTexts(), std::vector<std::string>{"File not available"});
}

TEST_F(ExifPageTest, ShowsACameraPhotosGroupsWithTheMakerNotes) {
    REQUIRE_FIXTURE_PHOTOS();
    FileEntry& entry = pictureAt(test_support::fixturePhotosFolder() + "/Fujifilm_FinePix_E500.jpg");
    showSelection();
    EXPECT_EQ(topTexts(), (std::vector<std::string>{"Camera Info", "Image Properties", "Other Properties"}));
    const std::vector<std::string> camera = groupTexts("Camera Info");
    EXPECT_NE(std::find(camera.begin(), camera.end(), "Equipment Make : FUJIFILM"), camera.end());
    const std::vector<std::string> image = groupTexts("Image Properties");
    EXPECT_NE(std::find(image.begin(), image.end(), "Blur Status : No Blur Warning"), image.end())
        << "a property of the maker note";

    wxTreeItemIdValue cookie;
    wxTreeItemId group = tree().GetFirstChild(tree().GetRootItem(), cookie);
    // Image 0 belongs to the property rows, so the groups count from 1: the three groups here have
    // images 1, 2 and 3.
    for (int image = 1; group.IsOk(); ++image, group = tree().GetNextChild(tree().GetRootItem(), cookie)) {
        EXPECT_TRUE(tree().IsBold(group));
        EXPECT_FALSE(tree().IsExpanded(group));
        EXPECT_EQ(tree().GetItemImage(group), image);
        wxTreeItemIdValue inner;
        EXPECT_EQ(tree().GetItemImage(tree().GetFirstChild(group, inner)), 0);
    }
    EXPECT_EQ(entry.fileData, nullptr) << "the file data is let go once the groups are made";
}

// Each maker whose camera photo carries a maker note shows one of its own properties.
TEST_F(ExifPageTest, ShowsTheMakerNoteOfEveryMakersPhoto) {
    REQUIRE_FIXTURE_PHOTOS();
    struct Case {
        const char* photo;
        const char* makerProperty;
    } cases[] = {
        {"exif-org/canon-ixus.jpg", "Macro Mode : Normal"},
        {"hdr/canon_hdr_NO.jpg", "Focus Mode : Manual"},  // a note an editor moved
        {"Fujifilm_FinePix_E500.jpg", "Blur Status : No Blur Warning"},
        {"exif-org/nikon-e950.jpg", "Image Adjustment : Contrast+"},
        {"gps/DSCN0010.jpg", "Focus Mode : AF-S  "},
        {"Panasonic_DMC-FZ30.jpg", "Image Stabilizer : On, Mode 1"},
        {"exif-org/sanyo-vpcg250.jpg", "Picture Mode : Normal"},
    };
    // One book shows all the photos in turn. The property is looked for in every group, so a case
    // need not say which group its maker's property lands in.
    for (const Case& c : cases) {
        pictureAt(test_support::fixturePhotosFolder() + "/" + c.photo);
        showSelection();
        bool shown = false;
        for (const std::string& group : topTexts()) {
            const std::vector<std::string> items = groupTexts(group);
            shown = shown || std::find(items.begin(), items.end(), c.makerProperty) != items.end();
        }
        EXPECT_TRUE(shown) << c.photo << ": " << c.makerProperty;
    }
}

// The path has no file behind it, so whatever the tree shows can come only from the properties put
// into the entry by hand.
TEST_F(ExifPageTest, PropertiesReadOnceAreShownWithoutTheFile) {
    FileEntry& entry = pictureAt(folder_.file("never-there.jpg"));
    // Four groups are one more than there are group images. The groups without properties must
    // still appear.
    entry.exifProperties = {{"Camera Info", {{"Camera Model", "X1"}}}, {"A", {}}, {"B", {}}, {"Fourth", {}}};
    showSelection();
    EXPECT_EQ(topTexts(), (std::vector<std::string>{"Camera Info", "A", "B", "Fourth"}));
    EXPECT_EQ(groupTexts("Camera Info"), std::vector<std::string>{"Camera Model : X1"});
    wxTreeItemIdValue cookie;
    wxTreeItemId group = tree().GetFirstChild(tree().GetRootItem(), cookie);
    // Three steps from the first child lead to the fourth group, and -1 is the tree control's
    // value for an item without an image.
    for (int i = 0; i < 3; ++i) group = tree().GetNextChild(tree().GetRootItem(), cookie);
    EXPECT_EQ(tree().GetItemImage(group), -1) << "the fourth group has no picture";
}
