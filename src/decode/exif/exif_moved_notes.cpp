// Maker notes moved by an editor. Programs that rewrite a file often move the maker note as a
// whole and mend the offset of the MakerNote entry, but not the offsets inside the note, which
// then all point the same distance away from their data. Such a note is read again with that
// distance added to every offset inside it.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "decode/exif/exif_internal.h"
#include "decode/exif/maker_notes.h"

namespace exif {
namespace {

constexpr uint64_t kEntrySize = 12;
constexpr uint64_t kNextOffsetSize = 4;
constexpr uint64_t kLargestOffset = UINT32_MAX;

// Entry i of a directory as the parse would make it, enough to find its data.
void loadEntry(const DirectoryNode& directory, uint32_t i, const TiffContext& tiff, ExifProperty& entry) {
    const uint8_t* bytes = directory.entries + i * kEntrySize;
    entry.tag = read16(bytes, tiff.bigEndian);
    entry.type = read16(bytes + 2, tiff.bigEndian);
    entry.count = read32(bytes + 4, tiff.bigEndian);
    entry.field = bytes + 8;
    entry.value = read32(entry.field, tiff.bigEndian);
    entry.table = directory.table;
    entry.tiff = tiff;
}

// The bytes of an entry's data, 0 for a type the parse drops.
uint64_t entryDataSize(const uint8_t* entry, bool bigEndian) {
    uint16_t type = read16(entry + 2, bigEndian);
    if (type < kTypeByte || type > kTypeDouble) return 0;
    return uint64_t(read32(entry + 4, bigEndian)) * kFieldTypes[type - 1].size;
}

// Every entry's data lies inside the TIFF when shift is added to the offsets, and every record
// passes the maker's own check. Every note is checked, so this stays a plain walk over the bytes.
bool offsetsFit(const DirectoryNode& directory, const MakerDef& maker, int64_t shift) {
    TiffContext tiff = directory.tiff;
    tiff.shift = int32_t(tiff.shift + shift);
    ExifProperty entry;
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
        const uint8_t* bytes = directory.entries + i * kEntrySize;
        uint64_t size = entryDataSize(bytes, tiff.bigEndian);
        if (size > 4 && !dataAt(tiff, read32(bytes + 8, tiff.bigEndian), size)) return false;
        if (!maker.recordFits) continue;
        loadEntry(directory, i, tiff, entry);
        if (!maker.recordFits(entry)) return false;
    }
    return true;
}

// The shift that puts the lowest offset right after the directory and its next link, where
// a camera writes the first value that does not fit in an entry.
bool shiftAfterDirectory(const DirectoryNode& directory, int64_t& shift) {
    const TiffContext& tiff = directory.tiff;
    uint64_t lowest = kLargestOffset + 1;
    for (uint32_t i = 0; i < directory.entryCount; ++i) {
        const uint8_t* bytes = directory.entries + i * kEntrySize;
        if (entryDataSize(bytes, tiff.bigEndian) > 4)
            lowest = std::min<uint64_t>(lowest, read32(bytes + 8, tiff.bigEndian));
    }
    if (lowest > kLargestOffset) return false;
    int64_t directoryOffset = int64_t(directory.entries - 2 - tiff.start) - tiff.shift;
    shift = directoryOffset + 2 + int64_t(directory.entryCount * kEntrySize + kNextOffsetSize) - int64_t(lowest);
    return true;
}

// A shift that is not 0, that leaves the note where an offset can name it, that keeps the
// context's shift in its 32 bits, and with which every offset fits.
bool isSoundShift(const ExifProperty& note, const DirectoryNode& directory, const MakerDef& maker, int64_t shift) {
    int64_t writtenAt = int64_t(note.value) - shift;
    int64_t total = directory.tiff.shift + shift;
    return shift != 0 && writtenAt >= 0 && uint64_t(writtenAt) <= kLargestOffset && total >= INT32_MIN &&
           total <= INT32_MAX && offsetsFit(directory, maker, shift);
}

// Where and in which byte order the note says it was written, for makers that record it.
struct NoteOrigin {
    bool known = false;
    uint32_t offset = 0;
    bool bigEndian = false;
};

NoteOrigin originOf(const ExifProperty& note, const MakerDef& maker) {
    NoteOrigin origin;
    origin.known =
        maker.writtenAt && maker.writtenAt(note.tiff, note.value, note.count, origin.offset, origin.bigEndian);
    return origin;
}

// What the note says of where it was written, else what its layout says.
bool findShift(const ExifProperty& note, const NoteOrigin& origin, const DirectoryNode& directory,
               const MakerDef& maker, int64_t& shift) {
    if (origin.known) {
        shift = int64_t(note.value) - int64_t(origin.offset);
        if (isSoundShift(note, directory, maker, shift)) return true;
    }
    return shiftAfterDirectory(directory, shift) && isSoundShift(note, directory, maker, shift);
}

// Offsets that count from the note's own header are the note's own and survive a move.
bool countsFromTiffStart(const DirectoryNode& directory, const TiffContext& tiff) {
    return directory.tiff.start == tiff.start && directory.tiff.shift == tiff.shift;
}

}  // namespace

DirectoryNode* readMakerNoteDirectories(ExifData& data, const ExifProperty& note, const MakerDef& maker) {
    NoteOrigin origin = originOf(note, maker);
    TiffContext tiff = note.tiff;
    DirectoryNode* first = maker.reader(data, note.value, tiff);
    // An editor that turned the file's byte order may have left the note in the camera's, where
    // the file's order does not even give a directory.
    if (!first && origin.known && origin.bigEndian != tiff.bigEndian) {
        tiff.bigEndian = origin.bigEndian;
        first = maker.reader(data, note.value, tiff);
    }
    if (!first || !countsFromTiffStart(*first, tiff) || offsetsFit(*first, maker, 0)) return first;
    int64_t shift = 0;
    if (!findShift(note, origin, *first, maker, shift)) return first;
    forgetDirectories(data, first);
    // Read at the position the note was written at, with the shift that leads there.
    TiffContext moved = tiff;
    moved.shift = int32_t(moved.shift + shift);
    char message[64];
    std::snprintf(message, sizeof message, "maker note offsets adjusted by %" PRId64, shift);
    warn(message);
    return maker.reader(data, uint32_t(int64_t(note.value) - shift), moved);
}

}  // namespace exif
