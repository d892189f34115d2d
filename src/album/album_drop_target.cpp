/*
 * Lets a dragged tag land on a picture: hovering and dropping both hit-test the canvas, and the
 * drop hands the tag and the chosen pictures to the controller.
 */
#include "album/album_drop_target.h"

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "catalog/file_entry.h"
#include "catalog/tag_tree.h"

namespace album {

wxDragResult AlbumDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) {
    if (suggested == wxDragNone || !canvas_->hitTest(wxPoint(x, y)).item) return wxDragNone;
    return wxDragCopy;
}

bool AlbumDropTarget::OnDropText(wxCoord x, wxCoord y, const wxString& text) {
    AlbumItem* item = canvas_->hitTest(wxPoint(x, y)).item;
    int32_t tagId = 0;
    AlbumController* controller = canvas_->controller();
    if (!item || !controller || !catalog::tagOfDragText(text.utf8_string(), tagId)) return false;
    const AlbumSelection& selection = canvas_->selection();
    std::vector<catalog::FileEntry*> pictures{item->entry};
    // An unselected picture is tagged alone, even while others are selected. The item's flag and
    // the selection's set must agree before the whole selection is taken.
    if (item->selected && selection.items().count(item) && selection.size() > 1) pictures = selection.entries();
    if (!controller->tagPictures(tagId, pictures)) return false;
    // The drag came from the tags page: the keys go to the pictures again, to rate them.
    canvas_->SetFocus();
    return true;
}

}  // namespace album
