#include "image/image_canvas.h"

ImageCanvas::ImageCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL, "panel") {}

void ImageCanvas::setPicture(FileEntry* entry) {
    if (entry) picture_ = entry;
}
