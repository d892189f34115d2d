// Painting and scrolling the album view on a large library: a full paint with every thumbnail
// loaded from the catalogue (cold) and with the bitmaps present (warm), one scroll step with
// its strip repaint, a paint after each thumbnail size change, and the peak resident memory
// after every group has been painted once from top to bottom. The peer paints the same
// thumbnails as a plain toolkit program would: wxImage::Scale (bilinear) and a new wxBitmap for
// every picture of every paint.
// Then the interaction on the toolkit's own timer: frames per second of an animated jump and of
// a knob drag (each timer tick is one frame: the content moved, the uncovered strip painted
// with the thumbnails the prefetch thread made, the scrollbar redrawn), beside a display's 60,
// and the share of ticks whose strip found every thumbnail prepared; and the controller's sort
// by name of a 10,000-picture album beside std::stable_sort of the bare names.
// Last, a library of small photos (640 x 480, catalogue thumbnails of 80 x 60) with their files:
// the knob drag over it while their sharp thumbnails are decoded from the files, and again once
// the catalogue keeps them, with the share of the thumbnails on view drawn sharp.
// Run under xvfb-run; the catalogues are made once in a folder of their own.
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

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
#include "album/album_controller.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/thumbnail_blob.h"
#include "common/orientation.h"
#include "common/paths.h"
#include "decode/pictures/picture_reader.h"
#include "gfx/drawing.h"
#include "process_memory.h"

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
// The interaction: jumps short enough to be animated, the knob pulled both ways for a second,
// and the album sorted by name.
constexpr int kAnimatedJumps[] = {900, 950};
constexpr int kChainedJumps = 20;
constexpr int kKnobPulls[] = {100, -100};
constexpr double kKnobSeconds = 1.0;
constexpr int kSortedPictures = 10000;
constexpr int kSortRepeats = 5;
constexpr double kDisplayRate = 60.0;
constexpr double kPrefetchTarget = 0.9;
// Memory while moving through the whole library: Page Downs from the top, each animated to its
// end, then End; and the knob pulled so far that a 10 ms tick moves three quarters of the window
// (slower ticks move more and skip rows, as a real drag does when painting falls behind).
constexpr int kPageDowns = 300;
constexpr int kWholeLibraryPull = 15000;
constexpr double kKnobLimitSeconds = 300.0;
constexpr long kGrowthTargetMegabytes = 30;
constexpr double kSettleMilliseconds = 250;

struct LibraryShape {
    const char* name;
    int width;
    int height;
    bool memoryRows;  // the library the paging and whole-library drag are measured on
    int albums = kAlbums;
    bool files = false;  // the pictures are files of eight times the thumbnails' size
};
constexpr LibraryShape kLibraries[] = {
    {"12mp", 504, 378, true}, {"2mp", 200, 150, false}, {"small", 80, 60, false, 40, true}};
// The small photos: how many albums hold files, how long the knob is pulled over them, and the
// share of sharp thumbnails they should reach.
constexpr double kSmallKnobSeconds = 3.0;
constexpr int kSmallPull = 250;
constexpr double kSharpTarget = 1.0;
constexpr int kJpegQuality = 90;

using bench::residentMegabytes;
using bench::statusKilobytes;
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


// A photo-like picture: a gradient with a few soft shapes under fixed-seed sensor noise.
std::unique_ptr<common::PixelBuffer> photoLikePicture(int width, int height, uint32_t seed) {
    auto picture = std::make_unique<common::PixelBuffer>(width, height);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = picture->pixels + size_t(y) * size_t(picture->stride) + size_t(x) * 3;
            int base[3] = {x * 255 / width, y * 255 / height, int((x + y + seed * 37) % 256)};
            for (int c = 0; c < 3; ++c) pixel[c] = common::PixelBuffer::clampToByte(base[c] + noise(random));
        }
    return picture;
}

std::unique_ptr<common::PixelBuffer> flatPicture(int width, int height, uint8_t shade) {
    auto picture = std::make_unique<common::PixelBuffer>(width, height);
    std::fill(picture->pixels, picture->pixels + picture->byteCount(), shade);
    return picture;
}

int32_t guidOf(int album, int picture) { return kFirstGuid + album * kPicturesPerAlbum + picture; }

