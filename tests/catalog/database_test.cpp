/*
 * Runs the SQLite album catalogue against real files in a temporary folder and checks its rows,
 * its return values and its exact messages. The fixture builds an AlbumDatabase on the folder; a
 * test writes through it, then looks at the result through a separate SQLite connection, by
 * opening the catalogue again, or by comparing the file's bytes. Standard output, standard error
 * and the console are captured separately, and their text adds up over several opens unless a test
 * clears it. Several tests prepare the file before open() or change it between close() and the
 * next open(), since much of what they check happens while the catalogue is being opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "catalog/album_database.h"
#include "common/console.h"
#include "common/paths.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace {

using catalog::Album;
using catalog::AlbumDatabase;
using catalog::FileEntry;
using catalog::Transaction;
using common::PixelBuffer;
using test_support::TempDir;

// SQLite's primary code for a broken constraint, the number the messages print. The extended code
// for a unique column keeps it in its low byte: 2067 = 19 + 8 * 256.
constexpr int kSqliteConstraint = 19;

// A catalogue in a fresh folder, with its three output channels captured.
class CatalogueTest : public ::testing::Test {
protected:
    std::string folder() const { return temp_.path() + "/data/Lumavista"; }
    std::string file() const { return folder() + "/thumbnails.db"; }

    // The old catalogue is destroyed before the new one is built. With the assignment alone the
    // new one would be constructed first, and two connections would be on the file for a moment. A
    // reference from an earlier open() is dead after this call.
    AlbumDatabase& open() {
        database_.reset();
        database_ = std::make_unique<AlbumDatabase>(folder(), messages_);
        return *database_;
    }
    void close() { database_.reset(); }

    // An album of the test, which keeps it; the catalogue only writes its row.
    Album* newAlbum(AlbumDatabase& database, const std::string& path) {
        // The null parent is written as parentId 0. Taking the id here writes nothing: a test that
        // wants the album's row must still call insertAlbum, and some leave it out on purpose.
        Album* album = keep(std::make_unique<Album>(path, nullptr));
        album->albumId = database.takeAlbumId();
        return album;
    }
    // The vector may move its unique_ptrs when it grows, but the albums themselves stay where they
    // are, so the returned pointer holds until the fixture is destroyed.
    Album* keep(std::unique_ptr<Album> album) {
        albums_.push_back(std::move(album));
        return albums_.back().get();
    }
    // Sets the guid by hand, so that a test can choose collisions and negative values. The entry
    // joins the album in memory only; its picture row and its thumbnail row are two further calls
    // on the database.
    FileEntry* newPicture(Album* album, int32_t guid, const std::string& path) {
        FileEntry* entry = new FileEntry(album);
        entry->guid = guid;
        entry->setPath(path);
        album->files.push_back(entry);
        return entry;
    }

    // Members are destroyed from last to first, so the catalogue is closed while the message
    // capture it was given and the folder its file lies in still exist. Keep database_ below both.
    TempDir temp_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<AlbumDatabase> database_;
    std::vector<std::unique_ptr<Album>> albums_;
};

// Whether the catalogue serves the use; the reason, or "usable".
std::string usability(const AlbumDatabase& database, AlbumDatabase::Use use) {
    // Only read after usable() has returned false, so the text shown is the one that call filled
    // in.
    std::string reason;
    return database.usable(use, reason) ? "usable" : reason;
}

// A query's rows on a file, through a connection of its own: rows end with a line end,
// columns are separated by '|'.
std::string query(const std::string& file, const std::string& sql) {
    // Stays empty when no row matches, so a comparison with a full string also checks the number
    // of rows. A row with the columns 1, 0 and rome becomes "1|0|rome" and a line end.
    std::string text;
    for (std::string row : test_support::queryRows(file, sql)) {
        std::replace(row.begin(), row.end(), '\t', '|');
        text += row + "\n";
    }
    return text;
}

TEST_F(CatalogueTest, FirstStartCreatesFolderAndSchema) {
    AlbumDatabase& database = open();
    EXPECT_EQ(messages_.out(), "Creating the Album DataBase in " + folder() + "\n");
    // SQLite fixes the page size once the first page is written and keeps it in the file. Reading
    // 8192 through another connection therefore shows that it was set before the tables were
    // created.
    EXPECT_EQ(query(file(), "PRAGMA page_size;"), "8192\n");
    // The file format's three tables, and the tags' two and the sharp thumbnails' of the
    // program's own beside them.
    EXPECT_EQ(query(file(), "SELECT type, name FROM sqlite_master WHERE type <> 'index' ORDER BY name;"),
              "table|albums\ntable|fileEntries\ntable|pictureTags\ntable|sharpThumbnails\ntable|tags\n"
              "table|thumbnails\n");
    EXPECT_TRUE(database.loadAlbums().empty());
    // Ids start at 1, which leaves 0 free as the parentId of an album without a parent.
    EXPECT_EQ(database.nextAlbumId(), 1);
    EXPECT_EQ(messages_.console(), "");
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Reading), "usable");
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Writing), "usable");
}

TEST_F(CatalogueTest, SecondStartLeavesTheSchemaAlone) {
    open();
    close();
    {
        // A table of someone else's in the file must survive: the schema is never looked at.
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes (text TEXT);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::string schema = query(file(), "SELECT sql FROM sqlite_master ORDER BY name;");
    // The first open() announced the new catalogue on this channel. Without clearing it, the check
    // for silence below would fail on that old message.
    messages_.clear(catalog::MessageChannel::StandardOutput);
    open();
    close();
    EXPECT_EQ(messages_.out(), "");
    EXPECT_EQ(query(file(), "SELECT sql FROM sqlite_master ORDER BY name;"), schema);
    EXPECT_EQ(messages_.console(), "");
}

// SQLite accepts a file of zero bytes as a database without tables. The decision to create the
// schema must therefore rest on what the file contains and not on whether it exists.
TEST_F(CatalogueTest, AnEmptyFileLeftByAKilledStartGetsTheSchema) {
    ASSERT_TRUE(common::makeFolders(folder()));
    test_support::writeFile(file(), std::string());
    open();
    EXPECT_EQ(query(file(), "SELECT count(*) FROM sqlite_master WHERE type = 'table';"), "6\n");
}

TEST_F(CatalogueTest, NextAlbumIdFollowsTheLargestLoadedId) {
    AlbumDatabase& database = open();
    // The largest id is neither the first nor the last written. The next one must be 5 + 1 = 6;
    // counting rows would give 4 and following the last row would give 4 as well, which a later
    // album could then push into the existing 5.
    for (int id : {1, 5, 3}) {
        Album* album = keep(std::make_unique<Album>("/photos/" + std::to_string(id), nullptr));
        album->albumId = id;
        database.insertAlbum(*album);
    }
    close();
    AlbumDatabase& reopened = open();
    const auto loaded = reopened.loadAlbums();
    ASSERT_EQ(loaded.size(), 3u);
    // The albums come back as 1, 5, 3, the order in which they were written; sorted by id, the
    // second would be 3.
    EXPECT_EQ(loaded[1]->albumId, 5);
    EXPECT_TRUE(loaded[1]->stored);
    // takeAlbumId hands out 6 and moves the counter on, while nextAlbumId only shows what comes
    // next, here 7.
    EXPECT_EQ(reopened.takeAlbumId(), 6);
    EXPECT_EQ(reopened.nextAlbumId(), 7);
}

TEST_F(CatalogueTest, StoredAlbumIsNotInsertedAgain) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos/rome");
    database.insertAlbum(*album);
    // The repeated call must be silent as well as harmless: one row, and nothing on standard
    // error.
    database.insertAlbum(*album);
    EXPECT_EQ(database.loadAlbums().size(), 1u);
    EXPECT_EQ(query(file(), "SELECT albumId, parentId, path, name FROM albums;"), "1|0|/photos/rome|rome\n");
    EXPECT_EQ(messages_.err(), "");
}

TEST_F(CatalogueTest, DuplicateGuidIsReportedOnEachChannelWithTheConstraintCode) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    FileEntry* first = newPicture(album, 42, "/photos/a.jpg");
    FileEntry* again = newPicture(album, 42, "/photos/b.jpg");
    // Both entries need pixels, because the thumbnail insert is meant to fail on the guid and on
    // nothing else.
    first->picture = std::make_unique<PixelBuffer>(1, 1);
    again->picture = std::make_unique<PixelBuffer>(1, 1);

    database.insertFileEntry(*first);
    database.insertThumbnail(*first);
    EXPECT_EQ(messages_.console(), "");
    EXPECT_EQ(messages_.err(), "");

    // The two inserts report on different channels: the picture row's failure goes to the console,
    // the thumbnail's to standard error. Each message names the path of the entry that was
    // refused, b.jpg, not that of the row already there.
    database.insertFileEntry(*again);
    database.insertThumbnail(*again);
    std::string code = std::to_string(kSqliteConstraint);
    EXPECT_EQ(messages_.console(),
              "SQL error on /photos/b.jpg : " + code + " (UNIQUE constraint failed: fileEntries.guid)\n");
    EXPECT_EQ(messages_.err(),
              "SQL error on /photos/b.jpg : " + code + " (UNIQUE constraint failed: thumbnails.guid)\n");
    // lastFailure() holds the extended code, while the messages above carry the primary one, 19.
    // Code that compares lastFailure().code with plain SQLITE_CONSTRAINT would not match here.
    EXPECT_EQ(database.lastFailure().code, SQLITE_CONSTRAINT_UNIQUE);
    EXPECT_EQ(messages_.out().find("SQL error"), std::string::npos);
    EXPECT_EQ(query(file(), "SELECT path FROM fileEntries;"), "/photos/a.jpg\n");
}

TEST_F(CatalogueTest, FailingExecuteWritesToTheConsoleUnlessQuiet) {
    AlbumDatabase& database = open();
    // The second argument silences the console but not the result: false comes back either way, so
    // a quiet caller can still see the failure.
    EXPECT_FALSE(database.execute("SELECT FROM nowhere;", true));
    EXPECT_EQ(messages_.console(), "");
    EXPECT_FALSE(database.execute("SELECT FROM nowhere;"));
    // rfind with position 0 finds the text only at the very start, so this means "begins with".
    // What follows the prefix is SQLite's own wording and is left open.
    EXPECT_EQ(messages_.console().rfind("SQL error: ", 0), 0u) << messages_.console();
}

TEST_F(CatalogueTest, PicturesRoundTripWithEveryColumn) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos/rome");
    // A negative guid checks that the column keeps the sign of the 32-bit value.
    FileEntry* entry = newPicture(album, -123456, "/photos/rome/img 1.jpg");
    entry->fileSize = 2048;
    entry->modificationDate = 1100000000;
    entry->pictureDate = 1090000000;
    entry->ranking = 3;
    entry->comment = "Canon EOS 40D";
    entry->orientation = 6;
    entry->width = 3888;
    entry->height = 2592;
    entry->exposureText = "1/60 sec";  // not a catalogue column
    // The thumbnail is needed although its pixels are not compared: the next open() drops picture
    // rows that have no thumbnail, and those that have no album row.
    entry->picture = std::make_unique<PixelBuffer>(2, 2);
    {
        // No commit() is called. The transaction commits when it goes out of scope, which the rows
        // found after reopening prove. Inside it the pictures may be written before their album.
        Transaction transaction(database);
        database.insertFileEntry(*entry);
        database.insertThumbnail(*entry);
        database.insertAlbum(*album);
    }
    close();

    AlbumDatabase& reopened = open();
    const auto albums = reopened.loadAlbums();
    ASSERT_EQ(albums.size(), 1u);
    Album* loaded = albums[0].get();
    ASSERT_EQ(loaded->files.size(), 1u);
    const FileEntry& read = *loaded->files[0];
    EXPECT_EQ(read.guid, -123456);
    EXPECT_EQ(read.path, "/photos/rome/img 1.jpg");
    EXPECT_EQ(read.name, "img 1.jpg");
    EXPECT_EQ(read.fileSize, 2048);
    EXPECT_EQ(read.modificationDate, 1100000000);
    EXPECT_EQ(read.pictureDate, 1090000000);
    EXPECT_EQ(read.ranking, 3);
    EXPECT_EQ(read.comment, "Canon EOS 40D");
    EXPECT_EQ(read.orientation, 6);
    EXPECT_EQ(read.width, 3888);
    EXPECT_EQ(read.height, 2592);
    EXPECT_EQ(read.album, loaded);
    EXPECT_TRUE(read.exposureText.empty());
    // Loading the albums brings the columns only. The pixels stay in the file until loadThumbnail
    // is called for an entry.
    EXPECT_FALSE(read.picture);
}

TEST_F(CatalogueTest, OnePassLoadGivesEachAlbumWhatItsOwnStatementGives) {
    AlbumDatabase& database = open();
    std::vector<Album*> albums;
    for (const char* path : {"/p/a", "/p/b", "/p/empty", "/p/c"}) albums.push_back(newAlbum(database, path));
    Album stray("/p/gone", nullptr);
    stray.albumId = 99;  // rows of an album without its own row
    int32_t guid = 1;
    for (int round = 0; round < 5; ++round) {
        // Each round writes five pictures, in the order a, c, stray, b, a, so an album's rows are
        // scattered through the table. After five rounds /p/a has 10 pictures, /p/b and /p/c have
        // 5 each, and the guids run from 1 to 25. The stray rows must not turn up in a
        // neighbouring album.
        for (Album* album : {albums[2], albums[0], albums[3], &stray, albums[1], albums[0]}) {
            if (album == albums[2]) continue;
            FileEntry entry(album);
            entry.guid = guid++;
            entry.setPath(album->path + "/" + std::to_string(entry.guid) + ".jpg");
            entry.picture = std::make_unique<PixelBuffer>(1, 1);
            database.insertFileEntry(entry);
            database.insertThumbnail(entry);
        }
    }
    for (Album* album : albums) database.insertAlbum(*album);
    close();

    AlbumDatabase& reopened = open();
    const auto loaded = reopened.loadAlbums();
    ASSERT_EQ(loaded.size(), 4u);
    for (const auto& album : loaded) {
        Album single;
        // The id alone is enough for loadFileEntries to find the album's pictures; path and parent
        // stay unset.
        single.albumId = album->albumId;
        reopened.loadFileEntries(single);
        ASSERT_EQ(album->files.size(), single.files.size()) << album->path;
        // Compared position by position, so both ways of loading must agree on the order of the
        // pictures and not just on the set.
        for (size_t i = 0; i < single.files.size(); ++i) {
            EXPECT_EQ(album->files[i]->guid, single.files[i]->guid);
            EXPECT_EQ(album->files[i]->path, single.files[i]->path);
        }
    }
    EXPECT_EQ(loaded[0]->files.size(), 10u);
    EXPECT_TRUE(loaded[2]->files.empty());
}

// Two pictures whose guids collide must both be kept, and each must find its own row again.
TEST_F(CatalogueTest, CollidingGuidsMoveTheNewPictureOnAndFindItAgain) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    // Every picture starts with guid 1000. knowsPicture must run before the inserts, because it
    // may change the entry's guid: when the guid belongs to another path it moves on to the next
    // candidate, and the rows are then written under that one. The checks inside are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    auto store = [&](const std::string& path) {
        FileEntry* entry = newPicture(album, 1000, path);
        entry->picture = std::make_unique<PixelBuffer>(1, 1);
        bool known = database.knowsPicture(*entry);
        if (!known) {
            EXPECT_TRUE(database.insertFileEntry(*entry));
            EXPECT_TRUE(database.insertThumbnail(*entry));
        }
        return std::make_pair(known, entry->guid);
    };
    EXPECT_EQ(store("/photos/a.jpg"), std::make_pair(false, 1000));
    auto moved = store("/photos/b.jpg");
    EXPECT_FALSE(moved.first);
    // 1000 belongs to a.jpg, so the next guid is computed from the new path and 1001, the taken
    // guid plus one.
    EXPECT_EQ(moved.second, catalog::pictureGuid("/photos/b.jpg", 1001u));

    // The same path starts at 1000 again, meets a.jpg there, follows the same step to the moved
    // guid and finds its own row. This works only because the step depends on nothing but the path
    // and the guid that was taken.
    EXPECT_EQ(store("/photos/b.jpg"), std::make_pair(true, moved.second));
    EXPECT_EQ(store("/PHOTOS/A.JPG"), std::make_pair(true, 1000)) << "the path's case does not matter";
    EXPECT_EQ(query(file(), "SELECT count(*) FROM fileEntries;"), "2\n");
    EXPECT_EQ(messages_.console(), "");
    EXPECT_EQ(messages_.err(), "");

    // A thumbnail whose picture row is missing still means the picture is known.
    FileEntry orphan;
    orphan.guid = 77;
    orphan.setPath("/photos/c.jpg");
    orphan.picture = std::make_unique<PixelBuffer>(1, 1);
    database.insertThumbnail(orphan);
    EXPECT_TRUE(database.knowsPicture(orphan));
    EXPECT_EQ(orphan.guid, 77);
}

TEST_F(CatalogueTest, TransactionKeepsOrDropsItsWrites) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    FileEntry* kept = newPicture(album, 1, "/photos/kept.jpg");
    FileEntry* dropped = newPicture(album, 2, "/photos/dropped.jpg");
    {
        Transaction transaction(database);
        database.insertFileEntry(*kept);
        EXPECT_TRUE(transaction.commit());
        // After the first commit() nothing is left to end, so the second returns false. The
        // destructor that follows must leave the finished transaction alone too, as it must after
        // the rollback() below.
        EXPECT_FALSE(transaction.commit()) << "a transaction ends once";
    }
    {
        Transaction transaction(database);
        database.insertFileEntry(*dropped);
        transaction.rollback();
    }
    EXPECT_EQ(query(file(), "SELECT path FROM fileEntries;"), "/photos/kept.jpg\n");
    EXPECT_EQ(messages_.console(), "") << "no BEGIN inside an open transaction";
}

// A backup tool or a second Lumavista reading the file holds a lock for a moment; the album's
// commit must wait for it rather than fail and lose the album.
TEST_F(CatalogueTest, CommitWaitsForAReaderOfAnotherProgram) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    FileEntry* entry = newPicture(album, 1, "/photos/a.jpg");
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &reader), SQLITE_OK);
    // The SELECT takes a shared lock, and the open BEGIN keeps it after the statement has
    // finished. Without the BEGIN the lock would be gone before the catalogue tries to commit.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM albums;", nullptr, nullptr, nullptr), SQLITE_OK);
    // Ends the read after 300 ms, which must stay below the time the catalogue is willing to wait
    // for a lock. The main thread leaves this connection alone until the thread is joined.
    std::thread release([reader] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    });
    bool committed = false;
    {
        Transaction transaction(database);
        database.insertFileEntry(*entry);
        committed = transaction.commit();
    }
    // Joined before the result is checked: destroying a thread that is still joinable would end
    // the whole test program.
    release.join();
    sqlite3_close(reader);
    EXPECT_TRUE(committed) << messages_.console();
    EXPECT_EQ(query(file(), "SELECT path FROM fileEntries;"), "/photos/a.jpg\n");
}

// A second program on the file (the companion indexing while the window is open) adds albums
// this one has not loaded: a new album's id must follow theirs, and wait for their writes.
TEST_F(CatalogueTest, AlbumIdsFollowTheFileAndWaitForAnotherProgramsWrite) {
    AlbumDatabase& database = open();
    // Loads while the file is still empty, so the counter in memory knows nothing of the albums 1,
    // 7 and 8 that the other connection adds.
    database.loadAlbums();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO albums (albumId, parentId) VALUES (1, 0), (7, 0);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO albums (albumId, parentId) VALUES (8, 0);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    });
    int32_t first = 0, second = 0;
    bool began = false;
    {
        // An immediate transaction asks for the write lock at its start and so waits until the
        // other program has committed album 8. A deferred one would begin at once and could see no
        // id above 7, which would give out 8 a second time.
        Transaction transaction(database, Transaction::Kind::Immediate);
        began = transaction.began();
        first = database.takeAlbumId();
        // No row for 9 has been written yet, so the file alone would give 9 again. The ids already
        // handed out must count as well as the largest one stored.
        second = database.takeAlbumId();
    }
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(began) << database.lastFailure().text;
    EXPECT_EQ(first, 9) << "after the album the other program was writing";
    EXPECT_EQ(second, 10) << "ids handed out are not handed out again";
}

// An earlier version could leave a picture row without its thumbnail when a write failed: the
// picture was then not known, and every later indexing of it failed on its guid. Stopped between
// statements, it could leave picture rows without their album and thumbnails without their row:
// known pictures that no album shows.
TEST_F(CatalogueTest, HalfWrittenRowsAreDroppedAtOpen) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    Album* gone = newAlbum(database, "/gone");
    // Guids 1, 4, 5 and 6 get both rows, but /gone never gets an album row, which leaves 4 and 5
    // without an album. Deleting the picture row of 6 further down leaves its thumbnail alone.
    // Guids 2 and 3 get a picture row only. Just guid 1 is complete.
    for (auto [guid, owner] : {std::pair<int32_t, Album*>{1, album}, {4, gone}, {5, gone}, {6, album}}) {
        FileEntry* whole = newPicture(owner, guid, "/photos/whole.jpg");
        whole->picture = std::make_unique<PixelBuffer>(1, 1);
        database.insertFileEntry(*whole);
        database.insertThumbnail(*whole);
    }
    for (int32_t guid : {2, 3}) database.insertFileEntry(*newPicture(album, guid, "/photos/half.jpg"));
    database.insertAlbum(*album);
    ASSERT_TRUE(database.execute("DELETE FROM fileEntries WHERE guid = 6"));
    close();
    EXPECT_EQ(messages_.console(), "");

    open();
    EXPECT_EQ(query(file(), "SELECT guid FROM fileEntries;"), "1\n");
    EXPECT_EQ(query(file(), "SELECT guid FROM thumbnails;"), "1\n");
    // The thumbnails of 4 and 5 go together with their picture rows and are not counted in the
    // last line, which speaks of guid 6 alone. The three lines come in the order in which the rows
    // are dropped.
    EXPECT_EQ(messages_.console(),
              "Dropped 2 picture rows without an album; their pictures are indexed again\n"
              "Dropped 2 picture rows without a thumbnail; their pictures are indexed again\n"
              "Dropped 1 thumbnail without a picture row; their pictures are indexed again\n");
    // The console text is kept and not cleared, so an unchanged text after another open() means
    // that the clean-up found nothing.
    const std::string said = messages_.console();
    close();
    open();
    EXPECT_EQ(messages_.console(), said) << "nothing more to drop";
}

TEST_F(CatalogueTest, ThumbnailRoundTripsByteForByte) {
    AlbumDatabase& database = open();
    Album* album = newAlbum(database, "/photos");
    struct Size {
        int32_t width, height;
    } sizes[] = {{1, 1}, {17, 9}, {256, 192}};
    int32_t guid = 1;
    for (Size size : sizes) {
        FileEntry* entry = newPicture(album, guid++, "/photos/x.jpg");
        entry->picture = std::make_unique<PixelBuffer>(size.width, size.height);
        // The pattern i * 7 alone repeats every 256 bytes; adding i / 97 shifts it as it goes on,
        // so rows that were swapped or moved would show up in the comparison.
        for (int64_t i = 0; i < entry->picture->byteCount(); ++i) entry->picture->pixels[i] = uint8_t(i * 7 + i / 97);
        database.insertThumbnail(*entry);

        FileEntry readBack;
        // A thumbnail is looked up by guid alone; the entry that receives it needs neither path
        // nor album.
        readBack.guid = entry->guid;
        database.loadThumbnail(readBack);
        ASSERT_TRUE(readBack.picture) << size.width << "x" << size.height;
        EXPECT_EQ(readBack.picture->width, size.width);
        EXPECT_EQ(readBack.picture->height, size.height);
        // Rows are packed without padding: a width of 17 gives 51 bytes and is not rounded up to
        // 52.
        EXPECT_EQ(readBack.picture->stride, size.width * 3);
        EXPECT_TRUE(readBack.picture->owns);
        EXPECT_TRUE(std::equal(entry->picture->pixels, entry->picture->pixels + entry->picture->byteCount(),
                               readBack.picture->pixels));
        EXPECT_TRUE(database.hasThumbnail(*entry));
    }
    // Three raw bytes compress into more than three.
    EXPECT_EQ(query(file(), "SELECT thumbSize > 3, length(thumbnail) = thumbSize FROM thumbnails WHERE guid = 1;"),
              "1|1\n");
}

TEST_F(CatalogueTest, MissingOrDamagedThumbnailLeavesNoPicture) {
    AlbumDatabase& database = open();
    FileEntry missing;
    missing.guid = 5;
    database.loadThumbnail(missing);
    EXPECT_FALSE(missing.picture);
    EXPECT_FALSE(database.hasThumbnail(missing));

    FileEntry entry;
    entry.guid = 6;
    entry.picture = std::make_unique<PixelBuffer>(4, 4);
    // 4 * 4 pixels of 3 bytes each make the 48 bytes filled here.
    std::fill(entry.picture->pixels, entry.picture->pixels + 48, 0x80);
    database.insertThumbnail(entry);
    close();

    struct Damage {
        const char* what;
        const char* sql;
    } damages[] = {
        {"width too large for the blob", "UPDATE thumbnails SET width = 5"},
        {"height smaller than the blob", "UPDATE thumbnails SET height = 3"},
        {"zero width", "UPDATE thumbnails SET width = 0"},
        {"negative height", "UPDATE thumbnails SET height = -4"},
        {"absurd size", "UPDATE thumbnails SET width = 100000, height = 100000"},
        {"length field beyond the blob", "UPDATE thumbnails SET thumbSize = thumbSize + 100"},
        {"cut blob", "UPDATE thumbnails SET thumbnail = substr(thumbnail, 1, 5), thumbSize = 5"},
        {"garbage blob", "UPDATE thumbnails SET thumbnail = x'ffffffffffffffff', thumbSize = 8"},
        {"no blob", "UPDATE thumbnails SET thumbnail = NULL, thumbSize = 0"},
    };
    // Read after close(), so that the copy holds the finished file. Each damage starts from this
    // copy again, and none of them adds to the one before.
    std::vector<uint8_t> pristine = test_support::readFile(file());
    for (const Damage& damage : damages) {
        test_support::writeFile(file(), pristine);
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, damage.sql, nullptr, nullptr, nullptr), SQLITE_OK) << damage.what;
        sqlite3_close(db);

        AlbumDatabase& damaged = open();
        FileEntry reader;
        reader.guid = 6;
        damaged.loadThumbnail(reader);
        EXPECT_FALSE(reader.picture) << damage.what;
        close();
    }
}

TEST_F(CatalogueTest, NonDatabaseFileIsReportedAndNeverTouched) {
    ASSERT_TRUE(common::makeFolders(folder()));
    std::string text = "these are my holiday notes, not a catalogue\n";
    // Doubling six times gives 64 copies of 44 bytes, 2816 in all. That is far more than SQLite's
    // 100-byte header, so the file cannot pass for an empty one that may be given the schema.
    for (int i = 0; i < 6; ++i) text += text;
    test_support::writeFile(file(), text);

    AlbumDatabase& database = open();
    EXPECT_EQ(messages_.out(), "");
    EXPECT_EQ(messages_.console().rfind("SQL error: ", 0), 0u) << messages_.console();
    const std::string damaged = "it is damaged, or it is not a database (file is not a database)";
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Reading), damaged);
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Writing), damaged);
    EXPECT_TRUE(database.damaged());
    EXPECT_EQ(database.unusableSentence(AlbumDatabase::Use::Reading),
              "The catalogue " + file() + " cannot be used: " + damaged);
    // From here each kind of write is tried on the unusable catalogue, down to a transaction that
    // has nothing to begin. They must report and return, and the comparison after close() shows
    // that not one byte was changed, not even on closing.
    Album* album = newAlbum(database, "/photos");
    FileEntry* entry = newPicture(album, 1, "/photos/a.jpg");
    entry->picture = std::make_unique<PixelBuffer>(1, 1);
    database.insertFileEntry(*entry);
    database.insertThumbnail(*entry);
    database.insertAlbum(*album);
    { Transaction transaction(database); }
    EXPECT_FALSE(database.hasThumbnail(*entry));
    EXPECT_NE(messages_.err().find("SQL error on /photos/a.jpg : "), std::string::npos);
    EXPECT_NE(messages_.err().find("SQL error on /photos : "), std::string::npos);
    close();
    EXPECT_EQ(test_support::readFile(file()), std::vector<uint8_t>(text.begin(), text.end()));
}

// A catalogue cut short (a disk that failed, a copy that stopped) is damaged: it is not written
// to, and setting it aside keeps its bytes under a new name and starts an empty catalogue.
TEST_F(CatalogueTest, ATruncatedCatalogueIsDamagedAndCanBeSetAside) {
    AlbumDatabase& database = open();
    for (int32_t guid = 1; guid <= 40; ++guid) {
        FileEntry entry;
        entry.guid = guid;
        entry.setPath("/photos/" + std::to_string(guid) + ".jpg");
        entry.picture = std::make_unique<PixelBuffer>(64, 48);
        // The guid goes into the pattern so that the forty thumbnails differ from one another.
        for (int64_t i = 0; i < entry.picture->byteCount(); ++i) entry.picture->pixels[i] = uint8_t(i * 31 + guid);
        database.insertFileEntry(entry);
        database.insertThumbnail(entry);
    }
    close();
    std::vector<uint8_t> cut = test_support::readFile(file());
    // The first page survives the cut, so SQLite still recognises the file as a database and finds
    // it malformed because pages are missing. That is a different reason from the one given for a
    // file of plain text.
    cut.resize(cut.size() * 2 / 3);
    test_support::writeFile(file(), cut);

    AlbumDatabase& damaged = open();
    // A journal left beside it by the writer that was cut off.
    test_support::writeFile(file() + "-journal", std::string("its journal"));
    EXPECT_TRUE(damaged.damaged());
    EXPECT_EQ(usability(damaged, AlbumDatabase::Use::Reading), "it is damaged (database disk image is malformed)");
    std::string aside, reason;
    // The same object goes on with the new, empty catalogue, so despite its name the reference is
    // usable after this call. The checks below need no further open().
    ASSERT_TRUE(damaged.setAside(aside, reason)) << reason;
    EXPECT_EQ(aside.rfind(file() + ".damaged-", 0), 0u) << aside;
    // thumbnails.db.damaged-YYYYMMDD-HHMMSS
    EXPECT_EQ(aside.size(), file().size() + std::string(".damaged-20241231-235959").size()) << aside;
    EXPECT_EQ(test_support::readFile(aside), cut);
    EXPECT_EQ(test_support::readFile(aside + "-journal").size(), std::string("its journal").size());
    // The journal must leave its old name together with the file, since SQLite could otherwise
    // take it for the journal of the new catalogue. An empty result stands for a file that is no
    // longer there.
    EXPECT_TRUE(test_support::readFile(file() + "-journal").empty());
    EXPECT_FALSE(damaged.damaged());
    EXPECT_EQ(usability(damaged, AlbumDatabase::Use::Writing), "usable");
    EXPECT_TRUE(damaged.loadAlbums().empty());
    EXPECT_EQ(query(file(), "SELECT count(*) FROM sqlite_master WHERE name IN ('albums', 'fileEntries', 'thumbnails');"),
              "3\n");

    // Another set-aside in the same second keeps the first one.
    test_support::writeFile(file(), std::string(4096, 'x'));
    AlbumDatabase& again = open();
    std::string second;
    ASSERT_TRUE(again.setAside(second, reason)) << reason;
    // Holds whether or not the clock has moved on: within the same second the time stamp alone
    // would give the same name, and the first copy would be overwritten.
    EXPECT_NE(second, aside);
    EXPECT_EQ(test_support::readFile(aside), cut);
}

TEST_F(CatalogueTest, ReadOnlyFileIsReportedAndNeverTouched) {
    open();
    close();
    std::vector<uint8_t> before = test_support::readFile(file());
    // A named object, because the file has to stay read-only until the end of the test and not
    // just for one statement.
    test_support::ReadOnlyFile readOnly(file());
    if (!readOnly.ok()) GTEST_SKIP() << "the file cannot be made read-only here";
    AlbumDatabase& database = open();
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Reading), "usable");
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Writing),
              "it cannot be written, only read (attempt to write a readonly database)");
    // A file that cannot be written is not a damaged one: its albums can still be read, so it
    // gives no ground for setting it aside.
    EXPECT_FALSE(database.damaged());
    Album* album = newAlbum(database, "/photos");
    database.insertAlbum(*album);
    EXPECT_NE(messages_.err().find("SQL error on /photos : "), std::string::npos);
    close();
    EXPECT_EQ(test_support::readFile(file()), before);
}

TEST_F(CatalogueTest, AnotherProgramsDatabaseIsNoCatalogue) {
    ASSERT_TRUE(common::makeFolders(folder()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    // One table is enough to make the file somebody's database. Unlike the file of zero bytes it
    // is not given the schema, and the check then stops at the first table it misses.
    EXPECT_EQ(sqlite3_exec(other, "CREATE TABLE albums (albumId INTEGER);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    AlbumDatabase& database = open();
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Reading),
              "it is not a Lumavista catalogue (no such table: fileEntries)");
    EXPECT_FALSE(database.damaged()) << "another program's file is not ours to move";
    EXPECT_TRUE(database.loadAlbums().empty());
}

TEST_F(CatalogueTest, FolderThatCannotBeMadeGivesAnUnusableCatalogue) {
    // A plain file takes the place of the parent folder, so making the folder beneath it fails
    // with the system's "Not a directory". The reason given to the user is this one and not
    // SQLite's later failure to open the file.
    test_support::writeFile(temp_.path() + "/data", std::string("a file where the folder should be"));
    AlbumDatabase& database = open();
    EXPECT_NE(messages_.out().find("Creating the Album DataBase in " + folder() + "\n"), std::string::npos);
    EXPECT_NE(messages_.out().find("Can't open database : "), std::string::npos) << messages_.out();
    EXPECT_EQ(messages_.console().rfind("SQL error: ", 0), 0u);
    EXPECT_EQ(usability(database, AlbumDatabase::Use::Reading), "cannot make the folder " + folder() + ": Not a directory");

    // Album ids can be taken without a file. The calls that follow run without an open database:
    // inserts report on their usual channels, lookups say no, and loading leaves the entry or the
    // list empty.
    Album* album = newAlbum(database, "/photos");
    FileEntry* entry = newPicture(album, 1, "/photos/a.jpg");
    database.insertFileEntry(*entry);
    EXPECT_FALSE(database.hasThumbnail(*entry));
    database.loadThumbnail(*entry);
    EXPECT_FALSE(entry->picture);
    EXPECT_TRUE(database.loadAlbums().empty());
    EXPECT_NE(messages_.console().find("SQL error on /photos/a.jpg : "), std::string::npos);
    database.insertAlbum(*album);
    EXPECT_NE(messages_.err().find("SQL error on /photos : "), std::string::npos);
}

}  // namespace
