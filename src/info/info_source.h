#pragma once

class Album;
class AlbumList;

// What the calendar page asks of the album view: the month albums, and the jump to one of them.
// The program adapts the album view to it; the tests give a fake.
class InfoSource {
public:
    virtual ~InfoSource() = default;

    // The month album of a month key, or null when no picture was taken that month.
    virtual Album* monthAlbum(int key) const = 0;
    // Shows the month albums in the album view and brings this one into view.
    virtual void showMonthAlbum(Album* album) = 0;
    // The month albums, whose announcements the calendar follows; null when there are none to follow.
    virtual AlbumList* monthList() const { return nullptr; }
};
