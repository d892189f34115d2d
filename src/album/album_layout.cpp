// Where the groups and pictures of the album view lie, and where a jump or a key leads.

#include "album/album_layout.h"

#include <algorithm>
#include <unordered_map>

#include "album/album_cache.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"

namespace album {

namespace {

// A jump to the previous or next album skips a group whose top is this near.
constexpr int kJumpSlack = 8;

// The item whose drawn picture lies under (x, ly), ly counted from the group's top; unsigned
// arithmetic as the layout's.
AlbumItem* pictureAt(const AlbumGroup& group, uint32_t ly, int x) {
    const uint32_t boxWidth = group.thumbWidth, boxHeight = group.thumbHeight;
    const uint32_t header = uint32_t(group.headerHeight), rowHeight = uint32_t(group.rowHeight);
    if (ly < header || rowHeight == 0 || group.cellWidth == 0) return nullptr;
    // With a header of 120 and rows of 144, ly 300 is 36 pixels into row 1.
    const uint32_t rowY = (ly - header) % rowHeight;
    if (rowY > boxHeight) return nullptr;  // between rows
    const uint32_t row = (ly - header) / rowHeight;
    if (x < int(AlbumGroup::kLeftMargin)) return nullptr;
    const uint32_t gridX = uint32_t(x) - AlbumGroup::kLeftMargin;
    const uint32_t cellX = gridX % group.cellWidth;
    if (cellX > boxWidth) return nullptr;  // between cells
    const uint32_t column = gridX / group.cellWidth;
    // Past the last column, the index below would name a picture of the next row.
    if (gridX > group.columns * group.cellWidth - AlbumGroup::kLeftMargin) return nullptr;
    const uint64_t index = uint64_t(row) * group.columns + column;
    if (index >= group.items.size()) return nullptr;
    AlbumItem* item = group.items[size_t(index)].get();
    // The thumbnail is centred in its box: a drawn height of 96 in a box of 128 accepts rowY 16 to
    // 112. The subtraction is unsigned, so the drawn size must not exceed the box.
    const uint32_t left = (boxWidth - item->drawnWidth) / 2, top = (boxHeight - item->drawnHeight) / 2;
    if (cellX < left || cellX > boxWidth - left || rowY < top || rowY > boxHeight - top) return nullptr;
    return item;
}

}  // namespace

AlbumLayout::~AlbumLayout() { clear(); }

// Call this before destroying a group: the prefetch thread may still hold its items, so it is
// stopped before the thumbnails go.
void AlbumLayout::letGo(AlbumGroup& group) {
    AlbumPrefetch::instance().dropAndWait();
    releaseThumbnails(group);
}

std::unique_ptr<AlbumGroup> AlbumLayout::makeGroup(catalog::Album& album, uint32_t clientWidth) const {
    auto group = std::make_unique<AlbumGroup>(canvas_, &album, clientWidth);
    group->catalogue = catalogue_;
    group->scale = deviceScale_;
    // Size 0 means none was chosen, and the group keeps its default geometry.
    if (thumbnailSize_ != 0) group->applyThumbnailSize(thumbnailSize_, clientWidth);
    sortItems(*group);
    return group;
}

void AlbumLayout::sortItems(AlbumGroup& group) const {
    if (!pictureOrder_) return;
    auto& items = group.items;
    // Stable, so that pictures equal in the order keep the album's order, as after indexing.
    std::stable_sort(items.begin(), items.end(),
                     [this](const auto& a, const auto& b) { return pictureOrder_(a->entry, b->entry); });
    // An item's index must equal its slot again after sorting, because groupOf, keyTarget and
    // rowInView find items and rows through it.
    for (size_t i = 0; i < items.size(); ++i) items[i]->index = uint32_t(i);
    itemsReordered(group);
}

void AlbumLayout::setPictureOrder(PictureOrder order) {
    pictureOrder_ = std::move(order);
    // The prefetch thread holds the items of its row, which sorting only moves.
    for (auto& group : groups_) sortItems(*group);
}

// Albums without pictures get no group, so a place in the album list is not an index into groups_.
void AlbumLayout::rebuild(const std::vector<catalog::Album*>& albums, uint32_t clientWidth) {
    clear();
    for (catalog::Album* album : albums)
        if (!album->files.empty()) groups_.push_back(makeGroup(*album, clientWidth));
    stack();
}

void AlbumLayout::clear() {
    // One wait covers all groups; it has to come before any bitmap or item is freed.
    AlbumPrefetch::instance().dropAndWait();
    for (auto& group : groups_) releaseThumbnails(*group);
    groups_.clear();
    totalHeight_ = 0;
}

size_t AlbumLayout::indexOf(const catalog::Album& album) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->album == &album) return i;
    // The group count stands for "not found", so check the result before using it as an index.
    return groups_.size();
}

