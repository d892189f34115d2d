/*
 * Runs the folder indexer on temporary folders and checks what it leaves behind. A test writes
 * pictures or folders, starts a browse, and compares the callback's log of started, progress and
 * finished events, the albums in memory and the rows in the catalogue. Situations that depend on
 * timing are staged from inside the callbacks, which run while the browse is under way: onStarted
 * fires once a folder is listed, onProgress as pictures are taken. The callback collects finished
 * albums across browses, so tests that browse twice clear that list when they look at its
 * positions, whereas the browser's counts cover the latest browse alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <turbojpeg.h>

#include "browser/make_thumbnail.h"
#include "browser/picture_file.h"
#include "browser_test_support.h"
#include "decode_helpers.h"
#include "turbo_pictures.h"

namespace {

using browser_test::IndexingTest;
using catalog::Album;
using catalog::FileEntry;
using Strings = std::vector<std::string>;

Strings sorted(Strings strings) {
    std::sort(strings.begin(), strings.end());
    return strings;
}

// Keeps the order of album.files, so a test that cares about the order compares the result as it
// is, and the others pass it through sorted().
Strings pictureNames(const Album& album) {
    Strings names;
    for (const FileEntry* entry : album.files) names.push_back(entry->name);
    return names;
}

}  // namespace

TEST_F(IndexingTest, AFolderWithoutPicturesGetsItsAlbumRowAndNoProgress) {
    // At 2000 bytes the file is well above the 512-byte minimum for pictures, so its size is not
    // what keeps it out.
    write("notes.txt", browser_test::Bytes(2000, 'x'));
    index();
    EXPECT_EQ(callback_.events,
              (Strings{"started " + photos_.path() + " 0", "finished " + photos_.path() + " 0"}));
    // A row comes back as one string with its columns joined by tabs. The parentId 0 marks an
    // album with no album above it.
    EXPECT_EQ(query("SELECT albumId, parentId, path FROM albums"), Strings{"1\t0\t" + photos_.path()});
    EXPECT_EQ(query("SELECT COUNT(*) FROM fileEntries"), Strings{"0"});
    ASSERT_EQ(library().albums().size(), 1u);
    EXPECT_TRUE(library().albums()[0]->stored);
}

TEST_F(IndexingTest, SmallAndHugeFilesAreSkippedAndAFolderNamedLikeAPictureIsWalked) {
    browser_test::Bytes tiny = browser_test::makeJpeg(8, 8, 1, true);
    // Even an empty JPEG segment takes four bytes, two for the marker and two for the length, so
    // the picture must leave that much room to be padded to exactly 512.
    ASSERT_LT(tiny.size() + 4, 512u) << "the smallest picture must fit in 512 bytes";
    browser_test::Bytes least = browser_test::padJpeg(tiny, 512);
    // Exactly at the lower size limit, and with an upper-case extension, which has to count as a
    // picture too.
    write("least.JPG", least);
    write("small.JPG", browser_test::Bytes(least.begin(), least.begin() + 300));
    // 2 GiB, sparse: its size does not fit the 32-bit file size.
    write("huge.jpg", least);
    // The shift is done in off_t because 1 << 31 does not fit an int. The result, 2147483648, is
    // one more than an int32_t can hold.
    ASSERT_EQ(truncate(photo("huge.jpg").c_str(), off_t(1) << 31), 0);
    makeFolder("x.jpg");
    writeJpeg("x.jpg/inside.jpg");
    index();

    ASSERT_EQ(callback_.finished.size(), 2u);
    // The folder x.jpg must not be counted here either: the number covers the pictures directly in
    // the folder, not its subfolders.
    EXPECT_EQ(callback_.events.front(), "started " + photos_.path() + " 1") << "only the 512-byte file is listed";
    EXPECT_EQ(pictureNames(*callback_.finished[0]), Strings{"least.JPG"});
    EXPECT_EQ(callback_.finished[1]->path, photo("x.jpg"));
    EXPECT_EQ(callback_.finished[1]->name, "x.jpg");
    EXPECT_EQ(callback_.finished[1]->parentId, callback_.finished[0]->albumId);
    EXPECT_EQ(indexedPaths(), (Strings{photo("least.JPG"), photo("x.jpg/inside.jpg")}));
    EXPECT_EQ(query("SELECT fileSize, width, height FROM fileEntries WHERE path LIKE '%least.JPG'"),
              Strings{"512\t8\t8"});
}

// The reader stays within its read-ahead while the GUI thread is busy, and a small album does
// not lower the read-ahead for the albums after it.
TEST_F(IndexingTest, TheReaderStaysWithinItsReadAheadAfterASmallAlbum) {
    useWorkers(2);
    makeFolder("three");
    makeFolder("many");
    for (int i = 0; i < 3; ++i) writeJpeg("three/" + std::to_string(i) + ".jpg", uint32_t(i));
    // The second album gets ten pictures more than the limit, so a reader that ignored the limit
    // would have something left to read. With a limit of 5 there are 15 pictures, and the reader
    // has to pause after 6.
    const size_t limit = browser().readAheadLimit();
    for (size_t i = 0; i < limit + 10; ++i) writeJpeg("many/" + std::to_string(i) + ".jpg", uint32_t(10 + i));
    index("three");
    // Reads are counted over the whole test, so those of the small album are subtracted.
    size_t readBefore = reads_.count();
    size_t readWhileBusy = 0;
    // The browse waits for this callback to return, so sleeping in it plays the part of a busy GUI
    // thread while the reader runs on.
    callback_.onProgress = [&](Album&, uint32_t index) {
        if (index != 0) return;
        // Picture 0 is taken: the reader may read pictures 1 to limit, and no further.
        for (int wait = 0; wait < 2000 && reads_.count() - readBefore < limit + 1; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The loop above ends as soon as the expected number is reached. Without this extra time a
        // reader about to go too far would not be caught.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        readWhileBusy = reads_.count() - readBefore;
    };
    index("many");
    // Equality checks both sides: fewer reads would mean that the small album had lowered the
    // read-ahead, more that the reader overran it.
    EXPECT_EQ(readWhileBusy, limit + 1);
    EXPECT_EQ(browser().counts().indexed, limit + 10);
    // The first album has three pictures. It can only put the read-ahead to the test if the limit
    // is larger than that.
    EXPECT_GE(limit, 5u);
}

TEST_F(IndexingTest, APictureThatDoesNotDecodeIsReportedAndDropped) {
    writeJpeg("a.jpg", 1);
    browser_test::Bytes broken = browser_test::makeJpeg(64, 48, 2);
    // The length stays the same, so the file still passes the listing and fails only when it is
    // decoded.
    std::fill(broken.begin() + 2, broken.end(), 0);  // nothing after the start marker
    write("b.jpg", broken);
    writeJpeg("c.jpg", 3);
    index();

    // A failed picture still gets its progress step, so progress reaches the announced number.
    // Only the count at the end is lower: 3 started, 2 finished.
    EXPECT_EQ(callback_.events, (Strings{"started " + photos_.path() + " 3", "progress 0", "progress 1",
                                         "progress 2", "finished " + photos_.path() + " 2"}));
    EXPECT_EQ(sorted(pictureNames(*callback_.finished[0])), (Strings{"a.jpg", "c.jpg"}));
    EXPECT_EQ(indexedPaths(), (Strings{photo("a.jpg"), photo("c.jpg")}));
    EXPECT_EQ(query("SELECT COUNT(*) FROM thumbnails"), Strings{"2"});
    EXPECT_EQ(browser().counts().failed, 1u);
    expectConsistentCatalogue();
}

TEST_F(IndexingTest, PicturesEndSortedByTheirDate) {
    // The dates follow neither the order of the names nor its reverse: p1 is from 2003, p2 from
    // 2004 and p0 from 2005.
    const char* dates[] = {"2005:06:01 14:30:00", "2003:01:02 03:04:05", "2004:12:31 23:59:59"};
    for (int i = 0; i < 3; ++i) {
        browser_test::Bytes jpeg = browser_test::makeJpeg(64, 48, uint32_t(i));
        write("p" + std::to_string(i) + ".jpg", browser_test::withExifDate(jpeg, dates[i]));
    }
    index();

    ASSERT_EQ(callback_.finished.size(), 1u);
    EXPECT_EQ(pictureNames(*callback_.finished[0]), (Strings{"p1.jpg", "p2.jpg", "p0.jpg"}));
    EXPECT_EQ(callback_.finished[0]->files[0]->pictureDate, browser_test::localTime(dates[1]));
    EXPECT_EQ(query("SELECT pictureDate FROM fileEntries WHERE path LIKE '%p0.jpg'"),
              Strings{std::to_string(browser_test::localTime(dates[0]))});
}

TEST_F(IndexingTest, PicturesGetTheirFileFactsAndGuids) {
    writeJpeg("a.jpg");
    common::FileStatus status;
    ASSERT_TRUE(common::fileStatus(photo("a.jpg"), status));
    index();

    ASSERT_EQ(callback_.finished.size(), 1u);
    const Album& album = *callback_.finished[0];
    ASSERT_EQ(album.files.size(), 1u);
    const FileEntry& entry = *album.files[0];
    // The expected guid and date come from the entry's own setters, given the path and the file
    // times. The test thus checks what indexing feeds them, not how they calculate.
    FileEntry expected;
    expected.setPath(photo("a.jpg"));
    expected.setFileDates(int32_t(status.creationTime), int32_t(status.modificationTime));
    EXPECT_EQ(entry.guid, expected.guid);
    EXPECT_EQ(entry.pictureDate, expected.pictureDate);
    EXPECT_EQ(entry.modificationDate, int32_t(status.modificationTime));
    EXPECT_EQ(entry.fileSize, int32_t(status.size));
    EXPECT_EQ(entry.album, &album);
    EXPECT_EQ(entry.fileData, nullptr) << "the file is not kept in memory";
    EXPECT_EQ(entry.picture, nullptr) << "nor the thumbnail";
    EXPECT_EQ(query("SELECT guid, albumId, width, height FROM fileEntries"),
              Strings{std::to_string(entry.guid) + "\t" + std::to_string(album.albumId) + "\t64\t48"});
    // The thumbnail is an eighth of the picture each way: 64 x 48 becomes 8 x 6.
    EXPECT_EQ(query("SELECT width, height FROM thumbnails"), Strings{"8\t6"});
    struct stat folder;
    ASSERT_EQ(stat(photos_.path().c_str(), &folder), 0);
    EXPECT_EQ(album.modificationDate, int32_t(folder.st_mtime));
}

// A folder added again is no second album: its albums are walked again, keeping their ids.
TEST_F(IndexingTest, AddingAFolderAgainRefreshesItsAlbums) {
    makeFolder("sub");
    writeJpeg("a.jpg", 1);
    writeJpeg("sub/b.jpg", 2);
    index();
    writeJpeg("c.jpg", 3);
    callback_.finished.clear();
    index();

    ASSERT_EQ(callback_.finished.size(), 2u);
    EXPECT_EQ(callback_.finished[0]->albumId, 1);
    EXPECT_EQ(pictureNames(*callback_.finished[0]), (Strings{"a.jpg", "c.jpg"})) << "the new picture joins";
    EXPECT_EQ(callback_.finished[1]->albumId, 2);
    // Known are a.jpg and sub/b.jpg from the first browse, and only c.jpg is indexed in the
    // second.
    EXPECT_EQ(browser().counts().known, 2u);
    EXPECT_EQ(browser().counts().indexed, 1u);
    EXPECT_EQ(query("SELECT albumId, parentId, path FROM albums"),
              (Strings{"1\t0\t" + photos_.path(), "2\t1\t" + photo("sub")}));
    EXPECT_EQ(query("SELECT albumId FROM fileEntries WHERE path LIKE '%c.jpg'"), Strings{"1"});
    expectConsistentCatalogue();
}

TEST_F(IndexingTest, AlbumIdsOfALaterRunFollowThoseInTheCatalogue) {
    makeFolder("sub");
    writeJpeg("a.jpg");
    index();
    // Closing the catalogue makes the next browse continue from the ids stored in the file, not
    // from a counter still in memory.
    closeCatalogue();
    writeJpeg("sub/b.jpg", 2);
    // A folder inside an album walks that album again: the new subfolder becomes its sub-album.
    index("sub");
    test_support::TempDir elsewhere;
    test_support::writeFile(elsewhere.file("c.jpg"), browser_test::makeJpeg(64, 48, 3));
    browser().browse(callback_, elsewhere.path(), nullptr);
    // The folder elsewhere lies outside the first album, so it gets parent 0, and its id 3 follows
    // the 1 and 2 already stored.
    EXPECT_EQ(query("SELECT albumId, parentId, path FROM albums"),
              (Strings{"1\t0\t" + photos_.path(), "2\t1\t" + photo("sub"), "3\t0\t" + elsewhere.path()}));
    EXPECT_EQ(messages_.err(), "") << "no album row refused";
    EXPECT_EQ(query("SELECT albumId FROM fileEntries WHERE path LIKE '%b.jpg'"), Strings{"2"});
}

TEST_F(IndexingTest, SymbolicLinksBackIntoTheWalkAreNotFollowedAgain) {
    for (const char* folder : {"a", "b", "sub"}) makeFolder(folder);
    writeJpeg("a/in-a.jpg", 1);
    ASSERT_EQ(symlink("../b", photo("a/to-b").c_str()), 0);
    ASSERT_EQ(symlink("../a", photo("b/to-a").c_str()), 0);
    ASSERT_EQ(symlink("..", photo("sub/up").c_str()), 0);
    index();

    Strings albums;
    // Cutting off the path of the photo folder leaves an empty string for the top album.
    for (const Album* album : callback_.finished) albums.push_back(album->path.substr(photos_.path().size()));
    // A link is refused only if it leads to a folder on the way down to it. So b is walked both as
    // /b and as /a/to-b, but the to-a inside /a/to-b would lead back to a and is left out, as is
    // sub/up, which leads to the top.
    EXPECT_EQ(sorted(albums), (Strings{"", "/a", "/a/to-b", "/b", "/b/to-a", "/sub"}));
    // The same picture through the link is a new path, so a new picture.
    EXPECT_EQ(indexedPaths(), (Strings{photo("a/in-a.jpg"), photo("b/to-a/in-a.jpg")}));
}

namespace {

// Changes made to a picture after its folder was listed and before its file is read.
struct FileChange {
    const char* name;
    // Returns void because ASSERT_EQ needs that. A failed assertion leaves only this function, and
    // the test goes on.
    void (*apply)(const std::string& path);
};

// Cut to 600 bytes, the file is still above the 512-byte minimum, so the lower size limit does not
// explain its rejection. Growing it only adds zeros behind the picture data.
const FileChange kFileChanges[] = {
    {"truncated", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 600), 0); }},
    {"grown", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 100000), 0); }},
    {"removed", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }},
    {"made a folder",
     [](const std::string& path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
     }},
    {"made a pipe",
     [](const std::string& path) {
         ASSERT_EQ(unlink(path.c_str()), 0);
         // Opening a pipe for reading normally blocks until someone opens it for writing, so a
         // reader that simply opened this path would hang the browse.
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
     }},
};

}  // namespace

TEST_F(IndexingTest, PicturesChangedAfterTheListingAreSkipped) {
    int seed = 0;
    for (const FileChange& change : kFileChanges) {
        SCOPED_TRACE(change.name);
        // The seed is taken before the three increments below, so the folders are "changed 0",
        // "changed 3", "changed 6" and so on, and no two pictures share a seed.
        std::string folder = "changed " + std::to_string(seed);
        makeFolder(folder);
        writeJpeg(folder + "/a.jpg", uint32_t(++seed));
        writeJpeg(folder + "/b.jpg", uint32_t(++seed));
        writeJpeg(folder + "/c.jpg", uint32_t(++seed));
        // By now b.jpg is in the list but has not been read. The captured references stay valid
        // because the browse ends within this round of the loop.
        callback_.onStarted = [&](Album&) { change.apply(photo(folder + "/b.jpg")); };
        callback_.finished.clear();
        index(folder);

        ASSERT_EQ(callback_.finished.size(), 1u);
        EXPECT_EQ(sorted(pictureNames(*callback_.finished[0])), (Strings{"a.jpg", "c.jpg"}));
        EXPECT_EQ(browser().counts().failed, 1u);
        // The pattern matches b.jpg in every folder, so each round also checks the rounds before
        // it.
        EXPECT_EQ(query("SELECT COUNT(*) FROM fileEntries WHERE path LIKE '%/b.jpg'"), Strings{"0"});
    }
    expectConsistentCatalogue();
}

TEST_F(IndexingTest, AnUnreadablePictureIsSkipped) {
    // Root may read a file whatever its mode, so the picture would be indexed after all.
    SKIP_AS_ROOT();
    writeJpeg("a.jpg", 1);
    writeJpeg("locked.jpg", 2);
    // Listing the folder and asking for the file's size need no permission on the file itself, so
    // the picture is listed and fails only when it is opened.
    ASSERT_EQ(chmod(photo("locked.jpg").c_str(), 0), 0);
    index();
    EXPECT_EQ(indexedPaths(), Strings{photo("a.jpg")});
    EXPECT_EQ(browser().counts().failed, 1u);
}

TEST_F(IndexingTest, AFolderThatCannotBeListedIsSkippedWithItsSubfolders) {
    index("missing");
    EXPECT_EQ(callback_.events, Strings{}) << "no callback at all";
    EXPECT_EQ(query("SELECT COUNT(*) FROM albums"), Strings{"0"});

    // A subfolder that goes away between the listing of its parent and its own.
    makeFolder("gone");
    makeFolder("gone/deeper");
    writeJpeg("gone/deeper/a.jpg");
    makeFolder("kept");
    callback_.onStarted = [&](Album& album) {
        // The callback comes for each album. The folder can be moved only once, and a second
        // rename would fail the assertion.
        if (album.path == photos_.path()) {
            ASSERT_EQ(rename(photo("gone").c_str(), data_.file("gone").c_str()), 0);
        }
    };
    index();
    Strings albums;
    for (const Album* album : callback_.finished) albums.push_back(album->path);
    // Neither gone nor gone/deeper appears: a folder that cannot be listed gets no callback, and
    // nothing below it is visited.
    EXPECT_EQ(sorted(albums), (Strings{photos_.path(), photo("kept")}));
    EXPECT_EQ(indexedPaths(), Strings{});
}

TEST_F(IndexingTest, AFolderWithoutReadPermissionIsSkipped) {
    SKIP_AS_ROOT();
    makeFolder("locked");
    writeJpeg("locked/a.jpg");
    ASSERT_EQ(chmod(photo("locked").c_str(), 0), 0);
    index();
    // The mode is restored before the assertions, since one of them may leave the test early and a
    // folder with mode 0 cannot be emptied.
    chmod(photo("locked").c_str(), 0755);
    ASSERT_EQ(callback_.finished.size(), 1u);
    EXPECT_EQ(callback_.finished[0]->path, photos_.path());
    EXPECT_EQ(indexedPaths(), Strings{});
}

TEST_F(IndexingTest, CancellingKeepsThePictureInHandAndStopsTheWalk) {
    makeFolder("sub");
    writeJpeg("sub/d.jpg", 4);
    for (int i = 0; i < 8; ++i) writeJpeg(std::to_string(i) + ".jpg", uint32_t(i));
    callback_.onProgress = [&](Album&, uint32_t index) {
        if (index == 0) browser().cancel();
    };
    index();

    EXPECT_EQ(callback_.events, (Strings{"started " + photos_.path() + " 8", "progress 0",
                                         "finished " + photos_.path() + " 1"}));
    // Which of the eight pictures comes first is left open, so the path is taken from the album
    // itself.
    EXPECT_EQ(indexedPaths(), Strings{callback_.finished[0]->files[0]->path});
    EXPECT_EQ(query("SELECT COUNT(*) FROM albums"), Strings{"1"});
    expectConsistentCatalogue();

    // The reader is ready for the next browse, which is not cancelled.
    callback_.onProgress = nullptr;
    index();
    // The eight pictures of the folder and sub/d.jpg, which the cancelled walk did not reach. One
    // of the nine was already known.
    EXPECT_EQ(indexedPaths().size(), 9u);
    EXPECT_EQ(browser().counts().known, 1u);
    EXPECT_EQ(query("SELECT COUNT(*) FROM albums"), Strings{"2"}) << "the album was completed, not copied";
}

TEST_F(IndexingTest, ABrowseStartedFromInsideABrowseDoesNothing) {
    makeFolder("other");
    writeJpeg("other/b.jpg", 2);
    writeJpeg("a.jpg", 1);
    callback_.onProgress = [&](Album&, uint32_t) { browser().browse(callback_, photo("other"), nullptr); };
    index();
    // If the inner calls had any effect, other would be finished more than once.
    EXPECT_EQ(callback_.finished.size(), 2u) << "the folder and its subfolder, once each";
    EXPECT_EQ(indexedPaths().size(), 2u);
}

// Phones write panoramas far wider than tall: one of 20,000 x 3,000 gets its thumbnail and its
// place in the album like any other photo. The reference is the decoder tests' plain decoding.
TEST_F(IndexingTest, APanoramaIsIndexedWithTheThumbnailOfAReferenceDecode) {
    constexpr int kWidth = 20000, kHeight = 3000;
    jpeg_test::Bytes jpeg = jpeg_test::turboCompress(jpeg_test::syntheticPicture(kWidth, kHeight, 7), kWidth,
                                                     kHeight, TJSAMP_420, 85);
    write("panorama.jpg", jpeg);
    index();
    ASSERT_EQ(callback_.finished.size(), 1u);
    ASSERT_EQ(callback_.finished[0]->files.size(), 1u);
    const FileEntry& indexed = *callback_.finished[0]->files[0];
    EXPECT_EQ(indexed.width, kWidth);
    EXPECT_EQ(indexed.height, kHeight);
    // An eighth each way again: 20000 / 8 is 2500 and 3000 / 8 is 375.
    EXPECT_EQ(query("SELECT width, height FROM thumbnails"), Strings{"2500\t375"});

    // The indexed entry no longer holds its thumbnail, so the stored one is loaded into a fresh
    // entry that has nothing but the guid.
    FileEntry stored;
    stored.guid = indexed.guid;
    database().loadThumbnail(stored);
    ASSERT_TRUE(stored.picture);
    jpeg_test::DecodeRun reference = jpeg_test::expectSameAsPlain(jpeg, "panorama");
    // The sizes must match before the pixels are compared: std::equal takes its length from the
    // reference alone and would read past the end of a smaller stored picture.
    ASSERT_EQ(stored.picture->width, reference.width);
    ASSERT_EQ(stored.picture->height, reference.height);
    EXPECT_TRUE(std::equal(reference.pixels.begin(), reference.pixels.end(), stored.picture->pixels));
}

TEST_F(IndexingTest, AStoppedReaderComesBackForTheNextAlbum) {
    writeJpeg("a.jpg");
    browser().stop();
    index();
    EXPECT_EQ(indexedPaths(), Strings{photo("a.jpg")});
    EXPECT_EQ(reads_.count(), 1u);
    EXPECT_TRUE(reads_.offTheBrowseThread()) << "the files were not read by a reader thread";

    // A stop asked for while a browse runs waits for its end.
    writeJpeg("b.jpg", 2);
    callback_.onProgress = [&](Album&, uint32_t) { browser().stop(); };
    index();
    // b.jpg was in hand when the stop was asked for and is still stored, next to a.jpg from the
    // first browse.
    EXPECT_EQ(indexedPaths().size(), 2u);
}

TEST_F(IndexingTest, EveryCameraPhotoThatDecodesIsIndexed) {
    REQUIRE_FIXTURE_PHOTOS();
    Strings decodable;
    for (const std::string& path : test_support::fixturePhotos()) {
        FileEntry entry;
        entry.setPath(path);
        common::FileStatus status;
        ASSERT_TRUE(common::fileStatus(path, status));
        // The entry is given its size before it is read, as in a browse, where a file that no
        // longer has its listed size is skipped.
        entry.fileSize = int32_t(status.size);
        browser::readPictureFile(entry);
        browser::makeThumbnail(entry);
        // What should be indexed is found by running the reading and thumbnail steps directly on
        // each photo, without the browser, its threads or the catalogue.
        if (entry.thumbnailMade) decodable.push_back(path);
    }
    browser().browse(callback_, test_support::fixturePhotosFolder(), nullptr);
    EXPECT_EQ(indexedPaths(), sorted(decodable));
    // Each photo has to end up in one of the two counts, so none can disappear unnoticed.
    EXPECT_EQ(browser().counts().indexed + browser().counts().failed, test_support::fixturePhotos().size());
    expectConsistentCatalogue();
    // The EXIF data gave the camera photos their models and sizes.
    EXPECT_EQ(query("SELECT comment, width, height FROM fileEntries WHERE path LIKE '%/Canon_40D.jpg'"),
              Strings{"Canon EOS 40D\t100\t68"});
}
