/*
 * Turns menu commands, tree clicks and library announcements into what the canvas and the album
 * tree show. The flags showingTag_ and showingMonths_ choose between three lists, and
 * showCurrentList puts the chosen one on the canvas, so the flags have to be set before it runs.
 * Announcements change the tree through albumItems_, whose entries must go before their tree items
 * do. Choices made in the menus are written to the settings; setSettings applies kept ones without
 * writing them back. Indexing first needs a browser that is idle and a catalogue that takes
 * writes.
 */
#include "album/album_controller.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_host.h"
#include "album/album_prefetch.h"
#include "browser/browser.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"
#include "catalog/tagged_pictures.h"
#include "common/settings.h"
#include "gfx/path_text.h"
#include "gfx/picture_folder.h"

namespace album {

namespace {

// A row's position is its menu id less kSizeTiny, so the table must have one row for each id up to
// kSizeHuge. A sixth size needs kSizeHuge raised as well.
struct ThumbnailSizeEntry {
    const char* label;
    uint32_t size;
};
// In menu order, from id kSizeTiny on.
constexpr ThumbnailSizeEntry kThumbnailSizes[] = {
    {"Tiny", 48}, {"Small", 80}, {"Normal", 112}, {"Large", 160}, {"Huge", 224},
};

// Starts with the full stop that ends the problem sentence it is appended to.
constexpr const char* kSetAsideHint = ". \"New\" offers to set the file aside and start a new catalogue.";
constexpr const char* kSetAsideQuestion =
    ".\n\nSet the file aside, kept as it is under the name thumbnails.db.damaged- with the date and time, "
    "and start a new, empty catalogue?";

// The settings' keys and the texts they keep.
constexpr const char* kThumbnailSizeKey = "album/thumbnailSize";
constexpr const char* kPictureOrderKey = "album/sortOrder";
constexpr const char* kAlbumsByMonthKey = "album/byMonth";
// Ties a menu id to the word kept in the settings. Changing a word means that a choice kept under
// the old one no longer matches.
struct OrderName {
    wxWindowID order;
    const char* name;
};
constexpr OrderName kOrderNames[] = {
    {AlbumController::kSortByDate, "date"},
    {AlbumController::kSortByName, "name"},
    {AlbumController::kSortBySize, "size"},
    {AlbumController::kSortByRating, "rating"},
};

// Takes the raw command id, so 1124 can arrive here although it has no row. It is kept as "size"
// and read back as kSortBySize.
const char* orderName(wxWindowID order) {
    for (const OrderName& entry : kOrderNames)
        if (entry.order == order) return entry.name;
    return "size";  // 1124 sorts by size like 1123
}

// Each comparison is strict, so two equal pictures are not before each other in either direction,
// as sorting requires.
AlbumCanvas::PictureOrder entryOrder(wxWindowID order) {
    if (order == AlbumController::kSortByDate)
        return [](const catalog::FileEntry* a, const catalog::FileEntry* b) { return a->pictureDate < b->pictureDate; };
    // std::string compares its bytes as unsigned characters, so "Zebra" comes before "apple".
    if (order == AlbumController::kSortByName)
        return [](const catalog::FileEntry* a, const catalog::FileEntry* b) { return a->name < b->name; };
    if (order == AlbumController::kSortByRating)
        return [](const catalog::FileEntry* a, const catalog::FileEntry* b) { return a->rating() > b->rating(); };
    // The cast compares sizes as unsigned: a fileSize of -1 counts as 4294967295 and goes last
    // instead of first.
    return [](const catalog::FileEntry* a, const catalog::FileEntry* b) {
        return uint32_t(a->fileSize) < uint32_t(b->fileSize);
    };
}

// The size in force marked. Check items, not radio items: before a size is chosen the groups
// have one of their own, and GTK would mark the first radio item for it.
wxMenu* makeSizeMenu(uint32_t current) {
    // Made with plain new because the menu it is appended to as a submenu takes ownership.
    auto* menu = new wxMenu;
    for (size_t i = 0; i < std::size(kThumbnailSizes); ++i)
        menu->AppendCheckItem(AlbumController::kSizeTiny + int(i), kThumbnailSizes[i].label)
            ->Check(kThumbnailSizes[i].size == current);
    return menu;
}

// The order in force marked; there always is one.

wxMenu* makeSortMenu(wxWindowID current) {
    auto* menu = new wxMenu;
    const std::pair<wxWindowID, const char*> orders[] = {
        {AlbumController::kSortByDate, "Date"}, {AlbumController::kSortByName, "Name"},
        {AlbumController::kSortBySize, "Size"}, {AlbumController::kSortByRating, "Rating"}};
    // Exactly one entry matches, because setPictureOrder turns kLastSortId into kSortBySize before
    // keeping it.
    for (const auto& [id, label] : orders) menu->AppendRadioItem(id, label)->Check(id == current);
    return menu;
}

}  // namespace

AlbumController::AlbumController(AlbumHost* host, AlbumCanvas* canvas)
    : host_(host), canvas_(canvas), canvasAlive_(canvas) {
    Bind(wxEVT_MENU, &AlbumController::onSortCommand, this, kSortByDate, kLastSortId);
    Bind(wxEVT_MENU, &AlbumController::onSortCommand, this, kSortByRating);
    // This range is what keeps the table index in onSizeCommand within bounds: ids 1131 to 1135
    // give rows 0 to 4.
    Bind(wxEVT_MENU, &AlbumController::onSizeCommand, this, kSizeTiny, kSizeHuge);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { toggleAlbumList(); }, kAlbumsByMonth);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { refreshAlbums(); }, kRefreshAll);
    // The canvas turns a right click into a context menu event, which comes here first.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { showPopupMenu(); });
}

