#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstddef>

#include "gfx/button_pictures.h"

namespace gfx {

// A frameless push button made from a PNG picture: it floats on a soft grey shadow, sinks
// onto its panel while pressed and shows only the shadow while disabled. The caller sets its
// tool tip and whether it is enabled.
wxWindow* makeImageButton(const unsigned char* png, size_t length, wxWindow* parent, wxWindowID id, int x, int y);
inline wxWindow* makeImageButton(const ButtonPicture& picture, wxWindow* parent, wxWindowID id, int x, int y) {
    return makeImageButton(picture.data, picture.length, parent, id, x, y);
}

// The three bitmaps of an image button, each 6 pixels wider and higher than the picture and
// on the panel colour. The image becomes the shadow: grey, with its alpha smoothed.
void makeButtonBitmaps(wxImage& image, wxBitmap& normal, wxBitmap& pressed, wxBitmap& disabled);

}  // namespace gfx
