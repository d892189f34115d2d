#pragma once

#include <wx/dc.h>
#include <wx/window.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "album/album_layout.h"
#include "album/album_painter.h"
#include "album/album_scrollbar.h"
#include "album/album_scroller.h"
#include "album/album_selection.h"
#include "album/album_sharp.h"
#include "album/album_window.h"
#include "browser/browser_callback.h"
#include "catalog/library_observer.h"
#include "common/gauge_controler.h"

namespace catalog {
class Album;
class AlbumDatabase;
class FileEntry;
}  // namespace catalog

namespace album {

class AlbumController;

// The album view: every album of the current list as a group (a header and a grid of
// thumbnails), stacked in list order, with a scrollbar of its own in a column at the right edge.
// The window is made of four parts, each readable on its own: the layout (where the groups and
// pictures lie), the selection (the selected and the current picture), the scroller (the scroll
// position and how it moves) and the painter (what a paint draws and which thumbnails stay).
// The canvas owns them, hands them its events and tells the others what one of them did.
// Indexing reports to it through its browser::BrowserCallback face; the list it shows announces
// its albums to it.
class AlbumCanvas : public wxWindow,
                    public browser::BrowserCallback,
                    public catalog::LibraryObserver,
                    private AlbumWindow {
public:
    static constexpr wxWindowID kTimerId = AlbumScroller::kTimerId;
    // Width of the scrollbar column at the right edge; nothing of the content is drawn there.
    static constexpr int kScrollbarWidth = album_scrollbar::kWidth;
    using Hit = AlbumLayout::Hit;
    using PictureOrder = AlbumLayout::PictureOrder;

    AlbumCanvas(wxWindow* parent, common::GaugeControler* gauge, wxWindowID id, const wxPoint& position,
                const wxSize& size);
    // Stops the prefetch thread, frees the groups and stops following its album list.
    ~AlbumCanvas() override;

    AlbumLayout& layout() { return layout_; }
    const AlbumLayout& layout() const { return layout_; }
    AlbumSelection& selection() { return selection_; }
    const AlbumSelection& selection() const { return selection_; }
    AlbumScroller& scroller() { return scroller_; }
    const AlbumScroller& scroller() const { return scroller_; }
    AlbumPainter& painter() { return painter_; }
    const AlbumPainter& painter() const { return painter_; }

    // The catalogue the thumbnails are read from; without one the cells stay empty.
    void setCatalogue(catalog::AlbumDatabase* catalogue) { layout_.setCatalogue(catalogue); }
    // A text written in the empty part of the view below the groups (why the catalogue cannot
    // be used); empty for none.
    void setNotice(const wxString& notice);
    const wxString& notice() const { return painter_.notice(); }
    // Shows the albums of the list, and from now on follows what it announces; null shows none.
    void showAlbums(catalog::AlbumList* list);
    catalog::AlbumList* shownList() const { return shown_; }
    // The order of the pictures in every group, and in the groups made later; an empty order
    // keeps the album's own. Sorting renumbers the items and keeps the selection.
    void setPictureOrder(PictureOrder order);

    // Stores the controller and pushes it onto the canvas, so that it sees the canvas's events
    // first; the canvas pops it again when it is destroyed (the caller keeps ownership).
    void setController(AlbumController* controller);
    AlbumController* controller() const { return controller_; }
    // The status bar's progress interface, which indexing reports through; may be null.
    common::GaugeControler* gauge() const { return gauge_; }

    // The browser::BrowserCallback face.
    // currentItem's entry, else the selected item with the lowest address, else null.
    catalog::FileEntry* currentEntry() const override { return selection_.currentEntry(); }
    // "Indexing " and the folder, then the share of the album's pictures done.
    void albumStarted(catalog::Album* album) override;
    void albumProgress(catalog::Album* album, uint32_t index) override;
    // Repaints (the album came to the list, and so to the view, when it was written) and writes
    // the sharp thumbnails kept back while it was written.
    void albumFinished(catalog::Album* album) override;

    // The LibraryObserver face (album_updates.cpp): groups come, change and go with the albums
    // of the list shown, before the records they show are freed.
    void albumAdded(catalog::Album& album) override;
    void albumChanged(catalog::Album& album, const catalog::PictureChanges& changes) override;
    void albumRemoved(catalog::Album& album) override;
    // Tags or ratings changed: the marks and stars are drawn anew, the tool tip and the
    // information book say what the pictures carry now.
    void picturesChanged(const std::vector<catalog::FileEntry*>& pictures) override;
    void tagsChanged() override;

    // Replaces every group by groups for the albums of the list that have pictures; the scroll
    // position goes back to 0 and nothing refers to the old items afterwards.
    void rebuildGroups(const std::vector<catalog::Album*>& albums);
    // Applies thumbnail size s (48, 80, 112, 160 or 224) to every group, and to the groups made
    // later, keeping the scroll position at the same fraction of the total height.
    void setThumbnailSize(uint32_t size);
    // The size chosen last; 0 while the groups keep the size they are made with.
    uint32_t thumbnailSize() const { return layout_.thumbnailSize(); }
    // Columns and heights for the new client width; the same fraction of the total stays on top.
    void recomputeLayout();

    // The pictures that the keys 0 to 5 and the tags page act on: the selected ones when there
    // are several, else the current one, or the one selected.
    std::vector<catalog::FileEntry*> chosenPictures() const;
    // Moves the current picture one step back or forward (AlbumSelection::step).
    void stepPicture(bool backward) { selection_.step(backward); }
    // The picture a step back or forward would make current, without stepping.
    catalog::FileEntry* neighbourEntry(bool backward) const { return selection_.neighbourEntry(backward); }

    // Paints window rows [top, bottom) as they look at scroll position `position`, -1 meaning
    // the current one (AlbumPainter::paintRange).
    void paintRange(wxDC& dc, int top, int bottom, int position = -1) { painter_.paintRange(dc, top, bottom, position); }
    void drawScrollbar(wxDC& dc, bool skipIfUnchanged) { painter_.drawScrollbar(dc, skipIfUnchanged); }
    // Moves the content by delta pixels (AlbumScroller::scrollBy).
    void scrollBy(int delta) { scroller_.scrollBy(delta); }
    // Every refresh makes the next paint draw the content anew instead of copying it.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // The group and the picture under a window point; the item is set only when the point lies
    // on the drawn picture itself.
    Hit hitTest(const wxPoint& point) const { return layout_.hitTest(point, scroller_.position()); }
    // Goes to a scroll position, animated or cross-faded (AlbumScroller::scrollTo).
    void scrollTo(int32_t target) { scroller_.scrollTo(target); }
    // Scrolls to the group that shows the album; nothing when none does.
    void scrollToAlbum(const catalog::Album* album);
    // Scrolls to the start of the previous or next group, or to the top or the end.
    void jumpToAlbum(bool backward);
    // After the image view: the picture it showed last becomes the selected one (or the current
    // one of the selection it stepped through), comes into view, and the book is told.
    void revealCurrentPicture();

    // Read access for the controller, the frame and the tests.
    int32_t scrollPosition() const { return scroller_.position(); }
    int32_t totalHeight() const { return layout_.totalHeight(); }
    const std::vector<std::unique_ptr<AlbumGroup>>& groups() const { return layout_.groups(); }
    ScrollMode scrollMode() const { return scroller_.mode(); }

private:
    // The AlbumWindow face, through which the parts reach the window.
    wxSize windowSize() const override { return GetClientSize(); }
    int deviceScale() const override;
    void contentMoved(int32_t oldPosition) override;
    void redrawScrollbar() override;
    void showFade(int32_t from, int32_t to) override;
    void contentJumped() override;

    uint32_t clientWidth() const;
    // Leaves nothing of the view referring to the group's items; true when the selection lost
    // some.
    bool forgetItemsOf(const AlbumGroup& group);
    // After groups came or went: a scroll position within the new total height, a repaint.
    void groupsMoved();
    // A new group for the album in place of group i, keeping the selected and current pictures
    // that the album still has; the group goes when the album has no pictures any more.
    void replaceGroup(size_t i, catalog::Album& album);
    void dropGroup(size_t i);
    void keepStepGroup();
    // The prefetch thread decoded the sharp thumbnail of a picture.
    void sharpThumbnailReady(int32_t guid, const album_sharp::Sharp& sharp);
    // Writes the sharp thumbnails kept back while an album was being written.
    void storeWaitingSharp();

    // Events (album_interaction.cpp).
    void bindEvents();
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onDoubleClick(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onTimer(wxTimerEvent& event);

    // What a double-click on an item does: it becomes current and the host opens it.
    void openItem(AlbumGroup* group, AlbumItem* item);
    // The information book with the selected pictures and the current one, then the host.
    void tellSelectionChanged();
    // The tip and the cursor for the picture under a window point, when it is another one.
    void hover(const wxPoint& point);
    void hoverAgain();
    void onLeave(wxMouseEvent& event);
    // The tool tip of the picture under the pointer, as it is now.
    void showToolTip();
    // Keys 0 to 5: the rating of the chosen pictures.
    void rateWithKey(int rating);
    void startKnobDrag(int y);
    // Ends a drag by the button, by a lost capture or at a tick that finds the capture gone.
    void endKnobDrag();
    // Keyboard moves of the current picture within its group.
    void moveCurrentItem(int columnStep, int rowStep);

    AlbumLayout layout_;
    AlbumSelection selection_;
    AlbumScroller scroller_;
    AlbumPainter painter_;
    AlbumController* controller_ = nullptr;
    common::GaugeControler* gauge_ = nullptr;
    AlbumItem* hoveredItem_ = nullptr;  // the picture under the pointer at the last motion
    std::optional<wxPoint> pointer_;     // where the pointer was at the last motion; none outside
    catalog::AlbumList* shown_ = nullptr;
    // Sharp thumbnails (guid, JPEG) decoded while an album's transaction was open: written into
    // it, they would go if that album's writing failed, and a failed write could end it early.
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> waitingSharp_;
};

}  // namespace album
