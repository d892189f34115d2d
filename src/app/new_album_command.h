#pragma once

#include <string>

class AlbumCanvasPlaceholder;

// The album view's add-album command, until the album controller holds it: asks for a folder
// with "Select the Album", starting in the picture folder, and indexes it. Cancelling does
// nothing; so does the command while a folder is being indexed.
void runNewAlbumCommand(AlbumCanvasPlaceholder& canvas);

// The folder the user chooses in "Select the Album", parented to the album view and starting in
// the picture folder; empty when cancelled.
std::string chooseAlbumFolder(AlbumCanvasPlaceholder& canvas);

// Indexes the folder at path as a new album of the catalogue, below no other, reporting through
// the album view, and then shows "Idle.".
void indexNewAlbum(AlbumCanvasPlaceholder& canvas, const std::string& path);
