#include "app/my_frame.h"

#include <wx/accel.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <algorithm>

#include "app/album_tree_panel.h"
#include "app/info_book_link.h"
#include "app/side_panel_sash.h"
#include "common/paths.h"
#include "gfx/button_pictures.h"
#include "gfx/colours.h"
#include "gfx/image_button.h"
#include "gfx/path_text.h"
#include "gfx/rating.h"
#include "image/picture_copy.h"

namespace app {

namespace {

const wxSize kAlbumCanvasSize{600, 400};
const wxSize kImageCanvasSize{1, 1};
const wxPoint kViewSwitchPanelPosition{0, 5};
const wxSize kViewSwitchPanelSize{205, 55};
const wxPoint kNavigationPanelPosition{30, 5};
const wxSize kNavigationPanelSize{150, 55};
const wxSize kNavigationPanelMinSize{150, 70};
constexpr int kButtonTop = 2;
constexpr int kAlbumViewButtonLeft = 15;
constexpr int kImageViewButtonLeft = 75;
constexpr int kPreviousButtonLeft = 70;
constexpr int kNextButtonLeft = 140;
constexpr int kSaveCopyButtonLeft = 210;

// The 2 x 2 grid; the view's row and column take all extra space.
constexpr int kGridRows = 2;
constexpr int kGridColumns = 2;
constexpr int kViewRow = 1;
constexpr int kViewColumn = 1;
constexpr int kViewCell = kViewRow * kGridColumns + kViewColumn;

// The side panel's content is never narrower than the panels it holds are made, and the sash
// leaves the view at least this wide.
constexpr int kNarrowestSideContent = 205;
constexpr int kNarrowestView = 300;
constexpr const char* kSidePanelWidthKey = "window/sidePanelWidth";
constexpr long kWidestSidePanel = 10000;

wxPanel* makeSmallPanel(wxWindow* parent, const wxPoint& position, const wxSize& size, long style) {
    auto* panel = new wxPanel(parent, wxID_ANY, position, size, style);
    panel->SetBackgroundColour(gfx::panelColour());
    return panel;
}

wxWindow* addButton(wxWindow* panel, const gfx::ButtonPicture& picture, wxWindowID id, int left, const char* toolTip) {
    wxWindow* button = gfx::makeImageButton(picture, panel, id, left, kButtonTop);
    button->SetToolTip(toolTip);
    button->Disable();
    return button;
}

}  // namespace

wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_CLOSE(MyFrame::onClose)
    EVT_SIZE(MyFrame::onSize)
    EVT_BUTTON(MyFrame::kAlbumViewButton, MyFrame::onViewSwitch)
    EVT_BUTTON(MyFrame::kImageViewButton, MyFrame::onViewSwitch)
    EVT_BUTTON(MyFrame::kPreviousButton, MyFrame::onStepPicture)
    EVT_BUTTON(MyFrame::kNextButton, MyFrame::onStepPicture)
    EVT_BUTTON(MyFrame::kSaveCopyButton, MyFrame::onSaveCopy)
    EVT_MENU(MyFrame::kSaveCopyButton, MyFrame::onSaveCopy)
    EVT_CHAR_HOOK(MyFrame::onCharHook)
    EVT_TIMER(MyFrame::kSlideshowTimer, MyFrame::onSlideshowTick)
wxEND_EVENT_TABLE()

MyFrame::MyFrame()
    : wxFrame(nullptr, wxID_ANY, kProgramTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame"),
      settings_(std::make_unique<SettingsFile>()),
      database_(std::make_unique<catalog::AlbumDatabase>(common::catalogFolder())),
      library_(std::make_unique<catalog::Library>(*database_)),
      months_(std::make_unique<catalog::MonthAlbums>(*library_)),
      browser_(std::make_unique<browser::Browser>(*library_)) {
    library_->load();
    statusBar_ = new StatusBar(this);
    SetStatusBar(statusBar_);
    createViews();
    viewSwitchPanel_ = createViewSwitchPanel();
    navigationPanel_ = createNavigationPanel();
    wxWindow* sidePanel = createSidePanel();
    layOut(viewSwitchPanel_, navigationPanel_, sidePanel);
    fillAlbumTree(*albumController_);
    albumController_->showCurrentList();
    // Ctrl+S wherever the focus is in the image view; the copy is only made there.
    wxAcceleratorEntry saveCopyKey(wxACCEL_CTRL, 'S', kSaveCopyButton);
    SetAcceleratorTable(wxAcceleratorTable(1, &saveCopyKey));
    placement_ = std::make_unique<WindowPlacement>(*this, *settings_);
    placement_->restore();
    // 0: the width the panels are made with.
    if (long width = settings_->number(kSidePanelWidthKey, 0, 0, kWidestSidePanel)) setSidePanelWidth(int(width));
    // A catalogue that cannot be used says so at once, not when the first folder fails.
    albumController_->reportCatalogue();
    albumCanvas_->SetFocus();
}

MyFrame::~MyFrame() {
    // The album view goes first: destroying it stops the prefetch thread that works for it.
    delete albumCanvas_;
    albumCanvas_ = nullptr;
    // The views and panels that follow the library go before it; the browser's threads end
    // when it goes, after them.
    delete sidePanel();
    albumTreePanel_ = nullptr;
    filterPanel_ = nullptr;
    albumController_.reset();
    delete imageCanvas_;
    imageCanvas_ = nullptr;
}

void MyFrame::createViews() {
    albumCanvas_ = new album::AlbumCanvas(this, gauge(), wxID_ANY, wxPoint(0, 0), kAlbumCanvasSize);
    albumCanvas_->SetBackgroundColour(gfx::canvasColour());
    albumCanvas_->setCatalogue(database_.get());
    imageCanvas_ = new image::ImageCanvas(this, wxID_ANY, wxPoint(0, 0), kImageCanvasSize);
    imageCanvas_->SetBackgroundColour(gfx::canvasColour());
    imageCanvas_->setHost(this);
    imageCanvas_->setLibrary(library_.get());
    imageCanvas_->Hide();
    albumController_ = std::make_unique<album::AlbumController>(this, albumCanvas_);
    albumController_->setLibrary(library_.get(), months_.get());
    albumController_->setBrowser(browser_.get());
    // The order in force when the groups are built; date, as indexing leaves the pictures.
    // Size, order and list as the user left them; date order and folder albums at first.
    albumController_->setSettings(settings_.get());
    albumCanvas_->setController(albumController_.get());
}

wxWindow* MyFrame::createViewSwitchPanel() {
    wxPanel* panel = makeSmallPanel(this, kViewSwitchPanelPosition, kViewSwitchPanelSize, wxNO_BORDER);
    albumViewButton_ = addButton(panel, gfx::button_pictures::kAlbumView, kAlbumViewButton, kAlbumViewButtonLeft,
                                 "Switch to Album View");
    imageViewButton_ = addButton(panel, gfx::button_pictures::kImageView, kImageViewButton, kImageViewButtonLeft,
                                 "Swith to Image View");
    return panel;
}

wxWindow* MyFrame::createNavigationPanel() {
    wxPanel* panel = makeSmallPanel(this, kNavigationPanelPosition, kNavigationPanelSize, wxCLIP_CHILDREN);
    panel->SetSizeHints(kNavigationPanelMinSize);
    addButton(panel, gfx::button_pictures::kPreviousPicture, kPreviousButton, kPreviousButtonLeft, "Previous Picture");
    addButton(panel, gfx::button_pictures::kNextPicture, kNextButton, kNextButtonLeft, "Next Picture");
    addButton(panel, gfx::button_pictures::kSaveCopy, kSaveCopyButton, kSaveCopyButtonLeft, "Save a Copy...");
    return panel;
}

wxWindow* MyFrame::createSidePanel() {
    wxPanel* panel = makeSmallPanel(this, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
    albumTreePanel_ = buildAlbumTreePanel(*albumController_, panel);
    if (auto* book = dynamic_cast<info::AlbumInfoBook*>(albumController_->infoBook()))
        book->setSettings(settings_.get());
    sideSizer_ = new wxBoxSizer(wxVERTICAL);
    sideSizer_->Add(albumTreePanel_, 1, wxEXPAND, 0);
    // The content beside the sash that widens it.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(sideSizer_, 1, wxEXPAND, 0);
    // A drag past the widest the frame allows ends at the width the user sees, which is kept.
    sash_ = new SidePanelSash(panel, [this] { return sidePanelWidth(); },
                              [this](int width) { setSidePanelWidth(std::min(width, widestSidePanel())); });
    row->Add(sash_, 0, wxEXPAND, 0);
    panel->SetSizer(row);
    panel->Layout();
    return panel;
}

int MyFrame::sidePanelWidth() const { return sidePanel()->GetSize().GetWidth() - SidePanelSash::kWidth; }

void MyFrame::setSidePanelWidth(int width) {
    chosenSideWidth_ = std::max(width, kNarrowestSideContent);
    fitSidePanelWidth();
    mainSizer_->Layout();
    // Written once a drag is over, not at every move of it.
    if (!sash_->dragging()) settings_->setNumber(kSidePanelWidthKey, chosenSideWidth_);
}

int MyFrame::widestSidePanel() const { return GetClientSize().GetWidth() - SidePanelSash::kWidth - kNarrowestView; }

// The width chosen, as far as the frame's width allows: the view keeps its narrowest width, and
// gives the side panel what the panel takes from it.
void MyFrame::fitSidePanelWidth() {
    if (chosenSideWidth_ <= 0) return;
    const int width = std::max(kNarrowestSideContent, std::min(chosenSideWidth_, widestSidePanel()));
    sidePanel()->SetMinSize(wxSize(width + SidePanelSash::kWidth, -1));
    const int viewWidth = std::max(kNarrowestView, kAlbumCanvasSize.GetWidth() - (width - kNarrowestSideContent));
    albumCanvas_->SetMinSize(wxSize(viewWidth, kAlbumCanvasSize.GetHeight()));
}

void MyFrame::onSize(wxSizeEvent& event) {
    if (mainSizer_) {
        fitSidePanelWidth();
        fitAfterResize();
    }
    event.Skip();  // the default handling lays the grid out
}

void MyFrame::layOut(wxWindow* viewSwitchPanel, wxWindow* navigationPanel, wxWindow* sidePanel) {
    mainSizer_ = new wxFlexGridSizer(kGridRows, kGridColumns, 0, 0);
    for (wxWindow* cell : {viewSwitchPanel, navigationPanel, sidePanel, static_cast<wxWindow*>(albumCanvas_)})
        mainSizer_->Add(cell, 1, wxEXPAND, 0);
    SetSizer(mainSizer_);
    mainSizer_->AddGrowableRow(kViewRow, 0);
    mainSizer_->AddGrowableCol(kViewColumn, 0);
    // The frame can grow from its first size but not shrink below it.
    mainSizer_->SetSizeHints(this);
    mainSizer_->Layout();
}

void MyFrame::switchToImageView() {
    if (currentView_ == kImageView || !imageCanvas_) return;
    wxBusyCursor busy;
    if (!filterPanel_) {
        filterPanel_ = new image::FilterPanel(sidePanel(), imageCanvas_, gauge());
        filterPanel_->setSettings(settings_.get());
        filterPanel_->setFocusTarget(imageCanvas_);
    }
    currentView_ = kImageView;
    albumViewButton_->Enable();
    imageViewButton_->Disable();
    swapSidePanelContent(albumTreePanel_, filterPanel_);
    imageCanvas_->viewShown();
    // Shown first, so that a new picture is fitted to the size the view has now, not to the
    // one it had when it was hidden.
    swapView(albumCanvas_, imageCanvas_);
    showCurrentPicture();
    Refresh(true);
    enableNavigation(true);
    describeShownPicture();
    imageCanvas_->SetFocus();
}

void MyFrame::switchToAlbumView() {
    if (currentView_ == kAlbumView) return;
    // Its result would not be seen, and its progress would show over the album view's.
    if (filterPanel_) filterPanel_->stopFilter();
    setSlideshow(false);
    setFullScreen(false);
    currentView_ = kAlbumView;
    albumViewButton_->Disable();
    imageViewButton_->Enable();
    swapSidePanelContent(filterPanel_, albumTreePanel_);
    swapView(imageCanvas_, albumCanvas_);
    imageCanvas_->viewLeft();
    enableNavigation(false);
    Refresh(true);
    SetTitle(kProgramTitle);
    // What the image view said of its picture goes with it; anything said since stays.
    if (statusBar_) statusBar_->withdraw(description_);
    albumCanvas_->revealCurrentPicture();
    albumCanvas_->SetFocus();
}

// The album view tells the information book itself before it calls this.
void MyFrame::selectionChanged() {
    const bool somethingToShow = albumCanvas_->currentEntry() || albumCanvas_->selection().size() > 0;
    imageViewButton_->Enable(currentView_ == kAlbumView && somethingToShow);
}

void MyFrame::showStatusText(const std::string& text) {
    if (!statusBar_) return;
    statusBar_->SetStatusText(gfx::pathText(text), StatusBar::kTextField);
    if (noticeGiven_) return;
    noticeGiven_ = true;
    CallAfter([this] { noticeGiven_ = false; });
}

wxWindow* MyFrame::shownView() const { return mainSizer_->GetItem(size_t(kViewCell))->GetWindow(); }

wxWindow* MyFrame::sidePanelContent() const { return sideSizer_->GetItem(size_t(0))->GetWindow(); }

void MyFrame::onClose(wxCloseEvent& event) {
    if (!busyWithWork()) {
        placement_->save();
        event.Skip();  // the default handling destroys the frame
        return;
    }
    // Events run inside the indexing: destroying the views now would pull them from under it.
    // The indexing ends after the picture in hand and commits; the frame goes once it is over.
    if (event.CanVeto()) event.Veto();
    if (closeDeferred_) return;
    closeDeferred_ = true;
    if (browser_->isBrowsing()) browser_->cancel();
    Bind(wxEVT_IDLE, &MyFrame::onIdleAfterDeferredClose, this);
}

void MyFrame::onIdleAfterDeferredClose(wxIdleEvent& event) {
    event.Skip();
    if (busyWithWork()) return;
    Unbind(wxEVT_IDLE, &MyFrame::onIdleAfterDeferredClose, this);
    Close(true);
}

bool MyFrame::busyWithWork() const {
    return browser_->isBrowsing();
}

void MyFrame::onViewSwitch(wxCommandEvent& event) {
    if (event.GetId() == kAlbumViewButton)
        switchToAlbumView();
    else
        switchToImageView();
}

void MyFrame::onStepPicture(wxCommandEvent& event) { stepPicture(event.GetId() == kPreviousButton); }

void MyFrame::stepPicture(bool backward) {
    showStep(backward);
    // The slideshow's next step comes its whole time after the user's.
    if (slideshow_.IsRunning()) slideshow_.Start();
}

void MyFrame::showStep(bool backward) {
    if (!imageCanvas_ || !albumCanvas_->currentEntry()) return;
    albumCanvas_->stepPicture(backward);
    showCurrentPicture();
    imageCanvas_->Refresh(false);
    imageCanvas_->Update();
    if (currentView_ == kImageView) imageCanvas_->SetFocus();
}

void MyFrame::showPicture(catalog::FileEntry* entry) {
    // A filter run on the picture shown ends first, so that what its end says comes before what
    // is said of the next picture.
    if (filterPanel_ && entry && entry != imageCanvas_->picture()) filterPanel_->stopFilter();
    imageCanvas_->setPicture(entry);
    if (entry) sayPictureFailure(imageCanvas_->failure());
    imageCanvas_->prefetch(neighbourPictures());
}

void MyFrame::sayPictureFailure(const std::string& failure) {
    if (!failure.empty()) {
        showStatusText(failure);
    } else if (!failureShown_.empty() && statusBar_) {
        // A picture shown again takes the last one's failure away, and nothing said since.
        statusBar_->withdraw(gfx::pathText(failureShown_));
    }
    failureShown_ = failure;
}

std::vector<catalog::FileEntry*> MyFrame::neighbourPictures() const {
    std::vector<catalog::FileEntry*> neighbours;
    for (bool backward : {false, true})
        if (catalog::FileEntry* entry = albumCanvas_->neighbourEntry(backward)) neighbours.push_back(entry);
    return neighbours;
}

void MyFrame::swapView(wxWindow* from, wxWindow* to) {
    Freeze();
    from->Hide();
    mainSizer_->Detach(from);
    // Added fourth, the view takes the bottom right cell.
    mainSizer_->Add(to, 1, wxEXPAND, 0);
    mainSizer_->Layout();
    to->Show();
    Thaw();
}

void MyFrame::swapSidePanelContent(wxWindow* from, wxWindow* to) {
    from->Hide();
    sideSizer_->Detach(from);
    sideSizer_->Add(to, 1, wxEXPAND, 0);
    to->Show();
    to->Refresh(true);
    to->Update();
}

void MyFrame::enableNavigation(bool enable) {
    for (wxWindowID id : {kPreviousButton, kNextButton, kSaveCopyButton})
        if (wxWindow* button = FindWindow(id)) button->Enable(enable);
}

void MyFrame::onSaveCopy(wxCommandEvent&) { saveCopy(); }

void MyFrame::saveCopy() {
    if (currentView_ != kImageView) return;
    const catalog::FileEntry* shown = imageCanvas_->picture();
    // Taken before the dialog: the copy is of what the user saw when asking for it.
    std::unique_ptr<common::PixelBuffer> picture = imageCanvas_->shownPicture();
    if (!shown || !picture) return;
    const std::string original = shown->path;
    const std::string folder = original.substr(0, original.size() - shown->name.size());
    const std::string target = chooseCopyTarget_(this, folder, copyNameFor(original));
    if (target.empty()) return;
    std::string reason = refusedCopyTarget(target, original, *library_, common::catalogFolder());
    if (reason.empty() && image::picture_copy::write(*picture, original, target, reason)) {
        imageCanvas_->changesSaved();
        showStatusText("Saved a copy as " + target);
    } else {
        showStatusText("Cannot save a copy as " + target + ": " + reason);
    }
}

void MyFrame::ratePicture(int rating) {
    catalog::FileEntry* shown = imageCanvas_->picture();
    if (currentView_ != kImageView || !shown || !albumController_->ratePictures({shown}, rating)) return;
    showStatusText(shown->name + (rating > 0 ? " " + gfx::ratingText(rating).utf8_string() : ": no rating"));
}

}  // namespace app
