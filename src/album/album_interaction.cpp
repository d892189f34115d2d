// The album view's events, handed to its parts: the pointer and the keys to the selection and
// the scroller, paints to the painter, the timer's ticks to the scroller.

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_drop_target.h"
#include "album/album_host.h"
#include "album/album_info_view.h"
#include "album/album_scrollbar.h"
#include "catalog/file_entry.h"
#include "catalog/library.h"
#include "common/date_text.h"
#include "gfx/path_text.h"
#include "gfx/rating.h"

namespace album {

namespace {

// The scrollbar column: the knob's click zone 21 rows above and below the track's middle, and
// two album buttons of 25 rows at the bottom.
constexpr int kKnobZone = 21;
constexpr int kAlbumButtonRows = 25;

// One line of the mouse wheel, in pixels; the toolkit says how many lines a notch is.
constexpr int kWheelLinePixels = 40;
constexpr int kDefaultWheelDelta = 120;

// The tool tip's file name is padded with no-break spaces to this many characters.
constexpr size_t kToolTipNameWidth = 25;
constexpr wchar_t kNoBreakSpace = 0xA0;

// The name, size and date; then the rating and the tags, for a picture that has them.
wxString toolTipText(const catalog::FileEntry& entry, const catalog::TagTree* tags) {
    wxString name = gfx::pathText(entry.name);
    if (name.length() < kToolTipNameWidth) name.append(kToolTipNameWidth - name.length(), wxUniChar(kNoBreakSpace));
    wxString text = wxString::Format("%s\n%u bytes\n%s", name, unsigned(uint32_t(entry.fileSize)),
                                     common::formatDate(entry.pictureDate));
    if (entry.rating() > 0) text += "\n" + gfx::ratingText(entry.rating());
    if (tags && entry.tagged()) text += "\nTags: " + wxString::FromUTF8(catalog::tagNames(*tags, entry.tags));
    return text;
}

AlbumHost* hostOf(const AlbumController* controller) { return controller ? controller->host() : nullptr; }

}  // namespace

// Also installs the drop target, which belongs to the canvas's answers to the user.
void AlbumCanvas::bindEvents() {
    // Painting covers every pixel itself: neither the toolkit nor an erase event clears first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetDropTarget(new AlbumDropTarget(this));
    Bind(wxEVT_SIZE, &AlbumCanvas::onSize, this);
    Bind(wxEVT_PAINT, &AlbumCanvas::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &AlbumCanvas::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &AlbumCanvas::onLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &AlbumCanvas::onDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &AlbumCanvas::onRightDown, this);
    Bind(wxEVT_MOTION, &AlbumCanvas::onMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &AlbumCanvas::onLeave, this);
    Bind(wxEVT_MOUSEWHEEL, &AlbumCanvas::onWheel, this);
    Bind(wxEVT_KEY_DOWN, &AlbumCanvas::onKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &AlbumCanvas::onCaptureLost, this);
    Bind(wxEVT_TIMER, &AlbumCanvas::onTimer, this, kTimerId);
}

void AlbumCanvas::onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    painter_.paint(dc, GetUpdateRegion());
}

void AlbumCanvas::onSize(wxSizeEvent&) { recomputeLayout(); }

// --- mouse -------------------------------------------------------------------------------

void AlbumCanvas::onLeftDown(wxMouseEvent& event) {
    // The event is not passed on, so the toolkit would not focus the canvas for its keys.
    SetFocus();
    const wxSize size = GetSize();
    const int x = event.GetX(), y = event.GetY();
    if (x > size.GetWidth() - album_scrollbar::kWidth) {
        if (std::abs(y - (size.GetHeight() - album_scrollbar::kCapRows) / 2) <= kKnobZone) {
            startKnobDrag(y);
            return;
        }
        if (y > size.GetHeight() - 2 * kAlbumButtonRows) {
            jumpToAlbum(y < size.GetHeight() - kAlbumButtonRows);
            return;
        }
    }
    Hit hit = hitTest(event.GetPosition());
    if (!hit.item) return;
    selection_.click(hit.group, hit.item, event.ControlDown(), event.ShiftDown());
    Refresh(true);
}

void AlbumCanvas::onLeftUp(wxMouseEvent&) {
    if (scroller_.mode() == ScrollDragging) endKnobDrag();
}

void AlbumCanvas::onDoubleClick(wxMouseEvent& event) {
    wxBusyCursor busy;
    Hit hit = hitTest(event.GetPosition());
    if (hit.item) openItem(hit.group, hit.item);
}

// The controller, pushed onto the canvas, answers the context menu event with its menu.
void AlbumCanvas::onRightDown(wxMouseEvent& event) {
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, GetId(), ClientToScreen(event.GetPosition()));
    menu.SetEventObject(this);
    GetEventHandler()->ProcessEvent(menu);
}

void AlbumCanvas::onMotion(wxMouseEvent& event) {
    if (scroller_.mode() == ScrollDragging) {
        scroller_.drag(event.GetY());  // the timer scrolls and redraws the knob
        return;
    }
    pointer_ = event.GetPosition();
    hover(*pointer_);
}

void AlbumCanvas::onLeave(wxMouseEvent& event) {
    event.Skip();
    pointer_.reset();
    hover(wxPoint(-1, -1));
}

