// Maker notes moved by an editor that mended the MakerNote entry but not the offsets inside the
// note: the reader finds how far the note moved, reads it as the camera wrote it and says so
// once; a note whose offsets fit is read as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "decode/exif/makers/makers.h"
#include "exif_test_support.h"
#include "support/test_support.h"

namespace exif_test {
namespace {

constexpr size_t kTiffStart = 6;  // after "Exif" and two zero bytes
constexpr uint16_t kMakerNoteTag = 0x927C;
constexpr uint16_t kPointerTags[] = {0x8769, 0x8825, 0xA005};  // Exif, GPS, Interoperability
constexpr uint16_t kThumbnailOffsetTag = 0x0201;

// The standard directories of a TIFF as an editor sees them: it knows where their values are
// and mends those offsets, and it knows nothing of what lies inside the maker note.
class EditorView {
public:
    explicit EditorView(Bytes& payload) : payload_(payload), bigEndian_(payload.at(kTiffStart) == 'M') { walk(); }

    uint32_t makerNoteOffset() const {
        for (const Entry& entry : entries_) {
            if (entry.tag == kMakerNoteTag) return get32(entry.position + 8);
        }
        return 0;
    }

    // Adds distance to every offset of the standard directories that points at or past `at`.
    void mendOffsetsFrom(uint32_t at, int distance) {
        std::vector<size_t> offsets = links_;
        for (const Entry& entry : entries_) {
            bool isOffset = entry.dataSize > 4 || entry.tag == kThumbnailOffsetTag || isPointer(entry.tag) ||
                            entry.tag == kMakerNoteTag;
            if (isOffset) offsets.push_back(entry.position + 8);
        }
        for (size_t field : offsets) {
            if (get32(field) >= at) put32(field, uint32_t(int64_t(get32(field)) + distance));
        }
    }

    // Turns the header, the standard directories and their values big-endian, as an editor that
    // rewrites a little-endian file in the other order does; the maker note stays as it was.
    void turnBigEndian() {
        ASSERT_FALSE(bigEndian_);
        std::vector<std::pair<size_t, size_t>> swaps;  // position, width
        for (size_t link : links_) swaps.emplace_back(link, 4);
        for (size_t directory : directories_) swaps.emplace_back(directory, 2);
        for (const Entry& entry : entries_) {
            swaps.insert(swaps.end(), {{entry.position, 2}, {entry.position + 2, 2}, {entry.position + 4, 4}});
            size_t unit = unitSize(uint16_t(get16(entry.position + 2)));
            size_t data = entry.dataSize > 4 ? get32(entry.position + 8) : entry.position + 8;
            if (entry.dataSize > 4) swaps.emplace_back(entry.position + 8, 4);
            for (size_t at = 0; unit > 1 && at + unit <= std::max<uint64_t>(entry.dataSize, 4); at += unit)
                swaps.emplace_back(data + at, unit);
        }
        for (const auto& swap : swaps) {
            auto at = payload_.begin() + std::ptrdiff_t(kTiffStart + swap.first);
            std::reverse(at, at + std::ptrdiff_t(swap.second));
        }
        payload_.at(kTiffStart) = payload_.at(kTiffStart + 1) = 'M';
        std::swap(payload_.at(kTiffStart + 2), payload_.at(kTiffStart + 3));
        bigEndian_ = true;
    }

private:
    struct Entry {
        size_t position;
        uint16_t tag;
        uint64_t dataSize;
    };

    // The width of the numbers of a field type: bytes and texts have none to turn.
    static size_t unitSize(uint16_t type) {
        static constexpr size_t kUnits[] = {1, 1, 1, 2, 4, 4, 1, 1, 2, 4, 4, 4, 8};
        return type <= 12 ? kUnits[type] : 1;
    }

    static bool isPointer(uint16_t tag) {
        for (uint16_t pointer : kPointerTags) {
            if (tag == pointer) return true;
        }
        return false;
    }

    uint32_t get16(size_t at) const {
        uint32_t first = payload_.at(kTiffStart + at), second = payload_.at(kTiffStart + at + 1);
        return bigEndian_ ? first << 8 | second : second << 8 | first;
    }
    uint32_t get32(size_t at) const {
        return bigEndian_ ? get16(at) << 16 | get16(at + 2) : get16(at + 2) << 16 | get16(at);
    }
    void put32(size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            payload_.at(kTiffStart + at + (bigEndian_ ? 3 - i : i)) = uint8_t(value >> (8 * i));
    }

