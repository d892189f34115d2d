/*
 * Takes a catalogue entry to the screen: setPicture() gets its bitmap from the prefetcher or the
 * file into the current slot, fits the zoom and sets the scroll area, and a later paint draws the
 * slot that state_ selects. Filter results enter a second slot through showPreview() and are then
 * moved to the first or dropped. generation_ rises with a change of picture, which outdates filter
 * results still on their way. The slots, state_ and zoom_ are shared with the mouse and key
 * handlers in image_canvas_input.cpp.
 */
#include "image/image_canvas.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "catalog/file_entry.h"
#include "gfx/colours.h"
#include "gfx/drawing.h"
#include "gfx/path_text.h"
#include "image/image_host.h"
#include "image/picture_loading.h"
#include "image/picture_prefetch.h"

namespace image {

namespace {

// The margin between the fitted picture and the window's edges, each way.
constexpr int kFitMargin = 21;
// The zoom a newly loaded picture starts from: below the fit zoom of any usable window.
constexpr double kLoadZoom = 0.01;
// No scaled side beyond this, so that sizes stay well inside the scroll range.
constexpr double kLargestScaledSide = double(1 << 24);
// The message of a picture that cannot be shown, on the empty view.
const wxColour kFailureColour(90, 90, 110);
// Pictures decoded ahead are kept up to this many bytes (three 24-megapixel pictures).
constexpr int64_t kPrefetchBytes = int64_t(256) << 20;
constexpr int kReleaseTimerId = 1;

PictureKey keyOf(const catalog::FileEntry& entry) { return {entry.path, entry.orientation}; }

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ImageCanvas, wxScrolledWindow);

// Press and release of both buttons share one handler, which tells them apart by ButtonUp().
wxBEGIN_EVENT_TABLE(ImageCanvas, wxScrolledWindow)
    EVT_ERASE_BACKGROUND(ImageCanvas::onEraseBackground)
    EVT_PAINT(ImageCanvas::onPaint)
    EVT_SIZE(ImageCanvas::onSize)
    EVT_LEFT_DOWN(ImageCanvas::onMouseButton)
    EVT_LEFT_UP(ImageCanvas::onMouseButton)
    EVT_RIGHT_DOWN(ImageCanvas::onMouseButton)
    EVT_RIGHT_UP(ImageCanvas::onMouseButton)
    EVT_MOTION(ImageCanvas::onMotion)
    EVT_MOUSEWHEEL(ImageCanvas::onWheel)
    EVT_KEY_DOWN(ImageCanvas::onKeyDown)
    EVT_TIMER(kReleaseTimerId, ImageCanvas::onReleaseTimer)
wxEND_EVENT_TABLE()

ImageCanvas::ImageCanvas() : bitmaps_(std::make_unique<CanvasBitmaps>(this)), releaseTimer_(this, kReleaseTimerId) {}

ImageCanvas::ImageCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL, "panel"),
      bitmaps_(std::make_unique<CanvasBitmaps>(this)),
      releaseTimer_(this, kReleaseTimerId) {
    const wxSize full = GetSize();
    // One scroll unit is one pixel, here and in setVirtualArea(), so the panning and zooming code
    // can use GetViewStart() as pixels.
    SetScrollbars(1, 1, full.GetWidth() + 1, full.GetHeight() + 1, 0, 0);
}

// Leaves the library's observers, which would otherwise call into a destroyed canvas.
ImageCanvas::~ImageCanvas() { setLibrary(nullptr); }

void ImageCanvas::setLibrary(catalog::AlbumList* library) {
    if (library_) library_->removeObserver(*this);
    library_ = library;
    if (library_) library_->addObserver(*this);
}

void ImageCanvas::albumChanged(catalog::Album&, const catalog::PictureChanges& changes) {
    if (lastPicture_ && std::find(changes.gone.begin(), changes.gone.end(), lastPicture_) != changes.gone.end())
        dropPicture();
}

// Reads the entry's album, so the entry must still exist when the library sends this.
void ImageCanvas::albumRemoved(catalog::Album& album) {
    if (lastPicture_ && lastPicture_->album == &album) dropPicture();
}

