/*
 * Makes wxImages from pixel rows, scaled or copied, turns them into bitmaps and draws these,
 * rectangles and text on a wxDC. scaleBilinear works out its column and row samples once through
 * sampleAxis and then blends in integers; channelOffsets lets it and copyToImage take either byte
 * order. fillRect puts the context's brush and pen back through SavedTools, and outlineRect is
 * built on it, while drawText leaves its font, text colour and background mode set on the context.
 */
#include "gfx/drawing.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gfx {
namespace {

// Bilinear weights in 1/256 steps: two weights of a pair add up to this.
constexpr int kWeightOne = 256;

// One axis of a bilinear scale: for each target position, the lower source index and the
// weight of the upper neighbour, sampling at the centre of the target pixel.
struct AxisSamples {
    std::vector<int32_t> lower;
    std::vector<int32_t> upper;
    std::vector<int32_t> weight;
};

// Both lengths must be above zero; scaleBilinear sees to that before calling.
AxisSamples sampleAxis(int sourceLength, int targetLength) {
    AxisSamples samples;
    samples.lower.resize(size_t(targetLength));
    samples.upper.resize(size_t(targetLength));
    samples.weight.resize(size_t(targetLength));
    const double step = double(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        // Halving 4 pixels to 2 gives step 2 and positions 0.5 and 2.5, so pairs 0-1 and 2-3 are
        // mixed evenly with weight 128. Doubling 2 to 4 gives -0.25 and 1.25 at the ends, which
        // the clamp moves to 0 and 1. With no negative position left, the int cast below rounds
        // down.
        double position = std::clamp((i + 0.5) * step - 0.5, 0.0, double(sourceLength - 1));
        int lower = int(position);
        samples.lower[size_t(i)] = lower;
        samples.upper[size_t(i)] = std::min(lower + 1, sourceLength - 1);
        // The fraction is below 1, so the weight runs from 0 to 255 and the lower pixel always
        // keeps a share.
        samples.weight[size_t(i)] = int((position - lower) * kWeightOne);
    }
    return samples;
}

// Byte offsets of red, green and blue inside a source pixel.
struct ChannelOffsets {
    int red, green, blue;
};

ChannelOffsets channelOffsets(PixelOrder order) {
    return order == PixelOrder::BlueGreenRed ? ChannelOffsets{2, 1, 0} : ChannelOffsets{0, 1, 2};
}

// A device context's brush and pen, put back when the scope ends.
class SavedTools {
public:
    // Only a reference to the context is kept, so the context must outlive this object.
    explicit SavedTools(wxDC& dc) : dc_(dc), brush_(dc.GetBrush()), pen_(dc.GetPen()) {}
    ~SavedTools() {
        dc_.SetBrush(brush_);
        dc_.SetPen(pen_);
    }

private:
    wxDC& dc_;
    wxBrush brush_;
    wxPen pen_;
};

}  // namespace

PixelRows wrapRows(const common::PixelBuffer& buffer, PixelOrder order) {
    return PixelRows{buffer.width, buffer.height, buffer.stride, buffer.pixels, order};
}

PixelRows wrapRows(const wxImage& image) {
    return PixelRows{image.GetWidth(), image.GetHeight(), image.GetWidth() * 3, image.GetData(),
                     PixelOrder::RedGreenBlue};
}

wxImage scaleBilinear(const PixelRows& source, int width, int height) {
    if (source.empty() || width <= 0 || height <= 0) return wxImage();
    // The image is left uncleared, because the loop below writes every byte of it.
    wxImage image(width, height, false);
    const AxisSamples columns = sampleAxis(source.width, width);
    const AxisSamples rows = sampleAxis(source.height, height);
    const ChannelOffsets channel = channelOffsets(source.order);
    uint8_t* out = image.GetData();
    // Hot loop: four source pixels per target pixel, weights in fixed point.
    for (int y = 0; y < height; ++y) {
        const uint8_t* top = source.pixels + size_t(rows.lower[size_t(y)]) * size_t(source.stride);
        const uint8_t* bottom = source.pixels + size_t(rows.upper[size_t(y)]) * size_t(source.stride);
        const int wy = rows.weight[size_t(y)];
        for (int x = 0; x < width; ++x) {
            const int left = columns.lower[size_t(x)] * 3, right = columns.upper[size_t(x)] * 3;
            const int wx = columns.weight[size_t(x)];
            for (int offset : {channel.red, channel.green, channel.blue}) {
                // Both steps stay within int: a row sum is at most 255 * 256 = 65280, and the
                // second weighting makes that 16711680. Each step multiplies by 256 in total,
                // hence the shift by 16. For 100 and 200 at wx 128 in both rows, each sum is 38400
                // and the result is 150 whatever wy is.
                int upperRow = top[left + offset] * (kWeightOne - wx) + top[right + offset] * wx;
                int lowerRow = bottom[left + offset] * (kWeightOne - wx) + bottom[right + offset] * wx;
                *out++ = uint8_t((upperRow * (kWeightOne - wy) + lowerRow * wy) >> 16);
            }
        }
    }
    return image;
}

