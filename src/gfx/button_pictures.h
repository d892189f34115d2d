#pragma once

#include <cstddef>

namespace gfx {

// A PNG picture built into the executable.
struct ButtonPicture {
    const unsigned char* data;
    size_t length;
};

// The pictures of the image buttons: 48 x 48 for the main frame, 22 x 22 for the filter panel.
namespace button_pictures {

extern const ButtonPicture kAlbumView;        // blue folder with a camera in front
extern const ButtonPicture kImageView;        // framed landscape with a pencil
extern const ButtonPicture kPreviousPicture;  // orange arrow curving to the left
extern const ButtonPicture kNextPicture;      // orange arrow curving to the right
extern const ButtonPicture kSaveCopy;        // framed landscape with a green arrow going down
extern const ButtonPicture kTryFilter;        // blue arrow pointing right
extern const ButtonPicture kKeepChanges;      // green check mark
extern const ButtonPicture kCancelChanges;    // red cross

}  // namespace button_pictures

}  // namespace gfx
