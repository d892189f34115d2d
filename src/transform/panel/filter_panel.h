#pragma once

#include <wx/panel.h>

#include "common/gauge_controler.h"

class ImageCanvas;

// The image view's side panel, where the filters are chosen, set and tried. For now it only
// holds its place beside the image view.
class FilterPanel : public wxPanel {
public:
    // The progress interface must not be null: the filters report through it unchecked.
    FilterPanel(wxWindow* parent, ImageCanvas* canvas, GaugeControler* progress);

    ImageCanvas* canvas() const { return canvas_; }
    GaugeControler* progress() const { return progress_; }

private:
    ImageCanvas* canvas_ = nullptr;
    GaugeControler* progress_ = nullptr;
};
