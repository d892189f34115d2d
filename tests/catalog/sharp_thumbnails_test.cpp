// Sharp thumbnails of small pictures, in a table of the program's own beside the file format's:
// an old catalogue gains it, its rows go with their pictures, a read-only one has none.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "catalog/album_database.h"
#include "catalog/schema_steps.h"
#include "old_catalogue.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace {

using catalog::AlbumDatabase;
using test_support::queryRows;

using Bytes = std::vector<uint8_t>;

// What the catalogue holds for a guid; empty for none.
Bytes stored(AlbumDatabase& catalogue, int32_t guid) {
    Bytes bytes;
    catalogue.loadSharpThumbnail(guid, bytes);
    return bytes;
}

class SharpThumbnailsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(catalog_test::writeFileFormatCatalogue(file())); }
    std::string file() const { return data_.file(AlbumDatabase::kFileName); }
    AlbumDatabase& open() {
        database_.reset();
        database_ = std::make_unique<AlbumDatabase>(data_.path(), messages_);
        return *database_;
    }

    test_support::TempDir data_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<AlbumDatabase> database_;
};

}  // namespace

TEST_F(SharpThumbnailsTest, AnOldCatalogueGainsTheirTableAndTheyGoWithTheirPictures) {
    AlbumDatabase& catalogue = open();
    EXPECT_EQ(queryRows(file(), "PRAGMA user_version;"),
              std::vector<std::string>{std::to_string(catalog::schema_steps::latestVersion())});
    Bytes none;
    EXPECT_FALSE(catalogue.loadSharpThumbnail(11, none)) << "none before one is stored";

    // The bytes come back as they went, zeros included.
    const Bytes first = {0xFF, 0xD8, 0x00, 0x01}, second = {0xFF, 0xD8, 0xFF, 0x00, 0x7F};
    ASSERT_TRUE(catalogue.storeSharpThumbnail(11, first));
    EXPECT_EQ(stored(catalogue, 11), first);
    ASSERT_TRUE(catalogue.storeSharpThumbnail(11, second)) << "a sharper one replaces it";
    EXPECT_EQ(stored(open(), 11), second) << "and it is there at the next start";
    EXPECT_EQ(queryRows(file(), "SELECT count(*) FROM thumbnails;"), std::vector<std::string>{"2"})
        << "the file format's thumbnails stay as they are";

    ASSERT_TRUE(database_->storeSharpThumbnail(12, first));
    ASSERT_TRUE(database_->deletePicture(11));
    EXPECT_EQ(stored(*database_, 11), Bytes()) << "it goes with its picture";
    EXPECT_EQ(stored(*database_, 12), first);
    ASSERT_TRUE(database_->deleteAlbum(1));
    EXPECT_EQ(queryRows(file(), "SELECT count(*) FROM sharpThumbnails;"), std::vector<std::string>{"0"})
        << "and with its album";
    // One decoded while its picture was leaving comes too late: nothing stays behind the picture.
    EXPECT_TRUE(database_->storeSharpThumbnail(12, first));
    EXPECT_EQ(queryRows(file(), "SELECT count(*) FROM sharpThumbnails;"), std::vector<std::string>{"0"});
    EXPECT_EQ(messages_.console(), "");
}

TEST_F(SharpThumbnailsTest, AReadOnlyOldCatalogueHasNoneAndKeepsNone) {
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    if (access(file().c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who may write any file";
    AlbumDatabase& catalogue = open();
    EXPECT_EQ(stored(catalogue, 11), Bytes());
    EXPECT_FALSE(catalogue.storeSharpThumbnail(11, Bytes{0xFF, 0xD8}));
    EXPECT_EQ(queryRows(file(), "PRAGMA user_version;"), std::vector<std::string>{"0"}) << "the file is not changed";
}
