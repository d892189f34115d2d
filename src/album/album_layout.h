#pragma once

#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "album/album_group.h"

namespace catalog {
class Album;
class AlbumDatabase;
class FileEntry;
}  // namespace catalog
class wxWindow;

namespace album {

// Where everything of the album view lies: the groups (one per album with pictures) stacked in
// list order from content row 0, the total height, what a window point hits, and where a jump
// or a key leads. It knows nothing of the window but the client width it is given.
//
// Groups go only through the layout, and never while the prefetch thread works on one: it is
// made to let go first, and the thumbnails of a group that goes are released with it.
class AlbumLayout {
public:
    using PictureOrder = std::function<bool(const catalog::FileEntry*, const catalog::FileEntry*)>;

    // What a window point lies on: a group, and the item when the point is on its drawn picture.
    struct Hit {
        AlbumGroup* group = nullptr;
        AlbumItem* item = nullptr;
    };

    // The groups record the canvas they are shown on.
    explicit AlbumLayout(wxWindow* canvas = nullptr) : canvas_(canvas) {}
    ~AlbumLayout();
    AlbumLayout(const AlbumLayout&) = delete;
    AlbumLayout& operator=(const AlbumLayout&) = delete;

    // The catalogue the thumbnails of the groups made from now on are read from.
    void setCatalogue(catalog::AlbumDatabase* catalogue) { catalogue_ = catalogue; }
    catalog::AlbumDatabase* catalogue() const { return catalogue_; }
    // The order of the pictures in every group, and in the groups made later; an empty order
    // keeps the album's own. Sorting renumbers the items.
    void setPictureOrder(PictureOrder order);

    const std::vector<std::unique_ptr<AlbumGroup>>& groups() const { return groups_; }
    int32_t totalHeight() const { return totalHeight_; }

    // Replaces every group by groups for the albums that have pictures, in list order.
    void rebuild(const std::vector<catalog::Album*>& albums, uint32_t clientWidth);
    // Destroys every group.
    void clear();
    // The index of the group showing the album; groups().size() when none does.
    size_t indexOf(const catalog::Album& album) const;
    // Where a group for the album goes so that the groups keep the order of the list.
    size_t insertionIndex(const catalog::Album& album, const std::vector<catalog::Album*>& list) const;
    // A new group for the album at index i (which must have pictures), then the stacking.
    void insert(size_t i, catalog::Album& album, uint32_t clientWidth);
    // A new group for the album in place of group i, or none when it has no pictures any more;
    // then the stacking. Returns the new group, or null.
    AlbumGroup* replace(size_t i, catalog::Album& album, uint32_t clientWidth);
    // Destroys group i, then the stacking.
    void erase(size_t i);

    // Thumbnail size s for every group and the groups made later (every thumbnail was scaled for
    // the old one and goes), then the stacking.
    void setThumbnailSize(uint32_t size, uint32_t clientWidth);
    // The size chosen last; 0 while the groups keep the size they are made with.
    uint32_t thumbnailSize() const { return thumbnailSize_; }
    // Device pixels per logical pixel of the screen the view is on: the groups' thumbnails are
    // made at it. A new one releases every thumbnail.
    void setDeviceScale(int scale);
    int deviceScale() const { return deviceScale_; }
    // Columns and heights for a client width, then the stacking; cell widths wait for a paint.
    void layOut(uint32_t clientWidth);
    // Every group's top below the one before it, and the total height.
    void stack();

    // Window point at scroll position `position`.
    Hit hitTest(const wxPoint& point, int32_t position) const;
    // The top of the group showing the album; nothing when none does.
    std::optional<int32_t> albumTop(const catalog::Album* album) const;
    // Where a jump to the previous or next album leads from scroll position `position`: the top
    // of the previous or next group, or else the top or the end of the content.
    int32_t albumJumpTarget(bool backward, int32_t position, int32_t windowHeight) const;
    // The group shown at the top of the window at scroll position `position`; null without groups.
    AlbumGroup* groupAt(int32_t position) const;
    // The group that holds the item, looked for in `likely` first; null when none does.
    AlbumGroup* groupOf(const AlbumItem* item, AlbumGroup* likely = nullptr) const;
    // The item a key moves to from `from` (null: the group's first), by columns and rows within
    // its group; null when the move leaves the group.
    static AlbumItem* keyTarget(const AlbumGroup& group, const AlbumItem* from, int columnStep, int rowStep);
    // The scroll position that brings the item's row into a window of the given height with as
    // little movement as possible; the first row brings its group's header along.
    static int32_t rowInView(const AlbumGroup& group, const AlbumItem& item, int32_t position, int32_t windowHeight);

private:
    std::unique_ptr<AlbumGroup> makeGroup(catalog::Album& album, uint32_t clientWidth) const;
    void sortItems(AlbumGroup& group) const;
    // Makes the prefetch thread let go, then releases the group's thumbnails.
    static void letGo(AlbumGroup& group);

    wxWindow* canvas_ = nullptr;
    catalog::AlbumDatabase* catalogue_ = nullptr;
    PictureOrder pictureOrder_;
    uint32_t thumbnailSize_ = 0;
    int deviceScale_ = 1;
    std::vector<std::unique_ptr<AlbumGroup>> groups_;
    int32_t totalHeight_ = 0;
};

}  // namespace album
