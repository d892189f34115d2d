#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "catalog/album.h"
#include "catalog/month_albums.h"
#include "support/test_support.h"

using catalog::Album;
using catalog::FileEntry;
using catalog::monthAlbumName;
using catalog::monthKey;
using catalog::pictureGuid;

namespace {

// Local-time rules are checked in a fixed zone, given as a POSIX rule so that no zone
// database is needed. Ten hours east of UTC puts late-evening UTC on the next local day.
constexpr const char* kZoneTenEast = "XYZ-10";

class LocalZone {
public:
    explicit LocalZone(const char* zone) : env_(std::make_unique<test_support::ScopedEnv>("TZ", zone)) { tzset(); }
    ~LocalZone() {
        env_.reset();  // TZ first, then the library's view of it
        tzset();
    }

private:
    std::unique_ptr<test_support::ScopedEnv> env_;
};

int32_t localTime(int year, int month, int day, int hour = 12) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_isdst = 0;
    return int32_t(std::mktime(&local));
}

TEST(PictureGuid, HashesTheLowerCasedPathFromTheSeed) {
    struct Case {
        const char* path;
        uint32_t seed;
        uint32_t guid;
    } cases[] = {
        {"a", 0, 0xF28079},
        {"A", 0, 0xF28079},
        {"D:\\Photos\\IMG_0001.JPG", 1104537600, 0x5294C571},
        {"d:\\photos\\img_0001.jpg", 1104537600, 0x5294C571},
    };
    for (const Case& c : cases) EXPECT_EQ(uint32_t(pictureGuid(c.path, c.seed)), c.guid) << c.path;
}

TEST(PictureGuid, LeavesBytesOutsideAsciiLettersAsTheyAre) {
    // "\xC4" (upper-case A umlaut in Latin-1) must not be folded like an ASCII letter.
    EXPECT_NE(pictureGuid("\xC4", 0), pictureGuid("\xE4", 0));
    EXPECT_NE(pictureGuid("[", 0), pictureGuid("{", 0));
}

TEST(FileDates, PictureDateIsTheCreationTimeUnlessItLiesBefore1996InLocalTime) {
    LocalZone zone(kZoneTenEast);
    int32_t modified = localTime(2004, 6, 2);
    struct Case {
        const char* what;
        int32_t created;
        int32_t pictureDate;
    } cases[] = {
        {"created 2003", localTime(2003, 5, 1), localTime(2003, 5, 1)},
        {"created 1995", localTime(1995, 3, 1), modified},
        // 1 January 1996 at 05:00 local is still 1995 in UTC: the rule is local.
        {"created new year 1996", localTime(1996, 1, 1, 5), localTime(1996, 1, 1, 5)},
    };
    for (const Case& c : cases) {
        FileEntry entry;
        entry.setPath("/photos/img.jpg");
        entry.setFileDates(c.created, modified);
        EXPECT_EQ(entry.modificationDate, modified) << c.what;
        EXPECT_EQ(entry.pictureDate, c.pictureDate) << c.what;
        // The guid always starts from the creation time.
        EXPECT_EQ(entry.guid, pictureGuid(entry.path, uint32_t(c.created))) << c.what;
    }
}

TEST(Records, NamesComeFromTheLastPathComponent) {
    struct Case {
        const char* path;
        const char* albumName;
        const char* fileName;
    } cases[] = {
        {"E:\\Pictures\\2004\\Summer", "Summer", "Summer"},
        {"D:\\", "", ""},
        {"/home/anna/Pictures/Rome", "Rome", "Rome"},
        {"/", "", ""},
        {"plain", "plain", ""},  // a picture path without separator has no file name
    };
    for (const Case& c : cases) {
        Album album(c.path, nullptr);
        EXPECT_EQ(album.name, c.albumName) << c.path;
        EXPECT_EQ(album.path, c.path);
        FileEntry entry;
        entry.setPath(c.path);
        EXPECT_EQ(entry.name, c.fileName) << c.path;
    }
}

TEST(Records, FolderAlbumTakesItsParentsId) {
    Album parent("/photos", nullptr);
    parent.albumId = 7;
    Album child("/photos/2004", &parent);
    EXPECT_EQ(child.parentId, 7);
    EXPECT_EQ(parent.parentId, 0);
    EXPECT_FALSE(child.stored);
}

// Month albums borrow pictures; they are cleared before they go so the folder keeps its own.
void releaseMonths(std::map<int, Album*>& months) {
    for (auto& [key, album] : months) {
        album->files.clear();
        delete album;
    }
}

TEST(MonthGrouping, SplitsAtTheLocalYearBoundaryAndSortsByDate) {
    LocalZone zone(kZoneTenEast);
    Album summer("/photos/summer", nullptr);
    Album winter("/photos/winter", nullptr);
    auto addPicture = [](Album& album, int32_t date) {
        FileEntry* entry = new FileEntry(&album);
        entry->pictureDate = date;
        album.files.push_back(entry);
        return entry;
    };
    FileEntry* lateDecember = addPicture(winter, localTime(2004, 12, 31, 22));
    FileEntry* newYear = addPicture(summer, localTime(2005, 1, 1, 6));  // still 2004 in UTC
    FileEntry* earlyDecember = addPicture(summer, localTime(2004, 12, 2));
    FileEntry* lateJanuary = addPicture(winter, localTime(2005, 1, 30));

    std::map<int, Album*> months;
    catalog::groupByMonth({&summer, &winter}, months);

    ASSERT_EQ(months.size(), 2u);
    Album* december = months.begin()->second;
    Album* january = std::next(months.begin())->second;
    EXPECT_EQ(december->name, "December 2004");
    EXPECT_EQ(january->name, "January 2005");
    EXPECT_EQ(december->files, (std::vector<FileEntry*>{earlyDecember, lateDecember}));
    EXPECT_EQ(january->files, (std::vector<FileEntry*>{newYear, lateJanuary}));
    EXPECT_TRUE(december->path.empty());
    EXPECT_FALSE(december->stored);
    releaseMonths(months);
}

TEST(MonthGrouping, KeysOrderMonthsAndNameThem) {
    LocalZone zone(kZoneTenEast);
    int january2004 = monthKey(localTime(2004, 1, 15));
    EXPECT_EQ(january2004, 104 * 12);
    EXPECT_LT(monthKey(localTime(2004, 2, 15)), monthKey(localTime(2005, 1, 15)));
    EXPECT_EQ(monthAlbumName(january2004), "January 2004");
    EXPECT_EQ(monthAlbumName(january2004 + 11), "December 2004");
    EXPECT_EQ(monthAlbumName(january2004 + 12), "January 2005");
}

}  // namespace
