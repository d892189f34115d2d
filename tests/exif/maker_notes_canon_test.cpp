// Canon maker notes built here: the packed records with their field rules, the lens size, the
// custom functions by camera model, the shutter count and the checks of the length fields.
#include <gtest/gtest.h>

#include <map>

#include "decode/exif/makers/makers.h"
#include "exif_test_support.h"

namespace exif_test {
namespace {

using exif::kCanonDerivedTags;
using exif::kCanonRecord1Tags;
using exif::kCanonRecord4Tags;
using exif::kCanonRecord93Tags;
using exif::kCanonRecordA0Tags;

constexpr uint16_t kSettings = 0x0001, kShotInfo = 0x0004, kModelCustom = 0x000F, k1DCustom = 0x0090;
constexpr uint16_t kActuationRecord = 0x0093, kColorRecord = 0x00A0;
// These two are tags in kCanonDerivedTags, for properties computed from several fields, and not
// entries of the note.
constexpr uint16_t kLensSize = 1, kActuations = 2;

// count numbers, the first one the record's length in bytes, the others 0 unless given.
std::vector<uint16_t> record(size_t count, const std::map<uint16_t, uint16_t>& fields) {
    std::vector<uint16_t> numbers(count, 0);
    // A record of 26 numbers starts with 52. The fields are written afterwards, so a field 0 in
    // the map would replace this length, and at() throws for a field outside the record.
    numbers[0] = uint16_t(2 * count);
    for (const auto& field : fields) numbers.at(field.first) = field.second;
    return numbers;
}

struct CanonNote : MakerNoteLayout {
    // The default model matters to the subject distance cases: for this camera 1234 reads as 1.234
    // m, while a model such as the PowerShot G5 gives 12.340 m.
    explicit CanonNote(bool bigEndian, const std::string& model = "Canon PowerShot S40")
        : MakerNoteLayout(bigEndian, "Canon", {}, model) {}
    CanonNote& entry(uint16_t tag, const std::vector<uint16_t>& numbers) {
        builder.shorts(note, tag, numbers);
        return *this;
    }
};

struct FieldCase {
    const char* name;
    size_t count;
    std::map<uint16_t, uint16_t> fields;
    const exif::TagDef* table;
    uint16_t tag;
    const char* text;  // null: no text
    int level;
};

// Each case as the record of the note entry, in both byte orders.
void runFieldCases(const std::vector<FieldCase>& cases, uint16_t entry) {
    for (const FieldCase& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            CanonNote note(bigEndian);
            note.entry(entry, record(c.count, c.fields));
            Parsed parsed = note.parse();
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
            const Property& field = parsed.get(c.tag, c.table);
            EXPECT_EQ(field.hasText, c.text != nullptr);
            // A null text cannot be compared as a string, so for such a case the check of hasText
            // has to be enough.
            if (c.text) {
                EXPECT_EQ(field.text, c.text);
            }
            EXPECT_EQ(field.level, c.level);
        }
    }
}

TEST(CanonNote, CameraSettingsFields) {
    // Field 2 counts tenths of a second, so 100 gives 10 sec, and it also turns drive mode 0 from
    // Single into Timed. Sharpness 0xFFFF is -1 as a signed number. Digital zoom 3 is worked out
    // from fields 36 and 37, 2 * 1600 / 640 = 5.0; with 37 numbers the last index is 36, so field
    // 37 is outside and the text is Unknown. The lens size divides by the units in field 25, 74 /
    // 10 = 7.40 and 222 / 10 = 22.20, and equal ends give a single length.
    runFieldCases({
        {"self-timer of ten seconds", 26, {{2, 100}}, kCanonRecord1Tags, 2, "10 sec", 4},
        {"no self-timer", 26, {{2, 0}}, kCanonRecord1Tags, 2, "0 sec", 8},
        {"drive mode of a timed shot", 26, {{2, 100}, {5, 0}}, kCanonRecord1Tags, 5, "Timed", 4},
        {"single shot", 26, {{5, 0}}, kCanonRecord1Tags, 5, "Single", 4},
        {"continuous shooting with a timer", 26, {{2, 20}, {5, 1}}, kCanonRecord1Tags, 5, "Continuous", 4},
        {"macro mode", 26, {{1, 1}}, kCanonRecord1Tags, 1, "Macro", 4},
        {"focus mode", 26, {{7, 0}}, kCanonRecord1Tags, 7, "One-Shot", 4},
        {"sharpness one step down", 26, {{15, 0xFFFF}}, kCanonRecord1Tags, 15, "Low", 4},
        {"digital zoom x2", 26, {{12, 1}}, kCanonRecord1Tags, 12, "x2", 4},
        {"no digital zoom", 26, {{12, 0}}, kCanonRecord1Tags, 12, "None", 8},
        {"digital zoom from the resolutions", 38, {{12, 3}, {36, 640}, {37, 1600}}, kCanonRecord1Tags, 12, "x5.0", 4},
        {"digital zoom by resolution without them", 37, {{12, 3}, {36, 640}}, kCanonRecord1Tags, 12, "Unknown", 4},
        {"ISO the camera did not record", 26, {{16, 0}}, kCanonRecord1Tags, 16, "Unknown", 8},
        {"ISO", 26, {{16, 17}}, kCanonRecord1Tags, 16, "100", 4},
        {"hidden field shows its number", 26, {{19, 0x3004}}, kCanonRecord1Tags, 19, "num 19, val 0x3004", 1},
        {"length field has no text", 26, {}, kCanonRecord1Tags, 0, nullptr, 8},
        {"zoom lens", 26, {{23, 222}, {24, 74}, {25, 10}}, kCanonDerivedTags, kLensSize, "7.40 - 22.20 mm", 16},
        {"fixed lens", 26, {{23, 50}, {24, 50}, {25, 1}}, kCanonDerivedTags, kLensSize, "50.00 mm", 8},
    }, kSettings);
}

// The lens size needs the focal units and one focal length, all inside the record.
TEST(CanonNote, NoLensSizeWithoutItsFields) {
    // In turn: no focal length at all, units of 0 that cannot divide, and a record whose last
    // index is 24.
    const std::vector<uint16_t> records[] = {
        record(26, {{23, 0}, {24, 0}, {25, 10}}),
        record(26, {{23, 222}, {24, 74}, {25, 0}}),
        record(25, {{23, 222}, {24, 74}}),  // the units would lie past the record
    };
    for (const auto& numbers : records) {
        CanonNote note(false);
        note.entry(kSettings, numbers);
        Parsed parsed = note.parse();
        // Field 2 shows that the record itself was decoded, so a missing lens size is due to its
        // fields and not to a refused record.
        EXPECT_TRUE(parsed.has(2, kCanonRecord1Tags));
        EXPECT_FALSE(parsed.has(kLensSize, kCanonDerivedTags)) << numbers.size();
    }
}

TEST(CanonNote, ShotInfoFields) {
    // Flash bias is signed and counts 32 to a step: 0xFFE0 is -32, which gives -1 EV. Distances of
    // 0xFFFF and 0 stand for infinity and for no measurement instead of a length. Field 9 has no
    // text; a later picture of a sequence differs from the first in its level, 4 instead of 8.
    runFieldCases({
        {"white balance", 20, {{7, 9}}, kCanonRecord4Tags, 7, "Manual Temperature", 4},
        {"first of a sequence", 20, {{9, 0}}, kCanonRecord4Tags, 9, nullptr, 8},
        {"third of a sequence", 20, {{9, 2}}, kCanonRecord4Tags, 9, nullptr, 4},
        {"flash bias", 20, {{15, 0xFFE0}}, kCanonRecord4Tags, 15, "-1 EV", 8},
        {"subject distance in millimetres", 20, {{19, 1234}}, kCanonRecord4Tags, 19, "1.234 m", 4},
        {"subject at infinity", 20, {{19, 0xFFFF}}, kCanonRecord4Tags, 19, "Infinity", 4},
        {"subject distance not measured", 20, {{19, 0}}, kCanonRecord4Tags, 19, "Unknown", 8},
    }, kShotInfo);
}

TEST(CanonNote, SubjectDistanceDivisorByModel) {
    // The same 1234 is divided by 1000 for the first three models and by 100 for the others. S400
    // begins with S40, so its case fails if only the beginnings of names are compared.
    const struct {
        const char* model;
        const char* text;
    } cases[] = {
        {"Canon PowerShot S40", "1.234 m"}, {"Canon PowerShot A10", "1.234 m"}, {"Canon EOS 10D", "1.234 m"},
        {"Canon PowerShot G5", "12.340 m"}, {"Canon PowerShot S400", "12.340 m"},  // the names must match whole
    };
    for (const auto& c : cases) {
        CanonNote note(false, c.model);
        note.entry(kShotInfo, record(20, {{19, 1234}}));
        EXPECT_EQ(note.parse().get(19, kCanonRecord4Tags).text, c.text) << c.model;
    }
}

// The camera's distance replaces a standard one that says nothing, and steps back otherwise.
TEST(CanonNote, SubjectDistanceAgainstTheStandardOne) {
    // 5/0 is the distance that says nothing: the standard property goes to level 32 and Canon's
    // gets 4. With 375/100, which is 3.75 m, the standard one keeps level 4 and Canon's gets 8.
    const struct {
        exif_test::Rational standard;
        int standardLevel, canonLevel;
    } cases[] = {{{5, 0}, 32, 4}, {{375, 100}, 4, 8}};
    for (const auto& c : cases) {
        CanonNote note(false);
        note.builder.rationals(note.exif, 0x9206, {c.standard});
        note.entry(kShotInfo, record(20, {{19, 1234}}));
        Parsed parsed = note.parse();
        EXPECT_EQ(parsed.get(0x9206).level, c.standardLevel);
        EXPECT_EQ(parsed.get(19, kCanonRecord4Tags).level, c.canonLevel);
    }
}

TEST(CanonNote, ColorTemperatureCountsOnlyWhenWhiteBalanceWasSetByIt) {
    // White balance 9 is Manual Temperature, under which the temperature counts; with 0 the
    // temperature is still listed, but at level 64.
    for (uint16_t whiteBalance : {9, 0}) {
        CanonNote note(false);
        // The shot information has to come first, because the color record looks for a white
        // balance among the properties already in the list.
        note.entry(kShotInfo, record(20, {{7, whiteBalance}}));
        note.entry(kColorRecord, record(12, {{9, 5200}}));
        const Parsed parsed = note.parse();
        const Property& temperature = parsed.get(9, kCanonRecordA0Tags);
        EXPECT_EQ(temperature.text, "5200 K");
        EXPECT_EQ(temperature.level, whiteBalance == 9 ? 4 : 64);
    }
    // Without shot information there is no white balance to speak against the temperature, so it
    // stays at level 4.
    CanonNote alone(false);
    alone.entry(kColorRecord, record(12, {{9, 5200}, {4, 0x1234}}));
    Parsed parsed = alone.parse();
    EXPECT_EQ(parsed.get(9, kCanonRecordA0Tags).level, 4);
    EXPECT_EQ(parsed.get(4, kCanonRecordA0Tags).text, "num 04, val 0x1234");
}

// A record that looks up a field of another record gets the first such field of the whole
// list, whichever records come before or after it.
TEST(CanonNote, RepeatedRecordsFindTheFirstFieldOfTheList) {
    CanonNote note(false);
    note.entry(kColorRecord, record(12, {{9, 5200}}));  // before any white balance
    note.entry(kShotInfo, record(20, {{7, 1}}));
    note.entry(kColorRecord, record(12, {{9, 5300}}));
    note.entry(kShotInfo, record(20, {{7, 9}}));  // a second white balance changes nothing
    note.entry(kColorRecord, record(12, {{9, 5400}}));
    note.entry(kActuationRecord, {0, 2, 5});
    note.entry(kActuationRecord, {0, 3, 7});  // counted with the first multiplier
    Parsed parsed = note.parse();
    std::vector<std::pair<std::string, int>> temperatures;
    std::vector<uint32_t> actuations;
    // get() would return only the first match, so the list is walked by hand to see the repeated
    // properties in their order.
    for (const Property& property : parsed.properties) {
        if (property.table == kCanonRecordA0Tags && property.tag == 9)
            temperatures.emplace_back(property.text, property.level);
        if (property.table == kCanonDerivedTags && property.tag == kActuations) actuations.push_back(property.value);
    }
    // 5200 K finds no white balance yet and keeps level 4. 5300 K finds the first one, 1, and goes
    // to 64; 5400 K still finds that 1 and not the later 9, so it goes to 64 too.
    EXPECT_EQ(temperatures, (std::vector<std::pair<std::string, int>>{{"5200 K", 4}, {"5300 K", 64}, {"5400 K", 64}}));
    // The second record has multiplier 3, but the search finds the first record's 2, so the result
    // is 2 * 65536 + 7 = 131079 and not 3 * 65536 + 7 = 196615.
    EXPECT_EQ(actuations, (std::vector<uint32_t>{2 * 65536 + 5, 2 * 65536 + 7}));
}

TEST(CanonNote, RecordsWhoseLengthIsWrongGiveNoFields) {
    const struct {
        uint16_t tag;
        const exif::TagDef* table;
    } records[] = {{kSettings, kCanonRecord1Tags}, {kShotInfo, kCanonRecord4Tags}, {kColorRecord, kCanonRecordA0Tags}};
    for (const auto& r : records) {
        for (int wrongBy : {-2, 2}) {
            // These fields would give a self-timer and a lens size if the camera settings were
            // decoded, so the zero counts below mean something. The true length is 52; the two
            // rounds claim 50 and 54.
            std::vector<uint16_t> numbers = record(26, {{2, 100}, {23, 50}, {24, 50}, {25, 1}});
            numbers[0] = uint16_t(numbers[0] + wrongBy);
            CanonNote note(false);
            note.entry(r.tag, numbers);
            Parsed parsed = note.parse();
            EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: Canon maker tag appears corrupt"});
            EXPECT_EQ(parsed.countIn(r.table), 0) << r.tag;
            EXPECT_EQ(parsed.countIn(kCanonDerivedTags), 0) << r.tag;
        }
    }
}

TEST(CanonNote, Actuations) {
    CanonNote counted(false);
    counted.entry(kActuationRecord, {0, 2, 5});  // this record's length field is not checked
    Parsed parsed = counted.parse();
    EXPECT_TRUE(parsed.warnings.empty());
    const Property& actuations = parsed.get(kActuations, kCanonDerivedTags);
    // 2 * 65536 + 5: field 1 holds the high 16 bits and field 2 the low ones.
    EXPECT_EQ(actuations.value, 131077u);
    EXPECT_EQ(actuations.level, 4);
    EXPECT_FALSE(actuations.hasText);
    EXPECT_EQ(actuations.description, "Camera Actuations");
    EXPECT_EQ(parsed.get(1, kCanonRecord93Tags).level, 8);

    // A count that works out as 0 gives no property, and neither does a record of two numbers,
    // which has no field 2.
    for (const std::vector<uint16_t>& numbers : {std::vector<uint16_t>{6, 0, 0}, std::vector<uint16_t>{4, 2}}) {
        CanonNote none(false);
        none.entry(kActuationRecord, numbers);
        EXPECT_FALSE(none.parse().has(kActuations, kCanonDerivedTags)) << numbers.size();
    }
}

struct CustomCase {
    const char* name;
    const char* model;
    uint16_t tag;  // the note entry
    std::vector<uint16_t> numbers;
    const exif::TagDef* table;
    uint16_t function;
    const char* text;
    int level;
};

TEST(CanonNote, CustomFunctions) {
    // After the length, a number packs a function in its high byte and a setting in its low byte:
    // 0x0F00 is function 15 set to 0, and 0x1403 is function 20 set to 3. A function outside the
    // table, 0x16 = 22, is still listed with its number, while an unknown setting of a known
    // function reads Unknown. The length may count itself or not, so both 4 and 2 fit a single
    // function.
    const CustomCase cases[] = {
        {"D60 noise reduction", "Canon EOS D60", kModelCustom, {6, 0x0101, 0x0F00}, exif::kCanonD30CustomTags, 1,
         "Long exposure noise reduction - On", 8},
        {"D60 without a CF card", "Canon EOS D60", kModelCustom, {6, 0x0101, 0x0F00}, exif::kCanonD30CustomTags, 15,
         "Shutter release w/o CF card - Yes", 8},
        {"D60 function not in the table", "Canon EOS D60", kModelCustom, {4, 0x1601}, exif::kCanonD30CustomTags, 22,
         "Canon D30/D60 Custom Unknown 22 - 1", 1},
        {"D30 setting not in the table", "Canon EOS D30", kModelCustom, {4, 0x0107}, exif::kCanonD30CustomTags, 1,
         "Long exposure noise reduction - Unknown", 8},
        {"10D mirror lockup", "Canon EOS 10D", kModelCustom, {4, 0x0C01}, exif::kCanon10DCustomTags, 12,
         "Mirror lockup - Enable", 8},
        {"length without itself", "Canon EOS 10D", kModelCustom, {2, 0x0C01}, exif::kCanon10DCustomTags, 12,
         "Mirror lockup - Enable", 8},
        {"1D tracking", "Canon EOS-1D", k1DCustom, {4, 0x1403}, exif::kCanon1DCustomTags, 20,
         "AI servo tracking sensitivity - Moderately fast", 8},
        {"1D focusing screen", "Canon EOS-1DS", k1DCustom, {4, 0x0000}, exif::kCanon1DCustomTags, 0,
         "Focusing screen - Ec-N, R", 8},
    };
    for (const CustomCase& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            CanonNote note(bigEndian, c.model);
            note.entry(c.tag, c.numbers);
            Parsed parsed = note.parse();
            EXPECT_TRUE(parsed.warnings.empty());
            const Property& function = parsed.get(c.function, c.table);
            EXPECT_EQ(function.text, c.text);
            EXPECT_EQ(function.level, c.level);
            EXPECT_EQ(function.description, "Custom Function");
            // One property for each number after the length, so {6, 0x0101, 0x0F00} gives two.
            EXPECT_EQ(parsed.countIn(c.table), int(c.numbers.size()) - 1);
        }
    }
}

