// Built maker notes for the EXIF fuzz seeds: one APP1 payload per note layout the reader
// knows, with the records and entries its rules decode, so that fuzzing starts inside every
// maker's code and not only inside the layouts of the photos at hand.
#include "maker_note_seeds.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

enum Type : uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    Bytes data;  // in the directory's byte order
};

class Writer {
public:
    explicit Writer(bool bigEndian) : bigEndian_(bigEndian) {}
    void put16(Bytes& out, uint32_t value) const {
        out.push_back(uint8_t(bigEndian_ ? value >> 8 : value));
        out.push_back(uint8_t(bigEndian_ ? value : value >> 8));
    }
    void put32(Bytes& out, uint32_t value) const {
        put16(out, bigEndian_ ? value >> 16 : value & 0xFFFF);
        put16(out, bigEndian_ ? value & 0xFFFF : value >> 16);
    }
    Entry shorts(uint16_t tag, const std::vector<uint16_t>& values) const {
        Entry entry{tag, kShort, uint32_t(values.size()), {}};
        for (uint16_t value : values) put16(entry.data, value);
        return entry;
    }
    Entry longs(uint16_t tag, const std::vector<uint32_t>& values) const {
        Entry entry{tag, kLong, uint32_t(values.size()), {}};
        for (uint32_t value : values) put32(entry.data, value);
        return entry;
    }
    Entry rational(uint16_t tag, uint32_t numerator, uint32_t denominator) const {
        Entry entry{tag, kRational, 1, {}};
        put32(entry.data, numerator);
        put32(entry.data, denominator);
        return entry;
    }
    static Entry ascii(uint16_t tag, const std::string& text) {
        Entry entry{tag, kAscii, uint32_t(text.size() + 1), Bytes(text.begin(), text.end())};
        entry.data.push_back(0);
        return entry;
    }
    static Entry bytes(uint16_t tag, uint16_t type, const Bytes& data) { return Entry{tag, type, uint32_t(data.size()), data}; }

    // A directory placed at position (from origin) with its data right after it.
    Bytes directory(const std::vector<Entry>& entries, uint32_t position) const {
        Bytes out, data;
        uint32_t dataPosition = position + 2 + 12 * uint32_t(entries.size()) + 4;
        put16(out, uint32_t(entries.size()));
        for (const Entry& entry : entries) {
            put16(out, entry.tag);
            put16(out, entry.type);
            put32(out, entry.count);
            if (entry.data.size() <= 4) {
                Bytes field = entry.data;
                field.resize(4, 0);
                out.insert(out.end(), field.begin(), field.end());
            } else {
                put32(out, dataPosition + uint32_t(data.size()));
                data.insert(data.end(), entry.data.begin(), entry.data.end());
            }
        }
        put32(out, 0);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }

private:
    bool bigEndian_;
};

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

// A note as its reader finds it at noteOffset from the TIFF start.
using NoteMaker = Bytes (*)(uint32_t noteOffset);

struct NoteSeed {
    const char* name;
    const char* make;
    const char* model;
    NoteMaker note;
};

const Writer kLittle(false);
const Writer kBig(true);

Bytes canonNote(uint32_t at) {
    return kLittle.directory({kLittle.shorts(0x0001, record(46, 1)), kLittle.shorts(0x0004, record(20, 9)),
                              kLittle.ascii(0x0006, "IMG:JPEG file"), kLittle.longs(0x0008, {1010163}),
                              kLittle.longs(0x000C, {560018150}), kLittle.shorts(0x000F, {8, 0x0101, 0x0F00, 0x1601}),
                              kLittle.shorts(0x0090, {6, 0x1403, 0x0000}), kLittle.shorts(0x0093, {6, 2, 5}),
                              kLittle.shorts(0x00A0, record(12, 5200))},
                             at);
}

Bytes olympusNote(uint32_t at) {
    return joined(text("OLYMP\0\x01\0", 8),
                  kLittle.directory({kLittle.longs(0x0200, {3, 1, 2}), kLittle.shorts(0x0201, {2}),
                                     kLittle.rational(0x0204, 3, 2), kLittle.longs(0x0008, {1234567})},
                                    at + 8));
}

// Little-endian whatever the file, its offsets counted from the note's own start.
Bytes fujifilmNote(uint32_t) {
    Bytes header = joined(text("FUJIFILM", 8), text("\x0C\0\0\0", 4));
    return joined(header, kLittle.directory({Writer::bytes(0x0000, kUndefined, text("0130", 4)),
                                             Writer::ascii(0x1000, "NORMAL "), kLittle.shorts(0x1001, {3}),
                                             kLittle.shorts(0x1002, {256})},
                                            12));
}

Bytes nikonVersion1Note(uint32_t at) {
    return joined(text("Nikon\0\x01\0", 8),
                  kLittle.directory({kLittle.shorts(0x0003, {12}), kLittle.rational(0x000A, 200, 100)}, at + 8));
}

