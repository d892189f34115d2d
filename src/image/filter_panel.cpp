#include "image/filter_panel.h"

#include <wx/app.h>
#include <wx/stattext.h>

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <system_error>

#include "gfx/button_pictures.h"
#include "gfx/colours.h"
#include "gfx/image_button.h"
#include "transform/filters.h"

namespace image {

namespace {

constexpr int kPanelWidth = 205;
constexpr int kTreeLeft = 1;
constexpr int kTreeTop = 25;
constexpr int kTreeWidth = 200;
constexpr int kTreeHeight = 140;
constexpr int kTreeIndent = 10;
constexpr const char* kLastFilterKey = "filters/lastFilter";
// The tree keeps this much of the panel's width free at its right, as at the panel's first width.
constexpr int kTreeRightMargin = kPanelWidth - kTreeLeft - kTreeWidth;
// Below the tree, the buttons; below them, the parameter panel.
constexpr int kButtonsBelowTree = 170 - (kTreeTop + kTreeHeight);
constexpr int kParametersBelowButtons = 210 - 170;
constexpr int kTryLeft = 50;
constexpr int kKeepLeft = 90;
constexpr int kCancelLeft = 130;

// The parameter panel: one label and one slider per parameter, 40 pixels apart.
constexpr int kParameterPanelLeft = 1;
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
    const wxPoint at = slider->GetPosition();
    slider->SetSize(at.x, at.y + kSliderSize.GetHeight() / 2 - needed / 2, kSliderSize.GetWidth(), needed);
}

}  // namespace

struct FilterPanel::Run {
    Run(FilterPanel* owner, std::unique_ptr<common::PixelBuffer> picture, std::unique_ptr<transform::Transform> made)
        : panel(owner),
          filter(std::move(made)),
          source(std::move(picture)),
          destination(source->width, source->height) {}

    wxWeakRef<FilterPanel> panel;  // made, read and let go of on the GUI thread only
    unsigned generation = 0;       // of the picture the run started from
    std::unique_ptr<transform::Transform> filter;  // an object of its own: filters keep state
    std::unique_ptr<common::PixelBuffer> source;
    common::PixelBuffer destination;
    std::vector<float> values;
    bool completed = false;  // set by the filter thread before its last event
    bool dropped = false;    // GUI thread: stopped, so that its events change nothing
};

// The filter thread's progress interface: each new percentage goes to the GUI thread as an event.
class FilterPanel::RunProgress : public common::GaugeControler {
public:
    explicit RunProgress(std::shared_ptr<Run> run) : run_(std::move(run)) {}
    void start(const std::string&) override {}
    void done() override {}
    void progress(int percent) override {
        if (percent == lastPercent_) return;
        lastPercent_ = percent;
        wxTheApp->CallAfter([run = run_, percent] {
            if (FilterPanel* panel = run->panel) panel->showRunProgress(*run, percent);
        });
    }

private:
    std::shared_ptr<Run> run_;
    int lastPercent_ = -1;
};

FilterPanel::FilterPanel(wxWindow* parent, FilterPreview* preview, common::GaugeControler* progress)
    : wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(kPanelWidth, -1), wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      preview_(preview),
      progress_(progress) {
    SetBackgroundColour(gfx::panelColour());
    buildTree();
    buildParameterPanel();
    createButtons();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        tree_->SetSize(GetClientSize().GetWidth() - kTreeLeft - kTreeRightMargin, -1);
        event.Skip();
    });
    Bind(wxEVT_TREE_SEL_CHANGED, &FilterPanel::onSelectionChanged, this, kTreeId);
    Bind(wxEVT_BUTTON, &FilterPanel::onButton, this, kKeepButton, kCancelButton);
    tree_->Bind(wxEVT_LEFT_UP, &FilterPanel::onPointerReleased, this);
    topLevel_ = wxGetTopLevelParent(this);
    if (topLevel_) topLevel_->Bind(wxEVT_CHAR_HOOK, &FilterPanel::onCharHook, this);
}

FilterPanel::~FilterPanel() {
    if (run_) run_->filter->requestStop();
    endRun();
    if (topLevel_) topLevel_->Unbind(wxEVT_CHAR_HOOK, &FilterPanel::onCharHook, this);
}

