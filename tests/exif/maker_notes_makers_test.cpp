// Maker notes of every maker but Canon, built here: the layouts each reader recognises, the
// records and texts of the rules, the standard properties the notes replace, and broken notes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "decode/exif/makers/makers.h"
#include "exif_test_support.h"

namespace exif_test {
namespace {

using namespace exif;

// The TIFF type for raw bytes; whole notes and several of their values are stored with it.
constexpr uint16_t kUndefined = 7;
// Standard Exif tags, which these tests put in the Exif directory beside the note.
constexpr uint16_t kTagExposureProgram = 0x8822, kTagMeteringMode = 0x9207, kTagExposureMode = 0xA402;
constexpr uint16_t kTagWhiteBalance = 0xA403, kTagScene = 0xA406, kTagContrast = 0xA408;
constexpr uint16_t kTagSaturation = 0xA409, kTagSharpness = 0xA40A, kTagIso = 0x8827;

// A directory of its own byte order, as bytes, for notes whose order differs from the file's.
// Only values that fit in the value field: offsets would count from elsewhere.
Bytes directoryBytes(bool bigEndian, const std::function<void(TiffBuilder&, int)>& fill) {
    TiffBuilder builder(bigEndian);
    fill(builder, builder.addDirectory());
    Bytes tiff = builder.tiff();
    // The first 8 bytes are the TIFF header: the order mark, the number 42 and the offset of the
    // first directory. Cutting them off leaves the bare directory.
    return Bytes(tiff.begin() + 8, tiff.end());
}

// The first part is taken by value, so the caller's header stays as it was and can serve the next
// case.
Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// --- Minolta -------------------------------------------------------------------------------

// A camera-settings record: big-endian 32-bit fields, 0 unless given.
Bytes minoltaRecord(size_t fields, const std::map<uint16_t, uint32_t>& values) {
    Bytes record(4 * fields, 0);
    for (const auto& value : values) {
        // The most significant byte goes first whatever the order of the file. Field 21 set to
        // 0x07D50615 becomes the bytes 07 D5 06 15 at 84 to 87; at() throws for a field past the
        // end.
        for (int i = 0; i < 4; ++i) record.at(4 * value.first + i) = uint8_t(value.second >> (24 - 8 * i));
    }
    return record;
}

// Settings under which every field applies: bracketing drive, flash fired, time-lapse.
const std::map<uint16_t, uint32_t> kEveryFieldApplies = {{6, 4}, {20, 1}, {38, 1}};

struct MinoltaNote : MakerNoteLayout {
    explicit MinoltaNote(bool bigEndian, const Bytes& header = {}) : MakerNoteLayout(bigEndian, "Minolta Co., Ltd.", header) {
        // The version entry alone is not enough: a note of one entry is refused, so a test adds
        // the settings record as the second.
        builder.bytes(note, 0x0000, kUndefined, textBytes("MLT0", 4));
    }
    // The tag goes with a length: the tests pair 0x0001 with 39 fields, 156 bytes, and 0x0003 with
    // 56 fields, 224 bytes. A record of 40 fields under 0x0001 gives only unknown settings.
    MinoltaNote& settings(const Bytes& record, uint16_t tag = 0x0001) {
        builder.bytes(note, tag, kUndefined, record);
        return *this;
    }
};

TEST(MinoltaNote, CameraSettingsFields) {
    // Many raw values count steps. Exposure time halves every 8 steps from 48, one second: 72 is
    // 24 steps on, 1/8, and 40 gives 2 seconds. The f-number doubles every 16 steps, 1.4 at 16 and
    // 2.8 at 32. Compensation is in thirds around 6: (9 - 6) / 3 = +1.0 and (3 - 6) / 3 = -1.0.
    // Focal length is in 256ths, 1817 / 256 = 7.097656. The date packs year, month and day: 0x07D5
    // = 2005, 6 and 0x15 = 21.
    const struct {
        const char* name;
        uint16_t field;
        uint32_t value;
        const char* text;  // null: none
        // The number kept in the property may differ from the stored one: a distance of 2500 is
        // kept as 25, an interval of 4 as 5, and colour 5 as 2 because 3 is neutral. Saturation 2
        // becomes -1, which wraps to 4294967295 in the unsigned value.
        uint32_t shownValue;
        int level;
    } cases[] = {
        {"exposure time under a second", 9, 72, "1/8", 72, 8},
        {"exposure time of a second", 9, 48, "1.0", 48, 8},
        {"exposure time of two seconds", 9, 40, "2.0", 40, 8},
        {"aperture", 10, 32, "2.8", 32, 1},
        {"largest aperture", 23, 16, "1.4", 16, 1},
        {"exposure compensation", 13, 9, "+1.0 EV", 9, 1},
        {"no exposure compensation", 13, 6, "Normal", 6, 1},
        {"negative flash compensation", 35, 3, "-1.0 EV", 3, 4},
        {"date", 21, 0x07D50615, "21/06/2005", 0x07D50615, 8},
        {"time", 22, 0x000E1E05, "14:30:05", 0x000E1E05, 8},
        {"film speed", 8, 48, "100", 48, 1},
        {"focal length", 18, 1817, "7.097656", 1817, 1},
        {"focus distance", 19, 2500, "2.5", 25, 4},
        {"focus at infinity", 19, 0, "Infinite", 0, 4},
        {"interval time counts from one", 16, 4, nullptr, 5, 8},
        {"warmer colours", 41, 5, "+2", 2, 4},
        {"neutral colours", 41, 3, "Normal", 0, 4},
        {"lower saturation", 31, 2, "-1", uint32_t(-1), 4},
        {"unnamed field", 28, 512, "2.000000", 512, 1},
        {"value name", 5, 2, "Fine", 2, 4},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            // Starting from settings under which the fields apply keeps the tested one from being
            // replaced by n/a; the flash compensation, for one, needs field 20 to say that the
            // flash fired.
            std::map<uint16_t, uint32_t> values = kEveryFieldApplies;
            values[c.field] = c.value;
            MinoltaNote note(bigEndian);
            // The record is big-endian in both rounds; only the directory around it follows the
            // order of the file.
            note.settings(minoltaRecord(56, values), 0x0003);
            Parsed parsed = note.parse();
            EXPECT_TRUE(parsed.warnings.empty());
            const Property& field = parsed.get(c.field, kMinoltaSettingsTags);
            EXPECT_EQ(field.hasText, c.text != nullptr);
            if (c.text) {
                EXPECT_EQ(field.text, c.text);
            }
            EXPECT_EQ(field.value, c.shownValue);
            EXPECT_EQ(field.level, c.level);
        }
    }
}

TEST(MinoltaNote, FieldsThatDoNotApplyAreMarked) {
    // Each change to the base settings switches off the fields that depend on it. With field 20 at
    // 0 there was no flash, so fields 2, 35 and 43 are marked; with field 38 at 0 there is no
    // time-lapse, so 16 and 17 are.
    const struct {
        const char* name;
        std::map<uint16_t, uint32_t> change;
        bool manualExposure;
        std::vector<uint16_t> marked;
    } cases[] = {
        {"every field applies", {}, false, {}},
        {"no bracketing", {{6, 0}}, false, {14, 50}},
        {"manual focus", {{48, 1}}, false, {45, 46, 47, 49}},
        {"flash did not fire", {{20, 0}}, false, {2, 35, 43}},
        {"manual exposure", {}, true, {7, 13}},
        {"aperture priority", {{1, 1}}, false, {34}},
        {"no time-lapse", {{38, 0}}, false, {16, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<uint16_t, uint32_t> values = kEveryFieldApplies;
        for (const auto& change : c.change) values[change.first] = change.second;
        MinoltaNote note(false);
        // Manual exposure is not taken from the record but from the standard exposure mode
        // property, where 1 means manual.
        if (c.manualExposure) note.builder.shorts(note.exif, kTagExposureMode, {1});
        note.settings(minoltaRecord(56, values), 0x0003);
        Parsed parsed = note.parse();
        for (uint16_t field = 1; field < 56; ++field) {
            // get() would fail the test for a field without a property, so such a field is passed
            // over.
            if (!parsed.has(field, kMinoltaSettingsTags)) continue;
            bool isMarked = std::find(c.marked.begin(), c.marked.end(), field) != c.marked.end();
            const Property& property = parsed.get(field, kMinoltaSettingsTags);
            // Comparing the two truths catches a field that should be marked and is not, as well
            // as one marked without cause.
            EXPECT_EQ(property.level == 64, isMarked) << field;
            if (isMarked) {
                EXPECT_EQ(property.text, "n/a") << field;
            }
        }
    }
}

// From the model with an extra field on, the field at byte 204 is left out.
TEST(MinoltaNote, ModelWithAnExtraField) {
    // Field 51 starts at byte 51 * 4 = 204. With model 5 its 0xDEAD is skipped and the imprint
    // comes from field 52, where 3 reads Text. With model 4 nothing is skipped, so the imprint is
    // 0xDEAD itself and reads Unknown.
    for (uint32_t model : {5, 4}) {
        MinoltaNote note(true);
        note.settings(minoltaRecord(56, {{37, model}, {51, 0xDEAD}, {52, 3}}), 0x0003);
        Parsed parsed = note.parse();
        EXPECT_TRUE(parsed.warnings.empty());
        const Property& imprint = parsed.get(51, kMinoltaSettingsTags);
        EXPECT_EQ(imprint.name, "MinoltaDataImprint");
        EXPECT_EQ(imprint.text, model == 5 ? "Text" : "Unknown");
        // The skipped field costs one of the 56 properties.
        EXPECT_EQ(parsed.countIn(kMinoltaSettingsTags), model == 5 ? 55 : 56);
    }
}

TEST(MinoltaNote, RecordOfAnotherLengthIsNotDecoded) {
    MinoltaNote note(false);
    // 40 fields are 160 bytes, 4 more than the 156 that are decoded under this tag. Field 9 at 72
    // would read 1/8 with the normal table; here it must stay a bare number.
    note.settings(minoltaRecord(40, {{9, 72}}));
    Parsed parsed = note.parse();
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: Minolta maker note not fully supported"});
    EXPECT_EQ(parsed.countIn(kMinoltaUnknownSettingsTags), 40);
    EXPECT_EQ(parsed.countIn(kMinoltaSettingsTags), 0);
    const Property& field = parsed.get(9, kMinoltaUnknownSettingsTags);
    EXPECT_EQ(field.name, "MinoltaUnknown");
    EXPECT_EQ(field.level, 1);
    EXPECT_FALSE(field.hasText);
}

TEST(MinoltaNote, NotesOfOtherVersions) {
    const char* unsupported = "exif: Minolta maker note version not supported";
    MinoltaNote old(false, textBytes("+M\0", 3));
    // With the version and the settings the directory has its two entries, so the refusal comes
    // from the header.
    old.settings(minoltaRecord(39, {}));
    EXPECT_EQ(old.parse().warnings, std::vector<std::string>{unsupported});
    EXPECT_EQ(old.parse().countIn(kMinoltaTags), 0);

    MakerNoteLayout single(false, "Minolta");  // one entry is not a Minolta directory
    single.builder.bytes(single.note, 0x0000, kUndefined, textBytes("MLT0", 4));
    EXPECT_EQ(single.parse().warnings, std::vector<std::string>{unsupported});

    // Another MLT type is reported, with the type added to the warning, but unlike the two notes
    // above it is still decoded: the 39 fields are all there.
    MakerNoteLayout otherType(false, "Minolta");
    otherType.builder.bytes(otherType.note, 0x0000, kUndefined, textBytes("MLT7", 4));
    otherType.builder.bytes(otherType.note, 0x0001, kUndefined, minoltaRecord(39, {}));
    Parsed parsed = otherType.parse();
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{std::string(unsupported) + " (MLT7)"});
    EXPECT_EQ(parsed.get(0x0000, kMinoltaTags).text, "MLT7");
    EXPECT_EQ(parsed.countIn(kMinoltaSettingsTags), 39);
}

// --- Nikon ---------------------------------------------------------------------------------

// A version-2 note: the header, then a TIFF structure of its own order.
Bytes nikonVersion2(bool bigEndian, const char version[2]) {
    TiffBuilder inner(bigEndian);
    int directory = inner.addDirectory();
    inner.bytes(directory, 0x0001, kUndefined, textBytes("0210", 4));
    inner.ascii(directory, 0x0004, "FINE   ");
    inner.shorts(directory, 0x0089, {0x0102});
    // A rational takes 8 bytes and does not fit in the 4-byte value field, so it is reached by an
    // offset that counts from this inner TIFF header. Reading it right proves that the reader uses
    // the right start.
    inner.rationals(directory, 0x0085, {{350, 100}});
    inner.rationals(directory, 0x0086, {{100, 100}});
    // Ten bytes: the name with its zero, two version bytes and two zeros. The inner TIFF header
    // follows directly.
    Bytes header = {'N', 'i', 'k', 'o', 'n', 0, uint8_t(version[0]), uint8_t(version[1]), 0, 0};
    return joined(header, inner.tiff());
}

TEST(NikonNote, Version2HasItsOwnByteOrderAndStart) {
    // The orders of the file and of the note vary independently, so a reader that carries one over
    // to the other fails in the mixed rounds.
    for (bool fileBigEndian : {false, true}) {
        for (bool noteBigEndian : {true, false}) {
            // nikonVersion2 takes two characters by index and not a terminated text, so the zero
            // in the second version is passed on like any other byte.
            for (const char* version : {"\x02\x10", "\x02\x00"}) {
                SCOPED_TRACE(std::string(fileBigEndian ? "MM" : "II") + " file, " + (noteBigEndian ? "MM" : "II") + " note");
                Layout layout(fileBigEndian);
                layout.builder.ascii(layout.main, 0x010F, "NIKON CORPORATION");
                layout.builder.bytes(layout.exif, 0x927C, kUndefined, nikonVersion2(noteBigEndian, version));
                Parsed parsed = parse(layout.builder.payload());
                EXPECT_TRUE(parsed.warnings.empty());
                EXPECT_EQ(parsed.get(0x0001, kNikonV2Tags).text, "0210");
                EXPECT_EQ(parsed.get(0x0004, kNikonV2Tags).text, "FINE   ");
                // Read in the wrong order, this number would be 0x0201.
                EXPECT_EQ(parsed.get(0x0089, kNikonV2Tags).value, 0x0102u);
                EXPECT_EQ(parsed.get(0x0085, kNikonV2Tags).text, "x3.5 m");
                // 100/100 is a zoom of 1, which counts as none and brings level 8 with it.
                EXPECT_EQ(parsed.get(0x0086, kNikonV2Tags).text, "None");
                EXPECT_EQ(parsed.get(0x0086, kNikonV2Tags).level, 8);
            }
        }
    }
}

TEST(NikonNote, Version2WithABrokenHeader) {
    // In turn: an order mark that is neither II nor MM, 43 where TIFF has 42, and a header cut off
    // after two bytes. The sizes are spelled out because the texts contain zeros.
    for (const Bytes& inner : {textBytes("XX\0\x2A\0\0\0\x08", 8), textBytes("MM\0\x2B\0\0\0\x08", 8), textBytes("MM", 2)}) {
        Layout layout(false);
        layout.builder.ascii(layout.main, 0x010F, "NIKON");
        layout.builder.bytes(layout.exif, 0x927C, kUndefined, joined(textBytes("Nikon\0\x02\0\0\0", 10), inner));
        Parsed parsed = parse(layout.builder.payload());
        EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: invalid Nikon TIFF header"});
        EXPECT_EQ(parsed.countIn(kNikonV2Tags), 0);
    }
}

TEST(NikonNote, Version1AndPlainNotes) {
    // In a version 1 note a zoom of 0 means none, in a plain one 100/100 does. A focus distance of
    // 0/0 has no value and reads N/A. The header of version 3 is not skipped but read as a plain
    // directory: its first bytes, Ni, then count 26958 entries in little-endian order or 20073 in
    // big-endian, far more than the block holds.
    const struct {
        const char* name;
        Bytes header;
        const TagDef* table;
        uint16_t tag;
        Rational value;
        const char* text;
        int level;
    } cases[] = {
        {"version 1 zoom", textBytes("Nikon\0\x01\0", 8), kNikonV1Tags, 0x000A, {200, 100}, "x2.0", 4},
        {"version 1 without zoom", textBytes("Nikon\0\x01\0", 8), kNikonV1Tags, 0x000A, {0, 100}, "None", 8},
        {"plain zoom", {}, kNikonTags, 0x0086, {150, 100}, "x1.5", 4},
        {"plain without zoom", {}, kNikonTags, 0x0086, {100, 100}, "None", 8},
        {"plain focus distance", {}, kNikonTags, 0x0085, {5, 2}, "x2.5 m", 4},
        {"plain focus distance unknown", {}, kNikonTags, 0x0085, {0, 0}, "N/A", 8},
        {"another version is a plain note", textBytes("Nikon\0\x03\0", 8), kNikonTags, 0x0086, {150, 100}, nullptr, 4},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            MakerNoteLayout note(bigEndian, "NIKON", c.header);
            note.builder.shorts(note.note, 0x0004, {1});
            note.builder.rationals(note.note, c.tag, {c.value});
            Parsed parsed = note.parse();
            if (!c.text) {  // the header bytes are read as the directory, which does not fit
                EXPECT_EQ(parsed.countIn(c.table), 0);
                continue;
            }
            EXPECT_EQ(parsed.get(c.tag, c.table).text, c.text);
            EXPECT_EQ(parsed.get(c.tag, c.table).level, c.level);
        }
    }
    MakerNoteLayout v1(false, "NIKON", textBytes("Nikon\0\x01\0", 8));
    // The stored number is a code and not the film speed: 5 reads as ISO 100.
    v1.builder.shorts(v1.note, 0x0006, {5});
    EXPECT_EQ(v1.parse().get(0x0006, kNikonV1Tags).text, "ISO 100");
}

// --- Sanyo and Olympus ---------------------------------------------------------------------

TEST(SanyoNote, ShootingMode) {
    // The three numbers become properties with tags 0, 1 and 2 in a table of their own. The
    // sequence counts from zero in the note and from one in the property, so 0 gives 1 and 4 gives
    // 5; the first picture gets level 8 and the later one 4.
    const struct {
        std::vector<uint32_t> values;
        const char* picture;
        uint32_t sequence;
        int sequenceLevel;
        const char* direction;
    } cases[] = {
        {{3, 0, 2}, "Panorama", 1, 8, "Right to Left"},
        {{2, 4, 0}, "Fast", 5, 4, "None"},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            MakerNoteLayout note(bigEndian, "SANYO Electric Co.,Ltd.", textBytes("SANYO\0\x01\0", 8));
            note.builder.longs(note.note, 0x0200, c.values);
            Parsed parsed = note.parse();
            EXPECT_EQ(parsed.get(0, kSanyoShootingTags).text, c.picture);
            EXPECT_EQ(parsed.get(1, kSanyoShootingTags).value, c.sequence);
            EXPECT_EQ(parsed.get(1, kSanyoShootingTags).level, c.sequenceLevel);
            EXPECT_EQ(parsed.get(2, kSanyoShootingTags).text, c.direction);
            // The entry that was split up is still listed, but at level 8.
            EXPECT_EQ(parsed.get(0x0200, kSanyoTags).level, 8);
        }
    }
}

