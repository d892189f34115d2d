#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <cstdint>
#include <vector>

namespace album {

class AlbumPainter;

// The cross-fade of a long jump: the view at the current scroll position and at the target
// are painted into memory once, then blended into a bitmap frame by frame.
class AlbumFader {
public:
    // The frames of a fade are steps 1, 3, ... 15 of sixteen.
    static constexpr int kFirstStep = 1;
    static constexpr int kLastStep = 15;
    static constexpr int kStepIncrement = 2;

    // Paints width x height window pixels of the album view at both scroll positions, at scale
    // device pixels per logical pixel.
    AlbumFader(AlbumPainter& painter, int width, int height, int32_t fromPosition, int32_t toPosition, int scale = 1);
    // Fades between two views of the same size.
    AlbumFader(const wxBitmap& startView, const wxBitmap& endView);
    virtual ~AlbumFader() = default;

    // Draws the blend step/16 of the way from the start view to the end view at (0, 0).
    virtual void step(wxDC& dc, int step);

    // One byte of a blend: (16 start + step (end - start)) / 16.
    static uint8_t blend(uint8_t start, uint8_t end, int step) {
        return uint8_t((start * (16 - step) + end * step) >> 4);
    }

private:
    static wxBitmap paintedView(AlbumPainter& painter, int width, int height, int32_t position, int scale);
    static std::vector<uint8_t> pixelsOf(const wxBitmap& view);
    void blendInto(wxBitmap& bitmap, int step) const;

    int width_;   // in device pixels
    int height_;
    std::vector<uint8_t> start_;  // red, green, blue; rows of width x 3 bytes
    std::vector<uint8_t> end_;
    wxBitmap work_;
};

}  // namespace album
