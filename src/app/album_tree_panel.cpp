/*
 * Builds the album side of the side panel, a column of tool bar, tree and information book, and
 * later fills the tree with the library's albums. The tree and the book are handed to the
 * controller as they are made, and filling finds the tree there again, so the panel has to be
 * built first. Tree events and tool clicks go to the controller; nothing here handles them itself.
 */
#include "app/album_tree_panel.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/sysopt.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>

#include "album/album_controller.h"
#include "app/info_book_link.h"
#include "catalog/library.h"
#include "gfx/colours.h"
#include "gfx/icons.h"

namespace app {

namespace {

const wxSize kPanelSize{205, 200};
// Holds only until the panel's sizer places the tree.
const wxPoint kTreePosition{1, 400};
const wxSize kTreeSize{197, 200};
constexpr int kTreeIndent = 4;
constexpr int kTreeFontPoints = 10;
const wxSize kToolBarSize{205, 48};
const wxSize kToolPictureSize{22, 22};
const wxSize kInfoBookSize{197, 400};
// The one proportion in the column that is not 0, so the tree takes all the spare height.
constexpr int kTreeProportion = 2;
constexpr int kBorder = 4;
constexpr const char* kNewToolPicture = "22_add.png";
constexpr const char* kOptionsToolPicture = "22_configure.png";

wxTreeCtrl* buildTree(album::AlbumController& controller, wxWindow* panel) {
    auto* tree = new wxTreeCtrl(panel, kAlbumTreeId, kTreePosition, kTreeSize,
                                wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT |
                                    wxSIMPLE_BORDER,
                                wxDefaultValidator, "treeCtrl");
    controller.setTree(tree);
    tree->SetFont(albumTreeFont());
    wxTreeItemId root = tree->AddRoot(kAllAlbumsText);
    tree->SetIndent(kTreeIndent);
    tree->SetItemBold(root);
    tree->Expand(root);
    // Bound once the root is in place, so that no event of building it reaches the controller.
    tree->Bind(wxEVT_TREE_SEL_CHANGED, &album::AlbumController::onTreeSelectionChanged, &controller, kAlbumTreeId);
    // A mouse event does not travel up to parent windows as the two tree events do, so it can only
    // be caught on the tree itself.
    tree->Bind(wxEVT_LEFT_DOWN, &album::AlbumController::onTreeClick, &controller);
    tree->Bind(wxEVT_TREE_ITEM_MENU, &album::AlbumController::onTreeItemMenu, &controller, kAlbumTreeId);
    return tree;
}

wxToolBar* buildToolBar(album::AlbumController& controller, wxWindow* panel) {
    // Tool pictures keep their own colours rather than the system's.
    wxSystemOptions::SetOption("msw.remap", 0);
    auto* toolBar = new wxToolBar(panel, wxID_ANY, wxDefaultPosition, kToolBarSize,
                                  wxNO_BORDER | wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT, "toolbar");
    toolBar->SetBackgroundColour(gfx::panelColour());
    toolBar->SetToolBitmapSize(kToolPictureSize);
    toolBar->AddTool(kNewAlbumTool, "New", gfx::loadIconBitmap(kNewToolPicture), wxEmptyString, wxITEM_NORMAL);
    toolBar->AddTool(kOptionsTool, "Options", gfx::loadIconBitmap(kOptionsToolPicture), wxEmptyString,
                     wxITEM_NORMAL);
    // Has to follow the last AddTool(), and to come before the best size is asked for, which
    // depends on the tools.
    toolBar->Realize();
    // GTK draws a label below its picture only in a bar as high as both need, which is more
    // than the bar's first height.
    toolBar->SetMinSize(wxDefaultSize);
    const wxSize best = toolBar->GetBestSize();
    // The larger value in each direction: a best size of 120 by 60 gives 205 by 60.
    toolBar->SetMinSize(wxSize(std::max(kToolBarSize.x, best.x), std::max(kToolBarSize.y, best.y)));
    // Both lambdas hold the controller by reference, so it must outlive the bar; the frame deletes
    // the side panel before the controller.
    toolBar->Bind(wxEVT_TOOL, [&controller](wxCommandEvent&) { controller.runNewAlbumCommand(); }, kNewAlbumTool);
    toolBar->Bind(wxEVT_TOOL, [&controller](wxCommandEvent&) { controller.showPopupMenu(); }, kOptionsTool);
    return toolBar;
}

}  // namespace

const wxFont& albumTreeFont() {
    // Static inside the function, as a font at namespace scope would be made before the toolkit is
    // initialised.
    static const wxFont font(wxFontInfo(kTreeFontPoints).Family(wxFONTFAMILY_DECORATIVE).AntiAliased());
    return font;
}

wxWindow* buildAlbumTreePanel(album::AlbumController& controller, wxWindow* parent) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), kPanelSize, wxNO_BORDER | wxTAB_TRAVERSAL, "panel");
    panel->SetBackgroundColour(gfx::panelColour());
    // The order of creation sets the Tab order, so the tree comes before the bar although the
    // sizer puts it below.
    wxTreeCtrl* tree = buildTree(controller, panel);
    wxToolBar* toolBar = buildToolBar(controller, panel);
    auto* infoBook = new LinkedInfoBook(panel, controller, wxID_ANY, wxPoint(0, 0), kInfoBookSize,
                                        wxCLIP_CHILDREN | wxNO_BORDER);
    controller.setInfoBook(infoBook);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The bar's band runs the panel's whole width, however wide the side panel is made.
    sizer->Add(toolBar, 0, wxALL | wxEXPAND, 0);
    sizer->Add(tree, kTreeProportion, wxEXPAND | wxALL, kBorder);
    sizer->Add(infoBook, 0, wxEXPAND | wxALL, kBorder);
    panel->SetSizer(sizer);
    panel->Layout();
    return panel;
}

// Clears nothing first: a second call hands the controller every album again. Without a library
// the tree keeps what it has.
void fillAlbumTree(album::AlbumController& controller) {
    wxTreeCtrl* tree = controller.tree();
    if (tree) tree->Freeze();
    if (catalog::Library* library = controller.library())
        for (catalog::Album* album : library->albums()) controller.addAlbum(album);
    if (tree) {
        tree->Thaw();
        // The root had no children when the tree was built, so it is opened again now.
        tree->Expand(tree->GetRootItem());
    }
}

}  // namespace app
