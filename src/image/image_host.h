#pragma once

#include <string>

namespace image {

// The window that holds the image view (the main frame), as the image view's keys reach it.
class ImageHost {
public:
    // Shows the previous or next picture, as the frame's navigation buttons do.
    virtual void stepPicture(bool backward) = 0;
    // Goes back to the album view.
    virtual void showAlbumView() = 0;
    // Asks for a file and writes the picture as shown there.
    virtual void saveCopy() = 0;
    // Gives the picture shown a rating, 0 (none) to 5 stars.
    virtual void ratePicture(int rating) = 0;
    // Shows a text in the status bar's text field.
    virtual void showStatusText(const std::string& text) = 0;
    // Another picture is shown, or none, or the zoom changed.
    virtual void viewChanged() {}

protected:
    ~ImageHost() = default;
};

}  // namespace image
