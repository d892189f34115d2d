#pragma once

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include <memory>
#include <string>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_host.h"
#include "app/copy_target.h"
#include "app/settings_file.h"
#include "app/side_panel_sash.h"
#include "app/status_bar.h"
#include "app/window_placement.h"
#include "browser/browser.h"
#include "catalog/album_database.h"
#include "catalog/library.h"
#include "catalog/month_albums.h"
#include "image/filter_panel.h"
#include "image/image_canvas.h"
#include "image/image_host.h"

namespace app {

// The one top-level window: a 2 x 2 grid with the view-switch buttons and the navigation
// buttons on top, the side panel at the bottom left and the current view at the bottom
// right. It switches between the album view and the image view and steps through pictures
// in the image view. It opens the catalogue, makes the library of its albums, their month
// grouping and the indexing, and hands them to the views, which it destroys before them.
class MyFrame : public wxFrame, public album::AlbumHost, public image::ImageHost {
public:
    static constexpr wxWindowID kAlbumViewButton = 101;
    static constexpr wxWindowID kImageViewButton = 102;
    static constexpr wxWindowID kPreviousButton = 121;
    static constexpr wxWindowID kNextButton = 122;
    static constexpr wxWindowID kSaveCopyButton = 123;
    static constexpr wxWindowID kSlideshowTimer = 124;
    static constexpr const char* kProgramTitle = "Lumavista";

    enum View { kAlbumView = 0, kImageView = 1 };

    MyFrame();
    ~MyFrame() override;

    // Does nothing when that view is already shown.
    void switchToImageView() override;
    void switchToAlbumView();
    // In the album view, enables the image-view button when the album view has a current
    // picture or a selection. The album view calls it at every change of its selection.
    void selectionChanged() override;
    void showStatusText(const std::string& text) override;
    // The image view's keys: the navigation buttons' step, and the way back to the album view.
    void stepPicture(bool backward) override;
    void showAlbumView() override { switchToAlbumView(); }
    // The title names the picture shown, the status bar says "n / m", its size and the zoom.
    void viewChanged() override;
    // The image view alone on the whole screen, the picture fitted; leaving it fits it again.
    // Only in the image view; going back to the album view leaves it.
    void setFullScreen(bool on);
    bool fullScreen() const { return fullScreen_; }
    // A step forward every 4 seconds through the album or the selection, as the next button
    // steps; only in the image view, and it stops when the album view comes back.
    void setSlideshow(bool on);
    wxTimer& slideshow() { return slideshow_; }
    // "Save a Copy..." of the image view (its button, Ctrl+S): the picture as shown, kept
    // changes included, written as JPEG or PNG to a new file the user names, never over a
    // picture of the catalogue; the status bar says where it went or why not.
    void saveCopy() override;
    // Keys 0 to 5 of the image view: the picture shown rated, said in the status bar.
    void ratePicture(int rating) override;
    // How the copy's file is asked for; the save dialog unless a test answers instead.
    void setCopyTargetChooser(CopyTargetChooser chooser) { chooseCopyTarget_ = std::move(chooser); }
    // Gives the image view a picture, says so in the status bar when it cannot be shown, and
    // has the album view's pictures one step either way decoded ahead. The album view's current
    // picture goes this way; a test or a debugging session can hand one in directly.
    void showPicture(catalog::FileEntry* entry);

    SettingsFile& settings() const { return *settings_; }
    catalog::AlbumDatabase& catalogue() const { return *database_; }
    catalog::Library& library() const { return *library_; }
    catalog::MonthAlbums& months() const { return *months_; }
    browser::Browser& browser() const { return *browser_; }

