#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace catalog {
class Album;
class AlbumDatabase;
class FileEntry;
}  // namespace catalog
class wxWindow;

namespace album {

// One picture's cell in the album view.
struct AlbumItem {
    catalog::FileEntry* entry = nullptr;  // not owned
    bool selected = false;                // kept in step with the canvas's selection set
    uint32_t index = 0;                   // position in its group: column = index mod columns, row = index / columns
    std::unique_ptr<wxBitmap> bitmap;  // the scaled screen bitmap; null until loaded and after release
    // Scaled by the prefetch thread (to the drawn size times the group's scale), waiting for the
    // GUI thread to make the bitmap.
    wxImage scaled;
    uint32_t drawnWidth = 0;     // size of the scaled thumbnail, at most the group's thumb size
    uint32_t drawnHeight = 0;
    // Width of the picture the scaled thumbnail was made from: below the drawn width times the
    // group's scale it was blown up.
    uint32_t sourceWidth = 0;

    explicit AlbumItem(catalog::FileEntry* entry, uint32_t index) : entry(entry), index(index) {}
};

// One album's block in the album view: a header above a grid of thumbnails. Geometry is in
// pixels, unsigned, divisions truncate.
class AlbumGroup {
public:
    // A new group's sizes, before any thumbnail size is chosen.
    static constexpr uint32_t kDefaultThumbSize = 128;
    static constexpr int32_t kDefaultHeaderHeight = 120;
    static constexpr int32_t kDefaultBottomMargin = 40;
    static constexpr uint32_t kDefaultCellWidth = 136;
    static constexpr int32_t kDefaultRowHeight = 144;
    // A thumbnail box needs this much beside it to count as a column.
    static constexpr uint32_t kColumnGap = 24;
    // Too narrow a window still shows this many columns.
    static constexpr uint32_t kNarrowColumns = 3;
    // Left margin of the grid, and what the cell width leaves of the client width.
    static constexpr uint32_t kLeftMargin = 8;

    // The items of every picture of the album, in the album's order, its date range and caption,
    // and columns and height for the canvas's client width. The album must have pictures.
    AlbumGroup(wxWindow* canvas, catalog::Album* album, uint32_t clientWidth);

    // Thumbnails per row for a client width: width / (thumb width + 24), 3 when that is 0.
    static uint32_t columnsFor(uint32_t clientWidth, uint32_t thumbWidth);
    // Columns and height for a client width.
    void layOut(uint32_t clientWidth);
    // The geometry of thumbnail size s, then columns, height and cell width for the client width.
    void applyThumbnailSize(uint32_t size, uint32_t clientWidth);
    // Rows of the grid: items / columns, rounded up.
    uint32_t rows() const;
    // Content y of the bottom: top + height.
    int32_t bottom() const { return top + height; }
    // The item indices [begin, end) of the rows that reach into content rows [contentTop, contentBottom).
    std::pair<uint32_t, uint32_t> itemsWithin(int64_t contentTop, int64_t contentBottom) const;

    std::vector<std::unique_ptr<AlbumItem>> items;
    int32_t top = 0;
    wxWindow* canvas = nullptr;
    catalog::Album* album = nullptr;  // not owned
    catalog::AlbumDatabase* catalogue = nullptr;  // where the thumbnails are read from; none without it
    // Device pixels per logical pixel of the screen: thumbnails are scaled to the drawn size
    // times this. Geometry stays in logical pixels.
    int scale = 1;
    int32_t height = 0;
    uint32_t columns = 0;
    uint32_t thumbWidth = kDefaultThumbSize;
    uint32_t thumbHeight = kDefaultThumbSize;
    uint32_t cellWidth = kDefaultCellWidth;
    int32_t rowHeight = kDefaultRowHeight;
    int32_t headerHeight = kDefaultHeaderHeight;
    int32_t bottomMargin = kDefaultBottomMargin;
    bool thumbnailsLoaded = false;
    // The item indices [loadedBegin, loadedEnd) hold every thumbnail of the group in memory, so
    // that releasing the rows far from the window walks only those; empty when equal.
    uint32_t loadedBegin = 0;
    uint32_t loadedEnd = 0;
    int32_t firstDate = 0;
    int32_t lastDate = 0;
    std::string name;
    std::string path;
    std::string dateCaption;
};

}  // namespace album
