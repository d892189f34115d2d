// What a paint of the album view draws, and which thumbnails stay in memory for it.

#include "album/album_painter.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "album/album_cache.h"
#include "album/album_layout.h"
#include "album/album_prefetch.h"
#include "album/album_render.h"
#include "album/album_scrollbar.h"
#include "album/album_scroller.h"
#include "album/album_window.h"
#include "gfx/drawing.h"

namespace album {

namespace {

// The header's reference row lies this far below the group's top.
constexpr int kHeaderOffset = 10;
// Rows of a thumbnail's shadow and frame that reach above and below its box.
constexpr int kRowOverhang = 8;
// What the cell width leaves of a context's width: the scrollbar column and the left margin.
constexpr int kCellWidthMargin = album_scrollbar::kWidth + int(AlbumGroup::kLeftMargin);
// Thumbnails this far above or below the window stay when the content moves: the prefetch
// thread prepares the row just beyond either edge, and the largest row is 252 pixels high.
constexpr int64_t kKeepMargin = 512;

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

AlbumPainter::AlbumPainter(AlbumLayout& layout, const AlbumScroller& scroller, const AlbumWindow& window)
    : layout_(layout), scroller_(scroller), window_(window) {}

int32_t AlbumPainter::windowHeight() const { return window_.windowSize().GetHeight(); }

void AlbumPainter::paint(wxDC& dc, const wxRegion& update) {
    // The window may have moved to a screen of another density.
    layout_.setDeviceScale(window_.deviceScale());
    drawScrollbar(dc, false);
    if (!prepareContentBuffers()) {
        for (wxRegionIterator rect(update); rect; ++rect)
            paintContent(dc, rect.GetY(), rect.GetY() + rect.GetHeight(), scroller_.position());
        return;
    }
    if (!showsPosition(scroller_.position())) paintContentBuffer();
    const wxSize buffer = gfx::logicalSize(contentBuffer_);
    const wxRect content(0, 0, buffer.GetWidth() - album_scrollbar::kWidth, buffer.GetHeight());
    wxDCClipper clip(dc, content);
    dc.DrawBitmap(contentBuffer_, 0, 0);
    // The sharp thumbnails this paint found missing.
    AlbumPrefetch::instance().wakeForSharp();
}

bool AlbumPainter::prepareContentBuffers() {
    // As wide as the window, so that strips and cells are laid out as on the window itself;
    // the scrollbar column of the buffers stays unused.
    // At the screen's density: the paint copies them to the window pixel for pixel.
    const wxSize size = window_.windowSize();
    const int width = size.GetWidth(), height = size.GetHeight(), scale = window_.deviceScale();
    if (width <= album_scrollbar::kWidth || height <= 0) return false;
    if (!contentBuffer_.IsOk() || gfx::logicalSize(contentBuffer_) != size ||
        int(contentBuffer_.GetScaleFactor()) != scale) {
        contentBuffer_ = gfx::makeScreenBitmap(width, height, scale);
        spareBuffer_ = gfx::makeScreenBitmap(width, height, scale);
        bufferValid_ = false;
    }
    return true;
}

void AlbumPainter::paintContentBuffer() {
    releaseAwayFromWindow();
    wxMemoryDC buffer(contentBuffer_);
    paintContent(buffer, 0, gfx::logicalSize(contentBuffer_).GetHeight(), scroller_.position());
    bufferPosition_ = scroller_.position();
    bufferValid_ = true;
}

void AlbumPainter::paintRange(wxDC& dc, int top, int bottom, int position) {
    drawScrollbar(dc, scroller_.scrolling());
    paintContent(dc, top, bottom, position);
}

void AlbumPainter::paintContent(wxDC& dc, int top, int bottom, int position, bool keepWindow) {
    if (position == -1) position = scroller_.position();
    // Content rows, compared unsigned as the layout is.
    const uint32_t contentTop = uint32_t(top + position), contentBottom = uint32_t(bottom + position);
    if (!scroller_.scrolling()) {
        if (keepWindow)
            releaseGroupsOutside(uint32_t(position), uint32_t(windowHeight() + position));
        else
            releaseGroupsOutside(contentTop, contentBottom);
    }
    const auto& groups = layout_.groups();
    uint32_t y = 0;
    auto group = groups.begin();
    for (; group != groups.end() && y + uint32_t((*group)->height) < contentTop; ++group)
        y += uint32_t((*group)->height);
    for (; group != groups.end() && contentBottom > y; ++group) {
        paintGroup(dc, **group, position, top, bottom);
        y += uint32_t((*group)->height);
    }
    for (; group != groups.end(); ++group) y += uint32_t((*group)->height);
    if (y <= contentBottom) fillBelow(dc, int(y) - position, notice_);
}

void AlbumPainter::releaseGroupsOutside(uint32_t contentTop, uint32_t contentBottom) {
    uint32_t y = 0;
    for (auto& group : layout_.groups()) {
        const uint32_t height = uint32_t(group->height);
        if (y + height < contentTop || contentBottom <= y) releaseThumbnails(*group);
        y += height;
    }
}

void AlbumPainter::releaseAwayFromWindow() {
    const int64_t top = int64_t(scroller_.position()) - kKeepMargin;
    const int64_t bottom = int64_t(scroller_.position()) + windowHeight() + kKeepMargin;
    for (auto& group : layout_.groups()) {
        if (!group->thumbnailsLoaded) continue;
        if (group->bottom() <= top || group->top >= bottom) {
            releaseThumbnails(*group);
            continue;
        }
        const auto [begin, end] = group->itemsWithin(top, bottom);
        releaseThumbnailsOutside(*group, begin, end);
    }
}

void AlbumPainter::paintGroup(wxDC& dc, AlbumGroup& group, int position, int top, int bottom) {
    const wxSize size = dc.GetSize();
    group.cellWidth = uint32_t(std::max(size.GetWidth() - kCellWidthMargin, 0)) / group.columns;
    const int groupTop = group.top - position, groupBottom = groupTop + group.height;
    if (groupBottom < top || groupTop > bottom) return;
    markThumbnailsLoaded(group);
    const int clipTop = std::max(groupTop, top), clipBottom = std::min(groupBottom, bottom);
    if (clipBottom <= clipTop) return;
    StripBuffer strip(dc, size.GetWidth() - album_scrollbar::kWidth, clipTop, clipBottom, group);
    paintGroupContents(strip, group, groupTop, clipTop, clipBottom, top == 0, scroller_.scrolling());
    strip.finish();
}

void AlbumPainter::drawScrollbar(wxDC& dc, bool skipIfUnchanged) {
    const wxSize size = window_.windowSize();
    const int height = size.GetHeight();
    const int mark = album_scrollbar::markPosition(height, layout_.totalHeight(), scroller_.position());
    const int knob = album_scrollbar::knobPosition(height, scroller_.knobDelta());
    const bool unchanged = height == scrollbarDrawn_.height && knob == scrollbarDrawn_.knob &&
                           mark == scrollbarDrawn_.mark && scrollbarBitmap_.IsOk();
    if (skipIfUnchanged && unchanged) return;
    if (height <= 0) return;
    if (!unchanged) {
        scrollbarDrawn_ = {height, knob, mark};
        scrollbarBitmap_ =
            wxBitmap(album_scrollbar::composeScrollbar(album_scrollbar::stripImage(), height, mark, knob));
    }
    gfx::drawBitmap(dc, scrollbarBitmap_, size.GetWidth() - album_scrollbar::kWidth, 0);
}

void AlbumPainter::contentMoved(int32_t oldPosition) {
    // Also while scrolling: a held key or knob would otherwise keep every thumbnail it passed.
    releaseAwayFromWindow();
    if (!moveContentBuffer(oldPosition)) bufferValid_ = false;
}

bool AlbumPainter::moveContentBuffer(int32_t oldPosition) {
    if (!bufferValid_ || bufferPosition_ != oldPosition || !prepareContentBuffers() || !bufferValid_) return false;
    const int32_t position = scroller_.position();
    const int height = gfx::logicalSize(contentBuffer_).GetHeight(), shift = oldPosition - position;
    if (std::abs(shift) >= height) return false;
    {
        wxMemoryDC to(spareBuffer_);
        to.DrawBitmap(contentBuffer_, 0, shift);
        // Scrolling down uncovers rows at the bottom, scrolling up at the top.
        // The strip's paint keeps every group still on the window: the moved rows show them.
        if (shift < 0)
            paintContent(to, height + shift, height, position, true);
        else
            paintContent(to, 0, shift, position, true);
    }
    std::swap(contentBuffer_, spareBuffer_);
    bufferPosition_ = position;
    return true;
}

}  // namespace album
