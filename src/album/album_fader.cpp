/*
 * Cross-fades two views by copying both into plain byte arrays once, then mixing them into one
 * reused bitmap for each frame. The constructor that takes a painter renders both views and
 * delegates to the one that takes bitmaps, so the buffers are set up in one place. After that a
 * step needs no painter.
 */
#include "album/album_fader.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/rawbmp.h>

#include <cstring>

#include "album/album_painter.h"

namespace album {

namespace {

constexpr int kBytesPerPixel = 3;

}  // namespace

AlbumFader::AlbumFader(AlbumPainter& painter, int width, int height, int32_t fromPosition, int32_t toPosition,
                       int scale)
    : AlbumFader(paintedView(painter, width, height, fromPosition, scale),
                 paintedView(painter, width, height, toPosition, scale)) {}

AlbumFader::AlbumFader(const wxBitmap& startView, const wxBitmap& endView)
    : width_(startView.GetWidth()),
      height_(startView.GetHeight()),
      start_(pixelsOf(startView)),
      end_(pixelsOf(endView)),
      work_(width_, height_, 24) {
    // Width and height are already device pixels; the scale factor makes the bitmap draw at the
    // views' logical size.
    work_.SetScaleFactor(startView.GetScaleFactor());
}

wxBitmap AlbumFader::paintedView(AlbumPainter& painter, int width, int height, int32_t position, int scale) {
    wxBitmap view;
    view.CreateWithDIPSize(wxSize(width, height), scale, 24);
    wxMemoryDC memory(view);
    painter.paintRange(memory, 0, height, position);
    // The bitmap has to leave the DC before its pixels are read.
    memory.SelectObject(wxNullBitmap);
    return view;
}

std::vector<uint8_t> AlbumFader::pixelsOf(const wxBitmap& view) {
    wxImage image = view.ConvertToImage();
    const uint8_t* data = image.GetData();
    return std::vector<uint8_t>(data, data + size_t(image.GetWidth()) * size_t(image.GetHeight()) * kBytesPerPixel);
}

void AlbumFader::step(wxDC& dc, int step) {
    blendInto(work_, step);
    dc.DrawBitmap(work_, 0, 0, false);
}

void AlbumFader::blendInto(wxBitmap& bitmap, int step) const {
    const size_t bytes = size_t(width_) * size_t(height_) * kBytesPerPixel;
    if (start_.size() != bytes || end_.size() != bytes) return;  // views of different sizes
    wxNativePixelData data(bitmap);
    if (!data) return;
    wxNativePixelData::Iterator row(data);
    const size_t rowBytes = size_t(width_) * kBytesPerPixel;
    for (int y = 0; y < height_; ++y) {
        // The bitmap's rows are packed red, green, blue like the painted pixels; the loop is
        // plain enough for the compiler to run it on 16-bit vector lanes.
        auto* out = reinterpret_cast<uint8_t*>(row.m_ptr);
        const uint8_t* from = &start_[size_t(y) * rowBytes];
        const uint8_t* to = &end_[size_t(y) * rowBytes];
        // At step 3, bytes 100 and 200 give (1300 + 600) >> 4 = 118. The sum is at most 255 * 16 =
        // 4080.
        for (size_t i = 0; i < rowBytes; ++i) out[i] = blend(from[i], to[i], step);
        // OffsetY follows the bitmap's own row stride, which may include padding, while the source
        // arrays are tightly packed.
        row.OffsetY(data, 1);
    }
}

}  // namespace album
