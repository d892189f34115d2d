#pragma once

#include <wx/panel.h>
#include <wx/stattext.h>

#include <vector>

#include "info/info_pages.h"

namespace info {

// The "Infos" page: type, date, size, bytes, rating and tags of the selected pictures, as rows
// of a label and a value. One picture shows its own facts, several their count and byte sum and
// the rating and tags they all have; an empty selection keeps what was shown last.
class InfosPage : public wxPanel, public InfoPage {
public:
    static constexpr size_t kTextCount = 12;
    static constexpr size_t kRatingText = 9;
    static constexpr size_t kTagsText = 11;

    explicit InfosPage(wxWindow* parent);

    void showSelection(const InfoSelection& selection) override;

    // label, value, label, value, ...
    const std::vector<wxStaticText*>& texts() const { return texts_; }

private:
    void showPicture(const catalog::FileEntry& picture, const catalog::TagTree* tags);
    void showPictures(const std::vector<catalog::FileEntry*>& pictures, const catalog::TagTree* tags);
    void setTexts(const wxString (&texts)[kTextCount]);

    std::vector<wxStaticText*> texts_;
};

}  // namespace info
