#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/region.h>
#include <wx/string.h>

#include <cstdint>

namespace album {

class AlbumGroup;
class AlbumLayout;
class AlbumScroller;
class AlbumWindow;

// Draws the album view: each group's visible rows through one off-screen strip, the area below
// the last group, and the scrollbar column. Painting also decides which thumbnails stay in
// memory: outside scrolling only the groups it touches keep theirs, and whenever the content
// moves the rows far from the window let theirs go.
//
// The window's content left of the scrollbar column is kept in a buffer: scrolling moves its
// rows and paints only the uncovered strip, and the paint copies it to the window, because GTK
// repaints the whole window after every scroll. A spare buffer takes the moved rows.
class AlbumPainter {
public:
    AlbumPainter(AlbumLayout& layout, const AlbumScroller& scroller, const AlbumWindow& window);

    // The paint handler's work: the scrollbar column, then the content from the buffer, or the
    // rectangles of the update region without one.
    void paint(wxDC& dc, const wxRegion& update);
    // Paints window rows [top, bottom) as they look at scroll position `position`, -1 meaning
    // the current one; the fader paints into memory with it.
    void paintRange(wxDC& dc, int top, int bottom, int position = -1);
    // paintRange without the scrollbar column. Outside scrolling it releases the groups outside
    // the painted rows, or with keepWindow only those outside the whole window (the uncovered
    // strip of a scroll, whose other rows still show the groups above or below it).
    void paintContent(wxDC& dc, int top, int bottom, int position, bool keepWindow = false);
    // One group's visible rows of [top, bottom) through one off-screen strip; sets its cell
    // width for the context's width and marks its thumbnails as kept.
    void paintGroup(wxDC& dc, AlbumGroup& group, int position, int top, int bottom);
    // The scrollbar column; with skipIfUnchanged nothing is drawn when the window height, the
    // knob and the mark are those of the last drawing.
    void drawScrollbar(wxDC& dc, bool skipIfUnchanged);

    // The content moved from oldPosition to the scroller's: the buffer's rows move with it and
    // the uncovered strip is painted into it, or the next paint paints it all.
    void contentMoved(int32_t oldPosition);
    // The next paint draws the content anew instead of copying the buffer.
    void invalidate() { bufferValid_ = false; }
    // Releases the thumbnails of every group outside content rows [contentTop, contentBottom).
    void releaseGroupsOutside(uint32_t contentTop, uint32_t contentBottom);
    // Releases the thumbnails of every row farther from the window than the prefetch margin,
    // whatever the scroll mode: each move of the content and each full paint come here.
    void releaseAwayFromWindow();

    // What the last paint put on the window left of the scrollbar column, as the window keeps it.
    const wxBitmap& contentBuffer() const { return contentBuffer_; }
    // A text written in the empty part of the view below the groups; empty for none.
    void setNotice(const wxString& notice) { notice_ = notice; }
    const wxString& notice() const { return notice_; }
    // Whether the buffer holds the content at this scroll position.
    bool showsPosition(int32_t position) const { return bufferValid_ && bufferPosition_ == position; }

private:
    bool prepareContentBuffers();
    void paintContentBuffer();
    bool moveContentBuffer(int32_t oldPosition);
    int32_t windowHeight() const;

    AlbumLayout& layout_;
    const AlbumScroller& scroller_;
    const AlbumWindow& window_;
    wxBitmap contentBuffer_;
    wxBitmap spareBuffer_;
    int32_t bufferPosition_ = 0;
    bool bufferValid_ = false;
    wxBitmap scrollbarBitmap_;  // the column of the last composition
    // Window height, knob and mark of the last scrollbar drawing.
    struct ScrollbarDrawn {
        int height = -1;
        int knob = 0;
        int mark = 0;
    };
    ScrollbarDrawn scrollbarDrawn_;
    wxString notice_;
};

}  // namespace album
