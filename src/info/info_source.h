#pragma once

#include <vector>

class Album;
class AlbumController;
class AlbumList;
class FileEntry;

// What the information book reads and asks of the album view: the selected pictures, the
// current picture, the month albums and the jump to one of them.
class InfoSource {
public:
    virtual ~InfoSource() = default;

    virtual std::vector<FileEntry*> selectedEntries() const = 0;
    // The picture the view's stepping is at, else one of the selection; may be null.
    virtual FileEntry* currentEntry() const = 0;
    // The month album of a month key, or null when no picture was taken that month.
    virtual Album* monthAlbum(int key) const = 0;
    // Shows the month albums in the album view and brings this one into view.
    virtual void showMonthAlbum(Album* album) = 0;
    // The month albums, whose announcements the book follows; null when there are none to follow.
    virtual AlbumList* monthList() const { return nullptr; }
};

// The album view behind its controller: the canvas's selection and current picture, the
// controller's month albums.
class ControllerInfoSource : public InfoSource {
public:
    explicit ControllerInfoSource(AlbumController* controller) : controller_(controller) {}

    std::vector<FileEntry*> selectedEntries() const override;
    FileEntry* currentEntry() const override;
    Album* monthAlbum(int key) const override;
    void showMonthAlbum(Album* album) override;
    AlbumList* monthList() const override;

private:
    AlbumController* controller_ = nullptr;
};
