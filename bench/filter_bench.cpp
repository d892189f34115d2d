// filter_bench: the six picture filters on a 12-megapixel picture, single-threaded, beside
// ImageMagick's closest operations (Magick++, one thread) on the same picture in the same run.
#include <Magick++.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "transform/filters.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr double kRepeatBelowSeconds = 2.0;  // faster operations are timed three times, best kept
constexpr int kRepeats = 3;

// A photo-like scene: soft gradients, a few hard-edged shapes and a little sensor noise from a
// fixed-seed generator.
std::vector<uint8_t> makeScene() {
    // Three bytes per pixel without row padding, 36,000,000 in all. The copy in timeOurs and the
    // Magick++ image in main both rely on this layout.
    std::vector<uint8_t> bytes(size_t(kWidth) * kHeight * 3);
    uint32_t state = 20240601u;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double u = double(x) / kWidth, v = double(y) / kHeight;
            // Red rises and blue falls from top to bottom, green grows to the right and fades
            // downwards, and the sine lays about three waves of blue across the width.
            double base[3] = {40 + 170 * v, 60 + 120 * u * (1 - v), 200 - 150 * v + 30 * std::sin(u * 20)};
            double dx = u - 0.35, dy = v - 0.55;
            // The test is in fractions of width and height, so the shape is an ellipse: a radius
            // of about 0.173 is 693 pixels across and 520 down.
            if (dx * dx + dy * dy < 0.03) base[0] = 30, base[1] = 180, base[2] = 230;
            if (u > 0.6 && u < 0.9 && v > 0.2 && v < 0.45) base[0] = 220, base[1] = 210, base[2] = 40;
            uint8_t* pixel = &bytes[(size_t(y) * kWidth + x) * 3];
            for (int k = 0; k < 3; ++k) {
                // The unsigned arithmetic wraps at 32 bits, which is the generator's modulus. The
                // noise comes from the top byte, as the low bits of such a generator repeat after
                // short periods. A top byte of 200 gives 200 % 15 - 7 = -2; the range is -7 to 7.
                state = state * 1664525u + 1013904223u;
                int noise = int((state >> 24) % 15) - 7;
                // The present colours stay within 13 to 237 after noise. The clamp matters once
                // they are changed, as the cast would otherwise wrap 256 to 0.
                pixel[k] = uint8_t(std::clamp(int(base[k]) + noise, 0, 255));
            }
        }
    }
    return bytes;
}

// Runs prepare before every timed run and leaves it off the clock, so each run starts from fresh
// input even if the one before altered it. A run longer than kRepeatBelowSeconds still counts, but
// ends the loop.
double secondsOf(const std::function<void()>& prepare, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        prepare();
        auto start = std::chrono::steady_clock::now();
        run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        if (seconds > kRepeatBelowSeconds) break;
    }
    return best;
}

// One line of the result table. Whether a peer is timed depends on peerRun alone; the peer text is
// only printed.
struct Row {
    std::string ours;
    std::vector<int> sliders;  // empty: the defaults
    std::string peer;          // empty: no peer operation
    std::function<void(Magick::Image&)> peerRun;
};

double timeOurs(const Row& row, const std::vector<uint8_t>& scene) {
    // The entry is used at once, so the row's name must match a registered filter exactly.
    const transform::FilterEntry* entry = transform::findFilter(row.ours);
    auto filter = entry->make();
    std::vector<float> values;
    for (const transform::ParameterDescriptor& parameter : filter->parameters()) values.push_back(parameter.defaultValue);
    // The sliders replace the first defaults, in the order of parameters(), and the rest keep
    // theirs. A row must not list more sliders than the filter has parameters.
    for (size_t i = 0; i < row.sliders.size(); ++i) values[i] = transform::ParameterDescriptor::valueAt(row.sliders[i]);
    // Allocated once, outside the clock, and shared by all runs; only the source is refilled
    // between them.
    common::PixelBuffer source(kWidth, kHeight), destination(kWidth, kHeight);
    return secondsOf([&] { std::memcpy(source.pixels, scene.data(), scene.size()); },
                     [&] { filter->apply(nullptr, source, destination, values); });
}

double timePeer(const Row& row, const Magick::Image& original) {
    Magick::Image image;
    return secondsOf(
        [&] {
            // Magick++ images share their pixels on assignment and copy them on the first change,
            // which would otherwise fall into the timed run.
            image = original;
            image.modifyImage();  // a private copy of the pixels before the clock starts
        },
        [&] { row.peerRun(image); });
}

}  // namespace

int main(int, char** argv) {
    // Set before the library starts, because it reads its limits from the environment then. The
    // last argument replaces a value the user may have set.
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    Magick::InitializeMagick(argv[0]);
    Magick::ResourceLimits::thread(1);

    std::vector<uint8_t> scene = makeScene();
    // The image takes its own copy of the scene, so both sides start from the same pixels and
    // neither can alter the other's.
    Magick::Image original(kWidth, kHeight, "RGB", Magick::CharPixel, scene.data());

    const std::vector<Row> rows = {
        {"Brightness / Contrast", {}, "-brightness-contrast 10x20",
         [](Magick::Image& image) { image.brightnessContrast(10, 20); }},
        {"AutoCorrect", {}, "-auto-level", [](Magick::Image& image) { image.autoLevel(); }},
        {"Exposition", {}, "", nullptr},
        {"Enhance Details", {}, "-unsharp 0x10+0.25+0",
         [](Magick::Image& image) { image.unsharpmask(0, 10, 0.25, 0); }},
        {"Remove Noise", {}, "", nullptr},
        {"Remove Noise", {200}, "", nullptr},
        {"Blur", {}, "-blur 0x10", [](Magick::Image& image) { image.blur(0, 10); }},
        {"Blur", {200}, "-blur 0x40", [](Magick::Image& image) { image.blur(0, 40); }},
    };

    std::printf("filter_bench: %d x %d pixels (%.1f megapixels), one thread each; best of up to %d runs\n",
                kWidth, kHeight, kWidth * double(kHeight) / 1e6, kRepeats);
    std::printf("%-32s %10s   %-28s %10s %8s\n", "Lumavista filter", "ms", "Magick++ peer", "ms", "ratio");
    for (const Row& row : rows) {
        // The label is fixed text: a row with any other slider value needs it changed too.
        std::string name = row.ours + (row.sliders.empty() ? " (defaults)" : " (first slider 200)");
        double ours = timeOurs(row, scene) * 1000;
        if (!row.peerRun) {
            std::printf("%-32s %10.1f   %-28s %10s %8s\n", name.c_str(), ours, "(none)", "-", "-");
            continue;
        }
        double peer = timePeer(row, original) * 1000;
        // The ratio is peer over ours: 300 ms against 100 ms prints 3.00x.
        std::printf("%-32s %10.1f   %-28s %10.1f %7.2fx\n", name.c_str(), ours, row.peer.c_str(), peer, peer / ours);
    }
    std::printf("ratio: Magick++ time / Lumavista time (above 1: Lumavista is faster)\n");
    return 0;
}
