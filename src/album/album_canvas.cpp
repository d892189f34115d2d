// The album view's window: its parts put together, the album list it shows, its sizes.

#include "album/album_canvas.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "album/album_cache.h"
#include "album/album_controller.h"
#include "album/album_fader.h"
#include "album/album_prefetch.h"
#include "catalog/album.h"
#include "catalog/album_database.h"
#include "gfx/drawing.h"

namespace album {

namespace {

constexpr const char* kIndexingText = "Indexing ";

}  // namespace

// Members are built in the order the class declares them, so layout_ must stay ahead of scroller_,
// and both ahead of painter_, which take references to them here.
AlbumCanvas::AlbumCanvas(wxWindow* parent, common::GaugeControler* gauge, wxWindowID id, const wxPoint& position,
                         const wxSize& size)
    : wxWindow(parent, id, position, size, 0, "panel"),
      layout_(this),
      scroller_(*this, layout_, *this),
      painter_(layout_, scroller_, *this),
      gauge_(gauge) {
    selection_.addListener([this] { tellSelectionChanged(); });
    // The prefetch object is shared and not owned by the canvas, so the destructor has to take
    // this listener back before the captured pointer dies.
    AlbumPrefetch::instance().setSharpListener(
        [this](int32_t guid, const album_sharp::Sharp& sharp) { sharpThumbnailReady(guid, sharp); });
    bindEvents();
}

// The order matters: what could still call in or use items (list, timer, prefetch) is stopped
// first, then the selection lets go of its item pointers, and only then are the groups freed.
AlbumCanvas::~AlbumCanvas() {
    if (HasCapture()) ReleaseMouse();  // a knob drag may be going on
    if (shown_) shown_->removeObserver(*this);
    scroller_.timer().Stop();
    AlbumPrefetch::instance().dropAndWait();
    AlbumPrefetch::instance().stopPrefetch();
    AlbumPrefetch::instance().setSharpListener(nullptr);
    selection_.clear();
    layout_.clear();
    if (controller_) PopEventHandler(false);
}

void AlbumCanvas::setNotice(const wxString& notice) {
    painter_.setNotice(notice);
    Refresh(false);
}

// The old controller is popped before the new one is pushed, so at most one sits on the handler
// stack. Passing false leaves it undeleted, since the caller owns it; null just removes it.
void AlbumCanvas::setController(AlbumController* controller) {
    if (controller_) PopEventHandler(false);
    controller_ = controller;
    if (controller_) PushEventHandler(controller_);
}

void AlbumCanvas::albumStarted(catalog::Album* album) {
    if (gauge_) gauge_->start(kIndexingText + album->path);
}

void AlbumCanvas::albumProgress(catalog::Album* album, uint32_t index) {
    if (!gauge_ || album->files.empty()) return;
    gauge_->progress(int(browser::albumPercent(index, uint32_t(album->files.size()))));
}

void AlbumCanvas::albumFinished(catalog::Album*) {
    storeWaitingSharp();
    Refresh(true);
}

void AlbumCanvas::setPictureOrder(PictureOrder order) {
    layout_.setPictureOrder(std::move(order));
    Refresh(true);
}

void AlbumCanvas::rebuildGroups(const std::vector<catalog::Album*>& albums) {
    // Nothing may refer to the old items once they are gone.
    selection_.clear();
    hoveredItem_ = nullptr;
    AlbumPrefetch::instance().start();
    // A running animation is ended first, so that it cannot move the view away from the top again.
    scroller_.endAnimation();
    scroller_.setPosition(0);
    layout_.rebuild(albums, clientWidth());
    Refresh(true);
    hoverAgain();
}

void AlbumCanvas::setThumbnailSize(uint32_t size) {
    scroller_.endAnimation();
    // Taken before the layout changes the total height: at fraction 0.25, a new total of 10000
    // puts the position at 2500.
    const double fraction = scroller_.fraction();
    layout_.setThumbnailSize(size, clientWidth());
    Refresh(true);
    scroller_.setPosition(int64_t(fraction * layout_.totalHeight()));
    hoverAgain();
}

void AlbumCanvas::recomputeLayout() {
    const double fraction = scroller_.fraction();
    layout_.layOut(clientWidth());
    scroller_.setPosition(int64_t(fraction * layout_.totalHeight()));
    Refresh(true);
    hoverAgain();
}

void AlbumCanvas::scrollToAlbum(const catalog::Album* album) {
    if (std::optional<int32_t> top = layout_.albumTop(album)) scroller_.scrollTo(*top);
}

void AlbumCanvas::jumpToAlbum(bool backward) {
    scroller_.scrollTo(layout_.albumJumpTarget(backward, scroller_.position(), windowSize().GetHeight()));
}

// Kept in the catalogue for the next start, and shown at once where the picture is on view.
void AlbumCanvas::sharpThumbnailReady(int32_t guid, const album_sharp::Sharp& sharp) {
    // An empty JPEG means there is nothing to store, yet the decoded picture is still shown below.
    if (!sharp.jpeg.empty()) waitingSharp_.emplace_back(guid, sharp.jpeg);
    storeWaitingSharp();
    bool shown = false;
    for (const auto& group : layout_.groups()) {
        if (!group->thumbnailsLoaded) continue;
        for (const auto& item : group->items) {
            if (!item->entry || item->entry->guid != guid) continue;
            // Only an item with a screen bitmap needs a repaint now; one with just scaled pixels
            // gets its bitmap at its next paint. The walk goes on after a match, so every item
            // with this guid is updated.
            shown = shown || item->bitmap;
            showSharpThumbnail(*group, *item, *sharp.picture);
        }
    }
    if (shown) Refresh(true);
}

// While a transaction is open the list stays as it is, and a later call, such as the one from
// albumFinished, writes it. Without a catalogue the waiting thumbnails are dropped.
void AlbumCanvas::storeWaitingSharp() {
    catalog::AlbumDatabase* catalogue = layout_.catalogue();
    if (catalogue && catalogue->inTransaction()) return;
    if (catalogue)
        for (const auto& [guid, jpeg] : waitingSharp_) catalogue->storeSharpThumbnail(guid, jpeg);
    waitingSharp_.clear();
}

// With three pictures selected and the current one among them, all three stay selected; if the
// current one is not among them, it becomes the only selection. Nothing happens when there is no
// current item or no group holds it.
void AlbumCanvas::revealCurrentPicture() {
    AlbumItem* item = selection_.currentItem();
    AlbumGroup* group = item ? layout_.groupOf(item, selection_.currentGroup()) : nullptr;
    if (!group) return;
    // Stepped through several selected pictures: the selection stays, with this one current.
    if (selection_.size() > 1 && item->selected)
        selection_.tellChanged();
    else
        selection_.selectOnly(group, item);
    scrollTo(AlbumLayout::rowInView(*group, *item, scrollPosition(), windowSize().GetHeight()));
    Refresh(true);
}

// Code that wants to keep the painter's content buffer, as contentMoved does, must call
// wxWindow::Refresh directly.
void AlbumCanvas::Refresh(bool eraseBackground, const wxRect* rect) {
    painter_.invalidate();
    wxWindow::Refresh(eraseBackground, rect);
}

void AlbumCanvas::contentMoved(int32_t oldPosition) {
    painter_.contentMoved(oldPosition);
    // The content buffer holds the moved rows and the new strip: the paint only copies it. The
    // whole window is invalidated, because GTK repaints it all anyway and a partial update
    // region makes that copy several times slower.
    wxWindow::Refresh(false);
    // The pointer may have stayed still while another picture moved under it.
    hoverAgain();
}

void AlbumCanvas::redrawScrollbar() {
    wxClientDC dc(this);
    painter_.drawScrollbar(dc, true);
}

// Draws every step in one loop, outside a paint event, and returns only after the last.
void AlbumCanvas::showFade(int32_t from, int32_t to) {
    wxClientDC dc(this);
    const wxSize size = dc.GetSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    AlbumFader fader(painter_, size.GetWidth(), size.GetHeight(), from, to, deviceScale());
    for (int step = AlbumFader::kFirstStep; step <= AlbumFader::kLastStep; step += AlbumFader::kStepIncrement)
        fader.step(dc, step);
}

// Unlike contentMoved, this goes through the canvas's own Refresh, so the content is drawn anew.
void AlbumCanvas::contentJumped() {
    painter_.releaseAwayFromWindow();
    Refresh(true);
    hoverAgain();
}

int AlbumCanvas::deviceScale() const { return gfx::deviceScale(*this); }

// Clamped before the cast, because a width of -1 would otherwise become 4294967295.
uint32_t AlbumCanvas::clientWidth() const { return uint32_t(std::max(GetClientSize().GetWidth(), 0)); }

}  // namespace album
