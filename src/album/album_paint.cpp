#include <wx/dcclient.h>
#include <wx/region.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "album/album_cache.h"
#include "album/album_canvas.h"
#include "album/album_prefetch.h"
#include "album/album_render.h"
#include "album/album_scrollbar.h"
#include "gfx/drawing.h"

namespace {

// The header's reference row lies this far below the group's top.
constexpr int kHeaderOffset = 10;
// Rows of a thumbnail's shadow and frame that reach above and below its box.
constexpr int kRowOverhang = 8;
// What the cell width leaves of a context's width: the scrollbar column and the left margin.
constexpr int kCellWidthMargin = AlbumCanvas::kScrollbarWidth + int(AlbumGroup::kLeftMargin);
// Thumbnails this far above or below the window stay when the content moves: the prefetch
// thread prepares the row just beyond either edge, and the largest row is 252 pixels high.
constexpr int64_t kKeepMargin = 512;

// The item indices [begin, end) of the rows of a group that reach into content rows [top, bottom).
std::pair<uint32_t, uint32_t> itemsWithin(const AlbumGroup& group, int64_t top, int64_t bottom) {
    const int64_t grid = int64_t(group.top) + group.headerHeight, rowHeight = std::max(group.rowHeight, 1);
    const int64_t rows = group.rows();
    const int64_t first = std::clamp<int64_t>((top - grid) / rowHeight, 0, rows);
    const int64_t end = std::clamp<int64_t>((bottom - grid + rowHeight - 1) / rowHeight, first, rows);
    const uint64_t count = group.items.size();
    return {uint32_t(std::min<uint64_t>(uint64_t(first) * group.columns, count)),
            uint32_t(std::min<uint64_t>(uint64_t(end) * group.columns, count))};
}

// A group's header and the visible items of its grid, into a strip whose row 0 is window row
// clipTop. While scrolling, the row about to come into view is asked of the prefetch thread:
// above when the strip is at the window's top (scrolling up uncovers the top), else below.
void paintGroupContents(StripBuffer& strip, AlbumGroup& group, int groupTop, int clipTop, int clipBottom,
                        bool atWindowTop, bool scrolling) {
    const int stripRows = clipBottom - clipTop;
    auto rowTop = [&](uint32_t i) {
        return int(i / group.columns) * group.rowHeight + group.headerHeight + groupTop - clipTop;
    };
    auto above = [&](uint32_t i) { return int(group.thumbHeight) + rowTop(i) + kRowOverhang <= 0; };
    auto visible = [&](uint32_t i) { return !above(i) && rowTop(i) - kRowOverhang < stripRows; };
    if (groupTop <= clipBottom && groupTop + group.headerHeight >= clipTop)
        drawHeader(strip, group, groupTop - clipTop + kHeaderOffset);
    const uint32_t count = uint32_t(group.items.size());
    uint32_t index = 0;
    if (groupTop + group.headerHeight <= clipBottom) {
        // Stops at the first row not above the strip even when the strip lies in the gap below
        // it, so that the prefetch asks for the rows on either side of the strip.
        while (index < count && above(index)) index += group.columns;
        if (index < count && visible(index)) ensureThumbnail(group, *group.items[index]);
        // Past the end when every row is above the strip: then the row above is the last one.
        const uint32_t firstDrawn = std::min(index, count);
        if (scrolling && atWindowTop && firstDrawn > 0)
            AlbumPrefetch::instance().requestPrefetch(true, int32_t(firstDrawn - 1), &group);
        for (; index < count && visible(index); ++index) {
            ensureThumbnail(group, *group.items[index]);
            drawItem(group, *group.items[index], strip, groupTop - clipTop);
        }
    }
    if (scrolling && !atWindowTop && index < count)
        AlbumPrefetch::instance().requestPrefetch(false, int32_t(index), &group);
}

}  // namespace

void AlbumCanvas::bindPaintingEvents() {
    // Painting covers every pixel itself: neither the toolkit nor an erase event clears first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &AlbumCanvas::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void AlbumCanvas::Refresh(bool eraseBackground, const wxRect* rect) {
    bufferValid_ = false;
    wxWindow::Refresh(eraseBackground, rect);
}

void AlbumCanvas::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    drawScrollbar(dc, false);
    if (!prepareContentBuffers()) {
        for (wxRegionIterator rect(GetUpdateRegion()); rect; ++rect)
            paintContent(dc, rect.GetY(), rect.GetY() + rect.GetHeight(), scrollPosition_);
        return;
    }
    if (!bufferValid_ || bufferPosition_ != scrollPosition_) paintContentBuffer();
    const wxRect content(0, 0, contentBuffer_.GetWidth() - kScrollbarWidth, contentBuffer_.GetHeight());
    wxDCClipper clip(dc, content);
    dc.DrawBitmap(contentBuffer_, 0, 0);
}

bool AlbumCanvas::prepareContentBuffers() {
    // As wide as the window, so that strips and cells are laid out as on the window itself;
    // the scrollbar column of the buffers stays unused.
    const wxSize size = GetClientSize();
    const int width = size.GetWidth(), height = size.GetHeight();
    if (width <= kScrollbarWidth || height <= 0) return false;
    if (!contentBuffer_.IsOk() || contentBuffer_.GetWidth() != width || contentBuffer_.GetHeight() != height) {
        contentBuffer_ = gfx::makeScreenBitmap(width, height);
        spareBuffer_ = gfx::makeScreenBitmap(width, height);
        bufferValid_ = false;
    }
    return true;
}

void AlbumCanvas::paintContentBuffer() {
    releaseAwayFromWindow();
    wxMemoryDC buffer(contentBuffer_);
    paintContent(buffer, 0, contentBuffer_.GetHeight(), scrollPosition_);
    bufferPosition_ = scrollPosition_;
    bufferValid_ = true;
}

