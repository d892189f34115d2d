#pragma once

#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "common/gauge_controler.h"
#include "common/settings.h"
#include "image/filter_preview.h"
#include "transform/transform.h"

namespace image {

// The image view's side panel: the filters in a tree under "Light" and "Details", one slider per
// parameter of the selected filter, and three buttons that try the filter on a copy of the shown
// picture (the result becomes a preview in the image view), keep the result or cancel it.
// A filter runs on a thread of its own with its own copies of the pixels; its progress and its
// result come back to the GUI thread as events, so the window stays alive meanwhile. Escape or
// Cancel stops it.
class FilterPanel : public wxPanel {
public:
    static constexpr wxWindowID kTreeId = 140;
    static constexpr wxWindowID kTryButton = 131;
    static constexpr wxWindowID kKeepButton = 130;
    static constexpr wxWindowID kCancelButton = 132;

    // The progress interface must not be null: the filters report through it.
    FilterPanel(wxWindow* parent, FilterPreview* preview, common::GaugeControler* progress);
    // Stops a running filter and waits for its thread.
    ~FilterPanel() override;

    // Starts the selected filter on a copy of the current picture; its result becomes the
    // preview once it is done, unless another picture is shown by then. A filter still running
    // is stopped first. Nothing without a picture.
    void tryFilter();
    // Both stop a running filter first: its result would be made from the picture before.
    void keepChanges();
    void cancelChanges();
    // Stops a running filter and drops its result; false when none runs.
    bool stopFilter();
    // Selects the filter the user chose last, and keeps the filter chosen from now on.
    void setSettings(common::Settings* settings);
    // The window that has the focus back after the pointer chose a filter, moved a slider or
    // clicked a button, so that the image view's keys work on: the picture.
    void setFocusTarget(wxWindow* target) { focusTarget_ = target; }

    FilterPreview* preview() const { return preview_; }
    common::GaugeControler* progress() const { return progress_; }
    wxTreeCtrl* tree() const { return tree_; }
    wxPanel* parameterPanel() const { return parameterPanel_; }
    const std::vector<wxSlider*>& sliders() const { return sliders_; }
    transform::Transform* currentFilter() const { return currentFilter_; }
    wxTreeItemId filterItem(size_t index) const { return wxTreeItemId(filters_[index]->treeItem); }
    int selectedIndex() const { return selectedIndex_; }
    // From a try until its result is shown or it is stopped.
    bool isRunning() const;
    // No run in hand: the filter thread, if there was one, has ended and been waited for.
    bool finished() const { return !run_; }

private:
    // One try: what the filter thread works on, shared with the events it sends.
    struct Run;
    class RunProgress;

    void buildTree();
    void fitTreeHeight(const std::vector<std::pair<std::string, wxTreeItemId>>& categories);
    void buildParameterPanel();
    void createButtons();
    void onSelectionChanged(wxTreeEvent& event);
    void onCharHook(wxKeyEvent& event);
    void onButton(wxCommandEvent& event);
    void onPointerReleased(wxMouseEvent& event);
    void returnFocus();

    std::shared_ptr<Run> makeRun();
    static void runFilter(const std::shared_ptr<Run>& run);
    void showRunProgress(const Run& run, int percent);
    void finishRun(const Run& run);
    // The gauge at rest, and the view saying again what it shows.
    void endProgress();
    // Waits for the filter thread, which has been told to stop or has ended, and lets go of the run.
    void endRun();

    std::vector<std::unique_ptr<transform::Transform>> filters_;
    std::vector<wxSlider*> sliders_;
    transform::Transform* currentFilter_ = nullptr;
    FilterPreview* preview_ = nullptr;
    common::GaugeControler* progress_ = nullptr;
    wxPanel* parameterPanel_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    int selectedIndex_ = 0;
    common::Settings* settings_ = nullptr;
    int buttonTop_ = 0;  // below the tree
    // The window whose key events reach the panel's Escape, wherever the focus is.
    wxWeakRef<wxWindow> topLevel_;
    wxWeakRef<wxWindow> focusTarget_;
    std::shared_ptr<Run> run_;
    std::thread worker_;
};

}  // namespace image
