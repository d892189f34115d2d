// The frame in the image view: the title and the status bar that say what is shown, the keys
// that work wherever the focus is, full screen and the slideshow.

#include <wx/app.h>

#include <cmath>

#include "app/my_frame.h"
#include "catalog/file_entry.h"
#include "gfx/path_text.h"

namespace app {

namespace {

constexpr const char* kTitleSeparator = " - ";
// Between the parts of the status text: place, picture size, zoom.
constexpr const wchar_t* kStatusSeparator = L" \u00b7 ";
constexpr const char* kSlideshowMark = "slideshow";
constexpr int kSlideshowMilliseconds = 4000;

}  // namespace

void MyFrame::viewChanged() {
    if (currentView_ == kImageView) describeShownPicture();
}

// Shown: the title names the picture and the status bar says where it stands, how big it is and
// at which zoom. Not shown: the title is the program's and the status bar keeps the reason.
void MyFrame::describeShownPicture() {
    const catalog::FileEntry* shown = imageCanvas_->picture();
    const wxString title = shown ? gfx::pathText(shown->name) + kTitleSeparator + kProgramTitle : wxString(kProgramTitle);
    if (GetTitle() != title) SetTitle(title);
    // Something said in the course of the same action (a step that dropped kept changes, a copy
    // saved) stays until the next one.
    if (!shown || !statusBar_ || noticeGiven_) return;
    wxString text;
    const album::AlbumSelection::Place place = albumCanvas_->selection().stepPlace();
    if (place.count > 0 && albumCanvas_->currentEntry() == shown)
        text << place.number << " / " << place.count << kStatusSeparator;
    const wxSize size = imageCanvas_->pictureSize();
    text << size.GetWidth() << " x " << size.GetHeight() << kStatusSeparator << std::lround(imageCanvas_->zoom() * 100)
         << "%";
    if (slideshow_.IsRunning()) text << kStatusSeparator << kSlideshowMark;
    description_ = text;
    statusBar_->SetStatusText(text, StatusBar::kTextField);
}

// The views' keys that work wherever the focus is: a running filter has taken Escape first.
void MyFrame::onCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = !event.HasAnyModifiers();
    if (currentView_ == kAlbumView) {
        // F11 on a picture of the album view shows it full screen.
        if (key == WXK_F11 && plain && albumCanvas_->currentEntry()) {
            switchToImageView();
            setFullScreen(true);
        } else if (key == WXK_F5 && plain) {
            // Also from the album tree, where the keys are after its context menu.
            albumController_->refreshAlbums();
        } else {
            event.Skip();
        }
        return;
    }
    if (key == WXK_ESCAPE && plain) {
        if (fullScreen_)
            setFullScreen(false);
        else
            switchToAlbumView();
    } else if (key == WXK_F11 && plain) {
        setFullScreen(!fullScreen_);
    } else if (key == 'S' && plain) {
        setSlideshow(!slideshow_.IsRunning());
    } else {
        event.Skip();
    }
}

void MyFrame::setFullScreen(bool on) {
    if (on == fullScreen_ || (on && currentView_ != kImageView)) return;
    fullScreen_ = on;
    if (on) sizeBeforeFullScreen_ = GetSize();
    Freeze();
    // The image view alone: the button rows and the side panel go, and the grid gives the view
    // the whole window.
    for (wxWindow* panel : {viewSwitchPanel_, navigationPanel_, sidePanel()}) panel->Show(!on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    mainSizer_->Layout();
    Thaw();
    fitOnResize_ = true;
    imageCanvas_->fitToWindow();
    imageCanvas_->SetFocus();
}

// Going in or out of full screen, the window manager may take its time to size the frame: each
// size it gives meanwhile has the picture fitted again.
void MyFrame::fitAfterResize() {
    if (!fitOnResize_) return;
    if (!fullScreen_ && GetSize() == sizeBeforeFullScreen_) fitOnResize_ = false;
    CallAfter([this] {
        if (currentView_ == kImageView) imageCanvas_->fitToWindow();
    });
}

void MyFrame::setSlideshow(bool on) {
    if (on == slideshow_.IsRunning()) return;
    if (on && (currentView_ != kImageView || !albumCanvas_->currentEntry())) return;
    if (on)
        slideshow_.Start(kSlideshowMilliseconds);
    else
        slideshow_.Stop();
    describeShownPicture();
}

void MyFrame::onSlideshowTick(wxTimerEvent&) {
    if (currentView_ != kImageView) {
        setSlideshow(false);
        return;
    }
    showStep(false);
}

}  // namespace app
