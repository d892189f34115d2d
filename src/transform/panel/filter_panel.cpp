/*
 * Builds the side panel for the picture filters and runs the chosen one on request. A tree
 * selection sets selectedIndex_, which decides currentFilter_ and the sliders rebuilt for it; the
 * try button turns the slider positions into values, runs the filter on the canvas's picture and
 * hands the result back as a preview. The tree must be filled before the first parameter panel is
 * built, because that panel takes its filter from filters_. RunGuard marks a run as active, so
 * events handled during it cannot start a second one.
 */
#include "transform/panel/filter_panel.h"

#include <wx/stattext.h>
#include <wx/utils.h>

#include <new>
#include <string>

#include "gfx/button_pictures.h"
#include "gfx/colours.h"
#include "gfx/image_button.h"
#include "image/image_canvas.h"
#include "transform/filters.h"

namespace {

constexpr int kPanelWidth = 205;
const wxPoint kTreePosition{1, 25};
const wxSize kTreeSize{200, 140};
constexpr int kTreeIndent = 10;
constexpr int kButtonTop = 170;
constexpr int kTryLeft = 50;
constexpr int kKeepLeft = 90;
constexpr int kCancelLeft = 130;

// The parameter panel: one label and one slider per parameter, 40 pixels apart.
const wxPoint kParameterPanelPosition{1, 210};
constexpr int kParameterPanelWidth = 200;
constexpr int kParameterRowHeight = 40;
constexpr int kParameterPanelExtra = 20;
constexpr int kFirstSliderTop = 25;
const wxColour kParameterPanelColour(245, 245, 255);
constexpr int kLabelLeft = 7;
constexpr int kLabelAboveSlider = 15;
const wxSize kLabelSize{130, 20};
constexpr int kSliderLeft = 5;
const wxSize kSliderSize{180, 18};
constexpr int kTickFrequency = 50;

// Some toolkit themes draw a slider with ticks taller than its row allows and draw nothing at
// all in less; such a slider gets its height, centred where the row puts the slider.
void fitSliderHeight(wxSlider* slider) {
    const int needed = slider->GetBestSize().GetHeight();
    if (needed <= kSliderSize.GetHeight()) return;
    // Moves the top up by half the extra height, so the middle stays put: a best height of 30
    // takes a slider from y = 25 to 25 + 9 - 15 = 19.
    const wxPoint at = slider->GetPosition();
    slider->SetSize(at.x, at.y + kSliderSize.GetHeight() / 2 - needed / 2, kSliderSize.GetWidth(), needed);
}

}  // namespace

// Scope object for one run. tryFilter creates it inside its try block, so the controls are back
// before the bad_alloc handler is entered.
class FilterPanel::RunGuard {
public:
    // Starts the progress report; the buttons and the tree are off until the run ends.
    explicit RunGuard(FilterPanel& panel) : panel_(panel) {
        panel_.running_ = true;
        panel_.enableControls(false);
        panel_.progress_->start("Filter Progress");
    }
    ~RunGuard() {
        panel_.progress_->done();
        panel_.running_ = false;
        panel_.enableControls(true);
    }

private:
    FilterPanel& panel_;
};

FilterPanel::FilterPanel(wxWindow* parent, ImageCanvas* canvas, GaugeControler* progress)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(kPanelWidth, -1), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      canvas_(canvas),
      progress_(progress) {
    SetBackgroundColour(gfx::panelColour());
    // The order matters: buildParameterPanel indexes filters_, which buildTree fills, and the
    // handlers are bound once the widgets they use exist.
    buildTree();
    buildParameterPanel();
    createButtons();
    Bind(wxEVT_TREE_SEL_CHANGED, &FilterPanel::onSelectionChanged, this, kTreeId);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { tryFilter(); }, kTryButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { keepChanges(); }, kKeepButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelChanges(); }, kCancelButton);
}

FilterPanel::~FilterPanel() = default;