// An eighth of the picture each way, each pixel the mean of its 8 x 8 block, as the catalogue's
// thumbnails are.
std::unique_ptr<common::PixelBuffer> eighth(const common::PixelBuffer& picture) {
    auto small = std::make_unique<common::PixelBuffer>(picture.width / 8, picture.height / 8);
    for (int y = 0; y < small->height; ++y)
        for (int x = 0; x < small->width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 8; ++dy)
                    for (int dx = 0; dx < 8; ++dx)
                        sum += picture.pixels[size_t(y * 8 + dy) * size_t(picture.stride) + size_t(x * 8 + dx) * 3 + size_t(c)];
                small->pixels[size_t(y) * size_t(small->stride) + size_t(x) * 3 + size_t(c)] = uint8_t(sum / 64);
            }
    return small;
}

std::string photoPath(const std::string& folder, int album, int picture) {
    return folder + "/photos/album " + std::to_string(album) + "/IMG_" + std::to_string(picture) + ".JPG";
}

// The photo files of a library of files: a few distinct JPEG files, written again under every
// name; their thumbnails as the catalogue's.
bool writePhotos(const LibraryShape& library, const std::string& folder, std::vector<std::vector<uint8_t>>& blobs) {
    std::vector<std::vector<uint8_t>> jpegs;
    for (int v = 0; v < kPhotoLikeVariants; ++v) {
        std::unique_ptr<common::PixelBuffer> photo =
            photoLikePicture(library.width * 8, library.height * 8, uint32_t(v + 1));
        jpegs.emplace_back();
        if (!pictures::compressJpeg(*photo, true, kJpegQuality, jpegs.back())) return false;
        blobs.push_back(catalog::thumbnail_blob::compress(*eighth(*photo)));
    }
    for (int a = 0; a < library.albums; ++a) {
        const std::string album = folder + "/photos/album " + std::to_string(a);
        if (!common::makeFolders(album)) return false;
        for (int p = 0; p < kPicturesPerAlbum; ++p) {
            const auto& jpeg = jpegs[size_t(p % kPhotoLikeVariants)];
            std::ofstream(photoPath(folder, a, p), std::ios::binary)
                .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
        }
    }
    return true;
}

// Writes every album, picture and thumbnail row in one transaction, as indexing would (the
// catalogue drops thumbnails without their pictures when it opens); a few distinct blobs are
// reused. A library of files has its photo files written first.
bool buildCatalogue(catalog::AlbumDatabase& database, const LibraryShape& library,
                    const std::vector<catalog::Album*>& albums, const std::string& folder) {
    std::vector<std::vector<uint8_t>> photoBlobs, flatBlobs;
    if (library.files) {
        if (!writePhotos(library, folder, photoBlobs)) return false;
    } else {
        for (int v = 0; v < kPhotoLikeVariants; ++v)
            photoBlobs.push_back(
                catalog::thumbnail_blob::compress(*photoLikePicture(library.width, library.height, uint32_t(v + 1))));
    }
    for (int v = 0; v < 16; ++v)
        flatBlobs.push_back(
            catalog::thumbnail_blob::compress(*flatPicture(library.width, library.height, uint8_t(v * 16))));
    catalog::Transaction transaction(database);
    for (size_t a = 0; a < albums.size(); ++a) {
        if (!database.insertAlbum(*albums[a])) return false;
        for (size_t p = 0; p < albums[a]->files.size(); ++p) {
            const bool photoLike = library.files || a < kPhotoLikeAlbums;
            const auto& blob = photoLike ? photoBlobs[p % kPhotoLikeVariants] : flatBlobs[a % 16];
            const catalog::FileEntry& entry = *albums[a]->files[p];
            if (!database.insertFileEntry(entry) ||
                !database.insertThumbnail(entry, {library.width, library.height, blob.data(), blob.size()}))
                return false;
        }
    }
    return transaction.commit();
}

std::vector<catalog::Album*> makeAlbums(const LibraryShape& library, const std::string& folder) {
    std::vector<catalog::Album*> albums;
    for (int a = 0; a < library.albums; ++a) {
        auto* album = new catalog::Album("/bench/album " + std::to_string(a), nullptr);
        album->albumId = a + 1;
        for (int p = 0; p < kPicturesPerAlbum; ++p) {
            auto* entry = new catalog::FileEntry(album);
            entry->guid = guidOf(a, p);
            entry->setPath(library.files ? photoPath(folder, a, p) : album->path + "/IMG_" + std::to_string(p) + ".JPG");
            entry->pictureDate = 1104926400 + a * 86400 + p * 60;
            entry->orientation = p % kPortraitEvery == 0 ? common::kTurnedLeft : common::kUpright;
            if (library.files) {
                entry->width = library.width * 8;
                entry->height = library.height * 8;
            }
            album->files.push_back(entry);
        }
        albums.push_back(album);
    }
    return albums;
}

