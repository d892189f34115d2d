#pragma once

#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "catalog/file_entry.h"
#include "gfx/picture_scaling.h"
#include "image/image_canvas.h"
#include "support/test_support.h"

namespace image_test {

// The colours of the four quadrants of the test pictures: top left, top right, bottom left,
// bottom right. Far apart, so that JPEG's small errors never confuse them.
extern const wxColour kQuadrants[4];

// A picture whose four quadrants have the colours above.
wxImage quadrantImage(int width, int height);
// The same written as a JPEG file of the best quality.
void writeQuadrantJpeg(const std::string& path, int width, int height);

// A catalogue picture at path, shown in its orientation.
std::unique_ptr<catalog::FileEntry> entryFor(const std::string& path, int32_t orientation = 1);

// The nearest of the four quadrant colours (its index), to read a corner of a decoded picture.
int nearestQuadrant(const unsigned char* rgb);

// A top-level window with an image canvas whose full size is exactly `size`, and room for a
// side panel to its right.
class CanvasWindow {
public:
    explicit CanvasWindow(const wxSize& size = wxSize(800, 600));
    ~CanvasWindow();
    image::ImageCanvas& canvas() const { return *canvas_; }
    wxFrame& frame() const { return *frame_; }
    // The frame's one child, which holds the canvas at its top left and room to its right.
    wxWindow& holder() const { return *canvas_->GetParent(); }
    // The view drawn into memory as the paint handler draws it, in window coordinates.
    wxImage render(gfx::Sampling sampling = gfx::Sampling::Bicubic) const;

private:
    wxFrame* frame_ = nullptr;
    image::ImageCanvas* canvas_ = nullptr;
};

// The colour of one pixel of an image.
wxColour pixelAt(const wxImage& image, int x, int y);

}  // namespace image_test
