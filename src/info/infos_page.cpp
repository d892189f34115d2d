#include "info/infos_page.h"

#include <wx/sizer.h>

#include <string>

#include "catalog/file_entry.h"
#include "gfx/colours.h"
#include "gfx/path_text.h"
#include "info/info_format.h"

namespace {

const wxPoint kInfosPagePosition{10, 10};
constexpr int kGridColumns = 2;
constexpr int kGridGap = 2;
constexpr int kTextBorder = 3;

// Until the first update: label, value, label, value, ...
const wxString kFirstTexts[InfosPage::kTextCount] = {
    "Type: ", "Picture", "Date: ", "February 2005", "Size: ", "320x400", "Bytes: ", "156 kilobytes",
};
constexpr const char* kSeveralDates = "1-Jan-70 to Now";

}  // namespace

InfosPage::InfosPage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, kInfosPagePosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
    SetBackgroundColour(gfx::panelColour());
    auto* grid = new wxFlexGridSizer(kGridColumns, kGridGap, kGridGap);
    for (size_t i = 0; i < kTextCount; ++i) {
        auto* text = new wxStaticText(this, wxID_ANY, kFirstTexts[i], wxDefaultPosition, wxDefaultSize, 0, "staticText");
        texts_.push_back(text);
        const bool label = i % 2 == 0;
        grid->Add(text, 0, label ? wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM : wxRIGHT | wxTOP | wxBOTTOM,
                  kTextBorder);
    }
    SetSizer(grid);
    Layout();
}

void InfosPage::showSelection(const InfoSelection& selection) {
    Freeze();
    if (selection.pictures.size() == 1 && selection.current)
        showPicture(*selection.current);
    else if (selection.pictures.size() > 1)
        showPictures(selection.pictures);
    Layout();
    Thaw();
}

void InfosPage::showPicture(const FileEntry& picture) {
    const wxString dimensions = wxString::Format("%dx%d", picture.width, picture.height);
    const wxString texts[kTextCount] = {
        "Picture: ", gfx::pathText(picture.name), "Date: ",  formatDate(picture.pictureDate),
        "Size: ",    dimensions,                   "Bytes: ", formatByteSize(uint32_t(picture.fileSize)),
    };
    setTexts(texts);
}

void InfosPage::showPictures(const std::vector<FileEntry*>& pictures) {
    // 64 bits: a few thousand pictures already pass 4 GiB.
    uint64_t bytes = 0;
    for (const FileEntry* entry : pictures) bytes += uint32_t(entry->fileSize);
    const wxString count = wxString::Format("%zu pictures", pictures.size());
    const wxString texts[kTextCount] = {
        "Type: ", "Pictures", "Date: ", kSeveralDates, "Size: ", count, "Bytes: ", formatByteSize(bytes),
    };
    setTexts(texts);
}

void InfosPage::setTexts(const wxString (&texts)[kTextCount]) {
    for (size_t i = 0; i < kTextCount; ++i) texts_[i]->SetLabel(texts[i]);
}
