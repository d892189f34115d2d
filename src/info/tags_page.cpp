#include "info/tags_page.h"

#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {

// Images of the tree's list.
constexpr int kTagImage = 0;
constexpr int kGroupImage = 2;
constexpr int kOpenGroupImage = 3;
constexpr const char* kNewTagText = "New Tag";
constexpr const char* kRenamePrompt = "Please enter the new Tag name";
constexpr const char* kDeletePrompt = "Are you sure you want to Delete the tag ?";
constexpr const char* kDeleteCaption = "Confirmation";
constexpr const char* kDraggedText = "This text will be dragged.";

}  // namespace

TagsPage::TagsPage(wxWindow* parent)
    : wxTreeCtrl(parent, kId, kPagePosition, kTreePageSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxSIMPLE_BORDER, wxDefaultValidator,
                 "treeCtrl") {
    AssignImageList(
        makeTreeImages({"16_item.png", "16_core2.png", "16_folder.png", "16_folder_open.png", "16_image.png"}));
    const wxTreeItemId root = AddRoot("Tags", kGroupImage, kOpenGroupImage);
    AppendItem(root, "People", kGroupImage, kOpenGroupImage);
    AppendItem(root, "Places", kGroupImage, kOpenGroupImage);
    Bind(wxEVT_TREE_ITEM_MENU, &TagsPage::onMenu, this, kId);
    Bind(wxEVT_TREE_BEGIN_DRAG, &TagsPage::onDrag, this, kId);
    Bind(wxEVT_MENU, &TagsPage::onCommand, this, kAddGroup, kDeleteTag);
}

std::unique_ptr<wxMenu> TagsPage::makeMenu() {
    auto* add = new wxMenu;
    add->Append(kAddTag, "Tag");
    add->Append(kAddGroup, "Group");
    auto menu = std::make_unique<wxMenu>();
    menu->AppendSubMenu(add, "Add");
    menu->AppendSeparator();
    menu->Append(kRenameTag, "Rename");
    menu->Append(kDeleteTag, "Delete");
    menu->AppendSeparator();
    menu->Append(kToggleTag, "Toggle");
    return menu;
}

std::unique_ptr<wxDataObject> TagsPage::makeDragData() { return std::make_unique<wxTextDataObject>(kDraggedText); }

void TagsPage::onMenu(wxTreeEvent&) {
    std::unique_ptr<wxMenu> menu = makeMenu();
    PopupMenu(menu.get());
}

// Commands act on the selected item, not on the one right-clicked; without one (the root was
// deleted) they do nothing.
void TagsPage::onCommand(wxCommandEvent& event) {
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk()) return;
    switch (event.GetId()) {
    case kAddTag: AppendItem(item, kNewTagText, kTagImage); break;
    case kAddGroup: AppendItem(item, kNewTagText, kGroupImage, kOpenGroupImage); break;
    case kRenameTag: rename(item); break;
    case kToggleTag: Toggle(item); break;
    case kDeleteTag: remove(item); break;
    default: return;
    }
    Refresh(true);
}

void TagsPage::rename(const wxTreeItemId& item) {
    const wxString name = wxGetTextFromUser(kRenamePrompt);
    if (!name.empty()) SetItemText(item, name);
}

void TagsPage::remove(const wxTreeItemId& item) {
    if (wxMessageBox(kDeletePrompt, kDeleteCaption, wxYES_NO | wxICON_QUESTION) == wxYES) Delete(item);
}

// Which tag was dragged is not carried: the drop marks the picture as tagged. GTK starts a
// drag from a widget, so the tree is the source window.
void TagsPage::onDrag(wxTreeEvent&) {
    std::unique_ptr<wxDataObject> data = makeDragData();
    wxDropSource source(*data, this);
    source.DoDragDrop(wxDrag_AllowMove);
}
