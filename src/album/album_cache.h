#pragma once

#include <wx/gdicmn.h>
#include <wx/thread.h>

#include <cstdint>

#include "common/pixel_buffer.h"

namespace album {

class AlbumGroup;
struct AlbumItem;

// The thumbnail cache of the album view. A picture's thumbnail is in memory in at most one
// form at a time: the catalogue's raw pixels for a moment while it is loaded, then the pixels
// scaled to the cell (made on either thread), then the screen bitmap (made on the GUI thread).
// Only groups that painting touched hold anything.

// Held by every load and every release of thumbnails, on any thread. Never destroyed.
wxMutex& thumbnailMutex();

// The drawn size of a w x h thumbnail fitted into a W x H box, proportions kept, at least 1 x 1.
wxSize fitThumbnail(uint32_t w, uint32_t h, uint32_t boxWidth, uint32_t boxHeight);

// GUI thread: makes sure the item has its screen bitmap, unless its picture has no usable
// thumbnail in the catalogue, in which case its cell stays empty and the next paint asks again.
void ensureThumbnail(AlbumGroup& group, AlbumItem& item);
// How many thumbnails painting has had to read from the catalogue itself, on the GUI thread,
// because nothing had prepared them: what the prefetch thread missed while scrolling.
uint64_t paintingLoads();
// How many screen bitmaps painting has made, prepared or not: the thumbnails brought into view.
uint64_t bitmapsMade();
// Any thread: loads, turns upright and scales the item's thumbnail into pixel memory, unless it
// has a bitmap or scaled pixels already, or its group has been released meanwhile.
void prepareThumbnail(AlbumGroup& group, AlbumItem& item);

// GUI thread: an item loaded with its catalogue thumbnail takes the sharp one instead (blue,
// green, red, as stored in the file): at once when it is shown, else at its next paint. Nothing
// for an item not loaded, which finds the sharp one in the catalogue when it is.
void showSharpThumbnail(AlbumGroup& group, AlbumItem& item, const common::PixelBuffer& sharp);

// Marks a group as painted: from now on its thumbnails are kept until it is released.
void markThumbnailsLoaded(AlbumGroup& group);
// GUI thread: drops every bitmap, scaled and raw thumbnail of a painted group; a group that has
// not been painted since its last release is not walked.
void releaseThumbnails(AlbumGroup& group);
// GUI thread: drops the thumbnails of the group's items outside the indices [begin, end) and
// keeps the group painted; only the items that may hold one are walked.
void releaseThumbnailsOutside(AlbumGroup& group, uint32_t begin, uint32_t end);
// After the items of a group changed places: any of them may now hold a thumbnail.
void itemsReordered(AlbumGroup& group);

}  // namespace album
