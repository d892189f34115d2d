// Walking the library's albums again: what their folders gained, changed and lost comes into
// the same albums and out of the catalogue, and an unchanged library is neither read nor written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "browser_test_support.h"

namespace {

using browser_test::IndexingTest;
using catalog::AlbumDatabase;
using catalog::FileEntry;
using Strings = std::vector<std::string>;

class RefreshTest : public IndexingTest {
protected:
    // Gives a file another modification time, as an edit in place would.
    void touch(const std::string& relative, time_t seconds) const {
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(photo(relative).c_str(), times), 0);
    }
    Strings albumRows() { return query("SELECT albumId, parentId, path FROM albums ORDER BY albumId"); }
    Strings names(const catalog::Album& album) const {
        Strings found;
        for (const FileEntry* entry : album.files) found.push_back(entry->name);
        return found;
    }
    // The catalogue refreshed by another program (the companion) while the library stays loaded.
    browser::BrowseCounts refreshAsAnotherProgram() {
        test_support::CatalogueCapture ignored;
        AlbumDatabase other(data_.path(), ignored);
        catalog::Library otherLibrary(other);
        browser::Browser otherBrowser(otherLibrary);
        otherBrowser.refresh(callback_);
        return otherBrowser.counts();
    }
    // edited.jpg edited in place and replaced.jpg replaced by a new file of its name, then the
    // library refreshed, which indexes both again.
    void editAndReplace() {
        // The new file is born a second later: another guid.
        sleep(1);
        write("edited.jpg", browser_test::makeJpeg(64, 48, 3, true));
        touch("edited.jpg", 1500000000);
        ASSERT_EQ(unlink(photo("replaced.jpg").c_str()), 0);
        writeJpeg("replaced.jpg", 4);
        browser().refresh(callback_);
        ASSERT_EQ(browser().counts().changed, 2u);
    }
    // Another program's library on the catalogue, loaded from it, for the changes it makes
    // while this one stays loaded.
    void asAnotherProgram(const std::function<void(catalog::Library&)>& changes) {
        test_support::CatalogueCapture ignored;
        AlbumDatabase other(data_.path(), ignored);
        catalog::Library otherLibrary(other);
        otherLibrary.load();
        changes(otherLibrary);
    }
    std::string thumbnailOf(const std::string& relative) {
        const Strings rows = query("SELECT hex(thumbnail) FROM thumbnails JOIN fileEntries USING (guid) WHERE path = '" +
                                   photo(relative) + "'");
        return rows.empty() ? std::string() : rows[0];
    }
};

}  // namespace

TEST_F(RefreshTest, NewChangedAndGoneFilesComeIntoAndOutOfTheSameAlbum) {
    makeFolder("sub");
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "sub/d.jpg"}) writeJpeg(name, 1);
    index();
    const Strings albumsBefore = albumRows();
    const std::string oldThumbnail = thumbnailOf("b.jpg");
    const size_t readsBefore = reads_.count();

    writeJpeg("e.jpg", 5);
    write("b.jpg", browser_test::makeJpeg(64, 48, 9, true));  // another picture in the same file
    touch("b.jpg", 1500000000);
    ASSERT_EQ(unlink(photo("c.jpg").c_str()), 0);
    browser().refresh(callback_);

    const browser::BrowseCounts& counts = browser().counts();
    EXPECT_EQ(browser::refreshSummary(counts), "Refreshed 2 albums: 1 new, 1 changed, 1 gone");
    EXPECT_EQ(counts.known, 2u) << "a.jpg and sub/d.jpg, unchanged";
    const Strings reads = reads_.paths();
    EXPECT_EQ(Strings(reads.begin() + std::ptrdiff_t(readsBefore), reads.end()),
              (Strings{photo("b.jpg"), photo("e.jpg")})) << "only the new and the changed file are read";
    EXPECT_EQ(albumRows(), albumsBefore) << "the same albums, with the same ids";
    EXPECT_EQ(indexedPaths(), (Strings{photo("a.jpg"), photo("b.jpg"), photo("e.jpg"), photo("sub/d.jpg")}));
    EXPECT_EQ(query("SELECT DISTINCT albumId FROM fileEntries WHERE path NOT LIKE '%/sub/%'"), Strings{"1"});
    EXPECT_NE(thumbnailOf("b.jpg"), oldThumbnail) << "the changed picture has its new thumbnail";
    EXPECT_EQ(query("SELECT modificationDate FROM fileEntries WHERE path = '" + photo("b.jpg") + "'"),
              Strings{"1500000000"});
    ASSERT_EQ(library().albums().size(), 2u);
    Strings shown = names(*library().album(1));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Strings{"a.jpg", "b.jpg", "e.jpg"}));
    expectConsistentCatalogue();
}