// The canvas with the scroll mode and position under the benchmark's control.
class BenchCanvas : public album::AlbumCanvas {
public:
    using album::AlbumCanvas::AlbumCanvas;
    void setMode(album::ScrollMode mode) { scroller().setMode(mode); }
    void moveTo(int64_t position) { scroller().setPosition(position); }
    void releaseAll() {
        for (auto& group : groups()) album::releaseThumbnails(*group);
    }
};

// Counts the canvas's timer ticks and paints on their way to it, the ticks that brought new
// thumbnails onto the window, and of those the ones whose strip read none from the catalogue on
// the GUI thread (the prefetch thread had made them all). The timer tells its owner directly,
// so the counts are bound on the canvas (the last bound is asked first) and let the event go
// on; a tick's work is what happened between its start and the next tick's.
struct FrameCounter {
    explicit FrameCounter(album::AlbumCanvas& canvas) {
        canvas.Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
            closeTick();
            ++ticks;
            event.Skip();
        });
        canvas.Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    void reset() {
        ticks = paints = uncovering = prepared = 0;
        uncovered = 0;
        loadsAtStart = loadsAtTick = album::paintingLoads();
        madeAtTick = album::bitmapsMade();
    }
    // Ends the tick under way, if any: the bitmaps painting made during it came into view.
    void closeTick() {
        const uint64_t made = album::bitmapsMade() - madeAtTick;
        if (ticks > 0 && made > 0) {
            ++uncovering;
            uncovered += made;
            if (album::paintingLoads() == loadsAtTick) ++prepared;
        }
        loadsAtTick = album::paintingLoads();
        madeAtTick = album::bitmapsMade();
    }
    int ticks = 0;
    int paints = 0;
    int uncovering = 0;  // ticks that brought new thumbnails onto the window
    int prepared = 0;    // of those, the ones that found every thumbnail made
    uint64_t uncovered = 0;  // thumbnails those ticks brought
    uint64_t madeAtTick = 0, loadsAtStart = 0, loadsAtTick = 0;
};

// What a plain toolkit program does for every picture on screen at every paint: take the raw
// thumbnail (from memory when warm, from the catalogue when cold), wxImage::Scale it bilinear
// and draw a new wxBitmap of it at the same place.
class PeerPainter {
public:
    explicit PeerPainter(album::AlbumCanvas& canvas) : canvas_(canvas) {}

    void paint(wxDC& dc, bool cold) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        forEachVisible([&](album::AlbumGroup& group, album::AlbumItem& item, int x, int y) {
            catalog::FileEntry& entry = *item.entry;
            if (cold || !entry.picture) {
                entry.picture.reset();
                group.catalogue->loadThumbnail(entry);
                if (entry.picture) common::turnUpright(*entry.picture, entry.orientation);
            }
            if (!entry.picture) return;
            wxSize drawn = album::fitThumbnail(uint32_t(entry.picture->width), uint32_t(entry.picture->height),
                                        group.thumbWidth, group.thumbHeight);
            wxImage image = gfx::copyToImage(gfx::wrapRows(*entry.picture));
            wxBitmap bitmap(image.Scale(drawn.GetWidth(), drawn.GetHeight(), wxIMAGE_QUALITY_BILINEAR));
            dc.DrawBitmap(bitmap, x + int(group.thumbWidth - uint32_t(drawn.GetWidth())) / 2,
                          y + int(group.thumbHeight - uint32_t(drawn.GetHeight())) / 2);
            if (cold) entry.picture.reset();
        });
    }
    void dropRaw() {
        forEachVisible([](album::AlbumGroup&, album::AlbumItem& item, int, int) { item.entry->picture.reset(); });
    }

private:
    void forEachVisible(const std::function<void(album::AlbumGroup&, album::AlbumItem&, int, int)>& draw) {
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
    album::AlbumCanvas& canvas_;
};

