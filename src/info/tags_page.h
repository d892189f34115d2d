#pragma once

#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "catalog/library_observer.h"
#include "info/info_pages.h"

namespace catalog {
class FileEntry;
class Library;
}  // namespace catalog

namespace info {

class InfoSource;

// The "Tags" page: the library's tree of tags and tag groups below the root "Tags", edited with
// a context menu or in place and kept in the catalogue; a tag dragged onto a picture of the
// album view is put on it; "Show Pictures" (or a double-click on a tag) shows the pictures that
// carry it; "Remove from Selected Pictures" takes it off the pictures chosen in the album view.
// The tree follows the library's announcements. While a folder is being indexed the
// tags cannot change, and the status bar says so.
class TagsPage : public wxTreeCtrl, public InfoPage, private catalog::LibraryObserver {
public:
    static constexpr wxWindowID kId = 153;
    // Commands of the context menu; they act on the selected item.
    static constexpr wxWindowID kAddGroup = 701;
    static constexpr wxWindowID kAddTag = 702;
    static constexpr wxWindowID kRenameTag = 703;
    static constexpr wxWindowID kToggleTag = 704;
    static constexpr wxWindowID kDeleteTag = 705;
    static constexpr wxWindowID kShowPictures = 706;
    static constexpr wxWindowID kUntagPictures = 707;

    // The tags of the source's library; without one, the root alone.
    TagsPage(wxWindow* parent, InfoSource& source);
    ~TagsPage() override;

    // The tree does not depend on the pictures shown.
    void showSelection(const InfoSelection&) override {}

    // The text a dragged tag carries: which tag it is, for the album view to put on pictures.
    static std::unique_ptr<wxDataObject> makeDragData(int32_t tagId);
    // The context menu.
    static std::unique_ptr<wxMenu> makeMenu();
    // The context menu for the selected item: "Remove from Selected Pictures" only when a
    // picture chosen in the album view carries the item's tag.
    std::unique_ptr<wxMenu> menuForSelection() const;

    // The tag an item shows; Tag::kTopId for the root, which is no tag.
    int32_t tagOf(const wxTreeItemId& item) const;
    // The item that shows the tag; not ok when none does.
    wxTreeItemId itemOf(int32_t tagId) const;

private:
    void tagsChanged() override { showTags(); }
    // The items as the library has the tags: new ones added, gone ones taken out, names set;
    // what is expanded or selected stays so.
    void showTags();
    void showChildren(const wxTreeItemId& item, int32_t parentId);
    void appendTag(const wxTreeItemId& parent, int32_t tagId);

    void onMenu(wxTreeEvent& event);
    void onCommand(wxCommandEvent& event);
    void onDrag(wxTreeEvent& event);
    void onActivated(wxTreeEvent& event);
    void onBeginEdit(wxTreeEvent& event);
    void onEndEdit(wxTreeEvent& event);
    void add(const wxTreeItemId& item, bool group);
    void rename(const wxTreeItemId& item);
    void remove(const wxTreeItemId& item);
    // The pictures chosen in the album view that carry the item's tag.
    std::vector<catalog::FileEntry*> chosenCarrying(const wxTreeItemId& item) const;
    void untag(const wxTreeItemId& item);
    // Whether the tags can change now; if not, the status bar says why.
    bool changesAllowed() const;
    // Says that a change of the tags could not be kept, and why.
    void reportRefused(const char* change) const;

    InfoSource& source_;
    catalog::Library* library_ = nullptr;
};

}  // namespace info