// Nothing of an unchanged library is read, and nothing written: no transaction, no journal.
TEST_F(RefreshTest, AnUnchangedLibraryIsNeitherReadNorWritten) {
    makeFolder("sub");
    writeJpeg("a.jpg", 1);
    writeJpeg("sub/b.jpg", 2);
    index();
    closeCatalogue();
    const std::string file = data_.file(AlbumDatabase::kFileName);
    const std::vector<uint8_t> before = test_support::readFile(file);
    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    const timespec written = status.st_mtim;
    const size_t readsBefore = reads_.count();

    browser().refresh(callback_);
    EXPECT_EQ(browser::refreshSummary(browser().counts()), "Nothing changed");
    EXPECT_EQ(reads_.count(), readsBefore);
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
    closeCatalogue();
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_TRUE(status.st_mtim.tv_sec == written.tv_sec && status.st_mtim.tv_nsec == written.tv_nsec);
    EXPECT_EQ(test_support::readFile(file), before);
}

TEST_F(RefreshTest, FoldersThatComeAndGoBecomeAndStopBeingAlbums) {
    makeFolder("sub");
    makeFolder("sub/deeper");
    writeJpeg("a.jpg", 1);
    writeJpeg("sub/b.jpg", 2);
    writeJpeg("sub/deeper/c.jpg", 3);
    index();
    std::filesystem::remove_all(photo("sub"));
    makeFolder("new");
    writeJpeg("new/d.jpg", 4);
    browser().refresh(callback_);

    const browser::BrowseCounts& counts = browser().counts();
    EXPECT_EQ(counts.goneAlbums, 2u);
    EXPECT_EQ(counts.newAlbums, 1u);
    EXPECT_EQ(browser::refreshSummary(counts), "Refreshed 2 albums: 1 new, 0 changed, 2 gone");
    EXPECT_EQ(albumRows(), (Strings{"1\t0\t" + photos_.path(), "4\t1\t" + photo("new")}));
    EXPECT_EQ(indexedPaths(), (Strings{photo("a.jpg"), photo("new/d.jpg")}));
    EXPECT_EQ(library().albums().size(), 2u);
    expectConsistentCatalogue();
}

// A folder added on its own, then the folder above it: the first becomes the second's
// sub-album, as if they had been added together; a folder inside an album adds to that album.
TEST_F(RefreshTest, AlbumsFallIntoPlaceWhateverOrderTheirFoldersWereAddedIn) {
    makeFolder("sub");
    writeJpeg("sub/b.jpg", 2);
    writeJpeg("a.jpg", 1);
    index("sub");
    index();
    EXPECT_EQ(browser().counts().movedAlbums, 1u);
    EXPECT_EQ(albumRows(), (Strings{"1\t2\t" + photo("sub"), "2\t0\t" + photos_.path()}));
    EXPECT_EQ(library().album(1)->parentId, 2);

    makeFolder("sub/inner");
    writeJpeg("sub/inner/c.jpg", 3);
    index("sub/inner");
    EXPECT_EQ(albumRows().back(), "3\t1\t" + photo("sub/inner")) << "below the album it lies in";
    EXPECT_EQ(browser().counts().newAlbums, 1u);
    expectConsistentCatalogue();
}

