// Tags and ratings kept in the catalogue: the tags tree, the schema step that adds its tables to
// a catalogue of the file format, and the library's changes with their announcements.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"
#include "catalog/schema_steps.h"
#include "catalog/tag_tree.h"
#include "common/paths.h"
#include "old_catalogue.h"
#include "support/catalogue_capture.h"
#include "support/test_support.h"

namespace {

using catalog::AlbumDatabase;
using catalog::FileEntry;
using catalog::Library;
using catalog::parseTagPath;
using catalog::Tag;
using catalog::TagTree;
using Strings = std::vector<std::string>;
using test_support::queryRows;

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
}

std::string pathOf(const TagTree& tree, int32_t id) { return catalog::tagPathText(tree.path(id)); }

// The paths of the items in tree order, groups marked with a trailing '/'.
std::string outline(const TagTree& tree) {
    std::string text;
    for (const Tag* tag : tree.inTreeOrder()) text += pathOf(tree, tag->id) + (tag->group ? "/ " : " ");
    return text;
}

// Notes the finer announcements of a list: pictures changed, by name, and the tree changed.
class TagRecorder : public catalog::LibraryObserver {
public:
    explicit TagRecorder(catalog::AlbumList& list) : list_(list) { list_.addObserver(*this); }
    ~TagRecorder() { list_.removeObserver(*this); }
    void picturesChanged(const std::vector<FileEntry*>& pictures) override {
        std::string line = "pictures";
        for (const FileEntry* entry : pictures) line += " " + entry->name;
        lines.push_back(line);
    }
    void tagsChanged() override { lines.push_back("tags"); }
    Strings lines;

private:
    catalog::AlbumList& list_;
};

class TagsTest : public ::testing::Test {
protected:
    std::string file() const { return data_.file(AlbumDatabase::kFileName); }

    // A catalogue file as a program without tags left it.
    void writeOldCatalogue() { ASSERT_TRUE(catalog_test::writeFileFormatCatalogue(file())); }
    Library& open() {
        library_.reset();
        database_ = std::make_unique<AlbumDatabase>(data_.path(), messages_);
        library_ = std::make_unique<Library>(*database_);
        library_->load();
        return *library_;
    }
    FileEntry& picture(const std::string& name) {
        for (catalog::Album* album : library_->albums())
            for (FileEntry* entry : album->files)
                if (entry->name == name) return *entry;
        throw std::runtime_error("no picture " + name);
    }
    std::string marks() { return joined(queryRows(file(), "SELECT guid, tagId FROM pictureTags ORDER BY guid, tagId;")); }

    test_support::TempDir data_;
    test_support::CatalogueCapture messages_;
    std::unique_ptr<AlbumDatabase> database_;
    std::unique_ptr<Library> library_;
};

}  // namespace

// The names of a path must come back as they were, whatever they hold, so that a listing can be
// fed back to the companion.
TEST(TagPaths, TextsReadBackAsTheNamesTheyWereMadeFrom) {
    const std::vector<std::pair<Strings, std::string>> cases = {
        {{"People", "Alice"}, "People/Alice"},
        {{"Beach"}, "Beach"},
        {{"AC/DC", "back\\slash"}, "AC\\/DC/back\\\\slash"},
        {{"Smith, John", "tab\there", "two\nlines\r"}, "Smith\\, John/tab\\there/two\\nlines\\r"},
    };
    for (const auto& [names, text] : cases) {
        EXPECT_EQ(catalog::tagPathText(names), text);
        Strings read;
        EXPECT_TRUE(parseTagPath(text, read)) << text;
        EXPECT_EQ(read, names) << text;
    }
    Strings read;
    EXPECT_TRUE(parseTagPath("Smith, John", read)) << "a plain comma is a comma";
    EXPECT_EQ(read, Strings{"Smith, John"});
    for (const char* bad : {"", "People/", "/Alice", "People//Alice", "trailing\\", "odd\\x"})
        EXPECT_FALSE(parseTagPath(bad, read)) << bad;
}

TEST(TagTreeOrder, SiblingsFollowTheirPositionsAndADamagedTreeShowsWhatIsReached) {
    const TagTree tree({
        {3, 0, 1, "Places", true},
        {1, 0, 0, "People", true},
        {5, 1, 1, "Bob", false},
        {4, 1, 0, "Alice", false},
        {6, 4, 0, "Holiday", false},
        {7, 99, 0, "orphan", false},  // its parent is gone
        {8, 9, 0, "loop a", false},   // 8 and 9 hold each other
        {9, 8, 0, "loop b", false},
    });
    EXPECT_EQ(outline(tree), "People/ People/Alice People/Alice/Holiday People/Bob Places/ ");
    EXPECT_EQ(tree.withItemsBelow(1), (std::vector<int32_t>{1, 4, 5, 6}));
    EXPECT_EQ(tree.withItemsBelow(8), (std::vector<int32_t>{8, 9}));
    EXPECT_TRUE(tree.path(7).empty());
    EXPECT_TRUE(tree.path(8).empty());
    EXPECT_EQ(tree.findPath({"People", "Alice", "Holiday"})->id, 6);
    EXPECT_EQ(tree.findPath({"People", "Holiday"}), nullptr);
    EXPECT_EQ(tree.sortedInTreeOrder({3, 7, 6, 1}), (std::vector<int32_t>{1, 6, 3}));
    EXPECT_EQ(tree.nextPosition(1), 2);
    EXPECT_EQ(tree.nextPosition(6), 0);
}

