#pragma once

#include <string>

namespace album {

// The window that holds the album view (the main frame), as the album view sees it.
class AlbumHost {
public:
    // Shows the album view's current picture in the image view.
    virtual void switchToImageView() = 0;
    // The album view's selection or current picture changed.
    virtual void selectionChanged() = 0;
    // Shows a text in the status bar's text field.
    virtual void showStatusText(const std::string& text) = 0;

protected:
    ~AlbumHost() = default;
};

}  // namespace album
