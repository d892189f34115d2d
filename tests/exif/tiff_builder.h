#pragma once

// Builds TIFF structures and JPEG files for the EXIF tests, in either byte order.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exif_test {

using Bytes = std::vector<uint8_t>;
using Rational = std::pair<uint32_t, uint32_t>;

// Directories are numbered in the order they are added; the header points at directory 0.
// Entries keep the order given; data longer than 4 bytes goes after all directories, or right
// after its own directory when that keeps its data (as cameras write maker notes). A directory
// may be preceded by bytes of its own (the header of a maker note) and followed by some (the
// trailer of one).
class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    int addDirectory(const Bytes& preamble = {});
    void link(int directory, int next);
    void keepDataAfter(int directory);
    // Bytes after the directory and its data; the size should not change once offsets are asked for.
    void setEpilogue(int directory, const Bytes& epilogue);

    // Zero-terminated: count = size + 1.
    TiffBuilder& ascii(int directory, uint16_t tag, const std::string& text);
    TiffBuilder& shorts(int directory, uint16_t tag, const std::vector<uint16_t>& values, uint16_t type = 3);
    TiffBuilder& longs(int directory, uint16_t tag, const std::vector<uint32_t>& values);
    TiffBuilder& rationals(int directory, uint16_t tag, const std::vector<Rational>& values, uint16_t type = 5);
    // Bytes as they are, count = their number.
    TiffBuilder& bytes(int directory, uint16_t tag, uint16_t type, const Bytes& data);
    // A LONG whose value is the offset of another directory.
    TiffBuilder& pointer(int directory, uint16_t tag, int target);
    // A MakerNote entry (UNDEFINED) holding the target directory with its preamble, its data when
    // it keeps it and its epilogue, but for the first `unused` bytes of the preamble.
    TiffBuilder& makerNote(int directory, int target, uint32_t unused = 0);
    // An entry exactly as given, value field included (for broken offsets, counts and types).
    TiffBuilder& raw(int directory, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

    Bytes tiff() const;
    Bytes payload() const;  // "Exif", two zero bytes, then the TIFF
    uint32_t directoryOffset(int directory) const;  // of its entry count
    uint32_t preambleOffset(int directory) const;   // of the bytes before it
    uint32_t directorySize(int directory) const;    // preamble, entries, next link, data kept, epilogue

    void put16(Bytes& out, uint16_t value) const;
    void put32(Bytes& out, uint32_t value) const;

private:
    struct Entry {
        uint16_t tag = 0;
        uint16_t type = 0;
        uint32_t count = 0;
        Bytes data;             // in the block's byte order
        int target = -1;        // directory whose offset is the value
        bool wholeTarget = false;  // the target with its preamble: offset and size
        bool rawValue = false;  // value as given, no data
        uint32_t value = 0;     // raw: the value; whole target: the unused bytes in front
    };
    struct Directory {
        Bytes preamble;
        std::vector<Entry> entries;
        int next = -1;
        bool keepsData = false;
        Bytes epilogue;
    };

    TiffBuilder& add(int directory, Entry entry);
    uint32_t keptDataSize(const Directory& directory) const;
    void putEntry(Bytes& out, const Entry& entry, uint32_t dataOffset, Bytes& data) const;

    bool bigEndian_;
    std::vector<Directory> directories_;
};

// One JPEG segment: marker, length, payload.
Bytes segment(uint8_t marker, const Bytes& payload);
// A baseline (or, with marker 0xC2, progressive) frame header of three components.
Bytes frameHeader(uint16_t width, uint16_t height, uint8_t marker = 0xC0);
// SOI, the given segments, a scan header, a few scan bytes and EOI.
Bytes jpegFile(const std::vector<Bytes>& segments);

}  // namespace exif_test