// Stops observing the library and takes a tag's pictures off a canvas still alive, before the
// members go.
AlbumController::~AlbumController() { setLibrary(nullptr, nullptr); }

// The order matters: the canvas drops the tag's list before tagged_ is destroyed, and tagged_,
// built on the old library, goes before that library is replaced. No new list is shown here;
// showCurrentList does that.
void AlbumController::setLibrary(catalog::Library* library, catalog::MonthAlbums* months) {
    // The frame closing deletes the canvas first; one still there lets go of the tag's pictures.
    if (showingTag_ && canvasAlive_) canvas_->showAlbums(nullptr);
    showingTag_ = false;
    tagged_.reset();
    if (library_) library_->removeObserver(*this);
    library_ = library;
    months_ = months;
    if (library_) library_->addObserver(*this);
}

bool AlbumController::isIndexing() const { return browser_ && browser_->isBrowsing(); }

// A parentId of 0 means no parent. A parent without an item yet also gives the root, and
// albumChanged can move the album later.
wxTreeItemId AlbumController::parentItem(const catalog::Album& album) const {
    auto found = albumItems_.find(album.parentId);
    return album.parentId != 0 && found != albumItems_.end() ? found->second : tree_->GetRootItem();
}

void AlbumController::addAlbum(catalog::Album* album) {
    if (!tree_) return;
    wxTreeItemId parent = parentItem(*album);
    // The tree owns the AlbumTreeData and deletes it with the item; the two -1 values mean no
    // image.
    wxTreeItemId item = tree_->AppendItem(parent, gfx::pathText(album->name), -1, -1, new AlbumTreeData(album));
    albumItems_[album->albumId] = item;
    // A root without children cannot be expanded; the first album shows it open.
    if (parent == tree_->GetRootItem() && tree_->GetChildrenCount(parent, false) == 1) tree_->Expand(parent);
}

// Pictures that are gone leave the prefetch even when there is no tree. An item already under the
// right parent stays as it is; one under another parent is deleted and built again, since a tree
// item cannot be moved; an album without an item gets one.
void AlbumController::albumChanged(catalog::Album& album, const catalog::PictureChanges& changes) {
    AlbumPrefetch::instance().forgetSharp(changes.gone);
    if (!tree_ || !library_) return;
    auto found = albumItems_.find(album.albumId);
    if (found != albumItems_.end()) {
        if (tree_->GetItemParent(found->second) == parentItem(album)) return;
        const wxTreeItemId item = found->second;
        albumItems_.erase(found);
        // Must run before Delete, which destroys the item data this walk reads. It also clears the
        // ids below, so that addWithSubAlbums builds those items again instead of skipping them.
        forgetItemsBelow(item);
        tree_->Delete(item);
    }
    addWithSubAlbums(album);
}

