// The library and the month albums: what they hold, and what they tell their observers when.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"
#include "support/memory_albums.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace {

using catalog::Album;
using catalog::AlbumDatabase;
using catalog::FileEntry;
using catalog::Library;
using Strings = std::vector<std::string>;
using test_support::addPicture;
using test_support::localDate;

std::string names(const std::vector<FileEntry*>& pictures) {
    std::string text;
    for (const FileEntry* entry : pictures) text += (text.empty() ? "" : ",") + entry->name;
    return text;
}

// Notes each announcement as a line, with the pictures as they are while it is told: the
// pictures of an added or removed album, those added to and gone from a changed one. It also
// notes whether the list still held the album while it was told.
class Recorder : public catalog::LibraryObserver {
public:
    explicit Recorder(catalog::AlbumList& list) : list_(list) { list_.addObserver(*this); }
    ~Recorder() { list_.removeObserver(*this); }

    void albumAdded(Album& album) override { note("added", album, names(album.files)); }
    void albumChanged(Album& album, const catalog::PictureChanges& changes) override {
        note("changed", album, "+" + names(changes.added) + " -" + names(changes.gone));
    }
    void albumRemoved(Album& album) override { note("removed", album, names(album.files)); }

    Strings lines;
    std::function<void()> during;  // run inside every announcement

private:
    void note(const char* what, const Album& album, const std::string& pictures) {
        const auto& held = list_.albums();
        const bool listed = std::find(held.begin(), held.end(), &album) != held.end();
        lines.push_back(std::string(what) + " " + album.name + " [" + pictures + "]" + (listed ? "" : " unlisted"));
        if (during) during();
    }

    catalog::AlbumList& list_;
};

class LibraryTest : public testing::Test {
protected:
    AlbumDatabase& database() {
        if (!database_) database_ = std::make_unique<AlbumDatabase>(data_.path(), messages_);
        return *database_;
    }
    // An album row with pictures rows, written as indexing writes them, in the order given.
    void writeAlbum(AlbumDatabase& into, int32_t id, const std::string& path,
                    const std::vector<std::pair<std::string, int32_t>>& pictures) {
        Album album(path, nullptr);
        album.albumId = id;
        catalog::Transaction transaction(into);
        for (const auto& [name, date] : pictures) {
            FileEntry entry(&album);
            entry.setPath(path + "/" + name);
            entry.guid = nextGuid_++;
            entry.pictureDate = date;
            into.insertFileEntry(entry);
        }
        into.insertAlbum(album);
    }
    // A folder album made in memory, with pictures of the given names and dates.
    static std::unique_ptr<Album> memoryAlbum(const std::string& name,
                                              const std::vector<std::pair<std::string, int32_t>>& pictures) {
        auto album = std::make_unique<Album>("/photos/" + name, nullptr);
        for (const auto& [file, date] : pictures) addPicture(*album, album->path + "/" + file, date);
        return album;
    }

    test_support::TempDir data_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<AlbumDatabase> database_;
    int32_t nextGuid_ = 1;
};

const int32_t kMarch = localDate(2004, 3, 1);
const int32_t kJune = localDate(2004, 6, 1);
const int32_t kDecember = localDate(2004, 12, 24);
const int32_t kJanuary = localDate(2005, 1, 5);

}  // namespace

TEST_F(LibraryTest, LoadGivesEveryAlbumItsPicturesInDateOrderAsIndexingLeftThem) {
    // Rows in the order the folder listed them; equal dates keep that order.
    writeAlbum(database(), 1, "/photos/summer", {{"c.jpg", kJune}, {"a.jpg", kMarch}, {"b.jpg", kJune}});
    writeAlbum(database(), 2, "/photos/empty", {});
    Library library(database());
    Recorder recorder(library);
    library.load();
    EXPECT_EQ(recorder.lines, (Strings{"added summer [a.jpg,c.jpg,b.jpg]", "added empty []"}));
    ASSERT_EQ(library.albums().size(), 2u);
    EXPECT_EQ(library.album(2), library.albums()[1]);
    EXPECT_EQ(library.album(7), nullptr);
    EXPECT_TRUE(library.albums()[0]->stored);
}

