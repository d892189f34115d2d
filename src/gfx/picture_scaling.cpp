#include "gfx/picture_scaling.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace gfx {
namespace {

// Filter weights are fixed point with this many fraction bits.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;
// Catmull-Rom reaches two source pixels each way; shrinking widens it by the shrink factor.
constexpr double kCubicRadius = 2.0;
// Rows of output below which a pass is not worth another thread.
constexpr int32_t kRowsPerThread = 32;
constexpr unsigned kMaximumThreads = 8;
// Nearest-neighbour frames are made in tiles of this many pixels a side: a picture stored turned
// is read across its rows, and within a tile those rows stay in the cache.
constexpr int32_t kTileSide = 64;

double catmullRom(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// The weights of one axis: output pixel i reads taps source pixels from first[i], with the
// weights weights[i * taps ...]. Taps outside the picture fold onto its edge pixels.
struct AxisFilter {
    int32_t taps = 0;
    std::vector<int32_t> first;
    std::vector<int32_t> weights;
};

AxisFilter makeAxisFilter(int32_t sourceLength, int32_t scaledLength, int32_t from, int32_t count) {
    const double step = double(sourceLength) / scaledLength;
    const double widen = std::max(1.0, step);
    const double radius = kCubicRadius * widen;
    AxisFilter filter;
    filter.taps = std::min<int32_t>(sourceLength, int32_t(std::ceil(2 * radius)) + 1);
    filter.first.resize(size_t(count));
    filter.weights.assign(size_t(count) * filter.taps, 0);
    std::vector<double> raw(size_t(filter.taps));
    for (int32_t i = 0; i < count; ++i) {
        const double centre = (from + i + 0.5) * step - 0.5;
        const int32_t lowest = int32_t(std::floor(centre - radius)) + 1;
        const int32_t start = std::clamp(lowest, 0, sourceLength - filter.taps);
        std::fill(raw.begin(), raw.end(), 0.0);
        double sum = 0.0;
        for (int32_t k = 0; k < filter.taps; ++k) {
            const int32_t j = lowest + k;
            const double weight = catmullRom((j - centre) / widen);
            raw[size_t(std::clamp(j, 0, sourceLength - 1) - start)] += weight;
            sum += weight;
        }
        int32_t* weights = &filter.weights[size_t(i) * filter.taps];
        int32_t total = 0, largest = 0;
        for (int32_t k = 0; k < filter.taps; ++k) {
            weights[k] = int32_t(std::lround(raw[size_t(k)] / sum * kWeightOne));
            total += weights[k];
            if (weights[k] > weights[largest]) largest = k;
        }
        weights[largest] += kWeightOne - total;  // so that a flat picture stays exactly flat
        filter.first[size_t(i)] = start;
    }
    return filter;
}

uint8_t clampWeighted(int32_t sum) {
    return uint8_t(std::clamp((sum + kWeightOne / 2) >> kWeightBits, 0, 255));
}

// Runs work(rowBegin, rowEnd) over rows [0, rows) on a few threads.
template <typename Work>
void parallelRows(int32_t rows, const Work& work) {
    const unsigned wanted = unsigned(std::max<int32_t>(1, rows / kRowsPerThread));
    const unsigned threads = std::min({wanted, std::max(1u, std::thread::hardware_concurrency()), kMaximumThreads});
    if (threads <= 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work, int32_t(int64_t(rows) * t / threads), int32_t(int64_t(rows) * (t + 1) / threads));
    work(0, int32_t(rows / threads));
    for (std::thread& thread : pool) thread.join();
}

// The source pixel that scaled pixel `i` falls on.
int32_t nearestSource(int32_t i, int32_t sourceLength, int32_t scaledLength) {
    return std::min<int32_t>(sourceLength - 1, int32_t((int64_t(i) * 2 + 1) * sourceLength / (int64_t(scaledLength) * 2)));
}

void scaleNearest(const PictureBitmap& picture, int32_t dw, int32_t dh, const wxRect& region, ScaledFrame& frame) {
    const PictureBitmap::Layout layout = picture.layout();
    std::vector<ptrdiff_t> columns(size_t(region.width)), rows(size_t(region.height));
    for (int32_t u = 0; u < region.width; ++u)
        columns[size_t(u)] = nearestSource(region.x + u, picture.width(), dw) * layout.stepX;
    for (int32_t v = 0; v < region.height; ++v)
        rows[size_t(v)] = nearestSource(region.y + v, picture.height(), dh) * layout.stepY;
    for (int32_t tileV = 0; tileV < region.height; tileV += kTileSide)
        for (int32_t tileU = 0; tileU < region.width; tileU += kTileSide) {
            const int32_t endV = std::min(tileV + kTileSide, region.height);
            const int32_t endU = std::min(tileU + kTileSide, region.width);
            for (int32_t v = tileV; v < endV; ++v) {
                const uint8_t* row = layout.origin + rows[size_t(v)];
                uint32_t* out = &frame.pixels[size_t(v) * region.width];
                for (int32_t u = tileU; u < endU; ++u) {
                    const uint8_t* pixel = row + columns[size_t(u)];
                    out[u] = uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
                }
            }
        }
}

// Hot loop: one source row through the horizontal filter into `out` (red, green, blue). The
// row's pixels lie step bytes apart: 3 for a picture stored upright, a stored row's length for
// one stored turned, which is read down its columns.
template <bool kPacked>
void filterRow(const uint8_t* row, ptrdiff_t step, const AxisFilter& filter, int32_t count, uint8_t* out) {
    if (kPacked) step = common::PixelBuffer::kBytesPerPixel;
    const int32_t taps = filter.taps;
    for (int32_t u = 0; u < count; ++u) {
        const uint8_t* source = row + filter.first[size_t(u)] * step;
        const int32_t* weights = &filter.weights[size_t(u) * taps];
        int32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < taps; ++k, source += step) {
            r += weights[k] * source[0];
            g += weights[k] * source[1];
            b += weights[k] * source[2];
        }
        out[0] = clampWeighted(r);
        out[1] = clampWeighted(g);
        out[2] = clampWeighted(b);
        out += 3;
    }
}

// Hot loop: the vertical filter over the horizontally filtered rows into one output row.
void filterColumn(const uint8_t* rows, int32_t rowBytes, const int32_t* weights, int32_t taps, int32_t count,
                  uint32_t* out) {
    for (int32_t u = 0; u < count; ++u) {
        const uint8_t* source = rows + u * 3;
        int32_t r = 0, g = 0, b = 0;
        for (int32_t k = 0; k < taps; ++k, source += rowBytes) {
            r += weights[k] * source[0];
            g += weights[k] * source[1];
            b += weights[k] * source[2];
        }
        out[u] = uint32_t(clampWeighted(r)) << 16 | uint32_t(clampWeighted(g)) << 8 | clampWeighted(b);
    }
}

void scaleBicubic(const PictureBitmap& picture, int32_t dw, int32_t dh, const wxRect& region, ScaledFrame& frame) {
    const AxisFilter across = makeAxisFilter(picture.width(), dw, region.x, region.width);
    const AxisFilter down = makeAxisFilter(picture.height(), dh, region.y, region.height);
    // Only the source rows that the output rows reach go through the horizontal pass.
    const int32_t firstRow = down.first.front();
    const int32_t endRow = down.first.back() + down.taps;
    const int32_t rowBytes = region.width * common::PixelBuffer::kBytesPerPixel;
    std::vector<uint8_t> acrossRows(size_t(endRow - firstRow) * rowBytes);
    const PictureBitmap::Layout layout = picture.layout();
    const bool packed = layout.stepX == common::PixelBuffer::kBytesPerPixel;
    parallelRows(endRow - firstRow, [&](int32_t begin, int32_t end) {
        for (int32_t y = begin; y < end; ++y) {
            const uint8_t* row = layout.origin + (firstRow + y) * layout.stepY;
            uint8_t* out = &acrossRows[size_t(y) * rowBytes];
            if (packed)
                filterRow<true>(row, layout.stepX, across, region.width, out);
            else
                filterRow<false>(row, layout.stepX, across, region.width, out);
        }
    });
    parallelRows(region.height, [&](int32_t begin, int32_t end) {
        for (int32_t v = begin; v < end; ++v)
            filterColumn(&acrossRows[size_t(down.first[size_t(v)] - firstRow) * rowBytes], rowBytes,
                         &down.weights[size_t(v) * down.taps], down.taps, region.width,
                         &frame.pixels[size_t(v) * region.width]);
    });
}

}  // namespace