void AlbumController::addWithSubAlbums(catalog::Album& album) {
    addAlbum(&album);
    // An album that still has an item is passed over, so it does not appear twice.
    for (catalog::Album* below : library_->subAlbums(album))
        if (!albumItems_.count(below->albumId)) addWithSubAlbums(*below);
}

// Works whichever of a parent and its sub-album is announced first: deleting the parent's item
// also forgets those below, and a later call for the sub-album finds no entry and returns.
void AlbumController::albumRemoved(catalog::Album& album) {
    AlbumPrefetch::instance().forgetSharp(album.files);
    auto found = albumItems_.find(album.albumId);
    if (!tree_ || found == albumItems_.end()) return;
    const wxTreeItemId item = found->second;
    albumItems_.erase(found);
    forgetItemsBelow(item);
    tree_->Delete(item);
}

// Goes depth first and removes map entries, not tree items. The albums of the items below must
// still exist, because their ids are read through the item data.
void AlbumController::forgetItemsBelow(const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
         child = tree_->GetNextChild(item, cookie)) {
        forgetItemsBelow(child);
        if (auto* data = dynamic_cast<AlbumTreeData*>(tree_->GetItemData(child)))
            albumItems_.erase(data->album->albumId);
    }
}

std::unique_ptr<wxMenu> AlbumController::makePopupMenu() const {
    auto menu = std::make_unique<wxMenu>();
    // Batch conversion and date correction are not offered yet; their entries show so, disabled.
    menu->Append(kNoCommand, "Batch Convert")->Enable(false);
    menu->Append(kNoCommand, "Correct Date")->Enable(false);
    menu->AppendSeparator();
    menu->Append(kNoCommand, "Thumbnail Size", makeSizeMenu(canvas_->thumbnailSize()));
    menu->Append(kNoCommand, "Sort by", makeSortMenu(pictureOrder_));
    menu->AppendCheckItem(kAlbumsByMonth, "Albums by Month")->Check(showingMonths());
    menu->AppendSeparator();
    // The state is fixed when the menu is built; refreshAlbums tests again when the command
    // arrives.
    menu->Append(kRefreshAll, "Refresh All Albums")->Enable(browser_ && !isIndexing());
    return menu;
}

void AlbumController::showPopupMenu() {
    std::unique_ptr<wxMenu> menu = makePopupMenu();
    // PopupMenu returns once the menu has closed, so the local pointer keeps it alive long enough.
    canvas_->PopupMenu(menu.get());
}

// Applies the kept choices through the setters, not the command handlers, so reading them writes
// nothing back. Null ends the keeping of choices.
void AlbumController::setSettings(common::Settings* settings) {
    settings_ = settings;
    if (!settings_) return;
    std::vector<std::string> sizes, orders;
    for (const ThumbnailSizeEntry& entry : kThumbnailSizes) sizes.push_back(std::to_string(entry.size));
    for (const OrderName& entry : kOrderNames) orders.push_back(entry.name);
    // Without a size of the menu kept, the canvas keeps the size it starts with.
    const std::string size = settings_->choice(kThumbnailSizeKey, sizes, std::string());
    // std::stoul throws on an empty text, so the test also guards the conversion.
    if (!size.empty()) canvas_->setThumbnailSize(uint32_t(std::stoul(size)));
    const std::string order = settings_->choice(kPictureOrderKey, orders, orderName(kSortByDate));
    for (const OrderName& entry : kOrderNames)
        if (order == entry.name) setPictureOrder(entry.order);
    showingMonths_ = settings_->number(kAlbumsByMonthKey, 0, 0, 1);
}

void AlbumController::onSortCommand(wxCommandEvent& event) {
    setPictureOrder(event.GetId());
    if (settings_) settings_->setText(kPictureOrderKey, orderName(event.GetId()));
}

void AlbumController::setPictureOrder(wxWindowID order) {
    // The id without an entry becomes kSortBySize, so the "Sort by" menu has an entry to mark.
    pictureOrder_ = order == kLastSortId ? kSortBySize : order;
    canvas_->setPictureOrder(entryOrder(order));
}