size_t AlbumLayout::insertionIndex(const catalog::Album& album, const std::vector<catalog::Album*>& list) const {
    // Indexing appends to the folder albums: the common case needs no search.
    if (list.empty() || list.back() == &album) return groups_.size();
    std::unordered_map<const catalog::Album*, size_t> place;
    for (size_t i = 0; i < list.size(); ++i) place.emplace(list[i], i);
    auto own = place.find(&album);
    if (own == place.end()) return groups_.size();
    for (size_t i = 0; i < groups_.size(); ++i) {
        auto other = place.find(groups_[i]->album);
        // The new group goes before the first one listed later. With list A, B, C, D and groups A,
        // D, album C gets index 1. Groups whose album is not in the list are passed over.
        if (other != place.end() && other->second > own->second) return i;
    }
    return groups_.size();
}

void AlbumLayout::insert(size_t i, catalog::Album& album, uint32_t clientWidth) {
    groups_.insert(groups_.begin() + std::ptrdiff_t(std::min(i, groups_.size())), makeGroup(album, clientWidth));
    stack();
}

// The old group and its items are destroyed, so pointers to them must not be used afterwards. The
// index must be valid. Null means the album is now empty and its group is gone.
AlbumGroup* AlbumLayout::replace(size_t i, catalog::Album& album, uint32_t clientWidth) {
    letGo(*groups_[i]);
    if (album.files.empty()) {
        groups_.erase(groups_.begin() + std::ptrdiff_t(i));
        stack();
        return nullptr;
    }
    groups_[i] = makeGroup(album, clientWidth);
    stack();
    return groups_[i].get();
}

void AlbumLayout::erase(size_t i) {
    letGo(*groups_[i]);
    groups_.erase(groups_.begin() + std::ptrdiff_t(i));
    stack();
}

void AlbumLayout::setThumbnailSize(uint32_t size, uint32_t clientWidth) {
    // Kept so that groups made later get the same size.
    thumbnailSize_ = size;
    // The prefetch thread reads the thumb sizes, and every bitmap was scaled for the old one.
    AlbumPrefetch::instance().dropAndWait();
    for (auto& group : groups_) {
        releaseThumbnails(*group);
        group->applyThumbnailSize(size, clientWidth);
    }
    stack();
}

// Geometry is in logical pixels, so heights and tops stay valid and no restacking is needed.
void AlbumLayout::setDeviceScale(int scale) {
    if (scale == deviceScale_) return;
    deviceScale_ = scale;
    // Every bitmap was made for the old density.
    AlbumPrefetch::instance().dropAndWait();
    for (auto& group : groups_) {
        releaseThumbnails(*group);
        group->scale = scale;
    }
}

void AlbumLayout::layOut(uint32_t clientWidth) {
    for (auto& group : groups_) group->layOut(clientWidth);
    stack();
}

// Must follow each change to a group's height or to the list. Heights 300, 500 and 200 give tops
// 0, 300 and 800 and a total of 1000.
void AlbumLayout::stack() {
    totalHeight_ = 0;
    for (auto& group : groups_) {
        group->top = totalHeight_;
        totalHeight_ += group->height;
    }
}