TEST(SanyoNote, Texts) {
    // Quality packs two codes in one number: 0x0102 is 1 for Fine and 2 for Medium Low Resolution,
    // and neither half of 0x0309 is known. A zoom of 1/1 and one of 0/1 both read None.
    const struct {
        const char* name;
        // A function, since the cases need different builder calls for numbers and fractions.
        std::function<void(TiffBuilder&, int)> entry;
        uint16_t tag;
        const char* text;
    } cases[] = {
        {"quality", [](TiffBuilder& b, int d) { b.shorts(d, 0x0201, {0x0102}); }, 0x0201, "Fine, Medium Low Resolution"},
        {"best quality", [](TiffBuilder& b, int d) { b.shorts(d, 0x0201, {0x0205}); }, 0x0201, "Superfine, High Resolution"},
        {"quality unknown", [](TiffBuilder& b, int d) { b.shorts(d, 0x0201, {0x0309}); }, 0x0201, "Unknown, Unknown"},
        {"digital zoom", [](TiffBuilder& b, int d) { b.rationals(d, 0x0204, {{2, 1}}); }, 0x0204, "x2.0"},
        {"no digital zoom", [](TiffBuilder& b, int d) { b.rationals(d, 0x0204, {{1, 1}}); }, 0x0204, "None"},
        {"zoom of nothing", [](TiffBuilder& b, int d) { b.rationals(d, 0x0204, {{0, 1}}); }, 0x0204, "None"},
        {"colour adjusted", [](TiffBuilder& b, int d) { b.shorts(d, 0x0210, {2}); }, 0x0210, "On"},
        {"colour as shot", [](TiffBuilder& b, int d) { b.shorts(d, 0x0210, {0}); }, 0x0210, "Off"},
        {"value name", [](TiffBuilder& b, int d) { b.shorts(d, 0x0225, {3}); }, 0x0225, "Red-Eye"},
    };
    for (const auto& c : cases) {
        // The header is optional for this maker, and the texts must not depend on it.
        for (const Bytes& header : {textBytes("SANYO\0\x01\0", 8), Bytes{}}) {
            SCOPED_TRACE(std::string(c.name) + (header.empty() ? " (no header)" : ""));
            MakerNoteLayout note(false, "SANYO", header);
            c.entry(note.builder, note.note);
            EXPECT_EQ(note.parse().get(c.tag, kSanyoTags).text, c.text);
        }
    }
}