// A catalogue of a program without tags opens, keeps every row and gains the tag tables with the
// two first groups; opening it again changes nothing.
TEST_F(TagsTest, AnOldCatalogueGainsTheTagTablesAndKeepsWorking) {
    writeOldCatalogue();
    Library& library = open();
    EXPECT_EQ(joined(queryRows(file(), "PRAGMA user_version;")),
              std::to_string(catalog::schema_steps::latestVersion()) + "\n");
    EXPECT_EQ(outline(library.tags()), "People/ Places/ ");
    ASSERT_EQ(library.albums().size(), 1u);
    EXPECT_EQ(library.albums()[0]->files.size(), 2u);
    EXPECT_EQ(picture("b.jpg").ranking, 77) << "the column keeps what it held";
    EXPECT_EQ(picture("b.jpg").rating(), 0) << "but no rating shows for a number outside 0 to 5";
    EXPECT_EQ(joined(queryRows(file(), "PRAGMA page_size;")), "8192\n");

    const int32_t alice = library.makeTagPath({"People", "Alice"});
    ASSERT_NE(alice, 0);
    EXPECT_TRUE(library.tagPictures(alice, {&picture("a.jpg")}));
    const std::string schema = joined(queryRows(file(), "SELECT sql FROM sqlite_master ORDER BY name;"));
    open();
    EXPECT_EQ(joined(queryRows(file(), "SELECT sql FROM sqlite_master ORDER BY name;")), schema);
    EXPECT_EQ(outline(library_->tags()), "People/ People/Alice Places/ ") << "no second People and Places";
    EXPECT_EQ(picture("a.jpg").tags, std::vector<int32_t>{alice});
    EXPECT_EQ(messages_.console(), "");
}

TEST_F(TagsTest, ATreeTheUserEmptiedStaysEmpty) {
    Library& library = open();
    for (const Tag* tag : library.tags().children(Tag::kTopId)) ASSERT_TRUE(library.deleteTag(tag->id));
    open();
    EXPECT_TRUE(library_->tags().empty());
}

