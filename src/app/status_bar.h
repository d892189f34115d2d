#pragma once

#include <wx/gauge.h>
#include <wx/statusbr.h>

#include <string>

#include "common/gauge_controler.h"

namespace app {

// The main frame's status bar: a status text, a progress gauge kept in the middle field, and
// the progress interface that long operations on the GUI thread report to.
class StatusBar : public wxStatusBar, public common::GaugeControler {
public:
    static constexpr int kTextField = 0;
    static constexpr int kGaugeField = 1;
    static constexpr int kFieldCount = 3;
    static constexpr const char* kIdleText = "Idle.";

    explicit StatusBar(wxWindow* parent);

    void start(const std::string& text) override;
    // Lets pending GUI events run once each time the value differs from the last one reported
    // by any progress interface, so that a long operation keeps the window alive.
    void progress(int percent) override;
    void done() override;
    void showProgress(int percent) override;
    // Idle again, unless the status text says something else than `said` by now.
    void withdraw(const wxString& said);

    wxGauge* gauge() const { return gauge_; }

private:
    void onSize(wxSizeEvent& event);

    wxGauge* gauge_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace app