void printRow(const char* what, double ours, double peer) {
    if (peer > 0)
        std::printf("  %-34s %9.2f ms   peer %9.2f ms   peer/ours %6.1fx\n", what, ours, peer, peer / ours);
    else
        std::printf("  %-34s %9.2f ms\n", what, ours);
}

void printRate(const std::string& what, FrameCounter& counter, double milliseconds, int pixels) {
    counter.closeTick();
    const double ticks = counter.ticks * 1000.0 / milliseconds, paints = counter.paints * 1000.0 / milliseconds;
    const double share = counter.uncovering > 0 ? double(counter.prepared) / counter.uncovering : 0.0;
    const uint64_t read = counter.loadsAtTick - counter.loadsAtStart;
    // A tick is a frame of the content; GTK copies the newest to the screen at its frame clock.
    std::printf("  %-34s %5d px in %5.0f ms: %4d frames %6.1f/s (%3d paints %5.1f/s)   display %3.0f/s   ratio %5.2f\n"
                "  %-34s new thumbnails on %3d ticks, all prefetched on %3d: %5.1f%%   target %3.0f%%   ratio %4.2f\n"
                "  %-34s (%llu thumbnails came into view, %llu of them read by the GUI thread)\n",
                what.c_str(), pixels, milliseconds, counter.ticks, ticks, counter.paints, paints, kDisplayRate,
                ticks / kDisplayRate, "", counter.uncovering, counter.prepared, share * 100,
                kPrefetchTarget * 100, share / kPrefetchTarget, "", (unsigned long long)counter.uncovered,
                (unsigned long long)read);
}

// The canvas at a position, nothing loaded but what the window shows, the prefetch idle: every
// thumbnail the movement uncovers must come from the prefetch thread or from the catalogue.
void startFrom(BenchCanvas& canvas, int64_t position) {
    canvas.moveTo(position);
    canvas.releaseAll();
    canvas.Refresh(false);
    canvas.Update();
    album::AlbumPrefetch::instance().waitUntilIdle();
}

void sendMouse(album::AlbumCanvas& canvas, wxEventType type, const wxPoint& point) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(event);
}

// Animated jumps of distance pixels down, one after the other, each on the toolkit's timer to
// its end.
void benchAnimation(BenchCanvas& canvas, FrameCounter& counter, int64_t from, int distance, int jumps) {
    startFrom(canvas, from);
    counter.reset();
    const Clock::time_point start = Clock::now();
    for (int jump = 0; jump < jumps; ++jump) {
        canvas.scrollTo(canvas.scrollPosition() + distance);
        while (canvas.scrollMode() == album::ScrollAnimating) wxTheApp->Yield(true);
    }
    const std::string what = jumps == 1 ? "(e) animated scroll of " + std::to_string(distance) + " px"
                                        : "(e) " + std::to_string(jumps) + " animated scrolls of " + std::to_string(distance);
    printRate(what, counter, millisecondsSince(start), int(canvas.scrollPosition() - from));
}

// The knob held pulled by pull pixels for seconds, as the user holds it.
void benchKnobDrag(BenchCanvas& canvas, FrameCounter& counter, int64_t from, int pull, double seconds,
                   const std::string& what) {
    startFrom(canvas, from);
    const wxPoint knob(canvas.GetSize().GetWidth() - 10, (canvas.GetSize().GetHeight() - 84) / 2);
    sendMouse(canvas, wxEVT_LEFT_DOWN, knob);
    sendMouse(canvas, wxEVT_MOTION, knob + wxPoint(0, pull));
    counter.reset();
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < seconds * 1000) wxTheApp->Yield(true);
    const double milliseconds = millisecondsSince(start);
    sendMouse(canvas, wxEVT_LEFT_UP, knob + wxPoint(0, pull));
    printRate(what, counter, milliseconds, int(canvas.scrollPosition() - from));
}

