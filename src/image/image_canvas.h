#pragma once

#include <wx/scrolwin.h>

class FileEntry;

// The image view: one catalogue picture at a time. For now it only keeps the picture it was
// given, in its place in the frame.
class ImageCanvas : public wxScrolledWindow {
public:
    ImageCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Keeps the last picture it was given; a null picture leaves it unchanged.
    virtual void setPicture(FileEntry* entry);
    FileEntry* picture() const { return picture_; }

private:
    FileEntry* picture_ = nullptr;
};
