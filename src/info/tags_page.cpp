/*
 * Keeps a tree control in step with the library's tags and turns menu commands, label edits and
 * drags into calls on the library and the info source. Edits add or delete no items themselves:
 * they change the library, whose announcement runs showTags, which compares the items with the
 * tags. Each edit passes changesAllowed first, which reports a refusal and assures those that go
 * on of a library. Items carry their tag's id, and an item without one, such as the root, stands
 * for the top of the tree.
 */
#include "info/tags_page.h"

#include <wx/dnd.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <vector>

#include "catalog/album_database.h"
#include "catalog/file_entry.h"
#include "catalog/library.h"
#include "gfx/path_text.h"
#include "info/info_source.h"

namespace info {

namespace {

// Images of the tree's list.
constexpr int kTagImage = 0;
// These are positions in the list the constructor assigns, so a picture inserted there before the
// folders would shift them.
constexpr int kGroupImage = 2;
constexpr int kOpenGroupImage = 3;
constexpr const char* kRootText = "Tags";
constexpr const char* kNewTagText = "New Tag";
constexpr const char* kRenamePrompt = "Please enter the new Tag name";
constexpr const char* kDeletePrompt = "Are you sure you want to Delete the tag ?";
constexpr const char* kDeleteCaption = "Confirmation";

// The tag an item shows.
class TagData : public wxTreeItemData {
public:
    explicit TagData(int32_t tagId) : tagId(tagId) {}
    // The id is kept, not a pointer to the tag, so the tag is looked up anew at each use. The tree
    // deletes this object along with its item.
    int32_t tagId;
};

}  // namespace

TagsPage::TagsPage(wxWindow* parent, InfoSource& source)
    : wxTreeCtrl(parent, kId, kPagePosition, kTreePageSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxSIMPLE_BORDER, wxDefaultValidator,
                 "treeCtrl"),
      source_(source),
      library_(source.library()) {
    AssignImageList(
        makeTreeImages({"16_item.png", "16_core2.png", "16_folder.png", "16_folder_open.png", "16_image.png"}));
    showTags();
    // The page must be gone before the library is, since the destructor still calls removeObserver
    // on it.
    if (library_) library_->addObserver(*this);
    Bind(wxEVT_TREE_ITEM_MENU, &TagsPage::onMenu, this, kId);
    Bind(wxEVT_TREE_BEGIN_DRAG, &TagsPage::onDrag, this, kId);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &TagsPage::onActivated, this, kId);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &TagsPage::onBeginEdit, this, kId);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &TagsPage::onEndEdit, this, kId);
    // Binds the whole id range from 701 to 707, so a new command needs an id inside it or a wider
    // range.
    Bind(wxEVT_MENU, &TagsPage::onCommand, this, kAddGroup, kUntagPictures);
}

TagsPage::~TagsPage() {
    if (library_) library_->removeObserver(*this);
}

// The submenu is made with a bare new because AppendSubMenu hands it to the outer menu, which
// deletes it.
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
    menu->Append(kShowPictures, "Show Pictures");
    menu->Append(kUntagPictures, "Remove from Selected Pictures");
    return menu;
}

std::unique_ptr<wxMenu> TagsPage::menuForSelection() const {
    std::unique_ptr<wxMenu> menu = makeMenu();
    // For the root chosenCarrying gives no pictures, so the entry is greyed there too.
    menu->Enable(kUntagPictures, !chosenCarrying(GetSelection()).empty());
    return menu;
}

std::unique_ptr<wxDataObject> TagsPage::makeDragData(int32_t tagId) {
    return std::make_unique<wxTextDataObject>(wxString::FromUTF8(catalog::tagDragText(tagId)));
}

// The root has no TagData and an invalid item is not asked for any; both give kTopId.
int32_t TagsPage::tagOf(const wxTreeItemId& item) const {
    const auto* data = item.IsOk() ? dynamic_cast<TagData*>(GetItemData(item)) : nullptr;
    return data ? data->tagId : catalog::Tag::kTopId;
}

// Walks the tree with a stack of items still to visit. Asking for kTopId finds nothing, as that id
// also stands for items without a tag.
wxTreeItemId TagsPage::itemOf(int32_t tagId) const {
    std::vector<wxTreeItemId> pending{GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (!item.IsOk()) continue;
        if (tagOf(item) == tagId && tagId != catalog::Tag::kTopId) return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
            pending.push_back(child);
    }
    return wxTreeItemId();
}

