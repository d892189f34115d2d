#pragma once

#include <cstdint>

namespace catalog {
class Album;
class FileEntry;
}  // namespace catalog

namespace browser {

// What indexing reports to the album view, on the GUI thread, while it adds a folder.
class BrowserCallback {
public:
    // The view's current picture: the one last opened, clicked or stepped to, else the first
    // selected one, else null. Asked by the frame and the panels, never by indexing.
    virtual catalog::FileEntry* currentEntry() const = 0;
    // Before anything is done for the album; its pictures are listed but not yet read.
    virtual void albumStarted(catalog::Album* album) = 0;
    // After each picture, whether it was new, already known or failed; index is zero-based.
    virtual void albumProgress(catalog::Album* album, uint32_t index) = 0;
    // After the album's pictures are settled and its row is written. An album whose writing
    // failed comes with its stored flag clear and no pictures, and is destroyed after the call.
    virtual void albumFinished(catalog::Album* album) = 0;

protected:
    ~BrowserCallback() = default;
};

// The share of an album done after its picture at index, as views show it: 1 to 100.
constexpr uint32_t albumPercent(uint32_t index, uint32_t pictures) {
    return pictures == 0 ? 100 : (index + 1) * 100 / pictures;
}

}  // namespace browser
