// The image view's speed: a 12- and a 24-megapixel JPEG in a 1600 x 1000 view, from setPicture
// to the fast and the high-quality frame, the same stored turned (EXIF orientation 6), fast
// frames while panning and zooming, a step to a picture decoded ahead and to one that was not, a
// filter result becoming the preview, and the peak memory; beside them the same decoding by
// djpeg and TurboJPEG, the floor of any load. First, the resident memory before the view is
// opened and after it is left, and a step on coming back at once and after the view let its
// pictures go.
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" image_view_bench [--show SECONDS PHOTO]
//
// With --show, the real main frame shows PHOTO in the image view with a filter tried, for a
// screenshot, and ends after SECONDS.

#include <turbojpeg.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/utils.h>
#include <X11/Xlib.h>

#include <sys/resource.h>
#include <utime.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/my_frame.h"
#include "catalog/file_entry.h"
#include "image/image_canvas.h"
#include "image/picture_prefetch.h"
#include "process_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
const wxSize kWindow(1600, 1000);
constexpr int kRepeats = 5;
constexpr int kDragMoves = 40;
constexpr long kLeftGrowthTarget = 50;   // MB
constexpr double kTurnedTarget = 1.2;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits until the X server has done everything asked of it, so that a frame counts only once
// it is on the screen.
void syncWithServer() {
    wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type == wxDisplayX11 && info.dpy) XSync(static_cast<Display*>(info.dpy), False);
}

// The median of a few runs of `work`, in milliseconds.
double medianOf(int runs, const std::function<double()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(work());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string fixturePhoto() {
    const std::string folder = std::string(LUMAVISTA_SOURCE_DIR) + "/../shared/fixtures/photos/";
    // The largest of the photos first: its detail keeps the scaled-up pictures realistic to decode.
    for (const char* name : {"mobile/jolla.jpg", "hdr/canon_hdr_NO.jpg", "Nikon_D70.jpg"}) {
        wxImage probe;
        wxLogNull quiet;
        if (probe.LoadFile(folder + name, wxBITMAP_TYPE_JPEG)) return folder + name;
    }
    return "";
}

// A camera photo scaled up to width x height, or a made picture when the photos are missing.
void writeBigJpeg(const std::string& photo, int width, int height, const std::string& path) {
    wxImage image;
    if (!photo.empty() && image.LoadFile(photo, wxBITMAP_TYPE_JPEG)) {
        image.Rescale(width, height, wxIMAGE_QUALITY_BILINEAR);
    } else {
        image.Create(width, height, false);
        unsigned char* p = image.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, p += 3) {
                p[0] = uint8_t(x * 255 / width);
                p[1] = uint8_t(y * 255 / height);
                p[2] = uint8_t((x ^ y) & 0xFF);
            }
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, 90);
    image.SaveFile(path, wxBITMAP_TYPE_JPEG);
}

double turboJpegDecode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return medianOf(3, [&] {
        const Clock::time_point start = Clock::now();
        tjhandle handle = tjInitDecompress();
        int width = 0, height = 0, subsampling = 0, colourspace = 0;
        tjDecompressHeader3(handle, bytes.data(), bytes.size(), &width, &height, &subsampling, &colourspace);
        std::vector<unsigned char> pixels(size_t(width) * height * 3);
        tjDecompress2(handle, bytes.data(), bytes.size(), pixels.data(), width, 0, height, TJPF_RGB, 0);
        tjDestroy(handle);
        return millisecondsSince(start);
    });
}

double djpegDecode(const std::string& path) {
    const std::string command = "djpeg -outfile /dev/null '" + path + "'";
    return medianOf(3, [&] {
        const Clock::time_point start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1.0;
        return millisecondsSince(start);
    });
}