void ImageCanvas::dropPicture() {
    // Must come before forgetPicture(): the message needs the name of lastPicture_.
    tellChangesDropped();
    if (dragging_) releaseButton();
    ++generation_;
    for (CanvasBitmaps::Bitmap& slot : bitmaps_->slots) slot.reset();
    bitmaps_->renderer.forget();
    forgetPicture();
    Refresh(true);
    if (host_) host_->showAlbumView();
}

// Expects the slots to be empty already, and leaves repainting to the caller.
void ImageCanvas::forgetPicture() {
    state_ = NoPicture;
    failure_.clear();
    lastPicture_ = nullptr;
    lastPath_.clear();
    SetScrollbars(1, 1, 0, 0, 0, 0, true);
}

void ImageCanvas::setPicture(catalog::FileEntry* entry) {
    if (!entry || (entry == lastPicture_ && entry->path == lastPath_)) {
        fastDraw_ = true;
        return;
    }
    // Still about the old picture, so it has to run before lastPicture_ is replaced.
    tellChangesDropped();
    if (dragging_) releaseButton();
    lastPicture_ = entry;
    lastPath_ = entry->path;
    // Counted before loading, so a failed load also outdates filter results made from the old
    // picture.
    ++generation_;
    for (CanvasBitmaps::Bitmap& slot : bitmaps_->slots) slot.reset();
    bitmaps_->renderer.forget();
    std::string reason;
    loadPicture(entry, reason);
    if (!bitmaps_->slots[CanvasBitmaps::kCurrent]) {
        // Nothing to show but why; the same entry is tried again next time.
        forgetPicture();
        // Set after forgetPicture(), which clears it.
        failure_ = "Cannot show " + entry->name + ": " + reason;
        Refresh(true);
        tellViewChanged();
        return;
    }
    failure_.clear();
    state_ = Picture;
    zoom_ = fitZoom(kLoadZoom);
    setVirtualArea(false);
    fastDraw_ = true;
    tellViewChanged();
}

void ImageCanvas::fitToWindow() {
    if (state_ == NoPicture) return;
    // Starting from kLoadZoom instead of zoom_ lets the fit also shrink a picture that was zoomed
    // in.
    zoom_ = std::max(kSmallestZoom, fitZoom(kLoadZoom));
    setVirtualArea(true);
    fastDraw_ = true;
    Refresh(false);
    tellViewChanged();
}

// Only a real change: the toolkit sends size events that change nothing, and the status bar may
// hold something else meanwhile.
void ImageCanvas::tellViewChanged() {
    const Told now{generation_, zoom_, state_};
    if (now.generation == told_.generation && now.zoom == told_.zoom && now.state == told_.state) return;
    told_ = now;
    if (host_) host_->viewChanged();
}

void ImageCanvas::loadPicture(catalog::FileEntry* entry, std::string& reason) {
    const PictureKey key = keyOf(*entry);
    CanvasBitmaps::Bitmap picture = prefetcher().take(key);
    if (!picture) {
        // Qualified: the member of the same name would hide the file loader.
        picture = image::loadPicture(key.path, key.orientation, reason);
        if (picture) prefetcher().keep(key, picture);
    }
    // Null after a failed load; setPicture() recognises the failure by the empty slot.
    bitmaps_->slots[CanvasBitmaps::kCurrent] = std::move(picture);
}

void ImageCanvas::tellChangesDropped() {
    if (!unsavedChanges_) return;
    unsavedChanges_ = false;
    if (host_ && lastPicture_)
        host_->showStatusText("The kept changes of " + lastPicture_->name + " were not saved: they were dropped");
}

std::unique_ptr<common::PixelBuffer> ImageCanvas::shownPicture() const {
    const CanvasBitmaps::Bitmap& shown = shownBitmap();
    if (state_ == NoPicture || !shown) return nullptr;
    return shown->copyPixels();
}