TEST(CanonNote, CustomFunctionsThatCannotBeRead) {
    // Two numbers take 4 bytes, and a length of 4 or of 2 is accepted; 8 and 0 are refused. The
    // last two cases have a good length but no table to decode with.
    const struct {
        const char* name;
        const char* model;  // empty: none
        std::vector<uint16_t> numbers;
        const char* warning;
    } cases[] = {
        {"length too long", "Canon EOS D60", {8, 0x0101}, "exif: Canon custom tag appears corrupt"},
        {"length too short", "Canon EOS D60", {0, 0x0101}, "exif: Canon custom tag appears corrupt"},
        {"no camera model", "", {4, 0x0101}, "exif: Canon model unset; please report to author"},
        {"model without a table", "Canon EOS 40D", {4, 0x0101},
         "exif: Custom function unsupported for %s; please report to author (Canon EOS 40D)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CanonNote note(false, c.model);
        note.entry(kModelCustom, c.numbers);
        Parsed parsed = note.parse();
        EXPECT_EQ(parsed.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(parsed.countIn(exif::kCanonD30CustomTags), 0);
    }
}

TEST(CanonNote, DirectoryEntries) {
    CanonNote note(true);
    note.builder.longs(note.note, 0x0008, {1010163});
    note.builder.longs(note.note, 0x000C, {560018150});
    note.builder.ascii(note.note, 0x0007, "Firmware Version 1.0");
    note.builder.shorts(note.note, 0x0010, {7});
    Parsed parsed = note.parse();
    // The value is split before its last four digits, 1010163 into 101 and 0163. The one of 0x000C
    // below is padded with zeros to ten digits.
    EXPECT_EQ(parsed.get(0x0008, exif::kCanonTags).text, "101-0163");
    EXPECT_EQ(parsed.get(0x0008, exif::kCanonTags).level, 4);
    EXPECT_EQ(parsed.get(0x000C, exif::kCanonTags).text, "0560018150");
    EXPECT_EQ(parsed.get(0x0007, exif::kCanonTags).level, 2);
    EXPECT_EQ(parsed.get(0x0010, exif::kCanonTags).name, "CanonUnknown");
}

}  // namespace
}  // namespace exif_test