// The content moved under a pointer that stayed: the tip is for what is under it now.
void AlbumCanvas::hoverAgain() {
    hover(pointer_ ? *pointer_ : wxPoint(-1, -1));
}

void AlbumCanvas::hover(const wxPoint& point) {
    AlbumItem* item = hitTest(point).item;
    if (item == hoveredItem_) return;
    SetCursor(wxCursor(item ? wxCURSOR_HAND : wxCURSOR_ARROW));
    hoveredItem_ = item;
    showToolTip();
}

// The old tip goes first: GTK would keep a tip on screen while its text changes.
void AlbumCanvas::showToolTip() {
    const catalog::Library* library = controller_ ? controller_->library() : nullptr;
    const wxString text = hoveredItem_ ? toolTipText(*hoveredItem_->entry, library ? &library->tags() : nullptr) : wxString();
    if (text == GetToolTipText()) return;
    UnsetToolTip();
    if (!text.empty()) SetToolTip(text);
}

void AlbumCanvas::openItem(AlbumGroup* group, AlbumItem* item) {
    selection_.open(group, item);
    if (AlbumHost* host = hostOf(controller_)) {
        host->selectionChanged();
        host->switchToImageView();
    }
}

void AlbumCanvas::tellSelectionChanged() {
    if (AlbumInfoView* book = controller_ ? controller_->infoBook() : nullptr)
        book->showSelection(selection_.entries(), selection_.currentEntry());
    if (AlbumHost* host = hostOf(controller_)) host->selectionChanged();
}

// --- the scrollbar knob and the timer ------------------------------------------------------

void AlbumCanvas::startKnobDrag(int y) {
    wxWindow* parent = GetParent();
    if (parent) parent->Refresh(false);
    Refresh(true);
    if (parent) parent->Update();
    Update();
    if (!HasCapture()) CaptureMouse();
    scroller_.startDrag(y);
}

void AlbumCanvas::endKnobDrag() {
    scroller_.endDrag();
    if (HasCapture()) ReleaseMouse();
    Refresh(true);
}

void AlbumCanvas::onCaptureLost(wxMouseCaptureLostEvent&) {
    if (scroller_.mode() == ScrollDragging) endKnobDrag();
}

void AlbumCanvas::onTimer(wxTimerEvent&) {
    if (scroller_.mode() == ScrollDragging && !HasCapture())
        endKnobDrag();
    else
        scroller_.onTimer();
}

// --- wheel and keys ------------------------------------------------------------------------

void AlbumCanvas::onWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const int perNotch = event.IsPageScroll() ? windowSize().GetHeight() : event.GetLinesPerAction() * kWheelLinePixels;
    const int wheelDelta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : kDefaultWheelDelta;
    scroller_.wheel(event.GetWheelRotation(), wheelDelta, perNotch);
}

void AlbumCanvas::onKeyDown(wxKeyEvent& event) {
    const int32_t position = scroller_.position(), height = windowSize().GetHeight();
    AlbumGroup* top = layout_.groupAt(position);
    const int32_t page = std::max(height - (top ? top->rowHeight : AlbumGroup::kDefaultRowHeight), 1);
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: scrollTo(position - page); break;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: scrollTo(position + page); break;
        case WXK_HOME: case WXK_NUMPAD_HOME: scrollTo(0); break;
        case WXK_END: case WXK_NUMPAD_END: scrollTo(totalHeight() - height); break;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: moveCurrentItem(-1, 0); break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: moveCurrentItem(1, 0); break;
        case WXK_UP: case WXK_NUMPAD_UP: moveCurrentItem(0, -1); break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: moveCurrentItem(0, 1); break;
        case WXK_RETURN: case WXK_NUMPAD_ENTER:
            if (AlbumItem* item = selection_.keyboardItem())
                openItem(layout_.groupOf(item, selection_.currentGroup()), item);
            break;
        default:
            if (int rating = gfx::ratingOfKey(event); rating >= 0)
                rateWithKey(rating);
            else
                event.Skip();
    }
}

std::vector<catalog::FileEntry*> AlbumCanvas::chosenPictures() const {
    std::vector<catalog::FileEntry*> pictures = selection_.entries();
    if (pictures.size() <= 1) {
        pictures.clear();
        if (AlbumItem* item = selection_.keyboardItem()) pictures.push_back(item->entry);
    }
    return pictures;
}

void AlbumCanvas::rateWithKey(int rating) {
    if (controller_) controller_->ratePictures(chosenPictures(), rating);
}

// Stepping through a selection moves the current picture without its group, so the item's group
// is looked for when it is not the current one.
void AlbumCanvas::moveCurrentItem(int columnStep, int rowStep) {
    AlbumItem* item = selection_.keyboardItem();
    AlbumGroup* group = item ? layout_.groupOf(item, selection_.currentGroup()) : layout_.groupAt(scrollPosition());
    if (!group) return;
    AlbumItem* target = AlbumLayout::keyTarget(*group, item, columnStep, rowStep);
    if (!target) return;
    selection_.selectOnly(group, target);
    scrollTo(AlbumLayout::rowInView(*group, *target, scrollPosition(), windowSize().GetHeight()));
    Refresh(true);
}

}  // namespace album