// An earlier version made a second album of a folder added again, splitting the pictures of an
// interrupted indexing between them, and a copy of each subfolder's album below it: a refresh
// makes each folder one album again, without reading a picture.
TEST_F(RefreshTest, AlbumsOfOneFolderBecomeOne) {
    makeFolder("sub");
    writeJpeg("a.jpg", 1);
    writeJpeg("b.jpg", 2);
    writeJpeg("sub/c.jpg", 3);
    index();
    closeCatalogue();
    query("INSERT INTO albums VALUES (3, 0, '" + photos_.path() + "', 'photos', 0)");
    query("UPDATE fileEntries SET albumId = 3 WHERE path = '" + photo("b.jpg") + "'");
    query("INSERT INTO albums VALUES (4, 3, '" + photo("sub") + "', 'sub', 0)");
    const size_t readsBefore = reads_.count();
    library().load();
    ASSERT_EQ(library().albums().size(), 4u);

    browser().refresh(callback_);
    EXPECT_EQ(albumRows(), (Strings{"1\t0\t" + photos_.path(), "2\t1\t" + photo("sub")}));
    EXPECT_EQ(query("SELECT albumId FROM fileEntries ORDER BY path"), (Strings{"1", "1", "2"}));
    EXPECT_EQ(browser().counts().goneAlbums, 2u);
    EXPECT_EQ(reads_.count(), readsBefore) << "the pictures only change album";
    ASSERT_EQ(library().albums().size(), 2u);
    Strings shown = names(*library().album(1));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Strings{"a.jpg", "b.jpg"}));
    expectConsistentCatalogue();
}

// Pictures another program indexed into an album while the library was loaded join it at the
// next refresh, from their rows: they are not read again.
TEST_F(RefreshTest, PicturesAnotherProgramIndexedJoinFromTheirRows) {
    writeJpeg("a.jpg", 1);
    index();
    writeJpeg("b.jpg", 2);
    ASSERT_EQ(refreshAsAnotherProgram().indexed, 1u);
    const size_t readsBefore = reads_.count();
    browser().refresh(callback_);
    EXPECT_EQ(reads_.count(), readsBefore);
    EXPECT_EQ(browser().counts().indexed, 0u);
    Strings shown = names(*library().album(1));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Strings{"a.jpg", "b.jpg"}));
    EXPECT_EQ(library().album(1)->files.size(), 2u);
    expectConsistentCatalogue();
}

// A picture edited in place, or replaced by a new file of its name, keeps its rating and tags.
TEST_F(RefreshTest, AnEditedPictureKeepsItsRatingAndTags) {
    writeJpeg("edited.jpg", 1);
    writeJpeg("replaced.jpg", 2);
    index();
    const int32_t tag = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_NE(tag, 0);
    std::vector<FileEntry*> pictures = library().album(1)->files;
    ASSERT_TRUE(library().tagPictures(tag, pictures));
    ASSERT_TRUE(library().ratePictures(pictures, 4));
    editAndReplace();

    closeCatalogue();
    library().load();
    ASSERT_EQ(library().album(1)->files.size(), 2u);
    for (const FileEntry* entry : library().album(1)->files) {
        EXPECT_EQ(entry->rating(), 4) << entry->name;
        EXPECT_TRUE(entry->carries(tag)) << entry->name;
    }
    expectConsistentCatalogue();
}

