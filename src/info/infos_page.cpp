// The "Infos" page: type, date, size and bytes of the selected pictures.

#include <wx/panel.h>
#include <wx/sizer.h>

#include <string>

#include "catalog/file_entry.h"
#include "gfx/colours.h"
#include "gfx/path_text.h"
#include "info/album_info_book.h"
#include "info/info_format.h"

namespace {

const wxPoint kInfosPagePosition{10, 10};
constexpr int kGridColumns = 2;
constexpr int kGridGap = 2;
constexpr int kTextBorder = 3;

// Until the first update: label, value, label, value, ...
const wxString kFirstTexts[AlbumInfoBook::kInfoTextCount] = {
    "Type: ", "Picture", "Date: ", "February 2005", "Size: ", "320x400", "Bytes: ", "156 kilobytes",
};
constexpr const char* kSeveralDates = "1-Jan-70 to Now";

}  // namespace

void AlbumInfoBook::buildInfosPage() {
    infosPage_ = new wxPanel(this, wxID_ANY, kInfosPagePosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    infosPage_->SetBackgroundColour(gfx::panelColour());
    auto* grid = new wxFlexGridSizer(kGridColumns, kGridGap, kGridGap);
    for (size_t i = 0; i < kInfoTextCount; ++i) {
        auto* text = new wxStaticText(infosPage_, wxID_ANY, kFirstTexts[i], wxDefaultPosition, wxDefaultSize, 0,
                                      "staticText");
        infoTexts_.push_back(text);
        const bool label = i % 2 == 0;
        grid->Add(text, 0, label ? wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM : wxRIGHT | wxTOP | wxBOTTOM,
                  kTextBorder);
    }
    infosPage_->SetSizer(grid);
    infosPage_->Layout();
}

void AlbumInfoBook::setInfoTexts(const wxString (&texts)[kInfoTextCount]) {
    for (size_t i = 0; i < kInfoTextCount; ++i) infoTexts_[i]->SetLabel(texts[i]);
}

void AlbumInfoBook::updateInfos() {
    infosPage_->Freeze();
    const std::vector<FileEntry*> selected = source_->selectedEntries();
    const FileEntry* current = source_->currentEntry();
    if (selected.size() == 1 && current) {
        const wxString dimensions = wxString::Format("%dx%d", current->width, current->height);
        const wxString texts[kInfoTextCount] = {
            "Picture: ", gfx::pathText(current->name), "Date: ",  formatDate(current->pictureDate),
            "Size: ",    dimensions,                    "Bytes: ", formatByteSize(uint32_t(current->fileSize)),
        };
        setInfoTexts(texts);
    } else if (selected.size() > 1) {
        // 64 bits: a few thousand pictures already pass 4 GiB.
        uint64_t bytes = 0;
        for (const FileEntry* entry : selected) bytes += uint32_t(entry->fileSize);
        const wxString count = wxString::Format("%zu pictures", selected.size());
        const wxString texts[kInfoTextCount] = {
            "Type: ", "Pictures", "Date: ", kSeveralDates, "Size: ", count, "Bytes: ", formatByteSize(bytes),
        };
        setInfoTexts(texts);
    }
    infosPage_->Layout();
    infosPage_->Thaw();
}
