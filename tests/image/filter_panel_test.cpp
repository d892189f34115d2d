#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <cstring>
#include <functional>

#include "common/file_status.h"
#include "image_test_support.h"
#include "support/gui_test_support.h"
#include "transform/filters.h"
#include "image/filter_panel.h"

using common::PixelBuffer;
using image::FilterPanel;
using image::ImageCanvas;

namespace {

class RecordingGauge : public common::GaugeControler {
public:
    void start(const std::string& text) override { calls.push_back("start " + text); }
    void progress(int percent) override {
        percents.push_back(percent);
        if (onProgress) onProgress();
    }
    void done() override { calls.push_back("done"); }
    std::vector<std::string> calls;
    std::vector<int> percents;
    std::function<void()> onProgress;
};

// The file's bytes and modification time, which nothing of the image view may change.
struct FileState {
    std::vector<uint8_t> bytes;
    int64_t modificationTime = 0;
    bool operator==(const FileState& other) const {
        return bytes == other.bytes && modificationTime == other.modificationTime;
    }
};

FileState fileState(const std::string& path) {
    common::FileStatus status;
    EXPECT_TRUE(common::fileStatus(path, status));
    return {test_support::readFile(path), status.modificationTime};
}

class FilterPanelTest : public testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("photo.jpg");
        image_test::writeQuadrantJpeg(path_, 48, 32);
        entry_ = image_test::entryFor(path_);
        // The panel beside the canvas, as in the frame's side panel.
        panel_ = new FilterPanel(&window_.holder(), &window_.canvas(), &gauge_);
        panel_->SetPosition(wxPoint(820, 0));
        panel_->SetSize(205, 400);
    }

    ImageCanvas& canvas() { return window_.canvas(); }
    // Selects the tree item of a filter.
    void select(int index) { panel_->tree()->SelectItem(panel_->filterItem(size_t(index))); }
    std::vector<int> sliderValues() const {
        std::vector<int> values;
        for (wxSlider* slider : panel_->sliders()) values.push_back(slider->GetValue());
        return values;
    }
    std::vector<uint8_t> currentPixels() {
        std::unique_ptr<PixelBuffer> current = canvas().currentPicture();
        return current ? std::vector<uint8_t>(current->pixels, current->pixels + current->byteCount())
                       : std::vector<uint8_t>();
    }
    // What a filter makes of pixels of the picture's size, with slider positions.
    std::vector<uint8_t> filtered(int index, std::vector<uint8_t> pixels, const std::vector<int>& positions) {
        const wxSize size = canvas().pictureSize();
        PixelBuffer source(size.GetWidth(), size.GetHeight());
        std::memcpy(source.pixels, pixels.data(), pixels.size());
        PixelBuffer destination(size.GetWidth(), size.GetHeight());
        std::vector<float> values;
        for (int position : positions) values.push_back(transform::ParameterDescriptor::valueAt(position));
        transform::kFilters[index].make()->apply(&gauge_, source, destination, values);
        return {destination.pixels, destination.pixels + destination.byteCount()};
    }
    void setSliders(const std::vector<int>& positions) {
        for (size_t i = 0; i < positions.size(); ++i) panel_->sliders()[i]->SetValue(positions[i]);
    }
    // Tries the filter and lets its thread run to the end, and its events reach the panel.
    void tryAndWait() {
        panel_->tryFilter();
        ASSERT_TRUE(gui_test::waitUntil([&] { return panel_->finished(); })) << "the filter never ended";
    }
    // A picture big enough that a filter on it is still running long after it started.
    void showLargePicture() {
        large_ = image_test::entryFor(dir_.file("large.jpg"));
        image_test::writeQuadrantJpeg(large_->path, 1600, 1200);
        canvas().setPicture(large_.get());
        select(4);
        setSliders({200, 60, 100});  // the widest noise-removal window
    }
    // Escape as the toolkit hands it first to the frame, wherever the focus is; whether it was
    // taken there.
    bool pressEscape() {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(&window_.frame());
        return window_.frame().ProcessWindowEvent(escape);
    }

    test_support::TempDir dir_;
    std::string path_;
    std::unique_ptr<catalog::FileEntry> entry_;
    image_test::CanvasWindow window_;
    RecordingGauge gauge_;
    FilterPanel* panel_ = nullptr;
    std::unique_ptr<catalog::FileEntry> large_;
};

const std::vector<std::string> kOneRun = {"start Filter Progress", "done"};

}  // namespace

