#pragma once

#include <vector>

namespace catalog {
class FileEntry;
}  // namespace catalog

namespace album {

// Whatever shows facts about the album view's pictures (the information book), as the album
// view tells it: after every click on a picture, and whenever pictures it was shown leave the
// view.
class AlbumInfoView {
public:
    // The selected pictures in the selection's order, and the current picture (null when there
    // is none).
    virtual void showSelection(const std::vector<catalog::FileEntry*>& pictures, catalog::FileEntry* current) = 0;

protected:
    ~AlbumInfoView() = default;
};

}  // namespace album