void FilterPanel::buildTree() {
    tree_ = new wxTreeCtrl(this, kTreeId, kTreePosition, kTreeSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl");
    tree_->SetIndent(kTreeIndent);
    const wxTreeItemId root = tree_->AddRoot("Filters");
    std::vector<std::pair<std::string, wxTreeItemId>> categories;
    for (const char* category : {"Light", "Details"}) {
        categories.emplace_back(category, tree_->AppendItem(root, category));
        tree_->SetItemBold(categories.back().second);
    }
    for (const transform::FilterEntry& entry : transform::kFilters) {
        // Added in kFilters order whether or not a category matches, so selectedIndex_ is valid
        // for both lists. filters_ owns the filter; currentFilter_ only points at it.
        filters_.push_back(entry.make());
        // The item's ID is kept in the filter, which is how onSelectionChanged finds the filter
        // again. An entry that matches neither category gets no tree item here.
        for (const auto& category : categories)
            if (category.first == entry.category)
                filters_.back()->treeItem = tree_->AppendItem(category.second, entry.label).GetID();
    }
}

void FilterPanel::buildParameterPanel() {
    // selectedIndex_ starts at 0, so the first filter is active before anything is picked in the
    // tree.
    currentFilter_ = filters_[size_t(selectedIndex_)].get();
    const transform::ParameterList& parameters = currentFilter_->parameters();
    const int n = int(parameters.size());
    // Destroying the panel takes its child sliders with it, so the pointers in sliders_ must be
    // dropped too. On the first call there is no panel yet.
    if (parameterPanel_) parameterPanel_->Destroy();
    sliders_.clear();
    // The height follows the parameter count: three parameters give 40 * 3 + 20 = 140 pixels.
    parameterPanel_ = new wxPanel(this, wxID_ANY, kParameterPanelPosition,
                                  wxSize(kParameterPanelWidth, kParameterRowHeight * n + kParameterPanelExtra),
                                  wxSTATIC_BORDER, "panel");
    parameterPanel_->SetBackgroundColour(kParameterPanelColour);
    for (int i = 0; i < n; ++i) {
        // For i = 1 the slider sits at 25 + 40 = 65 and its label at 65 - 15 = 50.
        const int y = kFirstSliderTop + kParameterRowHeight * i;
        const transform::ParameterDescriptor& parameter = parameters[size_t(i)];
        new wxStaticText(parameterPanel_, wxID_ANY, parameter.name, wxPoint(kLabelLeft, y - kLabelAboveSlider),
                         kLabelSize, 0, "staticText");
        auto* slider = new wxSlider(parameterPanel_, wxID_ANY, parameter.defaultPosition(), 0, transform::kSliderMaximum,
                                    wxPoint(kSliderLeft, y), kSliderSize, wxSL_AUTOTICKS, wxDefaultValidator, "slider");
        slider->SetTickFreq(kTickFrequency);
        fitSliderHeight(slider);
        // Kept in parameter order, since tryFilter passes the values on by position.
        sliders_.push_back(slider);
    }
}

void FilterPanel::createButtons() {
    struct Button {
        const ButtonPicture& picture;
        wxWindowID id;
        int left;
        const char* toolTip;
    };
    const Button buttons[] = {
        {button_pictures::kTryFilter, kTryButton, kTryLeft, "Try the Filter"},
        {button_pictures::kKeepChanges, kKeepButton, kKeepLeft, "Keep the changes"},
        {button_pictures::kCancelChanges, kCancelButton, kCancelLeft, "Cancel the changes"},
    };
    for (const Button& b : buttons) {
        wxWindow* button = makeImageButton(b.picture, this, b.id, b.left, kButtonTop);
        button->SetToolTip(b.toolTip);
        buttons_.push_back(button);
    }
}

void FilterPanel::onSelectionChanged(wxTreeEvent& event) {
    for (size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i]->treeItem == event.GetItem().GetID()) selectedIndex_ = int(i);
    // A category rebuilds the panel of the filter selected before; every rebuild resets the
    // sliders to their defaults.
    buildParameterPanel();
}

void FilterPanel::tryFilter() {
    // Progress events run inside the filter, and a click there must not start another run.
    if (running_) return;
    std::unique_ptr<PixelBuffer> source = canvas_->currentPicture();
    if (!source) return;
    // Taken before the run, so a different number afterwards shows that the canvas has moved on.
    const unsigned generation = canvas_->pictureGeneration();
    wxBusyCursor busy;
    try {
        // Declared before the destination buffer, so a failed allocation there also ends the
        // progress report.
        RunGuard guard(*this);
        PixelBuffer destination(source->width, source->height);
        std::vector<float> values;
        // Positions are read once, before the filter starts; moving a slider during the run
        // affects only the next one.
        for (wxSlider* slider : sliders_) values.push_back(transform::ParameterDescriptor::valueAt(slider->GetValue()));
        currentFilter_->apply(progress_, *source, destination, values);
        // The user may have stepped to another picture meanwhile: the result is the old one's.
        if (canvas_->pictureGeneration() == generation) canvas_->showPreview(destination);
    } catch (const std::bad_alloc&) {
        // Too big for the memory left: no preview, and the picture stays as it was.
    }
}

void FilterPanel::keepChanges() { canvas_->keepPreview(); }

void FilterPanel::cancelChanges() { canvas_->cancelPreview(); }

// Covers the tree as well as the buttons, because a new selection would change currentFilter_ and
// rebuild the panel during a run.
void FilterPanel::enableControls(bool enable) {
    tree_->Enable(enable);
    for (wxWindow* button : buttons_) button->Enable(enable);
}
