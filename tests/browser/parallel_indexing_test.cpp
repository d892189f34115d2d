// Indexing with several workers: the same catalogue and the same reports as with one, known
// pictures never read, and pictures of one album that claim one guid kept apart.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <cstdio>

#include "browser_test_support.h"
#include "decode/jpeg_decoder.h"

namespace {

using browser_test::Bytes;
using browser_test::IndexingTest;
using Strings = std::vector<std::string>;

// Everything one indexing leaves behind and reports.
struct IndexingRecord {
    Strings albums, pictures, thumbnails, events, failures, warnings;
};

class ParallelIndexingTest : public IndexingTest {
protected:
    // Pictures of many sizes, so that workers finish out of order; some broken, some warned
    // about, some dated; and the camera photos when they are at hand.
    void makeMixedPictures() {
        makeFolder("mixed");
        for (int i = 0; i < 40; ++i) {
            std::string name = "mixed/" + std::to_string(i) + ".jpg";
            Bytes jpeg = browser_test::makeJpeg(32 + 37 * (i % 9), 24 + 29 * (i % 7), uint32_t(i), i % 5 == 0);
            if (i % 6 == 0) jpeg = browser_test::withMiscountedOrientation(jpeg);
            if (i % 4 == 1) jpeg = browser_test::withExifDate(jpeg, "2004:0" + std::to_string(1 + i % 9) + ":01 12:00:00");
            if (i % 13 == 7) std::fill(jpeg.begin() + 2, jpeg.end(), 0);
            write(name, jpeg);
        }
        if (!test_support::fixturePhotosFolder().empty()) {
            ASSERT_EQ(symlink(test_support::fixturePhotosFolder().c_str(), photo("cameras").c_str()), 0);
        }
    }

    IndexingRecord indexWithWorkers(uint32_t workers) {
        closeCatalogue();
        std::remove(data_.file(catalog::AlbumDatabase::kFileName).c_str());
        callback_ = browser_test::RecordingCallback();
        useWorkers(workers);
        IndexingRecord record;
        browser().setWarningHandler([&](const catalog::FileEntry& entry, const std::string& line) {
            record.warnings.push_back(entry.path + ": " + line);
        });
        index();
        record.albums = query("SELECT * FROM albums ORDER BY rowid");
        record.pictures = query("SELECT * FROM fileEntries ORDER BY rowid");
        record.thumbnails = query("SELECT guid, width, height, thumbSize, hex(thumbnail) FROM thumbnails ORDER BY rowid");
        record.events = callback_.events;
        for (const browser::PictureFailure& failure : browser().failures())
            record.failures.push_back(failure.path + ": " + failure.reason);
        return record;
    }
};

}  // namespace

// Without workers the writing thread makes the thumbnails itself.
TEST_F(ParallelIndexingTest, EightWorkersOrNoneWriteTheCatalogueAndReportsOfOne) {
    makeMixedPictures();
    IndexingRecord one = indexWithWorkers(1);
    for (uint32_t workers : {8u, 0u}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        IndexingRecord other = indexWithWorkers(workers);
        EXPECT_EQ(one.albums, other.albums);
        EXPECT_EQ(one.pictures, other.pictures);
        EXPECT_EQ(one.thumbnails, other.thumbnails);
        EXPECT_EQ(one.events, other.events);
        EXPECT_EQ(one.failures, other.failures);
        EXPECT_EQ(one.warnings, other.warnings);
    }
    // The comparison saw real work: pictures written, failures and warnings named.
    EXPECT_GE(one.pictures.size(), 36u);
    EXPECT_EQ(one.thumbnails.size(), one.pictures.size());
    EXPECT_GE(one.failures.size(), 3u);
    EXPECT_NE(std::find(one.failures.begin(), one.failures.end(),
                        photo("mixed/7.jpg") + ": " + decode::jpeg_error_text(decode::jpeg_error::kHeaderDataEnds)),
              one.failures.end())
        << testing::PrintToString(one.failures);
    std::string warned = photo("mixed/0.jpg") + ": exif: field count mismatch";
    EXPECT_NE(std::find_if(one.warnings.begin(), one.warnings.end(),
                           [&](const std::string& line) { return line.rfind(warned, 0) == 0; }),
              one.warnings.end())
        << testing::PrintToString(one.warnings);
    expectConsistentCatalogue();
}

TEST_F(ParallelIndexingTest, AKnownPictureIsNeverRead) {
    makeFolder("sub");
    writeJpeg("a.jpg", 1);
    writeJpeg("sub/b.jpg", 2);
    index();
    EXPECT_EQ(reads_.count(), 2u);
    writeJpeg("c.jpg", 3);
    index();
    Strings reads = reads_.paths();
    EXPECT_EQ(Strings(reads.begin() + 2, reads.end()), Strings{photo("c.jpg")});
    EXPECT_EQ(browser().counts().known, 2u);
    EXPECT_EQ(browser().counts().indexed, 1u);
    ASSERT_EQ(callback_.finished.size(), 4u);
    EXPECT_EQ(callback_.finished[2]->files.size(), 2u) << "the album keeps its known picture and gains the new one";
    EXPECT_EQ(callback_.events.back(), "finished " + photo("sub") + " 1");
}

