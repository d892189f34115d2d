// Catalogue writes that fail half-way through an album, and two programs writing one catalogue:
// an album is kept whole or not at all, the failure is said in words, and the next indexing
// after the cause is gone stores what was not stored.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "browser_test_support.h"

namespace {

using browser_test::IndexingTest;
using catalog::AlbumDatabase;
using Strings = std::vector<std::string>;

// Beyond any catalogue a test makes: lifts a page limit again.
constexpr int kNoPageLimit = 1 << 30;
// A thumbnail of 64 x 48 noisy pixels takes about a page; this many leave no room for an album.
constexpr int kPagesForAFewPictures = 8;

class CatalogueWritesTest : public IndexingTest {
protected:
    // count pictures big enough that their thumbnails need pages of their own.
    void writePictures(const std::string& folder, int count) {
        makeFolder(folder);
        for (int i = 0; i < count; ++i)
            write(folder + "/" + std::to_string(i) + ".jpg", browser_test::makeJpeg(512, 384, uint32_t(i + 1)));
    }
    int pageCount() const { return std::stoi(query("PRAGMA page_count").at(0)); }
    // Lets the catalogue file grow by at most pages more pages, as a disk with that much room would.
    void limitGrowth(int pages) {
        ASSERT_TRUE(database().execute("PRAGMA max_page_count = " + std::to_string(pageCount() + pages)));
    }
    void browseFolder(const std::string& folder) { browser().browse(callback_, photo(folder), nullptr); }
};

TEST_F(CatalogueWritesTest, AFullDiskKeepsNothingOfTheAlbumAndTheNextIndexStoresItAll) {
    writePictures("a", 1);
    writePictures("b1", 33);
    makeFolder("b1/later");
    writeJpeg("b1/later/x.jpg");
    browseFolder("a");
    ASSERT_EQ(browser().storeFailure(), nullptr);

    limitGrowth(kPagesForAFewPictures);
    browseFolder("b1");
    const browser::StoreFailure* failure = browser().storeFailure();
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(browser::storeFailureText(*failure), "The disk is full: 33 pictures of b1 were not stored");
    EXPECT_EQ(catalog::primaryCode(failure->failure.code), SQLITE_FULL);
    EXPECT_EQ(browser().counts().indexed, 0u);
    EXPECT_EQ(browser().counts().unstored, 33u);
    EXPECT_EQ(callback_.events.back(), "finished " + photo("b1") + " 0");
    EXPECT_EQ(indexedPaths(), Strings{photo("a/0.jpg")}) << "nothing of b1, nor of the folder below it";
    EXPECT_EQ(query("SELECT path FROM albums"), Strings{photo("a")});
    expectConsistentCatalogue();
    // SQLite's own words reach the console or standard error; no statement ran outside the
    // album's transaction.
    std::string reports = messages_.console() + messages_.err();
    EXPECT_NE(reports.find("(database or disk is full)"), std::string::npos) << reports;
    EXPECT_EQ(reports.find("no transaction is active"), std::string::npos) << reports;
    EXPECT_EQ(library().albums().size(), 1u) << "the album that was not stored is not listed";

    ASSERT_TRUE(database().execute("PRAGMA max_page_count = " + std::to_string(kNoPageLimit)));
    browseFolder("b1");
    EXPECT_EQ(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser().counts().indexed, 34u);
    EXPECT_EQ(indexedPaths().size(), 35u);
    expectConsistentCatalogue();
    closeCatalogue();
    size_t shown = 0;
    for (const auto& album : database().loadAlbums()) shown += album->files.size();
    EXPECT_EQ(shown, 35u) << "every stored picture is in an album after a restart";
}

// The album's row is its last write, after all its pictures.
TEST_F(CatalogueWritesTest, AnAlbumRowThatDoesNotFitTakesItsPicturesWithIt) {
    writePictures("b2", 2);
    // Room for the pictures, but none for the album row.
    ASSERT_TRUE(database().execute("CREATE TEMP TRIGGER full_albums BEFORE INSERT ON albums "
                                   "BEGIN SELECT RAISE(ABORT, 'no room for the album'); END"));
    browseFolder("b2");
    ASSERT_NE(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser::storeFailureText(*browser().storeFailure()),
              "The catalogue refused the write (no room for the album): 2 pictures of b2 were not stored");
    EXPECT_EQ(query("SELECT count(*) FROM fileEntries"), Strings{"0"});
    EXPECT_EQ(query("SELECT count(*) FROM thumbnails"), Strings{"0"});
    EXPECT_TRUE(library().albums().empty());
}

// Another program writes for longer than the catalogue waits: the album is left whole for later,
// without a file read, and said in words.
TEST_F(CatalogueWritesTest, AnAlbumThatFindsTheCatalogueBusyIsLeftForTheNextIndex) {
    writePictures("b3", 2);
    database().setBusyTimeout(200);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data_.file(AlbumDatabase::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    browseFolder("b3");
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_NE(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser::storeFailureText(*browser().storeFailure()),
              "The catalogue is in use by another program: 2 pictures of b3 were not stored");
    EXPECT_EQ(reads_.count(), 0u);
    EXPECT_TRUE(library().albums().empty());

    browseFolder("b3");
    EXPECT_EQ(browser().storeFailure(), nullptr);
    EXPECT_EQ(indexedPaths().size(), 2u);
    expectConsistentCatalogue();
}

// A refresh that has only pictures to take out, whose files are gone, and finds the catalogue
// held: nothing of the album changes, and the sentence says so rather than "0 pictures".
TEST_F(CatalogueWritesTest, ARefreshThatCannotTakeGonePicturesOutKeepsThemAndSaysSo) {
    writePictures("b4", 2);
    browseFolder("b4");
    ASSERT_EQ(indexedPaths().size(), 2u);
    ASSERT_EQ(unlink(photo("b4/0.jpg").c_str()), 0);
    database().setBusyTimeout(200);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(data_.file(AlbumDatabase::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    browser().refresh(callback_);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_NE(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser::storeFailureText(*browser().storeFailure()),
              "The catalogue is in use by another program: the changes to b4 were not stored");
    EXPECT_EQ(indexedPaths().size(), 2u);
    EXPECT_EQ(library().album(1)->files.size(), 2u);

    browser().refresh(callback_);
    EXPECT_EQ(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser::refreshSummary(browser().counts()), "Refreshed 1 album: 0 new, 0 changed, 1 gone");
    EXPECT_EQ(indexedPaths(), Strings{photo("b4/1.jpg")});
    EXPECT_EQ(library().album(1)->files.size(), 1u);
}

// The window has loaded the catalogue; the companion then adds an album of its own. The window's
// next album must not take the companion's id, which would fail its row and lose its pictures.
TEST_F(CatalogueWritesTest, AnAlbumAnotherProgramAddedKeepsItsIdAndOursFollows) {
    writePictures("ours", 2);
    writePictures("theirs", 2);
    library().load();
    {
        test_support::CatalogueCapture ignored;
        AlbumDatabase companion(data_.path(), ignored);
        catalog::Library albums(companion);
        browser::Browser indexing(albums, 1);
        browser_test::RecordingCallback report;
        indexing.browse(report, photo("theirs"), nullptr);
        ASSERT_EQ(indexing.storeFailure(), nullptr);
    }
    browseFolder("ours");
    EXPECT_EQ(browser().storeFailure(), nullptr);
    EXPECT_EQ(query("SELECT albumId, path FROM albums ORDER BY albumId"),
              (Strings{"1\t" + photo("theirs"), "2\t" + photo("ours")}));
    EXPECT_EQ(query("SELECT DISTINCT albumId FROM fileEntries WHERE path LIKE '%/ours/%'"), Strings{"2"});
    EXPECT_EQ(indexedPaths().size(), 4u);
    expectConsistentCatalogue();
}

// Two programs index at the same moment, each album taking the write lock for its whole
// indexing: the other waits for it, and neither loses an album or a picture.
TEST_F(CatalogueWritesTest, TwoProgramsIndexingAtOnceLoseNothing) {
    std::set<std::string> pictures;
    for (const char* tree : {"left", "right"}) {
        makeFolder(tree);
        for (const char* album : {"/1", "/2", "/3"}) {
            std::string folder = std::string(tree) + album;
            makeFolder(folder);
            for (int i = 0; i < 4; ++i) {
                std::string name = folder + "/" + std::to_string(i) + ".jpg";
                writeJpeg(name, uint32_t(pictures.size() + 1));
                pictures.insert(photo(name));
            }
        }
    }
    database();  // the catalogue file exists before either program opens it
    closeCatalogue();
    std::vector<pid_t> children;
    for (const char* tree : {"left", "right"}) {
        pid_t child = fork();
        if (child < 0) throw std::runtime_error("no fork");
        if (child == 0) {
            test_support::CatalogueCapture ignored;
            AlbumDatabase catalogue(data_.path(), ignored);
            catalog::Library albums(catalogue);
            browser::Browser indexing(albums, 2);
            browser_test::RecordingCallback report;
            // Each picture takes a while, so that the two programs' albums overlap.
            report.onProgress = [](catalog::Album&, uint32_t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            };
            indexing.browse(report, photo(tree), nullptr);
            bool whole = indexing.storeFailure() == nullptr && indexing.counts().indexed == 12;
            indexing.stopAndWait();
            _exit(whole ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a program did not store all its pictures";
    }
    std::vector<std::string> indexed = indexedPaths();
    EXPECT_EQ(std::set<std::string>(indexed.begin(), indexed.end()), pictures);
    EXPECT_EQ(query("SELECT count(DISTINCT albumId) FROM albums"), Strings{"8"});
    // Every picture row is in the album of its own folder.
    EXPECT_EQ(query("SELECT fileEntries.path FROM fileEntries JOIN albums USING (albumId) "
                    "WHERE fileEntries.path NOT LIKE albums.path || '/%'"),
              Strings{});
    expectConsistentCatalogue();
}

}  // namespace
