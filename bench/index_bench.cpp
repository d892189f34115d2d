// Indexing camera-sized JPEGs: photos per second in one folder with 1, 2, 4, 8 workers and the
// default, and in six folders with one worker and the default, each beside libjpeg-turbo's
// djpeg -scale 1/8 run in as many processes on the same files, with the share of the wall time
// the writing thread was busy; the same with every file evicted from the page cache first;
// adding the folder again, and refreshing it, beside a walk of the files' status (the refresh
// bench does the same on a library of 100,000 pictures); the peak memory of indexing 300 and
// 3,000 photos; and the companion indexing the fixture photos themselves, copied into 12
// folders, beside djpeg in as many processes as cores. The photos are made here from the
// fixture photos: each scaled to 4000 x 3000 with grain (so that it codes to a camera's size),
// coded by cjpeg, and given its fixture's EXIF segment. Except in the evicted runs the files
// come from the page cache, read once before timing.
// usage: index_bench [FIXTURE_FOLDER]
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "browser/browser.h"
#include "browser/folder_scan.h"
#include "browser/picture_file.h"
#include "indexing_bench_support.h"
#include "process_memory.h"

extern char** environ;

namespace {

constexpr int kWidth = 4000;  // 12 megapixels
constexpr int kHeight = 3000;
constexpr int kPhotos = 300;
constexpr int kFolders = 6;  // the photos spread over this many folders
constexpr int kMixedFolders = 12;
constexpr int kMixedPhotos = 240;
constexpr int kMixedRounds = 5;
constexpr int kColdRounds = 2;
constexpr int kManyPhotos = 3000;  // hard links to the 300, for the memory comparison
constexpr int kDistinctPictures = 24;
constexpr int kGrain = 11;  // noise amplitude that brings a 12 MP picture to a camera's 3-4 MB
constexpr const char* kQuality = "92";
constexpr int kRounds = 2;
constexpr int kWalkRounds = 5;
constexpr int kMemoryRounds = 3;
constexpr double kTargetSpeedUp = 12.0;
constexpr double kTargetOverDjpeg = 2.0;
constexpr double kTargetColdOverDjpeg = 1.3;
constexpr double kTargetMixedOverDjpeg = 1.0;
// Adding an indexed folder again refreshes its album: both read only the files' status.
constexpr double kTargetReAddRatio = 2.0;
constexpr double kTargetMemoryGrowth = 0.10;

using bench::Clock;
using bench::secondsSince;
using bench::SilentMessages;
using bench::SilentReport;
using Bytes = std::vector<uint8_t>;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "index_bench: %s\n", message.c_str());
    std::exit(1);
}

Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!file) fail("cannot write " + path);
}

std::string makeTempFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
    return pattern;
}

// Runs a program with its arguments, standard output to out and standard error to err (null:
// inherited); its pid.
pid_t spawn(const std::vector<std::string>& arguments, const char* out = nullptr, const char* err = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) fail("cannot run " + arguments[0]);
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) fail("lost a child process");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --- the photo set ---------------------------------------------------------------------------

struct Fixture {
    std::string path;
    Bytes exifSegment;  // marker, length and payload of its APP1 EXIF segment
};

// The APP1 segment of a JPEG that holds EXIF data; empty when there is none.
Bytes exifSegment(const Bytes& jpeg) {
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xE1 && at + 2 + length <= jpeg.size() && std::memcmp(&jpeg[at + 4], "Exif", 4) == 0)
            return Bytes(jpeg.begin() + long(at), jpeg.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    return {};
}

std::vector<Fixture> cameraFixtures(const std::string& folder) {
    std::vector<Fixture> fixtures;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (!item.is_regular_file() || item.path().extension() != ".jpg") continue;
        Bytes segment = exifSegment(readBytes(item.path()));
        if (!segment.empty()) fixtures.push_back({item.path().string(), segment});
    }
    std::sort(fixtures.begin(), fixtures.end(), [](const Fixture& a, const Fixture& b) { return a.path < b.path; });
    return fixtures;
}

struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgb;
};

// The fixture decoded by djpeg into 8-bit RGB.
Picture decodeWithDjpeg(const std::string& path, const std::string& scratch) {
    std::string ppm = scratch + "/fixture.ppm";
    if (waitFor(spawn({"djpeg", "-ppm", "-outfile", ppm, path})) != 0) fail("djpeg cannot decode " + path);
    Bytes bytes = readBytes(ppm);
    Picture picture;
    int maximum = 0, used = 0;
    if (std::sscanf(reinterpret_cast<const char*>(bytes.data()), "P6 %d %d %d%n", &picture.width, &picture.height,
                    &maximum, &used) != 3)
        fail("djpeg wrote no PPM for " + path);
    picture.rgb.assign(bytes.begin() + used + 1, bytes.end());
    return picture;
}

