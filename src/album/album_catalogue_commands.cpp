// The album controller's commands on the library: refresh (one album from the tree, all of them
// from "Options" or F5) and removal from the catalogue, with what the status bar and console.log
// say about them.

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_host.h"
#include "browser/browser.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "common/console.h"
#include "gfx/path_text.h"

namespace album {

namespace {

constexpr const char* kRemovalTitle = "Remove from Catalogue";
constexpr const char* kNoFileTouched = "No picture file is touched: the files stay where they are.";

std::string counted(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The status bar's line after a browse; empty when "Idle." says it all.
std::string browseText(const browser::Browser& browse, bool walkedAgain) {
    const browser::BrowseCounts& counts = browse.counts();
    std::vector<std::string> parts;
    if (const browser::StoreFailure* failure = browse.storeFailure())
        parts.push_back(browser::storeFailureText(*failure));
    else if (walkedAgain)
        parts.push_back(browser::refreshSummary(counts));
    if (const uint32_t unread = counts.unreadable + counts.failed)
        parts.push_back(std::to_string(unread) + " could not be read (see console.log)");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace

void AlbumController::refreshAlbums(const std::vector<int32_t>& albumIds) {
    if (!browser_ || isIndexing() || !catalogueTakesWrites()) return;
    browser_->refresh(*canvas_, albumIds);
    browseEnded(true);
}

void AlbumController::browseEnded(bool walkedAgain) {
    // A close that came during the browse waits for the next idle time, which without this
    // would come only with the next event from outside, such as a pointer move.
    wxWakeUpIdle();
    if (common::GaugeControler* gauge = canvas_->gauge()) gauge->done();
    // The console has the catalogue's own messages; the user looks at the status bar.
    for (const browser::PictureFailure& failure : browser_->failures())
        common::console().writeLine("Cannot read " + failure.path + ": " + failure.reason);
    const std::string text = browseText(*browser_, walkedAgain);
    if (!text.empty()) showStatus(text);
}

std::string AlbumController::removalQuestion(catalog::Album& album) const {
    size_t albums = 0, pictures = 0;
    for (const catalog::Album* going : library_->withSubAlbums(album)) {
        ++albums;
        pictures += going->files.size();
    }
    std::string question = "Remove the album \"" + album.name + "\"";
    if (albums > 1)
        question += " with its " + counted(albums - 1, "sub-album") + " and their " + counted(pictures, "picture");
    else
        question += " and its " + counted(pictures, "picture");
    return question + " from the catalogue?\n\n" + kNoFileTouched;
}

bool AlbumController::removeFromCatalogue(catalog::Album& album) {
    if (!library_ || isIndexing() || !catalogueTakesWrites()) return false;
    wxMessageDialog ask(canvas_, gfx::pathText(removalQuestion(album)), kRemovalTitle,
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    if (ask.ShowModal() != wxID_YES) return false;
    const std::string name = album.name;
    const bool removed = library_->removeFromCatalogue(album);
    // The cause in words: console.log may be on the disk that is full.
    showStatus(removed ? "Removed \"" + name + "\" from the catalogue"
                       : "\"" + name + "\" could not be removed from the catalogue: " +
                             catalog::failureCause(library_->database().lastFailure()));
    return removed;
}

std::unique_ptr<wxMenu> AlbumController::makeTreeMenu(const catalog::Album* album) const {
    auto menu = std::make_unique<wxMenu>();
    const bool free = browser_ && library_ && !isIndexing();
    if (!album) {
        menu->Append(kRefreshAll, "Refresh All Albums")->Enable(free);
        return menu;
    }
    menu->Append(kRefreshAlbum, "Refresh")->Enable(free);
    menu->Append(kRemoveAlbum, "Remove from Catalogue")->Enable(free);
    return menu;
}

void AlbumController::onTreeItemMenu(wxTreeEvent& event) {
    if (!tree_ || !event.GetItem().IsOk()) return;
    auto* data = dynamic_cast<AlbumTreeData*>(tree_->GetItemData(event.GetItem()));
    // The album id, not the record: the menu runs events, in which the library may change.
    const int32_t albumId = data && data->album ? data->album->albumId : 0;
    std::unique_ptr<wxMenu> menu = makeTreeMenu(data ? data->album : nullptr);
    const int choice = tree_->GetPopupMenuSelectionFromUser(*menu, event.GetPoint());
    catalog::Album* album = library_ ? library_->album(albumId) : nullptr;
    if (choice == kRefreshAll)
        refreshAlbums();
    else if (choice == kRefreshAlbum && album)
        refreshAlbums({albumId});
    else if (choice == kRemoveAlbum && album)
        removeFromCatalogue(*album);
}

}  // namespace album
