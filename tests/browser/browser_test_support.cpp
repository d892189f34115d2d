/*
 * Grows and alters JPEG bytes, records what indexing does, and runs indexing against a temporary
 * catalogue. Asking the fixture for its browser builds the library under it, and that in turn the
 * database, each only when it is missing. A browse then reports to the callback and passes the
 * files it reads to the read log; both outlive a closed catalogue, so their records add up over a
 * test. Checks on stored rows go to the catalogue file itself, not through the objects that wrote
 * it.
 */
#include "browser_test_support.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <wx/init.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "tiff_builder.h"

using catalog::Album;
using catalog::AlbumDatabase;

namespace browser_test {
namespace {

// The reader thread needs the toolkit's thread support, started once for the whole program.
class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};

// Registers the environment while globals are initialised, before the tests run. GoogleTest owns
// the object and deletes it, so nothing here may.
const testing::Environment* const kToolkit = testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

constexpr uint8_t kCommentMarker = 0xFE;
constexpr uint8_t kApp1Marker = 0xE1;
constexpr uint16_t kDateTimeTag = 0x0132;
constexpr size_t kSegmentHead = 4;  // marker and length
constexpr size_t kStartOfImage = 2;

// The segment goes right behind the two-byte start marker, so with repeated calls the segment
// added last comes first.
Bytes insertAfterStart(const Bytes& jpeg, const Bytes& segment) {
    Bytes result = jpeg;
    result.insert(result.begin() + kStartOfImage, segment.begin(), segment.end());
    return result;
}

}  // namespace

Bytes padJpeg(const Bytes& jpeg, size_t size) {
    if (size < jpeg.size() + kSegmentHead) throw std::invalid_argument("the picture is already bigger");
    // The length field counts its own two bytes but not the two of the marker. Growing 1000 bytes
    // to 1300 adds 300, so the length is 298, written as 0x01 0x2A.
    size_t length = size - jpeg.size() - kSegmentHead + 2;
    Bytes comment = {0xFF, kCommentMarker, uint8_t(length >> 8), uint8_t(length)};
    // The four bytes of the head count towards the growth; a growth of exactly four leaves an
    // empty comment.
    comment.resize(size - jpeg.size(), 'x');
    return insertAfterStart(jpeg, comment);
}

Bytes withExifDate(const Bytes& jpeg, const std::string& date) {
    exif_test::TiffBuilder tiff;
    tiff.ascii(tiff.addDirectory(), kDateTimeTag, date);
    return insertAfterStart(jpeg, exif_test::segment(kApp1Marker, tiff.payload()));
}

Bytes withMiscountedOrientation(const Bytes& jpeg) {
    constexpr uint16_t kOrientationTag = 0x0112;
    exif_test::TiffBuilder tiff;
    tiff.shorts(tiff.addDirectory(), kOrientationTag, {1, 1});
    return insertAfterStart(jpeg, exif_test::segment(kApp1Marker, tiff.payload()));
}

int32_t localTime(const std::string& date) {
    std::tm time{};
    std::sscanf(date.c_str(), "%d:%d:%d %d:%d:%d", &time.tm_year, &time.tm_mon, &time.tm_mday, &time.tm_hour,
                &time.tm_min, &time.tm_sec);
    // struct tm counts years from 1900 and months from 0, so 2024:05 becomes 124 and 4.
    time.tm_year -= 1900;
    time.tm_mon -= 1;
    // With 0, mktime takes the time as standard time, even for a date in summer.
    time.tm_isdst = 0;
    return int32_t(std::mktime(&time));
}

void RecordingCallback::albumStarted(Album* album) {
    // Recorded before the hook runs, so a hook that looks at the events finds its own call there.
    events.push_back("started " + album->path + " " + std::to_string(album->files.size()));
    if (onStarted) onStarted(*album);
}