void AlbumCanvas::paintRange(wxDC& dc, int top, int bottom, int position) {
    drawScrollbar(dc, (scrollMode_ & kScrollingBit) != 0);
    paintContent(dc, top, bottom, position);
}

void AlbumCanvas::paintContent(wxDC& dc, int top, int bottom, int position, bool keepWindow) {
    const bool scrolling = (scrollMode_ & kScrollingBit) != 0;
    if (position == -1) position = scrollPosition_;
    // Content rows, compared unsigned as the layout is.
    const uint32_t contentTop = uint32_t(top + position), contentBottom = uint32_t(bottom + position);
    if (!scrolling) {
        if (keepWindow)
            releaseGroupsOutside(uint32_t(position), uint32_t(windowHeight() + position));
        else
            releaseGroupsOutside(contentTop, contentBottom);
    }
    uint32_t y = 0;
    auto group = groups_.begin();
    for (; group != groups_.end() && y + uint32_t((*group)->height) < contentTop; ++group)
        y += uint32_t((*group)->height);
    for (; group != groups_.end() && contentBottom > y; ++group) {
        paintGroup(dc, **group, position, top, bottom);
        y += uint32_t((*group)->height);
    }
    for (; group != groups_.end(); ++group) y += uint32_t((*group)->height);
    if (y <= contentBottom) fillBelow(dc, int(y) - position, notice_);
}

void AlbumCanvas::releaseGroupsOutside(uint32_t contentTop, uint32_t contentBottom) {
    uint32_t y = 0;
    for (auto& group : groups_) {
        const uint32_t height = uint32_t(group->height);
        if (y + height < contentTop || contentBottom <= y) releaseThumbnails(*group);
        y += height;
    }
}

void AlbumCanvas::releaseAwayFromWindow() {
    const int64_t top = int64_t(scrollPosition_) - kKeepMargin;
    const int64_t bottom = int64_t(scrollPosition_) + windowHeight() + kKeepMargin;
    for (auto& group : groups_) {
        if (!group->thumbnailsLoaded) continue;
        if (group->bottom() <= top || group->top >= bottom) {
            releaseThumbnails(*group);
            continue;
        }
        const auto [begin, end] = itemsWithin(*group, top, bottom);
        releaseThumbnailsOutside(*group, begin, end);
    }
}

void AlbumCanvas::paintGroup(wxDC& dc, AlbumGroup& group, int position, int top, int bottom) {
    const wxSize size = dc.GetSize();
    group.cellWidth = uint32_t(std::max(size.GetWidth() - kCellWidthMargin, 0)) / group.columns;
    const int groupTop = group.top - position, groupBottom = groupTop + group.height;
    if (groupBottom < top || groupTop > bottom) return;
    markThumbnailsLoaded(group);
    const int clipTop = std::max(groupTop, top), clipBottom = std::min(groupBottom, bottom);
    if (clipBottom <= clipTop) return;
    StripBuffer strip(dc, size.GetWidth() - kScrollbarWidth, clipTop, clipBottom, group);
    paintGroupContents(strip, group, groupTop, clipTop, clipBottom, top == 0, (scrollMode_ & kScrollingBit) != 0);
    strip.finish();
}

void AlbumCanvas::drawScrollbar(wxDC& dc, bool skipIfUnchanged) {
    const wxSize size = GetSize();
    const int height = size.GetHeight();
    const int mark = album_scrollbar::markPosition(height, totalHeight_, scrollPosition_);
    const int knob = album_scrollbar::knobPosition(height, knobDelta_);
    const bool unchanged = height == scrollbarDrawn_.height && knob == scrollbarDrawn_.knob &&
                           mark == scrollbarDrawn_.mark && scrollbarBitmap_.IsOk();
    if (skipIfUnchanged && unchanged) return;
    if (height <= 0) return;
    if (!unchanged) {
        scrollbarDrawn_ = {height, knob, mark};
        scrollbarBitmap_ =
            wxBitmap(album_scrollbar::composeScrollbar(album_scrollbar::stripImage(), height, mark, knob));
    }
    gfx::drawBitmap(dc, scrollbarBitmap_, size.GetWidth() - kScrollbarWidth, 0);
}

void AlbumCanvas::scrollBy(int delta) {
    const int32_t old = scrollPosition_;
    setScrollPosition(int64_t(old) + delta);
    if (scrollPosition_ == old) return;
    // Also while scrolling: a held key or knob would otherwise keep every thumbnail it passed.
    releaseAwayFromWindow();
    if (!moveContentBuffer(old)) bufferValid_ = false;
    // The content buffer holds the moved rows and the new strip: the paint only copies it. The
    // whole window is invalidated, because GTK repaints it all anyway and a partial update
    // region makes that copy several times slower.
    wxWindow::Refresh(false);
}

bool AlbumCanvas::moveContentBuffer(int32_t oldPosition) {
    if (!bufferValid_ || bufferPosition_ != oldPosition || !prepareContentBuffers() || !bufferValid_) return false;
    const int height = contentBuffer_.GetHeight(), shift = oldPosition - scrollPosition_;
    if (std::abs(shift) >= height) return false;
    {
        wxMemoryDC to(spareBuffer_);
        to.DrawBitmap(contentBuffer_, 0, shift);
        // Scrolling down uncovers rows at the bottom, scrolling up at the top.
        // The strip's paint keeps every group still on the window: the moved rows show them.
        if (shift < 0)
            paintContent(to, height + shift, height, scrollPosition_, true);
        else
            paintContent(to, 0, shift, scrollPosition_, true);
    }
    std::swap(contentBuffer_, spareBuffer_);
    bufferPosition_ = scrollPosition_;
    return true;
}
