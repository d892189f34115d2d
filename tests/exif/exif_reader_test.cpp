// The EXIF/TIFF reader on blocks assembled here: header checks, the texts and levels the rules
// give, GPS values, and data that is broken in the ways damaged files are.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "decode/exif/exif_reader.h"
#include "exif_test_support.h"

namespace exif_test {
namespace {

using exif::kGpsTags;
using exif::kStandardTags;

// TIFF field type codes. Type 5, the unsigned rational, has no name here and stands as a plain 5
// in the tables below; the builder's `rationals` is also called without a type for unsigned
// values.
constexpr uint16_t kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kSRational = 10, kUndefined = 7;
constexpr uint16_t kUnlistedTag = 0xC001;  // not in the standard table: generic text only
// The largest 32-bit numerator has a special meaning in two rules: subject distance 0xFFFFFFFF/1
// reads "Infinity" and brightness 0xFFFFFFFF/1 reads "Unknown". Under the generic rule it is an
// ordinary number, 4294967295.
constexpr uint32_t kAll = 0xFFFFFFFF;

// Puts the 8-byte character code of a comment field before its text. Exactly 8 bytes are copied
// whatever they are, so `prefix` must have that many, and the zeros inside "ASCII\0\0\0" are kept
// where a string copy would stop at the first one.
Bytes withPrefix(const char* prefix, const std::string& text) {
    Bytes data(8 + text.size());
    std::copy_n(prefix, 8, data.begin());
    std::copy(text.begin(), text.end(), data.begin() + 8);
    return data;
}

// One rule: `setup` adds entries to a fresh layout, then the property of `tag` must show `text`
// and `level`. Tag numbers are looked up within a table, so GPS cases name kGpsTags as the last
// member and the others leave the default.
struct RuleCase {
    const char* name;
    std::function<void(Layout&)> setup;
    uint16_t tag;
    const char* text;  // null: the property has no text
    int level;
    const exif::TagDef* table = kStandardTags;
};

void expectCase(const RuleCase& rule, const Parsed& parsed) {
    const Property& property = parsed.get(rule.tag, rule.table);
    // Null and "" are different expectations: null wants no text at all, while "" wants a text
    // that is present and empty, as for the empty artist.
    if (rule.text) {
        EXPECT_TRUE(property.hasText);
        EXPECT_EQ(property.text, rule.text);
    } else {
        EXPECT_FALSE(property.hasText) << property.text;
    }
    // The level is checked even where there is no text, since a property without one still carries
    // a level, such as 8 for the Exif pointer.
    EXPECT_EQ(property.level, rule.level);
}

// Every case in both byte orders: the texts must not depend on it.
void runCases(const std::vector<RuleCase>& cases) {
    for (const RuleCase& rule : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(rule.name) + (bigEndian ? " (MM)" : " (II)"));
            // A new layout for each order keeps entries of one run out of the next. `setup`
            // therefore runs twice per case and must not depend on having run before.
            Layout layout(bigEndian);
            rule.setup(layout);
            expectCase(rule, parse(layout.builder.payload()));
        }
    }
}

