// Thumbnail decoding: makeThumbnail against libjpeg-turbo (TurboJPEG, scale 1/8, packed BGR,
// its fastest flags) on the same bytes in memory, one thread, file by file and in aggregate.
// usage: thumbnail_bench FOLDER [SECONDS_PER_FILE]
#include <dirent.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "browser/make_thumbnail.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTurboFlags = TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE;
// Holds even when the first run alone uses up the time, so the best is taken from at least three.
constexpr int kMinimumRuns = 3;

struct Photo {
    std::string name;
    std::vector<uint8_t> bytes;
    int width = 0;
    int height = 0;
};

// Taken by value because the name is lowered in place: "A.JPG" passes as "a.jpg".
bool isJpegName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    auto endsWith = [&](const char* suffix) {
        size_t length = std::strlen(suffix);
        // The size test comes first, as the subtraction would wrap for a name shorter than the
        // suffix.
        return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
    };
    return endsWith(".jpg") || endsWith(".jpeg");
}

// A folder that cannot be opened gives an empty list, which main reports like one without JPEG
// files.
std::vector<Photo> loadPhotos(const std::string& folder, tjhandle turbo) {
    std::vector<Photo> photos;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return photos;
    while (dirent* item = readdir(dir)) {
        if (!isJpegName(item->d_name)) continue;
        Photo photo;
        photo.name = item->d_name;
        std::ifstream file(folder + "/" + photo.name, std::ios::binary);
        // The whole file is read up front, so no disk access falls within the timing.
        photo.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        int subsampling = 0, colourspace = 0;
        if (tjDecompressHeader3(turbo, photo.bytes.data(), photo.bytes.size(), &photo.width, &photo.height,
                                &subsampling, &colourspace) == 0)
            photos.push_back(std::move(photo));
        else
            std::fprintf(stderr, "skipped %s: libjpeg-turbo cannot read it\n", photo.name.c_str());
    }
    closedir(dir);
    // readdir promises no order; sorting keeps the rows of two runs comparable.
    std::sort(photos.begin(), photos.end(), [](const Photo& a, const Photo& b) { return a.name < b.name; });
    return photos;
}

// Ours: what indexing does with a file it has read, the padding behind the bytes included.
bool decodeOurs(catalog::FileEntry& entry) {
    // The entry is used again for each run, so the previous run's picture is dropped first.
    entry.picture.reset();
    browser::makeThumbnail(entry);
    return entry.thumbnailMade;
}

// Reads the header again and allocates its output on each call, so both are part of the measured
// time.
bool decodeTurbo(const Photo& photo, tjhandle turbo) {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(turbo, photo.bytes.data(), photo.bytes.size(), &width, &height, &subsampling, &colourspace))
        return false;
    tjscalingfactor eighth{1, 8};
    // TJSCALED rounds up: a width of 100 gives (100 + 7) / 8 = 13.
    int outWidth = TJSCALED(width, eighth);
    int outHeight = TJSCALED(height, eighth);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[size_t(outWidth) * outHeight * 3]);
    // The pitch of 0 means rows without padding, outWidth * 3 bytes each, which is how the buffer
    // was sized.
    return tjDecompress2(turbo, photo.bytes.data(), photo.bytes.size(), pixels.get(), outWidth, 0, outHeight, TJPF_BGR,
                         kTurboFlags) == 0;
}

// Both decoders in turns until each has had its share of time; the best run of each counts.
struct Timing {
    // Starts above any real time, so the first run replaces it.
    double ours = 1e30;
    double turbo = 1e30;
    bool ok = true;
};

Timing timePhoto(const Photo& photo, tjhandle turbo, double seconds) {
    catalog::FileEntry entry;
    // The size leaves out the padding allocated behind the bytes, which the trailing () sets to
    // zero.
    entry.fileSize = int32_t(photo.bytes.size());
    entry.fileData.reset(new uint8_t[photo.bytes.size() + catalog::FileEntry::kFileDataPadding]());
    std::copy(photo.bytes.begin(), photo.bytes.end(), entry.fileData.get());
    Timing timing;
    double spent = 0;
    // spent adds up both decoders, hence twice the seconds: with 1 second each, and runs of 10 ms
    // and 15 ms, the loop ends after about 80 turns.
    for (int run = 0; run < kMinimumRuns || spent < 2 * seconds; ++run) {
        auto start = Clock::now();
        // The decoder stands before the && so that it still runs after an earlier failure; one
        // failure keeps ok false to the end.
        timing.ok = decodeOurs(entry) && timing.ok;
        auto middle = Clock::now();
        timing.ok = decodeTurbo(photo, turbo) && timing.ok;
        auto end = Clock::now();
        double ours = std::chrono::duration<double>(middle - start).count();
        double theirs = std::chrono::duration<double>(end - middle).count();
        timing.ours = std::min(timing.ours, ours);
        timing.turbo = std::min(timing.turbo, theirs);
        spent += ours + theirs;
    }
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: thumbnail_bench FOLDER [SECONDS_PER_FILE]\n");
        return 2;
    }
    // atof gives 0 for text that is no number, which leaves just the minimum runs.
    double seconds = argc == 3 ? std::atof(argv[2]) : 1.0;
    tjhandle turbo = tjInitDecompress();
    std::vector<Photo> photos = loadPhotos(argv[1], turbo);
    if (photos.empty()) {
        std::fprintf(stderr, "no JPEG files in %s\n", argv[1]);
        return 1;
    }
    std::printf("%-32s %11s %8s %12s %12s %7s\n", "file", "size", "MB", "ours MP/s", "turbo MP/s", "ratio");
    double megapixels = 0, oursTotal = 0, turboTotal = 0;
    for (const Photo& photo : photos) {
        Timing timing = timePhoto(photo, turbo, seconds);
        // Counts the full photo, not the thumbnail: 4000x3000 is 12 megapixels, and 10 ms for it
        // gives 1200 MP/s.
        double mp = double(photo.width) * photo.height / 1e6;
        // The ratio is turbo's time over ours, so above 1 ours is faster. A failed decoder only
        // marks the row; its times still enter the totals.
        std::printf("%-32s %5dx%-5d %8.2f %12.1f %12.1f %7.2f%s\n", photo.name.c_str(), photo.width, photo.height,
                    double(photo.bytes.size()) / 1e6, mp / timing.ours, mp / timing.turbo, timing.turbo / timing.ours,
                    timing.ok ? "" : "  (a decoder failed)");
        megapixels += mp;
        oursTotal += timing.ours;
        turboTotal += timing.turbo;
    }
    // Totals are divided, not the rows averaged: 12 megapixels in 10 ms and 2 in 5 ms give 14 /
    // 0.015 = 933 MP/s, where the mean of 1200 and 400 would be 800.
    std::printf("aggregate: %.1f megapixels in %zu files; ours %.1f MP/s, libjpeg-turbo %.1f MP/s, ratio %.2f\n",
                megapixels, photos.size(), megapixels / oursTotal, megapixels / turboTotal, turboTotal / oursTotal);
    tjDestroy(turbo);
    return 0;
}