// The controller's sort by name of one album of random names, through its menu command, against
// std::stable_sort of the bare names in the same order.
void benchSortByName(BenchCanvas& canvas) {
    catalog::Album album("/bench/sorted", nullptr);
    std::mt19937 random(42);
    std::vector<std::string> names;
    for (int i = 0; i < kSortedPictures; ++i) names.push_back("IMG_" + std::to_string(random() % 100000) + ".JPG");
    for (const std::string& name : names) {
        auto* entry = new catalog::FileEntry(&album);
        entry->setPath(album.path + "/" + name);
        album.files.push_back(entry);
    }
    canvas.rebuildGroups({&album});
    album::AlbumController controller(nullptr, &canvas);
    auto& items = canvas.groups().front()->items;
    const std::vector<album::AlbumItem*> unsorted = [&] {
        std::vector<album::AlbumItem*> order;
        for (auto& item : items) order.push_back(item.get());
        return order;
    }();
    std::vector<double> ours, peer;
    for (int repeat = 0; repeat < kSortRepeats; ++repeat) {
        // Back to the order of the names.
        for (auto& item : items) item.release();
        for (size_t i = 0; i < items.size(); ++i) items[i].reset(unsorted[i]);
        ours.push_back(timed([&] {
            wxCommandEvent command(wxEVT_MENU, album::AlbumController::kSortByName);
            controller.ProcessEvent(command);
        }));
        std::vector<std::string> bare = names;
        peer.push_back(timed([&] { std::stable_sort(bare.begin(), bare.end()); }));
    }
    const std::string label = "(g) sort by name, " + std::to_string(kSortedPictures) + " pictures";
    printRow(label.c_str(), median(ours), median(peer));
    canvas.rebuildGroups({});
}

size_t bitmapsHeld(const album::AlbumCanvas& canvas) {
    size_t held = 0;
    for (const auto& group : canvas.groups())
        for (const auto& item : group->items) held += item->bitmap ? 1 : 0;
    return held;
}

void printGrowth(long before, long after, double milliseconds, const album::AlbumCanvas& canvas) {
    std::printf("  growth %ld MB, target under %ld MB (%.1f s, %zu bitmaps held at the end)\n", after - before,
                kGrowthTargetMegabytes, milliseconds / 1000, bitmapsHeld(canvas));
}

void sendKey(album::AlbumCanvas& canvas, int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(key);
}

// Resident memory once the view has come to rest: the toolkit runs for a moment, then the
// window is painted again. Drawing to the window goes through shared memory the toolkit lends
// to the X server per frame, and the eight frames of a cross-fade drawn in a row hold about
// 40 MB of it until the next paint gives it back.
long settledResidentMegabytes(album::AlbumCanvas& canvas) {
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < kSettleMilliseconds) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    canvas.Refresh(false);
    canvas.Update();
    return residentMegabytes();
}

void benchPaging(BenchCanvas& canvas) {
    startFrom(canvas, 0);
    const long before = settledResidentMegabytes(canvas);
    const Clock::time_point start = Clock::now();
    for (int page = 0; page < kPageDowns; ++page) {
        sendKey(canvas, WXK_PAGEDOWN);
        while (canvas.scrollMode() == album::ScrollAnimating) wxTheApp->Yield(true);
    }
    sendKey(canvas, WXK_END);
    const long after = settledResidentMegabytes(canvas);
    std::printf("paging: %d Page Downs and End over %d pictures: resident %ld MB before, %ld MB after\n", kPageDowns,
                kAlbums * kPicturesPerAlbum, before, after);
    printGrowth(before, after, millisecondsSince(start), canvas);
}

void benchKnobOverLibrary(BenchCanvas& canvas) {
    startFrom(canvas, 0);
    const long before = settledResidentMegabytes(canvas);
    const wxPoint knob(canvas.GetSize().GetWidth() - 10, (canvas.GetSize().GetHeight() - 84) / 2);
    const int32_t end = canvas.totalHeight() - canvas.GetSize().GetHeight();
    const Clock::time_point start = Clock::now();
    sendMouse(canvas, wxEVT_LEFT_DOWN, knob);
    sendMouse(canvas, wxEVT_MOTION, knob + wxPoint(0, kWholeLibraryPull));
    while (canvas.scrollPosition() < end && millisecondsSince(start) < kKnobLimitSeconds * 1000) wxTheApp->Yield(true);
    sendMouse(canvas, wxEVT_LEFT_UP, knob + wxPoint(0, kWholeLibraryPull));
    const long after = settledResidentMegabytes(canvas);
    std::printf("knob drag over %d pictures: resident %ld MB before, %ld MB after\n", kAlbums * kPicturesPerAlbum,
                before, after);
    printGrowth(before, after, millisecondsSince(start), canvas);
    if (canvas.scrollPosition() < end) std::printf("  (the drag stopped at %d of %d px)\n", canvas.scrollPosition(), end);
}