class Bench {
public:
    Bench() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "image view bench", wxPoint(0, 0), kWindow + wxSize(20, 20));
        auto* holder = new wxPanel(frame_);
        canvas_ = new image::ImageCanvas(holder, wxID_ANY, wxPoint(0, 0), kWindow);
        canvas_->SetBackgroundColour(wxColour(238, 238, 250));
        frame_->Show();
        canvas_->SetSize(kWindow);
        settle();
    }
    ~Bench() { frame_->Destroy(); }

    void settle() {
        for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
        syncWithServer();
    }

    // Paints what is pending, once, and waits for the screen.
    void paintOnce() {
        canvas_->Update();
        syncWithServer();
    }

    struct Shown {
        double fast = 0, quality = 0;
    };
    // setPicture, then the first (fast) and the second (high-quality) frame, each from the start.
    Shown show(catalog::FileEntry* entry) {
        const Clock::time_point start = Clock::now();
        canvas_->setPicture(entry);
        canvas_->Refresh(false);
        paintOnce();
        Shown shown;
        shown.fast = millisecondsSince(start);
        paintOnce();
        shown.quality = millisecondsSince(start);
        return shown;
    }

    // The mean time of a motion event in a drag: handled, painted and on the screen.
    double drag(bool right, int dx, int dy) {
        canvas_->zoomAround(1.0, wxPoint(kWindow.GetWidth() / 2, kWindow.GetHeight() / 2));
        settle();
        wxPoint at(kWindow.GetWidth() / 2, kWindow.GetHeight() / 2 + (right ? 200 : 0));
        mouse(right ? wxEVT_RIGHT_DOWN : wxEVT_LEFT_DOWN, at, right);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kDragMoves; ++i) {
            at += wxPoint(dx, dy);
            mouse(wxEVT_MOTION, at, right, true);
            syncWithServer();
        }
        const double each = millisecondsSince(start) / kDragMoves;
        mouse(right ? wxEVT_RIGHT_UP : wxEVT_LEFT_UP, at, right, false);
        settle();
        return each;
    }

    image::ImageCanvas& canvas() { return *canvas_; }

private:
    void mouse(wxEventType type, const wxPoint& at, bool right, bool down = true) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = !right && down;
        event.m_rightDown = right && down;
        event.SetEventObject(canvas_);
        canvas_->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame_ = nullptr;
    image::ImageCanvas* canvas_ = nullptr;
};

long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Loads on the GUI thread, files 0 and 1 in turn in the given orientation: a fresh canvas state
// each time, nothing decoded ahead. The median by the first frame.
Bench::Shown medianLoad(Bench& bench, const std::vector<std::unique_ptr<catalog::FileEntry>>& entries,
                        int32_t orientation) {
    std::vector<catalog::FileEntry> turned(2);
    for (size_t k = 0; k < 2; ++k) {
        turned[k].setPath(entries[k]->path);
        turned[k].orientation = orientation;
    }
    std::vector<Bench::Shown> loads;
    for (int i = 0; i < kRepeats; ++i) {
        bench.canvas().setPicture(entries[2].get());  // another picture first, so that [i % 2] loads
        bench.settle();
        catalog::FileEntry* entry = &turned[size_t(i % 2)];
        bench.canvas().prefetcher().want({});
        // A new modification time makes what the cache holds of the file stale.
        const utimbuf times{0, time_t(1000000000 + i)};
        utime(entry->path.c_str(), &times);
        loads.push_back(bench.show(entry));
        bench.settle();
    }
    std::sort(loads.begin(), loads.end(), [](const Bench::Shown& a, const Bench::Shown& b) { return a.fast < b.fast; });
    return loads[loads.size() / 2];
}

std::vector<std::unique_ptr<catalog::FileEntry>> writePictures(const std::string& folder, const std::string& photo,
                                                               int width, int height) {
    std::vector<std::unique_ptr<catalog::FileEntry>> entries;
    for (const char* name : {"a", "b", "c"}) {
        entries.push_back(std::make_unique<catalog::FileEntry>());
        entries.back()->setPath(folder + "/" + std::to_string(width) + name + ".jpg");
        entries.back()->orientation = 1;
        writeBigJpeg(photo, width, height, entries.back()->path);
    }
    return entries;
}

// The view left and shown again: the step to a picture decoded ahead before it left, shown at
// once, or after the view let its pictures go.
double stepAfterComingBack(Bench& bench, const std::vector<std::unique_ptr<catalog::FileEntry>>& entries, bool atOnce) {
    bench.canvas().setPicture(entries[0].get());
    bench.canvas().prefetch({entries[1].get()});
    bench.canvas().prefetcher().waitUntilIdle();
    bench.settle();
    bench.canvas().viewLeft();
    if (!atOnce) bench.canvas().releaseHiddenMemory();
    bench.canvas().viewShown();
    const double fast = bench.show(entries[1].get()).fast;
    bench.settle();
    return fast;
}

