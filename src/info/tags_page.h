#pragma once

#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include <memory>

#include "info/info_pages.h"

// The "Tags" page: a tree of tags and tag groups, edited with a context menu and dragged onto
// pictures of the album view, which marks them as tagged. It lives in memory only.
class TagsPage : public wxTreeCtrl, public InfoPage {
public:
    static constexpr wxWindowID kId = 153;
    // Commands of the context menu; they act on the selected item.
    static constexpr wxWindowID kAddGroup = 701;
    static constexpr wxWindowID kAddTag = 702;
    static constexpr wxWindowID kRenameTag = 703;
    static constexpr wxWindowID kToggleTag = 704;
    static constexpr wxWindowID kDeleteTag = 705;

    explicit TagsPage(wxWindow* parent);

    // The tree does not depend on the pictures shown.
    void showSelection(const InfoSelection&) override {}

    // The text a dragged tag carries; the drop target marks the picture whatever it says.
    static std::unique_ptr<wxDataObject> makeDragData();
    // The context menu.
    static std::unique_ptr<wxMenu> makeMenu();

private:
    void onMenu(wxTreeEvent& event);
    void onCommand(wxCommandEvent& event);
    void onDrag(wxTreeEvent& event);
    void rename(const wxTreeItemId& item);
    void remove(const wxTreeItemId& item);
};
