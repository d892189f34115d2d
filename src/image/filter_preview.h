#pragma once

#include <memory>

#include "common/pixel_buffer.h"

namespace image {

// What the filter panel works on: the picture shown, and the place where a filtered copy of it
// is shown instead until it is kept or dropped. The image canvas is one. GUI thread only.
class FilterPreview {
public:
    // An owned copy of the current picture (never the preview), red, green, blue, rows packed;
    // null with no picture.
    virtual std::unique_ptr<common::PixelBuffer> currentPicture() = 0;
    // Changes whenever another picture is shown, so that a result made from an earlier one can
    // be recognised and dropped.
    virtual unsigned pictureGeneration() const = 0;
    // Shows a filtered picture (red, green, blue, packed, the current picture's size) in place
    // of the current one.
    virtual void showPreview(const common::PixelBuffer& buffer) = 0;
    // The preview becomes the current picture.
    virtual void keepPreview() = 0;
    // Drops the preview.
    virtual void cancelPreview() = 0;
    // A run has ended or was stopped, and the progress it showed has gone ("Idle."): the view
    // says again what it shows.
    virtual void filterEnded() = 0;

protected:
    ~FilterPreview() = default;
};

}  // namespace image