void AlbumController::onSizeCommand(wxCommandEvent& event) {
    // Id 1133, for example, gives row 2, the size 112.
    const uint32_t size = kThumbnailSizes[event.GetId() - kSizeTiny].size;
    canvas_->setThumbnailSize(size);
    if (settings_) settings_->setText(kThumbnailSizeKey, std::to_string(size));
}

// A tag's pictures take precedence over month albums, and those over folder albums. Without a
// library the folder list is null, which empties the canvas.
void AlbumController::showCurrentList() {
    catalog::AlbumList* list = library_;
    if (showingMonths_) list = months_;
    if (showingTag_) list = tagged_.get();
    showOnCanvas(list);
}

// The selection goes with the groups: the book and the frame's image view button are told, so
// that neither offers a picture no longer chosen.
void AlbumController::showOnCanvas(catalog::AlbumList* list) {
    const AlbumSelection& selection = canvas_->selection();
    // Read before showAlbums replaces the groups, since afterwards the old selection can no longer
    // be asked about.
    const bool chosen = !selection.empty() || selection.currentItem();
    canvas_->showAlbums(list);
    if (chosen) selection.tellChanged();
}

void AlbumController::showAlbums(bool months) {
    // While a tag is shown showingMonths_ is 0, so without the first test a request for the folder
    // albums would look already met and the tag's pictures would stay.
    if (!showingTag_ && showingMonths() == months) return;
    showingTag_ = false;
    showingMonths_ = months;
    showCurrentList();
    if (settings_) settings_->setNumber(kAlbumsByMonthKey, showingMonths_);
}

// From a tag's pictures, "Albums by Month" (unchecked there) shows the month albums.
void AlbumController::toggleAlbumList() { showAlbums(showingTag_ || !showingMonths()); }

void AlbumController::showAlbumList(bool months) { showAlbums(months); }

// A tag the library does not know leaves the view unchanged. The list object is made once and
// reused for later tags.
void AlbumController::showTaggedPictures(int32_t tagId) {
    if (!library_ || !library_->tags().find(tagId)) return;
    if (!tagged_) tagged_ = std::make_unique<catalog::TaggedPictures>(*library_);
    // The canvas lets go of the pictures shown before the list changes under it.
    showOnCanvas(nullptr);
    tagged_->showTag(tagId);
    showingTag_ = true;
    // Not written to the settings: a user who had month albums finds them again at the next start.
    showingMonths_ = 0;
    showCurrentList();
    canvas_->SetFocus();
}

// tagged_ outlives the showing of a tag, so the flag decides, not the pointer.
int32_t AlbumController::shownTag() const { return showingTag_ && tagged_ ? tagged_->tagId() : 0; }

void AlbumController::goToAlbum(catalog::Album* album, bool monthAlbum) {
    // The list comes first, because scrolling needs the album's group on the canvas.
    showAlbumList(monthAlbum);
    scrollCanvasToAlbum(album);
}

void AlbumController::onTreeSelectionChanged(wxTreeEvent& event) {
    if (tree_ && event.GetItem().IsOk()) showTreeItem(event.GetItem());
}

// A click on the item the tree highlights already changes no selection: it shows the item again.
void AlbumController::onTreeClick(wxMouseEvent& event) {
    // Lets the tree handle the click too; without it, items would not be selected or expanded.
    event.Skip();
    if (!tree_) return;
    int flags = 0;
    const wxTreeItemId item = tree_->HitTest(event.GetPosition(), flags);
    // The tree has not yet acted on this click, so another item differs from the selection here
    // and is left to onTreeSelectionChanged. A click on the expand button shows nothing.
    if (item.IsOk() && item == tree_->GetSelection() && !(flags & wxTREE_HITTEST_ONITEMBUTTON)) showTreeItem(item);
}

// An album among the folder albums; the root, all of them from the top.
void AlbumController::showTreeItem(const wxTreeItemId& item) {
    auto* data = dynamic_cast<AlbumTreeData*>(tree_->GetItemData(item));
    if (data && data->album) {
        goToAlbum(data->album, false);
    } else if (item == tree_->GetRootItem()) {
        showAlbumList(false);
        canvas_->scrollTo(0);
    }
}

