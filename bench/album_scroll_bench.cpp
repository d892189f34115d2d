// Scrolling the album view on the toolkit's own timer, under an X server (xvfb-run): frames
// per second of an animated jump and of a knob drag over 100,000 pictures, with the distance
// each covers in its time, and the time of a sort by name of a 10,000-picture album. Each
// timer tick is one frame: the content moved, the uncovered strip painted, the scrollbar
// redrawn; the toolkit paints the uncovered strips when it gets to them, so several ticks may
// share one paint. The tick rates are set beside a display's 60 frames per second.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "catalog/album.h"

namespace {

constexpr int kAlbums = 100;
constexpr int kPicturesPerAlbum = 1000;  // 100,000 pictures in all
constexpr int kSortedPictures = 10000;
constexpr double kDisplayRate = 60.0;
const wxSize kCanvasSize{600, 400};  // the frame's first size of the album view

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Counts the canvas's timer ticks and paints on their way to it: the timer tells its owner
// directly, so both counts are bound on the canvas, where the last bound is asked first, and
// let the event go on.
struct FrameCounter {
    explicit FrameCounter(AlbumCanvas& canvas) {
        canvas.Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
            ++ticks;
            event.Skip();
        });
        canvas.Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
    }
    void reset() { ticks = paints = 0; }
    int ticks = 0;
    int paints = 0;
};

std::vector<std::unique_ptr<Album>> makeAlbums() {
    std::vector<std::unique_ptr<Album>> albums;
    for (int a = 0; a < kAlbums; ++a) {
        auto album = std::make_unique<Album>("/pictures/album" + std::to_string(a), nullptr);
        for (int i = 0; i < kPicturesPerAlbum; ++i) {
            auto* entry = new FileEntry(album.get());
            entry->setPath(album->path + "/IMG_" + std::to_string(i) + ".JPG");
            entry->pictureDate = 1104537600 + i * 60;
            album->files.push_back(entry);
        }
        albums.push_back(std::move(album));
    }
    return albums;
}

void sendMouse(AlbumCanvas& canvas, wxEventType type, const wxPoint& point) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(event);
}

void printRate(const char* what, const FrameCounter& counter, double seconds, int pixels) {
    const double rate = counter.ticks / seconds;
    std::printf("%-30s %7d px in %7.1f ms: %5d ticks, %5d paints, %7.1f ticks/s | display %3.0f/s | ratio %5.2f\n",
                what, pixels, seconds * 1000, counter.ticks, counter.paints, rate, kDisplayRate, rate / kDisplayRate);
}

// An animated jump of distance pixels from the top, on the toolkit's timer, to its end.
void benchAnimation(AlbumCanvas& canvas, FrameCounter& counter, int distance) {
    canvas.scrollTo(0);
    while (canvas.scrollMode() != ScrollIdle) wxTheApp->Yield(true);
    counter.reset();
    const Clock::time_point start = Clock::now();
    canvas.scrollTo(distance);
    while (canvas.scrollMode() == ScrollAnimating) wxTheApp->Yield(true);
    const std::string what = "animated scroll of " + std::to_string(distance) + " px";
    printRate(what.c_str(), counter, secondsSince(start), canvas.scrollPosition());
}

// The knob held pulled by pull pixels for a second.
void benchKnobDrag(AlbumCanvas& canvas, FrameCounter& counter, int pull) {
    const int rest = (canvas.GetSize().GetHeight() - 84) / 2;
    const wxPoint knob(canvas.GetSize().GetWidth() - 10, rest);
    const int from = canvas.scrollPosition();
    sendMouse(canvas, wxEVT_LEFT_DOWN, knob);
    sendMouse(canvas, wxEVT_MOTION, knob + wxPoint(0, pull));
    counter.reset();
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < 1.0) wxTheApp->Yield(true);
    const double seconds = secondsSince(start);
    sendMouse(canvas, wxEVT_LEFT_UP, knob + wxPoint(0, pull));
    const std::string what = "knob pulled " + std::to_string(pull) + " px for 1 s";
    printRate(what.c_str(), counter, seconds, canvas.scrollPosition() - from);
}

// Sorting by name as the album view's sort does (unsigned bytes, shorter first), against
// sorting the bare names.
void benchSortByName() {
    Album album("/pictures/sorted", nullptr);
    std::mt19937 random(42);
    std::vector<std::string> names;
    for (int i = 0; i < kSortedPictures; ++i) names.push_back("IMG_" + std::to_string(random() % 100000) + ".JPG");
    for (const std::string& name : names) {
        auto* entry = new FileEntry(&album);
        entry->setPath(album.path + "/" + name);
        album.files.push_back(entry);
    }
    std::vector<std::unique_ptr<AlbumItem>> items;
    for (uint32_t i = 0; i < album.files.size(); ++i) items.push_back(std::make_unique<AlbumItem>(album.files[i], i));

    Clock::time_point start = Clock::now();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->entry->name < b->entry->name; });
    for (uint32_t i = 0; i < items.size(); ++i) items[i]->index = i;
    const double ours = secondsSince(start);
    start = Clock::now();
    std::sort(names.begin(), names.end());
    const double bare = secondsSince(start);
    std::printf("%-34s %6d pictures: %8.3f ms | bare names %8.3f ms | ratio %5.2f\n", "sort by name", kSortedPictures,
                ours * 1000, bare * 1000, ours / bare);
}

class BenchApp : public wxApp {
public:
    bool OnInit() override {
        wxImage::AddHandler(new wxGIFHandler);
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        return true;
    }
};

int runBenchmarks() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "album scroll bench", wxPoint(0, 0), kCanvasSize + wxSize(50, 50));
    new wxWindow(frame, wxID_ANY, wxPoint(kCanvasSize.GetWidth(), 0), wxSize(1, 1));  // keeps the canvas's size
    auto* canvas = new AlbumCanvas(frame, nullptr, wxID_ANY, wxPoint(0, 0), kCanvasSize);
    frame->Show();
    std::vector<std::unique_ptr<Album>> albums = makeAlbums();
    std::vector<Album*> list;
    for (auto& album : albums) list.push_back(album.get());
    canvas->rebuildGroups(list);
    for (int pass = 0; pass < 5; ++pass) wxTheApp->Yield(true);
    FrameCounter counter(*canvas);

    std::printf("album view %dx%d, %d albums of %d pictures, total height %d px\n", kCanvasSize.GetWidth(),
                kCanvasSize.GetHeight(), kAlbums, kPicturesPerAlbum, canvas->totalHeight());
    benchAnimation(*canvas, counter, 900);
    benchAnimation(*canvas, counter, 950);
    benchKnobDrag(*canvas, counter, 100);
    benchKnobDrag(*canvas, counter, -100);
    benchSortByName();

    frame->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The catalogue goes to a folder of its own, never the user's.
    const std::filesystem::path dataHome =
        std::filesystem::temp_directory_path() / ("album-scroll-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit: run under xvfb-run\n");
        return 1;
    }
    int result = runBenchmarks();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::filesystem::remove_all(dataHome);
    return result;
}
