// EXIF reading: ReadExif on each JPEG of a folder, held in memory, against libexif's parse of
// the same bytes (exif_data_new_from_data on the whole file). Microseconds per file for both,
// and their ratio.
// usage: exif_bench [FOLDER]   (default: the shared camera photos beside the source tree)
#include <libexif/exif-data.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/file_entry.h"
#include "common/console.h"
#include "decode/exif/exif_reader.h"
#include "decode/exif/read_exif.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each reader parses each file for at least this long, in batches of kMinimumRounds calls.
constexpr double kSecondsPerFile = 0.2;
constexpr int kMinimumRounds = 50;
constexpr int kWarmUpRounds = 5;

struct Photo {
    std::string path;
    std::vector<unsigned char> bytes;
};

// Every .jpg and .jpeg below the folder, any case.
std::vector<Photo> readPhotos(const std::string& folder) {
    std::vector<Photo> photos;
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::string extension = item.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (!item.is_regular_file() || (extension != ".jpg" && extension != ".jpeg")) continue;
        std::ifstream file(item.path(), std::ios::binary);
        photos.push_back({item.path().string(), std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {})});
    }
    std::sort(photos.begin(), photos.end(), [](const Photo& a, const Photo& b) { return a.path < b.path; });
    return photos;
}

// Average seconds of one call of work, over as many rounds as fill the time budget.
template <typename Work>
double timePerCall(Work work) {
    for (int i = 0; i < kWarmUpRounds; ++i) work();
    int rounds = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        for (int i = 0; i < kMinimumRounds; ++i) work();
        rounds += kMinimumRounds;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < kSecondsPerFile);
    return elapsed / rounds;
}

double timeReadExif(const Photo& photo, size_t& groups) {
    catalog::FileEntry entry;
    entry.fileSize = int32_t(photo.bytes.size());
    entry.fileData.reset(new uint8_t[photo.bytes.size() + catalog::FileEntry::kFileDataPadding]());
    std::memcpy(entry.fileData.get(), photo.bytes.data(), photo.bytes.size());
    double seconds = timePerCall([&] {
        entry.exifProperties.clear();
        exif::ReadExif(entry);
    });
    groups = entry.exifProperties.size();
    return seconds;
}

double timeLibexif(const Photo& photo, bool& found) {
    ExifData* data = exif_data_new_from_data(photo.bytes.data(), unsigned(photo.bytes.size()));
    found = data && data->ifd[EXIF_IFD_0]->count > 0;
    if (data) exif_data_unref(data);
    return timePerCall([&] {
        ExifData* parsed = exif_data_new_from_data(photo.bytes.data(), unsigned(photo.bytes.size()));
        if (parsed) exif_data_unref(parsed);
    });
}

std::string shortName(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size() + 1) : path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : std::string(LUMAVISTA_SOURCE_DIR) + "/../shared/fixtures/photos";
    std::vector<Photo> photos = readPhotos(folder);
    if (photos.empty()) {
        std::fprintf(stderr, "exif_bench: no JPEG files in %s\n", folder.c_str());
        return 1;
    }
    // Warnings and console lines would time the terminal, not the parse.
    exif::setWarningSink([](const char*) {});
    common::console().setSink([](const std::string&) {});

    std::printf("%-36s %8s %12s %12s %8s\n", "file", "bytes", "ReadExif us", "libexif us", "ratio");
    double ours = 0, theirs = 0;
    for (const Photo& photo : photos) {
        size_t groups = 0;
        bool found = false;
        double our = timeReadExif(photo, groups) * 1e6;
        double their = timeLibexif(photo, found) * 1e6;
        ours += our;
        theirs += their;
        std::printf("%-36s %8zu %12.2f %12.2f %7.2fx%s\n", shortName(photo.path, folder).c_str(), photo.bytes.size(),
                    our, their, their / our, groups || found ? "" : "  (no EXIF)");
    }
    size_t count = photos.size();
    std::printf("\n%zu files, mean per file: ReadExif %.2f us, libexif %.2f us; ReadExif is %.2fx faster\n", count,
                ours / double(count), theirs / double(count), theirs / ours);
    return 0;
}
