/*
 * Takes a folder from a modal dialog to the browser; between the two steps an empty string stands
 * for a cancelled dialog.
 */
#include "app/new_album_command.h"

#include <wx/dirdlg.h>

#include "app/placeholders.h"
#include "browser/browser.h"
#include "common/picture_folder.h"

namespace {

constexpr const char* kChooserTitle = "Select the Album";

}  // namespace

void runNewAlbumCommand(AlbumCanvasPlaceholder& canvas) {
    if (canvas.isIndexing()) return;
    std::string folder = chooseAlbumFolder(canvas);
    if (!folder.empty()) indexNewAlbum(canvas, folder);
}

std::string chooseAlbumFolder(AlbumCanvasPlaceholder& canvas) {
    wxDirDialog chooser(&canvas, kChooserTitle, common::pictureFolder(), wxDEFAULT_DIALOG_STYLE);
    if (chooser.ShowModal() != wxID_OK) return std::string();
    // Paths are bytes in the file system's encoding, as the catalogue stores them.
    return std::string(chooser.GetPath().fn_str());
}

void indexNewAlbum(AlbumCanvasPlaceholder& canvas, const std::string& path) {
    // Checked again here because this function can be called without the command, and events
    // handled while the dialog was open may have started an indexing.
    if (canvas.isIndexing()) return;
    browser::Browser::instance().browse(canvas, path, nullptr);
    if (GaugeControler* gauge = canvas.gauge()) gauge->done();
}
