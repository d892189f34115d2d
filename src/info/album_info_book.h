#pragma once

#include <wx/control.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <memory>
#include <vector>

#include "album/album_info_view.h"
#include "catalog/library_observer.h"
#include "info/info_source.h"

class AlbumController;
class wxDataObject;
class wxPanel;

// The information panel below the album tree: four pages ("Infos", "Calendar", "EXIF", "Tags"),
// one shown at a time, chosen with a row of radio tools at the top. The album view tells it
// after every click on a picture; the book reads the selection and the current picture itself.
// The calendar's marks follow the month albums' announcements.
class AlbumInfoBook : public wxControl, public AlbumInfoView, private LibraryObserver {
public:
    // Control and command ids.
    static constexpr wxWindowID kFirstPageTool = 171;
    static constexpr wxWindowID kCalendarId = 151;
    static constexpr wxWindowID kExifTreeId = 141;
    static constexpr wxWindowID kTagsTreeId = 153;
    static constexpr wxWindowID kAddGroup = 701;
    static constexpr wxWindowID kAddTag = 702;
    static constexpr wxWindowID kRenameTag = 703;
    static constexpr wxWindowID kToggleTag = 704;
    static constexpr wxWindowID kDeleteTag = 705;
    // Height of the tool band above the pages.
    static constexpr int kToolBand = 50;
    static constexpr size_t kInfoTextCount = 8;

    // Reads the album view through the controller.
    AlbumInfoBook(wxWindow* parent, AlbumController* controller, wxWindowID id, const wxPoint& position,
                  const wxSize& size, long style);
    // Reads whatever the source offers in place of the album view.
    AlbumInfoBook(wxWindow* parent, std::unique_ptr<InfoSource> source, wxWindowID id, const wxPoint& position,
                  const wxSize& size, long style);
    ~AlbumInfoBook() override;

    // The Infos page: the one selected picture's facts, or a summary of several.
    void updateInfos() override;
    // Sets the calendar to the date (when given) and marks the days of its month with pictures.
    void showDate(int64_t date) override;
    // The current picture's EXIF groups, read from its file the first time.
    void updateExif() override;

    void addPage(wxWindow* page, const wxString& label, const wxBitmap& bitmap);
    // Shows page n below the tool band, with the book's width and the rest of its height.
    void selectPage(size_t n);

    // The text a dragged tag carries; the drop target marks the picture whatever it says.
    static std::unique_ptr<wxDataObject> makeTagDragData();
    // The tags tree's context menu.
    static std::unique_ptr<wxMenu> makeTagMenu();

    // Replaces what the book reads the album view through.
    void setSource(std::unique_ptr<InfoSource> source);

    AlbumController* controller() const { return controller_; }
    InfoSource& source() const { return *source_; }
    wxWindow* infosPage() const { return infosPage_; }
    wxGenericCalendarCtrl* calendar() const { return calendar_; }
    wxTreeCtrl* exifTree() const { return exifTree_; }
    wxTreeCtrl* tagsTree() const { return tagsTree_; }
    wxToolBar* toolBar() const { return toolBar_; }
    const std::vector<wxStaticText*>& infoTexts() const { return infoTexts_; }
    const std::vector<wxWindow*>& pages() const { return pages_; }
    size_t selectedPage() const { return selectedPage_; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void build();
    // Follows the month albums of the source, when it has them, instead of those followed so far.
    void followMonths(AlbumList* months);
    void albumAdded(Album&) override { remarkCalendar(); }
    void albumChanged(Album&, const PictureChanges&) override { remarkCalendar(); }
    void albumRemoved(Album&) override { remarkCalendar(); }
    void remarkCalendar();
    void buildToolBar();
    void buildInfosPage();
    void buildCalendar();
    void buildExifTree();
    void buildTagsTree();
    void setInfoTexts(const wxString (&texts)[kInfoTextCount]);

    // The calendar's month album for its date; null when there is none.
    Album* shownMonthAlbum() const;
    void goToShownMonth();
    void appendExifGroups(const FileEntry& entry);

    void onTagCommand(wxCommandEvent& event);
    void onTagMenu(wxTreeEvent& event);
    void onTagDrag(wxTreeEvent& event);
    void renameTag(const wxTreeItemId& item);
    void deleteTag(const wxTreeItemId& item);

    AlbumController* controller_ = nullptr;
    std::unique_ptr<InfoSource> source_;
    AlbumList* followedMonths_ = nullptr;
    wxTreeCtrl* tagsTree_ = nullptr;
    wxTreeCtrl* exifTree_ = nullptr;
    wxPanel* infosPage_ = nullptr;
    // The generic calendar draws per-day colours, which the native one ignores.
    wxGenericCalendarCtrl* calendar_ = nullptr;
    std::vector<wxStaticText*> infoTexts_;
    wxToolBar* toolBar_ = nullptr;
    std::vector<wxWindow*> pages_;
    size_t selectedPage_ = 0;
};

// A 16 x 16 image list of icon files, in order; a file that cannot be read keeps its place
// with an empty picture, so that the indexes after it still hold.
wxImageList* makeTreeImages(std::initializer_list<const char*> files);
