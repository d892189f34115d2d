// Indexing a folder of JPEGs into a fresh catalogue, against decoding the same files' thumbnails
// alone from memory, in one run: what reading, EXIF, compression and the catalogue add to the
// decoding. Best of a few rounds each.
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "browser/folder_scan.h"
#include "browser/make_thumbnail.h"
#include "browser/picture_file.h"

namespace {

constexpr int kRounds = 3;
constexpr double kTargetRatio = 1.2;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class SilentReport : public browser::BrowserCallback {
public:
    FileEntry* currentEntry() const override { return nullptr; }
    void albumStarted(Album*) override {}
    void albumProgress(Album*, uint32_t) override {}
    void albumFinished(Album*) override {}
};

// The pictures that indexing takes from the folder and its subfolders, with their sizes.
void collectPictures(const std::string& folder, std::vector<FileEntry*>& pictures) {
    browser::FolderListing listing(folder);
    std::string name;
    while (listing.next(name)) {
        std::string path = browser::childPath(folder, name);
        common::FileStatus status;
        if (!common::fileStatus(path, status)) continue;
        browser::EntryClass kind = browser::classifyEntry(name, status);
        if (kind == browser::EntryClass::Folder) collectPictures(path, pictures);
        if (kind != browser::EntryClass::Picture) continue;
        auto* entry = new FileEntry;
        entry->setPath(path);
        entry->fileSize = int32_t(status.size);
        pictures.push_back(entry);
    }
}

// Seconds to decode every thumbnail, the files read beforehand; counts those that decoded.
double decodeAlone(const std::vector<FileEntry*>& pictures, int& decoded) {
    double seconds = 0;
    decoded = 0;
    for (FileEntry* entry : pictures) {
        browser::readPictureFile(*entry);
        Clock::time_point start = Clock::now();
        makeThumbnail(*entry);
        seconds += secondsSince(start);
        decoded += entry->thumbnailMade ? 1 : 0;
        entry->picture.reset();
        entry->fileData.reset();
    }
    return seconds;
}

// Seconds to index the folder into a new catalogue in a temporary folder.
double indexIntoFreshCatalogue(const std::string& folder, browser::BrowseCounts& counts) {
    std::string pattern = (std::filesystem::temp_directory_path() / "index-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    double seconds = 0;
    {
        std::ostringstream messages;
        AlbumDatabase catalogue(pattern, messages, std::cerr);
        browser::Browser indexing(catalogue);
        SilentReport report;
        Clock::time_point start = Clock::now();
        indexing.browse(report, folder, nullptr);
        seconds = secondsSince(start);
        counts = indexing.counts();
    }
    std::filesystem::remove_all(pattern);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: index_bench FOLDER\n");
        return 2;
    }
    std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    wxInitializer toolkit;
    std::vector<FileEntry*> pictures;
    collectPictures(folder, pictures);
    if (pictures.empty()) {
        std::fprintf(stderr, "index_bench: no JPEG pictures in %s\n", folder.c_str());
        return 1;
    }
    int64_t bytes = 0;
    for (const FileEntry* entry : pictures) bytes += entry->fileSize;

    double bestDecode = 1e30, bestIndex = 1e30;
    int decoded = 0;
    browser::BrowseCounts counts;
    for (int round = 0; round < kRounds; ++round) {
        bestDecode = std::min(bestDecode, decodeAlone(pictures, decoded));
        bestIndex = std::min(bestIndex, indexIntoFreshCatalogue(folder, counts));
    }
    size_t count = pictures.size();
    std::printf("%zu pictures, %.1f MB, %d decodable; best of %d rounds\n", count, double(bytes) / 1e6, decoded,
                kRounds);
    std::printf("indexing (read, decode, EXIF, LZO, SQLite): %7.3f s  %7.1f pictures/s  (%u indexed, %u failed)\n",
                bestIndex, double(count) / bestIndex, counts.indexed, counts.failed);
    std::printf("thumbnail decoding alone, from memory:       %7.3f s  %7.1f pictures/s\n", bestDecode,
                double(count) / bestDecode);
    std::printf("ratio indexing / decoding: %.3f (target at most %.1f)\n", bestIndex / bestDecode, kTargetRatio);
    for (FileEntry* entry : pictures) delete entry;
    return 0;
}
