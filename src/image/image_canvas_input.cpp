// The image view's mouse, wheel and keys.

#include <wx/scrolwin.h>

#include <algorithm>
#include <cmath>

#include "gfx/rating.h"
#include "image/image_canvas.h"
#include "image/image_host.h"

namespace image {

namespace {

// Upward right-button drags zoom by distance^3 / (window height x this) + 1.
constexpr double kCubeZoomDivisor = 2000.0;
// One notch of Ctrl + wheel zooms by this factor.
constexpr double kWheelZoomStep = 1.25;
// The zoom of the key for actual size.
constexpr double kActualSize = 1.0;

}  // namespace

void ImageCanvas::onMouseButton(wxMouseEvent& event) {
    event.Skip();  // the toolkit still moves the focus
    if (state_ == NoPicture) return;
    if (event.ButtonUp()) {
        releaseButton();
        return;
    }
    SetFocus();
    pressButton(event.GetPosition());
}

void ImageCanvas::pressButton(const wxPoint& position) {
    const wxSize full = GetSize(), picture = pictureSize();
    viewStartAtPress_ = GetViewStart();
    pressPosition_ = position;
    halfSizeAtPress_ = wxSize(full.GetWidth() / 2, full.GetHeight() / 2);
    // A centred picture starts inside the window: the view start becomes the picture
    // coordinate of the window's left and top edges.
    if (full.GetWidth() > zoom_ * picture.GetWidth())
        viewStartAtPress_.x -= int(full.GetWidth() - zoom_ * picture.GetWidth()) / 2;
    if (full.GetHeight() > zoom_ * picture.GetHeight())
        viewStartAtPress_.y -= int(full.GetHeight() - zoom_ * picture.GetHeight()) / 2;
    zoomAtPress_ = zoom_;
    dragging_ = true;
    fastDraw_ = true;
    // Scrolling during the drag repaints instead of moving window contents.
    EnableScrolling(false, false);
}

void ImageCanvas::releaseButton() {
    dragging_ = false;
    fastDraw_ = false;
    Refresh(true);
    EnableScrolling(true, true);
}

void ImageCanvas::onMotion(wxMouseEvent& event) {
    if (state_ == NoPicture || !(event.LeftIsDown() || event.RightIsDown())) {
        // The release went elsewhere, when the album view took over mid-drag.
        if (dragging_) releaseButton();
        event.Skip();
        return;
    }
    if (event.RightIsDown()) {
        zoomDrag(event.GetY());
    } else {
        Scroll(pressPosition_.x + viewStartAtPress_.x - event.GetX(),
               pressPosition_.y + viewStartAtPress_.y - event.GetY());
    }
    fastDraw_ = true;
    Refresh(false);
    Update();
}

void ImageCanvas::zoomDrag(int y) {
    const wxSize full = GetSize(), picture = pictureSize();
    const int p = pressPosition_.y;
    const double factor = p > y ? std::pow(double(p - y), 3) / (full.GetHeight() * kCubeZoomDivisor) + 1.0
                                : 1.0 - double(y - p) / full.GetHeight();
    zoom_ = std::clamp(fitZoom(zoomAtPress_ * factor), kSmallestZoom, std::max(kSmallestZoom, largestZoom()));
    const double ratio = zoom_ / zoomAtPress_;
    // The picture point at the window's centre when the button went down stays there.
    const int x = std::max(0, int(ratio * (viewStartAtPress_.x + full.GetWidth() * 0.5) - halfSizeAtPress_.x));
    const int top = std::max(0, int(ratio * (viewStartAtPress_.y + full.GetHeight() * 0.5) - halfSizeAtPress_.y));
    Freeze();
    SetVirtualSize(int(picture.GetWidth() * zoom_), int(picture.GetHeight() * zoom_));
    Scroll(x, top);
    Thaw();
    tellViewChanged();
}

void ImageCanvas::zoomAround(double zoom, const wxPoint& anchor) {
    if (state_ == NoPicture) return;
    const wxSize full = GetSize(), picture = pictureSize();
    const wxPoint view = GetViewStart();
    const gfx::PicturePlacement before = gfx::placePicture(picture.GetWidth(), picture.GetHeight(), float(zoom_), full);
    const double pictureX = (view.x + anchor.x - before.dx) / zoom_;
    const double pictureY = (view.y + anchor.y - before.dy) / zoom_;
    zoom_ = std::clamp(fitZoom(zoom), kSmallestZoom, std::max(kSmallestZoom, largestZoom()));
    const gfx::PicturePlacement after = gfx::placePicture(picture.GetWidth(), picture.GetHeight(), float(zoom_), full);
    Freeze();
    SetVirtualSize(int(picture.GetWidth() * zoom_), int(picture.GetHeight() * zoom_));
    Scroll(std::max(0, int(std::lround(pictureX * zoom_ + after.dx - anchor.x))),
           std::max(0, int(std::lround(pictureY * zoom_ + after.dy - anchor.y))));
    Thaw();
    fastDraw_ = true;
    Refresh(false);
    tellViewChanged();
}

void ImageCanvas::onWheel(wxMouseEvent& event) {
    if (state_ == NoPicture || !event.ControlDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();  // the toolkit scrolls
        return;
    }
    const double notches = double(event.GetWheelRotation()) / std::max(1, event.GetWheelDelta());
    zoomAround(zoom_ * std::pow(kWheelZoomStep, notches), event.GetPosition());
}

void ImageCanvas::onKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (host_ && (key == WXK_LEFT || key == WXK_PAGEUP || key == WXK_RIGHT || key == WXK_PAGEDOWN)) {
        host_->stepPicture(key == WXK_LEFT || key == WXK_PAGEUP);
    } else if (host_ && (key == WXK_ESCAPE || key == WXK_BACK)) {
        host_->showAlbumView();
    } else if (host_ && key == 'S' && event.GetModifiers() == wxMOD_CONTROL) {
        host_->saveCopy();
    } else if (key == WXK_HOME) {
        fitToWindow();
    } else if ((key == '1' || key == WXK_NUMPAD1) && event.GetModifiers() == wxMOD_CONTROL) {
        // The plain digits rate the picture, as in the album view.
        const wxSize client = GetClientSize();
        zoomAround(kActualSize, wxPoint(client.GetWidth() / 2, client.GetHeight() / 2));
    } else if (const int rating = gfx::ratingOfKey(event); host_ && rating >= 0 && state_ != NoPicture) {
        host_->ratePicture(rating);
    } else {
        event.Skip();
    }
}

}  // namespace image