// Resident memory before the view is first opened and once it has been left a while: opened on
// a picture with its neighbours decoded ahead, a step, and a filter result tried and cancelled.
void benchLeaving(Bench& bench, const std::string& folder, const std::string& photo) {
    const std::vector<std::unique_ptr<catalog::FileEntry>> entries = writePictures(folder, photo, 4000, 3000);
    bench.settle();
    const long before = bench::residentMegabytes();
    bench.show(entries[0].get());
    bench.canvas().prefetch({entries[1].get(), entries[2].get()});
    bench.canvas().prefetcher().waitUntilIdle();
    bench.show(entries[1].get());
    bench.canvas().showPreview(*bench.canvas().currentPicture());
    bench.paintOnce();
    bench.canvas().cancelPreview();
    bench.paintOnce();
    const long open = bench::residentMegabytes();
    bench.canvas().viewLeft();
    const Clock::time_point left = Clock::now();
    // Longer than the view waits after it is left before it lets its pictures go.
    while (millisecondsSince(left) < image::ImageCanvas::kReleaseDelay + 1000.0) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const long after = bench::residentMegabytes();
    std::printf("leaving the image view: resident %ld MB before opening, %ld MB after leaving\n", before, after);
    std::printf("  %ld MB more (target within %ld MB; %ld MB while open); the picture shown stays, %.0f MB\n",
                after - before, kLeftGrowthTarget, open, 4000 * 3000 * 3 / 1048576.0);
    const double atOnce = medianOf(kRepeats, [&] { return stepAfterComingBack(bench, entries, true); });
    const double later = medianOf(kRepeats, [&] { return stepAfterComingBack(bench, entries, false); });
    std::printf("  back at once, a step to the picture decoded ahead: %.1f ms to the first frame; back after the\n"
                "  view let its pictures go: %.1f ms (they go %.0f s after the view is left)\n",
                atOnce, later, image::ImageCanvas::kReleaseDelay / 1000.0);
}