TEST_F(FilterPanelTest, EachFilterShowsOneSliderPerParameterAtItsDefault) {
    // The toolkit's tree may select its hidden root when idle, which shows as nothing selected.
    const wxTreeItemId selected = panel_->tree()->GetSelection();
    EXPECT_TRUE(!selected.IsOk() || selected == panel_->tree()->GetRootItem()) << "no item is selected at first";
    EXPECT_EQ(panel_->selectedIndex(), 0);
    EXPECT_EQ(sliderValues(), (std::vector<int>{100, 100, 100}));
    struct Case {
        const char* label;
        std::vector<const char*> names;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"Brightness / Contrast", {"Brightness", "Contrast", "Saturation"}, {100, 100, 100}},
        {"AutoCorrect", {"Brightness", "Color"}, {200, 160}},
        {"Exposition", {"Highlights", "Shadows", "Correction"}, {50, 0, 50}},
        {"Enhance Details", {"Size", "Epsilon"}, {50, 50}},
        {"Remove Noise", {"Radius", "Luminance", "Chroma"}, {50, 60, 100}},
        {"Blur", {"Size"}, {50}},
    };
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        select(i);
        EXPECT_EQ(panel_->tree()->GetItemText(panel_->tree()->GetSelection()), c.label);
        EXPECT_EQ(panel_->selectedIndex(), i);
        EXPECT_EQ(sliderValues(), c.positions);
        std::vector<wxString> labels;
        for (wxWindow* child : panel_->parameterPanel()->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabel());
        EXPECT_EQ(labels, std::vector<wxString>(c.names.begin(), c.names.end()));
        EXPECT_EQ(panel_->parameterPanel()->GetSize(), wxSize(200, 40 * int(c.names.size()) + 20));
    }
}

TEST_F(FilterPanelTest, SelectingACategoryOrTheFilterAgainResetsTheSliders) {
    select(4);
    setSliders({10, 20, 30});
    const wxTreeItemId details = panel_->tree()->GetItemParent(panel_->tree()->GetSelection());
    panel_->tree()->SelectItem(details);
    EXPECT_EQ(panel_->selectedIndex(), 4) << "a category keeps the filter selected before";
    EXPECT_EQ(sliderValues(), (std::vector<int>{50, 60, 100}));
    setSliders({10, 20, 30});
    select(5);
    select(4);
    EXPECT_EQ(sliderValues(), (std::vector<int>{50, 60, 100}));
}

TEST_F(FilterPanelTest, TryStartsFromTheCurrentPictureAndKeepMakesTheResultCurrent) {
    canvas().setPicture(entry_.get());
    const FileState before = fileState(path_);
    const std::vector<uint8_t> original = currentPixels();

    // Two tries: the second is computed from the unfiltered picture.
    setSliders({150, 100, 100});
    tryAndWait();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Preview);
    setSliders({60, 140, 30});
    tryAndWait();
    EXPECT_EQ(currentPixels(), original) << "a preview is not the current picture";
    panel_->keepChanges();
    const std::vector<uint8_t> once = filtered(0, original, {60, 140, 30});
    EXPECT_EQ(currentPixels(), once);

    // After keeping, the next try builds on the kept result.
    tryAndWait();
    panel_->keepChanges();
    EXPECT_EQ(currentPixels(), filtered(0, once, {60, 140, 30}));
    tryAndWait();
    panel_->cancelChanges();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(currentPixels(), filtered(0, once, {60, 140, 30}));
    EXPECT_TRUE(fileState(path_) == before) << "the picture file is never written";

    // Another picture and back: the file's picture again.
    auto other = image_test::entryFor(dir_.file("other.jpg"));
    image_test::writeQuadrantJpeg(other->path, 20, 20);
    canvas().setPicture(other.get());
    canvas().setPicture(entry_.get());
    EXPECT_EQ(currentPixels(), original);
}

TEST_F(FilterPanelTest, EachFilterCanBeTriedKeptAndCancelledWithProgressReported) {
    canvas().setPicture(entry_.get());
    const FileState before = fileState(path_);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(transform::kFilters[i].label);
        select(i);
        gauge_.calls.clear();
        gauge_.percents.clear();
        const std::vector<uint8_t> current = currentPixels();
        tryAndWait();
        EXPECT_EQ(gauge_.calls, kOneRun);
        EXPECT_EQ(canvas().displayState(), ImageCanvas::Preview);
        panel_->cancelChanges();
        EXPECT_EQ(currentPixels(), current);
        tryAndWait();
        panel_->keepChanges();
        EXPECT_EQ(canvas().displayState(), ImageCanvas::Kept);
        // The blur and the filters built on it report as they go; so does the noise removal.
        EXPECT_EQ(!gauge_.percents.empty(), i >= 2);
    }
    EXPECT_TRUE(fileState(path_) == before);
}

