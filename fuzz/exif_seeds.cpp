// Makes fuzzing seeds from camera photos: the EXIF payload of each APP1 segment for exif_fuzz,
// and each file up to its first scan for readexif_fuzz (the picture data adds nothing there);
// then built maker notes of every layout, for both.
// usage: exif_seeds PAYLOAD_FOLDER HEAD_FOLDER PHOTO...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maker_note_seeds.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Writes bytes begin up to end of data; an empty range (an APP1 segment of length 2) gives an
// empty file.
bool writeFile(const std::string& path, const Bytes& data, size_t begin, size_t end) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()) + begin, std::streamsize(end - begin));
    return bool(file);
}

// Walks the segments; returns the position just after the first SOS marker's header.
size_t collectPayloads(const Bytes& jpeg, std::vector<std::pair<size_t, size_t>>& payloads) {
    size_t position = 2;
    while (position + 4 <= jpeg.size() && jpeg[position] == 0xFF) {
        unsigned char marker = jpeg[position + 1];
        size_t length = size_t(jpeg[position + 2]) << 8 | jpeg[position + 3];
        if (marker == 0xD9) return position + 2;
        if (marker == 0xE1 && length >= 2) payloads.emplace_back(position + 4, length - 2);
        position += 2 + length;
        if (marker == 0xDA) return position < jpeg.size() ? position : jpeg.size();
    }
    return position < jpeg.size() ? position : jpeg.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: exif_seeds PAYLOAD_FOLDER HEAD_FOLDER PHOTO...\n");
        return 2;
    }
    int written = 0;
    for (int i = 3; i < argc; ++i) {
        Bytes jpeg = readFile(argv[i]);
        if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) continue;
        std::vector<std::pair<size_t, size_t>> payloads;
        size_t head = collectPayloads(jpeg, payloads);
        std::string name = std::to_string(i - 3);
        writeFile(std::string(argv[2]) + "/" + name + ".jpg", jpeg, 0, head);
        for (size_t k = 0; k < payloads.size(); ++k) {
            size_t start = payloads[k].first;
            size_t end = start + payloads[k].second < jpeg.size() ? start + payloads[k].second : jpeg.size();
            writeFile(std::string(argv[1]) + "/" + name + "-" + std::to_string(k), jpeg, start, end);
        }
        ++written;
    }
    int notes = writeMakerNoteSeeds(argv[1], argv[2]);
    std::printf("seeds from %d photos and %d built maker notes\n", written, notes);
    return 0;
}
