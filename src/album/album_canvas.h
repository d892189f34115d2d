#pragma once

#include <wx/dc.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "album/album_group.h"
#include "browser/browser_callback.h"
#include "catalog/library_observer.h"
#include "common/gauge_controler.h"

class Album;
class AlbumController;
class AlbumDatabase;
class FileEntry;

// How the album view is scrolling. The dragging and animating modes share one bit, which
// painting tests to keep every thumbnail while the content moves.
enum ScrollMode {
    ScrollIdle = 0,
    ScrollFading = 1,
    ScrollDragging = 16,
    ScrollAnimating = 17,
};
constexpr int kScrollingBit = 16;

// The album view: every album of the current list as a group (a header and a grid of
// thumbnails), stacked in list order, with a scrollbar of its own in a column at the right edge.
// It keeps its own scroll position in pixels and paints everything itself. Indexing reports to
// it through its browser::BrowserCallback face; the list it shows announces its albums to it.
class AlbumCanvas : public wxWindow, public browser::BrowserCallback, public LibraryObserver {
public:
    static constexpr wxWindowID kTimerId = 1111;
    // Width of the scrollbar column at the right edge; nothing of the content is drawn there.
    static constexpr int kScrollbarWidth = 24;

    AlbumCanvas(wxWindow* parent, GaugeControler* gauge, wxWindowID id, const wxPoint& position, const wxSize& size);
    // Stops the prefetch thread, frees the groups and stops following its album list.
    ~AlbumCanvas() override;

    // The catalogue the thumbnails are read from; without one the cells stay empty.
    void setCatalogue(AlbumDatabase* catalogue) { catalogue_ = catalogue; }
    // A text written in the empty part of the view below the groups (why the catalogue cannot
    // be used); empty for none.
    void setNotice(const wxString& notice);
    const wxString& notice() const { return notice_; }
    // Shows the albums of the list, and from now on follows what it announces; null shows none.
    void showAlbums(AlbumList* list);
    AlbumList* shownList() const { return shown_; }
    // The order of the pictures in every group, and in the groups made later; an empty order
    // keeps the album's own. Sorting renumbers the items and keeps the selection.
    using PictureOrder = std::function<bool(const FileEntry*, const FileEntry*)>;
    void setPictureOrder(PictureOrder order);

    // Stores the controller and pushes it onto the canvas, so that it sees the canvas's events
    // first; the canvas pops it again when it is destroyed (the caller keeps ownership).
    void setController(AlbumController* controller);
    AlbumController* controller() const { return controller_; }

    // The browser::BrowserCallback face.
    // currentItem's entry, else the selected item with the lowest address, else null.
    FileEntry* currentEntry() const override;
    // "Indexing " and the folder, then the share of the album's pictures done.
    void albumStarted(Album* album) override;
    void albumProgress(Album* album, uint32_t index) override;
    // Repaints: the album came to the list, and so to the view, when it was written.
    void albumFinished(Album* album) override;

    // The LibraryObserver face (album_updates.cpp): groups come, change and go with the albums
    // of the list shown, before the records they show are freed.
    void albumAdded(Album& album) override;
    void albumChanged(Album& album, const PictureChanges& changes) override;
    void albumRemoved(Album& album) override;

    // Replaces every group by groups for the albums of the list that have pictures; the scroll
    // position goes back to 0 and nothing refers to the old items afterwards.
    void rebuildGroups(const std::vector<Album*>& albums);
    // Applies thumbnail size s (48, 80, 112, 160 or 224) to every group, and to the groups made
    // later, keeping the scroll position at the same fraction of the total height.
    void setThumbnailSize(uint32_t size);
    // The size chosen last; 0 while the groups keep the size they are made with.
    uint32_t thumbnailSize() const { return thumbnailSize_; }
    // Columns and heights for the new client width; the same fraction of the total stays on top.
    void recomputeLayout();

    // Moves currentItem one step back or forward, wrapping: within the selection when more than
    // one picture is selected, else within the current group. Nothing without a current group.
    void stepPicture(bool backward);
    // The picture a step back or forward would make current, without stepping; null when
    // there is no current picture or nowhere to step.
    FileEntry* neighbourEntry(bool backward) const;