TEST(OlympusNote, ShootingModeAndTexts) {
    for (const Bytes& header : {textBytes("OLYMP\0\x01\0", 8), Bytes{}}) {
        for (bool bigEndian : {false, true}) {
            MakerNoteLayout note(bigEndian, "OLYMPUS OPTICAL CO.,LTD", header);
            note.builder.longs(note.note, 0x0200, {3, 1, 2});
            note.builder.shorts(note.note, 0x0201, {2});
            note.builder.rationals(note.note, 0x0204, {{3, 2}});
            note.builder.longs(note.note, 0x0008, {1234567});
            Parsed parsed = note.parse();
            const struct {
                const char* name;
                const char* description;
                uint32_t value;
            } fields[] = {{"OlympusPicMode", "Picture Mode", 3},
                          {"OlympusSeqNum", "Sequence Number", 1},
                          {"OlympusPanDir", "Panoramic Direction", 2}};
            for (const auto& field : fields) {
                // The three parts share the tag 0x0200, so a lookup by tag cannot tell them apart
                // and the name is used. Unlike Sanyo's, the sequence number is kept as stored, 1
                // and not 2.
                const Property& child = parsed.named(field.name);
                EXPECT_EQ(child.tag, 0x0200);
                EXPECT_EQ(child.value, field.value);
                EXPECT_EQ(child.description, field.description);
                EXPECT_EQ(child.level, 1);
            }
            EXPECT_EQ(parsed.get(0x0201, kOlympusTags).text, "HQ");
            EXPECT_EQ(parsed.get(0x0204, kOlympusTags).text, "x1.5");
            // The number is split before its last four digits, into 123 and 4567.
            EXPECT_EQ(parsed.get(0x0008, kOlympusTags).text, "123-4567");
        }
    }
    MakerNoteLayout unzoomed(false, "OLYMPUS");
    unzoomed.builder.rationals(unzoomed.note, 0x0204, {{100, 100}});
    EXPECT_EQ(unzoomed.parse().get(0x0204, kOlympusTags).text, "None");
}