void RecordingCallback::albumProgress(Album* album, uint32_t index) {
    events.push_back("progress " + std::to_string(index));
    if (onProgress) onProgress(*album, index);
}

void RecordingCallback::albumFinished(Album* album) {
    events.push_back("finished " + album->path + " " + std::to_string(album->files.size()));
    // Keeps the bare pointer without owning the album; the text above holds the count as it was at
    // this call.
    finished.push_back(album);
}

void ReadLog::watch(browser::Browser& browser) {
    // The hook captures this log, so the log must outlive the browser's use of it. The lock is
    // needed because reads can come from other threads than the one asking for the results.
    browser.setReadHook([this](const catalog::FileEntry& entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(entry.path);
        if (std::this_thread::get_id() == browseThread_) onBrowseThread_ = true;
    });
}

std::vector<std::string> ReadLog::paths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
}

size_t ReadLog::count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_.size();
}

bool ReadLog::offTheBrowseThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Also true when nothing has been read, so a test should check the count as well.
    return !onBrowseThread_;
}

void IndexingTest::TearDown() { closeCatalogue(); }

// Takes down in the reverse order of building: the browser was made on the library, and the
// library on the database.
void IndexingTest::closeCatalogue() {
    browser_.reset();
    library_.reset();
    database_.reset();
}

AlbumDatabase& IndexingTest::database() {
    if (!database_) database_ = std::make_unique<AlbumDatabase>(data_.path(), messages_);
    return *database_;
}

catalog::Library& IndexingTest::library() {
    if (!library_) library_ = std::make_unique<catalog::Library>(database());
    return *library_;
}

browser::Browser& IndexingTest::browser() {
    if (!browser_) {
        browser_ = std::make_unique<browser::Browser>(library(), workers_);
        // Each newly made browser needs the hook again; after a reopening its reads join the
        // earlier ones in the same log.
        reads_.watch(*browser_);
    }
    return *browser_;
}

void IndexingTest::index(const std::string& folder) {
    browser().browse(callback_, folder.empty() ? photos_.path() : photo(folder), nullptr);
}

std::string IndexingTest::photo(const std::string& relative) const { return photos_.file(relative); }

void IndexingTest::makeFolder(const std::string& relative) const {
    // mkdir makes one level only, so parents come first; a folder that already exists throws too.
    if (mkdir(photo(relative).c_str(), 0755) != 0) throw std::runtime_error("cannot make " + relative);
}

void IndexingTest::writeJpeg(const std::string& relative, uint32_t seed) const {
    write(relative, makeJpeg(64, 48, seed));
}

void IndexingTest::write(const std::string& relative, const Bytes& bytes) const {
    test_support::writeFile(photo(relative), bytes);
}

std::vector<std::string> IndexingTest::query(const std::string& sql) const {
    // Being a separate connection, it sees only what has been committed.
    return test_support::queryRows(data_.file(AlbumDatabase::kFileName), sql);
}

std::vector<std::string> IndexingTest::indexedPaths() const {
    std::vector<std::string> paths = query("SELECT path FROM fileEntries");
    // SQL promises no row order without ORDER BY; sorting lets tests compare with fixed lists.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void IndexingTest::expectConsistentCatalogue() const {
    // Expectations rather than assertions, so one broken rule does not hide the others; the
    // queries below return the offending rows, which a failure then prints.
    EXPECT_EQ(query("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(query("SELECT path FROM fileEntries WHERE albumId NOT IN (SELECT albumId FROM albums)"),
              std::vector<std::string>{})
        << "pictures without their album";
    EXPECT_EQ(query("SELECT guid FROM thumbnails WHERE guid NOT IN (SELECT guid FROM fileEntries)"),
              std::vector<std::string>{});
    EXPECT_EQ(query("SELECT path FROM fileEntries WHERE guid NOT IN (SELECT guid FROM thumbnails)"),
              std::vector<std::string>{});
}

}  // namespace browser_test