    // Painting (album_paint.cpp). Paints window rows [top, bottom) as they look at scroll
    // position `position`, -1 meaning the current one; the fader paints into memory with it.
    void paintRange(wxDC& dc, int top, int bottom, int position = -1);
    // The scrollbar column; with skipIfUnchanged nothing is drawn when the window height, the
    // knob and the mark are those of the last drawing.
    void drawScrollbar(wxDC& dc, bool skipIfUnchanged);
    // Moves the content by delta pixels (clamped); the window's pixels left of the scrollbar
    // column move with it and only the uncovered strip is repainted. The caller redraws the
    // scrollbar column.
    void scrollBy(int delta);
    // One group's visible rows of [top, bottom) through one off-screen strip; sets its cell
    // width for the context's width and marks its thumbnails as kept.
    void paintGroup(wxDC& dc, AlbumGroup& group, int position, int top, int bottom);
    // paintRange without the scrollbar column. Outside scrolling it releases the groups outside
    // the painted rows, or with keepWindow only those outside the whole window (the uncovered
    // strip of scrollBy, whose other rows still show the groups above or below it).
    void paintContent(wxDC& dc, int top, int bottom, int position, bool keepWindow = false);
    // Releases the thumbnails of every group outside content rows [contentTop, contentBottom).
    void releaseGroupsOutside(uint32_t contentTop, uint32_t contentBottom);
    // Releases the thumbnails of every row farther from the window than the prefetch margin,
    // whatever the scroll mode: each move of the content and each full paint come here.
    void releaseAwayFromWindow();
    // Every refresh makes the next paint draw the content anew instead of copying it.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // Interaction (album_interaction.cpp).
    // The group and the picture under a window point; the item is set only when the point lies
    // on the drawn picture itself.
    struct Hit {
        AlbumGroup* group = nullptr;
        AlbumItem* item = nullptr;
    };
    Hit hitTest(const wxPoint& point) const;
    // Goes to a scroll position (clamped): animated when it is near, cross-faded when it is
    // farther than twice the window height plus 150 pixels. Nothing while the knob is dragged.
    void scrollTo(int32_t target);
    // Scrolls to the group that shows the album; nothing when none does.
    void scrollToAlbum(const Album* album);
    // Scrolls to the start of the previous or next group, or to the top or the end.
    void jumpToAlbum(bool backward);

    // Read access for the controller, the information book and the tests.
    int32_t scrollPosition() const { return scrollPosition_; }
    int32_t totalHeight() const { return totalHeight_; }
    const std::vector<std::unique_ptr<AlbumGroup>>& groups() const { return groups_; }
    const std::set<AlbumItem*>& selection() const { return selection_; }
    size_t selectionSize() const { return selection_.size(); }
    AlbumItem* currentItem() const { return currentItem_; }
    AlbumGroup* currentGroup() const { return currentGroup_; }
    ScrollMode scrollMode() const { return scrollMode_; }
    // The status bar's progress interface, which indexing reports through; may be null.
    GaugeControler* gauge() const { return gauge_; }

protected:
    // Sets the scroll position, clamped to [0, total height - window height].
    void setScrollPosition(int64_t position);
    int32_t clampedScrollPosition(int64_t position) const;
    int32_t windowHeight() const;
    uint32_t clientWidth() const;
    void appendGroup(Album* album);
    std::unique_ptr<AlbumGroup> makeGroup(Album* album) const;
    void sortItems(AlbumGroup& group) const;
    void clearSelectionState();
    // Stops an animated jump where it is; the other scroll modes go on.
    void endAnimation();
    // The scroll position as a share of the total height, 0 without content.
    double scrollFraction() const;
    // Every group's top below the one before it, and the total height.
    void stackGroups();
    // Where a step leads from navigation position `position`, which it advances; null without a
    // current group (and one picture or none selected).
    AlbumItem* stepTarget(bool backward, uint32_t& position) const;

    // Painting: paint handler, strips, scrollbar, scrolling, thumbnail cache (album_paint.cpp).
    void bindPaintingEvents();
    // Releases and destroys every group, with nothing left referring to their items.
    void destroyGroups();
    void onPaint(wxPaintEvent& event);
    // The content as the window shows it, left of the scrollbar column: scrolling moves its
    // rows and paints only the uncovered strip, and the paint copies it to the window, because
    // GTK repaints the whole window after every scroll. The spare buffer takes the moved rows.
    bool prepareContentBuffers();
    void paintContentBuffer();
    bool moveContentBuffer(int32_t oldPosition);
    wxBitmap contentBuffer_;
    wxBitmap spareBuffer_;
    int32_t bufferPosition_ = 0;
    bool bufferValid_ = false;
    wxBitmap scrollbarBitmap_;  // the column of the last composition
    // Window height, knob and mark of the last scrollbar drawing.
    struct ScrollbarDrawn {
        int height = -1;
        int knob = 0;
        int mark = 0;
    };
    ScrollbarDrawn scrollbarDrawn_;