void TagsPage::showTags() {
    Freeze();
    // The root is made on the first call only; later calls update the items below it, which keeps
    // their expanded state.
    if (!GetRootItem().IsOk()) AddRoot(kRootText, kGroupImage, kOpenGroupImage);
    showChildren(GetRootItem(), catalog::Tag::kTopId);
    Thaw();
}

// Compares the items below one parent with its tags, then does the same for each item that stays.
// With items 1 and 2 shown and tags 2 and 3 in the library, item 1 goes, item 2 stays and 3 is
// appended. New items go to the end, whatever place their tag has among the children.
void TagsPage::showChildren(const wxTreeItemId& item, int32_t parentId) {
    const std::vector<const catalog::Tag*> tags =
        library_ ? library_->tags().children(parentId) : std::vector<const catalog::Tag*>();
    // Deletion waits until the walk is over, since removing an item would upset the cookie that
    // GetNextChild goes by.
    std::vector<wxTreeItemId> gone;
    std::vector<int32_t> shown;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie)) {
        const int32_t id = tagOf(child);
        const catalog::Tag* tag = library_ ? library_->tags().find(id) : nullptr;
        // A tag moved to another parent counts as gone here and gets a new item under its new
        // parent.
        if (!tag || tag->parentId != parentId) {
            gone.push_back(child);
            continue;
        }
        shown.push_back(id);
        if (GetItemText(child) != gfx::pathText(tag->name)) SetItemText(child, gfx::pathText(tag->name));
        showChildren(child, id);
    }
    for (const wxTreeItemId& child : gone) Delete(child);
    for (const catalog::Tag* tag : tags)
        if (std::find(shown.begin(), shown.end(), tag->id) == shown.end()) appendTag(item, tag->id);
}

// The id must be one the library has now, because the result of find is used unchecked. Through
// showChildren the whole branch below the tag is added as well.
void TagsPage::appendTag(const wxTreeItemId& parent, int32_t tagId) {
    const catalog::Tag& tag = *library_->tags().find(tagId);
    // The second image is the one for a selected item, so a group shows the open folder when
    // selected; -1 leaves a tag with one image for both states.
    const wxTreeItemId item = tag.group ? AppendItem(parent, gfx::pathText(tag.name), kGroupImage, kOpenGroupImage,
                                                     new TagData(tagId))
                                        : AppendItem(parent, gfx::pathText(tag.name), kTagImage, -1, new TagData(tagId));
    showChildren(item, tagId);
}

void TagsPage::onMenu(wxTreeEvent&) {
    std::unique_ptr<wxMenu> menu = menuForSelection();
    // PopupMenu returns once the menu is closed, so the menu can be freed at the end of this
    // method.
    PopupMenu(menu.get());
}

// Commands act on the selected item, not on the one right-clicked; without one they do nothing.
void TagsPage::onCommand(wxCommandEvent& event) {
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk()) return;
    switch (event.GetId()) {
    case kAddTag: add(item, false); break;
    case kAddGroup: add(item, true); break;
    case kRenameTag: rename(item); break;
    case kToggleTag: Toggle(item); break;
    case kDeleteTag: remove(item); break;
    case kShowPictures:
        if (tagOf(item) != catalog::Tag::kTopId) source_.showTaggedPictures(tagOf(item));
        break;
    case kUntagPictures: untag(item); break;
    default: return;
    }
    Refresh(true);
}

bool TagsPage::changesAllowed() const {
    // The source is asked only when there is a library. A true result therefore also means that
    // library_ can be used, which the callers rely on.
    const std::string refusal = library_ ? source_.tagChangeRefusal() : "There is no catalogue to keep tags in";
    if (!refusal.empty()) source_.report(refusal);
    return refusal.empty();
}

// To be called right after a failed library call: it needs library_ and reads the database's last
// failure.
void TagsPage::reportRefused(const char* change) const {
    source_.report(std::string(change) +
                   " could not be kept: " + catalog::failureCause(library_->database().lastFailure()));
}

