#pragma once

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/library_observer.h"

namespace catalog {
class Album;
class FileEntry;
class TaggedPictures;
class Library;
class MonthAlbums;
}  // namespace catalog
namespace common {
class Settings;
}  // namespace common
namespace browser {
class Browser;
}  // namespace browser

namespace album {

class AlbumCanvas;
class AlbumHost;
class AlbumInfoView;

// The event handler that serves the album view: pushed onto the canvas, it sees the canvas's
// events first. It owns the view's context menu (thumbnail size, sort order, folder or month
// albums), fills the album tree and answers its selection, and runs the album tree panel's tools.
// The tree follows the library's announcements.
class AlbumController : public wxEvtHandler, private catalog::LibraryObserver {
public:
    static constexpr const char* kChooserTitle = "Select the Album";

    // Menu ids of the context menu.
    static constexpr wxWindowID kSortByDate = 1121;
    static constexpr wxWindowID kSortByName = 1122;
    static constexpr wxWindowID kSortBySize = 1123;
    static constexpr wxWindowID kLastSortId = 1124;  // no entry; sorts by size like 1123
    static constexpr wxWindowID kSortByRating = 1125;  // the best rated first
    static constexpr wxWindowID kSizeTiny = 1131;
    static constexpr wxWindowID kSizeHuge = 1135;
    static constexpr wxWindowID kAlbumsByMonth = 1140;
    static constexpr wxWindowID kRefreshAll = 1141;
    // The album tree's context menu.
    static constexpr wxWindowID kRefreshAlbum = 1151;
    static constexpr wxWindowID kRemoveAlbum = 1152;
    // "Batch Convert", "Correct Date" and the two submenu entries: nothing handles it.
    static constexpr wxWindowID kNoCommand = 4001;

    AlbumController(AlbumHost* host, AlbumCanvas* canvas);
    ~AlbumController() override;

    // The folder albums and their month grouping, which the canvas shows and the tree follows;
    // the indexing that "New" runs. Without them the view shows nothing and "New" does nothing.
    void setLibrary(catalog::Library* library, catalog::MonthAlbums* months);
    void setBrowser(browser::Browser* browser) { browser_ = browser; }
    catalog::Library* library() const { return library_; }
    catalog::MonthAlbums* months() const { return months_; }
    // Whether a folder is being indexed: this view and the browser must not go away meanwhile.
    bool isIndexing() const;

    // Appends the album's tree item under its parent album's item, or under the root when the
    // parent has none (yet). Nothing without a tree.
    virtual void addAlbum(catalog::Album* album);

    // The context menu, popped up on the canvas at the pointer; the choice comes back as a menu
    // command through the canvas's handler chain.
    void showPopupMenu();
    // The menu showPopupMenu shows, with "Albums by Month" checked while month albums are shown.
    std::unique_ptr<wxMenu> makePopupMenu() const;

    // The order of the pictures in every group (kSortByDate, kSortByName, kSortBySize,
    // kSortByRating), also in groups made later; date at first, the order indexing leaves them in.
    // By rating, a picture rated anew takes its new place.
    void setPictureOrder(wxWindowID order);
    wxWindowID pictureOrder() const { return pictureOrder_; }

    // Takes the thumbnail size, the order and the list (folder or month albums) the user chose
    // last from the settings, and keeps them there from now on as the user changes them. The
    // list is shown by showCurrentList.
    void setSettings(common::Settings* settings);
    // Shows the list chosen (folder albums, month albums or a tag's pictures) on the canvas.
    void showCurrentList();
    // Folder albums <-> month albums; the canvas is rebuilt and goes back to the top.
    void toggleAlbumList();
    // toggleAlbumList only when the other list than the one asked for is shown.
    void showAlbumList(bool months);
    bool showingMonths() const { return showingMonths_ != 0; }
    // The pictures that carry the tag as one group, as the month albums show months; "Albums by
    // Month", the calendar and the album tree go back to the albums.
    void showTaggedPictures(int32_t tagId);
    // The tag whose pictures are shown; 0 while albums are shown.
    int32_t shownTag() const;

    // Tags and ratings (album_tag_commands.cpp): written through the library, which the views
    // follow; a change refused is said in the status bar.
    bool tagPictures(int32_t tagId, const std::vector<catalog::FileEntry*>& pictures);
    // 0 (none) to 5 stars.
    bool ratePictures(const std::vector<catalog::FileEntry*>& pictures, int32_t rating);
    // Why tags and ratings cannot be changed now; empty when they can.
    std::string tagChangeRefusal() const;
    // Shows the list the album belongs to (month albums or folder albums), then the album.
    void goToAlbum(catalog::Album* album, bool monthAlbum);

    // The album tree's selection: an album item shows its album among the folder albums; the
    // root shows the folder albums from the top.
    void onTreeSelectionChanged(wxTreeEvent& event);
    // A click on the tree: the item already highlighted is shown again.
    void onTreeClick(wxMouseEvent& event);