// A try while a filter runs stops that one and starts again with the sliders as they are now.
TEST_F(FilterPanelTest, ATryDuringARunReplacesIt) {
    showLargePicture();
    const std::vector<uint8_t> original = currentPixels();
    panel_->tryFilter();
    ASSERT_TRUE(panel_->isRunning());
    select(0);
    setSliders({60, 140, 30});
    tryAndWait();
    EXPECT_EQ(gauge_.calls, (std::vector<std::string>{"start Filter Progress", "start Filter Progress", "done"}));
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Preview);
    panel_->keepChanges();
    EXPECT_EQ(currentPixels(), filtered(0, original, {60, 140, 30})) << "the second try's result only";
}

// Escape, wherever the focus is, and Cancel stop a running filter at once: no preview comes,
// the gauge is done, and the window goes on. Without a run, Escape goes where it always went.
TEST_F(FilterPanelTest, EscapeOrCancelStopsARunningFilter) {
    EXPECT_FALSE(pressEscape()) << "nothing to stop";
    showLargePicture();
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        gauge_.calls.clear();
        panel_->tryFilter();
        ASSERT_TRUE(panel_->isRunning());
        if (escape)
            EXPECT_TRUE(pressEscape());
        else
            panel_->cancelChanges();
        EXPECT_FALSE(panel_->isRunning());
        EXPECT_EQ(gauge_.calls, kOneRun);
        ASSERT_TRUE(gui_test::waitUntil([&] { return panel_->finished(); })) << "the filter thread stopped";
        EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
        EXPECT_EQ(gauge_.calls, kOneRun);
        EXPECT_LT(gauge_.percents.empty() ? 0 : gauge_.percents.back(), 90) << "stopped long before its end";
    }
    EXPECT_FALSE(pressEscape());
}

// A panel that goes while its filter runs stops the thread, and the events the thread sent
// find no panel to change.
TEST_F(FilterPanelTest, APanelDestroyedDuringARunStopsItsThread) {
    showLargePicture();
    auto* second = new FilterPanel(&window_.holder(), &canvas(), &gauge_);
    second->tree()->SelectItem(second->filterItem(4));
    second->sliders()[0]->SetValue(200);
    second->tryFilter();
    ASSERT_TRUE(second->isRunning());
    delete second;
    gui_test::settle();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(gauge_.calls, (std::vector<std::string>{"start Filter Progress"}));
}

TEST_F(FilterPanelTest, TryWithoutAPictureDoesNothing) {
    panel_->tryFilter();
    EXPECT_TRUE(gauge_.calls.empty());
    EXPECT_EQ(canvas().displayState(), ImageCanvas::NoPicture);
}

TEST_F(FilterPanelTest, AResultFinishedAfterSteppingToAnotherPictureIsDropped) {
    canvas().setPicture(entry_.get());
    select(5);
    auto other = image_test::entryFor(dir_.file("other.jpg"));
    image_test::writeQuadrantJpeg(other->path, 20, 20);
    gauge_.onProgress = [&] { canvas().setPicture(other.get()); };
    tryAndWait();
    EXPECT_EQ(canvas().displayState(), ImageCanvas::Picture);
    EXPECT_EQ(canvas().pictureSize(), wxSize(20, 20));
    EXPECT_EQ(gauge_.calls, kOneRun);
}

namespace {

// The filter panel and the image view under the X server's pointer, which run alone.
class FilterPanelPointerTest : public FilterPanelTest {};

using gui_test::waitUntil;

}  // namespace

// The real widgets under the pointer: the try and keep buttons, then a right-button drag.
TEST_F(FilterPanelPointerTest, ClickingTheButtonsAndDraggingTheViewWorkThroughTheToolkit) {
    canvas().setPicture(entry_.get());
    window_.frame().Raise();
    gui_test::settle();
    wxUIActionSimulator simulator;
    auto clickAt = [&](wxWindow* window) {
        EXPECT_TRUE(gui_test::movePointer(simulator, window->GetScreenRect().GetPosition() + wxPoint(12, 12)));
        simulator.MouseClick();
    };
    clickAt(panel_->FindWindow(FilterPanel::kTryButton));
    EXPECT_TRUE(waitUntil([&] { return canvas().displayState() == ImageCanvas::Preview; }));
    clickAt(panel_->FindWindow(FilterPanel::kKeepButton));
    EXPECT_TRUE(waitUntil([&] { return canvas().displayState() == ImageCanvas::Kept; }));

    const double fit = canvas().zoom();
    const wxPoint centre = canvas().GetScreenRect().GetPosition() + wxPoint(400, 300);
    EXPECT_TRUE(gui_test::movePointer(simulator, centre));
    simulator.MouseDown(wxMOUSE_BTN_RIGHT);
    waitUntil([&] { return canvas().dragging(); });
    simulator.MouseMove(centre - wxPoint(0, 100));
    EXPECT_TRUE(waitUntil([&] { return canvas().zoom() > fit * 1.5; }));
    simulator.MouseUp(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return !canvas().dragging(); }));
}
