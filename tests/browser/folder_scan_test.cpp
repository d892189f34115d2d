/*
 * Checks how directory entries are sorted into folders, pictures and the rest, how a folder is
 * listed, and how picture files are read, whole or up to their first scan. The classification
 * cases work on statuses built by hand, while the listing and reading tests use real files in a
 * temporary folder. The reading tests share a fixture: entry() writes a file and records a size
 * that may differ from the real one, the reader fills the entry's buffer, and expectFileData()
 * compares that buffer with what it must hold, so the three have to run in this order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "browser/folder_scan.h"
#include "browser/picture_file.h"
#include "decode/exif/read_exif.h"
#include "browser_test_support.h"

namespace {

using browser::EntryClass;
using catalog::FileEntry;

// The size is only a number in the status, so sizes of 2 GiB can be tested without such a file on
// disk.
common::FileStatus regularFile(int64_t size) {
    common::FileStatus status;
    status.isRegular = true;
    status.size = size;
    return status;
}

common::FileStatus folder() {
    common::FileStatus status;
    status.isDirectory = true;
    return status;
}

}  // namespace

TEST(EntryClassification, JpegFilesFoldersAndTheRest) {
    struct Case {
        const char* name;
        common::FileStatus status;
        EntryClass expected;
    };
    // 511 and 512 bytes pin the lower limit from both sides. The extension counts in any case but
    // only as the last suffix and with its dot, so "archive.jpg.gz" and "jpg" are no pictures. A
    // directory is a folder even when it is named like a picture.
    const Case cases[] = {
        {"IMG_0001.JPG", regularFile(300), EntryClass::TooSmall},
        {"IMG_0001.JPG", regularFile(511), EntryClass::TooSmall},
        {"IMG_0001.JPG", regularFile(512), EntryClass::Picture},
        {"holiday.jpeg", regularFile(4000), EntryClass::Picture},
        {"holiday.JpEg", regularFile(4000), EntryClass::Picture},
        {".jpg", regularFile(4000), EntryClass::Picture},
        {"archive.jpg.gz", regularFile(4000), EntryClass::Other},
        {"jpg", regularFile(4000), EntryClass::Other},
        {"notes.txt", regularFile(4000), EntryClass::Other},
        {"x.jpg", folder(), EntryClass::Folder},
        {"2004", folder(), EntryClass::Folder},
        {"pipe.jpg", common::FileStatus(), EntryClass::Other},
        // The file size is 32-bit, and the padding comes on top of it.
        {"huge.jpg", regularFile(int64_t(1) << 31), EntryClass::Other},
        {"huge.jpg", regularFile(browser::kLargestPictureSize + 1), EntryClass::Other},
        {"big.jpg", regularFile(browser::kLargestPictureSize), EntryClass::Picture},
    };
    for (const Case& c : cases) {
        // Several cases share a name, so the size is needed to tell which one failed.
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.status.size) + " bytes");
        EXPECT_EQ(browser::classifyEntry(c.name, c.status), c.expected);
    }
}

TEST(EntryPaths, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(browser::childPath("/home/ann/Pictures", "a.jpg"), "/home/ann/Pictures/a.jpg");
    // The root already ends in the separator; adding another would give "//a.jpg".
    EXPECT_EQ(browser::childPath("/", "a.jpg"), "/a.jpg");
}

TEST(FolderListing, ListsHiddenEntriesButNotTheFolderOrItsParent) {
    test_support::TempDir folder;
    test_support::writeFile(folder.file(".hidden.jpg"), "x");
    test_support::writeFile(folder.file("b.jpg"), "x");
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);

    // Opened only after all entries exist, since adding one would change the folder's modification
    // time, which is compared below.
    browser::FolderListing listing(folder.path());
    ASSERT_TRUE(listing.isOpen());
    struct stat status;
    ASSERT_EQ(stat(folder.path().c_str(), &status), 0);
    EXPECT_EQ(listing.identity(), (browser::FolderIdentity{uint64_t(status.st_dev), uint64_t(status.st_ino)}));
    EXPECT_EQ(listing.modificationTime(), status.st_mtime);
    std::vector<std::string> names;
    std::string name;
    while (listing.next(name)) names.push_back(name);
    // Directory order is unspecified, so the names are sorted first; the dot sorts before the
    // letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.jpg", "b.jpg", "sub"}));
}

TEST(FolderListing, AFolderThatCannotBeListedIsNotOpen) {
    test_support::TempDir folder;
    test_support::writeFile(folder.file("file"), "x");
    for (const std::string& path : {folder.file("missing"), folder.file("file")}) {
        browser::FolderListing listing(path);
        EXPECT_FALSE(listing.isOpen()) << path;
        std::string name;
        // A caller that loops on next() without asking isOpen() must end at once.
        EXPECT_FALSE(listing.next(name));
    }
}

namespace {

class PictureFileTest : public testing::Test {
protected:
    // An entry recorded with size bytes, for a file that holds the given bytes.
    FileEntry& entry(const browser_test::Bytes& bytes, int32_t size) {
        test_support::writeFile(folder_.file("a.jpg"), bytes);
        entry_.setPath(folder_.file("a.jpg"));
        entry_.fileSize = size;
        return entry_;
    }
    // The file data as it must be: the file's bytes or, when it was not read, zeros, and then
    // end-of-image markers.
    void expectFileData(const browser_test::Bytes& bytes, bool read) const {
        // A fatal failure leaves only this helper, which keeps a null buffer from being read
        // below; the calling test runs on.
        ASSERT_NE(entry_.fileData, nullptr);
        browser_test::Bytes expected = read ? bytes : browser_test::Bytes();
        // Without a read the vector starts empty, so this makes it all zeros, as long as the
        // recorded size and not the file's real one.
        expected.resize(size_t(entry_.fileSize), 0);
        // Each pass adds the two bytes of one marker, hence half the padding size as the count.
        for (int i = 0; i < FileEntry::kFileDataPadding / 2; ++i) expected.insert(expected.end(), {0xFF, 0xD9});
        const uint8_t* data = entry_.fileData.get();
        EXPECT_EQ(browser_test::Bytes(data, data + expected.size()), expected);
    }

    test_support::TempDir folder_;
    FileEntry entry_;
    const browser_test::Bytes bytes_ = browser_test::makeJpeg(32, 32);
};

}  // namespace

TEST_F(PictureFileTest, ReadsTheWholeFileAndPadsIt) {
    browser::readPictureFile(entry(bytes_, int32_t(bytes_.size())));
    expectFileData(bytes_, true);
}

TEST_F(PictureFileTest, AFileShorterThanListedGivesZerosNotStaleMemory) {
    // The buffer of a read that worked, freed, is what the next read of that size most likely
    // gets: whatever is not overwritten must not show the old picture.
    browser::readPictureFile(entry(bytes_, int32_t(bytes_.size())));
    entry_.fileData.reset();
    // The entry still records the full size while the file now holds half of it. Even the half
    // that could be read must not appear in the buffer.
    ASSERT_EQ(truncate(entry_.path.c_str(), off_t(bytes_.size() / 2)), 0);
    browser::readPictureFile(entry_);
    expectFileData(bytes_, false);
}

TEST_F(PictureFileTest, AFileLongerThanListedGivesZeros) {
    // The file has 100 bytes more than recorded; the result is zeros of the recorded length, not a
    // cut-off picture.
    browser::readPictureFile(entry(bytes_, int32_t(bytes_.size()) - 100));
    expectFileData(bytes_, false);
}

TEST_F(PictureFileTest, WhatCannotBeOpenedOrIsNoFileGivesZeros) {
    entry(bytes_, int32_t(bytes_.size()));
    ASSERT_EQ(unlink(entry_.path.c_str()), 0);
    browser::readPictureFile(entry_);
    expectFileData(bytes_, false);

    // Nobody opens this pipe for writing, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(mkfifo(entry_.path.c_str(), 0644), 0);
    browser::readPictureFile(entry_);  // a pipe in the file's place must not stall the reader
    expectFileData(bytes_, false);

    ASSERT_EQ(unlink(entry_.path.c_str()), 0);
    // A directory can be opened read-only, so a successful open alone does not prove that there is
    // a file to read.
    ASSERT_EQ(mkdir(entry_.path.c_str(), 0755), 0);
    browser::readPictureFile(entry_);
    expectFileData(bytes_, false);
}

// The head of a picture holds what the EXIF layer reads, the frame header and the EXIF segment,
// and stops at the first scan: the compressed data after it is not read.
TEST_F(PictureFileTest, AHeadIsReadAsFarAsTheFirstScan) {
    const browser_test::Bytes photo = browser_test::withExifDate(browser_test::makeJpeg(1200, 900, 7), "2005:01:05 14:03:00");
    test_support::writeFile(folder_.file("photo.jpg"), photo);
    std::vector<uint8_t> head;
    ASSERT_TRUE(browser::readPictureHead(folder_.file("photo.jpg"), head));
    ASSERT_LT(head.size(), photo.size() / 2) << "the scan's data stays unread";
    EXPECT_TRUE(std::equal(head.begin(), head.end(), photo.begin()));
    // Parsing both the head and the whole file shows that stopping at the scan loses no EXIF
    // property.
    FileEntry fromHead, fromFile;
    exif::ReadExif(fromHead, head.data(), head.size());
    exif::ReadExif(fromFile, photo.data(), photo.size());
    EXPECT_EQ(fromHead.width, 1200);
    EXPECT_EQ(fromHead.height, 900);
    EXPECT_EQ(fromHead.pictureDate, browser_test::localTime("2005:01:05 14:03:00"));
    EXPECT_EQ(fromHead.exifProperties.size(), fromFile.exifProperties.size());

    test_support::writeFile(folder_.file("text.jpg"), std::string(1000, 'x'));
    EXPECT_TRUE(browser::readPictureHead(folder_.file("text.jpg"), head));
    // The vector still held the photo's head from the call above, so this also shows that old
    // contents are cleared. Being readable but no JPEG counts as success, unlike the refusals
    // below.
    EXPECT_TRUE(head.empty()) << "no JPEG, no head";
    ASSERT_EQ(mkfifo(folder_.file("pipe.jpg").c_str(), 0644), 0);
    EXPECT_FALSE(browser::readPictureHead(folder_.file("pipe.jpg"), head)) << "a pipe is refused, not waited on";
    EXPECT_FALSE(browser::readPictureHead(folder_.path(), head));
    EXPECT_FALSE(browser::readPictureHead(folder_.file("missing.jpg"), head));
}

TEST_F(PictureFileTest, AFileWithoutReadPermissionGivesZeros) {
    // Root may read files whatever their mode, so the denial tested here would not occur.
    SKIP_AS_ROOT();
    entry(bytes_, int32_t(bytes_.size()));
    ASSERT_EQ(chmod(entry_.path.c_str(), 0), 0);
    browser::readPictureFile(entry_);
    expectFileData(bytes_, false);
}
