// Painting the album view on a large library: a full paint with every thumbnail loaded from
// the catalogue (cold) and with the bitmaps present (warm), one scroll step with its strip
// repaint, a paint after each thumbnail size change, and the peak resident memory after every
// group has been painted once from top to bottom. The peer paints the same thumbnails as a
// plain toolkit program would: wxImage::Scale (bilinear) and a new wxBitmap for every picture
// of every paint. Run under xvfb-run; the catalogues are made once in a folder of their own.
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "album/album_cache.h"
#include "album/album_canvas.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/thumbnail_blob.h"
#include "common/orientation.h"
#include "gfx/drawing.h"

namespace {

constexpr int kAlbums = 2000;
constexpr int kPicturesPerAlbum = 50;
// The first albums hold photo-like thumbnails (gradients under sensor noise, which LZO hardly
// compresses, as with real pictures); the rest flat ones, which keep the file small. Every
// timed paint shows only the first albums.
constexpr int kPhotoLikeAlbums = 20;
constexpr int kPhotoLikeVariants = 8;
// Every tenth picture was taken upright and must be turned.
constexpr int kPortraitEvery = 10;
constexpr int kCanvasWidth = 1280;
constexpr int kCanvasHeight = 1024;
constexpr int kScrollStep = 40;
constexpr int kWarmRepeats = 20;
constexpr int kColdRepeats = 5;
constexpr int kScrollSteps = 40;
constexpr uint32_t kSizes[] = {48, 80, 112, 160, 224};
constexpr int kFirstGuid = 1000;

struct Library {
    const char* name;
    int width;
    int height;
};
constexpr Library kLibraries[] = {{"12mp", 504, 378}, {"2mp", 200, 150}};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timed(const std::function<void()>& work) {
    auto start = Clock::now();
    work();
    return millisecondsSince(start);
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    return -1;
}

// A photo-like picture: a gradient with a few soft shapes under fixed-seed sensor noise.
std::unique_ptr<PixelBuffer> photoLikePicture(int width, int height, uint32_t seed) {
    auto picture = std::make_unique<PixelBuffer>(width, height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = picture->pixels + size_t(y) * size_t(picture->stride) + size_t(x) * 3;
            int base[3] = {x * 255 / width, y * 255 / height, int((x + y + seed * 37) % 256)};
            for (int c = 0; c < 3; ++c) pixel[c] = PixelBuffer::clampToByte(base[c] + noise(random));
        }
    return picture;
}

std::unique_ptr<PixelBuffer> flatPicture(int width, int height, uint8_t shade) {
    auto picture = std::make_unique<PixelBuffer>(width, height);
    std::fill(picture->pixels, picture->pixels + picture->byteCount(), shade);
    return picture;
}

int32_t guidOf(int album, int picture) { return kFirstGuid + album * kPicturesPerAlbum + picture; }

// Writes every thumbnail row in one transaction; a few distinct blobs are reused.
bool buildCatalogue(const std::string& file, const Library& library) {
    sqlite3* connection = nullptr;
    if (sqlite3_open(file.c_str(), &connection) != SQLITE_OK) return false;
    sqlite3_exec(connection, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(connection, "INSERT INTO thumbnails (guid, width, height, thumbSize, thumbnail) VALUES(?, ?, ?, ?, ?);",
                       -1, &insert, nullptr);
    std::vector<std::vector<uint8_t>> photoBlobs, flatBlobs;
    for (int v = 0; v < kPhotoLikeVariants; ++v)
        photoBlobs.push_back(thumbnail_blob::compress(*photoLikePicture(library.width, library.height, uint32_t(v + 1))));
    for (int v = 0; v < 16; ++v)
        flatBlobs.push_back(thumbnail_blob::compress(*flatPicture(library.width, library.height, uint8_t(v * 16))));
    for (int a = 0; a < kAlbums; ++a)
        for (int p = 0; p < kPicturesPerAlbum; ++p) {
            const auto& blob = a < kPhotoLikeAlbums ? photoBlobs[size_t(p % kPhotoLikeVariants)] : flatBlobs[size_t(a % 16)];
            sqlite3_bind_int(insert, 1, guidOf(a, p));
            sqlite3_bind_int(insert, 2, library.width);
            sqlite3_bind_int(insert, 3, library.height);
            sqlite3_bind_int(insert, 4, int(blob.size()));
            sqlite3_bind_blob(insert, 5, blob.data(), int(blob.size()), SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) return false;
            sqlite3_reset(insert);
        }
    sqlite3_finalize(insert);
    bool committed = sqlite3_exec(connection, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(connection);
    return committed;
}

std::vector<Album*> makeAlbums() {
    std::vector<Album*> albums;
    for (int a = 0; a < kAlbums; ++a) {
        auto* album = new Album("/bench/album " + std::to_string(a), nullptr);
        for (int p = 0; p < kPicturesPerAlbum; ++p) {
            auto* entry = new FileEntry(album);
            entry->guid = guidOf(a, p);
            entry->setPath(album->path + "/IMG_" + std::to_string(p) + ".JPG");
            entry->pictureDate = 1104926400 + a * 86400 + p * 60;
            entry->orientation = p % kPortraitEvery == 0 ? common::kTurnedLeft : common::kUpright;
            album->files.push_back(entry);
        }
        albums.push_back(album);
    }
    return albums;
}

// The canvas with the scroll mode and position under the benchmark's control.
class BenchCanvas : public AlbumCanvas {
public:
    using AlbumCanvas::AlbumCanvas;
    void setMode(ScrollMode mode) { scrollMode_ = mode; }
    void moveTo(int64_t position) { setScrollPosition(position); }
    void releaseAll() {
        for (auto& group : groups_) releaseThumbnails(*group);
    }
};

// What a plain toolkit program does for every picture on screen at every paint: take the raw
// thumbnail (from memory when warm, from the catalogue when cold), wxImage::Scale it bilinear
// and draw a new wxBitmap of it at the same place.
class PeerPainter {
public:
    explicit PeerPainter(AlbumCanvas& canvas) : canvas_(canvas) {}

    void paint(wxDC& dc, bool cold) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        forEachVisible([&](AlbumGroup& group, AlbumItem& item, int x, int y) {
            FileEntry& entry = *item.entry;
            if (cold || !entry.picture) {
                entry.picture.reset();
                AlbumDatabase::instance().loadThumbnail(entry);
                if (entry.picture) common::turnUpright(*entry.picture, entry.orientation);
            }
            if (!entry.picture) return;
            wxSize drawn = fitThumbnail(uint32_t(entry.picture->width), uint32_t(entry.picture->height),
                                        group.thumbWidth, group.thumbHeight);
            wxImage image = gfx::copyToImage(gfx::wrapRows(*entry.picture));
            wxBitmap bitmap(image.Scale(drawn.GetWidth(), drawn.GetHeight(), wxIMAGE_QUALITY_BILINEAR));
            dc.DrawBitmap(bitmap, x + int(group.thumbWidth - uint32_t(drawn.GetWidth())) / 2,
                          y + int(group.thumbHeight - uint32_t(drawn.GetHeight())) / 2);
            if (cold) entry.picture.reset();
        });
    }
    void dropRaw() {
        forEachVisible([](AlbumGroup&, AlbumItem& item, int, int) { item.entry->picture.reset(); });
    }

private:
    void forEachVisible(const std::function<void(AlbumGroup&, AlbumItem&, int, int)>& draw) {
        const int position = canvas_.scrollPosition(), height = kCanvasHeight;
        for (auto& group : canvas_.groups()) {
            const int groupTop = group->top - position;
            if (groupTop + group->height < 0 || groupTop > height) continue;
            for (auto& item : group->items) {
                const int y = groupTop + group->headerHeight + int(item->index / group->columns) * group->rowHeight;
                if (y + int(group->thumbHeight) <= 0 || y >= height) continue;
                draw(*group, *item, 8 + int(item->index % group->columns * group->cellWidth), y);
            }
        }
    }
    AlbumCanvas& canvas_;
};

void printRow(const char* what, double ours, double peer) {
    if (peer > 0)
        std::printf("  %-34s %9.2f ms   peer %9.2f ms   peer/ours %6.1fx\n", what, ours, peer, peer / ours);
    else
        std::printf("  %-34s %9.2f ms\n", what, ours);
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

int runLibrary(const Library& library, const std::string& folder, int argc, char** argv) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const std::string catalogueFile = folder + "/Lumavista/thumbnails.db";
    const bool built = std::ifstream(folder + "/complete").good();
    if (!built) std::remove(catalogueFile.c_str());
    AlbumDatabase& database = AlbumDatabase::instance();
    if (!built) {
        std::printf("making the catalogue of %d x %d pictures of %d x %d in %s ...\n", kAlbums, kPicturesPerAlbum,
                    library.width, library.height, folder.c_str());
        std::fflush(stdout);
        if (!buildCatalogue(database.filePath(), library)) {
            std::fprintf(stderr, "could not write the catalogue\n");
            return 1;
        }
        std::ofstream(folder + "/complete") << "done\n";
    }
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    std::vector<Album*> albums = makeAlbums();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(kCanvasWidth, kCanvasHeight);
    auto* canvas = new BenchCanvas(frame, nullptr, wxID_ANY, wxPoint(0, 0), wxSize(kCanvasWidth, kCanvasHeight));
    frame->Show();
    canvas->SetSize(kCanvasWidth, kCanvasHeight);
    wxTheApp->Yield();
    canvas->rebuildGroups(albums);

    wxBitmap target(kCanvasWidth, kCanvasHeight);
    wxMemoryDC dc(target);
    auto fullPaint = [&] { canvas->paintRange(dc, 0, kCanvasHeight, -1); };
    PeerPainter peer(*canvas);

    std::printf("library %s: %d albums x %d pictures, thumbnails %d x %d, canvas %d x %d\n", library.name, kAlbums,
                kPicturesPerAlbum, library.width, library.height, kCanvasWidth, kCanvasHeight);
    std::vector<double> cold, peerCold, warm, peerWarm;
    for (int i = 0; i < kColdRepeats; ++i) {
        canvas->releaseAll();
        cold.push_back(timed(fullPaint));
        peerCold.push_back(timed([&] { peer.paint(dc, true); }));
    }
    printRow("(a) full paint, cold", median(cold), median(peerCold));
    fullPaint();
    peer.paint(dc, false);
    for (int i = 0; i < kWarmRepeats; ++i) {
        warm.push_back(timed(fullPaint));
        peerWarm.push_back(timed([&] { peer.paint(dc, false); }));
    }
    peer.dropRaw();
    printRow("(b) full paint, warm", median(warm), median(peerWarm));

    // On the window: one step of the animation moves the pixels and paints the uncovered strip;
    // without moving them, the whole window is painted again.
    canvas->Refresh(false);
    canvas->Update();
    canvas->setMode(ScrollAnimating);
    std::vector<double> steps, moves, repaints;
    for (int i = 0; i < kScrollSteps; ++i) {
        auto start = Clock::now();
        canvas->scrollBy(kScrollStep);
        moves.push_back(millisecondsSince(start));
        canvas->Update();
        steps.push_back(millisecondsSince(start));
        AlbumPrefetch::instance().waitUntilIdle();
    }
    for (int i = 0; i < kScrollSteps; ++i) {
        repaints.push_back(timed([&] {
            canvas->moveTo(canvas->scrollPosition() + kScrollStep);
            canvas->Refresh(false);
            canvas->Update();
        }));
    }
    canvas->setMode(ScrollIdle);
    printRow("(c) scrollBy(40) + strip repaint", median(steps), median(repaints));
    std::printf("      (peer here: the same step painted as a whole window; of our step, %.2f ms move the\n"
                "      rows and paint the strip, the rest is the paint event, GTK and the X server)\n",
                median(moves));

    canvas->moveTo(0);
    for (uint32_t size : kSizes) {
        double ours = timed([&] {
            canvas->setThumbnailSize(size);
            fullPaint();
        });
        canvas->releaseAll();
        double theirs = timed([&] { peer.paint(dc, true); });
        std::string label = "(d) size " + std::to_string(size) + " + paint";
        printRow(label.c_str(), ours, theirs);
    }

    canvas->setThumbnailSize(AlbumGroup::kDefaultThumbSize);
    canvas->moveTo(0);
    const long before = statusKilobytes("VmHWM:");
    long atTenth = 0;
    size_t kept = 0;
    auto walk = Clock::now();
    for (int64_t position = 0;; position += kCanvasHeight) {
        canvas->moveTo(position);
        fullPaint();
        if (atTenth == 0 && position * 10 >= canvas->totalHeight()) atTenth = statusKilobytes("VmHWM:");
        if (canvas->scrollPosition() < position) break;
    }
    for (auto& group : canvas->groups())
        for (auto& item : group->items) kept += item->bitmap ? 1 : 0;
    std::printf("  peak resident memory: %ld MB before the walk, %ld MB after a tenth of the library,\n"
                "  %ld MB after all %d groups (%.1f s); %zu bitmaps kept at the end\n",
                before / 1024, atTenth / 1024, statusKilobytes("VmHWM:") / 1024, kAlbums, millisecondsSince(walk) / 1000,
                kept);
    std::fflush(stdout);

    canvas->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* folderVariable = std::getenv("LUMAVISTA_BENCH_DIR");
    const std::string base = folderVariable ? folderVariable : "/tmp/lumavista-album-bench";
    if (argc > 1 && std::string(argv[1]).rfind("--library=", 0) == 0) {
        const std::string name = std::string(argv[1]).substr(10);
        for (const Library& library : kLibraries)
            if (name == library.name) return runLibrary(library, base + "/" + library.name, 1, argv);
        std::fprintf(stderr, "unknown library %s\n", name.c_str());
        return 2;
    }
    // One process per library: the catalogue is a process-wide object.
    int status = 0;
    for (const Library& library : kLibraries) {
        std::string command = std::string("\"") + argv[0] + "\" --library=" + library.name;
        status |= std::system(command.c_str());
    }
    return status == 0 ? 0 : 1;
}