TEST_F(LibraryTest, LoadingAgainFollowsTheAlbumsAnotherProgramWroteOrRemovedMeanwhile) {
    writeAlbum(database(), 1, "/photos/summer", {{"a.jpg", kJune}});
    writeAlbum(database(), 2, "/photos/autumn", {{"c.jpg", kJune}});
    Library library(database());
    library.load();
    {
        AlbumDatabase other(data_.path(), messages_);
        writeAlbum(other, 5, "/photos/winter", {{"b.jpg", kJanuary}});
        ASSERT_TRUE(other.deleteAlbum(2));
    }
    Recorder recorder(library);
    library.load();
    EXPECT_EQ(recorder.lines, (Strings{"removed autumn [c.jpg] unlisted", "added winter [b.jpg]"}));
    EXPECT_EQ(library.albums().size(), 2u);
    EXPECT_EQ(database().takeAlbumId(), 6) << "new albums follow the other program's";
    library.load();
    EXPECT_EQ(recorder.lines.size(), 2u) << "nothing new the third time";
}

// Every announcement comes after the list has changed and while its records are whole; an
// observer that leaves during one is not told any more.
TEST_F(LibraryTest, ChangesAreAnnouncedWhileTheirRecordsAreStillWhole) {
    Library library(database());
    Recorder first(library);
    Recorder second(library);
    Album& summer = library.addAlbum(memoryAlbum("summer", {{"a.jpg", kMarch}, {"b.jpg", kJune}}));
    Album& winter = library.addAlbum(memoryAlbum("winter", {{"c.jpg", kJanuary}}));

    FileEntry* gone = summer.files[0];
    summer.files.erase(summer.files.begin());
    FileEntry* added = addPicture(summer, "/photos/summer/d.jpg", kDecember);
    library.updateAlbum(summer, {{added}, {gone}});
    first.during = [&] { library.removeObserver(second); };
    library.removeAlbums({&winter});

    const Strings expected = {"added summer [a.jpg,b.jpg]", "added winter [c.jpg]", "changed summer [+d.jpg -a.jpg]",
                              "removed winter [c.jpg] unlisted"};
    EXPECT_EQ(first.lines, expected);
    EXPECT_EQ(second.lines, Strings(expected.begin(), expected.end() - 1)) << "gone before the removal was told";
    ASSERT_EQ(library.albums(), std::vector<Album*>{&summer});
    EXPECT_EQ(names(summer.files), "b.jpg,d.jpg");
}

// The month albums follow the library: pictures join and leave their months, a month appears
// with its first picture and goes with its last, each told once per change of the library.
TEST_F(LibraryTest, MonthAlbumsFollowTheLibrary) {
    Library library(database());
    Album& summer = library.addAlbum(memoryAlbum("summer", {{"a.jpg", kJune}, {"b.jpg", kMarch}}));
    catalog::MonthAlbums months(library);
    Recorder recorder(months);
    library.addAlbum(memoryAlbum("before", {{"x.jpg", kJune}}));
    EXPECT_TRUE(recorder.lines.empty()) << "nothing to follow before the months are first asked for";
    ASSERT_EQ(months.albums().size(), 2u);

    Album& winter = library.addAlbum(memoryAlbum("winter", {{"c.jpg", kDecember}, {"d.jpg", kJune}}));
    FileEntry* gone = summer.files[1];
    summer.files.pop_back();
    library.updateAlbum(summer, {{}, {gone}});
    library.removeAlbums({&winter});

    const Strings expected = {
        "changed June 2004 [+d.jpg -]",
        "added December 2004 [c.jpg]",
        "removed March 2004 [] unlisted",
        "changed June 2004 [+ -d.jpg]",
        "removed December 2004 [] unlisted",
    };
    EXPECT_EQ(recorder.lines, expected);
    ASSERT_EQ(months.albums().size(), 1u);
    EXPECT_EQ(months.albums()[0]->name, "June 2004");
    EXPECT_EQ(names(months.albums()[0]->files), "a.jpg,x.jpg");
    EXPECT_EQ(months.find(catalog::monthKey(kJune)), months.albums()[0]);
    EXPECT_EQ(months.find(catalog::monthKey(kMarch)), nullptr);
}