// A read-only catalogue of the file format is not changed at all; it is listed without tags and
// every change of tags or ratings is refused.
TEST_F(TagsTest, AReadOnlyOldCatalogueIsListedWithoutTagsAndRefusesChanges) {
    writeOldCatalogue();
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    if (access(file().c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user who may write any file";
    Library& library = open();
    EXPECT_EQ(joined(queryRows(file(), "PRAGMA user_version;")), "0\n");
    EXPECT_TRUE(library.tags().empty());
    EXPECT_EQ(library.albums()[0]->files.size(), 2u);
    EXPECT_EQ(library.makeTagPath({"People"}), 0);
    EXPECT_FALSE(library.ratePictures({&picture("a.jpg")}, 4));
    EXPECT_EQ(picture("a.jpg").ranking, 0);
}

// Tags made, put on pictures, renamed and deleted are in the catalogue after a restart; a group
// goes with everything below it and with their marks.
TEST_F(TagsTest, TagsAndRatingsLastThroughARestart) {
    writeOldCatalogue();
    Library& library = open();
    const int32_t people = library.tags().findPath({"People"})->id;
    const int32_t alice = library.addTag(people, "New Tag", false);
    const int32_t holiday = library.makeTagPath({"Places", "Italy", "Rome"});
    const int32_t family = library.makeTagPath({"People", "Family", "Bob"});
    ASSERT_TRUE(alice && holiday && family);
    EXPECT_TRUE(library.renameTag(alice, "Alice"));
    EXPECT_TRUE(library.tagPictures(alice, {&picture("a.jpg"), &picture("b.jpg"), &picture("a.jpg")}));
    EXPECT_TRUE(library.tagPictures(holiday, {&picture("b.jpg")}));
    EXPECT_TRUE(library.tagPictures(family, {&picture("a.jpg")}));
    EXPECT_TRUE(library.untagPictures(alice, {&picture("b.jpg")}));
    EXPECT_TRUE(library.ratePictures({&picture("a.jpg"), &picture("b.jpg")}, 4));
    EXPECT_TRUE(library.ratePictures({&picture("b.jpg")}, 0));
    EXPECT_TRUE(library.deleteTag(library.tags().findPath({"People", "Family"})->id));

    open();
    const TagTree& tree = library_->tags();
    EXPECT_EQ(outline(tree), "People/ People/Alice Places/ Places/Italy/ Places/Italy/Rome ");
    EXPECT_EQ(picture("a.jpg").tags, std::vector<int32_t>{alice}) << "Bob went with Family";
    EXPECT_EQ(picture("b.jpg").tags, std::vector<int32_t>{holiday});
    EXPECT_EQ(picture("a.jpg").rating(), 4);
    EXPECT_EQ(picture("b.jpg").rating(), 0);
    EXPECT_EQ(joined(queryRows(file(), "SELECT guid, ranking FROM fileEntries ORDER BY guid;")), "11\t4\n12\t0\n");
    EXPECT_EQ(marks(), "11\t" + std::to_string(alice) + "\n12\t" + std::to_string(holiday) + "\n");
    EXPECT_EQ(library_->picturesTagged(alice), std::vector<FileEntry*>{&picture("a.jpg")});
}

TEST_F(TagsTest, ChangesAreAnnouncedOnlyWhenSomethingChanged) {
    writeOldCatalogue();
    Library& library = open();
    catalog::MonthAlbums months(library);
    TagRecorder recorder(library);
    TagRecorder monthRecorder(months);
    FileEntry& a = picture("a.jpg");
    FileEntry& b = picture("b.jpg");
    const int32_t rome = library.makeTagPath({"Places", "Rome"});
    library.makeTagPath({"Places", "Rome"});
    library.tagPictures(rome, {&a, &b});
    library.tagPictures(rome, {&a});
    library.renameTag(rome, "Rome");
    library.ratePictures({&a, &b}, 3);
    library.ratePictures({&b}, 3);
    library.deleteTag(library.tags().findPath({"Places"})->id);
    const Strings expected = {"tags", "pictures a.jpg b.jpg", "pictures a.jpg b.jpg", "tags", "pictures a.jpg b.jpg"};
    EXPECT_EQ(recorder.lines, expected);
    EXPECT_EQ(monthRecorder.lines, expected) << "the month albums share the pictures";
    EXPECT_TRUE(a.tags.empty());
}

// A change the catalogue refuses leaves the records as they were and the file without it.
TEST_F(TagsTest, ARefusedChangeLeavesRecordsAndCatalogueAsTheyWere) {
    writeOldCatalogue();
    Library& library = open();
    const int32_t rome = library.makeTagPath({"Places", "Rome"});
    FileEntry& a = picture("a.jpg");
    TagRecorder recorder(library);
    {
        // An album being indexed holds its transaction open: a change now would be dropped with
        // the album should its writing fail.
        catalog::Transaction indexing(*database_);
        EXPECT_FALSE(library.tagPictures(rome, {&a}));
        EXPECT_FALSE(library.ratePictures({&a}, 5));
        EXPECT_FALSE(library.renameTag(rome, "Roma"));
        EXPECT_EQ(library.makeTagPath({"People", "Carol"}), 0);
        EXPECT_FALSE(library.deleteTag(rome));
    }
    EXPECT_FALSE(library.ratePictures({&a}, 6));
    EXPECT_FALSE(library.ratePictures({&a}, -1));
    EXPECT_FALSE(library.tagPictures(12345, {&a})) << "no such tag";
    EXPECT_EQ(library.addTag(12345, "under nothing", false), 0);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_TRUE(a.tags.empty());
    EXPECT_EQ(a.ranking, 0);
    EXPECT_EQ(outline(library.tags()), "People/ Places/ Places/Rome ");
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(joined(queryRows(file(), "SELECT name FROM tags ORDER BY tagId;")), "People\nPlaces\nRome\n");
}

// A picture that leaves the catalogue takes its marks along, in the same transaction: a picture
// indexed later with its guid starts without tags.
TEST_F(TagsTest, MarksGoWithTheirPicturesAndAlbums) {
    writeOldCatalogue();
    Library& library = open();
    const int32_t rome = library.makeTagPath({"Places", "Rome"});
    ASSERT_TRUE(library.tagPictures(rome, {&picture("a.jpg"), &picture("b.jpg")}));
    {
        catalog::Transaction transaction(*database_);
        ASSERT_TRUE(database_->deletePicture(picture("a.jpg").guid));
    }
    EXPECT_EQ(marks(), "12\t" + std::to_string(rome) + "\n");
    ASSERT_TRUE(library.removeFromCatalogue(*library.albums()[0]));
    EXPECT_EQ(marks(), "");
    EXPECT_EQ(joined(queryRows(file(), "SELECT count(*) FROM fileEntries;")), "0\n");
}
