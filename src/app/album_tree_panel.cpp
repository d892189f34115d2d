#include "app/album_tree_panel.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "album/album_controller.h"
#include "catalog/album_database.h"
#include "gfx/colours.h"
#include "gfx/icons.h"
#include "info/album_info_book.h"

namespace {

const wxSize kPanelSize{205, 200};
const wxSize kToolBarSize{205, 48};
const wxSize kToolPictureSize{22, 22};
const wxSize kInfoBookSize{197, 400};
constexpr const char* kNewToolPicture = "22_add.png";

wxToolBar* buildToolBar(AlbumController& controller, wxWindow* panel) {
    auto* toolBar = new wxToolBar(panel, wxID_ANY, wxDefaultPosition, kToolBarSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, "toolbar");
    toolBar->SetBackgroundColour(gfx::panelColour());
    toolBar->SetToolBitmapSize(kToolPictureSize);
    toolBar->AddTool(kNewAlbumTool, "New", gfx::loadIconBitmap(kNewToolPicture), wxEmptyString, wxITEM_NORMAL);
    toolBar->Realize();
    toolBar->Bind(wxEVT_TOOL, [&controller](wxCommandEvent&) { controller.runNewAlbumCommand(); }, kNewAlbumTool);
    return toolBar;
}

}  // namespace

wxWindow* buildAlbumTreePanel(AlbumController& controller, wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), kPanelSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel");
    panel->SetBackgroundColour(gfx::panelColour());
    wxToolBar* toolBar = buildToolBar(controller, panel);
    auto* infoBook = new AlbumInfoBook(panel, &controller, wxID_ANY, wxPoint(0, 0), kInfoBookSize,
                                       wxCLIP_CHILDREN | wxNO_BORDER);
    controller.setInfoBook(infoBook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(toolBar, 0, wxALL, 0);
    sizer->Add(infoBook, 0, wxEXPAND | wxALL, 4);
    panel->SetSizer(sizer);
    panel->Layout();
    return panel;
}

void fillAlbumTree(AlbumController& controller) {
    wxTreeCtrl* tree = controller.tree();
    if (tree) tree->Freeze();
    for (Album* album : AlbumDatabase::instance().folderAlbums()) controller.addAlbum(album);
    if (tree) {
        tree->Thaw();
        tree->Expand(tree->GetRootItem());
    }
}