// Reads the current slot even while a preview is shown, so a second try starts from the picture
// beneath and filters do not add up until one is kept.
std::unique_ptr<common::PixelBuffer> ImageCanvas::currentPicture() {
    const CanvasBitmaps::Bitmap& current = bitmaps_->slots[CanvasBitmaps::kCurrent];
    if (state_ == NoPicture || !current) return nullptr;
    return current->copyPixels();
}

void ImageCanvas::showPreview(const common::PixelBuffer& buffer) {
    if (state_ == NoPicture || buffer.pixelCount() == 0) return;
    // The current slot stays as it was, which is what makes cancelling possible. Zoom and scroll
    // area stay too, as they follow the current picture's size.
    bitmaps_->slots[CanvasBitmaps::kPreview] = gfx::PictureBitmap::copyOf(buffer);
    state_ = Preview;
    Refresh(true);
    tellViewChanged();
}

void ImageCanvas::keepPreview() {
    if (state_ == NoPicture) return;
    CanvasBitmaps::Bitmap& preview = bitmaps_->slots[CanvasBitmaps::kPreview];
    if (preview) {
        // Replaces this view's pointer, not the pixels it shared with the prefetcher, so a bitmap
        // cached there remains unfiltered.
        bitmaps_->slots[CanvasBitmaps::kCurrent] = std::move(preview);
        unsavedChanges_ = true;
    }
    preview.reset();
    state_ = Kept;
    Refresh(true);
}

// Undoes the preview alone: changes kept earlier are in the current slot and stay, and
// unsavedChanges_ stays set for them.
void ImageCanvas::cancelPreview() {
    if (state_ == NoPicture) return;
    bitmaps_->slots[CanvasBitmaps::kPreview].reset();
    state_ = Picture;
    Refresh(true);
}

// Whatever is shown now is said again, in the place of the progress text.
void ImageCanvas::filterEnded() {
    // Bypasses tellViewChanged(), whose comparison would swallow the call when a stopped filter
    // has changed nothing.
    if (host_) host_->viewChanged();
}

double ImageCanvas::fitZoom(double zoom) const {
    const wxSize picture = pictureSize();
    if (picture.GetWidth() <= 0 || picture.GetHeight() <= 0) return zoom;
    // The whole window, not the client area, so scrollbars coming and going do not alter the fit.
    const wxSize full = GetSize();
    const int a = full.GetWidth() - kFitMargin, b = full.GetHeight() - kFitMargin;
    // Raises the zoom only when there is room both ways. A 6000 x 4000 picture in a 1221 x 921
    // window has 1200 x 900 to fill: from 0.01 the result is min(0.2, 0.225) = 0.2, while 0.5 is
    // returned unchanged. A window smaller than the margin makes a or b negative, which also
    // returns the zoom as given.
    if (a > picture.GetWidth() * zoom && b > picture.GetHeight() * zoom)
        return std::min(double(a) / picture.GetWidth(), double(b) / picture.GetHeight());
    return zoom;
}

wxSize ImageCanvas::pictureSize() const {
    const CanvasBitmaps::Bitmap& current = bitmaps_->slots[CanvasBitmaps::kCurrent];
    return current ? wxSize(current->width(), current->height()) : wxSize(0, 0);
}

double ImageCanvas::largestZoom() const {
    const wxSize picture = pictureSize();
    // For 6000 x 4000 this is 16777216 / 6000, about 2796. The inner max avoids dividing by zero
    // without a picture.
    return kLargestScaledSide / std::max(1, std::max(picture.GetWidth(), picture.GetHeight()));
}

void ImageCanvas::prefetch(const std::vector<catalog::FileEntry*>& entries) {
    std::vector<PictureKey> keys;
    for (catalog::FileEntry* entry : entries)
        if (entry) keys.push_back(keyOf(*entry));
    prefetcher().want(keys);
}

// Calling it again while the timer runs starts the delay afresh.
void ImageCanvas::viewLeft() { releaseTimer_.StartOnce(kReleaseDelay); }

void ImageCanvas::viewShown() { releaseTimer_.Stop(); }

void ImageCanvas::onReleaseTimer(wxTimerEvent&) { releaseHiddenMemory(); }

