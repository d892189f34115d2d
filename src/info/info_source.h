#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace catalog {
class Album;
class AlbumList;
class FileEntry;
class Library;
}  // namespace catalog

namespace info {

// What the pages ask of the album view: the month albums and the jump to one of them (the
// calendar), the library whose tags the tags page shows and changes, the tag's pictures shown
// as one group, the pictures chosen, and the status bar for what could not be done. The program adapts the album
// view to it; the tests give a fake.
class InfoSource {
public:
    virtual ~InfoSource() = default;

    // The month album of a month key, or null when no picture was taken that month.
    virtual catalog::Album* monthAlbum(int key) const = 0;
    // Shows the month albums in the album view and brings this one into view.
    virtual void showMonthAlbum(catalog::Album* album) = 0;
    // The month albums, whose announcements the calendar follows; null when there are none to follow.
    virtual catalog::AlbumList* monthList() const { return nullptr; }
    // The library of the tags; null when there is none, and the tags page holds its root only.
    virtual catalog::Library* library() const { return nullptr; }
    // Why tags cannot be changed now (a folder is being indexed); empty when they can.
    virtual std::string tagChangeRefusal() const { return std::string(); }
    // Shows the pictures that carry the tag in the album view, as one group.
    virtual void showTaggedPictures(int32_t tagId) { (void)tagId; }
    // The pictures chosen in the album view, which a tag can be taken off: the selected ones, or
    // the current one.
    virtual std::vector<catalog::FileEntry*> chosenPictures() const { return {}; }
    // Says something in the status bar.
    virtual void report(const std::string& text) { (void)text; }
};

}  // namespace info