// Two folders of six pictures below the pictures folder; the one indexed first, as the listing
// gives them, is "first", the other "second".
class NextFolderTest : public ParallelIndexingTest {
protected:
    void SetUp() override {
        useWorkers(2);
        for (const char* folder : {"a", "b"}) {
            makeFolder(folder);
            for (int i = 0; i < 6; ++i) writeJpeg(std::string(folder) + "/" + std::to_string(i) + ".jpg", uint32_t(i));
        }
    }
    // Runs the hook when the first folder's last picture has been written, once.
    void onFirstFoldersLastPicture(std::function<void()> hook) {
        callback_.onProgress = [this, hook](catalog::Album& album, uint32_t index) {
            if (!first_.empty() || index + 1 != album.files.size()) return;
            first_ = album.path;
            second_ = album.path == photo("a") ? photo("b") : photo("a");
            hook();
        };
    }
    // Files of the second folder read so far, waiting up to two seconds for the first.
    size_t readsOfSecondFolder() {
        auto count = [&] {
            Strings paths = reads_.paths();
            return size_t(std::count_if(paths.begin(), paths.end(),
                                        [&](const std::string& path) { return path.rfind(second_ + "/", 0) == 0; }));
        };
        for (int wait = 0; wait < 2000 && count() == 0; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return count();
    }
    std::string first_, second_;
};

// The workers need not wait at the end of an album: the next folder's files are read while the
// album before it is still being written, and all is written as it would be otherwise.
TEST_F(NextFolderTest, IsReadWhileTheAlbumBeforeIsWritten) {
    size_t readEarly = 0;
    onFirstFoldersLastPicture([&] { readEarly = readsOfSecondFolder(); });
    index();
    EXPECT_GT(readEarly, 0u);
    ASSERT_EQ(callback_.finished.size(), 3u);
    EXPECT_EQ(callback_.finished[1]->path, first_);
    EXPECT_EQ(callback_.finished[2]->path, second_);
    EXPECT_EQ(callback_.finished[2]->files.size(), 6u);
    EXPECT_EQ(reads_.count(), 12u) << "each file once";
    EXPECT_EQ(indexedPaths().size(), 12u);
    expectConsistentCatalogue();
}

// A walk cancelled before the next folder drops what was read of it; it is new next time.
TEST_F(NextFolderTest, ReadAheadIsDroppedWhenTheWalkStopsBeforeIt) {
    onFirstFoldersLastPicture([&] {
        ASSERT_GT(readsOfSecondFolder(), 0u);
        browser().cancel();
    });
    index();
    ASSERT_EQ(callback_.finished.size(), 2u);
    EXPECT_EQ(callback_.finished[1]->path, first_);
    EXPECT_EQ(callback_.finished[1]->files.size(), 6u);
    EXPECT_EQ(indexedPaths().size(), 6u);
    expectConsistentCatalogue();

    callback_.onProgress = nullptr;
    index();
    EXPECT_EQ(browser().counts().indexed, 6u);
    EXPECT_EQ(browser().counts().known, 6u);
    EXPECT_EQ(indexedPaths().size(), 12u);
    expectConsistentCatalogue();
}

// Two names that differ in case only, made in the same second, have one guid: the second is
// the same picture to the catalogue, as if it had been indexed before, and the album is kept.
TEST_F(ParallelIndexingTest, TwoPicturesOfOneAlbumWithOneGuidKeepTheAlbum) {
    std::string folder;
    for (int attempt = 0; attempt < 5 && folder.empty(); ++attempt) {
        std::string candidate = "case" + std::to_string(attempt);
        makeFolder(candidate);
        writeJpeg(candidate + "/x.jpg", 1);
        writeJpeg(candidate + "/X.jpg", 2);
        common::FileStatus lower, upper;
        ASSERT_TRUE(common::fileStatus(photo(candidate + "/x.jpg"), lower));
        ASSERT_TRUE(common::fileStatus(photo(candidate + "/X.jpg"), upper));
        if (lower.creationTime == upper.creationTime) folder = candidate;
    }
    ASSERT_FALSE(folder.empty()) << "no two files made within one second";
    index(folder);
    EXPECT_EQ(browser().counts().indexed, 1u);
    EXPECT_EQ(browser().counts().known, 1u);
    EXPECT_EQ(browser().counts().unstored, 0u) << messages_.err() << messages_.console();
    EXPECT_EQ(indexedPaths().size(), 1u);
    expectConsistentCatalogue();
}
