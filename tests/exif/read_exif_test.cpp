// ReadExif over whole JPEG files: the marker scan, the groups, the facts copied into the
// entry, and picture dates; then the camera photos of the shared fixture folder.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <map>

#include "catalog/file_entry.h"
#include "common/console.h"
#include "decode/exif/read_exif.h"
#include "exif_test_support.h"
#include "support/test_support.h"

using catalog::ExifGroup;
using catalog::FileEntry;
using exif::exifTextToUtf8;
using exif::ReadExif;

namespace exif_test {
namespace {

// A POSIX rule, so no zone database is needed: standard time is UTC+1 (the sign counts the other
// way), and summer time runs from the last Sunday in March to the last Sunday in October.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Captures the diagnostic console and the reader's warnings while it lives.
class Capture {
public:
    Capture() {
        // The sink keeps a pointer to this object, so a Capture has to stay where it was built.
        // The previous sink is kept for the destructor, which puts it back before the vector of
        // lines is destroyed.
        previous_ = common::console().setSink([this](const std::string& line) { console.push_back(line); });
    }
    ~Capture() { common::console().setSink(previous_); }
    std::vector<std::string> console;
    WarningCapture warnings;

private:
    common::Console::Sink previous_;
};

// Sets TZ for the life of the object, so that local times are the same on every machine.
class ScopedTimeZone {
public:
    // The C library keeps its own copy of the zone, so tzset has to follow the change of TZ; env_
    // is already set when this body runs.
    explicit ScopedTimeZone(const char* zone) : env_("TZ", zone) { tzset(); }

private:
    // A destructor of ScopedTimeZone itself would run before env_ restores TZ and would read the
    // test's zone again. Members die in reverse order, so this one, declared first, calls tzset
    // last.
    struct Reset {
        ~Reset() { tzset(); }
    } reset_;  // destroyed after env_ has put TZ back
    test_support::ScopedEnv env_;
};

void loadInto(FileEntry& entry, const Bytes& file) {
    entry.fileSize = int32_t(file.size());
    // The trailing () zeroes the buffer, so the padding behind the file is zero; fileSize leaves
    // the padding out. An empty file skips the copy, since data() of an empty vector may be null.
    entry.fileData.reset(new uint8_t[file.size() + FileEntry::kFileDataPadding]());
    if (!file.empty()) std::memcpy(entry.fileData.get(), file.data(), file.size());
}

// The first match in group order wins. The search goes on after a group with the right label but
// without the item, since two EXIF segments give each label twice. The pointer goes into the entry
// and is valid only while its groups stay unchanged.
const std::string* findItem(const FileEntry& entry, const std::string& group, const std::string& label) {
    for (const ExifGroup& g : entry.exifProperties) {
        if (g.label != group) continue;
        for (const auto& item : g.items) {
            if (item.first == label) return &item.second;
        }
    }
    return nullptr;
}

std::string item(const FileEntry& entry, const std::string& group, const std::string& label) {
    const std::string* value = findItem(entry, group, label);
    return value ? *value : "<missing " + group + " / " + label + ">";
}

std::vector<std::string> labels(const FileEntry& entry) {
    std::vector<std::string> found;
    for (const ExifGroup& group : entry.exifProperties) found.push_back(group.label);
    return found;
}

// A block whose facts can be told apart: the three dates differ, and the EXIF size of 2272 x 1704
// matches none of the frame headers used with it, so a test sees which source won.
Layout cameraLayout() {
    Layout layout(false);
    TiffBuilder& b = layout.builder;
    b.ascii(layout.main, 0x010F, "Canon").ascii(layout.main, 0x0110, "Canon PowerShot S40");
    b.shorts(layout.main, 0x0112, {6});
    b.ascii(layout.main, 0x0132, "2005:06:02 09:00:00");
    b.rationals(layout.exif, 0x829A, {{1, 60}}).rationals(layout.exif, 0x829D, {{28, 10}});
    b.ascii(layout.exif, 0x9003, "2005:06:01 14:30:00").ascii(layout.exif, 0x9004, "2005:06:01 14:31:00");
    b.longs(layout.exif, 0xA002, {2272}).longs(layout.exif, 0xA003, {1704});
    b.rationals(layout.exif, 0x9205, {{3, 1}});  // lens: in no group
    return layout;
}

Bytes cameraBlock() { return cameraLayout().builder.payload(); }

const std::vector<std::string> kThreeGroups = {"Camera Info", "Image Properties", "Other Properties"};

TEST(ReadExif, CameraJpegGivesThreeGroupsAndTheFacts) {
    ScopedTimeZone zone(kCentralEurope);
    Capture capture;
    // After the frame header comes a segment of length 0: reading on would report it.
    Bytes brokenTail = {0xFF, 0xC4, 0x00, 0x00};
    FileEntry entry;
    entry.comment = "before";
    Layout layout = cameraLayout();
    loadInto(entry, jpegFile({segment(0xE1, layout.builder.payload()), frameHeader(640, 480), brokenTail}));
    ReadExif(entry);
    EXPECT_EQ(labels(entry), kThreeGroups);
    EXPECT_EQ(entry.width, 640);
    EXPECT_EQ(entry.height, 480);
    EXPECT_EQ(entry.orientation, 6);
    EXPECT_EQ(entry.comment, "Canon PowerShot S40");
    EXPECT_EQ(entry.exposureText, "1/60 sec");
    // The digitized date is the one used: 14:31:00 is 1117636260 in UTC, and less 3600 for UTC+1
    // it gives 1117632660. Summer time would take off another 3600.
    EXPECT_EQ(entry.pictureDate, 1117632660);  // 2005-06-01 14:31:00 in standard time, UTC+1
    EXPECT_EQ(item(entry, "Camera Info", "Equipment Make"), "Canon");
    EXPECT_EQ(item(entry, "Image Properties", "F-Number"), "f/2.8");
    EXPECT_EQ(item(entry, "Image Properties", "Image Orientation"), "Right-Hand, Top");
    // No text: the raw value, the directory's offset.
    EXPECT_EQ(item(entry, "Other Properties", "Exif IFD Pointer"), std::to_string(layout.builder.directoryOffset(layout.exif)));
    EXPECT_EQ(findItem(entry, "Image Properties", "Maximum Lens Aperture"), nullptr);
    // front() runs only when the check fails, because the streamed part of the macro is skipped on
    // success; on an empty vector it would be undefined.
    EXPECT_TRUE(capture.console.empty()) << capture.console.front();
    EXPECT_TRUE(capture.warnings.take().empty());
}

TEST(ReadExif, GroupsKeepPropertyOrder) {
    FileEntry entry;
    loadInto(entry, jpegFile({segment(0xE1, cameraBlock()), frameHeader(8, 8)}));
    ReadExif(entry);
    ASSERT_EQ(entry.exifProperties.size(), 3u);
    std::vector<std::string> camera;
    for (const auto& i : entry.exifProperties[0].items) camera.push_back(i.first);
    EXPECT_EQ(camera, (std::vector<std::string>{"Equipment Make", "Camera Model"}));
}

// Dates are taken in the order creation, original, digitized, and each usable one overwrites the
// one before; an unusable one leaves the value alone. The expected numbers tell them apart in UTC:
// 1117636200 is 14:30:00, 60 seconds more is 14:31:00, and 1117702800 is 09:00:00 of the next day.
TEST(ReadExif, DateComesFromTheLastUsableDateProperty) {
    ScopedTimeZone zone("UTC0");
    WarningCapture countMismatches;
    struct Case {
        const char* name;
        const char* dateTime;
        const char* original;
        const char* digitized;
        int32_t pictureDate;
    } cases[] = {
        {"digitized wins", "2005:06:02 09:00:00", "2005:06:01 14:30:00", "2005:06:01 14:31:00", 1117636260},
        {"digitized of zeros leaves the original", "2005:06:02 09:00:00", "2005:06:01 14:30:00", "0000:00:00 00:00:00",
         1117636200},
        {"dates of spaces leave the creation date", "2005:06:02 09:00:00", "                   ", "                   ",
         1117702800},
        {"nothing usable leaves the entry's date", "    :  :     :  :  ", "", "", 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout(true);
        layout.builder.ascii(layout.main, 0x0132, c.dateTime);
        layout.builder.ascii(layout.exif, 0x9003, c.original).ascii(layout.exif, 0x9004, c.digitized);
        FileEntry entry;
        entry.pictureDate = 12345;
        loadInto(entry, jpegFile({segment(0xE1, layout.builder.payload()), frameHeader(8, 8)}));
        ReadExif(entry);
        EXPECT_EQ(entry.pictureDate, c.pictureDate);
    }
}

// The date is written only when day and time give a moment from 0 to INT32_MAX: 2038:01:19
// 03:14:07 is the last second that fits, and the second before 1970 is refused as negative. Zero
// is a valid result, not a failure. The colons in the date are required, while leading spaces,
// single digits and trailing text are accepted.
TEST(ReadExif, ParseExifDate) {
    struct Case {
        // The same hour is taken off in January and in June: 1104537600 - 3600 = 1104534000, and
        // 1117636260 - 3600 = 1117632660.
        const char* zone;
        const char* text;
        int32_t expected;  // 7 = unchanged
    } cases[] = {
        {"UTC0", "2005:06:01 14:31:00", 1117636260},
        {kCentralEurope, "2005:06:01 14:31:00", 1117632660},  // standard time even in summer
        {kCentralEurope, "2005:01:01 00:00:00", 1104534000},
        {"UTC0", "1970:01:01 00:00:00", 0},
        {"UTC0", "2038:01:19 03:14:07", INT32_MAX},
        {"UTC0", "2038:01:19 03:14:08", 7},
        {"UTC0", "1969:12:31 23:59:59", 7},
        {"UTC0", "2005:06:01", 7},
        {"UTC0", "2005-06-01 14:31:00", 7},
        {"UTC0", "", 7},
        {"UTC0", " 2005:6:1  14:31:0 and more", 1117636260},
        {"UTC0", "99999999999:01:01 00:00:00", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        ScopedTimeZone zone(c.zone);
        int32_t date = 7;
        exif::ParseExifDate(c.text, date);
        EXPECT_EQ(date, c.expected);
    }
}

// The scan goes on until it has met both an APP1 segment and a frame header it can use, in either
// order. An EXIF segment behind the frame header is therefore still read, unless an APP1 came
// earlier, even one holding XMP. EXIF segments ahead of the frame header are each parsed and add
// their own groups.
TEST(ReadExif, MarkerScan) {
    Bytes exif = segment(0xE1, cameraBlock());
    // Same marker as EXIF but another signature: it yields no properties and yet counts as the
    // APP1 segment.
    Bytes xmp = segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 0});
    // Its size shows where width and height come from behind the 0xC2 frame header, whose 320 x
    // 200 is not taken over.
    Bytes sized = [] {
        TiffBuilder builder;
        int main = builder.addDirectory();
        builder.longs(main, 0x0100, {2272}).longs(main, 0x0101, {1704});
        return segment(0xE1, builder.payload());
    }();
    // Holds only the make, yet three groups are expected from it as well: a group appears even
    // when it is empty.
    Bytes noSize = [] {
        TiffBuilder builder;
        builder.ascii(builder.addDirectory(), 0x010F, "Canon");
        return segment(0xE1, builder.payload());
    }();
    struct Case {
        const char* name;
        Bytes file;
        std::vector<std::string> groups;
        // In the case cut to 9 bytes, 2 for the start marker, 2 for the frame marker, 2 for the
        // length and 1 for the precision leave 2 for the height: 200 is read, and the width behind
        // it stays 0.
        int width, height;
        // These lines tell of a scan that ended early, the warnings of one that carried on, as
        // after spurious bytes. A segment length counts its own two bytes, so one below 2 ends the
        // scan; the frame header behind it is not reached and the size stays 0. The PNG start is
        // passed over in silence, while files of one byte or none are reported.
        std::vector<std::string> console;
        std::vector<std::string> warnings;
    } cases[] = {
        {"no EXIF: size from the frame", jpegFile({segment(0xE0, Bytes(14, 1)), frameHeader(320, 200)}), {}, 320, 200,
         {}, {}},
        {"progressive: size only from EXIF", jpegFile({sized, frameHeader(320, 200, 0xC2)}), kThreeGroups, 2272, 1704, {},
         {}},
        {"frame header first", jpegFile({frameHeader(320, 200), exif}), kThreeGroups, 320, 200, {}, {}},
        {"XMP segment counts as the EXIF one", jpegFile({xmp, frameHeader(320, 200), exif}), {}, 320, 200, {}, {}},
        {"two EXIF segments", jpegFile({noSize, exif, frameHeader(320, 200)}),
         {"Camera Info", "Image Properties", "Other Properties", "Camera Info", "Image Properties", "Other Properties"},
         320, 200, {}, {}},
        {"bytes before a marker", jpegFile({Bytes{0x00, 0x11}, frameHeader(320, 200)}), {}, 320, 200, {},
         {"exif: skipped spurious bytes in JPEG"}},
        {"fill bytes before a marker", jpegFile({Bytes{0xFF, 0xFF}, frameHeader(320, 200)}), {}, 320, 200, {}, {}},
        {"segment length below 2", jpegFile({Bytes{0xFF, 0xE0, 0x00, 0x01}, frameHeader(320, 200)}), {}, 0, 0,
         {"invalid JPEG marker (length mismatch)"}, {}},
        {"not a JPEG", Bytes{0x89, 'P', 'N', 'G'}, {}, 0, 0, {}, {}},
        {"one byte", Bytes{0xFF}, {}, 0, 0, {"invalid JPEG format"}, {}},
        {"one byte that cannot start a JPEG", Bytes{0x89}, {}, 0, 0, {"invalid JPEG format"}, {}},
        {"no bytes", Bytes{}, {}, 0, 0, {"invalid JPEG format"}, {}},
        {"ends before any marker", Bytes{0xFF, 0xD8, 0xFF}, {}, 0, 0, {"invalid JPEG format"}, {}},
        {"ends inside the frame header", [] { Bytes f = jpegFile({frameHeader(320, 200)}); f.resize(9); return f; }(), {},
         0, 200, {"invalid JPEG format"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        FileEntry entry;
        loadInto(entry, c.file);
        ReadExif(entry);
        EXPECT_EQ(labels(entry), c.groups);
        EXPECT_EQ(entry.width, c.width);
        EXPECT_EQ(entry.height, c.height);
        EXPECT_EQ(capture.console, c.console);
        EXPECT_EQ(capture.warnings.take(), c.warnings);
    }
}

TEST(ReadExif, FileCutInsideTheExifSegment) {
    Layout layout(false);
    layout.builder.ascii(layout.main, 0x010F, "Canon").shorts(layout.main, 0x0112, {8});
    layout.builder.ascii(layout.main, 0x0110, "a model long enough to lie in the data area");
    Bytes file = jpegFile({segment(0xE1, layout.builder.payload()), frameHeader(320, 200)});
    // Start marker 2, segment marker and length 4, EXIF signature 6, TIFF header 8, entry count 2,
    // 5 entries of 12, link to the next directory 4, and 20 bytes of data: 106 in all. A change in
    // the number of main entries changes the 5.
    file.resize(2 + 4 + 6 + 8 + 2 + 5 * 12 + 4 + 20);  // inside the model text
    Capture capture;
    FileEntry entry;
    loadInto(entry, file);
    ReadExif(entry);
    // The main entries lie ahead of the cut, so the orientation and the make are still read, while
    // the model, whose text is cut, is dropped whole rather than shortened. The segment's stated
    // length runs past the end, which the console line reports.
    EXPECT_EQ(labels(entry), kThreeGroups);
    EXPECT_EQ(entry.orientation, 8);
    EXPECT_EQ(item(entry, "Camera Info", "Equipment Make"), "Canon");
    EXPECT_EQ(entry.comment, "");  // the model lies beyond the end
    EXPECT_EQ(capture.console, std::vector<std::string>{"invalid JPEG format"});
}

// Segment after segment of data built to repeat work: ReadExif parses each, and the searches
// of all of them stay in proportion to the file.
TEST(ReadExif, SegmentsThatRepeatWorkStayInProportionToTheFile) {
    constexpr int kSegments = 8;
    // The same payload eight times: a limit kept per segment alone could still add up, so the
    // steps are summed over all parses and set against the size of the whole file.
    std::vector<Bytes> segments(kSegments, segment(0xE1, sharedRecordCanonPayload()));
    segments.push_back(frameHeader(320, 200));
    Bytes file = jpegFile(segments);
    Capture capture;
    FileEntry entry;
    loadInto(entry, file);
    int parses = 0;
    uint64_t steps = 0;
    ReadExif(entry, [&](const exif::ExifData& data) {
        ++parses;
        steps += data.searchSteps;
    });
    EXPECT_EQ(parses, kSegments);
    EXPECT_EQ(entry.exifProperties.size(), 3u * kSegments);
    EXPECT_EQ(entry.width, 320);
    EXPECT_LE(steps, kSearchStepsPerByte * file.size());
}

// The thumbnail directory is the second in the chain, so its values reach the entry after the main
// ones and stay.
TEST(ReadExif, ThumbnailValuesOverwriteTheMainOnes) {
    TiffBuilder builder;
    int main = builder.addDirectory(), thumbnail = builder.addDirectory();
    builder.link(main, thumbnail);
    builder.shorts(main, 0x0112, {6});
    builder.shorts(thumbnail, 0x0112, {1});
    builder.longs(thumbnail, 0x0100, {160}).longs(thumbnail, 0x0101, {120});
    FileEntry entry;
    // With 0xC2 the frame header does not set the size; a baseline one would hide the 160 x 120
    // behind 320 x 200.
    loadInto(entry, jpegFile({segment(0xE1, builder.payload()), frameHeader(320, 200, 0xC2)}));
    ReadExif(entry);
    EXPECT_EQ(entry.orientation, 1);
    EXPECT_EQ(entry.width, 160);
    EXPECT_EQ(entry.height, 120);
    EXPECT_EQ(item(entry, "Other Properties", "Image Orientation"), "Top, Left-Hand");
}

TEST(ReadExif, GroupLabels) {
    // Levels are single bits, and 1 shares the label of 8. The labels of 16, 32 and 64 exist
    // although the entries in these tests show just the groups of 2, 4 and 8.
    std::map<int, std::string> expected = {{2, "Camera Info"},          {4, "Image Properties"},
                                           {8, "Other Properties"},     {16, "Lens Info"},
                                           {32, "Overriden Properties"}, {64, "Bad Properties"},
                                           {1, "Other Properties"}};
    for (const auto& [level, label] : expected) EXPECT_EQ(exif::exifGroupLabel(level), label) << level;
}

// Text that is not valid UTF-8 is read as Latin-1, where 0xB0 is the degree sign: it becomes the
// two bytes C2 B0, and 0xE9 becomes C3 A9. Valid UTF-8 must pass unchanged, or it would be encoded
// twice. A hex escape swallows any hex digits behind it, so a new case needs another character or
// a split literal there.
TEST(ReadExif, TextsBecomeUtf8) {
    EXPECT_EQ(exifTextToUtf8("N 37\xB0 46.52'"), "N 37\xC2\xB0 46.52'");
    EXPECT_EQ(exifTextToUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");  // already UTF-8
    EXPECT_EQ(exifTextToUtf8("plain"), "plain");
    EXPECT_EQ(exifTextToUtf8("\xE9t\xE9"), "\xC3\xA9t\xC3\xA9");
}

// Real camera files: what a photographer reads in the first two groups.
TEST(ReadExif, FixturePhotos) {
    REQUIRE_FIXTURE_PHOTOS();
    struct Case {
        const char* file;
        const char* make;
        // Padding is part of the value: the trailing spaces some cameras write after make and
        // model are kept, and the entry's comment gets them too.
        const char* model;
        const char* created;
        const char* exposure;
        const char* fNumber;
        int width, height;
    } cases[] = {
        {"Canon_40D.jpg", "Canon", "Canon EOS 40D", "2008:07:31 10:38:11", "1/160 sec", "f/7.1", 100, 68},
        {"Fujifilm_FinePix_E500.jpg", "FUJIFILM", "FinePix E500   ", "2008:07:31 16:49:10", "1/80 sec", "f/2.9", 59, 100},
        {"Konica_Minolta_DiMAGE_Z3.jpg", "KONICA MINOLTA ", "DiMAGE Z3", "2008:07:31 16:45:37", "1/40 sec", "f/2.8", 70,
         100},
        {"Nikon_D70.jpg", "NIKON CORPORATION", "NIKON D70", "2008:07:31 10:03:44", "1/200 sec", "f/9.0", 100, 66},
        {"Olympus_C8080WZ.jpg", "OLYMPUS CORPORATION", "C8080WZ", "2008:07:31 13:03:47", "1/160 sec", "f/2.8", 100, 72},
        {"Panasonic_DMC-FZ30.jpg", "Panasonic", "DMC-FZ30", "2008:07:31 16:39:24", "1/30 sec", "f/3.2", 100, 75},
        {"Pentax_K10D.jpg", "PENTAX Corporation ", "PENTAX K10D        ", "2008:07:31 15:56:49", "1/180 sec", "f/11.0",
         100, 72},
        {"exif-org/canon-ixus.jpg", "Canon", "Canon DIGITAL IXUS", "2001:06:09 15:17:32", "1/350 sec", "f/4.0", 640, 480},
        {"exif-org/nikon-e950.jpg", "NIKON", "E950", "2001:04:06 11:51:40", "1/77 sec", "f/5.5", 800, 600},
        {"exif-org/sanyo-vpcg250.jpg", "SANYO Electric Co.,Ltd.", "SR6 ", "1998:01:01 00:00:00", "1/171 sec", "f/8.0", 640,
         480},
        {"gps/DSCN0010.jpg", "NIKON", "COOLPIX P6000", "2008:11:01 21:15:07", "1/75 sec", "f/5.9", 640, 480},
        {"tests/28-hex_value.jpg", "Canon", "Canon DIGITAL IXUS 40", "2008:08:31 10:41:19", "1/640 sec", "f/5.6", 1704,
         2272},
        {"hdr/canon_hdr_NO.jpg", "Canon", "Canon PowerShot SX60 HS", "2015:02:26 04:20:03", "1/60 sec", "f/5.6", 2048,
         1536},
        {"mobile/jolla.jpg", "Jolla", "Jolla", "2014:09:21 16:00:56", "1/25 sec", "f/2.4", 3264, 2448},
    };
    // One Capture for all the photos: the console has to stay empty over the whole list. Warnings
    // are left to the maker-note test, since one of these files, the Konica Minolta, raises one.
    Capture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FileEntry entry;
        loadInto(entry, test_support::readFile(test_support::fixturePhotosFolder() + "/" + c.file));
        ReadExif(entry);
        EXPECT_EQ(labels(entry), kThreeGroups);
        EXPECT_EQ(item(entry, "Camera Info", "Equipment Make"), c.make);
        EXPECT_EQ(item(entry, "Camera Info", "Camera Model"), c.model);
        EXPECT_EQ(item(entry, "Image Properties", "Image Created"), c.created);
        EXPECT_EQ(item(entry, "Image Properties", "Exposure Time"), c.exposure);
        EXPECT_EQ(item(entry, "Image Properties", "F-Number"), c.fNumber);
        EXPECT_EQ(entry.comment, c.model);
        EXPECT_EQ(entry.exposureText, c.exposure);
        EXPECT_EQ(entry.width, c.width);
        EXPECT_EQ(entry.height, c.height);
    }
    EXPECT_TRUE(capture.console.empty());
}

TEST(ReadExif, FixtureGpsAndOrientation) {
    REQUIRE_FIXTURE_PHOTOS();
    const std::string folder = test_support::fixturePhotosFolder();
    Capture capture;
    FileEntry gps;
    loadInto(gps, test_support::readFile(folder + "/gps/DSCN0010.jpg"));
    ReadExif(gps);
    // The entry keeps the degree sign as the single byte 0xB0; making it UTF-8 is the work of
    // exifTextToUtf8. The N in front repeats the latitude reference, which is also a property of
    // its own below.
    EXPECT_EQ(item(gps, "Image Properties", "Latitude"), "N 43\xB0 28' 2.81400000");
    EXPECT_EQ(item(gps, "Image Properties", "Longitude"), "E 11\xB0 53' 6.45599999");
    EXPECT_EQ(item(gps, "Image Properties", "Time (UTC)"), "14:27:07.24");
    EXPECT_EQ(item(gps, "Other Properties", "Latitude Reference"), "N");
    struct Case {
        const char* file;
        int orientation;
    } cases[] = {{"orientation/portrait_6.jpg", 6}, {"orientation/landscape_8.jpg", 8}};
    for (const Case& c : cases) {
        FileEntry entry;
        loadInto(entry, test_support::readFile(folder + "/" + c.file));
        ReadExif(entry);
        EXPECT_EQ(entry.orientation, c.orientation) << c.file;
    }
}

// The maker notes of real cameras: named properties with sensible texts, in the groups their
// levels give, and only the warnings their data calls for.
TEST(ReadExif, FixtureMakerNotes) {
    REQUIRE_FIXTURE_PHOTOS();
    struct Shown {
        const char* group;
        const char* label;
        const char* value;
    };
    struct Case {
        const char* file;
        // A sample, not the full list: other properties of the file are not checked. With none
        // given, as for the Konica Minolta, the warning alone is tested.
        std::vector<Shown> shown;
        std::vector<std::string> warnings;
    } cases[] = {
        {"exif-org/canon-ixus.jpg",
         {{"Image Properties", "Macro Mode", "Normal"},
          {"Image Properties", "Focus Mode", "AI Servo"},
          {"Image Properties", "Image Number", "101-0163"},
          {"Image Properties", "White Balance", "Auto"},
          {"Camera Info", "Owner Name", "Tom Rowan and Sarah Clifton"},
          {"Other Properties", "Self-Timer Length", "0 sec"}},
         {}},
        // Edited after shooting: the note moved 128 bytes towards the start, its offsets did not.
        {"hdr/canon_hdr_NO.jpg",
         {{"Image Properties", "Image Number", "102-0153"},
          {"Image Properties", "Drive Mode", "Single"},
          {"Image Properties", "Metering Mode", "Evaluative"},
          {"Image Properties", "Compression Setting", "Fine"}},
         {"exif: maker note offsets adjusted by -128"}},
        {"Fujifilm_FinePix_E500.jpg",
         {{"Camera Info", "Maker Note Version", "0130"},
          {"Image Properties", "Macro Mode", "On"},
          {"Image Properties", "Picture Mode", "Auto"},
          {"Image Properties", "Blur Status", "No Blur Warning"}},
         {}},
        {"Panasonic_DMC-FZ30.jpg",
         {{"Image Properties", "Image Quality", "High"},
          {"Image Properties", "Spot Mode", "1-Area"},
          {"Image Properties", "Image Stabilizer", "On, Mode 1"},
          {"Image Properties", "Audio", "No"}},
         {}},
        {"exif-org/nikon-e950.jpg",
         {{"Image Properties", "Image Adjustment", "Contrast+"},
          {"Image Properties", "CCD Sensitivity", "ISO 80"},
          {"Other Properties", "Digital Zoom", "None"}},
         {}},
        {"gps/DSCN0010.jpg",
         {{"Image Properties", "Image Quality", "FINE   "},
          {"Image Properties", "Focus Mode", "AF-S  "},
          {"Other Properties", "Nikon Note Version", "0210"}},
         {}},
        {"exif-org/sanyo-vpcg250.jpg",
         {{"Image Properties", "Quality Setting", "Normal, Medium Low Resolution"},
          {"Image Properties", "Picture Mode", "Normal"},
          {"Other Properties", "Sequence Number", "1"}},
         {}},
        {"Konica_Minolta_DiMAGE_Z3.jpg", {}, {"exif: maker note not supported"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Capture capture;
        FileEntry entry;
        loadInto(entry, test_support::readFile(test_support::fixturePhotosFolder() + "/" + c.file));
        ReadExif(entry);
        // item takes the first property with that label in the group, which matters where a
        // standard and a maker property share one, as White Balance can.
        for (const Shown& shown : c.shown) EXPECT_EQ(item(entry, shown.group, shown.label), shown.value) << shown.label;
        EXPECT_EQ(capture.warnings.take(), c.warnings);
    }
}

// What the maker knows better replaces the standard property, which leaves its group.
TEST(ReadExif, FixtureMakerNotesReplaceStandardProperties) {
    REQUIRE_FIXTURE_PHOTOS();
    // Level 32 is the overridden group, which the entry does not show. For Panasonic the standard
    // white balance moves there and the maker's remains, one in all; for Fujifilm the standard one
    // stays at level 4 beside the maker's, two in all.
    const struct {
        const char* file;
        uint16_t standardTag;
        const char* label;
        int standardLevel;
        int timesShown;
    } cases[] = {
        {"Panasonic_DMC-FZ30.jpg", 0xA403, "White Balance", 32, 1},
        {"Fujifilm_FinePix_E500.jpg", 0xA403, "White Balance", 4, 2},  // Fujifilm notes replace nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FileEntry entry;
        loadInto(entry, test_support::readFile(test_support::fixturePhotosFolder() + "/" + c.file));
        Parsed parsed;
        ReadExif(entry, [&](const exif::ExifData& data) { collect(data, parsed); });
        EXPECT_EQ(parsed.get(c.standardTag).level, c.standardLevel);
        int shown = 0;
        for (const ExifGroup& group : entry.exifProperties) {
            for (const auto& item : group.items) shown += item.first == c.label;
        }
        EXPECT_EQ(shown, c.timesShown);
    }
}

// Files whose only APP1 segment is XMP: no groups, and the scan still ends cleanly.
TEST(ReadExif, FixtureFilesWithoutExif) {
    REQUIRE_FIXTURE_PHOTOS();
    Capture capture;
    for (const char* file : {"invalid/image01137.jpg", "invalid/image02206.jpg"}) {
        FileEntry entry;
        loadInto(entry, test_support::readFile(test_support::fixturePhotosFolder() + "/" + file));
        ReadExif(entry);
        EXPECT_TRUE(entry.exifProperties.empty()) << file;
        // The size comes from the frame header, so a width above 0 shows that the scan went on
        // behind the XMP segment.
        EXPECT_GT(entry.width, 0) << file;
    }
    EXPECT_TRUE(capture.console.empty());
}

}  // namespace
}  // namespace exif_test