// --- Fujifilm, Leica, Casio, Panasonic, Asahi and Pentax ------------------------------------

// A "FUJIFILM" note: little-endian, its directory at 12, offsets from the note's start.
Bytes fujifilmNote() {
    TiffBuilder note(false);
    // These four bytes are the directory's offset, 12, in little-endian order. They stand at 8 to
    // 11, between the TIFF header and the directory.
    int directory = note.addDirectory({12, 0, 0, 0});
    note.bytes(directory, 0x0000, kUndefined, textBytes("0130", 4));
    note.ascii(directory, 0x1000, "NORMAL ");
    note.shorts(directory, 0x1001, {3});
    note.shorts(directory, 0x1002, {256});
    Bytes bytes = note.tiff();
    // The name is exactly as long as the TIFF header it replaces, so the directory stays at 12,
    // and the builder's offsets, which counted from that header, now count from the start of the
    // note.
    std::copy_n("FUJIFILM", 8, bytes.begin());
    return bytes;
}

TEST(FujifilmNote, LittleEndianNoteCountsFromItsStart) {
    // A Leica camera with this note is read through the Fujifilm table too, so for that make the
    // header of the note decides.
    for (const char* make : {"FUJIFILM", "LEICA"}) {
        for (bool bigEndian : {true, false}) {
            SCOPED_TRACE(std::string(make) + (bigEndian ? " (MM)" : " (II)"));
            Layout layout(bigEndian);
            layout.builder.ascii(layout.main, 0x010F, make);
            layout.builder.bytes(layout.exif, 0x927C, kUndefined, fujifilmNote());
            Parsed parsed = parse(layout.builder.payload());
            EXPECT_TRUE(parsed.warnings.empty());
            EXPECT_EQ(parsed.get(0x0000, kFujifilmTags).text, "0130");
            EXPECT_EQ(parsed.get(0x0000, kFujifilmTags).level, 2);
            // Seven characters and a zero are too long for the value field, so this text also
            // tests where the offsets count from.
            EXPECT_EQ(parsed.get(0x1000, kFujifilmTags).text, "NORMAL ");
            EXPECT_EQ(parsed.get(0x1001, kFujifilmTags).text, "Normal");
            EXPECT_EQ(parsed.get(0x1002, kFujifilmTags).text, "Daylight");
        }
    }
    // Without the header the note is a plain directory in the order of the file.
    for (bool bigEndian : {false, true}) {
        MakerNoteLayout plain(bigEndian, "FUJIFILM");
        plain.builder.bytes(plain.note, 0x0000, kUndefined, textBytes("0100", 4));
        plain.builder.shorts(plain.note, 0x1020, {1});
        Parsed parsed = plain.parse();
        EXPECT_EQ(parsed.get(0x0000, kFujifilmTags).text, "0100");
        EXPECT_EQ(parsed.get(0x1020, kFujifilmTags).text, "On");
    }
}