    // Every entry of the main chain and of the directories its pointers lead to, each once, and
    // every link to a directory (the header's first one and the next links).
    void walk() {
        static constexpr uint64_t kTypeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        std::set<uint32_t> seen;
        std::vector<uint32_t> directories = {get32(4)};
        links_.push_back(4);
        while (!directories.empty()) {
            uint32_t directory = directories.back();
            directories.pop_back();
            if (directory == 0 || !seen.insert(directory).second) continue;
            directories_.push_back(directory);
            uint32_t count = get16(directory);
            for (uint32_t i = 0; i < count; ++i) {
                size_t position = directory + 2 + 12 * i;
                uint16_t tag = uint16_t(get16(position)), type = uint16_t(get16(position + 2));
                entries_.push_back({position, tag, type <= 12 ? kTypeSizes[type] * get32(position + 4) : 0});
                if (isPointer(tag)) directories.push_back(get32(position + 8));
            }
            size_t link = directory + 2 + 12 * count;
            links_.push_back(link);
            directories.push_back(get32(link));
        }
    }

    Bytes& payload_;
    bool bigEndian_;
    std::vector<size_t> directories_;  // of their entry counts
    std::vector<Entry> entries_;
    std::vector<size_t> links_;
};

// The payload with `distance` zero bytes put in right before the maker note, or, when distance
// is negative, the bytes right before it taken out (the caller knows them to be unused); the
// editor mends the standard directories, not the note.
Bytes moveMakerNote(Bytes payload, int distance) {
    EditorView editor(payload);
    uint32_t note = editor.makerNoteOffset();
    EXPECT_NE(note, 0u) << "no maker note to move";
    editor.mendOffsetsFrom(note, distance);
    auto at = payload.begin() + std::ptrdiff_t(kTiffStart + note);
    if (distance >= 0)
        payload.insert(at, size_t(distance), 0);
    else
        payload.erase(at + distance, at);
    return payload;
}

bool isStandardTable(const exif::TagDef* table) { return table == exif::kStandardTags || table == exif::kGpsTags; }

// What the maker note shows: its properties with their texts and levels, in list order.
std::vector<std::tuple<uint16_t, std::string, std::string, int>> makerProperties(const Parsed& parsed) {
    std::vector<std::tuple<uint16_t, std::string, std::string, int>> shown;
    for (const Property& property : parsed.properties) {
        if (!isStandardTable(property.table))
            shown.emplace_back(property.tag, property.name, property.text, property.level);
    }
    return shown;
}

std::vector<std::string> adjustedBy(int distance) {
    return {"exif: maker note offsets adjusted by " + std::to_string(distance)};
}

// The APP1 payload of a JPEG file (the bytes after the segment length).
Bytes exifPayloadOf(const Bytes& file) {
    for (size_t at = 2; at + 4 <= file.size();) {
        size_t length = size_t(file[at + 2] << 8 | file[at + 3]);
        auto segment = file.begin() + std::ptrdiff_t(at);
        if (file[at + 1] == 0xE1) return Bytes(segment + 4, segment + std::ptrdiff_t(2 + length));
        at += 2 + length;
    }
    ADD_FAILURE() << "no APP1 segment";
    return {};
}

// The notes to move, each with unused bytes in front so that it can move towards the start too.
constexpr uint32_t kUnusedBytes = 40;
constexpr uint32_t kTrailerSize = 8;

struct BuiltNote {
    const char* name;
    const char* make;
    Bytes header;
    bool dataAfterDirectory;  // as cameras write it; else in the block's shared data, after others'
    bool trailer;             // Canon's record of where the note was written
};

// "II*\0" or "MM\0*" and the offset, as Canon cameras end their notes.
Bytes canonTrailer(const TiffBuilder& builder, bool bigEndian, uint32_t writtenAt) {
    Bytes trailer = bigEndian ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
    builder.put32(trailer, writtenAt);
    return trailer;
}

bool isCanon(const BuiltNote& note) { return std::string(note.make) == "Canon"; }

void fillNote(TiffBuilder& b, int note, bool canon) {
    if (canon) {
        std::vector<uint16_t> settings(26, 0), shotInfo(20, 0);
        settings[0] = 52;  // each record's length in bytes
        shotInfo[0] = 40;
        settings[1] = 1;  // macro
        settings[2] = 100;  // self-timer
        settings[16] = 17;  // ISO
        shotInfo[7] = 1;  // white balance
        shotInfo[19] = 1234;  // subject distance
        b.shorts(note, 0x0001, settings).shorts(note, 0x0004, shotInfo).ascii(note, 0x0009, "Owner of the camera");
    } else {
        b.shorts(note, 0x0001, {2}).shorts(note, 0x0003, {3}).ascii(note, 0x0050, "Text of the note");
        b.shorts(note, 0x0051, {1, 2, 3, 4});
    }
}

Bytes builtNotePayload(const BuiltNote& c, bool bigEndian) {
    Layout layout(bigEndian);
    TiffBuilder& b = layout.builder;
    // Only the note's data lies past the note, so that it ends the block.
    b.keepDataAfter(layout.main);
    b.ascii(layout.main, 0x010F, c.make).ascii(layout.main, 0x0110, "Canon PowerShot S40");
    Bytes preamble = c.header;
    preamble.insert(preamble.begin(), kUnusedBytes, 0);
    int note = b.addDirectory(preamble);
    if (c.dataAfterDirectory) b.keepDataAfter(note);
    fillNote(b, note, isCanon(c));
    b.makerNote(layout.exif, note, kUnusedBytes);
    if (c.trailer) {
        b.setEpilogue(note, Bytes(kTrailerSize, 0));  // its room first, so that the note's offset is known
        b.setEpilogue(note, canonTrailer(b, bigEndian, b.preambleOffset(note) + kUnusedBytes));
    }
    return b.payload();
}

}  // namespace

TEST(MovedMakerNotes, BuiltNotesMovedEitherWay) {
    const BuiltNote notes[] = {
        {"Canon note as cameras lay it out", "Canon", {}, true, false},
        // The values do not follow the directory: only the trailer can tell the distance.
        {"Canon note with its trailer", "Canon", {}, false, true},
        // No record to check: only data that leaves the block shows the move.
        {"Panasonic note", "Panasonic", textBytes("Panasonic\0\0\0", 12), true, false},
    };
    for (const BuiltNote& c : notes) {
        for (bool bigEndian : {false, true}) {
            Bytes original = builtNotePayload(c, bigEndian);
            Parsed unmoved = parse(original);
            EXPECT_TRUE(unmoved.warnings.empty()) << c.name;
            ASSERT_GE(makerProperties(unmoved).size(), 4u) << c.name;
            // Canon records check their own length, so a move either way shows; other notes show
            // only a move towards the start, whose stale offsets lead out of the block.
            std::vector<int> distances = {-24, -1};
            if (isCanon(c)) distances.insert(distances.end(), {1, 24, 1000});
            for (int distance : distances) {
                SCOPED_TRACE(std::string(c.name) + (bigEndian ? " (MM) by " : " (II) by ") + std::to_string(distance));
                Parsed moved = parse(moveMakerNote(original, distance));
                EXPECT_EQ(moved.warnings, adjustedBy(distance));
                EXPECT_EQ(makerProperties(moved), makerProperties(unmoved));
            }
        }
    }
}

// Real notes moved as an editor moves them. The IXUS note keeps no record of where it was
// written; the SX60 HS note keeps one, and an editor had moved it 128 bytes already; the IXUS 40
// note was moved 62 bytes by an editor that also turned the file, not the note, big-endian.
TEST(MovedMakerNotes, FixtureNotesMovedByAnEditor) {
    REQUIRE_FIXTURE_PHOTOS();
    const struct {
        const char* file;
        int movedBefore;
    } cases[] = {{"exif-org/canon-ixus.jpg", 0}, {"hdr/canon_hdr_NO.jpg", -128}, {"tests/28-hex_value.jpg", 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Bytes original = exifPayloadOf(test_support::readFile(test_support::fixturePhotosFolder() + "/" + c.file));
        Parsed unmoved = parse(original);
        EXPECT_EQ(unmoved.warnings, c.movedBefore ? adjustedBy(c.movedBefore) : std::vector<std::string>{});
        EXPECT_GE(unmoved.countIn(exif::kCanonRecord1Tags), 19);  // the IXUS records 19 settings
        for (int distance : {16, 333}) {
            Parsed moved = parse(moveMakerNote(original, distance));
            EXPECT_EQ(moved.warnings, adjustedBy(c.movedBefore + distance)) << distance;
            EXPECT_EQ(makerProperties(moved), makerProperties(unmoved)) << distance;
        }
    }
}

// A Canon note that an editor left little-endian when it turned the file big-endian, and moved:
// its trailer gives both its byte order and where it was written.
TEST(MovedMakerNotes, NoteLeftInTheCameraByteOrder) {
    const BuiltNote note = {"Canon note with its trailer", "Canon", {}, true, true};
    Bytes original = builtNotePayload(note, false);
    Parsed unmoved = parse(original);
    ASSERT_GE(makerProperties(unmoved).size(), 4u);
    EditorView(original).turnBigEndian();
    for (int distance : {0, 24}) {
        Parsed moved = parse(moveMakerNote(original, distance));
        EXPECT_EQ(moved.warnings, distance ? adjustedBy(distance) : std::vector<std::string>{}) << distance;
        EXPECT_EQ(moved.get(0x010F).text, "Canon") << distance;
        EXPECT_EQ(makerProperties(moved), makerProperties(unmoved)) << distance;
    }
}

// Notes in their place, of makers not seen above, are read as they stand: not a warning.
TEST(MovedMakerNotes, FixtureNotesInPlaceAreLeftAlone) {
    REQUIRE_FIXTURE_PHOTOS();
    for (const char* file : {"Olympus_C8080WZ.jpg", "Pentax_K10D.jpg", "Nikon_D70.jpg"}) {
        Parsed parsed = parse(exifPayloadOf(test_support::readFile(test_support::fixturePhotosFolder() + "/" + file)));
        EXPECT_TRUE(parsed.parsed) << file;
        EXPECT_EQ(parsed.warnings, std::vector<std::string>{}) << file;
    }
}

}  // namespace exif_test
