#include "album/album_cache.h"

#include <algorithm>
#include <vector>

#include "album/album_group.h"
#include "album/album_prefetch.h"
#include "album/album_render.h"
#include "album/album_sharp.h"
#include "catalog/album_database.h"
#include "catalog/file_entry.h"
#include "common/orientation.h"

namespace album {

namespace {

// Holds thumbnailMutex while it lives, when it can be had; a load goes on without it otherwise.
class ThumbnailLock {
public:
    ThumbnailLock() : locked_(thumbnailMutex().Lock() == wxMUTEX_NO_ERROR) {}
    ~ThumbnailLock() {
        if (locked_) thumbnailMutex().Unlock();
    }
    ThumbnailLock(const ThumbnailLock&) = delete;
    ThumbnailLock& operator=(const ThumbnailLock&) = delete;

private:
    bool locked_;
};

uint64_t loadsByPainting = 0;  // GUI thread only
uint64_t bitmapsByPainting = 0;  // GUI thread only

bool hasThumbnail(const AlbumItem& item) { return item.bitmap || item.scaled.IsOk(); }

// Reads the raw thumbnail from the group's catalogue (one lookup) and stands it upright.
void loadRawThumbnail(const AlbumGroup& group, catalog::FileEntry& entry) {
    if (group.catalogue) group.catalogue->loadThumbnail(entry);
    if (entry.picture) common::turnUpright(*entry.picture, entry.orientation);
}

// The picture's upright size as the catalogue knows it; 0 x 0 when it does not.
wxSize uprightPictureSize(const catalog::FileEntry& entry) {
    const bool swapped = common::swapsSides(entry.orientation);
    return wxSize(swapped ? entry.height : entry.width, swapped ? entry.width : entry.height);
}

// A raw thumbnail too small for the group's box gives way to the catalogue's sharp one; when
// that is missing, or smaller than the box and the picture can give more, the prefetch thread
// is asked for one. Only the catalogue is read here: the picture file is read on that thread.
void preferSharp(const AlbumGroup& group, catalog::FileEntry& entry) {
    auto tooSmall = [&](const common::PixelBuffer& picture) {
        return album_sharp::tooSmall(picture.width, picture.height, group.thumbWidth, group.thumbHeight, group.scale);
    };
    if (!tooSmall(*entry.picture)) return;
    std::vector<uint8_t> jpeg;
    std::unique_ptr<common::PixelBuffer> sharp;
    if (group.catalogue && group.catalogue->loadSharpThumbnail(entry.guid, jpeg)) sharp = album_sharp::picture(jpeg);
    const bool kept = sharp != nullptr;
    if (sharp) common::turnUpright(*sharp, entry.orientation);
    if (sharp && sharp->width > entry.picture->width) entry.picture = std::move(sharp);
    // A kept one as large as the picture itself is all there is to have.
    const bool more = !kept || uprightPictureSize(entry).GetWidth() > entry.picture->width;
    if (tooSmall(*entry.picture) && more)
        AlbumPrefetch::instance().requestSharp({entry.guid, entry.path, group.scale, entry.modificationDate});
}

// With thumbnailMutex held: the item's index joins the range that releasing walks.
void noteLoaded(AlbumGroup& group, const AlbumItem& item) {
    if (group.loadedBegin == group.loadedEnd) {
        group.loadedBegin = item.index;
        group.loadedEnd = item.index + 1;
        return;
    }
    group.loadedBegin = std::min(group.loadedBegin, item.index);
    group.loadedEnd = std::max(group.loadedEnd, item.index + 1);
}

// With thumbnailMutex held: the entry's picture scaled to fit the group's box at its density.
void scaleIntoBox(const AlbumGroup& group, AlbumItem& item) {
    const common::PixelBuffer& picture = *item.entry->picture;
    const wxSize drawn =
        fitThumbnail(uint32_t(picture.width), uint32_t(picture.height), group.thumbWidth, group.thumbHeight);
    scaleThumbnail(item, drawn, group.scale);
}

// With thumbnailMutex held: from the catalogue to scaled pixels.
void prepareLocked(AlbumGroup& group, AlbumItem& item) {
    if (hasThumbnail(item) || !item.entry) return;
    catalog::FileEntry& entry = *item.entry;
    if (!entry.picture) {
        loadRawThumbnail(group, entry);
        if (entry.picture) preferSharp(group, entry);
    }
    if (!entry.picture) return;
    scaleIntoBox(group, item);
    if (item.scaled.IsOk()) noteLoaded(group, item);
}

// With thumbnailMutex held.
void releaseItem(AlbumItem& item) {
    if (item.entry) item.entry->picture.reset();
    item.bitmap.reset();
    item.scaled = wxImage();
}

}  // namespace

wxMutex& thumbnailMutex() {
    static wxMutex* mutex = new wxMutex;
    return *mutex;
}

wxSize fitThumbnail(uint32_t w, uint32_t h, uint32_t boxWidth, uint32_t boxHeight) {
    if (w == 0 || h == 0) return wxSize(1, 1);
    uint32_t width = boxWidth, height = boxHeight;
    if (h * boxWidth > w * boxHeight)
        width = w * boxHeight / h;
    else
        height = h * boxWidth / w;
    return wxSize(int(std::max<uint32_t>(width, 1)), int(std::max<uint32_t>(height, 1)));
}

void ensureThumbnail(AlbumGroup& group, AlbumItem& item) {
    if (item.bitmap) return;
    ThumbnailLock lock;
    // The prefetch thread may have finished this very item while we waited for the lock.
    if (item.bitmap) return;
    if (!item.scaled.IsOk() && item.entry && !item.entry->picture) ++loadsByPainting;
    prepareLocked(group, item);
    if (!item.scaled.IsOk()) return;
    makeDeviceBitmap(item, group.scale);
    ++bitmapsByPainting;
}

uint64_t paintingLoads() { return loadsByPainting; }

uint64_t bitmapsMade() { return bitmapsByPainting; }

void prepareThumbnail(AlbumGroup& group, AlbumItem& item) {
    ThumbnailLock lock;
    // A group released since the request stays empty, so that nothing outlives its release.
    if (group.thumbnailsLoaded) prepareLocked(group, item);
}

void showSharpThumbnail(AlbumGroup& group, AlbumItem& item, const common::PixelBuffer& sharp) {
    ThumbnailLock lock;
    // Loaded: shown, or scaled by the prefetch thread and waiting for the paint to show it.
    if (!hasThumbnail(item) || !item.entry) return;
    const bool shown = bool(item.bitmap);
    catalog::FileEntry& entry = *item.entry;
    entry.picture = std::make_unique<common::PixelBuffer>(sharp.width, sharp.height);
    std::copy_n(sharp.pixels, size_t(sharp.stride) * size_t(sharp.height), entry.picture->pixels);
    common::turnUpright(*entry.picture, entry.orientation);
    scaleIntoBox(group, item);
    item.bitmap.reset();
    if (shown) makeDeviceBitmap(item, group.scale);
}

void markThumbnailsLoaded(AlbumGroup& group) {
    if (group.thumbnailsLoaded) return;
    ThumbnailLock lock;
    group.thumbnailsLoaded = true;
}

void releaseThumbnails(AlbumGroup& group) {
    // Under the lock, so that nothing the prefetch thread is scaling goes away under it.
    ThumbnailLock lock;
    if (!group.thumbnailsLoaded) return;
    group.thumbnailsLoaded = false;
    for (auto& item : group.items) releaseItem(*item);
    group.loadedBegin = group.loadedEnd = 0;
}

void releaseThumbnailsOutside(AlbumGroup& group, uint32_t begin, uint32_t end) {
    ThumbnailLock lock;
    if (!group.thumbnailsLoaded || group.loadedBegin == group.loadedEnd) return;
    end = std::max(begin, end);
    const uint32_t count = uint32_t(group.items.size());
    const uint32_t loadedEnd = std::min(group.loadedEnd, count);
    for (uint32_t i = group.loadedBegin; i < std::min(begin, loadedEnd); ++i) releaseItem(*group.items[i]);
    for (uint32_t i = std::max(end, group.loadedBegin); i < loadedEnd; ++i) releaseItem(*group.items[i]);
    group.loadedBegin = std::max(group.loadedBegin, begin);
    group.loadedEnd = std::min(loadedEnd, end);
    if (group.loadedBegin >= group.loadedEnd) group.loadedBegin = group.loadedEnd = 0;
}

void itemsReordered(AlbumGroup& group) {
    ThumbnailLock lock;
    if (group.loadedBegin != group.loadedEnd) {
        group.loadedBegin = 0;
        group.loadedEnd = uint32_t(group.items.size());
    }
}

}  // namespace album