// The interaction from a place of the library the earlier parts have not touched.
void benchInteraction(BenchCanvas& canvas) {
    canvas.setThumbnailSize(album::AlbumGroup::kDefaultThumbSize);
    FrameCounter counter(canvas);
    const int64_t third = canvas.totalHeight() / 3;
    for (int distance : kAnimatedJumps) benchAnimation(canvas, counter, third, distance, 1);
    // Enough jumps at the animation's speed for the prefetch share to rest on many rows.
    benchAnimation(canvas, counter, third, kAnimatedJumps[0], kChainedJumps);
    for (int pull : kKnobPulls)
        benchKnobDrag(canvas, counter, third * 2, pull, kKnobSeconds,
                      "(f) knob pulled " + std::to_string(pull) + " px");
    benchSortByName(canvas);
}

// Of the thumbnails on the window, how many are drawn and how many of those were not blown up
// from a smaller picture.
struct SharpCount {
    int drawn = 0;
    int sharp = 0;
};

SharpCount sharpOnView(const BenchCanvas& canvas) {
    SharpCount count;
    const int32_t top = canvas.scrollPosition(), bottom = top + canvas.GetClientSize().GetHeight();
    for (const auto& group : canvas.groups()) {
        if (group->bottom() <= top || group->top >= bottom) continue;
        for (const auto& item : group->items) {
            const int32_t row = group->top + group->headerHeight + int32_t(item->index / group->columns) * group->rowHeight;
            if (!item->bitmap || row + int32_t(group->thumbHeight) <= top || row >= bottom) continue;
            ++count.drawn;
            if (item->sourceWidth >= item->drawnWidth * uint32_t(group->scale)) ++count.sharp;
        }
    }
    return count;
}

void printSharp(const char* when, const SharpCount& count) {
    const double share = count.drawn ? double(count.sharp) / count.drawn : 0.0;
    std::printf("  %-34s %3d of %3d thumbnails on view sharp: %5.1f%%   target %3.0f%%   ratio %4.2f\n", when,
                count.sharp, count.drawn, share * 100, kSharpTarget * 100, share / kSharpTarget);
}

// The knob held over the small photos from the top, the first time while their sharp
// thumbnails are decoded from the files, then again once the catalogue keeps them all.
void benchSmallPhotos(BenchCanvas& canvas, catalog::AlbumDatabase& database) {
    // The catalogue of an earlier run keeps the sharp thumbnails it made: the first pass decodes.
    database.execute("DELETE FROM sharpThumbnails;");
    FrameCounter counter(canvas);
    for (const char* pass : {"(h) first time, decoding", "(i) again, sharp ones kept"}) {
        benchKnobDrag(canvas, counter, 0, kSmallPull, kSmallKnobSeconds,
                      std::string(pass) + ", knob " + std::to_string(kSmallPull) + " px");
        printSharp("  at the drag's end", sharpOnView(canvas));
        // The photos the drag passed are decoded while the view rests.
        const Clock::time_point rest = Clock::now();
        while (album::AlbumPrefetch::instance().sharpWaiting() > 0 && millisecondsSince(rest) < 60000)
            wxTheApp->Yield(true);
        canvas.Refresh(false);
        canvas.Update();
        std::printf("  %-34s %.1f s until every photo passed was decoded; the catalogue keeps %lld\n", "",
                    millisecondsSince(rest) / 1000,
                    static_cast<long long>(database.queryInteger("SELECT count(*) FROM sharpThumbnails;", -1)));
        wxTheApp->Yield(true);
        printSharp("  at rest", sharpOnView(canvas));
    }
}

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Every group painted once, top to bottom, at the first thumbnail size: the peak resident memory.
void benchWalk(BenchCanvas* canvas) {
    wxBitmap target(kCanvasWidth, kCanvasHeight);
    wxMemoryDC dc(target);
    auto fullPaint = [&] { canvas->paintRange(dc, 0, kCanvasHeight, -1); };
    canvas->setThumbnailSize(album::AlbumGroup::kDefaultThumbSize);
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
}

