#include "app/status_bar.h"

#include <wx/app.h>

#include <algorithm>

namespace app {

namespace {

constexpr int kFieldWidths[StatusBar::kFieldCount] = {-1, 147, 100};
constexpr int kGaugeRange = 100;
constexpr int kMinHeight = 16;

// Shared by every progress interface, and kept across operations.
int lastReportedPercent = 0;

// Status texts are byte strings: UTF-8 as a rule, but a path need not be valid UTF-8, and
// its text must not vanish for that.
wxString toWxString(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.data(), text.size());
    if (converted.empty() && !text.empty()) converted = wxString(text.data(), wxConvISO8859_1, text.size());
    return converted;
}

}  // namespace

wxBEGIN_EVENT_TABLE(StatusBar, wxStatusBar)
    EVT_SIZE(StatusBar::onSize)
wxEND_EVENT_TABLE()

StatusBar::StatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY, wxST_SIZEGRIP, wxEmptyString) {
    SetFieldsCount(kFieldCount);
    SetStatusWidths(kFieldCount, kFieldWidths);
    gauge_ = new wxGauge(this, wxID_ANY, kGaugeRange, wxDefaultPosition, wxDefaultSize, wxGA_SMOOTH,
                         wxDefaultValidator, "gauge");
    gauge_->SetValue(0);
    SetMinHeight(kMinHeight);
}

void StatusBar::start(const std::string& text) {
    gauge_->Enable();
    gauge_->SetValue(0);
    SetStatusText(toWxString(text), kTextField);
}

void StatusBar::progress(int percent) {
    // The toolkit rejects values outside the gauge's range.
    gauge_->SetValue(std::clamp(percent, 0, kGaugeRange));
    if (percent != lastReportedPercent && wxTheApp) wxTheApp->Yield(true);
    lastReportedPercent = percent;
}

void StatusBar::showProgress(int percent) {
    gauge_->SetValue(std::clamp(percent, 0, kGaugeRange));
    lastReportedPercent = percent;
}

void StatusBar::done() {
    gauge_->SetValue(kGaugeRange);
    gauge_->Disable();
    SetStatusText(kIdleText, kTextField);
    gauge_->SetValue(0);
}

void StatusBar::withdraw(const wxString& said) {
    if (GetStatusText(kTextField) == said) SetStatusText(kIdleText, kTextField);
}

void StatusBar::onSize(wxSizeEvent& event) {
    wxRect field;
    if (GetFieldRect(kGaugeField, field)) gauge_->SetSize(field, wxSIZE_AUTO);
    event.Skip();
}

}  // namespace app
