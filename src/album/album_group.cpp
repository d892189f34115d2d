/*
 * Computes one album's block: its items, date range and grid geometry. Column count comes first,
 * since row count, height and cell width derive from it. Vertical position is set from outside
 * through top, and the visible range is worked out from it.
 */
#include "album/album_group.h"

#include <algorithm>
#include <ctime>

#include "catalog/album.h"
#include "common/date_text.h"

namespace album {

AlbumGroup::AlbumGroup(wxWindow* canvas, catalog::Album* album, uint32_t clientWidth)
    : canvas(canvas), album(album), name(album->name), path(album->path) {
    firstDate = int32_t(std::time(nullptr));
    lastDate = 0;
    uint32_t index = 0;
    for (catalog::FileEntry* entry : album->files) {
        items.push_back(std::make_unique<AlbumItem>(entry, index++));
        if (entry->pictureDate < firstDate) firstDate = entry->pictureDate;
        if (entry->pictureDate > lastDate) lastDate = entry->pictureDate;
    }
    dateCaption = common::formatDateCaption(firstDate, lastDate);
    layOut(clientWidth);
}

uint32_t AlbumGroup::columnsFor(uint32_t clientWidth, uint32_t thumbWidth) {
    // With 128-pixel thumbnails, a width of 1000 gives 1000 / 152 = 6 columns.
    uint32_t columns = clientWidth / (thumbWidth + kColumnGap);
    return columns == 0 ? kNarrowColumns : columns;
}

uint32_t AlbumGroup::rows() const { return (uint32_t(items.size()) + columns - 1) / columns; }

std::pair<uint32_t, uint32_t> AlbumGroup::itemsWithin(int64_t contentTop, int64_t contentBottom) const {
    const int64_t grid = int64_t(top) + headerHeight, step = std::max(rowHeight, 1);
    const int64_t rowCount = rows();
    const int64_t first = std::clamp<int64_t>((contentTop - grid) / step, 0, rowCount);
    // Rounds up so a partly visible row counts. With the grid at 120 and rows of 144, content 300
    // to 700 gives rows [1, 5); at 6 columns and 27 items that is items [6, 27).
    const int64_t end = std::clamp<int64_t>((contentBottom - grid + step - 1) / step, first, rowCount);
    const uint64_t count = items.size();
    return {uint32_t(std::min<uint64_t>(uint64_t(first) * columns, count)),
            uint32_t(std::min<uint64_t>(uint64_t(end) * columns, count))};
}

void AlbumGroup::layOut(uint32_t clientWidth) {
    columns = columnsFor(clientWidth, thumbWidth);
    height = headerHeight + int32_t(rows()) * rowHeight + bottomMargin;
}

void AlbumGroup::applyThumbnailSize(uint32_t size, uint32_t clientWidth) {
    thumbWidth = thumbHeight = size;
    headerHeight = int32_t(size / 2 + 100);
    bottomMargin = int32_t(size / 2);
    rowHeight = int32_t(size + size / 8);
    cellWidth = size + size / 16;
    layOut(clientWidth);
    // Needs the columns layOut just set: width 1000 at 6 columns gives 992 / 6 = 165, spreading
    // the spare width over the cells.
    cellWidth = (clientWidth > kLeftMargin ? clientWidth - kLeftMargin : 0) / columns;
}

}  // namespace album