// A renamed folder and a file moved to another album: their pictures keep what the user gave
// them, and the original beside a copy of it keeps them; the copy starts afresh.
TEST_F(RefreshTest, MovedPicturesKeepTheirRatingAndTags) {
    makeFolder("trip");
    makeFolder("other");
    writeJpeg("trip/a.jpg", 1);
    writeJpeg("trip/b.jpg", 2);
    writeJpeg("other/c.jpg", 3);
    writeJpeg("d.jpg", 4);
    touch("d.jpg", 1500000000);
    writeJpeg("e.jpg", 5);
    index();
    const int32_t tag = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_NE(tag, 0);
    std::vector<FileEntry*> pictures;
    for (const catalog::Album* album : library().albums())
        pictures.insert(pictures.end(), album->files.begin(), album->files.end());
    ASSERT_EQ(pictures.size(), 5u);
    ASSERT_TRUE(library().tagPictures(tag, pictures));
    ASSERT_TRUE(library().ratePictures(pictures, 4));
    std::filesystem::rename(photo("trip"), photo("Paris 2019"));
    std::filesystem::copy_file(photo("d.jpg"), photo("other/d.jpg"));
    touch("other/d.jpg", 1500000000);
    std::filesystem::rename(photo("other/c.jpg"), photo("c.jpg"));
    // Out of a folder the walk has passed when it comes to the new one.
    makeFolder("new");
    std::filesystem::rename(photo("e.jpg"), photo("new/e.jpg"));
    browser().refresh(callback_);

    for (int pass = 0; pass < 2; ++pass) {
        std::map<std::string, const FileEntry*> byPath;
        for (const catalog::Album* album : library().albums())
            for (const FileEntry* entry : album->files) byPath[entry->path] = entry;
        ASSERT_EQ(byPath.size(), 6u);
        for (const char* kept : {"Paris 2019/a.jpg", "Paris 2019/b.jpg", "c.jpg", "d.jpg", "new/e.jpg"}) {
            ASSERT_TRUE(byPath.count(photo(kept))) << kept;
            EXPECT_EQ(byPath[photo(kept)]->rating(), 4) << kept;
            EXPECT_TRUE(byPath[photo(kept)]->carries(tag)) << kept;
        }
        ASSERT_TRUE(byPath.count(photo("other/d.jpg")));
        EXPECT_EQ(byPath[photo("other/d.jpg")]->rating(), 0);
        EXPECT_FALSE(byPath[photo("other/d.jpg")]->carries(tag));
        // What the catalogue keeps: the same after a restart.
        closeCatalogue();
        library().load();
    }
    EXPECT_EQ(library().picturesTagged(tag).size(), 5u);
    expectConsistentCatalogue();
}

// A mark of a tag the catalogue no longer holds (left by another program) goes quietly when its
// picture is indexed again or found moved: the refresh is written whole.
TEST_F(RefreshTest, AMarkOfAGoneTagDoesNotStopARefresh) {
    writeJpeg("edited.jpg", 1);
    writeJpeg("replaced.jpg", 2);
    writeJpeg("moving.jpg", 3);
    index();
    const int32_t tag = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_TRUE(library().tagPictures(tag, library().album(1)->files));
    query("INSERT INTO pictureTags SELECT guid, 999 FROM fileEntries");
    makeFolder("moved");
    std::filesystem::rename(photo("moving.jpg"), photo("moved/moving.jpg"));
    editAndReplace();
    EXPECT_EQ(browser().storeFailure(), nullptr);
    EXPECT_EQ(browser::refreshSummary(browser().counts()), "Refreshed 2 albums: 1 new, 2 changed, 1 gone");
    closeCatalogue();
    library().load();
    EXPECT_EQ(library().picturesTagged(tag).size(), 3u);
    expectConsistentCatalogue();
}

// A pipe named like a picture, an entry that vanished, a folder that cannot be listed: each is
// counted and named with its reason, and the walk goes on.
TEST_F(RefreshTest, WhatCannotBeReadIsCountedAndNamed) {
    writeJpeg("a.jpg", 1);
    ASSERT_EQ(mkfifo(photo("pipe.jpg").c_str(), 0644), 0);
    ASSERT_EQ(symlink(photo("nowhere.jpg").c_str(), photo("gone.jpg").c_str()), 0);
    makeFolder("closed");
    writeJpeg("closed/x.jpg", 2);
    const bool asRoot = geteuid() == 0;
    if (!asRoot) {
        ASSERT_EQ(chmod(photo("closed").c_str(), 0), 0);
    }
    index();
    if (!asRoot) chmod(photo("closed").c_str(), 0755);

    Strings named;
    for (const browser::PictureFailure& failure : browser().failures()) named.push_back(failure.path + ": " + failure.reason);
    std::sort(named.begin(), named.end());
    Strings expected = {photo("gone.jpg") + ": No such file or directory", photo("pipe.jpg") + ": not a regular file"};
    if (!asRoot) expected.insert(expected.begin(), photo("closed") + ": Permission denied");
    EXPECT_EQ(named, expected);
    EXPECT_EQ(browser().counts().unreadable, uint32_t(expected.size()));
    EXPECT_EQ(browser().counts().indexed, asRoot ? 2u : 1u) << "the walk went on";
}