TEST(MakerNoteLayouts, NotesWithAndWithoutTheirHeader) {
    // Each note holds one number, and the table of the property that is found shows which reader
    // took the note. The Casio QVC note is reported as unsupported, yet its directory is read and
    // the property is there without a text.
    const struct {
        const char* name;
        const char* make;
        Bytes header;
        const TagDef* table;
        uint16_t tag;
        uint16_t value;
        const char* text;
        const char* warning;  // null: none
    } cases[] = {
        {"Leica", "LEICA", textBytes("LEICA\0\x01\0", 8), kLeicaTags, 0x0007, 2, "Manual", nullptr},
        {"Leica without header", "Leica Camera AG", {}, kLeicaTags, 0x001C, 257, "Tele-Macro", nullptr},
        {"Casio", "CASIO", {}, kCasioTags, 0x0014, 64, "Normal", nullptr},
        {"Casio QVC", "CASIO COMPUTER CO.,LTD", textBytes("QVC\0\0\0", 6), kCasioQvcTags, 0x2001, 7, nullptr,
         "exif: Casio maker note version not supported"},
        {"Panasonic", "Panasonic", textBytes("Panasonic\0\0\0", 12), kPanasonicTags, 0x001A, 4, "On, Mode 2", nullptr},
        {"Asahi of the file's order", "Asahi Optical Co.,Ltd", textBytes("AOC\0\0\0", 6), kAsahiTags, 0x000D, 16, "AF-S",
         nullptr},
        {"Pentax through its company name", "PENTAX Corporation", textBytes("AOC\0\0\0", 6), kAsahiTags, 0x0008, 2,
         "Best", nullptr},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            MakerNoteLayout note(bigEndian, c.make, c.header);
            note.builder.shorts(note.note, c.tag, {c.value});
            Parsed parsed = note.parse();
            // Comparing the whole list also catches a warning that nobody expected.
            EXPECT_EQ(parsed.warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
            const Property& property = parsed.get(c.tag, c.table);
            EXPECT_EQ(property.hasText, c.text != nullptr);
            if (c.text) {
                EXPECT_EQ(property.text, c.text);
            }
        }
    }
}

