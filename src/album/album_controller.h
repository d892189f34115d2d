#pragma once

#include <wx/event.h>
#include <wx/treectrl.h>

#include <cstdint>
#include <map>
#include <string>

class Album;
class AlbumCanvas;
class AlbumHost;
class AlbumInfoView;

// The event handler that serves the album view: pushed onto the canvas, it sees the canvas's
// events first. It fills the album tree, switches between folder albums and month albums, and
// runs the album tree panel's tools.
class AlbumController : public wxEvtHandler {
public:
    static constexpr const char* kChooserTitle = "Select the Album";

    AlbumController(AlbumHost* host, AlbumCanvas* canvas);

    // Appends the album's tree item under its parent album's item, or under the root when the
    // parent has none (yet). Nothing without a tree.
    virtual void addAlbum(Album* album);

    // Folder albums <-> month albums; the canvas is rebuilt and goes back to the top.
    void toggleAlbumList();
    // toggleAlbumList only when the other list than the one asked for is shown.
    void showAlbumList(bool months);
    bool showingMonths() const { return showingMonths_ != 0; }

    // The "New" tool: asks for a folder with "Select the Album", starting in the picture
    // folder, and indexes it. Cancelling does nothing; so does the command while indexing runs.
    void runNewAlbumCommand();
    // Indexes the folder at path as a new album below no other, reporting through the canvas,
    // then shows "Idle." or how many pictures the catalogue could not keep.
    void indexNewAlbum(const std::string& path);

    // Set by the album tree panel when it is built.
    void setTree(wxTreeCtrl* tree) { tree_ = tree; }
    void setInfoBook(AlbumInfoView* infoBook) { infoBook_ = infoBook; }

    AlbumHost* host() const { return host_; }
    AlbumCanvas* canvas() const { return canvas_; }
    wxTreeCtrl* tree() const { return tree_; }
    AlbumInfoView* infoBook() const { return infoBook_; }

private:
    // The folder chosen in "Select the Album"; empty when cancelled.
    std::string chooseAlbumFolder();

    int32_t showingMonths_ = 0;
    AlbumHost* host_ = nullptr;
    wxTreeCtrl* tree_ = nullptr;
    AlbumInfoView* infoBook_ = nullptr;
    AlbumCanvas* canvas_ = nullptr;
    std::map<int32_t, wxTreeItemId> albumItems_;  // albumId -> its tree item
};

// The tree item data of an album item: the folder album it shows (not owned).
class AlbumTreeData : public wxTreeItemData {
public:
    explicit AlbumTreeData(Album* album) : album(album) {}
    Album* album = nullptr;
};