void TagsPage::add(const wxTreeItemId& item, bool group) {
    if (!changesAllowed()) return;
    // An id of 0 means that the tag was not kept. On the root the parent is kTopId, which makes a
    // top-level tag.
    if (library_->addTag(tagOf(item), kNewTagText, group) == 0) return reportRefused("The new tag");
    Expand(item);
}

// The root is the tree's title, no tag: it keeps its name.
void TagsPage::rename(const wxTreeItemId& item) {
    if (tagOf(item) == catalog::Tag::kTopId) return;
    const wxString name = wxGetTextFromUser(kRenamePrompt);
    // Cancelling gives an empty name, just like entering nothing, and neither changes the tag.
    // Permission is checked after the dialog, so it holds for the moment of the change.
    if (name.empty() || !changesAllowed()) return;
    if (!library_->renameTag(tagOf(item), gfx::pathBytes(name))) reportRefused("The new name");
}

// The root takes every tag with it and stays itself, so that new tags can still be made.
void TagsPage::remove(const wxTreeItemId& item) {
    if (wxMessageBox(kDeletePrompt, kDeleteCaption, wxYES_NO | wxICON_QUESTION) != wxYES || !changesAllowed()) return;
    std::vector<int32_t> going{tagOf(item)};
    if (going.front() == catalog::Tag::kTopId) {
        going.clear();
        // The ids are copied out before the first deletion, so no tag pointer is used once tags
        // start to go.
        for (const catalog::Tag* tag : library_->tags().children(catalog::Tag::kTopId)) going.push_back(tag->id);
    }
    // Stops at the first refusal; the tags deleted before it stay deleted.
    for (int32_t tagId : going)
        if (!library_->deleteTag(tagId)) return reportRefused("The deletion");
}

std::vector<catalog::FileEntry*> TagsPage::chosenCarrying(const wxTreeItemId& item) const {
    const int32_t tagId = tagOf(item);
    std::vector<catalog::FileEntry*> carrying;
    if (tagId == catalog::Tag::kTopId) return carrying;
    for (catalog::FileEntry* entry : source_.chosenPictures())
        if (entry->carries(tagId)) carrying.push_back(entry);
    return carrying;
}

void TagsPage::untag(const wxTreeItemId& item) {
    const std::vector<catalog::FileEntry*> pictures = chosenCarrying(item);
    // With no picture to change this ends silently, before a refusal could be reported.
    if (pictures.empty() || !changesAllowed()) return;
    if (!library_->untagPictures(tagOf(item), pictures)) reportRefused("The removal of the tag");
}

// GTK starts a drag from a widget, so the tree is the source window. The root is no tag.
void TagsPage::onDrag(wxTreeEvent& event) {
    const int32_t tagId = tagOf(event.GetItem());
    if (tagId == catalog::Tag::kTopId) return;
    std::unique_ptr<wxDataObject> data = makeDragData(tagId);
    // The drop source only refers to the data, which must live until DoDragDrop returns at the end
    // of the drag.
    wxDropSource source(*data, this);
    source.DoDragDrop(wxDrag_AllowMove);
}

// A double-click shows a tag's pictures; on a group or the root it opens or closes it.
void TagsPage::onActivated(wxTreeEvent& event) {
    const catalog::Tag* tag = library_ ? library_->tags().find(tagOf(event.GetItem())) : nullptr;
    if (tag && !tag->group)
        source_.showTaggedPictures(tag->id);
    else
        event.Skip();
}

void TagsPage::onBeginEdit(wxTreeEvent& event) {
    // The root is turned down first, so trying to edit it puts no message in the status bar.
    if (tagOf(event.GetItem()) == catalog::Tag::kTopId || !changesAllowed()) event.Veto();
}

// The toolkit sets the label after this returns, unless the new name was refused.
void TagsPage::onEndEdit(wxTreeEvent& event) {
    if (event.IsEditCancelled()) return;
    const std::string name = gfx::pathBytes(event.GetLabel());
    // The library is used unchecked because onBeginEdit vetoes editing without one. An empty name
    // is vetoed without a message, and the old label stays.
    if (name.empty() || !library_->renameTag(tagOf(event.GetItem()), name)) {
        if (!name.empty()) reportRefused("The new name");
        event.Veto();
    }
}

}  // namespace info
