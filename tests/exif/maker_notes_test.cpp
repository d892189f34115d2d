// The toolkit that maker-note readers and rules build on: decoded fields, directory reading
// with its loop guard, and reads that stay inside the TIFF.
#include <gtest/gtest.h>

#include <cstring>

#include "decode/exif/maker_notes.h"
#include "exif_test_support.h"

namespace exif_test {
namespace {

const exif::ValueName kModes[] = {{0, "Off"}, {1, "On"}, {-1, "Unknown"}};
// The last row, 0xFFFF, is the fallback: a tag without a row of its own, such as 7 below, takes
// its name and level from there.
const exif::TagDef kRecordTable[] = {
    {0, 0, 0, 8, "RecordLength", "Record Length", nullptr},
    {1, 0, 0, 4, "RecordMode", "Mode", kModes},
    {0xFFFF, 0, 0, 1, "RecordUnknown", "Record Unknown", nullptr},
};

// An ExifData as the parse has it while its rules run, over a block built here.
struct ParseInProgress {
    // data holds raw pointers into these bytes, so they have to stay in place and keep their size
    // for as long as it is used.
    Bytes tiff;
    exif::ExifData data;
    explicit ParseInProgress(const TiffBuilder& builder) : tiff(builder.tiff()) {
        data.tiffStart = tiff.data();
        data.end = tiff.data() + tiff.size();
        // The directory budget is the size of the whole block; the child budget of 3 is just
        // enough for the three inserts of the first test.
        data.state.directoryBytesLeft = tiff.size();
        data.state.childrenLeft = 3;
    }
    // Runs after a failed assertion too, so the test bodies need no cleanup of their own.
    ~ParseInProgress() {
        exif::releaseProperties(data);
        exif::releaseParseState(data.state);
    }
};

// insertChild links each child directly behind the record, ahead of those inserted earlier, so
// tags 0, 1, 7 come out as 7, 1, 0, followed by the property that was already there.
TEST(MakerNoteToolkit, ChildrenFollowTheirRecordInReverseOrder) {
    TiffBuilder builder;
    builder.addDirectory();
    ParseInProgress parse(builder);
    exif::ExifProperty* record = exif::newProperty(parse.data);
    record->name = "Record";
    record->level = 1;
    record->directory = 3;
    exif::ExifProperty* after = exif::newProperty(parse.data);
    record->next = after;
    parse.data.properties = record;
    parse.data.state.tail = after;

    exif::ExifProperty* length = exif::insertChild(parse.data, *record, 0, 4, kRecordTable);
    exif::ExifProperty* mode = exif::insertChild(parse.data, *record, 1, 1, kRecordTable);
    exif::ExifProperty* unknown = exif::insertChild(parse.data, *record, 7, 2, kRecordTable);
    ASSERT_TRUE(length && mode && unknown);
    EXPECT_EQ(exif::insertChild(parse.data, *record, 2, 0, kRecordTable), nullptr);  // budget used up

    EXPECT_EQ(record->next, unknown);
    EXPECT_EQ(unknown->next, mode);
    EXPECT_EQ(mode->next, length);
    EXPECT_EQ(length->next, after);
    EXPECT_EQ(mode->parent, record);
    EXPECT_EQ(mode->directory, 3u);
    EXPECT_STREQ(mode->name, "RecordMode");
    EXPECT_STREQ(mode->description, "Mode");
    // The level comes from the child's table row, not from the record, whose level is 1; the
    // directory number is the record's.
    EXPECT_EQ(mode->level, 4);
    EXPECT_STREQ(mode->text, "On");
    EXPECT_EQ(length->text, nullptr);
    EXPECT_STREQ(unknown->name, "RecordUnknown");
    EXPECT_EQ(unknown->level, 1);
    EXPECT_EQ(mode->type, 0);
    EXPECT_EQ(mode->count, 0u);
}

TEST(MakerNoteToolkit, DirectoriesAreReadOnce) {
    TiffBuilder builder(true);
    int first = builder.addDirectory(), second = builder.addDirectory();
    builder.shorts(first, 0x0001, {1});
    builder.shorts(second, 0x0002, {2}).shorts(second, 0x0003, {3});
    builder.link(first, second);
    builder.link(second, first);
    ParseInProgress parse(builder);
    exif::TiffContext tiff = parse.data.tiff();
    tiff.bigEndian = true;
    exif::DirectoryNode* chain = exif::readChain(parse.data, builder.directoryOffset(first), kRecordTable, tiff);
    ASSERT_NE(chain, nullptr);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->entryCount, 1);
    EXPECT_EQ(chain->next->entryCount, 2);
    EXPECT_EQ(chain->next->next, nullptr);
    // What was read is remembered in the parse, not in the chain, so a separate request for the
    // second directory is refused too.
    EXPECT_EQ(exif::readDirectory(parse.data, builder.directoryOffset(second), kRecordTable, tiff), nullptr);
    delete chain->next;
    delete chain;
}

TEST(MakerNoteToolkit, ReadsStayInside) {
    uint8_t block[16] = {};
    exif::TiffContext tiff{block, block + sizeof block, false};
    EXPECT_EQ(exif::dataAt(tiff, 0, 16), block);
    EXPECT_EQ(exif::dataAt(tiff, 16, 0), block + 16);
    EXPECT_EQ(exif::dataAt(tiff, 1, 16), nullptr);
    EXPECT_EQ(exif::dataAt(tiff, 0xFFFFFFFF, 8), nullptr);
    EXPECT_EQ(exif::dataAt(tiff, 8, 0xFFFFFFFFFFFFFFF8u), nullptr);

    exif::ExifProperty rational;
    rational.type = exif::kTypeRational;
    rational.count = 1;
    rational.tiff = tiff;
    // The value is an offset: the numerator fills bytes 8 to 11, the denominator 12 to 15, ending
    // exactly at the block's end.
    rational.value = 8;
    block[8] = 28;
    block[12] = 10;
    uint32_t n = 0, d = 0;
    EXPECT_TRUE(exif::readRational(rational, n, d));
    EXPECT_EQ(n, 28u);
    EXPECT_EQ(d, 10u);
    rational.value = 9;  // the second half would lie past the end
    EXPECT_FALSE(exif::readRational(rational, n, d));
    rational.type = exif::kTypeShort;
    EXPECT_FALSE(exif::readRational(rational, n, d));
}

TEST(MakerNoteToolkit, TextsAreCutAndAppended) {
    exif::ExifProperty property;
    exif::setTextFormat(property, 15, "%s and %s", "Superfine", "Very Low Resolution");
    EXPECT_STREQ(property.text, "Superfine and V");
    exif::appendText(property, " EV", 14);  // too long already
    EXPECT_STREQ(property.text, "Superfine and V");
    exif::setText(property, "x2.0", 3);
    EXPECT_STREQ(property.text, "x2.");
    // The limit applies to the text already there, not to the result: 3 characters are not above
    // 3, so all of " zoom" is added, whereas the 15 characters above exceeded 14.
    exif::appendText(property, " zoom", 3);
    EXPECT_STREQ(property.text, "x2. zoom");
    exif::markNotApplicable(property);
    EXPECT_STREQ(property.text, "n/a");
    EXPECT_EQ(property.level, exif::kLevelBad);
    exif::setText(property, nullptr);
    EXPECT_EQ(property.text, nullptr);
}

}  // namespace
}  // namespace exif_test
