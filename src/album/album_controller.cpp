#include "album/album_controller.h"

#include <wx/dirdlg.h>

#include "album/album_canvas.h"
#include "album/album_host.h"
#include "browser/browser.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "catalog/month_albums.h"
#include "gfx/path_text.h"
#include "gfx/picture_folder.h"

AlbumController::AlbumController(AlbumHost* host, AlbumCanvas* canvas) : host_(host), canvas_(canvas) {}

void AlbumController::addAlbum(Album* album) {
    if (!tree_) return;
    wxTreeItemId parent = tree_->GetRootItem();
    auto found = albumItems_.find(album->parentId);
    if (album->parentId != 0 && found != albumItems_.end()) parent = found->second;
    wxTreeItemId item = tree_->AppendItem(parent, gfx::pathText(album->name), -1, -1, new AlbumTreeData(album));
    albumItems_[album->albumId] = item;
}

void AlbumController::toggleAlbumList() {
    showingMonths_ = !showingMonths_;
    if (showingMonths_)
        canvas_->rebuildGroups(monthAlbumList());
    else
        canvas_->rebuildGroups(AlbumDatabase::instance().folderAlbums());
}

void AlbumController::showAlbumList(bool months) {
    if (showingMonths() != months) toggleAlbumList();
}

void AlbumController::runNewAlbumCommand() {
    if (canvas_->isIndexing()) return;
    std::string folder = chooseAlbumFolder();
    if (!folder.empty()) indexNewAlbum(folder);
}

std::string AlbumController::chooseAlbumFolder() {
    wxDirDialog chooser(canvas_, kChooserTitle, gfx::pictureFolder(), wxDEFAULT_DIALOG_STYLE);
    if (chooser.ShowModal() != wxID_OK) return std::string();
    return gfx::pathBytes(chooser.GetPath());
}

void AlbumController::indexNewAlbum(const std::string& path) {
    if (canvas_->isIndexing()) return;
    browser::Browser& indexing = browser::Browser::instance();
    indexing.browse(*canvas_, path, nullptr);
    if (GaugeControler* gauge = canvas_->gauge()) gauge->done();
    // The console has the catalogue's own messages; the user looks at the status bar.
    uint32_t unstored = indexing.counts().unstored;
    if (unstored > 0 && host_)
        host_->showStatusText(std::to_string(unstored) + " pictures could not be stored in the catalogue");
}