// The two bytes of the focus area mean the same in either order of the file.
TEST(MakerNoteLayouts, PanasonicFocusArea) {
    for (bool bigEndian : {false, true}) {
        MakerNoteLayout note(bigEndian, "Panasonic", textBytes("Panasonic\0\0\0", 12));
        // Two single bytes, 16 and 0. A reader that took them as one 16-bit number would see 16 in
        // one order and 4096 in the other.
        note.builder.bytes(note.note, 0x000F, 1, {16, 0});
        EXPECT_EQ(note.parse().get(0x000F, kPanasonicTags).text, "1-Area");
    }
}

// Asahi notes in big-endian order whatever the file's.
TEST(MakerNoteLayouts, AsahiBigEndianNotes) {
    Bytes entries = directoryBytes(true, [](TiffBuilder& b, int d) {
        // A plain Asahi note is accepted only with enough entries: the ten here pass, while the
        // single one in NotesThatAreNotRecognised does not. Each value is one short and needs no
        // offset.
        for (uint16_t tag = 0x0001; tag <= 0x0009; ++tag) b.shorts(d, tag, {2});
        b.shorts(d, 0x0019, {3});
    });
    // Two spaces behind the zero mean big-endian order here, where two zeros mean the order of the
    // file.
    for (const Bytes& header : {textBytes("AOC\0  ", 6), Bytes{}}) {
        SCOPED_TRACE(header.empty() ? "plain" : "AOC with spaces");
        // The file is little-endian, so the order of the note cannot have come from it.
        Layout layout(false);
        layout.builder.ascii(layout.main, 0x010F, "Asahi Optical Co.,Ltd");
        layout.builder.bytes(layout.exif, 0x927C, kUndefined, joined(header, entries));
        Parsed parsed = parse(layout.builder.payload());
        EXPECT_TRUE(parsed.warnings.empty());
        EXPECT_EQ(parsed.get(0x0008, kAsahiTags).text, "Best");
        EXPECT_EQ(parsed.get(0x0019, kAsahiTags).text, "Fluorescent");
    }
}