// A refresh cut short (the window closed) leaves the edited pictures it did not reach as they
// were: in their album, with their rows, rating and tags, to be indexed again by the next one.
TEST_F(RefreshTest, EditedPicturesAnInterruptedRefreshDidNotReachKeepTheirRowsRatingAndTags) {
    const Strings files = {"a.jpg", "b.jpg", "c.jpg"};
    for (size_t i = 0; i < files.size(); ++i) writeJpeg(files[i], uint32_t(i + 1));
    index();
    const int32_t tag = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_NE(tag, 0);
    ASSERT_TRUE(library().tagPictures(tag, library().album(1)->files));
    ASSERT_TRUE(library().ratePictures(library().album(1)->files, 3));
    for (size_t i = 0; i < files.size(); ++i) {
        write(files[i], browser_test::makeJpeg(64, 48, uint32_t(i + 7), true));
        touch(files[i], 1500000000);
    }
    callback_.onProgress = [this](catalog::Album&, uint32_t) { browser().cancel(); };
    browser().refresh(callback_);
    callback_.onProgress = nullptr;
    ASSERT_EQ(browser().counts().changed, 1u) << "the refresh ended after the first picture";
    EXPECT_EQ(library().album(1)->files.size(), files.size());
    EXPECT_EQ(indexedPaths(), (Strings{photo("a.jpg"), photo("b.jpg"), photo("c.jpg")}));
    expectConsistentCatalogue();

    browser().refresh(callback_);
    EXPECT_EQ(browser().counts().changed, 2u) << "the next refresh takes the other two";
    closeCatalogue();
    library().load();
    ASSERT_EQ(library().album(1)->files.size(), files.size());
    for (const FileEntry* entry : library().album(1)->files) {
        EXPECT_EQ(entry->rating(), 3) << entry->name;
        EXPECT_TRUE(entry->carries(tag)) << entry->name;
        EXPECT_EQ(entry->modificationDate, 1500000000) << entry->name;
    }
    expectConsistentCatalogue();
}

// An earlier version wrote an album's row after its pictures' commit, each picture's thumbnail
// after its row, each in a statement of its own: stopped in between, it left pictures without
// their album, or a thumbnail without its picture. Such a picture counts as known and so was
// never shown again; added again, the folder now gets it back.
TEST_F(RefreshTest, PicturesAnEarlierVersionLeftHalfWrittenComeBackWhenTheirFolderIsAddedAgain) {
    struct Case {
        const char* left;
        const char* damage;
    };
    const Case cases[] = {
        {"pictures without their album", "DELETE FROM albums"},
        {"a thumbnail without its picture", "DELETE FROM fileEntries WHERE path LIKE '%/b.jpg'"},
    };
    writeJpeg("a.jpg", 1);
    writeJpeg("b.jpg", 2);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.left);
        closeCatalogue();
        std::filesystem::remove(data_.file(AlbumDatabase::kFileName));
        index();
        closeCatalogue();
        query(each.damage);
        index();
        ASSERT_EQ(library().albums().size(), 1u);
        Strings shown = names(*library().albums()[0]);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (Strings{"a.jpg", "b.jpg"}));
        EXPECT_EQ(indexedPaths(), (Strings{photo("a.jpg"), photo("b.jpg")}));
        expectConsistentCatalogue();
        closeCatalogue();
        library().load();
        ASSERT_EQ(library().albums().size(), 1u);
        EXPECT_EQ(library().albums()[0]->files.size(), 2u) << "after a restart too";
    }
}

// Another program took every album out of the catalogue while the library was loaded: the next
// refresh lets them go too, rather than walking them again and writing pictures of albums gone.
TEST_F(RefreshTest, AlbumsAnotherProgramRemovedLeaveEvenWhenNoneIsLeft) {
    writeJpeg("a.jpg", 1);
    index();
    {
        test_support::CatalogueCapture ignored;
        AlbumDatabase other(data_.path(), ignored);
        catalog::Library otherLibrary(other);
        otherLibrary.load();
        ASSERT_TRUE(otherLibrary.removeFromCatalogue(*otherLibrary.album(1)));
    }
    writeJpeg("b.jpg", 2);
    browser().refresh(callback_);
    EXPECT_TRUE(library().albums().empty());
    EXPECT_EQ(indexedPaths(), Strings{});
    expectConsistentCatalogue();
}