    // The "New" tool: asks for a folder with "Select the Album", starting in the picture
    // folder, and indexes it. Cancelling does nothing; so does the command while indexing runs.
    // A catalogue that cannot take albums refuses it with its reason in the status bar; for a
    // damaged one it first offers to set the file aside and start a new catalogue.
    void runNewAlbumCommand();
    // Indexes the folder at path as a new album below no other, reporting through the canvas;
    // a folder that is an album, or lies in one, walks that album again instead. Then says how
    // it went (browseEnded). Refused, with the reason in the status bar, when the catalogue
    // cannot take albums.
    void indexNewAlbum(const std::string& path);
    // Says in the status bar and in the view why the catalogue cannot take albums, if it cannot.
    void reportCatalogue();

    // Asks the user a yes-or-no question; true for yes. By default a message box.
    using Confirmation = std::function<bool(const std::string& question)>;
    void setConfirmation(Confirmation confirmation) { confirm_ = std::move(confirmation); }

    // The library's albums and their catalogue (album_catalogue_commands.cpp). Nothing while a
    // folder is being indexed.
    // Walks the albums' folders again, every album when none is named, then says what changed.
    void refreshAlbums(const std::vector<int32_t>& albumIds = {});
    // Asks whether the album, its sub-albums and their pictures are to leave the catalogue;
    // the rows go, the files stay. True when removed.
    bool removeFromCatalogue(catalog::Album& album);
    // The question removeFromCatalogue asks.
    std::string removalQuestion(catalog::Album& album) const;
    // The album tree's context menu for an album: "Refresh" and "Remove from Catalogue"; for
    // the root (null): "Refresh All Albums".
    std::unique_ptr<wxMenu> makeTreeMenu(const catalog::Album* album) const;
    void onTreeItemMenu(wxTreeEvent& event);

    // Set by the album tree panel when it is built.
    void setTree(wxTreeCtrl* tree) { tree_ = tree; }
    void setInfoBook(AlbumInfoView* infoBook) { infoBook_ = infoBook; }

    AlbumHost* host() const { return host_; }
    AlbumCanvas* canvas() const { return canvas_; }
    wxTreeCtrl* tree() const { return tree_; }
    AlbumInfoView* infoBook() const { return infoBook_; }

protected:
    // Brings the album's group into view; nothing when the canvas has no group for it.
    virtual void scrollCanvasToAlbum(catalog::Album* album);

private:
    // After a browse: the status bar's line, console.log's lines about what could not be read,
    // and the idle handling woken, where a close that waited for the browse goes ahead.
    void browseEnded(bool walkedAgain);
    void albumAdded(catalog::Album& album) override { addAlbum(&album); }
    // An album that went below another moves there in the tree, with the albums below it.
    void albumChanged(catalog::Album& album, const catalog::PictureChanges& changes) override;
    void albumRemoved(catalog::Album& album) override;
    // Pictures rated anew move to their place when the order is by rating.
    void picturesChanged(const std::vector<catalog::FileEntry*>& pictures) override;
    // Shows folder or month albums, kept in the settings, unless that list is shown already.
    void showAlbums(bool months);
    void showOnCanvas(catalog::AlbumList* list);
    // Says why a change of tags or ratings failed.
    void reportChangeFailed(const char* change) const;
    // A change of the pictures' tags or ratings, unless they cannot change now; what refused
    // it is said in the status bar.
    bool changePictures(const std::vector<catalog::FileEntry*>& pictures, const char* change,
                        const std::function<bool()>& write);
    // The tree item albums go under: their parent's, else the root.
    wxTreeItemId parentItem(const catalog::Album& album) const;
    // Appends the album's item and those of the albums below it, as the library has them.
    void addWithSubAlbums(catalog::Album& album);
    // Forgets the items below the tree item, which go with it.
    void forgetItemsBelow(const wxTreeItemId& item);
    void showTreeItem(const wxTreeItemId& item);
    void onSortCommand(wxCommandEvent& event);
    void onSizeCommand(wxCommandEvent& event);
    // The folder chosen in "Select the Album"; empty when cancelled.
    std::string chooseAlbumFolder();
    // Whether the catalogue can take new albums; when it is damaged, after asking, the file is
    // set aside and a new catalogue takes them.
    bool catalogueTakesAlbums();
    bool setDamagedCatalogueAside();
    void showStatus(const std::string& text) const;
    // Whether the catalogue takes writes; if not, the status bar says why.
    bool catalogueTakesWrites();

    int32_t showingMonths_ = 0;
    std::unique_ptr<catalog::TaggedPictures> tagged_;  // made when a tag's pictures are first shown
    bool showingTag_ = false;
    AlbumHost* host_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    AlbumInfoView* infoBook_ = nullptr;
    AlbumCanvas* canvas_ = nullptr;
    wxWeakRef<wxWindow> canvasAlive_;  // the canvas, while it lives
    catalog::Library* library_ = nullptr;
    catalog::MonthAlbums* months_ = nullptr;
    browser::Browser* browser_ = nullptr;
    Confirmation confirm_;
    common::Settings* settings_ = nullptr;
    wxWindowID pictureOrder_ = kSortByDate;
    std::map<int32_t, wxTreeItemId> albumItems_;  // albumId -> its tree item
};

// The tree item data of an album item: the folder album it shows (not owned; the item goes when
// the album leaves the library).
class AlbumTreeData : public wxTreeItemData {
public:
    explicit AlbumTreeData(catalog::Album* album) : album(album) {}
    catalog::Album* album = nullptr;
};

}  // namespace album
