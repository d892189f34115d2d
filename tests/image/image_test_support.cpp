/*
 * Makes the four-coloured test pictures, reads their colours back, and hosts an image canvas of an
 * exact size in a top-level window. A colour read from a decoded or rendered picture is matched to
 * the nearest quadrant, so small JPEG errors do not matter.
 */
#include "image_test_support.h"

#include <wx/dcmemory.h>
#include <wx/panel.h>

#include <cstdlib>

#include "support/gui_test_support.h"

namespace image_test {

// The closest pair, red and yellow, is 20 + 200 + 10 = 230 apart by nearestQuadrant's measure, so
// summed errors below 115 cannot change the answer.
const wxColour kQuadrants[4] = {wxColour(220, 30, 30), wxColour(30, 200, 40), wxColour(30, 40, 220),
                                wxColour(240, 230, 40)};

wxImage quadrantImage(int width, int height) {
    wxImage image(width, height);
    // With an odd size the right and bottom parts take the extra pixel: a width of 5 splits into 2
    // and 3.
    const int halfWidth = width / 2, halfHeight = height / 2;
    const wxRect parts[4] = {{0, 0, halfWidth, halfHeight},
                             {halfWidth, 0, width - halfWidth, halfHeight},
                             {0, halfHeight, halfWidth, height - halfHeight},
                             {halfWidth, halfHeight, width - halfWidth, height - halfHeight}};
    for (int i = 0; i < 4; ++i)
        image.SetRGB(parts[i], kQuadrants[i].Red(), kQuadrants[i].Green(), kQuadrants[i].Blue());
    return image;
}

void writeQuadrantJpeg(const std::string& path, int width, int height) {
    wxImage image = quadrantImage(width, height);
    image.SetOption(wxIMAGE_OPTION_QUALITY, 100);
    // wxImage needs its JPEG handler registered before this. A failed assertion returns from this
    // function only; the caller goes on.
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_JPEG)) << path;
}

std::unique_ptr<catalog::FileEntry> entryFor(const std::string& path, int32_t orientation) {
    auto entry = std::make_unique<catalog::FileEntry>();
    // The file need not exist, which the tests of missing pictures use.
    entry->setPath(path);
    entry->orientation = orientation;
    return entry;
}

int nearestQuadrant(const unsigned char* rgb) {
    // Starts above the largest possible distance, 3 * 255 = 765. On a tie the lower index stays.
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 4; ++i) {
        const int distance = std::abs(rgb[0] - kQuadrants[i].Red()) + std::abs(rgb[1] - kQuadrants[i].Green()) +
                             std::abs(rgb[2] - kQuadrants[i].Blue());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

CanvasWindow::CanvasWindow(const wxSize& size) {
    frame_ = new wxFrame(nullptr, wxID_ANY, "image view test", wxDefaultPosition, size + wxSize(260, 40));
    // A frame sizes a single child to its client area; the canvas sits on a panel instead.
    auto* panel = new wxPanel(frame_);
    canvas_ = new image::ImageCanvas(panel, wxID_ANY, wxPoint(0, 0), size);
    canvas_->SetBackgroundColour(wxColour(238, 238, 250));
    frame_->Show();
    // Set again after showing, since expected zooms such as 579 / 100 depend on the exact size.
    canvas_->SetSize(size);
}

// The panel and the canvas are the frame's descendants and go with it.
CanvasWindow::~CanvasWindow() { gui_test::destroyNow(frame_); }

wxImage CanvasWindow::render(gfx::Sampling sampling) const {
    const wxSize size = canvas_->GetSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        // The inner block ends the DC's hold on the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        canvas_->drawView(dc, sampling);
    }
    return bitmap.ConvertToImage();
}

wxColour pixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace image_test