wxImage copyToImage(const PixelRows& source) {
    if (source.empty()) return wxImage();
    wxImage image(source.width, source.height, false);
    const ChannelOffsets channel = channelOffsets(source.order);
    uint8_t* out = image.GetData();
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.pixels + size_t(y) * size_t(source.stride);
        // These rows already have wxImage's byte order, so a whole row is copied at once. It still
        // goes row by row, since stride may include padding that the image does not have.
        if (source.order == PixelOrder::RedGreenBlue) {
            std::memcpy(out, in, size_t(source.width) * 3);
            out += size_t(source.width) * 3;
            continue;
        }
        for (int x = 0; x < source.width; ++x, in += 3) {
            *out++ = in[channel.red];
            *out++ = in[channel.green];
            *out++ = in[channel.blue];
        }
    }
    return image;
}

// A fractional factor is rounded to whole pixels: 1.25 gives 1 and 1.5 gives 2. A factor below one
// half would round to 0, which the maximum prevents.
int deviceScale(const wxWindow& window) { return std::max(1, int(std::lround(window.GetContentScaleFactor()))); }

int deviceScale(const wxDC& dc) { return std::max(1, int(std::lround(dc.GetContentScaleFactor()))); }

wxBitmap makeScreenBitmap(const wxImage& image, int scale) {
    if (!image.IsOk()) return wxBitmap();
    wxBitmap bitmap(image);
    bitmap.SetScaleFactor(scale);
    // Drawing the bitmap once makes the toolkit convert it into its screen form and keep that,
    // so that the paints that follow only copy.
    static wxBitmap* target = new wxBitmap(1, 1);
    // A bitmap can be selected into only one memory context at a time. Sharing the target works
    // because calls come one after another on the GUI thread and dc lets go of it on return.
    wxMemoryDC dc(*target);
    dc.DrawBitmap(bitmap, 0, 0, false);
    return bitmap;
}

wxBitmap makeScreenBitmap(int width, int height, int scale) {
    wxBitmap bitmap;
    // A bitmap cannot have a side of zero, so an empty area still gets one pixel.
    bitmap.CreateWithDIPSize(wxSize(std::max(width, 1), std::max(height, 1)), scale);
    return bitmap;
}

wxSize logicalSize(const wxBitmap& bitmap) {
    const wxSize size = bitmap.GetLogicalSize();
    return wxSize(std::max(size.GetWidth(), 0), std::max(size.GetHeight(), 0));
}

void clear(wxDC& dc, const wxColour& colour) {
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
}

void fillRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    if (rect.width <= 0 || rect.height <= 0) return;
    SavedTools saved(dc);
    // Without a pen, the fill alone covers exactly width x height, with no border in the previous
    // pen's colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(rect);
}

void outlineRect(wxDC& dc, const wxRect& rect, const wxColour& colour) {
    if (rect.width <= 0 || rect.height <= 0) return;
    // Four filled lines: a pen on pixel edges would smear the outline over two rows.
    fillRect(dc, wxRect(rect.x, rect.y, rect.width, 1), colour);
    // GetBottom and GetRight name the last row and column inside the rectangle: y 10 with height 5
    // gives 14.
    fillRect(dc, wxRect(rect.x, rect.GetBottom(), rect.width, 1), colour);
    fillRect(dc, wxRect(rect.x, rect.y, 1, rect.height), colour);
    fillRect(dc, wxRect(rect.GetRight(), rect.y, 1, rect.height), colour);
}

void drawBitmap(wxDC& dc, const wxBitmap& bitmap, int x, int y, bool useMask) {
    if (bitmap.IsOk()) dc.DrawBitmap(bitmap, x, y, useMask);
}

void drawBitmapPart(wxDC& dc, const wxBitmap& bitmap, const wxRect& source, int x, int y) {
    if (!bitmap.IsOk() || source.width <= 0 || source.height <= 0) return;
    wxDCClipper clip(dc, wxRect(x, y, source.width, source.height));
    // The whole bitmap is shifted so that the part's corner lands on (x, y), and the clip hides
    // the rest. With source.x 30 and x 10 it starts at -20, which puts its column 30 at 10.
    dc.DrawBitmap(bitmap, x - source.x, y - source.y, false);
}

wxFont makeFont(const char* family, int points, int style) {
    // Pango asks fontconfig, which answers a missing family with its sans-serif substitute.
    wxFontInfo info(points);
    info.Family(wxFONTFAMILY_SWISS).FaceName(family).Bold((style & kBold) != 0).Italic((style & kItalic) != 0);
    return wxFont(info);
}

void drawText(wxDC& dc, const wxString& text, const wxFont& font, double x, double y, const wxColour& colour) {
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The casts cut towards zero, so text asked for at 12.9 starts at 12.
    dc.DrawText(text, int(x), int(y));
}

wxSize measureText(wxDC& dc, const wxString& text, const wxFont& font, const wxSize& layout) {
    wxCoord width = 0, height = 0;
    // The font is passed along rather than set, so the context keeps its own.
    dc.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return wxSize(std::min<int>(width, layout.GetWidth()), std::min<int>(height, layout.GetHeight()));
}

}  // namespace gfx