// Painting: full paints cold and warm, one scroll step, the sizes, and every group once.
void benchPainting(BenchCanvas* canvas) {
    wxBitmap target(kCanvasWidth, kCanvasHeight);
    wxMemoryDC dc(target);
    auto fullPaint = [&] { canvas->paintRange(dc, 0, kCanvasHeight, -1); };
    PeerPainter peer(*canvas);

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
    canvas->setMode(album::ScrollAnimating);
    std::vector<double> steps, moves, repaints;
    for (int i = 0; i < kScrollSteps; ++i) {
        auto start = Clock::now();
        canvas->scrollBy(kScrollStep);
        moves.push_back(millisecondsSince(start));
        canvas->Update();
        steps.push_back(millisecondsSince(start));
        album::AlbumPrefetch::instance().waitUntilIdle();
    }
    for (int i = 0; i < kScrollSteps; ++i) {
        repaints.push_back(timed([&] {
            canvas->moveTo(canvas->scrollPosition() + kScrollStep);
            canvas->Refresh(false);
            canvas->Update();
        }));
    }
    canvas->setMode(album::ScrollIdle);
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

    benchWalk(canvas);
}

int runLibrary(const LibraryShape& library, const std::string& folder, bool memoryOnly, int argc, char** argv) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    const std::string catalogueFile = folder + "/Lumavista/thumbnails.db";
    // Catalogues made before they held picture rows are made again.
    const std::string marker = folder + "/complete-with-pictures";
    const bool built = std::ifstream(marker).good();
    if (!built) std::remove(catalogueFile.c_str());
    catalog::AlbumDatabase database(common::catalogFolder());
    std::vector<catalog::Album*> albums = makeAlbums(library, folder);
    if (!built) {
        std::printf("making the catalogue of %d x %d pictures of %d x %d in %s ...\n", library.albums, kPicturesPerAlbum,
                    library.width, library.height, folder.c_str());
        std::fflush(stdout);
        if (!buildCatalogue(database, library, albums, folder)) {
            std::fprintf(stderr, "could not write the catalogue\n");
            return 1;
        }
        std::ofstream(marker) << "done\n";
    }
    catalog::FileEntry probe;
    probe.guid = guidOf(0, 0);
    database.loadThumbnail(probe);
    if (!probe.picture) {
        std::fprintf(stderr, "%s holds no thumbnails: remove %s to make it again\n", catalogueFile.c_str(),
                     folder.c_str());
        return 1;
    }
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxTheApp->CallOnInit();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxDefaultSize);
    frame->SetClientSize(kCanvasWidth, kCanvasHeight);
    auto* canvas = new BenchCanvas(frame, nullptr, wxID_ANY, wxPoint(0, 0), wxSize(kCanvasWidth, kCanvasHeight));
    canvas->setCatalogue(&database);
    frame->Show();
    canvas->SetSize(kCanvasWidth, kCanvasHeight);
    wxTheApp->Yield();
    canvas->rebuildGroups(albums);

    std::printf("library %s: %d albums x %d pictures, thumbnails %d x %d, canvas %d x %d\n", library.name, library.albums,
                kPicturesPerAlbum, library.width, library.height, kCanvasWidth, kCanvasHeight);
    if (library.files) {
        benchSmallPhotos(*canvas, database);
    } else if (!memoryOnly) {
        benchPainting(canvas);
    }
    std::fflush(stdout);
    if (library.memoryRows) {
        benchPaging(*canvas);
        std::fflush(stdout);
        benchKnobOverLibrary(*canvas);
        std::fflush(stdout);
    }
    if (!memoryOnly && !library.files) benchInteraction(*canvas);
    std::fflush(stdout);

    canvas->Destroy();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}

}  // namespace

// With --memory, only the memory rows (paging and the whole-library knob drag).
int main(int argc, char** argv) {
    const char* folderVariable = std::getenv("LUMAVISTA_BENCH_DIR");
    const std::string base = folderVariable ? folderVariable : "/tmp/lumavista-album-bench";
    bool memoryOnly = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--memory") memoryOnly = true;
        if (argument.rfind("--library=", 0) == 0) only = argument.substr(10);
    }
    if (!only.empty()) {
        for (const LibraryShape& library : kLibraries)
            if (only == library.name) return runLibrary(library, base + "/" + library.name, memoryOnly, 1, argv);
        std::fprintf(stderr, "unknown library %s\n", only.c_str());
        return 2;
    }
    // One process per library: the catalogue is a process-wide object.
    int status = 0;
    for (const LibraryShape& library : kLibraries) {
        if (memoryOnly && !library.memoryRows) continue;
        std::string command = std::string("\"") + argv[0] + "\" --library=" + library.name + (memoryOnly ? " --memory" : "");
        status |= std::system(command.c_str());
    }
    return status == 0 ? 0 : 1;
}
