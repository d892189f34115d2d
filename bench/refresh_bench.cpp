// Refreshing an unchanged library beside a walk of its files' status, the least a refresh must
// do: a made library of 100,000 pictures in 2,000 folders, written and indexed once under
// $LUMAVISTA_BENCH_DIR/refresh (by default /tmp/lumavista-album-bench/refresh, about 430 MB),
// warm in the page cache. Also says whether the refresh wrote to the catalogue. The index bench
// gives the same figures for its 300 photos.
// usage: refresh_bench
#include <sys/stat.h>
#include <turbojpeg.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/folder_scan.h"
#include "indexing_bench_support.h"

namespace {

// 2,000 * 50 = 100,000 pictures is the number that both the indexed count and the status walk must
// reach. A library already marked complete is not rebuilt when these change, so remove its folder
// along with the change, or the walk's count will not agree.
constexpr int kFolders = 2000;
constexpr int kPicturesPerFolder = 50;
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
constexpr int kRounds = 5;
// Only printed beside the measured ratio; the exit status does not depend on it.
constexpr double kTargetRatio = 2.0;

// std::exit runs no destructors of the callers' locals.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "refresh_bench: %s\n", message.c_str());
    std::exit(1);
}

using bench::Clock;
using bench::secondsSince;
using bench::SilentMessages;
using bench::SilentReport;

std::vector<unsigned char> smallJpeg() {
    std::vector<unsigned char> pixels(size_t(kPictureWidth) * kPictureHeight * 3);
    // 251 keeps the values within a byte and the pattern uneven: 0, 7, 14 and so on up to 245,
    // then 252 % 251 = 1.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 % 251);
    tjhandle handle = tjInitCompress();
    // A null buffer of size 0 has TurboJPEG allocate the output itself, so it must go back through
    // tjFree, after the bytes are copied out.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(handle, pixels.data(), kPictureWidth, 0, kPictureHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) != 0)
        fail("TurboJPEG made no picture");
    std::vector<unsigned char> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return bytes;
}

// Padded to four digits so that the order of names is the order of numbers: 7 gives "album 0007".
std::string folderName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "album %04d", index);
    return name;
}

void writePictures(const std::string& photos) {
    const std::vector<unsigned char> jpeg = smallJpeg();
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string path = photos + "/" + folderName(folder);
        std::filesystem::create_directories(path);
        for (int i = 0; i < kPicturesPerFolder; ++i) {
            std::ofstream out(path + "/IMG_" + std::to_string(1000 + i) + ".JPG", std::ios::binary);
            out.write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
        }
    }
}

// The library written and indexed once; later runs find it complete.
void makeLibrary(const std::string& base, const std::string& photos, const std::string& data) {
    // The marker is written only after the indexed count has been checked, so a run that stopped
    // halfway leaves none and the next one starts afresh.
    if (std::ifstream(base + "/complete").good()) return;
    std::filesystem::remove_all(base);
    std::printf("making %d pictures in %d folders in %s ...\n", kFolders * kPicturesPerFolder, kFolders, base.c_str());
    std::fflush(stdout);
    writePictures(photos);
    // These objects end with this function, so main opens the finished catalogue with its own.
    SilentMessages messages;
    catalog::AlbumDatabase database(data, messages);
    catalog::Library library(database);
    browser::Browser indexing(library);
    SilentReport report;
    indexing.browse(report, photos, nullptr);
    if (indexing.counts().indexed != uint32_t(kFolders * kPicturesPerFolder)) fail("the library was not indexed whole");
    std::ofstream(base + "/complete") << "done\n";
}

// Lists every folder below and reads the status of every entry, as a refresh's walk does.
uint32_t walkStatus(const std::string& folder) {
    browser::FolderListing listing(folder);
    uint32_t pictures = 0;
    std::string name;
    while (listing.next(name)) {
        const std::string path = browser::childPath(folder, name);
        common::FileStatus status;
        // An entry without a readable status is left out, which main notices as a count that falls
        // short.
        if (!common::fileStatus(path, status)) continue;
        const browser::EntryClass kind = browser::classifyEntry(name, status);
        if (kind == browser::EntryClass::Folder) pictures += walkStatus(path);
        if (kind == browser::EntryClass::Picture) ++pictures;
    }
    return pictures;
}

struct Written {
    std::filesystem::file_time_type time;
    uintmax_t size = 0;
};

// Both calls throw when the file is missing, so the catalogue must exist by then.
Written catalogueFile(const std::string& file) {
    return {std::filesystem::last_write_time(file), std::filesystem::file_size(file)};
}

}  // namespace

int main() {
    const char* variable = std::getenv("LUMAVISTA_BENCH_DIR");
    const std::string base = std::string(variable ? variable : "/tmp/lumavista-album-bench") + "/refresh";
    const std::string photos = base + "/photos", data = base + "/data";
    // Declared before the catalogue objects, so it is destroyed after them.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) fail("cannot start the toolkit's base library");
    makeLibrary(base, photos, data);
    const std::string file = data + "/" + catalog::AlbumDatabase::kFileName;

    SilentMessages messages;
    catalog::AlbumDatabase database(data, messages);
    catalog::Library library(database);
    library.load();
    browser::Browser refreshing(library);
    SilentReport report;
    // Taken after the database is opened and loaded, so that only what happens from here on can
    // count as a write.
    const Written before = catalogueFile(file);
    // This walk is not timed: it checks that the library is whole and brings the files' status
    // into the cache before the first round.
    if (walkStatus(photos) != uint32_t(kFolders * kPicturesPerFolder)) fail("the library's files are not all there");
    double walk = 1e30, refresh = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point start = Clock::now();
        // Walk and refresh take turns within a round, so a slow spell of the machine touches both;
        // the shortest time of each is kept.
        walkStatus(photos);
        walk = std::min(walk, secondsSince(start));
        start = Clock::now();
        refreshing.refresh(report);
        refresh = std::min(refresh, secondsSince(start));
        // Checked after the clock is read. The text is compared exactly, so a new wording of the
        // summary must be carried over here.
        if (browser::refreshSummary(refreshing.counts()) != "Nothing changed") fail("the library changed");
    }
    const Written after = catalogueFile(file);
    // Any one sign is enough: a new time, a new size, or a journal file beside the catalogue.
    const bool written = after.time != before.time || after.size != before.size ||
                         std::filesystem::exists(file + "-journal");
    std::printf("refresh of %d unchanged pictures in %d folders: %.1f ms; walk of the file status: %.1f ms; "
                "ratio %.2f (target at most %.1f); catalogue written: %s (best of %d)\n",
                kFolders * kPicturesPerFolder, kFolders, refresh * 1e3, walk * 1e3, refresh / walk, kTargetRatio,
                written ? "yes" : "no", kRounds);
    // A refresh that wrote fails the bench, however fast it was.
    return written ? 1 : 0;
}