// Files replaced by new ones of their names, which another program indexed first: the library
// takes that program's rows for them, and the summary counts only what this refresh indexed.
TEST_F(RefreshTest, ReplacedFilesAnotherProgramIndexedFirstAreTakenNotCounted) {
    writeJpeg("a.jpg", 1);
    writeJpeg("b.jpg", 2);
    index();
    sleep(1);  // born a second later: other guids
    for (const char* name : {"a.jpg", "b.jpg"}) {
        ASSERT_EQ(unlink(photo(name).c_str()), 0);
        writeJpeg(name, 3);
    }
    ASSERT_EQ(refreshAsAnotherProgram().changed, 2u);
    writeJpeg("c.jpg", 4);
    browser().refresh(callback_);
    EXPECT_EQ(browser::refreshSummary(browser().counts()), "Refreshed 1 album: 1 new, 0 changed, 0 gone");
    Strings shown = names(*library().album(1));
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (Strings{"a.jpg", "b.jpg", "c.jpg"}));
    expectConsistentCatalogue();
}

// What another program (the companion) did to an edited picture's rating and tags while the
// library was loaded is what the picture keeps when the refresh indexes it again: the catalogue's
// rating and marks, not the ones this program loaded at its start.
TEST_F(RefreshTest, AnEditedPictureKeepsTheRatingAndTagsAnotherProgramGaveItMeanwhile) {
    writeJpeg("edited.jpg", 1);
    writeJpeg("replaced.jpg", 2);
    index();
    const int32_t holidays = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_NE(holidays, 0);
    ASSERT_TRUE(library().tagPictures(holidays, library().album(1)->files));
    ASSERT_TRUE(library().ratePictures(library().album(1)->files, 4));
    int32_t family = 0;
    asAnotherProgram([&](catalog::Library& other) {
        const std::vector<FileEntry*> pictures = other.album(1)->files;
        family = other.addTag(catalog::Tag::kTopId, "Family", false);
        ASSERT_NE(family, 0);
        ASSERT_TRUE(other.tagPictures(family, pictures));
        ASSERT_TRUE(other.untagPictures(holidays, pictures));
        ASSERT_TRUE(other.ratePictures(pictures, 2));
    });
    editAndReplace();
    for (const FileEntry* entry : library().album(1)->files) {
        EXPECT_EQ(entry->rating(), 2) << entry->name;
        EXPECT_FALSE(entry->carries(holidays)) << entry->name;
    }

    closeCatalogue();
    library().load();
    ASSERT_EQ(library().album(1)->files.size(), 2u);
    for (const FileEntry* entry : library().album(1)->files) {
        EXPECT_EQ(entry->rating(), 2) << entry->name;
        EXPECT_TRUE(entry->carries(family)) << entry->name;
        EXPECT_FALSE(entry->carries(holidays)) << entry->name;
    }
    expectConsistentCatalogue();
}

// A replaced picture that another program indexed first is taken from its row with the marks
// the catalogue holds for it, as it would be at the next start.
TEST_F(RefreshTest, AReplacedPictureAnotherProgramIndexedFirstComesWithItsTags) {
    writeJpeg("a.jpg", 1);
    index();
    const int32_t holidays = library().addTag(catalog::Tag::kTopId, "Holidays", false);
    ASSERT_TRUE(library().tagPictures(holidays, library().album(1)->files));
    sleep(1);  // born a second later: another guid
    ASSERT_EQ(unlink(photo("a.jpg").c_str()), 0);
    writeJpeg("a.jpg", 3);
    ASSERT_EQ(refreshAsAnotherProgram().changed, 1u);
    browser().refresh(callback_);
    ASSERT_EQ(library().album(1)->files.size(), 1u);
    EXPECT_TRUE(library().album(1)->files[0]->carries(holidays));
    EXPECT_EQ(library().picturesTagged(holidays), library().album(1)->files);
}
