#pragma once

#include <wx/window.h>

class AlbumController;

// Control ids of the album tree panel.
constexpr wxWindowID kAlbumTreeId = 150;
constexpr wxWindowID kNewAlbumTool = 401;
constexpr wxWindowID kOptionsTool = 404;

// Builds the album tree panel in the side panel: its tool bar and the information book below,
// stored in the controller, whose handlers the tools reach. Returns the panel.
wxWindow* buildAlbumTreePanel(AlbumController& controller, wxWindow* parent);

// Fills the album tree from the catalogue's folder albums, in the catalogue's order.
void fillAlbumTree(AlbumController& controller);
