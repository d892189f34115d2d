#pragma once

#include <wx/panel.h>
#include <wx/stattext.h>

#include <vector>

#include "info/info_pages.h"

// The "Infos" page: type, date, size and bytes of the selected pictures, as four rows of a
// label and a value. One picture shows its own facts, several their count and byte sum; an empty
// selection keeps what was shown last.
class InfosPage : public wxPanel, public InfoPage {
public:
    static constexpr size_t kTextCount = 8;

    explicit InfosPage(wxWindow* parent);

    void showSelection(const InfoSelection& selection) override;

    // label, value, label, value, ...
    const std::vector<wxStaticText*>& texts() const { return texts_; }

private:
    void showPicture(const FileEntry& picture);
    void showPictures(const std::vector<FileEntry*>& pictures);
    void setTexts(const wxString (&texts)[kTextCount]);

    std::vector<wxStaticText*> texts_;
};
