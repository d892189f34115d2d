#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/window.h>

#include <cstdint>

#include "common/pixel_buffer.h"

// The drawing layer of the views: pixel rows in memory, bilinear scaling, screen bitmaps and
// the few drawing operations the views need, on wxWidgets (Cairo underneath on GTK).
// Everything that makes or draws a wxBitmap runs on the GUI thread; the functions that only
// read and write pixel memory (wrapRows, scaleBilinear) run on any thread.
namespace gfx {

enum class PixelOrder { BlueGreenRed, RedGreenBlue };

// Rows of 3-byte pixels that someone else owns, seen as a picture without copying them.
struct PixelRows {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next
    const uint8_t* pixels = nullptr;
    PixelOrder order = PixelOrder::BlueGreenRed;

    bool empty() const { return width <= 0 || height <= 0 || !pixels; }
};

PixelRows wrapRows(const common::PixelBuffer& buffer, PixelOrder order = PixelOrder::BlueGreenRed);
PixelRows wrapRows(const wxImage& image);

// The rows scaled to width x height with bilinear interpolation between the four source pixels
// nearest to each target pixel's centre, as a red-green-blue image. Any thread.
wxImage scaleBilinear(const PixelRows& source, int width, int height);
// The rows copied unscaled into a red-green-blue image. Any thread.
wxImage copyToImage(const PixelRows& source);

// Device pixels per logical pixel of the window's screen: 2 on a high-density screen
// (GDK_SCALE=2), where layout and events stay in logical pixels and bitmaps are made at device
// pixels to be drawn sharp. At least 1. GUI thread.
int deviceScale(const wxWindow& window);
// Of a device context: 2 for a window or a bitmap of a high-density screen.
int deviceScale(const wxDC& dc);

// A bitmap in the form the screen draws from: converted once here, so that drawing it later
// only copies pixels. An image made at `scale` device pixels per logical pixel draws at its
// size divided by scale. GUI thread.
wxBitmap makeScreenBitmap(const wxImage& image, int scale = 1);
// An empty screen bitmap of width x height logical pixels at scale device pixels each, for
// drawing off-screen: a context on it draws in logical pixels at device resolution. GUI thread.
wxBitmap makeScreenBitmap(int width, int height, int scale = 1);
// A bitmap's size in logical pixels.
wxSize logicalSize(const wxBitmap& bitmap);

// Drawing on a device context: integer pixel rectangles, exact to the pixel.
void clear(wxDC& dc, const wxColour& colour);
void fillRect(wxDC& dc, const wxRect& rect, const wxColour& colour);
// A 1-pixel outline along the inside of the rectangle.
void outlineRect(wxDC& dc, const wxRect& rect, const wxColour& colour);
// With useMask, the pixels of the bitmap's mask colour leave what is under them.
void drawBitmap(wxDC& dc, const wxBitmap& bitmap, int x, int y, bool useMask = false);
// The part source of the bitmap, unscaled, with its top-left corner at (x, y).
void drawBitmapPart(wxDC& dc, const wxBitmap& bitmap, const wxRect& source, int x, int y);

enum FontStyle { kRegular = 0, kBold = 1, kItalic = 2 };
// The family asked for; fontconfig gives its sans-serif substitute when the family is missing.
wxFont makeFont(const char* family, int points, int style);
// Text with its layout box's top-left corner at (x, y), anti-aliased.
void drawText(wxDC& dc, const wxString& text, const wxFont& font, double x, double y, const wxColour& colour);
// The text's bounding box, clipped to a layout box of the given size.
wxSize measureText(wxDC& dc, const wxString& text, const wxFont& font, const wxSize& layout);

}  // namespace gfx
