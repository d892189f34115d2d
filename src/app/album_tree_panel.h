#pragma once

#include <wx/font.h>
#include <wx/window.h>

namespace album {
class AlbumController;
}  // namespace album

namespace app {

// Control ids of the album tree panel.
constexpr wxWindowID kAlbumTreeId = 150;
constexpr wxWindowID kNewAlbumTool = 401;
constexpr wxWindowID kOptionsTool = 404;

// The root item of the album tree.
constexpr const char* kAllAlbumsText = "All Albums";

// Builds the album tree panel in the side panel: its tool bar ("New", "Options"), the album tree
// under the root "All Albums" and the information book, the tree and the book stored in the
// controller, whose handlers the tree and the tools reach. Returns the panel.
wxWindow* buildAlbumTreePanel(album::AlbumController& controller, wxWindow* parent);

// Fills the album tree from the controller's library, in the catalogue's order.
void fillAlbumTree(album::AlbumController& controller);

// The album tree's font, made on first use: 10 points, decorative family, anti-aliased.
const wxFont& albumTreeFont();

}  // namespace app