// Version 2 carries a big-endian TIFF of its own; its offsets count from that header.
Bytes nikonVersion2Note(uint32_t) {
    Bytes header = joined(text("Nikon\0\x02\x10\0\0", 10), text("MM\0\x2A\0\0\0\x08", 8));
    return joined(header, kBig.directory({Writer::bytes(0x0001, kUndefined, text("0210", 4)),
                                          Writer::ascii(0x0004, "FINE   "), kBig.rational(0x0085, 350, 100),
                                          kBig.rational(0x0086, 100, 100)},
                                         8));
}

Bytes casioNote(uint32_t at) {
    return kLittle.directory({kLittle.shorts(0x0001, {1}), kLittle.shorts(0x0014, {64})}, at);
}

Bytes casioQvcNote(uint32_t at) {
    return joined(text("QVC\0\0\0", 6), kLittle.directory({Writer::ascii(0x2001, "ASCII value")}, at + 6));
}

Bytes minoltaNote(uint32_t at) {
    return kLittle.directory({Writer::bytes(0x0000, kUndefined, text("MLT0", 4)),
                              Writer::bytes(0x0001, kUndefined, settingsRecord(39, 4)),
                              Writer::bytes(0x0003, kUndefined, settingsRecord(56, 5))},
                             at);
}

Bytes sanyoNote(uint32_t at) {
    return joined(text("SANYO\0\x01\0", 8),
                  kLittle.directory({kLittle.longs(0x0200, {3, 0, 2}), kLittle.shorts(0x0201, {0x0205}),
                                     kLittle.rational(0x0204, 2, 1), kLittle.shorts(0x0210, {1})},
                                    at + 8));
}

Bytes asahiNote(uint32_t at) {
    return joined(text("AOC\0  ", 6), kBig.directory({kBig.shorts(0x0008, {2}), kBig.shorts(0x0019, {3}),
                                                       kBig.shorts(0x0021, {1})},
                                                      at + 6));
}

Bytes pentaxNote(uint32_t at) {
    return joined(text("AOC\0\0\0", 6), kLittle.directory({kLittle.shorts(0x000D, {16}), kLittle.shorts(0x001F, {2})}, at + 6));
}

Bytes leicaNote(uint32_t at) {
    return joined(text("LEICA\0\x01\0", 8),
                  kLittle.directory({kLittle.shorts(0x0003, {1}), kLittle.shorts(0x002C, {2})}, at + 8));
}

Bytes panasonicNote(uint32_t at) {
    return joined(text("Panasonic\0\0\0", 12),
                  kLittle.directory({kLittle.shorts(0x0001, {2}), kLittle.shorts(0x0003, {1}),
                                     Writer::bytes(0x000F, kByte, {16, 0}), kLittle.shorts(0x0024, {65533})},
                                    at + 12));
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
    constexpr uint32_t kFirstDirectory = 8;
    constexpr uint32_t kMainSize = 2 + 3 * 12 + 4;
    constexpr uint32_t kExifSize = 2 + 12 + 4;
    Bytes make = Writer::ascii(0, seed.make).data, model = Writer::ascii(0, seed.model).data;
    uint32_t exifOffset = kFirstDirectory + kMainSize + uint32_t(make.size() > 4 ? make.size() : 0) +
                          uint32_t(model.size() > 4 ? model.size() : 0);
    uint32_t noteOffset = exifOffset + kExifSize;
    Bytes note = seed.note(noteOffset);
    Bytes tiff = text("II\x2A\0\x08\0\0\0", 8);
    Bytes main = kLittle.directory({Writer::ascii(0x010F, seed.make), Writer::ascii(0x0110, seed.model),
                                    kLittle.longs(0x8769, {exifOffset})},
                                   kFirstDirectory);
    Bytes exif;
    kLittle.put16(exif, 1);
    kLittle.put16(exif, 0x927C);
    kLittle.put16(exif, kUndefined);
    kLittle.put32(exif, uint32_t(note.size()));
    kLittle.put32(exif, noteOffset);
    kLittle.put32(exif, 0);
    return joined(text("Exif\0\0", 6), joined(joined(joined(tiff, main), exif), note));
}

// SOI, the APP1 segment, a frame header and a scan header: enough for ReadExif.
Bytes jpegWith(const Bytes& payload) {
    Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE1, uint8_t((payload.size() + 2) >> 8), uint8_t(payload.size() + 2)};
    jpeg.insert(jpeg.end(), payload.begin(), payload.end());
    Bytes frame = {0xFF, 0xC0, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0};
    return joined(jpeg, frame);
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
        bool ok = write(payloadFolder + "/note-" + seed.name, payload);
        ok = write(headFolder + "/note-" + seed.name + ".jpg", jpegWith(payload)) && ok;
        if (!ok) std::fprintf(stderr, "exif_seeds: cannot write the %s note\n", seed.name);
        written += ok;
    }
    return written;
}