void AlbumController::scrollCanvasToAlbum(catalog::Album* album) { canvas_->scrollToAlbum(album); }

void AlbumController::runNewAlbumCommand() {
    // The catalogue is checked before the folder is asked for, so the user does not choose one in
    // vain.
    if (!browser_ || isIndexing() || !catalogueTakesAlbums()) return;
    std::string folder = chooseAlbumFolder();
    if (!folder.empty()) indexNewAlbum(folder);
}

void AlbumController::reportCatalogue() {
    if (!library_) return;
    const catalog::AlbumDatabase& catalogue = library_->database();
    std::string problem = catalogue.unusableSentence(catalog::AlbumDatabase::Use::Writing);
    std::string notice = problem;
    if (!problem.empty() && catalogue.damaged()) notice += kSetAsideHint;
    // Set even when the text is empty, which clears the notice once a damaged catalogue has been
    // replaced.
    canvas_->setNotice(gfx::pathText(notice));
    if (!problem.empty()) showStatus(problem);
}

// Unlike catalogueTakesWrites, this can repair the situation: with a damaged file and the user's
// consent, true means that a new catalogue is in place and the caller can go on.
bool AlbumController::catalogueTakesAlbums() {
    if (!library_) return false;
    catalog::AlbumDatabase& catalogue = library_->database();
    std::string problem = catalogue.unusableSentence(catalog::AlbumDatabase::Use::Writing);
    if (problem.empty()) return true;
    showStatus(problem);
    if (!catalogue.damaged()) return false;
    std::string question = problem + kSetAsideQuestion;
    // A function given to setConfirmation answers in place of the message box, whose default
    // button is No.
    bool agreed = confirm_ ? confirm_(question)
                           : wxMessageDialog(canvas_, gfx::pathText(question), "Lumavista",
                                             wxYES_NO | wxNO_DEFAULT | wxICON_WARNING)
                                     .ShowModal() == wxID_YES;
    return agreed && setDamagedCatalogueAside();
}

bool AlbumController::catalogueTakesWrites() {
    if (!library_) return false;
    const std::string problem = library_->database().unusableSentence(catalog::AlbumDatabase::Use::Writing);
    if (!problem.empty()) showStatus(problem);
    return problem.empty();
}

// The file is set aside first, so a failure returns with the library's albums still in place.
bool AlbumController::setDamagedCatalogueAside() {
    catalog::AlbumDatabase& catalogue = library_->database();
    std::string aside, reason;
    if (!catalogue.setAside(aside, reason)) {
        showStatus("The catalogue " + catalogue.filePath() + " could not be set aside: " + reason);
        return false;
    }
    // What was read from the damaged file is not in the new one.
    std::vector<catalog::Album*> albums = library_->albums();
    // The local vector is a copy, so the list handed over does not shrink while albums are
    // removed.
    library_->removeAlbums(albums);
    reportCatalogue();
    // Comes after reportCatalogue, which may write to the status bar too, so that this text is the
    // one left standing.
    showStatus("The damaged catalogue was set aside as " + aside + "; a new catalogue was started");
    return true;
}

void AlbumController::showStatus(const std::string& text) const {
    if (host_) host_->showStatusText(text);
}

std::string AlbumController::chooseAlbumFolder() {
    wxDirDialog chooser(canvas_, kChooserTitle, gfx::pictureFolder(), wxDEFAULT_DIALOG_STYLE);
    if (chooser.ShowModal() != wxID_OK) return std::string();
    return gfx::pathBytes(chooser.GetPath());
}

void AlbumController::indexNewAlbum(const std::string& path) {
    // Tested again although runNewAlbumCommand did so: the folder dialog runs events in between,
    // and this method can also be called directly.
    if (!browser_ || isIndexing() || !catalogueTakesWrites()) return;
    browser_->browse(*canvas_, path, nullptr);
    // A refreshed count above 0 means a known album was walked again, so the status bar gets the
    // summary of changes.
    browseEnded(browser_->counts().refreshed > 0);
}

}  // namespace album
