// Built maker notes for the EXIF fuzz seeds: one APP1 payload per note layout the reader
// knows, with the records and entries its rules decode, so that fuzzing starts inside every
// maker's code and not only inside the layouts of the photos at hand.
#include "maker_note_seeds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tiff_builder.h"

namespace {

using exif_test::Bytes;
using exif_test::TiffBuilder;

enum Type : uint16_t { kByte = 1, kUndefined = 7 };

constexpr uint16_t kTagMake = 0x010F, kTagModel = 0x0110, kTagExifOffset = 0x8769, kTagMakerNote = 0x927C;

Bytes text(const char* characters, size_t size) { return Bytes(characters, characters + size); }

Bytes joined(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A record of 16-bit numbers whose first is its length in bytes.
std::vector<uint16_t> record(size_t count, uint16_t fill) {
    std::vector<uint16_t> numbers(count, fill);
    numbers[0] = uint16_t(2 * count);
    return numbers;
}

// Camera settings of 32-bit big-endian fields.
Bytes settingsRecord(size_t fields, uint32_t model) {
    Bytes bytes(4 * fields, 0);
    for (size_t i = 0; i < fields; ++i) bytes[4 * i + 3] = uint8_t(i == 37 ? model : i % 7);
    return bytes;
}

// A directory of the note's own byte order, as bytes: only values that fit in the value field,
// as offsets would count from elsewhere.
Bytes directoryBytes(bool bigEndian, void (*fill)(TiffBuilder&, int)) {
    TiffBuilder builder(bigEndian);
    fill(builder, builder.addDirectory());
    Bytes tiff = builder.tiff();
    return Bytes(tiff.begin() + 8, tiff.end());
}

// Adds the MakerNote entry to the Exif directory of a little-endian block.
using NoteMaker = void (*)(TiffBuilder& builder, int exif);

struct NoteSeed {
    const char* name;
    const char* make;
    const char* model;
    NoteMaker note;
};

// A note directory inside the block, its offsets counted from the block's TIFF header.
int noteDirectory(TiffBuilder& builder, int exif, const Bytes& header = {}) {
    int note = builder.addDirectory(header);
    builder.makerNote(exif, note);
    return note;
}

void canonNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif);
    b.shorts(note, 0x0001, record(46, 1)).shorts(note, 0x0004, record(20, 9));
    b.ascii(note, 0x0006, "IMG:JPEG file").longs(note, 0x0008, {1010163}).longs(note, 0x000C, {560018150});
    b.shorts(note, 0x000F, {8, 0x0101, 0x0F00, 0x1601}).shorts(note, 0x0090, {6, 0x1403, 0x0000});
    b.shorts(note, 0x0093, {6, 2, 5}).shorts(note, 0x00A0, record(12, 5200));
}

void olympusNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("OLYMP\0\x01\0", 8));
    b.longs(note, 0x0200, {3, 1, 2}).shorts(note, 0x0201, {2}).rationals(note, 0x0204, {{3, 2}});
    b.longs(note, 0x0008, {1234567});
}

// Little-endian whatever the file, its offsets counted from the note's own start.
void fujifilmNote(TiffBuilder& b, int exif) {
    TiffBuilder note(false);
    int directory = note.addDirectory({12, 0, 0, 0});
    note.bytes(directory, 0x0000, kUndefined, text("0130", 4)).ascii(directory, 0x1000, "NORMAL ");
    note.shorts(directory, 0x1001, {3}).shorts(directory, 0x1002, {256});
    Bytes bytes = note.tiff();
    std::copy_n("FUJIFILM", 8, bytes.begin());
    b.bytes(exif, kTagMakerNote, kUndefined, bytes);
}

void nikonVersion1Note(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("Nikon\0\x01\0", 8));
    b.shorts(note, 0x0003, {12}).rationals(note, 0x000A, {{200, 100}});
}

// Version 2 carries a big-endian TIFF of its own; its offsets count from that header.
void nikonVersion2Note(TiffBuilder& b, int exif) {
    TiffBuilder inner(true);
    int directory = inner.addDirectory();
    inner.bytes(directory, 0x0001, kUndefined, text("0210", 4)).ascii(directory, 0x0004, "FINE   ");
    inner.rationals(directory, 0x0085, {{350, 100}}).rationals(directory, 0x0086, {{100, 100}});
    b.bytes(exif, kTagMakerNote, kUndefined, joined(text("Nikon\0\x02\x10\0\0", 10), inner.tiff()));
}

void casioNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif);
    b.shorts(note, 0x0001, {1}).shorts(note, 0x0014, {64});
}

void casioQvcNote(TiffBuilder& b, int exif) {
    b.ascii(noteDirectory(b, exif, text("QVC\0\0\0", 6)), 0x2001, "ASCII value");
}

void minoltaNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif);
    b.bytes(note, 0x0000, kUndefined, text("MLT0", 4));
    b.bytes(note, 0x0001, kUndefined, settingsRecord(39, 4)).bytes(note, 0x0003, kUndefined, settingsRecord(56, 5));
}

void sanyoNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("SANYO\0\x01\0", 8));
    b.longs(note, 0x0200, {3, 0, 2}).shorts(note, 0x0201, {0x0205}).rationals(note, 0x0204, {{2, 1}});
    b.shorts(note, 0x0210, {1});
}

// A big-endian note in a little-endian file.
void asahiNote(TiffBuilder& b, int exif) {
    Bytes directory = directoryBytes(true, [](TiffBuilder& note, int d) {
        note.shorts(d, 0x0008, {2}).shorts(d, 0x0019, {3}).shorts(d, 0x0021, {1});
    });
    b.bytes(exif, kTagMakerNote, kUndefined, joined(text("AOC\0  ", 6), directory));
}

void pentaxNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("AOC\0\0\0", 6));
    b.shorts(note, 0x000D, {16}).shorts(note, 0x001F, {2});
}

void leicaNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("LEICA\0\x01\0", 8));
    b.shorts(note, 0x0003, {1}).shorts(note, 0x002C, {2});
}

void panasonicNote(TiffBuilder& b, int exif) {
    int note = noteDirectory(b, exif, text("Panasonic\0\0\0", 12));
    b.shorts(note, 0x0001, {2}).shorts(note, 0x0003, {1}).bytes(note, 0x000F, kByte, {16, 0});
    b.shorts(note, 0x0024, {65533});
}

const NoteSeed kSeeds[] = {
    {"canon", "Canon", "Canon EOS D60", canonNote},
    {"olympus", "OLYMPUS OPTICAL CO.,LTD", "C8080WZ", olympusNote},
    {"fujifilm", "FUJIFILM", "FinePix E500", fujifilmNote},
    {"nikon-1", "NIKON", "E950", nikonVersion1Note},
    {"nikon-2", "NIKON CORPORATION", "NIKON D70", nikonVersion2Note},
    {"casio", "CASIO", "QV-3000EX", casioNote},
    {"casio-qvc", "CASIO COMPUTER CO.,LTD", "EX-Z3", casioQvcNote},
    {"minolta", "Minolta Co., Ltd.", "DiMAGE 7Hi", minoltaNote},
    {"sanyo", "SANYO Electric Co.,Ltd.", "SR6", sanyoNote},
    {"asahi", "Asahi Optical Co.,Ltd", "Optio 330", asahiNote},
    {"pentax", "PENTAX Corporation", "PENTAX Optio 430", pentaxNote},
    {"leica", "LEICA", "DIGILUX 2", leicaNote},
    {"panasonic", "Panasonic", "DMC-FZ30", panasonicNote},
};

// "Exif", then a little-endian TIFF: the main directory with Make, Model and the Exif pointer,
// the Exif directory with the maker note, and the note.
Bytes payloadWith(const NoteSeed& seed) {
    TiffBuilder builder(false);
    int main = builder.addDirectory(), exif = builder.addDirectory();
    builder.ascii(main, kTagMake, seed.make).ascii(main, kTagModel, seed.model).pointer(main, kTagExifOffset, exif);
    seed.note(builder, exif);
    return builder.payload();
}

bool write(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

int writeMakerNoteSeeds(const std::string& payloadFolder, const std::string& headFolder) {
    int written = 0;
    for (const NoteSeed& seed : kSeeds) {
        Bytes payload = payloadWith(seed);
        // The APP1 segment and a frame header: enough for ReadExif.
        Bytes jpeg = exif_test::jpegFile({exif_test::segment(0xE1, payload), exif_test::frameHeader(16, 16)});
        bool ok = write(payloadFolder + "/note-" + seed.name, payload);
        ok = write(headFolder + "/note-" + seed.name + ".jpg", jpeg) && ok;
        if (!ok) std::fprintf(stderr, "exif_seeds: cannot write the %s note\n", seed.name);
        written += ok;
    }
    return written;
}
