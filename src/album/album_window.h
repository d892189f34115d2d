#pragma once

#include <wx/gdicmn.h>

#include <cstdint>

namespace album {

// The window that shows the album view (the canvas), as the parts it is made of see it: its
// size, and what they ask of it when the content moves.
class AlbumWindow {
public:
    virtual wxSize windowSize() const = 0;
    // Device pixels per logical pixel of the window's screen.
    virtual int deviceScale() const = 0;
    // The content moved from oldPosition to the scroller's position: the window's pixels follow,
    // and the strip they uncover is painted. The scrollbar column is left as it is.
    virtual void contentMoved(int32_t oldPosition) = 0;
    // Draws the scrollbar column again when its knob or mark moved.
    virtual void redrawScrollbar() = 0;
    // Shows the cross-fade from the view at scroll position `from` to the view at `to`.
    virtual void showFade(int32_t from, int32_t to) = 0;
    // The content is at a new place, reached without moving through the places between: all of
    // it is painted anew.
    virtual void contentJumped() = 0;

protected:
    ~AlbumWindow() = default;
};

}  // namespace album
