/*
 * Collects directories and entries and lays them out as a TIFF block, which the functions at the
 * end can wrap in a small JPEG file. Adding an entry encodes its data at once, but offsets and
 * maker note sizes are worked out only when tiff() writes, so an entry may point at a directory
 * added later. These offsets come from directorySize() and preambleOffset(), which add up sizes
 * without writing anything, so they have to count exactly the bytes that tiff() and putEntry()
 * emit.
 */
#include "tiff_builder.h"

#include <algorithm>

namespace exif_test {

int TiffBuilder::addDirectory(const Bytes& preamble) {
    directories_.emplace_back();
    directories_.back().preamble = preamble;
    return int(directories_.size()) - 1;
}

void TiffBuilder::link(int directory, int next) { directories_.at(size_t(directory)).next = next; }

void TiffBuilder::keepDataAfter(int directory) { directories_.at(size_t(directory)).keepsData = true; }

void TiffBuilder::setEpilogue(int directory, const Bytes& epilogue) {
    directories_.at(size_t(directory)).epilogue = epilogue;
}

void TiffBuilder::put16(Bytes& out, uint16_t value) const {
    uint8_t high = uint8_t(value >> 8), low = uint8_t(value);
    out.push_back(bigEndian_ ? high : low);
    out.push_back(bigEndian_ ? low : high);
}

// The order of the halves and of the bytes within them switch together: 0x12345678 becomes 12 34
// 56 78 big-endian and 78 56 34 12 little-endian.
void TiffBuilder::put32(Bytes& out, uint32_t value) const {
    if (bigEndian_) {
        put16(out, uint16_t(value >> 16));
        put16(out, uint16_t(value));
    } else {
        put16(out, uint16_t(value));
        put16(out, uint16_t(value >> 16));
    }
}

TiffBuilder& TiffBuilder::add(int directory, Entry entry) {
    directories_.at(size_t(directory)).entries.push_back(std::move(entry));
    return *this;
}

TiffBuilder& TiffBuilder::ascii(int directory, uint16_t tag, const std::string& text) {
    // The count already includes the zero pushed below. Three characters make 4 bytes and stay in
    // the entry; four make 5 and move to a data area.
    Entry entry{tag, 2, uint32_t(text.size() + 1), Bytes(text.begin(), text.end())};
    entry.data.push_back(0);
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::shorts(int directory, uint16_t tag, const std::vector<uint16_t>& values, uint16_t type) {
    Entry entry{tag, type, uint32_t(values.size()), {}};
    for (uint16_t value : values) put16(entry.data, value);
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::longs(int directory, uint16_t tag, const std::vector<uint32_t>& values) {
    Entry entry{tag, 4, uint32_t(values.size()), {}};
    for (uint32_t value : values) put32(entry.data, value);
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::rationals(int directory, uint16_t tag, const std::vector<Rational>& values, uint16_t type) {
    Entry entry{tag, type, uint32_t(values.size()), {}};
    for (const Rational& value : values) {
        put32(entry.data, value.first);
        put32(entry.data, value.second);
    }
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::bytes(int directory, uint16_t tag, uint16_t type, const Bytes& data) {
    return add(directory, Entry{tag, type, uint32_t(data.size()), data});
}

TiffBuilder& TiffBuilder::pointer(int directory, uint16_t tag, int target) {
    Entry entry{tag, 4, 1, {}};
    // No data is stored: a target of 0 or more makes putEntry() write an offset and keptDataSize()
    // skip the entry.
    entry.target = target;
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::makerNote(int directory, int target, uint32_t unused) {
    // The count of 0 is a placeholder; putEntry() writes the target's size less `unused`.
    Entry entry{0x927C, 7, 0, {}};
    entry.target = target;
    entry.wholeTarget = true;
    entry.value = unused;
    return add(directory, std::move(entry));
}

TiffBuilder& TiffBuilder::raw(int directory, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    Entry entry{tag, type, count, {}};
    // Without this flag the empty data would be written as four zero bytes and `value` lost.
    entry.rawValue = true;
    entry.value = value;
    return add(directory, std::move(entry));
}

// Data longer than 4 bytes, each piece padded to an even size as TIFF asks.
uint32_t TiffBuilder::keptDataSize(const Directory& directory) const {
    uint32_t size = 0;
    for (const Entry& entry : directory.entries) {
        // Has to pick the same entries as the last branch of putEntry(), or offsets behind this
        // directory would be wrong.
        bool kept = !entry.rawValue && entry.target < 0 && entry.data.size() > 4;
        if (kept) size += uint32_t(entry.data.size() + 1) / 2 * 2;
    }
    return size;
}

uint32_t TiffBuilder::directorySize(int directory) const {
    const Directory& d = directories_.at(size_t(directory));
    uint32_t kept = d.keepsData ? keptDataSize(d) : 0;
    // Two entries and nothing else take 2 + 24 + 4 = 30 bytes.
    return uint32_t(d.preamble.size()) + 2 + 12 * uint32_t(d.entries.size()) + 4 + kept + uint32_t(d.epilogue.size());
}

uint32_t TiffBuilder::preambleOffset(int directory) const {
    // The TIFF header takes 8 bytes. Passing the number of directories gives the offset just
    // behind the last one.
    uint32_t offset = 8;
    for (int i = 0; i < directory; ++i) offset += directorySize(i);
    return offset;
}

uint32_t TiffBuilder::directoryOffset(int directory) const {
    uint32_t preamble = directory < int(directories_.size()) ? uint32_t(directories_[size_t(directory)].preamble.size()) : 0;
    return preambleOffset(directory) + preamble;
}

Bytes TiffBuilder::tiff() const {
    Bytes out;
    out.push_back(bigEndian_ ? 'M' : 'I');
    out.push_back(bigEndian_ ? 'M' : 'I');
    put16(out, 42);
    // The header names the entry count, not the preamble: with a 10-byte preamble, directory 0 is
    // at 18.
    put32(out, directories_.empty() ? 0 : directoryOffset(0));
    uint32_t sharedDataOffset = preambleOffset(int(directories_.size()));
    Bytes sharedData;
    for (const Directory& directory : directories_) {
        out.insert(out.end(), directory.preamble.begin(), directory.preamble.end());
        put16(out, uint16_t(directory.entries.size()));
        // The entries and the next link are still to come, so their size is added. For two entries
        // in directory 0 without a preamble: 10 + 24 + 4 = 38.
        uint32_t keptDataOffset = uint32_t(out.size()) + 12 * uint32_t(directory.entries.size()) + 4;
        Bytes keptData;
        for (const Entry& entry : directory.entries) {
            if (directory.keepsData)
                putEntry(out, entry, keptDataOffset, keptData);
            else
                putEntry(out, entry, sharedDataOffset, sharedData);
        }
        put32(out, directory.next >= 0 ? directoryOffset(directory.next) : 0);
        // The order here has to match directorySize().
        out.insert(out.end(), keptData.begin(), keptData.end());
        out.insert(out.end(), directory.epilogue.begin(), directory.epilogue.end());
    }
    out.insert(out.end(), sharedData.begin(), sharedData.end());
    return out;
}

void TiffBuilder::putEntry(Bytes& out, const Entry& entry, uint32_t dataOffset, Bytes& data) const {
    put16(out, entry.tag);
    put16(out, entry.type);
    // A target with a 10-byte preamble and one entry takes 28 bytes; 2 unused bytes leave a count
    // of 26 and move the offset on by 2.
    put32(out, entry.wholeTarget ? directorySize(entry.target) - entry.value : entry.count);
    if (entry.rawValue) {
        put32(out, entry.value);
    } else if (entry.target >= 0) {
        put32(out, entry.wholeTarget ? preambleOffset(entry.target) + entry.value : directoryOffset(entry.target));
    } else if (entry.data.size() <= 4) {
        Bytes field = entry.data;
        field.resize(4, 0);
        out.insert(out.end(), field.begin(), field.end());
    } else {
        // `data` already holds the earlier pieces, so its size is this piece's distance from the
        // start of the area.
        put32(out, dataOffset + uint32_t(data.size()));
        data.insert(data.end(), entry.data.begin(), entry.data.end());
        if (data.size() % 2) data.push_back(0);  // word alignment, as TIFF asks
    }
}

Bytes TiffBuilder::payload() const {
    Bytes body = tiff();
    Bytes out(body.size() + 6);
    // The literal's own terminator is the sixth byte. Offsets in the body still count from the
    // TIFF header.
    std::copy_n("Exif\0", 6, out.begin());
    std::copy(body.begin(), body.end(), out.begin() + 6);
    return out;
}

Bytes segment(uint8_t marker, const Bytes& payload) {
    Bytes out(payload.size() + 4);
    out[0] = 0xFF;
    out[1] = marker;
    // The length counts its own two bytes but not the marker: a 15-byte payload gives 17. With 16
    // bits, it allows at most 65533 bytes of payload.
    out[2] = uint8_t((payload.size() + 2) >> 8);
    out[3] = uint8_t(payload.size() + 2);
    std::copy(payload.begin(), payload.end(), out.begin() + 4);
    return out;
}

Bytes frameHeader(uint16_t width, uint16_t height, uint8_t marker) {
    Bytes payload = {8, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width), 3};
    for (uint8_t component = 1; component <= 3; ++component) {
        payload.push_back(component);
        // The first component is sampled 2 by 2, the others 1 by 1, so those have half its width
        // and height.
        payload.push_back(component == 1 ? 0x22 : 0x11);
        payload.push_back(component == 1 ? 0 : 1);
    }
    return segment(marker, payload);
}

Bytes jpegFile(const std::vector<Bytes>& segments) {
    Bytes out = {0xFF, 0xD8};
    for (const Bytes& part : segments) out.insert(out.end(), part.begin(), part.end());
    Bytes scan = segment(0xDA, {3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0});
    out.insert(out.end(), scan.begin(), scan.end());
    // None of the three scan bytes is 0xFF, so the next marker after the scan header is EOI.
    out.insert(out.end(), {0x12, 0x34, 0x56, 0xFF, 0xD9});
    return out;
}

}  // namespace exif_test