TEST(ExifHeader, RejectsWhatIsNotExifData) {
    // The smallest block that parses: one directory with one Make entry, little-endian by default.
    // The cases below change one byte in a copy, so each rejection comes from that byte alone.
    Bytes valid = [] {
        TiffBuilder builder;
        builder.ascii(builder.addDirectory(), 0x010F, "Canon");
        return builder.payload();
    }();
    // Positions in the block: signature at 0 to 5, byte order at 6 and 7, the number 42 at 8, the
    // first directory's offset at 10 to 13. Setting byte 10 to 0xF0 turns offset 8 into 240, past
    // the end of this short block.
    struct Case {
        const char* name;
        Bytes payload;
        const char* warning;  // null: none
    } cases[] = {
        {"too short for the signature", Bytes{'E', 'x', 'i', 'f', 0}, nullptr},
        {"fifth byte not zero", [&] { Bytes b = valid; b[4] = 1; return b; }(), nullptr},
        {"sixth byte not zero", [&] { Bytes b = valid; b[5] = ' '; return b; }(), nullptr},
        {"byte order mark unknown", [&] { Bytes b = valid; b[7] = 'M'; return b; }(), "exif: invalid TIFF header"},
        {"not 42", [&] { Bytes b = valid; b[8] = 43; return b; }(), "exif: invalid TIFF header"},
        {"header cut after the byte order", Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I'}, "exif: invalid TIFF header"},
        {"first directory outside", [&] { Bytes b = valid; b[10] = 0xF0; return b; }(),
         "exif: invalid Exif format (couldn't read IFD0)"},
        {"no first offset", Bytes{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8},
         "exif: invalid Exif format (couldn't read IFD0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed = parse(c.payload);
        EXPECT_FALSE(parsed.parsed);
        // A wrong signature is rejected silently, because the block is simply something other than
        // EXIF. Once the signature matches, a bad header or first directory must be reported by
        // exactly one warning.
        if (c.warning)
            EXPECT_EQ(parsed.warnings, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(parsed.warnings.empty());
    }
    // The unchanged block must parse; otherwise the rejections above would prove nothing about the
    // changed bytes.
    EXPECT_TRUE(parse(valid).parsed);
}

// An unlisted tag has no rule of its own, so its text is the generic one. The cases show the form
// chosen: 50/100 is reduced to "1/2", 30/100 becomes "0.3", 3/100 stays a fraction, and a zero
// denominator gives "Infinite" instead of a division.
TEST(ExifReader, GenericRationalTexts) {
    struct Case {
        // Raw 32-bit patterns; the type decides their sign. uint32_t(-1) over 60 as a signed
        // rational reads "-1/60", and 6 over uint32_t(-4) gives "-1.5", so a negative denominator
        // must count too.
        uint32_t n, d;
        uint16_t type;
        const char* text;
    } cases[] = {
        {1, 60, 5, "1/60"},     {10, 1, 5, "10"},      {3, 2, 5, "1.5"},          {28, 10, 5, "2.8"},
        {0, 5, 5, "0"},         {5, 0, 5, "Infinite"}, {1, 300, 5, "1/300"},      {3, 100, 5, "3/100"},
        {30, 100, 5, "0.3"},    {50, 100, 5, "1/2"},   {7, 8, 5, "0.9"},          {kAll, 1, 5, "4294967295"},
        {uint32_t(-1), 60, kSRational, "-1/60"},       {uint32_t(-3), 2, kSRational, "-1.5"},
        {uint32_t(INT32_MIN), 1, kSRational, "-2147483648"}, {6, uint32_t(-4), kSRational, "-1.5"},
    };
    for (const Case& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
            TiffBuilder builder(bigEndian);
            builder.rationals(builder.addDirectory(), kUnlistedTag, {{c.n, c.d}}, c.type);
            Parsed parsed = parse(builder.payload());
            const Property& property = parsed.get(kUnlistedTag);
            EXPECT_EQ(property.text, c.text);
            // A tag the table does not list is kept rather than dropped, under this name and at
            // level 1.
            EXPECT_EQ(property.name, "Unknown");
            EXPECT_EQ(property.level, 1);
        }
    }
}

TEST(ExifReader, StandardRules) {
    // Stores the version as four characters without a terminator, as the field is defined. "0220"
    // shows as "2.20", and the flash cases use it to choose which bits are read.
    auto exifVersion = [](Layout& l, const char* version) {
        l.builder.bytes(l.exif, 0x9000, kUndefined, Bytes(version, version + 4));
    };
    // Shutter speed and aperture are stored as base-2 logarithms. A speed of 6.9 gives 2^6.9 =
    // 119.4, so "1/119 sec"; a speed of -2 gives 2^2, "4.0 sec"; an aperture of 3 gives 2^(3/2) =
    // 2.83, "f/2.8".
    runCases({
        {"exposure time", [](Layout& l) { l.builder.rationals(l.exif, 0x829A, {{1, 125}}); }, 0x829A, "1/125 sec", 4},
        {"shutter speed replaced by the exposure time",
         [](Layout& l) {
             l.builder.rationals(l.exif, 0x829A, {{1, 125}});
             // 2^6.977 is about 126, so the text differs slightly from the exposure time of 1/125.
             // With both present the shutter speed keeps its own text but moves from level 4 to
             // 32.
             l.builder.rationals(l.exif, 0x9201, {{6977, 1000}}, kSRational);
         },
         0x9201, "1/126 sec", 32},
        {"shutter speed alone", [](Layout& l) { l.builder.rationals(l.exif, 0x9201, {{69, 10}}, kSRational); },
         0x9201, "1/119 sec", 4},
        {"shutter speed of seconds", [](Layout& l) { l.builder.rationals(l.exif, 0x9201, {{uint32_t(-2), 1}}, kSRational); },
         0x9201, "4.0 sec", 4},
        {"shutter speed over zero keeps the generic text",
         [](Layout& l) { l.builder.rationals(l.exif, 0x9201, {{5, 0}}, kSRational); }, 0x9201, "Infinite", 4},
        {"f-number", [](Layout& l) { l.builder.rationals(l.exif, 0x829D, {{28, 10}}); }, 0x829D, "f/2.8", 4},
        {"aperture", [](Layout& l) { l.builder.rationals(l.exif, 0x9202, {{3, 1}}); }, 0x9202, "f/2.8", 4},
        {"largest aperture", [](Layout& l) { l.builder.rationals(l.exif, 0x9205, {{3, 1}}); }, 0x9205, "f/2.8", 16},
        {"focal length", [](Layout& l) { l.builder.rationals(l.exif, 0x920A, {{58, 10}}); }, 0x920A, "5.80 mm", 4},
        {"focal length in 35 mm film", [](Layout& l) { l.builder.shorts(l.exif, 0xA405, {35}); }, 0xA405, "35 mm", 16},
        {"subject distance", [](Layout& l) { l.builder.rationals(l.exif, 0x9206, {{375, 100}}); }, 0x9206, "3.75 m", 4},
        {"subject at infinity", [](Layout& l) { l.builder.rationals(l.exif, 0x9206, {{kAll, 1}}); }, 0x9206, "Infinity", 4},
        {"subject distance unknown", [](Layout& l) { l.builder.rationals(l.exif, 0x9206, {{5, 0}}); }, 0x9206, "Unknown", 4},
        {"brightness", [](Layout& l) { l.builder.rationals(l.exif, 0x9203, {{48, 10}}, kSRational); }, 0x9203, "4.8 EV", 4},
        {"brightness unknown", [](Layout& l) { l.builder.rationals(l.exif, 0x9203, {{kAll, 1}}, kSRational); },
         0x9203, "Unknown", 4},
        {"exposure bias", [](Layout& l) { l.builder.rationals(l.exif, 0x9204, {{uint32_t(-1), 3}}, kSRational); },
         0x9204, "-1/3 EV", 4},
        {"resolution in inches",
         [](Layout& l) {
             l.builder.rationals(l.main, 0x011A, {{72, 1}});
             // The unit comes after the resolution in the directory, so the resolution's text can
             // be finished only once the later entry is known. Unit 2 gives "dpi", 3 gives "dpcm",
             // and without the entry the bare number stays.
             l.builder.shorts(l.main, 0x0128, {2});
         },
         0x011A, "72 dpi", 4},
        {"resolution in centimetres",
         [](Layout& l) {
             l.builder.rationals(l.main, 0x011B, {{72, 1}});
             l.builder.shorts(l.main, 0x0128, {3});
         },
         0x011B, "72 dpcm", 4},
        {"resolution without a unit", [](Layout& l) { l.builder.rationals(l.main, 0x011A, {{72, 1}}); }, 0x011A, "72", 4},
        {"focal plane resolution",
         [](Layout& l) {
             l.builder.rationals(l.exif, 0xA20E, {{8000, 2}});
             // The focal plane has a unit tag of its own, 0xA210, separate from the 0x0128 of the
             // main directory. 8000/2 is divided out to 4000 before the unit is added.
             l.builder.shorts(l.exif, 0xA210, {3});
         },
         0xA20E, "4000 dpcm", 8},
        {"flash in EXIF 2.2",
         [&](Layout& l) {
             exifVersion(l, "0220");
             // 29 is binary 11101: bit 0 says the flash fired, bits 1 and 2 (value 2) that no
             // return was detected, bits 3 and 4 (value 3) that the mode was automatic.
             l.builder.shorts(l.exif, 0x9209, {29});
         },
         0x9209, "Flash, Auto, Return Not Detected", 4},
        {"flash in EXIF 2.1 knows only the low bits",
         [&](Layout& l) {
             exifVersion(l, "0210");
             // The same 29 with the older version: only the low three bits, 101, are read, so
             // "Auto" must disappear while the fired and return parts stay.
             l.builder.shorts(l.exif, 0x9209, {29});
         },
         0x9209, "Flash, Return Not Detected", 4},
        {"digital zoom unused", [](Layout& l) { l.builder.rationals(l.exif, 0xA404, {{0, 1}}); }, 0xA404, "Unused", 8},
        {"digital zoom of one", [](Layout& l) { l.builder.rationals(l.exif, 0xA404, {{100, 100}}); }, 0xA404, "1", 8},
        {"digital zoom used", [](Layout& l) { l.builder.rationals(l.exif, 0xA404, {{2, 1}}); }, 0xA404, "2", 4},
        {"EXIF version", [&](Layout& l) { exifVersion(l, "0220"); }, 0x9000, "2.20", 8},
        {"orientation", [](Layout& l) { l.builder.shorts(l.main, 0x0112, {6}); }, 0x0112, "Right-Hand, Top", 4},
        {"orientation out of range", [](Layout& l) { l.builder.shorts(l.main, 0x0112, {9}); }, 0x0112, "Unknown", 4},
        {"colour space", [](Layout& l) { l.builder.shorts(l.exif, 0xA001, {65535}); }, 0xA001, "Uncalibrated", 4},
        {"bits per sample", [](Layout& l) { l.builder.shorts(l.main, 0x0102, {8, 8, 8}); }, 0x0102, "8, 8, 8", 4},
        {"chroma subsampling 4:2:2", [](Layout& l) { l.builder.shorts(l.main, 0x0212, {2, 1}); }, 0x0212, "YCbCr4:2:2", 8},
        {"chroma subsampling 4:2:0", [](Layout& l) { l.builder.shorts(l.main, 0x0212, {2, 2}); }, 0x0212, "YCbCr4:2:0", 8},
        {"chroma subsampling 1x2", [](Layout& l) { l.builder.shorts(l.main, 0x0212, {1, 2}); }, 0x0212, "Unknown", 8},
        {"components YCbCr", [](Layout& l) { l.builder.bytes(l.exif, 0x9101, kUndefined, {1, 2, 3, 0}); }, 0x9101, "YCbCr", 8},
        {"components RGB", [](Layout& l) { l.builder.bytes(l.exif, 0x9101, kUndefined, {4, 5, 6, 0}); }, 0x9101, "RGB", 8},
        {"components unknown", [](Layout& l) { l.builder.bytes(l.exif, 0x9101, kUndefined, {1, 9, 3, 0}); }, 0x9101, "Unknown", 8},
        {"file source", [](Layout& l) { l.builder.bytes(l.exif, 0xA300, kUndefined, {3}); }, 0xA300, "Digital Still Camera", 8},
        {"pointer without text", [](Layout& l) { l.builder.ascii(l.main, 0x010F, "Canon"); }, 0x8769, nullptr, 8},
        {"make", [](Layout& l) { l.builder.ascii(l.main, 0x010F, "Canon"); }, 0x010F, "Canon", 2},
        {"artist of spaces", [](Layout& l) { l.builder.ascii(l.main, 0x013B, "      "); }, 0x013B, "      ", 8},
        {"empty artist", [](Layout& l) { l.builder.ascii(l.main, 0x013B, ""); }, 0x013B, "", 8},
        {"ASCII comment",
         [](Layout& l) { l.builder.bytes(l.exif, 0x9286, kUndefined, withPrefix("ASCII\0\0\0", "Nice day   ")); },
         0x9286, "Nice day", 4},
        {"ASCII comment of spaces",
         [](Layout& l) { l.builder.bytes(l.exif, 0x9286, kUndefined, withPrefix("ASCII\0\0\0", "    ")); }, 0x9286, "", 8},
        {"Unicode comment",
         [](Layout& l) { l.builder.bytes(l.exif, 0x9286, kUndefined, withPrefix("UNICODE\0", "N\0i\0")); }, 0x9286,
         nullptr, 1},
    });
}

TEST(ExifReader, ModelBecomesTheCameraModel) {
    TiffBuilder builder(true);
    builder.ascii(builder.addDirectory(), 0x0110, "Canon PowerShot S40");
    // The model is handed out twice, as a property and as `cameraModel`; this checks the second,
    // in big-endian data.
    EXPECT_EQ(parse(builder.payload()).cameraModel, "Canon PowerShot S40");
}

// The index follows from the Make text alone. A make containing another's name must not take its
// row: "KONICA MINOLTA" gives 12, not the 6 of "Minolta Co., Ltd.". Without a Make the index is 0.
TEST(ExifReader, MakeChoosesTheMakerRow) {
    struct Case {
        const char* make;  // null: no Make at all
        int makerIndex;
    } cases[] = {
        {"Canon", 1},           {"NIKON CORPORATION", 4}, {"Asahi Optical Co.,Ltd", 8}, {"PENTAX Corporation", 9},
        {"OLYMPUS OPTICAL", 2}, {"KONICA MINOLTA", 12},   {"Minolta Co., Ltd.", 6},     {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.make ? c.make : "no make");
        TiffBuilder builder;
        int main = builder.addDirectory();
        if (c.make) builder.ascii(main, 0x010F, c.make);
        // Keeps the directory from being empty in the case that has no Make.
        builder.shorts(main, 0x0112, {1});
        EXPECT_EQ(parse(builder.payload()).makerIndex, c.makerIndex);
    }
}

TEST(ExifReader, MakerNoteWithoutReaderIsNotSupported) {
    Layout layout(false);
    layout.builder.ascii(layout.main, 0x010F, "KONICA MINOLTA");  // no maker row matches
    // The contents do not matter, as no reader takes this note. The entry must still be listed,
    // without text and at level 1, next to the single warning.
    layout.builder.bytes(layout.exif, 0x927C, kUndefined, Bytes(40, 0));
    Parsed parsed = parse(layout.builder.payload());
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: maker note not supported"});
    EXPECT_FALSE(parsed.get(0x927C).hasText);
    EXPECT_EQ(parsed.get(0x927C).level, 1);
}

TEST(ExifReader, GpsRules) {
    // The reference return type is needed: with a deduced type the lambda would return a copy of
    // the builder, and the entries would be added to that copy instead of the layout.
    auto gps = [](Layout& l) -> TiffBuilder& { return l.builder; };
    runCases({
        {"latitude without seconds",
         [&](Layout& l) {
             gps(l).ascii(l.gps, 0x01, "N");
             // The denominator gives the number of decimals: 4652/100 shows as 46.52. With zero
             // seconds the text ends after the minutes. The degree sign is the single byte 0xB0,
             // not its two-byte UTF-8 form.
             gps(l).rationals(l.gps, 0x02, {{37, 1}, {4652, 100}, {0, 1}});
         },
         0x02, "N 37\xB0 46.52'", 4, kGpsTags},
        {"latitude with seconds",
         [&](Layout& l) {
             gps(l).ascii(l.gps, 0x01, "N");
             // Seconds that are not zero are appended with the decimals of their denominator,
             // 1234/100 as 12.34. In the next case seconds of 0/0 count as absent, and the missing
             // reference leaves its separating space in front.
             gps(l).rationals(l.gps, 0x02, {{51, 1}, {30, 1}, {1234, 100}});
         },
         0x02, "N 51\xB0 30' 12.34", 4, kGpsTags},
        {"longitude without a reference", [&](Layout& l) { gps(l).rationals(l.gps, 0x04, {{11, 1}, {53, 1}, {0, 0}}); },
         0x04, " 11\xB0 53'", 4, kGpsTags},
        {"destination longitude uses its own reference",
         [&](Layout& l) {
             gps(l).ascii(l.gps, 0x03, "E");
             // Both references are present with different letters, so a rule that took the
             // ordinary longitude's 0x03 would show "E" here instead of "W".
             gps(l).ascii(l.gps, 0x15, "W");
             gps(l).rationals(l.gps, 0x16, {{0, 1}, {15, 10}, {0, 1}});
         },
         0x16, "W 0\xB0 1.5'", 4, kGpsTags},
        {"altitude below sea level",
         [&](Layout& l) {
             gps(l).bytes(l.gps, 0x05, kByte, {1});
             // The altitude itself is unsigned; the minus comes from the reference byte, where 1
             // means below sea level. Two decimals are shown whatever the denominator, so 100/1
             // becomes "100.00".
             gps(l).rationals(l.gps, 0x06, {{100, 1}});
         },
         0x06, "-100.00 m", 4, kGpsTags},
        {"altitude above sea level",
         [&](Layout& l) {
             gps(l).bytes(l.gps, 0x05, kByte, {0});
             gps(l).rationals(l.gps, 0x06, {{2505, 10}});
         },
         0x06, "250.50 m", 4, kGpsTags},
        {"time stamp", [&](Layout& l) { gps(l).rationals(l.gps, 0x07, {{14, 1}, {5, 1}, {9, 1}}); }, 0x07, "14:05:09", 4,
         kGpsTags},
        {"time stamp with hundredths", [&](Layout& l) { gps(l).rationals(l.gps, 0x07, {{14, 1}, {27, 1}, {724, 100}}); },
         0x07, "14:27:07.24", 4, kGpsTags},
        {"time stamp ends at a zero denominator",
         [&](Layout& l) { gps(l).rationals(l.gps, 0x07, {{14, 1}, {5, 0}, {9, 1}}); }, 0x07, "14", 4, kGpsTags},
        {"version", [&](Layout& l) { gps(l).bytes(l.gps, 0x00, kByte, {2, 2, 0, 0}); }, 0x00, "2.2.0.0", 8, kGpsTags},
        {"latitude reference", [&](Layout& l) { gps(l).ascii(l.gps, 0x01, "N"); }, 0x01, "N", 8, kGpsTags},
        {"speed reference", [&](Layout& l) { gps(l).ascii(l.gps, 0x0C, "K"); }, 0x0C, "km/h", 8, kGpsTags},
        {"track reference", [&](Layout& l) { gps(l).ascii(l.gps, 0x0E, "T"); }, 0x0E, "True North", 8, kGpsTags},
        {"map datum keeps its text", [&](Layout& l) { gps(l).ascii(l.gps, 0x12, "WGS-84"); }, 0x12, "WGS-84", 4, kGpsTags},
        {"date stamp keeps its text", [&](Layout& l) { gps(l).ascii(l.gps, 0x1D, "2008:10:23"); }, 0x1D, "2008:10:23", 4,
         kGpsTags},
        {"processing method in ASCII",
         [&](Layout& l) { gps(l).bytes(l.gps, 0x1B, kUndefined, withPrefix("ASCII\0\0\0", "GPS")); }, 0x1B, "GPS", 4,
         kGpsTags},
    });
}

TEST(ExifReader, GpsCoordinateThatIsNotThreeRationals) {
    Layout layout(false);
    // Two rationals where a coordinate needs three. The table check reports the count first, then
    // the coordinate rule refuses the value, which is why two warnings are expected in this order.
    layout.builder.rationals(layout.gps, 0x02, {{37, 1}, {46, 1}});
    Parsed parsed = parse(layout.builder.payload());
    std::vector<std::string> expected = {"exif: field count mismatch (GPSLatitude)",
                                         "exif: unexpected GPS coordinate values"};
    EXPECT_EQ(parsed.warnings, expected);
    EXPECT_EQ(parsed.get(0x02, kGpsTags).text, "37");  // the generic text stays
}

// The same tag and value stand in both directories, so the different levels, 4 in the main one and
// 8 in the thumbnail's, can come only from the directory.
TEST(ExifReader, ThumbnailDirectoryIsVerbose) {
    TiffBuilder builder;
    int main = builder.addDirectory(), thumbnail = builder.addDirectory();
    builder.link(main, thumbnail);
    builder.shorts(main, 0x0103, {6});
    builder.shorts(thumbnail, 0x0103, {6});
    // Level 1 must not be raised to the thumbnail's 8: the change of level in this directory may
    // only make an entry less prominent, never more.
    builder.raw(thumbnail, 0x0200, kShort, 1, 1);  // hidden stays hidden
    Parsed parsed = parse(builder.payload());
    // Stops the test here if the count is wrong, since the lines below index the list directly.
    ASSERT_EQ(parsed.properties.size(), 3u);
    EXPECT_EQ(parsed.properties[0].level, 4);
    EXPECT_EQ(parsed.properties[1].directory, 1u);
    EXPECT_EQ(parsed.properties[1].text, "JPEG");
    EXPECT_EQ(parsed.properties[1].level, 8);
    EXPECT_EQ(parsed.properties[2].level, 1);
}

// The order of the list: each directory's entries in file order, directories in reading order.
TEST(ExifReader, PropertiesInReadingOrder) {
    Layout layout(true);
    // Added after the layout's own directories but expected as directory 1: the main directory's
    // next link is followed before its Exif and GPS pointers, which become 2 and 3. The two
    // pointer entries in the expected list come from the layout itself.
    int thumbnail = layout.builder.addDirectory();
    layout.builder.link(layout.main, thumbnail);
    layout.builder.shorts(thumbnail, 0x0103, {6});
    layout.builder.rationals(layout.exif, 0x829D, {{28, 10}});
    layout.builder.ascii(layout.gps, 0x01, "S");
    Parsed parsed = parse(layout.builder.payload());
    std::vector<std::pair<uint16_t, uint32_t>> order;
    for (const Property& p : parsed.properties) order.emplace_back(p.tag, p.directory);
    std::vector<std::pair<uint16_t, uint32_t>> expected = {
        {0x8769, 0}, {0x8825, 0}, {0x0103, 1}, {0x829D, 2}, {0x0001, 3}};
    EXPECT_EQ(order, expected);
}

// Builds one set of entries in each byte order and compares the results property by property,
// covering numbers inside the entry, arrays and rationals outside it, text and GPS data.
TEST(ExifReader, SameContentInBothByteOrders) {
    auto build = [](bool bigEndian) {
        Layout layout(bigEndian);
        TiffBuilder& b = layout.builder;
        b.ascii(layout.main, 0x010F, "NIKON CORPORATION").ascii(layout.main, 0x0110, "NIKON D70");
        b.shorts(layout.main, 0x0112, {1}).rationals(layout.main, 0x011A, {{300, 1}}).shorts(layout.main, 0x0128, {2});
        b.bytes(layout.exif, 0x9000, kUndefined, {'0', '2', '2', '1'});
        b.rationals(layout.exif, 0x829A, {{10, 2000}}).rationals(layout.exif, 0x829D, {{90, 10}});
        b.shorts(layout.exif, 0x8827, {200}).shorts(layout.exif, 0x9209, {16}).shorts(layout.exif, 0xA217, {2});
        b.shorts(layout.exif, 0x0212, {2, 1}).bytes(layout.exif, 0x9101, kUndefined, {1, 2, 3, 0});
        b.longs(layout.exif, 0xA002, {3008}).shorts(layout.exif, 0x9214, {1, 2, 3, 4});
        // 281400000/100000000 has eight decimals by its denominator, so the expected seconds are
        // 2.81400000 with the trailing zeros kept.
        b.ascii(layout.gps, 0x01, "N").rationals(layout.gps, 0x02, {{43, 1}, {28, 1}, {281400000, 100000000}});
        return parse(layout.builder.payload());
    };
    Parsed little = build(false), big = build(true);
    // Equal lengths must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(little.properties.size(), big.properties.size());
    for (size_t i = 0; i < little.properties.size(); ++i) {
        const Property &l = little.properties[i], &b = big.properties[i];
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.tag, b.tag);
        EXPECT_EQ(l.text, b.text);
        EXPECT_EQ(l.level, b.level);
        // Bytes kept in the value field read as another number in the other order.
        bool bytesInField = l.tag == 0x0212 || l.tag == 0x9101 || l.tag == 0x9000 || l.tag == 0x0001;
        if (!bytesInField) {
            // A single SHORT fills only the first two bytes of the four-byte field. Read as one
            // big-endian LONG, an orientation of 1 would become 65536, so equal values show that
            // the type is respected.
            EXPECT_EQ(l.value, b.value);
        }
    }
    EXPECT_EQ(little.get(0x02, kGpsTags).text, "N 43\xB0 28' 2.81400000");
}

// An entry whose type is outside the known range is dropped with a warning, because its size
// cannot be known. A mismatch or a bad offset is reported too, but the entry stays in the list;
// the interoperability pointer alone gives no warning.
TEST(ExifReader, EntryWarnings) {
    struct Case {
        const char* name;
        std::function<void(TiffBuilder&, int)> setup;
        std::vector<std::string> warnings;
        // Tells dropped entries (0) from kept ones (1), which the warnings alone would not show.
        int properties;
    } cases[] = {
        {"type out of range is dropped", [](TiffBuilder& b, int d) { b.raw(d, 0x010F, 13, 4, 0); },
         {"exif: unknown TIFF field type; discarding (Make)"}, 0},
        {"type zero is dropped", [](TiffBuilder& b, int d) { b.raw(d, 0x0112, 0, 1, 1); },
         {"exif: unknown TIFF field type; discarding (Orientation)"}, 0},
        {"type differs from the table's", [](TiffBuilder& b, int d) { b.longs(d, 0x0112, {1}); },
         {"exif: field type mismatch (Orientation)"}, 1},
        {"count differs from the table's", [](TiffBuilder& b, int d) { b.shorts(d, 0x0112, {1, 1}); },
         {"exif: field count mismatch (Orientation)"}, 1},
        {"comment of another type is no mismatch", [](TiffBuilder& b, int d) { b.ascii(d, 0x9286, "Nice day"); }, {}, 1},
        {"make outside the data", [](TiffBuilder& b, int d) { b.raw(d, 0x010F, kAscii, 6, 0x10000); },
         {"exif: invalid field offset (Make)"}, 1},
        {"Exif directory outside the data", [](TiffBuilder& b, int d) { b.raw(d, 0x8769, kLong, 1, 0x10000); },
         {"exif: invalid Exif format: IFD length mismatch (ExifOffset)"}, 1},
        {"GPS directory outside the data", [](TiffBuilder& b, int d) { b.raw(d, 0x8825, kLong, 1, 0xFFFFFFFF); },
         {"exif: invalid Exif format: IFD length mismatch (GPSInfo)"}, 1},
        {"interoperability directory outside the data",
         [](TiffBuilder& b, int d) { b.raw(d, 0xA005, kLong, 1, 0xFFFFFFF0); }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder builder;
        c.setup(builder, builder.addDirectory());
        Parsed parsed = parse(builder.payload());
        EXPECT_EQ(parsed.warnings, c.warnings);
        EXPECT_EQ(int(parsed.properties.size()), c.properties);
    }
}

TEST(ExifReader, DirectoryPointingToItselfIsNotFollowed) {
    TiffBuilder builder;
    int main = builder.addDirectory(), exifDirectory = builder.addDirectory();
    builder.pointer(main, 0x8769, exifDirectory);
    // The pointer back uses the same tag as the one that led here. It is listed but not followed,
    // so the two properties are the two pointer entries; reading the main directory again would
    // add more.
    builder.pointer(exifDirectory, 0x8769, main);
    Parsed parsed = parse(builder.payload());
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: IFD tag refers to itself (ExifOffset)"});
    EXPECT_EQ(parsed.properties.size(), 2u);
}

// Loops through next links or pointers end, and no directory is read twice.
TEST(ExifReader, LoopsEnd) {
    struct Case {
        const char* name;
        std::function<void(TiffBuilder&, int, int)> setup;
        // Counts one SHORT in each directory reached, plus the pointer entries. The self-linked
        // case never reaches the second directory, hence 1; next links are not entries, so the two
        // linked directories give 2.
        int properties;
    } cases[] = {
        {"directory linked to itself", [](TiffBuilder& b, int main, int) { b.link(main, main); }, 1},
        {"thumbnail linked back to the first", [](TiffBuilder& b, int main, int other) {
             b.link(main, other);
             b.link(other, main);
         }, 2},
        {"GPS chain linked back", [](TiffBuilder& b, int main, int other) {
             b.pointer(main, 0x8825, other);
             // The main directory holds its SHORT and the pointer, the GPS directory its SHORT: 3.
             // Following the link back would count the main directory's entries again.
             b.link(other, main);
         }, 3},
        {"pointers in a circle", [](TiffBuilder& b, int main, int other) {
             b.pointer(main, 0x8769, other);
             // Each directory holds one SHORT and one pointer, which makes 4, and the pointer back
             // to the main directory must add none although its tag differs from the first one.
             b.pointer(other, 0xA005, main);
         }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder builder;
        int main = builder.addDirectory(), other = builder.addDirectory();
        builder.shorts(main, 0x0112, {1});
        builder.shorts(other, 0x0103, {6});
        c.setup(builder, main, other);
        EXPECT_EQ(int(parse(builder.payload()).properties.size()), c.properties);
    }
}

// A directory that lies inside the entries of another one re-reads them; the data cannot
// hold both, so the second is not read.
TEST(ExifReader, OverlappingDirectoryIsNotRead) {
    TiffBuilder builder;
    int main = builder.addDirectory();
    // The directory starts at offset 8, so its entries are at 10, 22 and 34. This value field
    // covers 18 to 21 with the bytes 00 00 02 00, and the pair at 20 reads as the count 2.
    builder.raw(main, kUnlistedTag, kLong, 1, 0x00020000);  // its value's high half reads as a count of 2
    builder.shorts(main, 0x0112, {1});
    builder.shorts(main, 0x0103, {6});
    Bytes payload = builder.payload();
    const uint32_t overlapping = 8 + 2 + 10;  // the value field's high half of the first entry
    // Sets the low byte of the next link, which follows the three entries; its other bytes are
    // already zero. Read at 20, the false directory would have its two entries at 22 and 34,
    // exactly the real second and third, giving 5 properties instead of 3.
    payload[6 + 8 + 2 + 3 * 12] = uint8_t(overlapping);
    Parsed parsed = parse(payload);
    EXPECT_EQ(parsed.properties.size(), 3u);
}

TEST(ExifReader, CountsThatOverflowStayInside) {
    TiffBuilder builder(true);
    int main = builder.addDirectory();
    // Each entry has a size or end that wraps in 32 bits. Here 2^29 times 8 bytes becomes 0, which
    // would pass any limit.
    builder.raw(main, kUnlistedTag, 5, 0x20000000, 8);  // 2^29 rationals: 2^32 bytes
    // Offset 8 plus this count wraps to 7, so an end computed in 32 bits would seem to lie inside
    // the data.
    builder.raw(main, 0x010F, kAscii, 0xFFFFFFFF, 8);
    // Wraps to 4 bytes, which would look small enough to be held in the entry itself.
    builder.raw(main, 0x0102, kShort, 0x80000002, 8);  // 2^32 + 4 bytes
    // Offset and count are 2^31 each, so their 32-bit sum is 0.
    builder.raw(main, 0x0110, kAscii, 0x80000000, 0x80000000);
    Parsed parsed = parse(builder.payload());
    ASSERT_EQ(parsed.properties.size(), 4u);
    for (const Property& property : parsed.properties) EXPECT_FALSE(property.hasText) << property.name;
    // A Make whose text cannot be read must act like no Make at all.
    EXPECT_EQ(parsed.makerIndex, 0);
}

TEST(ExifReader, DirectoryOfTooManyEntriesIsNotRead) {
    // The directory at offset 8 claims 65535 entries, which need 786420 bytes. The 1200 added
    // below hold 100 of them, and the directory is refused as a whole instead of read as far as it
    // goes.
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 0xFF, 0xFF};
    payload.resize(payload.size() + 12 * 100, 0);
    Parsed parsed = parse(payload);
    EXPECT_FALSE(parsed.parsed);
    EXPECT_EQ(parsed.warnings, std::vector<std::string>{"exif: invalid Exif format (couldn't read IFD0)"});
}

// A block cut anywhere: the parse ends, and what it shows is what the whole block holds.
TEST(ExifReader, BlockCutAtEveryLength) {
    Layout layout(false);
    TiffBuilder& b = layout.builder;
    int thumbnail = b.addDirectory();
    b.link(layout.main, thumbnail);
    b.ascii(layout.main, 0x010F, "Canon").ascii(layout.main, 0x0110, "Canon EOS 40D");
    b.rationals(layout.exif, 0x829A, {{1, 160}}).rationals(layout.exif, 0x829D, {{71, 10}});
    b.ascii(layout.exif, 0x9003, "2008:05:30 15:56:01");
    b.bytes(layout.exif, 0x9286, kUndefined, withPrefix("ASCII\0\0\0", "a comment"));
    b.ascii(layout.gps, 0x01, "N").rationals(layout.gps, 0x02, {{37, 1}, {4652, 100}, {0, 1}});
    b.rationals(layout.gps, 0x07, {{14, 1}, {5, 1}, {9, 1}});
    b.shorts(thumbnail, 0x0103, {6});
    Bytes whole = b.payload();
    Parsed full = parse(whole);
    // Four entries in the main directory (two pointers, make, model), four in Exif, three in GPS
    // and one in the thumbnail. A smaller number would mean the loop below compares against an
    // incomplete reference.
    ASSERT_EQ(full.properties.size(), 12u);
    std::map<std::string, std::string> texts;
    for (const Property& p : full.properties) texts[p.name] = p.text;
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // A copy of exactly this length, so the bytes after the cut are not there to be read by
        // accident.
        Parsed parsed = parse(Bytes(whole.begin(), whole.begin() + long(length)));
        for (const Property& p : parsed.properties) {
            // A name the whole block does not have would be an entry made up from cut data. The
            // check also comes before `texts[p.name]`, which would otherwise insert an empty text
            // for it.
            ASSERT_TRUE(texts.count(p.name)) << p.name;
            // A time stamp shows the parts that are there; every other text is whole or absent.
            if (p.hasText) {
                // Compares the start of the whole text with the text shown. A longer text fails as
                // well, because the part taken from the whole one is then shorter than it.
                EXPECT_EQ(texts[p.name].compare(0, p.text.size(), p.text), 0) << p.name << ": " << p.text;
                // The time stamp may be "14" or "14:05" of "14:05:09" when the cut falls among its
                // three rationals.
                if (p.tag != 0x07) {
                    EXPECT_EQ(p.text, texts[p.name]) << p.name;
                }
            }
        }
    }
}

// Data built to repeat work, such as one record decoded again for every entry of a note, may
// cost as much as its size allows but no more: the searches of the parse look at a bounded
// number of table slots and properties per byte, however many properties there are.
TEST(ExifReader, SearchesTakeWorkInProportionToTheData) {
    const struct {
        const char* name;
        Bytes payload;
        size_t leastProperties;
    } cases[] = {
        {"a Canon note of one shared record", sharedRecordCanonPayload(), 60000},
        {"a chain of empty directories", emptyDirectoryChainPayload(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parsed parsed = parse(c.payload);
        ASSERT_TRUE(parsed.parsed);
        // Makes sure the payload really produces the load it is built for; a note given up early
        // would meet the limit below without testing it. Empty directories hold no entries, so
        // their least number is 0.
        EXPECT_GE(parsed.properties.size(), c.leastProperties);
        // The limit grows with the payload's size, not with the number of properties. A search
        // through the earlier properties for each new one would grow with the square of their
        // number and exceed it.
        EXPECT_LE(parsed.searchSteps, kSearchStepsPerByte * c.payload.size());
    }
}

TEST(ExifReader, FileTextsAreNeverFormats) {
    TiffBuilder builder;
    // Used as a printf format, this text would read arguments that were not passed and, through
    // %n, write to memory. It must come out unchanged in both places a model is kept.
    builder.ascii(builder.addDirectory(), 0x0110, "%n%s%s%s%d");
    Parsed parsed = parse(builder.payload());
    EXPECT_EQ(parsed.get(0x0110).text, "%n%s%s%s%d");
    EXPECT_EQ(parsed.cameraModel, "%n%s%s%s%d");
}

}  // namespace
}  // namespace exif_test
