#pragma once

#include <wx/image.h>

#include <cstdint>

namespace album {

// The scrollbar column of the album view, composed from the slices of the strip picture
// vista3.gif: caps, track rows, a mark that shows the scroll position and a knob that rests
// in the middle of the track and follows a drag.
namespace album_scrollbar {

constexpr int kWidth = 24;
// Rows of the caps together: what the track leaves of the window.
constexpr int kCapRows = 84;

// The strip picture, loaded on first use; invalid when the file cannot be read.
const wxImage& stripImage();

// The mark's row in the track: proportional to the scroll position, 0 when all content fits.
int markPosition(int height, int32_t totalHeight, int32_t scrollPosition);
// The knob's position: the middle of the track moved by the drag, kept inside the track.
int knobPosition(int height, int32_t knobDelta);

// The 24 x height column for a mark and a knob position, red-green-blue. Without a valid strip
// it is the canvas colour; a window too low for the caps shows what fits, from the top.
wxImage composeScrollbar(const wxImage& strip, int height, int mark, int knob);

}  // namespace album_scrollbar

}  // namespace album