PicturePlacement placePicture(int32_t w, int32_t h, float zoom, const wxSize& window) {
    const int32_t W = window.GetWidth(), H = window.GetHeight();
    PicturePlacement p;
    p.dw = int32_t(float(w) * zoom);
    p.dh = int32_t(float(h) * zoom);
    if (p.dw < W) {
        p.dx = W / 2 - p.dw / 2;
        p.fillHeight = std::max(H, p.dh);
    } else {
        p.fillHeight = H;
    }
    if (p.dh < H) {
        p.dy = H / 2 - p.dh / 2;
        p.fillWidth = std::max(W, p.dw);
    } else {
        p.fillWidth = W;
    }
    return p;
}

std::vector<wxRect> marginRectangles(const PicturePlacement& p, const wxSize& window) {
    const int32_t W = window.GetWidth(), H = window.GetHeight();
    std::vector<wxRect> margins;
    if (p.dx != 0) {
        margins.emplace_back(0, 0, p.dx, p.fillHeight);
        margins.emplace_back(p.dx + p.dw, 0, W - p.dx, p.fillHeight);
    }
    if (p.dy != 0) {
        margins.emplace_back(0, 0, p.fillWidth, p.dy);
        margins.emplace_back(0, p.dy + p.dh, p.fillWidth, H - p.dy + 1);
    }
    return margins;
}

void scalePicture(const PictureBitmap& picture, int32_t dw, int32_t dh, const wxRect& region, Sampling sampling,
                  ScaledFrame& frame) {
    frame.width = std::max(0, region.width);
    frame.height = std::max(0, region.height);
    frame.pixels.resize(size_t(frame.width) * frame.height);
    if (frame.pixels.empty() || dw <= 0 || dh <= 0 || picture.width() <= 0 || picture.height() <= 0) return;
    if (sampling == Sampling::Nearest)
        scaleNearest(picture, dw, dh, region, frame);
    else
        scaleBicubic(picture, dw, dh, region, frame);
}

}  // namespace gfx
