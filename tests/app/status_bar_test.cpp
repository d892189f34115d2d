/*
 * Drives the status bar of a real frame through its progress interface and checks the texts, the
 * gauge and the moments at which pending events run. Each test gets a new frame and bar, while
 * progress reports go through the interface and results are read back from the widgets. The last
 * reported value may come from an earlier test, so the yield test first sets one of its own. Calls
 * queued on the application serve there as evidence that a report let events run.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <string>

#include "app/status_bar.h"
#include "support/gui_test_support.h"

using app::StatusBar;

namespace {

class StatusBarTest : public testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "status");
        statusBar_ = new StatusBar(frame_);
        frame_->SetStatusBar(statusBar_);
        frame_->SetClientSize(500, 200);
        frame_->Show();
    }
    // Destroying the frame also destroys the bar, its child window, so neither pointer may be used
    // afterwards.
    void TearDown() override { gui_test::destroyNow(frame_); }

    common::GaugeControler& gauge() { return *statusBar_; }
    wxString text(int field) const { return statusBar_->GetStatusText(field); }

    wxFrame* frame_ = nullptr;
    StatusBar* statusBar_ = nullptr;
};

// Counts how many times pending events were let run: each probe is one queued call.
class YieldProbe {
public:
    void queue() {
        wxTheApp->CallAfter([this] { ++ran_; });
    }
    int ran() const { return ran_; }
    // A queued call holds this probe's address, so calls still pending must run before the counter
    // goes away.
    ~YieldProbe() { wxTheApp->ProcessPendingEvents(); }

private:
    int ran_ = 0;
};

}  // namespace

TEST_F(StatusBarTest, HasThreeFieldsAndAnEnabledEmptyGauge) {
    ASSERT_EQ(statusBar_->GetFieldsCount(), 3);
    // A negative width is a share of the space the fixed fields leave, so this field alone grows
    // with the frame.
    EXPECT_EQ(statusBar_->GetStatusWidth(0), -1);
    EXPECT_EQ(statusBar_->GetStatusWidth(1), 147);
    EXPECT_EQ(statusBar_->GetStatusWidth(2), 100);
    EXPECT_EQ(text(0), "");
    wxGauge* gauge = statusBar_->gauge();
    EXPECT_EQ(gauge->GetParent(), statusBar_);
    EXPECT_EQ(gauge->GetName(), "gauge");
    EXPECT_EQ(gauge->GetRange(), 100);
    EXPECT_EQ(gauge->GetValue(), 0);
    EXPECT_TRUE(gauge->IsEnabled());
}

TEST_F(StatusBarTest, StartShowsTheTextAndDoneShowsIdle) {
    gauge().done();
    EXPECT_EQ(text(0), "Idle.") << "done without a start";
    EXPECT_FALSE(statusBar_->gauge()->IsEnabled());

    gauge().start("Indexing /home/ann/Pictures");
    EXPECT_EQ(text(0), "Indexing /home/ann/Pictures");
    EXPECT_TRUE(statusBar_->gauge()->IsEnabled());
    EXPECT_EQ(statusBar_->gauge()->GetValue(), 0);
    gauge().progress(42);
    EXPECT_EQ(statusBar_->gauge()->GetValue(), 42);

    gauge().done();
    EXPECT_EQ(text(0), "Idle.");
    EXPECT_EQ(statusBar_->gauge()->GetValue(), 0);
    EXPECT_FALSE(statusBar_->gauge()->IsEnabled());
    EXPECT_EQ(text(2), "");
}

TEST_F(StatusBarTest, PathsThatAreNotUtf8StillShow) {
    gauge().start("Indexing /photos/\xC3\xA9t\xC3\xA9");  // UTF-8
    EXPECT_EQ(text(0), wxString::FromUTF8("Indexing /photos/\xC3\xA9t\xC3\xA9"));
    // A lone E9 byte followed by "t" is not valid UTF-8; read as Latin-1 it is the same é as C3 A9
    // above.
    gauge().start("Indexing /photos/\xE9t\xE9");  // Latin-1 bytes
    EXPECT_EQ(text(0), wxString::FromUTF8("Indexing /photos/\xC3\xA9t\xC3\xA9"));
}

TEST_F(StatusBarTest, ProgressYieldsOnlyWhenTheValueChanges) {
    YieldProbe probe;
    gauge().progress(37);  // a known last value, whatever earlier tests reported
    // Empties the queue, so that from here on only the probe's own calls can be counted.
    wxTheApp->ProcessPendingEvents();

    probe.queue();
    gauge().progress(37);
    EXPECT_EQ(probe.ran(), 0) << "same value as the last report";

    gauge().progress(38);
    EXPECT_EQ(probe.ran(), 1) << "a new value lets the pending call run";

    probe.queue();
    gauge().progress(38);
    gauge().progress(38);
    EXPECT_EQ(probe.ran(), 1) << "repeated value";

    // The last value outlives an operation: the next one's equal first report does not yield.
    gauge().done();
    // The gauge went back to 0 in done(), yet 38 still counts as a repeat. The call queued before
    // the two repeats stays pending until 39 raises the count to 2.
    gauge().start("next");
    gauge().progress(38);
    EXPECT_EQ(probe.ran(), 1);
    gauge().progress(39);
    EXPECT_EQ(probe.ran(), 2);
}

TEST_F(StatusBarTest, GaugeStaysInsideItsFieldAfterAResize) {
    auto gaugeMatchesField = [&] {
        wxRect field;
        return statusBar_->GetFieldRect(StatusBar::kGaugeField, field) && statusBar_->gauge()->GetRect() == field;
    };
    frame_->SetClientSize(820, 300);
    // The window system answers the resize in its own time.
    ASSERT_TRUE(gui_test::waitUntil([&] { return statusBar_->GetSize().x == 820 && frame_->GetClientSize().x == 820; }))
        << "the status bar never got the new width";
    gui_test::settle();
    wxRect field;
    ASSERT_TRUE(statusBar_->GetFieldRect(StatusBar::kGaugeField, field));
    // At the old width of 500 the field began near 253; at 820 it begins near 573, less borders.
    EXPECT_GT(field.x, 500 - 147 - 100) << "field 1 moved right with the wider frame";
    EXPECT_TRUE(gaugeMatchesField()) << "gauge " << statusBar_->gauge()->GetRect().x << " field " << field.x;
}