TEST(MakerNoteLayouts, NotesThatAreNotRecognised) {
    const struct {
        const char* name;
        const char* make;
        Bytes header;
        const TagDef* table;
        const char* warning;
    } cases[] = {
        {"Panasonic without its header", "Panasonic", {}, kPanasonicTags, "exif: Maker note format not supported"},
        {"Asahi of another version", "PENTAX", textBytes("AOC\0MM", 6), kAsahiTags,
         "exif: Asahi maker note version not supported"},
        {"plain Asahi note of few entries", "Asahi", {}, kAsahiTags, "exif: Asahi maker note version not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakerNoteLayout note(false, c.make, c.header);
        // One entry makes a well-formed directory, so the refusals come from the header or from
        // the small count and not from damaged data.
        note.builder.shorts(note.note, 0x0008, {1});
        Parsed parsed = note.parse();
        EXPECT_EQ(parsed.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(parsed.countIn(c.table), 0);
    }
}

// --- standard properties replaced by the maker's ---------------------------------------------

TEST(MakerNoteOverrides, StandardPropertyMovesToOverridden) {
    using Setup = std::function<void(MakerNoteLayout&)>;
    // The setups made by these helpers copy their arguments, since they run later, when the call
    // that made them is over.
    auto canonRecord = [](uint16_t tag, size_t count, uint16_t field, uint16_t value) -> Setup {
        return [=](MakerNoteLayout& l) {
            std::vector<uint16_t> numbers(count, 0);
            numbers[0] = uint16_t(2 * count);
            // The Canon white balance case, (0x0004, 20, 7, 1), gives numbers[0] = 40 and
            // numbers[7] = 1.
            numbers[field] = value;
            l.builder.shorts(l.note, tag, numbers);
        };
    };
    auto minolta = [](uint16_t field, uint32_t value) -> Setup {
        return [=](MakerNoteLayout& l) {
            // The version entry is needed as well, because a note of one entry is refused.
            l.builder.bytes(l.note, 0x0000, kUndefined, textBytes("MLT0", 4));
            // 39 fields are a length that is decoded under 0x0001; the fields not given are 0.
            l.builder.bytes(l.note, 0x0001, kUndefined, minoltaRecord(39, {{field, value}}));
        };
    };
    auto entry = [](uint16_t tag, uint16_t value) -> Setup {
        return [=](MakerNoteLayout& l) { l.builder.shorts(l.note, tag, {value}); };
    };
    // Level 32 is that of a replaced standard property. The last two cases keep 4: an ISO of 0
    // tells nothing better than the standard one, and Fujifilm's white balance leaves the standard
    // one alone.
    const struct {
        const char* name;
        const char* make;
        Bytes header;
        Setup note;
        uint16_t standardTag;
        int standardLevel;
    } cases[] = {
        {"Panasonic white balance", "Panasonic", textBytes("Panasonic\0\0\0", 12), entry(0x0003, 1), kTagWhiteBalance, 32},
        {"Leica white balance", "LEICA", {}, entry(0x0003, 1), kTagWhiteBalance, 32},
        {"Leica contrast", "LEICA", {}, entry(0x002C, 1), kTagContrast, 32},
        {"Asahi white balance", "PENTAX Corporation", textBytes("AOC\0\0\0", 6), entry(0x0019, 1), kTagWhiteBalance, 32},
        {"Asahi saturation", "PENTAX Corporation", textBytes("AOC\0\0\0", 6), entry(0x001F, 1), kTagSaturation, 32},
        {"Asahi contrast", "PENTAX Corporation", textBytes("AOC\0\0\0", 6), entry(0x0020, 1), kTagContrast, 32},
        {"Asahi sharpness", "PENTAX Corporation", textBytes("AOC\0\0\0", 6), entry(0x0021, 1), kTagSharpness, 32},
        {"Minolta exposure program", "Minolta", {}, minolta(1, 0), kTagExposureProgram, 32},
        {"Minolta white balance", "Minolta", {}, minolta(3, 0), kTagWhiteBalance, 32},
        {"Minolta metering", "Minolta", {}, minolta(7, 0), kTagMeteringMode, 32},
        {"Minolta saturation", "Minolta", {}, minolta(31, 3), kTagSaturation, 32},
        {"Minolta contrast", "Minolta", {}, minolta(32, 3), kTagContrast, 32},
        {"Minolta sharpness", "Minolta", {}, minolta(33, 1), kTagSharpness, 32},
        {"Minolta scene", "Minolta", {}, minolta(34, 0), kTagScene, 32},
        {"Canon white balance", "Canon", {}, canonRecord(0x0004, 20, 7, 1), kTagWhiteBalance, 32},
        {"Canon ISO", "Canon", {}, canonRecord(0x0001, 26, 16, 17), kTagIso, 32},
        {"Canon metering", "Canon", {}, canonRecord(0x0001, 26, 17, 3), kTagMeteringMode, 32},
        {"Canon ISO it did not record", "Canon", {}, canonRecord(0x0001, 26, 16, 0), kTagIso, 4},
        {"Fujifilm white balance does not replace", "FUJIFILM", {}, entry(0x1002, 0), kTagWhiteBalance, 4},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM)" : " (II)"));
            MakerNoteLayout layout(bigEndian, c.make, c.header);
            // The standard property has to be there, with whatever value, or there would be
            // nothing to replace.
            layout.builder.shorts(layout.exif, c.standardTag, {1});
            c.note(layout);
            Parsed parsed = layout.parse();
            EXPECT_TRUE(parsed.warnings.empty()) << parsed.warnings.front();
            EXPECT_EQ(parsed.get(c.standardTag).level, c.standardLevel);
        }
    }
}

// --- broken notes ----------------------------------------------------------------------------

// Every maker's reader on a note that starts past the end or runs over it: nothing is read
// from outside, and no maker property appears.
TEST(BrokenMakerNotes, NotesOutsideTheData) {
    const struct {
        const char* make;
        const TagDef* table;
        const char* warning;  // for a note it cannot even look at
    } makers[] = {
        {"Canon", kCanonTags, nullptr},           {"OLYMPUS", kOlympusTags, nullptr},
        {"FUJIFILM", kFujifilmTags, nullptr},     {"NIKON", kNikonTags, nullptr},
        {"CASIO", kCasioTags, nullptr},           {"Minolta", kMinoltaTags, "exif: Minolta maker note version not supported"},
        {"SANYO", kSanyoTags, nullptr},           {"Asahi", kAsahiTags, "exif: Asahi maker note version not supported"},
        {"PENTAX", kAsahiTags, "exif: Asahi maker note version not supported"},
        {"LEICA", kLeicaTags, nullptr},
        {"Panasonic", kPanasonicTags, "exif: Maker note format not supported"},
    };
    for (const auto& maker : makers) {
        SCOPED_TRACE(maker.make);
        // Adding the length in 32 bits would wrap 0xFFFFFFF0 + 100 round to 84, which looks like a
        // place inside the block. 0x7FFFFFFF is the largest signed 32-bit number, so there the sum
        // overflows a signed integer.
        for (uint32_t offset : {0xFFFFFFF0u, 0x7FFFFFFFu}) {
            Layout layout(false);
            layout.builder.ascii(layout.main, 0x010F, maker.make);
            layout.builder.raw(layout.exif, 0x927C, kUndefined, 100, offset);
            Parsed parsed = parse(layout.builder.payload());
            EXPECT_EQ(parsed.warnings, maker.warning ? std::vector<std::string>{maker.warning} : std::vector<std::string>{});
            EXPECT_EQ(parsed.countIn(maker.table), 0);
        }
        // A directory whose entries would run past the end of the block.
        Layout layout(true);
        layout.builder.ascii(layout.main, 0x010F, maker.make);
        Bytes payload = layout.builder.payload();
        // The count says 40 entries, 480 bytes, but only 10 bytes follow, not even one whole
        // entry.
        Bytes note = {0, 40, 0, 1, 0, 3, 0, 0, 0, 1, 0, 5};
        // Offsets leave out the 6 bytes of "Exif" and its zeros, hence the - 6. The entry added
        // next makes the payload 12 bytes longer, so the note, appended behind it, starts 12 bytes
        // further on.
        uint32_t noteOffset = uint32_t(payload.size() - 6);
        layout.builder.raw(layout.exif, 0x927C, kUndefined, uint32_t(note.size()), noteOffset + 12);
        // Built again, since the first payload served only for its size and lacks the maker note
        // entry.
        payload = layout.builder.payload();
        payload.insert(payload.end(), note.begin(), note.end());
        EXPECT_EQ(parse(payload).countIn(maker.table), 0);
    }
}

