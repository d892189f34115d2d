#include "info/album_info_book.h"

#include <algorithm>

#include "common/settings.h"
#include "gfx/colours.h"
#include "gfx/icons.h"

namespace info {

namespace {

const wxSize kToolBarSize{205, 48};
const wxColour kToolBarColour{224, 224, 230};
const wxSize kToolPictureSize{22, 22};
constexpr const char* kPageKey = "info/page";

struct PageTool {
    const char* label;
    const char* picture;
};
// In page order: Infos, Calendar, EXIF, Tags.
constexpr PageTool kPageTools[] = {
    {"Infos", "22_info.png"},
    {"Calendar", "22_vcalendar.png"},
    {"EXIF", "22_camera.png"},
    {"Tags", "22_bookmark.png"},
};

}  // namespace

AlbumInfoBook::AlbumInfoBook(wxWindow* parent, std::unique_ptr<InfoSource> source, wxWindowID id,
                             const wxPoint& position, const wxSize& size, long style)
    : wxControl(parent, id, position, size, style, wxDefaultValidator, "control"), source_(std::move(source)) {
    buildToolBar();
    SetBackgroundColour(gfx::panelColour());
    buildPages();
    Bind(wxEVT_TOOL, [this](wxCommandEvent& event) { selectPage(size_t(event.GetId() - kFirstPageTool)); },
         kFirstPageTool, kFirstPageTool + int(std::size(kPageTools)) - 1);
    // The side panel can be widened: the tool band and the page shown take the book's new width.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        toolBar_->SetSize(std::max(kToolBarSize.GetWidth(), GetSize().GetWidth()), -1);
        fitPage(selectedPage_);
        event.Skip();
    });
}

// The calendar holds on to the source, which goes with the book.
AlbumInfoBook::~AlbumInfoBook() { DestroyChildren(); }

void AlbumInfoBook::buildPages() {
    infosPage_ = new InfosPage(this);
    calendar_ = new CalendarPage(this, *source_);
    exifTree_ = new ExifPage(this);
    tagsTree_ = new TagsPage(this, *source_);
    wxWindow* pages[] = {infosPage_, calendar_, exifTree_, tagsTree_};
    // The sizes the book and its pages were made with are no minimum (a best size is never
    // below the minimum): the book's best size is that of its pages, and the album tree panel
    // gives the album tree what the book leaves.
    SetMinSize(wxDefaultSize);
    for (wxWindow* page : pages) page->SetMinSize(wxDefaultSize);
    for (size_t i = 0; i < std::size(kPageTools); ++i)
        addPage(pages[i], kPageTools[i].label, gfx::loadIconBitmap(kPageTools[i].picture));
    // A tree's best size grows with its items; the book keeps the size of its empty pages so
    // that a long EXIF list does not push the album tree out of the panel.
    SetMinSize(GetBestSize());
}

void AlbumInfoBook::buildToolBar() {
    // Without labels under the pictures: GTK gives every tool the width of the widest, and four
    // labelled tools do not fit the book's width. The labels become the tools' tips.
    toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, kToolBarSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxRAISED_BORDER, "toolbar");
    toolBar_->SetBackgroundColour(kToolBarColour);
    toolBar_->SetToolBitmapSize(kToolPictureSize);
}

void AlbumInfoBook::showSelection(const InfoSelection& selection) {
    for (wxWindow* page : pages_)
        if (auto* shown = dynamic_cast<InfoPage*>(page)) shown->showSelection(selection);
}

void AlbumInfoBook::addPage(wxWindow* page, const wxString& label, const wxBitmap& bitmap) {
    pages_.push_back(page);
    if (pages_.size() == 1)
        selectPage(0);
    else
        page->Hide();
    toolBar_->AddTool(kFirstPageTool - 1 + int(pages_.size()), label, bitmap, wxNullBitmap, wxITEM_RADIO, label);
    toolBar_->Realize();
    InvalidateBestSize();
}

void AlbumInfoBook::selectPage(size_t n) {
    if (n >= pages_.size()) return;
    pages_[selectedPage_]->Hide();
    fitPage(n);
    pages_[n]->Show();
    selectedPage_ = n;
    // Also when the page is chosen other than by its tool.
    if (toolBar_->FindById(kFirstPageTool + int(n))) toolBar_->ToggleTool(kFirstPageTool + int(n), true);
    Refresh(true);
    if (settings_) settings_->setNumber(kPageKey, long(n));
}

void AlbumInfoBook::setSettings(common::Settings* settings) {
    settings_ = nullptr;
    if (settings && !pages_.empty()) selectPage(size_t(settings->number(kPageKey, 0, 0, long(pages_.size()) - 1)));
    settings_ = settings;
}

void AlbumInfoBook::fitPage(size_t n) {
    if (n >= pages_.size()) return;
    const wxSize size = GetSize();
    // A book not yet laid out can be lower than its tool band.
    pages_[n]->SetSize(0, kToolBand, size.GetWidth(), std::max(0, size.GetHeight() - kToolBand));
}

wxSize AlbumInfoBook::DoGetBestSize() const {
    wxSize best(0, 0);
    for (const wxWindow* page : pages_) best.IncTo(page->GetBestSize());
    return wxSize(best.GetWidth(), best.GetHeight() + kToolBand);
}

}  // namespace info