    int currentView() const { return currentView_; }
    StatusBar* statusBar() const { return statusBar_; }
    // The status bar's progress interface, as handed to the views; null without a status bar.
    common::GaugeControler* gauge() const { return statusBar_; }
    album::AlbumCanvas* albumCanvas() const { return albumCanvas_; }
    image::ImageCanvas* imageCanvas() const { return imageCanvas_; }
    image::FilterPanel* filterPanel() const { return filterPanel_; }
    album::AlbumController* albumController() const { return albumController_.get(); }
    wxWindow* albumTreePanel() const { return albumTreePanel_; }
    wxWindow* sidePanel() const { return albumTreePanel_->GetParent(); }
    // The width of the side panel's content, left of the sash; setting it clamps it so that the
    // side panel keeps the width of its panels and the view a width of its own. The frame keeps
    // the width chosen and gives it again as far as a later frame size allows.
    int sidePanelWidth() const;
    void setSidePanelWidth(int width);
    SidePanelSash* sidePanelSash() const { return sash_; }
    // The view in the bottom right cell of the grid, and what the side panel shows.
    wxWindow* shownView() const;
    wxWindow* sidePanelContent() const;

private:
    void createViews();
    wxWindow* createViewSwitchPanel();
    wxWindow* createNavigationPanel();
    wxWindow* createSidePanel();
    void layOut(wxWindow* viewSwitchPanel, wxWindow* navigationPanel, wxWindow* sidePanel);
    void fitSidePanelWidth();
    // What the side panel may take of the frame's width now.
    int widestSidePanel() const;
    void onSize(wxSizeEvent& event);

    // A close while a folder is being indexed waits until the work has ended: events run inside
    // it, and destroying the views would pull them from under it.
    bool busyWithWork() const;
    void onClose(wxCloseEvent& event);
    void onIdleAfterDeferredClose(wxIdleEvent& event);
    void onViewSwitch(wxCommandEvent& event);
    void onStepPicture(wxCommandEvent& event);
    void onSaveCopy(wxCommandEvent& event);
    // my_frame_image_view.cpp
    void describeShownPicture();
    void onCharHook(wxKeyEvent& event);
    void fitAfterResize();
    void onSlideshowTick(wxTimerEvent& event);
    // One step of the current picture, shown in the image view.
    void showStep(bool backward);
    void showCurrentPicture() { showPicture(albumCanvas_->currentEntry()); }
    std::vector<catalog::FileEntry*> neighbourPictures() const;
    // Says in the status bar why the image view shows no picture, or, once it shows one again,
    // takes the last such message away.
    void sayPictureFailure(const std::string& failure);
    void swapView(wxWindow* from, wxWindow* to);
    void swapSidePanelContent(wxWindow* from, wxWindow* to);
    void enableNavigation(bool enable);

    // Made before the views and destroyed after them, in this order.
    std::unique_ptr<SettingsFile> settings_;
    std::unique_ptr<catalog::AlbumDatabase> database_;
    std::unique_ptr<catalog::Library> library_;
    std::unique_ptr<catalog::MonthAlbums> months_;
    std::unique_ptr<browser::Browser> browser_;

    wxFlexGridSizer* mainSizer_ = nullptr;
    wxBoxSizer* sideSizer_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    wxWindow* albumViewButton_ = nullptr;
    wxWindow* imageViewButton_ = nullptr;
    image::FilterPanel* filterPanel_ = nullptr;
    wxWindow* albumTreePanel_ = nullptr;
    wxWindow* viewSwitchPanel_ = nullptr;
    wxWindow* navigationPanel_ = nullptr;
    SidePanelSash* sash_ = nullptr;
    int chosenSideWidth_ = 0;  // 0: the width the panels are made with
    // Deleted after the album canvas, which holds it as a pushed event handler.
    std::unique_ptr<album::AlbumController> albumController_;
    album::AlbumCanvas* albumCanvas_ = nullptr;
    image::ImageCanvas* imageCanvas_ = nullptr;
    std::unique_ptr<WindowPlacement> placement_;
    CopyTargetChooser chooseCopyTarget_ = chooseCopyTargetWithDialog;
    int currentView_ = kAlbumView;
    wxTimer slideshow_{this, kSlideshowTimer};
    bool fullScreen_ = false;
    // Sizes the window manager gives while the frame goes in or out of full screen fit the
    // picture again, until the frame has its size from before.
    bool fitOnResize_ = false;
    wxSize sizeBeforeFullScreen_;
    wxString description_;  // the status text the image view gave last
    // Something was said in the status bar during the action in hand: the image view's
    // description does not cover it.
    bool noticeGiven_ = false;
    bool closeDeferred_ = false;
    // The image view's failure last said in the status bar.
    std::string failureShown_;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace app