void FilterPanel::buildTree() {
    tree_ = new wxTreeCtrl(this, kTreeId, wxPoint(kTreeLeft, kTreeTop), wxSize(kTreeWidth, kTreeHeight),
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl");
    tree_->SetIndent(kTreeIndent);
    const wxTreeItemId root = tree_->AddRoot("Filters");
    std::vector<std::pair<std::string, wxTreeItemId>> categories;
    for (const char* category : {"Light", "Details"}) {
        categories.emplace_back(category, tree_->AppendItem(root, category));
        tree_->SetItemBold(categories.back().second);
    }
    for (const transform::FilterEntry& entry : transform::kFilters) {
        filters_.push_back(entry.make());
        for (const auto& category : categories)
            if (category.first == entry.category)
                filters_.back()->treeItem = tree_->AppendItem(category.second, entry.label).GetID();
    }
    fitTreeHeight(categories);
}

// As high as every filter needs with both categories open, and at least as made: the toolkit's
// rows are taller than the ones the tree's first height was measured for.
void FilterPanel::fitTreeHeight(const std::vector<std::pair<std::string, wxTreeItemId>>& categories) {
    for (const auto& category : categories) tree_->Expand(category.second);
    tree_->InvalidateBestSize();
    const int needed = tree_->GetBestSize().GetHeight();
    for (const auto& category : categories) tree_->Collapse(category.second);
    tree_->SetSize(-1, -1, -1, std::max(kTreeHeight, needed));
    buttonTop_ = tree_->GetRect().GetBottom() + 1 + kButtonsBelowTree;
}

void FilterPanel::buildParameterPanel() {
    currentFilter_ = filters_[size_t(selectedIndex_)].get();
    const transform::ParameterList& parameters = currentFilter_->parameters();
    const int n = int(parameters.size());
    if (parameterPanel_) parameterPanel_->Destroy();
    sliders_.clear();
    parameterPanel_ = new wxPanel(this, wxID_ANY, wxPoint(kParameterPanelLeft, buttonTop_ + kParametersBelowButtons),
                                  wxSize(kParameterPanelWidth, kParameterRowHeight * n + kParameterPanelExtra),
                                  wxSTATIC_BORDER, "panel");
    parameterPanel_->SetBackgroundColour(kParameterPanelColour);
    for (int i = 0; i < n; ++i) {
        const int y = kFirstSliderTop + kParameterRowHeight * i;
        const transform::ParameterDescriptor& parameter = parameters[size_t(i)];
        new wxStaticText(parameterPanel_, wxID_ANY, parameter.name, wxPoint(kLabelLeft, y - kLabelAboveSlider),
                         kLabelSize, 0, "staticText");
        auto* slider = new wxSlider(parameterPanel_, wxID_ANY, parameter.defaultPosition(), 0, transform::kSliderMaximum,
                                    wxPoint(kSliderLeft, y), kSliderSize, wxSL_AUTOTICKS, wxDefaultValidator, "slider");
        slider->SetTickFreq(kTickFrequency);
        fitSliderHeight(slider);
        slider->Bind(wxEVT_LEFT_UP, &FilterPanel::onPointerReleased, this);
        sliders_.push_back(slider);
    }
}

void FilterPanel::createButtons() {
    struct Button {
        const gfx::ButtonPicture& picture;
        wxWindowID id;
        int left;
        const char* toolTip;
    };
    const Button buttons[] = {
        {gfx::button_pictures::kTryFilter, kTryButton, kTryLeft, "Try the Filter"},
        {gfx::button_pictures::kKeepChanges, kKeepButton, kKeepLeft, "Keep the changes"},
        {gfx::button_pictures::kCancelChanges, kCancelButton, kCancelLeft, "Cancel the changes"},
    };
    for (const Button& b : buttons) {
        gfx::makeImageButton(b.picture, this, b.id, b.left, buttonTop_)->SetToolTip(b.toolTip);
    }
}

void FilterPanel::onSelectionChanged(wxTreeEvent& event) {
    for (size_t i = 0; i < filters_.size(); ++i)
        if (filters_[i]->treeItem == event.GetItem().GetID()) selectedIndex_ = int(i);
    // A category rebuilds the panel of the filter selected before; every rebuild resets the
    // sliders to their defaults.
    buildParameterPanel();
    if (settings_) settings_->setText(kLastFilterKey, transform::kFilters[size_t(selectedIndex_)].className);
}

// After a button the focus goes back to the picture.
void FilterPanel::onButton(wxCommandEvent& event) {
    if (event.GetId() == kTryButton)
        tryFilter();
    else if (event.GetId() == kKeepButton)
        keepChanges();
    else if (event.GetId() == kCancelButton)
        cancelChanges();
    returnFocus();
}

// The toolkit gives the focus to what the pointer chose, after the handlers of the choice.
void FilterPanel::onPointerReleased(wxMouseEvent& event) {
    event.Skip();
    returnFocus();
}

void FilterPanel::returnFocus() {
    CallAfter([this] {
        if (focusTarget_ && IsShownOnScreen()) focusTarget_->SetFocus();
    });
}

void FilterPanel::setSettings(common::Settings* settings) {
    settings_ = nullptr;
    if (settings) {
        std::vector<std::string> names;
        for (const transform::FilterEntry& entry : transform::kFilters) names.push_back(entry.className);
        // Without a filter kept, none is selected in the tree, as at the first start.
        const std::string last = settings->choice(kLastFilterKey, names, std::string());
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == last) tree_->SelectItem(filterItem(i));
    }
    settings_ = settings;
}