void benchOneSize(Bench& bench, const std::string& folder, const std::string& photo, int width, int height,
                  bool stableLine) {
    const double megapixels = width * double(height) / 1e6;
    const std::vector<std::unique_ptr<catalog::FileEntry>> entries = writePictures(folder, photo, width, height);
    std::printf("\n%d x %d (%.1f megapixels) in a %d x %d view\n", width, height, megapixels, kWindow.GetWidth(),
                kWindow.GetHeight());
    const double turbo = turboJpegDecode(entries[0]->path);
    const double djpeg = djpegDecode(entries[0]->path);

    const Bench::Shown load = medianLoad(bench, entries, 1);
    std::printf("  setPicture to the first (fast) frame   %8.1f ms   (TurboJPEG decode %6.1f ms, ratio %.2f;"
                " djpeg %6.1f ms)\n",
                load.fast, turbo, load.fast / turbo, djpeg);
    std::printf("  setPicture to the high-quality frame   %8.1f ms   (high-quality pass alone %6.1f ms)\n",
                load.quality, load.quality - load.fast);

    // The same files stored turned (EXIF orientation 6): each frame turns what it scales.
    // The line of the first size is the one kept stable from run to run.
    const Bench::Shown upright = medianLoad(bench, entries, 6);
    std::printf(stableLine ? "orientation 6 to the first frame: %.1f ms beside orientation 1 %.1f ms, ratio %.2f\n"
                           : "  orientation 6 to the first frame     %8.1f ms beside orientation 1 %.1f ms, ratio %.2f\n",
                upright.fast, load.fast, upright.fast / load.fast);
    std::printf("  target %.1f or less; to the high-quality frame %.1f ms beside %.1f ms\n", kTurnedTarget,
                upright.quality, load.quality);

    const double pan = bench.drag(false, -7, -5);
    const double zoom = bench.drag(true, 0, -3);
    std::printf("  fast frame while panning (1:1)         %8.1f ms per move\n", pan);
    std::printf("  fast frame while zooming (right drag)  %8.1f ms per move\n", zoom);

    // A step: the next picture decoded ahead, against one that was not.
    std::vector<Bench::Shown> steps;
    for (int i = 0; i < kRepeats; ++i) {
        bench.canvas().setPicture(entries[0].get());
        bench.canvas().prefetch({entries[1].get()});
        bench.canvas().prefetcher().waitUntilIdle();
        bench.settle();
        steps.push_back(bench.show(entries[1].get()));
        bench.settle();
    }
    std::sort(steps.begin(), steps.end(), [](const Bench::Shown& a, const Bench::Shown& b) { return a.fast < b.fast; });
    const Bench::Shown ahead = steps[steps.size() / 2];
    std::printf("  step to a picture decoded ahead        %8.1f ms to the first frame (not ahead: %.1f ms,"
                " ratio %.2f)\n",
                ahead.fast, load.fast, load.fast / ahead.fast);
    std::printf("                                         %8.1f ms to the high-quality frame (not ahead: %.1f ms)\n",
                ahead.quality, load.quality);

    // A filter result the size of the picture becomes the preview.
    bench.canvas().setPicture(entries[0].get());
    bench.settle();
    double copy = 0;
    const double preview = medianOf(kRepeats, [&] {
        Clock::time_point start = Clock::now();
        std::unique_ptr<common::PixelBuffer> picture = bench.canvas().currentPicture();
        copy = millisecondsSince(start);
        start = Clock::now();
        bench.canvas().showPreview(*picture);
        bench.paintOnce();
        const double time = millisecondsSince(start);
        bench.settle();
        return time;
    });
    std::printf("  currentPicture (the filter's copy)     %8.1f ms\n", copy);
    std::printf("  showPreview to its first frame         %8.1f ms\n", preview);
    bench.canvas().cancelPreview();
    std::printf("  peak memory so far                     %8ld MB\n", peakMegabytes());
}

int runBench() {
    wxString folderName = wxFileName::CreateTempFileName("lumavista-bench");
    wxRemoveFile(folderName);
    wxMkdir(folderName);
    const std::string folder = folderName.ToStdString();
    const std::string photo = fixturePhoto();
    std::printf("image view bench (source photo: %s)\n", photo.empty() ? "none, a made picture" : photo.c_str());
    {
        Bench bench;
        benchLeaving(bench, folder, photo);
        benchOneSize(bench, folder, photo, 4000, 3000, true);
        benchOneSize(bench, folder, photo, 6000, 4000, false);
    }
    wxFileName::Rmdir(folderName, wxPATH_RMDIR_RECURSIVE);
    return 0;
}

// The real frame with a picture handed to it and a filter tried, kept on the screen a while.
int runShow(int seconds, const std::string& photo) {
    auto* frame = new app::MyFrame;
    frame->SetSize(1280, 860);
    frame->Show();
    frame->switchToImageView();
    catalog::FileEntry entry;
    entry.setPath(photo);
    entry.orientation = 1;
    frame->showPicture(&entry);
    wxTreeCtrl* tree = frame->filterPanel()->tree();
    tree->ExpandAll();
    tree->SelectItem(frame->filterPanel()->filterItem(2));
    frame->filterPanel()->tryFilter();
    const Clock::time_point start = Clock::now();
    while (millisecondsSince(start) < seconds * 1000.0) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The frame's catalogue goes to a folder of its own, never the user's.
    const std::string dataHome = wxFileName::CreateTempFileName("lumavista-data").ToStdString();
    wxRemoveFile(dataHome);
    wxMkdir(dataHome);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit: is there a display?\n");
        return 1;
    }
    // The picture formats the program registers.
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxGIFHandler);
    wxImage::AddHandler(new wxPNGHandler);
    int status = 0;
    if (argc == 4 && std::string(argv[1]) == "--show")
        status = runShow(std::atoi(argv[2]), argv[3]);
    else
        status = runBench();
    wxTheApp->OnExit();
    wxEntryCleanup();
    wxFileName::Rmdir(dataHome, wxPATH_RMDIR_RECURSIVE);
    return status;
}