void ImageCanvas::releaseHiddenMemory() {
    releaseTimer_.Stop();
    // Tests the pointer rather than calling prefetcher(), which would create a cache just to empty
    // it.
    if (prefetch_) prefetch_->forgetAll();
    // Made again at the next paint, from the picture, which stays.
    bitmaps_->renderer.forget();
}

PicturePrefetch& ImageCanvas::prefetcher() {
    if (!prefetch_) prefetch_ = std::make_unique<PicturePrefetch>(kPrefetchBytes);
    return *prefetch_;
}

void ImageCanvas::setVirtualArea(bool repaint) {
    const wxSize picture = pictureSize();
    // Scrolls back to the top left corner; zoomDrag() and zoomAround() use SetVirtualSize() and
    // Scroll() instead to hold their place. The last argument means "no refresh", hence the
    // negation.
    SetScrollbars(1, 1, int(picture.GetWidth() * zoom_), int(picture.GetHeight() * zoom_), 0, 0, !repaint);
}

// A kept picture comes from the current slot, where keepPreview() moved it.
const CanvasBitmaps::Bitmap& ImageCanvas::shownBitmap() const {
    return bitmaps_->slots[state_ == Preview ? CanvasBitmaps::kPreview : CanvasBitmaps::kCurrent];
}

void ImageCanvas::drawView(wxDC& dc, gfx::Sampling sampling) {
    const CanvasBitmaps::Bitmap& bitmap = shownBitmap();
    if (state_ == NoPicture) drawFailure(dc);
    if (state_ == NoPicture || !bitmap) return;
    // zoomAround() places the picture by the same call with the same float zoom; if the two
    // differed, the point under the pointer would drift.
    const gfx::ScrolledView view{GetSize(), GetViewStart(), GetClientSize(), gfx::deviceScale(dc)};
    const gfx::PicturePlacement placement =
        gfx::placePicture(bitmap->width(), bitmap->height(), float(zoom_), view.window);
    bitmaps_->renderer.draw(dc, bitmap, placement, view, sampling, gfx::panelColour());
}

void ImageCanvas::drawFailure(wxDC& dc) {
    if (failure_.empty()) return;
    const wxString text = gfx::pathText(failure_);
    const wxSize client = GetClientSize(), extent = dc.GetTextExtent(text);
    // A message wider than the window starts at its left edge: 420 pixels in 300 would give -60,
    // which becomes 0.
    dc.SetTextForeground(kFailureColour);
    dc.DrawText(text, std::max(0, (client.GetWidth() - extent.GetWidth()) / 2),
                std::max(0, (client.GetHeight() - extent.GetHeight()) / 2));
}

// Skip() lets the toolkit clear the empty view, where drawView() paints at most a line of text.
void ImageCanvas::onEraseBackground(wxEraseEvent& event) {
    // With a picture the paint covers the whole window.
    if (state_ == NoPicture) event.Skip();
}

void ImageCanvas::onPaint(wxPaintEvent&) {
    // Needed even with nothing to draw: without a paint DC, Windows keeps sending paint events.
    wxPaintDC dc(this);
    drawView(dc, fastDraw_ ? gfx::Sampling::Nearest : gfx::Sampling::Bicubic);
    // The high-quality frame follows the fast one at once, except while dragging.
    if (fastDraw_ && !dragging_) Refresh(false);
    // With fastDraw_ true, the first paint is Nearest and requests another; the flag flips, the
    // second is Bicubic and requests none, and it flips back for the next request. In a drag,
    // onMotion() sets it again before its repaint, and releaseButton() clears it so that the
    // closing frame is Bicubic.
    fastDraw_ = !fastDraw_;
}

void ImageCanvas::onSize(wxSizeEvent& event) {
    event.Skip();
    if (state_ == NoPicture) return;
    // A window grown past the picture enlarges it to fit; a shrunken one keeps the zoom and
    // scrolls.
    zoom_ = fitZoom(zoom_);
    setVirtualArea(true);
    fastDraw_ = true;
    tellViewChanged();
}

}  // namespace image