// The picture scaled to 4000 x 3000 (bilinear) with fixed grain, as a PPM.
Bytes cameraSizedPpm(const Picture& source, uint32_t seed) {
    std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    Bytes ppm(header.begin(), header.end());
    ppm.resize(header.size() + size_t(kWidth) * kHeight * 3);
    uint8_t* out = ppm.data() + header.size();
    uint32_t noise = seed * 2654435761u + 1;
    for (int y = 0; y < kHeight; ++y) {
        float sy = std::min(float(source.height - 1), y * float(source.height) / kHeight);
        int y0 = int(sy), y1 = std::min(y0 + 1, source.height - 1);
        float fy = sy - y0;
        for (int x = 0; x < kWidth; ++x) {
            float sx = std::min(float(source.width - 1), x * float(source.width) / kWidth);
            int x0 = int(sx), x1 = std::min(x0 + 1, source.width - 1);
            float fx = sx - x0;
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) { return float(source.rgb[(size_t(py) * source.width + px) * 3 + c]); };
                float value = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                              (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
                value += float(int(noise % (2 * kGrain + 1)) - kGrain);
                *out++ = uint8_t(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
    return ppm;
}

// Codes distinct camera-sized pictures with cjpeg, as many at once as there are cores.
std::vector<std::string> makeDistinctPictures(const std::vector<Fixture>& fixtures, const std::string& scratch) {
    std::vector<Picture> sources;
    for (const Fixture& fixture : fixtures) sources.push_back(decodeWithDjpeg(fixture.path, scratch));
    std::vector<std::string> pictures;
    std::vector<pid_t> running;
    unsigned parallel = std::max(1u, std::thread::hardware_concurrency());
    for (int k = 0; k < kDistinctPictures; ++k) {
        std::string ppm = scratch + "/picture" + std::to_string(k) + ".ppm";
        writeBytes(ppm, cameraSizedPpm(sources[size_t(k) % sources.size()], uint32_t(k)));
        pictures.push_back(scratch + "/picture" + std::to_string(k) + ".jpg");
        running.push_back(spawn({"cjpeg", "-quality", kQuality, "-sample", "2x1", "-outfile", pictures.back(), ppm}));
        if (running.size() >= parallel || k + 1 == kDistinctPictures) {
            for (pid_t pid : running)
                if (waitFor(pid) != 0) fail("cjpeg failed");
            running.clear();
        }
    }
    for (int k = 0; k < kDistinctPictures; ++k) std::remove((scratch + "/picture" + std::to_string(k) + ".ppm").c_str());
    return pictures;
}

// kPhotos photos in folder: the distinct pictures in turn, each after a fixture's EXIF segment.
std::vector<std::string> makePhotoSet(const std::vector<Fixture>& fixtures, const std::string& folder,
                                      const std::string& scratch) {
    std::vector<std::string> pictures = makeDistinctPictures(fixtures, scratch);
    std::vector<Bytes> coded;
    for (const std::string& picture : pictures) coded.push_back(readBytes(picture));
    std::vector<std::string> photos;
    for (int i = 0; i < kPhotos; ++i) {
        const Bytes& picture = coded[size_t(i) % coded.size()];
        const Bytes& exif = fixtures[size_t(i) % fixtures.size()].exifSegment;
        Bytes photo(picture.begin(), picture.begin() + 2);
        photo.insert(photo.end(), exif.begin(), exif.end());
        photo.insert(photo.end(), picture.begin() + 2, picture.end());
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i);
        photos.push_back(folder + name);
        writeBytes(photos.back(), photo);
    }
    return photos;
}

// count names spread over folders subfolders of folder (or in folder itself, for one), hard
// links to the photos in turn: new paths, so new pictures. The paths, in the order made.
std::vector<std::string> linkPhotos(const std::vector<std::string>& photos, const std::string& folder, int count,
                                    int folders) {
    std::vector<std::string> links;
    for (int i = 0; i < count; ++i) {
        std::string below = folder;
        if (folders > 1) {
            below += "/part" + std::to_string(i * folders / count);
            std::filesystem::create_directories(below);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
        links.push_back(below + name);
        if (link(photos[size_t(i) % photos.size()].c_str(), links.back().c_str()) != 0) fail("cannot link");
    }
    return links;
}

// Every JPEG below the fixture folder, copied in turn into folders subfolders of root, count in
// all: real camera files of many sizes.
std::vector<std::string> copyFixturePhotos(const std::string& fixtures, const std::string& root, int count,
                                           int folders) {
    std::vector<std::string> sources;
    for (const auto& item : std::filesystem::recursive_directory_iterator(fixtures)) {
        std::string extension = item.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (item.is_regular_file() && (extension == ".jpg" || extension == ".jpeg")) sources.push_back(item.path());
    }
    if (sources.empty()) fail("no fixture photos in " + fixtures);
    std::sort(sources.begin(), sources.end());
    std::vector<std::string> copies;
    for (int i = 0; i < count; ++i) {
        std::string folder = root + "/folder" + std::to_string(i % folders);
        std::filesystem::create_directories(folder);
        copies.push_back(folder + "/IMG_" + std::to_string(i) + ".jpg");
        std::filesystem::copy_file(sources[size_t(i) % sources.size()], copies.back());
    }
    return copies;
}

// Writes the files back and drops them from the page cache, so that the next read goes to disk.
void evict(const std::vector<std::string>& photos) {
    for (const std::string& photo : photos) {
        int file = open(photo.c_str(), O_RDONLY);
        if (file < 0) fail("cannot open " + photo);
        fdatasync(file);
        posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        close(file);
    }
}

int64_t readEveryByte(const std::vector<std::string>& photos) {
    int64_t bytes = 0;
    for (const std::string& photo : photos) bytes += int64_t(readBytes(photo).size());
    return bytes;
}

// --- the measurements ------------------------------------------------------------------------


// The fixtures' maker notes give warnings; the bench does not print them.
void ignoreWarning(const catalog::FileEntry&, const std::string&) {}

struct IndexRun {
    double seconds = 0;
    double writerSeconds = 0;  // processor time of the thread that browses and writes
    browser::BrowseCounts counts;
    double processSeconds = 0;  // processor time of every thread, the waits on a busy machine left out
};

double processSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What a second look at the indexed folder costs: adding it again, and refreshing the library.
struct SecondLook {
    IndexRun reAdd;
    IndexRun refresh;
    int64_t bytes = 0;  // read by either
};

// Indexes the folder into a new catalogue with the workers; then, when again is given, adds the
// folder again into the same catalogue and refreshes it, keeping the best times and the bytes read.
IndexRun indexFolder(const std::string& folder, uint32_t workers, SecondLook* again = nullptr) {
    std::string catalogueFolder = makeTempFolder("index-bench-catalogue");
    IndexRun run;
    {
        SilentMessages messages;
        catalog::AlbumDatabase catalogue(catalogueFolder, messages);
        catalog::Library library(catalogue);
        browser::Browser indexing(library, workers);
        indexing.setWarningHandler(ignoreWarning);
        int64_t bytesRead = 0;  // by the reader thread, looked at between browses
        indexing.setReadHook([&](const catalog::FileEntry& entry) { bytesRead += entry.fileSize; });
        SilentReport report;
        Clock::time_point start = Clock::now();
        double cpuStart = threadSeconds(), allStart = processSeconds();
        indexing.browse(report, folder, nullptr);
        run = {secondsSince(start), threadSeconds() - cpuStart, indexing.counts(), processSeconds() - allStart};
        const int64_t indexedBytes = bytesRead;
        for (int round = 0; again && round < kWalkRounds; ++round) {
            start = Clock::now();
            indexing.browse(report, folder, nullptr);
            double seconds = secondsSince(start);
            if (round == 0 || seconds < again->reAdd.seconds) again->reAdd = {seconds, 0, indexing.counts()};
            start = Clock::now();
            indexing.refresh(report);
            seconds = secondsSince(start);
            if (round == 0 || seconds < again->refresh.seconds) again->refresh = {seconds, 0, indexing.counts()};
        }
        if (again) again->bytes = bytesRead - indexedBytes;
    }
    std::filesystem::remove_all(catalogueFolder);
    return run;
}

// Seconds for djpeg -scale 1/8 over every photo, processes at once.
double djpegSeconds(const std::vector<std::string>& photos, unsigned processes) {
    Clock::time_point start = Clock::now();
    std::vector<pid_t> running;
    size_t next = 0;
    while (next < photos.size() || !running.empty()) {
        while (running.size() < processes && next < photos.size())
            running.push_back(spawn({"djpeg", "-scale", "1/8", "-outfile", "/dev/null", photos[next++]}));
        int status = 0;
        pid_t done = wait(&status);
        running.erase(std::remove(running.begin(), running.end(), done), running.end());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("djpeg failed");
    }
    return secondsSince(start);
}

// Seconds to walk the folder and read every entry's file status, as the listing does.
double statusWalkSeconds(const std::string& folder) {
    Clock::time_point start = Clock::now();
    browser::FolderListing listing(folder);
    std::string name;
    uint32_t pictures = 0;
    while (listing.next(name)) {
        common::FileStatus status;
        if (common::fileStatus(browser::childPath(folder, name), status) &&
            browser::classifyEntry(name, status) == browser::EntryClass::Picture)
            ++pictures;
    }
    double seconds = secondsSince(start);
    if (pictures == 0) fail("no pictures in " + folder);
    return seconds;
}

struct MemoryUse {
    double peakMb = 0;       // resident at most, as the process's own memory reports it
    double heapInUseMb = 0;  // still allocated once the browse returned
};

// Indexing the folder in a process of its own, which reports its memory at the end. (The
// kernel's maximum resident size of a child counts what its parent had at the fork.)
MemoryUse indexingMemory(const std::string& folder) {
    std::string catalogueFolder = makeTempFolder("index-bench-catalogue");
    std::string report = catalogueFolder + "/memory";
    if (waitFor(spawn({"/proc/self/exe", "--index-child", folder, catalogueFolder}, report.c_str())) != 0)
        fail("the indexing child failed");
    Bytes text = readBytes(report);
    text.push_back(0);
    double peakKb = 0, heapBytes = 0;
    if (std::sscanf(reinterpret_cast<const char*>(text.data()), "%lf %lf", &peakKb, &heapBytes) != 2)
        fail("the indexing child reported no memory");
    std::filesystem::remove_all(catalogueFolder);
    return {peakKb / 1024, heapBytes / double(1 << 20)};
}

// The peak resident size of this process in KB: the high-water mark since its program started.
long residentHighWaterKb() {
    const long kilobytes = bench::statusKilobytes("VmHWM:");
    if (kilobytes < 0) fail("no VmHWM in /proc/self/status");
    return kilobytes;
}

// The median of kMemoryRounds runs, by peak.
MemoryUse medianMemory(const std::string& folder) {
    std::vector<MemoryUse> uses;
    for (int round = 0; round < kMemoryRounds; ++round) uses.push_back(indexingMemory(folder));
    std::sort(uses.begin(), uses.end(), [](const MemoryUse& a, const MemoryUse& b) { return a.peakMb < b.peakMb; });
    return uses[uses.size() / 2];
}

int indexChild(const std::string& folder, const std::string& catalogueFolder) {
    wxInitializer toolkit;
    SilentMessages messages;
    catalog::AlbumDatabase catalogue(catalogueFolder, messages);
    catalog::Library library(catalogue);
    browser::Browser indexing(library);
    indexing.setWarningHandler(ignoreWarning);
    SilentReport report;
    indexing.browse(report, folder, nullptr);
    // The file buffers an idle worker frees once the last album is written are gone once the
    // browser's threads have ended.
    indexing.stopAndWait();
    struct mallinfo2 heap = mallinfo2();
    std::printf("%ld %zu\n", residentHighWaterKb(), heap.uordblks + heap.hblkhd);
    return indexing.counts().indexed == 0 ? 1 : 0;
}

// What one arrangement of the photos gave: photos per second with one worker and the default,
// djpeg's beside the default, and the writing thread's busy share with the default.
struct Rates {
    double oneWorker = 0;
    double defaults = 0;
    double djpeg = 0;
    double writerBusy = 0;
    double oneWorkerWork = 0;  // processor time per photo, all threads
    double defaultWork = 0;
};

// Indexes the folder with each count of workers (best of kRounds), djpeg on the photos beside.
Rates compareRates(const char* layout, const std::string& folder, const std::vector<std::string>& photos,
                   std::vector<uint32_t> workerCounts) {
    uint32_t defaults = browser::PicturePipeline::defaultWorkers();
    if (std::find(workerCounts.begin(), workerCounts.end(), defaults) == workerCounts.end())
        workerCounts.push_back(defaults);
    Rates rates;
    for (uint32_t workers : workerCounts) {
        IndexRun best, run;
        double bestDjpeg = 1e30;
        for (int round = 0; round < kRounds; ++round) {
            run = indexFolder(folder, workers);
            if (round == 0 || run.seconds < best.seconds) best = run;
            bestDjpeg = std::min(bestDjpeg, djpegSeconds(photos, workers));
        }
        if (run.counts.indexed != photos.size()) fail("not every photo was indexed");
        double rate = photos.size() / best.seconds, djpegRate = photos.size() / bestDjpeg;
        std::printf("%-12s %7u%s %17.1f  %45.1f  %5.2f  %9.0f %%\n", layout, workers, workers == defaults ? "*" : " ",
                    rate, djpegRate, rate / djpegRate, 100 * best.writerSeconds / best.seconds);
        const double work = best.processSeconds / photos.size();
        if (workers == 1) {
            rates.oneWorker = rate;
            rates.oneWorkerWork = work;
        }
        if (workers == defaults) {
            rates.defaults = rate;
            rates.djpeg = djpegRate;
            rates.writerBusy = best.writerSeconds / best.seconds;
            rates.defaultWork = work;
        }
    }
    return rates;
}

// The stable lines: each figure the lower of the two arrangements, beside its target.
void printTargets(const Rates& one, const Rates& six) {
    const double oneSpeedUp = one.defaults / one.oneWorker, sixSpeedUp = six.defaults / six.oneWorker;
    const double oneOverDjpeg = one.defaults / one.djpeg, sixOverDjpeg = six.defaults / six.djpeg;
    std::printf("* the default (one worker per core, at most %u); writer busy: the share of the wall time the\n"
                "  thread that walks the folders and writes the catalogue was busy\n",
                browser::PicturePipeline::kMostWorkers);
    std::printf("default / one worker: %.2f\n", std::min(oneSpeedUp, sixSpeedUp));
    std::printf("  the lower of one folder %.2f and %d folders %.2f; target at least %.0f with 15 cores\n", oneSpeedUp,
                kFolders, sixSpeedUp, kTargetSpeedUp);
    // A figure the other work on a shared machine moves less: the default's processor time per
    // photo, spread over every core, beside one worker's rate.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("  processor time per photo, every thread, one folder: %.1f ms with one worker, %.1f ms with the\n"
                "  default; %u free cores at the default's would index %.1f times as fast as one worker\n",
                one.oneWorkerWork * 1e3, one.defaultWork * 1e3, cores, cores / one.defaultWork / one.oneWorker);
    std::printf("default / djpeg in as many processes: %.2f\n", std::min(oneOverDjpeg, sixOverDjpeg));
    std::printf("  the lower of one folder %.2f and %d folders %.2f; target at least %.0f\n", oneOverDjpeg, kFolders,
                sixOverDjpeg, kTargetOverDjpeg);
}

// The default workers and djpeg on the photos of the folder, every file evicted before each run.
void compareCold(const std::string& folder, const std::vector<std::string>& photos) {
    const uint32_t defaults = browser::PicturePipeline::defaultWorkers();
    double ours = 1e30, djpeg = 1e30;
    for (int round = 0; round < kColdRounds; ++round) {
        evict(photos);
        ours = std::min(ours, indexFolder(folder, defaults).seconds);
        evict(photos);
        djpeg = std::min(djpeg, djpegSeconds(photos, defaults));
    }
    std::printf("cold files: default / djpeg on the same evicted files: %.2f\n", djpeg / ours);
    std::printf("  %.1f photos/s beside djpeg's %.1f in %u processes, one folder, best of %d; target at least %.1f\n",
                photos.size() / ours, photos.size() / djpeg, defaults, kColdRounds, kTargetColdOverDjpeg);
    readEveryByte(photos);  // back in the page cache for what follows
}

void compareReAdd(const std::string& folder, size_t photos) {
    SecondLook again;
    indexFolder(folder, browser::PicturePipeline::defaultWorkers(), &again);
    double walk = 1e30;
    for (int round = 0; round < kWalkRounds; ++round) walk = std::min(walk, statusWalkSeconds(folder));
    for (const auto& [what, run] : {std::pair<const char*, const IndexRun&>{"re-adding", again.reAdd},
                                    std::pair<const char*, const IndexRun&>{"refreshing", again.refresh}}) {
        std::printf("%s the indexed folder: %.2f ms (%u known); walk of the file status: %.2f ms; ratio %.2f "
                    "(target at most %.1f)\n",
                    what, run.seconds * 1e3, run.counts.known, walk * 1e3, run.seconds / walk, kTargetReAddRatio);
        if (run.counts.known != photos) fail(std::string(what) + " did not find every photo known");
    }
    std::printf("picture bytes read by both: %lld\n", static_cast<long long>(again.bytes));
}

// The companion program beside this one, as a user runs it: lumavista-cli index FOLDER, with a
// catalogue of its own.
double companionSeconds(const std::string& folder) {
    std::string companion = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lumavista-cli";
    std::string catalogueFolder = makeTempFolder("index-bench-companion");
    setenv("XDG_DATA_HOME", catalogueFolder.c_str(), 1);
    Clock::time_point start = Clock::now();
    // Its EXIF warnings about the fixture photos are not the bench's to print.
    int status = waitFor(spawn({companion, "index", folder}, "/dev/null", "/dev/null"));
    double seconds = secondsSince(start);
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(catalogueFolder);
    if (status != 0) fail("the companion failed on " + folder);
    return seconds;
}

void compareCompanion(const std::string& fixtures, const std::string& root) {
    std::vector<std::string> copies = copyFixturePhotos(fixtures, root, kMixedPhotos, kMixedFolders);
    readEveryByte(copies);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double ours = 1e30, djpeg = 1e30;
    for (int round = 0; round < kMixedRounds; ++round) {
        ours = std::min(ours, companionSeconds(root));
        djpeg = std::min(djpeg, djpegSeconds(copies, cores));
    }
    std::printf("companion on %d fixture photos in %d folders: %.1f ms; djpeg -scale 1/8 in %u processes %.1f ms; "
                "ratio %.2f (target above %.0f; best of %d)\n",
                kMixedPhotos, kMixedFolders, ours * 1e3, cores, djpeg * 1e3, djpeg / ours, kTargetMixedOverDjpeg,
                kMixedRounds);
}

void compareMemory(const std::string& folder, const std::string& manyFolder) {
    MemoryUse few = medianMemory(folder);
    MemoryUse many = medianMemory(manyFolder);
    std::printf("peak memory indexing %d photos: %.1f MB; %d photos: %.1f MB; growth %.1f %% (target within %.0f %%; "
                "median of %d runs each)\n",
                kPhotos, few.peakMb, kManyPhotos, many.peakMb, 100.0 * (many.peakMb - few.peakMb) / few.peakMb,
                100 * kTargetMemoryGrowth, kMemoryRounds);
    std::printf("heap still in use after indexing: %.2f MB and %.2f MB, %.2f KB more per photo\n", few.heapInUseMb,
                many.heapInUseMb, (many.heapInUseMb - few.heapInUseMb) * 1024 / (kManyPhotos - kPhotos));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--index-child") return indexChild(argv[2], argv[3]);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    std::string fixtures = argc > 1 ? argv[1] : std::string(LUMAVISTA_SOURCE_DIR) + "/../shared/fixtures/photos";
    std::vector<Fixture> cameras = cameraFixtures(fixtures);
    if (cameras.empty()) fail("no fixture photos with EXIF data in " + fixtures);
    std::string root = makeTempFolder("index-bench-photos");
    std::string folder = root + "/photos", sixFolder = root + "/six", manyFolder = root + "/many";
    for (const std::string& each : {folder, sixFolder, manyFolder}) std::filesystem::create_directory(each);
    std::vector<std::string> photos = makePhotoSet(cameras, folder, root);
    std::vector<std::string> sixPhotos = linkPhotos(photos, sixFolder, kPhotos, kFolders);
    linkPhotos(photos, manyFolder, kManyPhotos, 1);
    int64_t bytes = readEveryByte(photos);
    std::printf("%d photos of %d x %d, %.1f MB (%.2f MB each, EXIF of %zu fixture cameras), in the page cache; "
                "%u cores\n",
                kPhotos, kWidth, kHeight, bytes / 1e6, bytes / 1e6 / kPhotos, cameras.size(),
                std::thread::hardware_concurrency());
    {
        wxInitializer toolkit;
        std::printf("layout       workers  indexing photos/s  djpeg -scale 1/8 photos/s (as many processes)  ratio  "
                    "writer busy\n");
        Rates one = compareRates("one folder", folder, photos, {1, 2, 4, 8});
        Rates six = compareRates((std::to_string(kFolders) + " folders").c_str(), sixFolder, sixPhotos, {1});
        printTargets(one, six);
        compareCold(folder, photos);
        compareReAdd(folder, photos.size());
    }
    compareMemory(folder, manyFolder);
    compareCompanion(fixtures, root + "/mixed");
    std::filesystem::remove_all(root);
    return 0;
}