    // Interaction: mouse, keys, wheel, timer, fader, drop target (album_interaction.cpp).
    void bindInteractionEvents();
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onDoubleClick(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onWheel(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void onTimer(wxTimerEvent& event);

    // Selection by a click with the Control and Shift states; then the information book and
    // the host are told, even when nothing changed.
    void click(const wxPoint& point, bool control, bool shift);
    // What a double-click on an item does: it becomes current and the host opens it.
    void openItem(AlbumGroup* group, AlbumItem* item);
    // Makes the item the one selected picture, as a plain click does.
    void selectOnly(AlbumGroup* group, AlbumItem* item);
    // The information book with the selected pictures and the current one, then the host.
    void tellSelectionChanged();
    void hover(const wxPoint& point);
    void startKnobDrag(int y);
    void endKnobDrag();
    // One timer tick with the milliseconds since the previous one: the scroll distance for the
    // mode, the content moved by it and the scrollbar redrawn.
    void scrollTick(long elapsed);
    int32_t animationDelta();
    void fadeTo(int32_t target);
    // scrollBy, then the scrollbar column as a tick redraws it.
    void scrollContentBy(int32_t delta);
    // Keyboard moves of the current picture within its group.
    void moveCurrentItem(int columnStep, int rowStep);
    void bringRowIntoView(const AlbumGroup& group, const AlbumItem& item);
    // The picture keys act on: the current one, else the first selected one.
    AlbumItem* keyboardItem() const;
    // The group that holds the item.
    AlbumGroup* groupOf(const AlbumItem* item) const;
    // The group shown at the top of the window, null without groups.
    AlbumGroup* groupAtTop() const;

    int32_t dragStartY_ = 0;
    long lastTick_ = 0;
    wxStopWatch clock_;
    int32_t animationStart_ = 0;
    int32_t animationDistance_ = 0;
    double animationProgress_ = 0.0;
    double animationSpeed_ = 7.0;
    AlbumItem* hoveredItem_ = nullptr;
    int wheelRemainder_ = 0;  // wheel rotation not yet turned into whole pixels

    int32_t scrollPosition_ = 0;
    AlbumController* controller_ = nullptr;
    GaugeControler* gauge_ = nullptr;
    std::vector<std::unique_ptr<AlbumGroup>> groups_;
    AlbumGroup* currentGroup_ = nullptr;
    int32_t totalHeight_ = 0;
    AlbumItem* currentItem_ = nullptr;
    wxTimer* timer_ = nullptr;
    std::set<AlbumItem*> selection_;  // ordered by item address

    // Shared by painting and interaction.
    ScrollMode scrollMode_ = ScrollIdle;
    int32_t knobDelta_ = 0;  // pointer y minus drag start y while the knob is dragged
    uint32_t navigationPosition_ = 0;

    // Keeping in step with the list shown (album_updates.cpp).
    // The index of the group showing the album; groups_.size() when none does.
    size_t groupIndexOf(const Album& album) const;
    // Where a group for the album goes so that the groups keep the order of the list.
    size_t insertionIndex(const Album& album) const;
    // A new group for the album in place of group i, keeping the selected and current pictures
    // that the album still has; the group goes when the album has no pictures any more.
    void replaceGroup(size_t i, Album& album);
    void dropGroup(size_t i);
    // Leaves nothing referring to the group's items; true when the selection lost some.
    bool forgetItemsOf(const AlbumGroup& group);
    // After groups came or went: tops, total height, a scroll position within it, a repaint.
    void groupsMoved();

    AlbumList* shown_ = nullptr;
    AlbumDatabase* catalogue_ = nullptr;
    wxString notice_;
    PictureOrder pictureOrder_;
    uint32_t thumbnailSize_ = 0;

private:
    void onSize(wxSizeEvent& event);
};
