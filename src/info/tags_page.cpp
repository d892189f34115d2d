// The "Tags" page: a tree of tags and tag groups, edited with a context menu and dragged onto
// pictures of the album view. It lives in memory only.

#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "info/album_info_book.h"
#include "info/info_pages.h"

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

void AlbumInfoBook::buildTagsTree() {
    tagsTree_ = new wxTreeCtrl(this, kTagsTreeId, kPagePosition, kTreePageSize,
                               wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxSIMPLE_BORDER,
                               wxDefaultValidator, "treeCtrl");
    tagsTree_->AssignImageList(
        makeTreeImages({"16_item.png", "16_core2.png", "16_folder.png", "16_folder_open.png", "16_image.png"}));
    const wxTreeItemId root = tagsTree_->AddRoot("Tags", kGroupImage, kOpenGroupImage);
    tagsTree_->AppendItem(root, "People", kGroupImage, kOpenGroupImage);
    tagsTree_->AppendItem(root, "Places", kGroupImage, kOpenGroupImage);
    Bind(wxEVT_TREE_ITEM_MENU, &AlbumInfoBook::onTagMenu, this, kTagsTreeId);
    Bind(wxEVT_TREE_BEGIN_DRAG, &AlbumInfoBook::onTagDrag, this, kTagsTreeId);
}

std::unique_ptr<wxMenu> AlbumInfoBook::makeTagMenu() {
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

std::unique_ptr<wxDataObject> AlbumInfoBook::makeTagDragData() {
    return std::make_unique<wxTextDataObject>(kDraggedText);
}

void AlbumInfoBook::onTagMenu(wxTreeEvent&) {
    std::unique_ptr<wxMenu> menu = makeTagMenu();
    PopupMenu(menu.get());
}

// Commands act on the selected item, not on the one right-clicked; without one (the root was
// deleted) they do nothing.
void AlbumInfoBook::onTagCommand(wxCommandEvent& event) {
    const wxTreeItemId item = tagsTree_->GetSelection();
    if (!item.IsOk()) return;
    switch (event.GetId()) {
    case kAddTag: tagsTree_->AppendItem(item, kNewTagText, kTagImage); break;
    case kAddGroup: tagsTree_->AppendItem(item, kNewTagText, kGroupImage, kOpenGroupImage); break;
    case kRenameTag: renameTag(item); break;
    case kToggleTag: tagsTree_->Toggle(item); break;
    case kDeleteTag: deleteTag(item); break;
    default: return;
    }
    tagsTree_->Refresh(true);
}

void AlbumInfoBook::renameTag(const wxTreeItemId& item) {
    const wxString name = wxGetTextFromUser(kRenamePrompt);
    if (!name.empty()) tagsTree_->SetItemText(item, name);
}

void AlbumInfoBook::deleteTag(const wxTreeItemId& item) {
    if (wxMessageBox(kDeletePrompt, kDeleteCaption, wxYES_NO | wxICON_QUESTION) == wxYES) tagsTree_->Delete(item);
}

// Which tag was dragged is not carried: the drop marks the picture as tagged. GTK starts a
// drag from a widget, so the tree is the source window.
void AlbumInfoBook::onTagDrag(wxTreeEvent&) {
    std::unique_ptr<wxDataObject> data = makeTagDragData();
    wxDropSource source(*data, tagsTree_);
    source.DoDragDrop(wxDrag_AllowMove);
}
