#pragma once

#include <wx/control.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

#include "info/calendar_page.h"
#include "info/exif_page.h"
#include "info/info_pages.h"
#include "info/info_source.h"
#include "info/infos_page.h"
#include "info/tags_page.h"

namespace common {
class Settings;
}  // namespace common

namespace info {

// The information panel below the album tree: four pages ("Infos", "Calendar", "EXIF", "Tags"),
// one shown at a time, chosen with a row of radio tools at the top. After every click on a
// picture the album view hands it the selection, and each page shows what it shows of it.
class AlbumInfoBook : public wxControl {
public:
    static constexpr wxWindowID kFirstPageTool = 171;
    // Height of the tool band above the pages.
    static constexpr int kToolBand = 50;

    // The calendar asks the source for the month albums and the jumps to them.
    AlbumInfoBook(wxWindow* parent, std::unique_ptr<InfoSource> source, wxWindowID id, const wxPoint& position,
                  const wxSize& size, long style);
    ~AlbumInfoBook() override;

    // Every page that shows something of the selection, in page order.
    void showSelection(const InfoSelection& selection);

    void addPage(wxWindow* page, const wxString& label, const wxBitmap& bitmap);
    // Shows page n below the tool band, with the book's width and the rest of its height.
    void selectPage(size_t n);
    // Shows the page the user chose last, and keeps the page chosen from now on.
    void setSettings(common::Settings* settings);

    InfosPage* infosPage() const { return infosPage_; }
    CalendarPage* calendar() const { return calendar_; }
    ExifPage* exifTree() const { return exifTree_; }
    TagsPage* tagsTree() const { return tagsTree_; }
    wxToolBar* toolBar() const { return toolBar_; }
    const std::vector<wxWindow*>& pages() const { return pages_; }
    size_t selectedPage() const { return selectedPage_; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void buildToolBar();
    void buildPages();
    // Page n below the tool band, with the book's width and the rest of its height.
    void fitPage(size_t n);

    std::unique_ptr<InfoSource> source_;
    InfosPage* infosPage_ = nullptr;
    CalendarPage* calendar_ = nullptr;
    ExifPage* exifTree_ = nullptr;
    TagsPage* tagsTree_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    std::vector<wxWindow*> pages_;
    size_t selectedPage_ = 0;
    common::Settings* settings_ = nullptr;
};

}  // namespace info
