#include "gfx/image_button.h"

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/mstream.h>

#include <cstring>

#include "gfx/colours.h"

namespace gfx {

namespace {

constexpr unsigned char kShadowGrey = 160;
constexpr int kSmoothingPasses = 2;
constexpr int kMargin = 6;
const wxPoint kPictureAtRest{2, 2};
const wxPoint kShadowOffset{4, 4};
// Stands in when the embedded picture cannot be decoded, so that the button still exists.
constexpr int kFallbackSize = 22;

// Each alpha becomes the mean of its four neighbours, in place from the top left, so that
// the left and upper neighbours are already smoothed: the edge fades farther to the right
// and downward. The border rows and columns stay as they are.
void smoothAlphaOnce(unsigned char* alpha, int width, int height) {
    for (int y = 1; y < height - 1; ++y) {
        unsigned char* row = alpha + size_t(y) * width;
        for (int x = 1; x < width - 1; ++x) {
            int sum = row[x - 1] + row[x - width] + row[x + 1] + row[x + width];
            row[x] = static_cast<unsigned char>(sum / 4);
        }
    }
}

wxBitmap composeOnPanel(int width, int height, std::initializer_list<std::pair<const wxBitmap*, wxPoint>> layers) {
    wxBitmap target(width, height);
    wxMemoryDC dc(target);
    dc.SetBrush(wxBrush(panelColour(), wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(panelColour(), 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(0, 0, width, height);
    for (const auto& [bitmap, at] : layers) dc.DrawBitmap(*bitmap, at, true);
    dc.SelectObject(wxNullBitmap);
    return target;
}

}  // namespace

void makeButtonBitmaps(wxImage& image, wxBitmap& normal, wxBitmap& pressed, wxBitmap& disabled) {
    const int width = image.GetWidth(), height = image.GetHeight();
    const wxBitmap picture(image);
    std::memset(image.GetData(), kShadowGrey, size_t(width) * height * 3);
    if (image.HasAlpha())
        for (int pass = 0; pass < kSmoothingPasses; ++pass) smoothAlphaOnce(image.GetAlpha(), width, height);
    const wxBitmap shadow(image);

    const int outerWidth = width + kMargin, outerHeight = height + kMargin;
    normal = composeOnPanel(outerWidth, outerHeight, {{&shadow, kShadowOffset}, {&picture, kPictureAtRest}});
    pressed = composeOnPanel(outerWidth, outerHeight, {{&picture, kShadowOffset}});
    disabled = composeOnPanel(outerWidth, outerHeight, {{&shadow, kShadowOffset}});
}

wxWindow* makeImageButton(const unsigned char* png, size_t length, wxWindow* parent, wxWindowID id, int x, int y) {
    wxMemoryInputStream stream(png, length);
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk()) {
        image.Create(kFallbackSize, kFallbackSize);
        image.InitAlpha();
        std::memset(image.GetAlpha(), 0, size_t(kFallbackSize) * kFallbackSize);
    }
    wxBitmap normal, pressed, disabled;
    makeButtonBitmaps(image, normal, pressed, disabled);

    auto* button = new wxBitmapButton(parent, id, normal, wxPoint(x, y), wxDefaultSize, wxNO_BORDER,
                                      wxDefaultValidator, "button");
    button->SetBackgroundColour(panelColour());
    button->SetBitmapPressed(pressed);
    button->SetBitmapDisabled(disabled);
    return button;
}

}  // namespace gfx
