#include "info/infos_page.h"

#include <wx/sizer.h>

#include <algorithm>
#include <string>

#include "catalog/file_entry.h"
#include "catalog/tag_tree.h"
#include "gfx/colours.h"
#include "gfx/path_text.h"
#include "gfx/rating.h"
#include "info/info_format.h"

namespace info {

namespace {

const wxPoint kInfosPagePosition{10, 10};
constexpr int kGridColumns = 2;
constexpr int kGridGap = 2;
constexpr int kTextBorder = 3;

// Until a picture is chosen the labels stand alone: label, value, label, value, ...
const wxString kFirstTexts[InfosPage::kTextCount] = {
    "Type: ", "", "Date: ", "", "Size: ", "", "Bytes: ", "", "Rating: ", "", "Tags: ", "",
};
constexpr const char* kNoTags = "none";
// Several pictures that differ in what they carry.
constexpr const char* kVarious = "various";
// The tags' names are broken into lines of the width the page has beside the labels.
constexpr int kTagsWidth = 120;

// From the earliest to the latest picture date, as the album view's headers write a range.
std::string dateRange(const std::vector<catalog::FileEntry*>& pictures) {
    const auto [first, last] = std::minmax_element(
        pictures.begin(), pictures.end(),
        [](const catalog::FileEntry* a, const catalog::FileEntry* b) { return a->pictureDate < b->pictureDate; });
    return common::formatDateCaption((*first)->pictureDate, (*last)->pictureDate);
}

// The rating all the pictures have, or -1 when they differ.
int commonRating(const std::vector<catalog::FileEntry*>& pictures) {
    for (const catalog::FileEntry* entry : pictures)
        if (entry->rating() != pictures.front()->rating()) return -1;
    return pictures.empty() ? 0 : pictures.front()->rating();
}

wxString tagsText(const catalog::FileEntry& picture, const catalog::TagTree* tags) {
    return tags && picture.tagged() ? wxString::FromUTF8(catalog::tagNames(*tags, picture.tags)) : wxString(kNoTags);
}

// The names of the tags that every picture carries; "various" when they carry others, "none"
// when they carry none.
wxString commonTags(const std::vector<catalog::FileEntry*>& pictures, const catalog::TagTree* tags) {
    if (!tags || pictures.empty()) return kNoTags;
    std::vector<int32_t> common = pictures.front()->tags;
    bool any = false;
    for (const catalog::FileEntry* entry : pictures) {
        any = any || entry->tagged();
        common.erase(std::remove_if(common.begin(), common.end(), [&](int32_t id) { return !entry->carries(id); }),
                     common.end());
    }
    if (!common.empty()) return wxString::FromUTF8(catalog::tagNames(*tags, common));
    return any ? kVarious : kNoTags;
}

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
        showPicture(*selection.current, selection.tags);
    else if (selection.pictures.size() > 1)
        showPictures(selection.pictures, selection.tags);
    Layout();
    Thaw();
}

void InfosPage::showPicture(const catalog::FileEntry& picture, const catalog::TagTree* tags) {
    const wxString dimensions = wxString::Format("%dx%d", picture.width, picture.height);
    const wxString texts[kTextCount] = {
        "Picture: ", gfx::pathText(picture.name),       "Date: ",  common::formatDate(picture.pictureDate),
        "Size: ",    dimensions,                         "Bytes: ", formatByteSize(uint32_t(picture.fileSize)),
        "Rating: ",  gfx::ratingText(picture.rating()), "Tags: ",  tagsText(picture, tags),
    };
    setTexts(texts);
}

void InfosPage::showPictures(const std::vector<catalog::FileEntry*>& pictures, const catalog::TagTree* tags) {
    // 64 bits: a few thousand pictures already pass 4 GiB.
    uint64_t bytes = 0;
    for (const catalog::FileEntry* entry : pictures) bytes += uint32_t(entry->fileSize);
    const wxString count = wxString::Format("%zu pictures", pictures.size());
    const int rating = commonRating(pictures);
    const wxString texts[kTextCount] = {
        "Type: ",   "Pictures", "Date: ", dateRange(pictures), "Size: ",
        count,      "Bytes: ",  formatByteSize(bytes),   "Rating: ",
        rating < 0 ? wxString(kVarious) : gfx::ratingText(rating), "Tags: ", commonTags(pictures, tags),
    };
    setTexts(texts);
}

void InfosPage::setTexts(const wxString (&texts)[kTextCount]) {
    for (size_t i = 0; i < kTextCount; ++i) texts_[i]->SetLabel(texts[i]);
    texts_[kTagsText]->Wrap(kTagsWidth);
}

}  // namespace info