TEST(BrokenMakerNotes, RecordsAndValuesPastTheEnd) {
    MakerNoteLayout canon(false, "Canon");
    canon.builder.raw(canon.note, 0x0001, 3, 40, 0xFFFFFF00);   // camera settings
    // 0x40000000 numbers of 2 bytes make 0x80000000 bytes, which is negative as a signed 32-bit
    // size, while the offset 8 is itself inside the block.
    canon.builder.raw(canon.note, 0x0090, 3, 0x40000000, 8);    // custom functions larger than the block
    // The 8 bytes from 0xFFFFFFFF on would run past zero if the end were computed in 32 bits.
    canon.builder.raw(canon.note, 0x0093, 3, 4, 0xFFFFFFFF);   // shutter count
    Parsed parsed = canon.parse();
    EXPECT_TRUE(parsed.warnings.empty());
    EXPECT_EQ(parsed.countIn(kCanonRecord1Tags), 0);
    EXPECT_EQ(parsed.countIn(kCanonRecord93Tags), 0);
    EXPECT_EQ(parsed.countIn(kCanon1DCustomTags), 0);
    // The three entries remain as properties; only what they point at is given up.
    EXPECT_EQ(parsed.countIn(kCanonTags), 3);

    MakerNoteLayout sanyo(true, "SANYO");
    // At 4 bytes each the size is exactly 2^32, which becomes 0 in 32 bits and would pass a length
    // check done there.
    sanyo.builder.raw(sanyo.note, 0x0200, 4, 0x40000000, 8);
    // 0xFFFFFFF8 plus the 8 bytes of the fraction also comes to 0 in 32 bits.
    sanyo.builder.raw(sanyo.note, 0x0204, 5, 1, 0xFFFFFFF8);
    Parsed sanyoParsed = sanyo.parse();
    EXPECT_EQ(sanyoParsed.countIn(kSanyoShootingTags), 0);
    EXPECT_FALSE(sanyoParsed.get(0x0204, kSanyoTags).hasText);

    MakerNoteLayout minolta(false, "Minolta");
    minolta.builder.bytes(minolta.note, 0x0000, kUndefined, textBytes("MLT0", 4));
    // 156 bytes is the right length for 39 fields, so it is the offset that must keep the record
    // from being decoded.
    minolta.builder.raw(minolta.note, 0x0001, kUndefined, 156, 0xFFFFFF00);
    EXPECT_EQ(minolta.parse().countIn(kMinoltaSettingsTags), 0);
}

// A note whose chain comes back to itself is read once.
TEST(BrokenMakerNotes, RepeatedDirectories) {
    MakerNoteLayout canon(true, "Canon");
    canon.builder.longs(canon.note, 0x0008, {1});
    int second = canon.builder.addDirectory();
    canon.builder.longs(second, 0x000C, {2});
    canon.builder.link(canon.note, second);
    // The chain now runs from the note to the second directory and back. A reader that did not
    // remember where it had been would go round without end or list the entries again, and the
    // count of 2 below would not hold.
    canon.builder.link(second, canon.note);
    Parsed parsed = canon.parse();
    EXPECT_TRUE(parsed.warnings.empty());
    EXPECT_EQ(parsed.countIn(kCanonTags), 2);
    EXPECT_EQ(parsed.get(0x0008, kCanonTags).text, "000-0001");

    // Two notes pointing at the same directory: its entries are read for the first only.
    Layout layout(false);
    layout.builder.ascii(layout.main, 0x010F, "SANYO");
    int note = layout.builder.addDirectory();
    layout.builder.shorts(note, 0x0201, {0x0102});
    layout.builder.makerNote(layout.exif, note);
    layout.builder.makerNote(layout.exif, note);
    Parsed twice = parse(layout.builder.payload());
    // Both maker note entries are listed themselves, while the directory they share adds its one
    // entry a single time.
    EXPECT_EQ(twice.count(0x927C), 2);
    EXPECT_EQ(twice.countIn(kSanyoTags), 1);
}

}  // namespace
}  // namespace exif_test