void FilterPanel::onCharHook(wxKeyEvent& event) {
    // Escape stops a running filter wherever the focus is; otherwise it goes where it goes.
    if (event.GetKeyCode() == WXK_ESCAPE && IsShownOnScreen() && stopFilter()) return;
    event.Skip();
}

void FilterPanel::tryFilter() {
    if (run_) {
        run_->filter->requestStop();
        endRun();
    }
    std::shared_ptr<Run> run = makeRun();
    if (!run) return;
    run_ = run;
    progress_->start("Filter Progress");
    try {
        worker_ = std::thread(runFilter, run);
    } catch (const std::system_error&) {
        // No thread to be had: no preview, and the picture stays as it was.
        run_.reset();
        endProgress();
    }
}

std::shared_ptr<FilterPanel::Run> FilterPanel::makeRun() {
    try {
        std::unique_ptr<common::PixelBuffer> source = preview_->currentPicture();
        if (!source) return nullptr;
        auto run = std::make_shared<Run>(this, std::move(source), transform::kFilters[size_t(selectedIndex_)].make());
        run->generation = preview_->pictureGeneration();
        for (wxSlider* slider : sliders_)
            run->values.push_back(transform::ParameterDescriptor::valueAt(slider->GetValue()));
        return run;
    } catch (const std::bad_alloc&) {
        return nullptr;  // too big for the memory left: no preview, the picture stays as it was
    }
}

// On the filter thread: plain pixels only. The run ends with one event, whatever happened.
void FilterPanel::runFilter(const std::shared_ptr<Run>& run) {
    RunProgress progress(run);
    try {
        run->completed = run->filter->apply(&progress, *run->source, run->destination, run->values);
    } catch (const std::exception&) {
        run->completed = false;  // the filter's own buffers did not fit in memory
    }
    wxTheApp->CallAfter([run] {
        if (FilterPanel* panel = run->panel) panel->finishRun(*run);
    });
}

void FilterPanel::showRunProgress(const Run& run, int percent) {
    if (&run != run_.get() || run.dropped) return;
    // The user stepped to another picture: the result would be dropped, so it stops now.
    if (preview_->pictureGeneration() != run.generation) {
        stopFilter();
        return;
    }
    progress_->showProgress(percent);
}

void FilterPanel::finishRun(const Run& run) {
    if (&run != run_.get()) return;  // replaced by a later try, which waited for its thread
    if (!run.dropped) {
        if (run.completed && preview_->pictureGeneration() == run.generation) preview_->showPreview(run.destination);
        endProgress();
    }
    endRun();
}

bool FilterPanel::isRunning() const { return run_ && !run_->dropped; }

bool FilterPanel::stopFilter() {
    if (!isRunning()) return false;
    run_->filter->requestStop();
    run_->dropped = true;
    endProgress();
    return true;
}

void FilterPanel::endProgress() {
    progress_->done();
    preview_->filterEnded();
}

void FilterPanel::endRun() {
    if (worker_.joinable()) worker_.join();
    run_.reset();
}

void FilterPanel::keepChanges() {
    stopFilter();
    preview_->keepPreview();
}

void FilterPanel::cancelChanges() {
    stopFilter();
    preview_->cancelPreview();
}

}  // namespace image