AlbumLayout::Hit AlbumLayout::hitTest(const wxPoint& point, int32_t position) const {
    Hit hit;
    const int64_t contentY = int64_t(point.y) + position;
    int64_t top = 0;
    for (const auto& group : groups_) {
        // Both bounds are exclusive, so a group's first pixel row hits nothing. A point on a
        // header or in a gap still yields the group, with a null item.
        if (top < contentY && contentY < top + group->height) {
            hit.group = group.get();
            hit.item = pictureAt(*group, uint32_t(contentY - top), point.x);
            break;
        }
        top += group->height;
    }
    return hit;
}

std::optional<int32_t> AlbumLayout::albumTop(const catalog::Album* album) const {
    for (const auto& group : groups_)
        if (group->album == album) return group->top;
    return std::nullopt;
}

// The slack keeps a jump from stopping at the album already in view. With tops 0, 300, 496 and 900
// and position 500, backward gives 300 and forward gives 900.
int32_t AlbumLayout::albumJumpTarget(bool backward, int32_t position, int32_t windowHeight) const {
    if (backward) {
        for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
            if ((*group)->top < position - kJumpSlack) return (*group)->top;
        return 0;
    }
    for (const auto& group : groups_)
        if (group->top > position + kJumpSlack) return group->top;
    // With no later album the target is the end of the content, which is negative when the content
    // is shorter than the window.
    return totalHeight_ - windowHeight;
}

// A position past the end yields the last group; null means there are no groups.
AlbumGroup* AlbumLayout::groupAt(int32_t position) const {
    for (const auto& group : groups_)
        if (group->bottom() > position) return group.get();
    return groups_.empty() ? nullptr : groups_.back().get();
}

AlbumGroup* AlbumLayout::groupOf(const AlbumItem* item, AlbumGroup* likely) const {
    // The item's own index picks the one slot to compare, so no group's items are searched. The
    // item is dereferenced and must still exist.
    auto holds = [item](const AlbumGroup* group) {
        return group && item && item->index < group->items.size() && group->items[item->index].get() == item;
    };
    if (holds(likely)) return likely;
    for (const auto& group : groups_)
        if (holds(group.get())) return group.get();
    return nullptr;
}

AlbumItem* AlbumLayout::keyTarget(const AlbumGroup& group, const AlbumItem* from, int columnStep, int rowStep) {
    if (group.items.empty()) return nullptr;
    if (!from) return group.items.front().get();
    const int64_t count = int64_t(group.items.size()), columns = group.columns;
    // A column step may cross into the neighbouring row: with 3 columns, left from index 3 gives
    // 2. With 8 items, down from 5 gives 8, which the next test turns into 7, while down from 6
    // stays out of range and yields null.
    int64_t index = int64_t(from->index) + columnStep + rowStep * columns;
    // Down from the row above a short last row lands on the last picture.
    if (rowStep > 0 && index >= count && (count - 1) / columns > int64_t(from->index) / columns) index = count - 1;
    if (index < 0 || index >= count) return nullptr;
    return group.items[size_t(index)].get();
}

int32_t AlbumLayout::rowInView(const AlbumGroup& group, const AlbumItem& item, int32_t position,
                               int32_t windowHeight) {
    const int32_t row = int32_t(item.index / group.columns);
    // The first row counts from the group's top, so moving to it brings the header into view too.
    const int32_t rowTop = group.top + (row == 0 ? 0 : group.headerHeight + row * group.rowHeight);
    const int32_t rowBottom = group.top + group.headerHeight + (row + 1) * group.rowHeight;
    if (rowTop < position) return rowTop;
    // Scrolls just far enough. With top 1000, header 120 and rows of 144, row 2 spans 1408 to
    // 1552; a window of 600 at 800 moves to 952, and one at 1500 moves to 1408.
    if (rowBottom > position + windowHeight) return rowBottom - windowHeight;
    return position;
}

}  // namespace album
