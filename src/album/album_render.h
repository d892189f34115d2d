#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <memory>

#include "common/pixel_buffer.h"

namespace album {

class AlbumGroup;
struct AlbumItem;

// Drawing the pieces of the album view: headers, thumbnails with their shadows, tag marks and
// selection frames, through one off-screen strip per group. GUI thread, except scaleThumbnail.
namespace album_colours {
inline const wxColour kHeaderBand(180, 190, 225);
inline const wxColour kHeaderText(4, 4, 90);
inline const wxColour kSelectionOuter(150, 70, 70);
inline const wxColour kSelectionMiddle(250, 50, 50);
inline const wxColour kSelectionInner(250, 110, 110);
}  // namespace album_colours

// Any thread, with thumbnailMutex held: scales the entry's raw thumbnail to the drawn size (in
// logical pixels) times scale into the item's scaled pixels and frees the raw thumbnail.
void scaleThumbnail(AlbumItem& item, const wxSize& drawn, int scale);
// GUI thread, with thumbnailMutex held: the item's screen bitmap and drawn size from its scaled
// pixels (made at `scale` device pixels per logical pixel), which are freed.
void makeDeviceBitmap(AlbumItem& item, int scale);

// The drop shadow of a W x H thumb box: (W + 16) x (H + 16) pixels, blue-green-red, a black box
// over columns and rows 9 to W + 7 on the canvas colour, blurred; at `scale` device pixels per
// logical pixel every length (the blur's too) is that many times longer.
std::unique_ptr<common::PixelBuffer> makeShadowPicture(uint32_t boxWidth, uint32_t boxHeight, int scale = 1);

// Where an unselected item's picture has its top-left corner, in strip coordinates, for a strip
// whose row `origin` is the group's top.
wxPoint itemPicturePosition(const AlbumGroup& group, const AlbumItem& item, int origin);

// The off-screen picture of the visible rows [top, bottom) of one group, width pixels wide,
// cleared to the canvas colour; finish() copies it onto the target at (0, top).
class StripBuffer {
public:
    StripBuffer(wxDC& target, int width, int top, int bottom, AlbumGroup& group);
    ~StripBuffer();
    StripBuffer(const StripBuffer&) = delete;
    StripBuffer& operator=(const StripBuffer&) = delete;

    wxDC& dc() { return dc_; }
    int width() const { return width_; }
    int height() const { return bottom_ - top_; }
    int top() const { return top_; }
    AlbumGroup& group() const { return group_; }
    // Copies the strip onto the target; later calls do nothing.
    void finish();

private:
    wxDC& target_;
    int width_, top_, bottom_;
    AlbumGroup& group_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    bool finished_ = false;
};

// One thumbnail with its shadow, tag mark and selection frame; nothing for an item without a
// bitmap. origin is the strip row of the group's top.
void drawItem(AlbumGroup& group, AlbumItem& item, StripBuffer& strip, int origin);
// The header band with the album's name, date range and path; y is the band's reference row.
void drawHeader(StripBuffer& strip, AlbumGroup& group, int y);
// Clears the window left of the scrollbar column from row y down, and writes the notice there,
// if any, in lines that fit the width.
void fillBelow(wxDC& dc, int y, const wxString& notice);

}  // namespace album
