#pragma once

#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

#include "common/gauge_controler.h"
#include "transform/transform.h"

class ImageCanvas;

// The image view's side panel: the filters in a tree under "Light" and "Details", one slider per
// parameter of the selected filter, and three buttons that try the filter on a copy of the shown
// picture (the result becomes a preview in the image view), keep the result or cancel it.
class FilterPanel : public wxPanel {
public:
    static constexpr wxWindowID kTreeId = 140;
    static constexpr wxWindowID kTryButton = 131;
    static constexpr wxWindowID kKeepButton = 130;
    static constexpr wxWindowID kCancelButton = 132;

    // The progress interface must not be null: the filters report through it.
    FilterPanel(wxWindow* parent, ImageCanvas* canvas, GaugeControler* progress);
    ~FilterPanel() override;

    // Runs the selected filter on the canvas's current picture and shows the result as a
    // preview; nothing without a picture or while a filter runs.
    void tryFilter();
    void keepChanges();
    void cancelChanges();

    ImageCanvas* canvas() const { return canvas_; }
    GaugeControler* progress() const { return progress_; }
    wxTreeCtrl* tree() const { return tree_; }
    wxPanel* parameterPanel() const { return parameterPanel_; }
    const std::vector<wxSlider*>& sliders() const { return sliders_; }
    transform::Transform* currentFilter() const { return currentFilter_; }
    wxTreeItemId filterItem(size_t index) const { return wxTreeItemId(filters_[index]->treeItem); }
    int selectedIndex() const { return selectedIndex_; }
    bool isRunning() const { return running_; }

private:
    // Disables the buttons and the tree for the length of a run, whatever way it ends.
    class RunGuard;

    void buildTree();
    void buildParameterPanel();
    void createButtons();
    void onSelectionChanged(wxTreeEvent& event);
    void enableControls(bool enable);

    std::vector<std::unique_ptr<transform::Transform>> filters_;
    std::vector<wxSlider*> sliders_;
    transform::Transform* currentFilter_ = nullptr;
    ImageCanvas* canvas_ = nullptr;
    GaugeControler* progress_ = nullptr;
    wxPanel* parameterPanel_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    int selectedIndex_ = 0;
    std::vector<wxWindow*> buttons_;
    bool running_ = false;
};
