#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "album/album_canvas.h"
#include "album/album_controller.h"
#include "album/album_drop_target.h"
#include "album/album_fader.h"
#include "album/album_host.h"
#include "album/album_info_view.h"
#include "album/album_scrollbar.h"
#include "catalog/file_entry.h"
#include "common/date_text.h"
#include "gfx/path_text.h"

namespace {

// The scrollbar column: the knob's click zone 21 rows above and below the track's middle, and
// two album buttons of 25 rows at the bottom.
constexpr int kKnobZone = 21;
constexpr int kAlbumButtonRows = 25;

// A dragged knob moves the content by knob offset x milliseconds x 5 / window height.
constexpr long kDragPeriod = 10;
constexpr int64_t kDragSpeed = 5;

// Jumps farther than twice the window height plus this are faded, not animated.
constexpr int kFadeMargin = 150;
constexpr long kAnimationPeriod = 1;
constexpr double kAnimationSpeed = 8.0;
// The animation slows down over its last pixels, by this factor per tick.
constexpr int kSlowDownDistance = 200;
constexpr double kSlowDown = 0.965;

// A jump to the previous or next album skips a group whose top is this near.
constexpr int kJumpSlack = 8;

// One line of the mouse wheel, in pixels; the toolkit says how many lines a notch is.
constexpr int kWheelLinePixels = 40;
constexpr int kDefaultWheelDelta = 120;

// The tool tip's file name is padded with no-break spaces to this many characters.
constexpr size_t kToolTipNameWidth = 25;
constexpr wchar_t kNoBreakSpace = 0xA0;

wxString toolTipText(const FileEntry& entry) {
    wxString name = gfx::pathText(entry.name);
    if (name.length() < kToolTipNameWidth) name.append(kToolTipNameWidth - name.length(), wxUniChar(kNoBreakSpace));
    return wxString::Format("%s\n%u bytes\n%s", name, unsigned(uint32_t(entry.fileSize)),
                            formatDate(entry.pictureDate));
}

// The item whose drawn picture lies under (x, ly), ly counted from the group's top; unsigned
// arithmetic as the layout's.
AlbumItem* pictureAt(const AlbumGroup& group, uint32_t ly, int x) {
    const uint32_t boxWidth = group.thumbWidth, boxHeight = group.thumbHeight;
    const uint32_t header = uint32_t(group.headerHeight), rowHeight = uint32_t(group.rowHeight);
    if (ly < header || rowHeight == 0 || group.cellWidth == 0) return nullptr;
    const uint32_t rowY = (ly - header) % rowHeight;
    if (rowY > boxHeight) return nullptr;  // between rows
    const uint32_t row = (ly - header) / rowHeight;
    if (x < int(AlbumGroup::kLeftMargin)) return nullptr;
    const uint32_t gridX = uint32_t(x) - AlbumGroup::kLeftMargin;
    const uint32_t cellX = gridX % group.cellWidth;
    if (cellX > boxWidth) return nullptr;  // between cells
    const uint32_t column = gridX / group.cellWidth;
    if (gridX > group.columns * group.cellWidth - AlbumGroup::kLeftMargin) return nullptr;
    const uint64_t index = uint64_t(row) * group.columns + column;
    if (index >= group.items.size()) return nullptr;
    AlbumItem* item = group.items[size_t(index)].get();
    const uint32_t left = (boxWidth - item->drawnWidth) / 2, top = (boxHeight - item->drawnHeight) / 2;
    if (cellX < left || cellX > boxWidth - left || rowY < top || rowY > boxHeight - top) return nullptr;
    return item;
}

AlbumHost* hostOf(const AlbumController* controller) { return controller ? controller->host() : nullptr; }

}  // namespace

// Also installs the drop target, which belongs to the canvas's answers to the user.
void AlbumCanvas::bindInteractionEvents() {
    SetDropTarget(new AlbumDropTarget(this));
    Bind(wxEVT_LEFT_DOWN, &AlbumCanvas::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &AlbumCanvas::onLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &AlbumCanvas::onDoubleClick, this);
    Bind(wxEVT_RIGHT_DOWN, &AlbumCanvas::onRightDown, this);
    Bind(wxEVT_MOTION, &AlbumCanvas::onMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &AlbumCanvas::onWheel, this);
    Bind(wxEVT_KEY_DOWN, &AlbumCanvas::onKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &AlbumCanvas::onCaptureLost, this);
    Bind(wxEVT_TIMER, &AlbumCanvas::onTimer, this, kTimerId);
}

AlbumCanvas::Hit AlbumCanvas::hitTest(const wxPoint& point) const {
    Hit hit;
    const int64_t contentY = int64_t(point.y) + scrollPosition_;
    int64_t top = 0;
    for (const auto& group : groups_) {
        if (top < contentY && contentY < top + group->height) {
            hit.group = group.get();
            hit.item = pictureAt(*group, uint32_t(contentY - top), point.x);
            break;
        }
        top += group->height;
    }
    return hit;
}

// --- mouse -------------------------------------------------------------------------------

void AlbumCanvas::onLeftDown(wxMouseEvent& event) {
    // The event is not passed on, so the toolkit would not focus the canvas for its keys.
    SetFocus();
    const wxSize size = GetSize();
    const int x = event.GetX(), y = event.GetY();
    if (x > size.GetWidth() - kScrollbarWidth) {
        if (std::abs(y - (size.GetHeight() - album_scrollbar::kCapRows) / 2) <= kKnobZone) {
            startKnobDrag(y);
            return;
        }
        if (y > size.GetHeight() - 2 * kAlbumButtonRows) {
            jumpToAlbum(y < size.GetHeight() - kAlbumButtonRows);
            return;
        }
    }
    click(event.GetPosition(), event.ControlDown(), event.ShiftDown());
}

void AlbumCanvas::onLeftUp(wxMouseEvent&) {
    if (scrollMode_ == ScrollDragging) endKnobDrag();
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
    if (scrollMode_ == ScrollDragging) {
        knobDelta_ = event.GetY() - dragStartY_;  // the timer scrolls and redraws the knob
        return;
    }
    hover(event.GetPosition());
}

void AlbumCanvas::hover(const wxPoint& point) {
    AlbumItem* item = hitTest(point).item;
    if (item == hoveredItem_) return;
    SetCursor(wxCursor(item ? wxCURSOR_HAND : wxCURSOR_ARROW));
    hoveredItem_ = item;
    SetToolTip(item ? toolTipText(*item->entry) : wxString());
}

void AlbumCanvas::click(const wxPoint& point, bool control, bool shift) {
    Hit hit = hitTest(point);
    if (!hit.item) return;
    if (control) {
        if (hit.item->selected) {
            selection_.erase(hit.item);
            currentItem_ = nullptr;
        } else {
            selection_.insert(hit.item);
            currentItem_ = hit.item;
            currentGroup_ = hit.group;
        }
        hit.item->selected = !hit.item->selected;
    } else if (!shift) {
        selectOnly(hit.group, hit.item);
    }
    tellSelectionChanged();
    Refresh(true);
}

void AlbumCanvas::selectOnly(AlbumGroup* group, AlbumItem* item) {
    for (AlbumItem* selected : selection_) selected->selected = false;
    selection_.clear();
    selection_.insert(item);
    currentItem_ = item;
    currentGroup_ = group;
    item->selected = true;
}

void AlbumCanvas::openItem(AlbumGroup* group, AlbumItem* item) {
    currentGroup_ = group;
    selection_.insert(item);  // the first click of a double-click has normally set its flag
    currentItem_ = item;
    navigationPosition_ = item->index;
    if (AlbumHost* host = hostOf(controller_)) {
        host->selectionChanged();
        host->switchToImageView();
    }
}

void AlbumCanvas::tellSelectionChanged() {
    if (AlbumInfoView* book = controller_ ? controller_->infoBook() : nullptr) {
        std::vector<FileEntry*> pictures;
        for (const AlbumItem* item : selection_) pictures.push_back(item->entry);
        book->showSelection(pictures, currentEntry());
    }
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
    scrollMode_ = ScrollDragging;
    dragStartY_ = y;
    clock_.Start();
    lastTick_ = clock_.Time();
    timer_->Start(kDragPeriod);
}

// Ends a drag by the button, by a lost capture or at a tick that finds the capture gone.
void AlbumCanvas::endKnobDrag() {
    timer_->Stop();
    scrollMode_ = ScrollIdle;
    if (HasCapture()) ReleaseMouse();
    knobDelta_ = 0;
    Refresh(true);
}

void AlbumCanvas::onCaptureLost(wxMouseCaptureLostEvent&) {
    if (scrollMode_ == ScrollDragging) endKnobDrag();
}

void AlbumCanvas::onTimer(wxTimerEvent&) {
    if (scrollMode_ == ScrollDragging && !HasCapture()) {
        endKnobDrag();
        return;
    }
    const long now = clock_.Time();
    const long elapsed = now - lastTick_;
    lastTick_ = now;
    scrollTick(elapsed);
}

void AlbumCanvas::scrollTick(long elapsed) {
    const int32_t height = GetClientSize().GetHeight();
    int32_t delta = 0;
    if (scrollMode_ == ScrollDragging && height > 0)
        delta = int32_t(int64_t(knobDelta_) * elapsed * kDragSpeed / height);
    else if (scrollMode_ == ScrollAnimating)
        delta = animationDelta();
    scrollContentBy(delta);
    // Nothing moves between animations; the timer rests until the next one.
    if (scrollMode_ == ScrollIdle) timer_->Stop();
}

int32_t AlbumCanvas::animationDelta() {
    const int32_t distance = std::abs(animationDistance_);
    const int32_t threshold = std::max(distance - kSlowDownDistance, 0);
    if (animationProgress_ < threshold) {
        animationProgress_ += animationSpeed_;
    } else if (animationProgress_ < distance) {
        animationProgress_ += animationSpeed_;
        animationSpeed_ *= kSlowDown;
        animationProgress_ = std::min(animationProgress_, double(distance));
    } else {
        scrollMode_ = ScrollIdle;
        return animationStart_ + animationDistance_ - scrollPosition_;
    }
    return animationStart_ + int32_t(distance * animationProgress_ / animationDistance_) - scrollPosition_;
}

void AlbumCanvas::scrollContentBy(int32_t delta) {
    scrollBy(delta);
    wxClientDC dc(this);
    drawScrollbar(dc, true);
}

// --- scrolling to a place ------------------------------------------------------------------

void AlbumCanvas::scrollTo(int32_t target) {
    if (scrollMode_ == ScrollDragging) return;  // the knob owns the timer until it is let go
    target = clampedScrollPosition(target);
    if (target == scrollPosition_) return;
    animationStart_ = scrollPosition_;
    animationDistance_ = target - scrollPosition_;
    if (std::abs(animationDistance_) > 2 * windowHeight() + kFadeMargin) {
        fadeTo(target);
        return;
    }
    animationSpeed_ = kAnimationSpeed;
    animationProgress_ = 0.0;
    scrollMode_ = ScrollAnimating;
    timer_->Start(kAnimationPeriod);
    clock_.Start();
    lastTick_ = 0;
}

void AlbumCanvas::fadeTo(int32_t target) {
    timer_->Stop();
    scrollMode_ = ScrollFading;
    {
        wxClientDC dc(this);
        const wxSize size = dc.GetSize();
        if (size.GetWidth() > 0 && size.GetHeight() > 0) {
            AlbumFader fader(*this, size.GetWidth(), size.GetHeight(), scrollPosition_, target);
            for (int step = AlbumFader::kFirstStep; step <= AlbumFader::kLastStep; step += AlbumFader::kStepIncrement)
                fader.step(dc, step);
        }
    }
    scrollPosition_ = target;
    scrollMode_ = ScrollIdle;
    releaseAwayFromWindow();
    Refresh(true);
}

void AlbumCanvas::scrollToAlbum(const Album* album) {
    for (const auto& group : groups_)
        if (group->album == album) {
            scrollTo(group->top);
            return;
        }
}

void AlbumCanvas::jumpToAlbum(bool backward) {
    if (backward) {
        for (auto group = groups_.rbegin(); group != groups_.rend(); ++group)
            if ((*group)->top < scrollPosition_ - kJumpSlack) {
                scrollTo((*group)->top);
                return;
            }
        scrollTo(0);
        return;
    }
    for (const auto& group : groups_)
        if (group->top > scrollPosition_ + kJumpSlack) {
            scrollTo(group->top);
            return;
        }
    scrollTo(totalHeight_ - windowHeight());
}

// --- wheel and keys ------------------------------------------------------------------------

void AlbumCanvas::onWheel(wxMouseEvent& event) {
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
        event.Skip();
        return;
    }
    const int perNotch = event.IsPageScroll() ? windowHeight() : event.GetLinesPerAction() * kWheelLinePixels;
    const int wheelDelta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : kDefaultWheelDelta;
    // Smooth (touchpad) scrolling comes as fractions of a notch; what is left over is kept.
    wheelRemainder_ += event.GetWheelRotation() * perNotch;
    const int pixels = wheelRemainder_ / wheelDelta;
    wheelRemainder_ -= pixels * wheelDelta;
    if (pixels != 0) scrollContentBy(-pixels);
}

void AlbumCanvas::onKeyDown(wxKeyEvent& event) {
    AlbumGroup* top = groupAtTop();
    const int32_t page = std::max(windowHeight() - (top ? top->rowHeight : AlbumGroup::kDefaultRowHeight), 1);
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: scrollTo(scrollPosition_ - page); break;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: scrollTo(scrollPosition_ + page); break;
        case WXK_HOME: case WXK_NUMPAD_HOME: scrollTo(0); break;
        case WXK_END: case WXK_NUMPAD_END: scrollTo(totalHeight_ - windowHeight()); break;
        case WXK_LEFT: case WXK_NUMPAD_LEFT: moveCurrentItem(-1, 0); break;
        case WXK_RIGHT: case WXK_NUMPAD_RIGHT: moveCurrentItem(1, 0); break;
        case WXK_UP: case WXK_NUMPAD_UP: moveCurrentItem(0, -1); break;
        case WXK_DOWN: case WXK_NUMPAD_DOWN: moveCurrentItem(0, 1); break;
        case WXK_RETURN: case WXK_NUMPAD_ENTER:
            if (AlbumItem* item = keyboardItem()) openItem(groupOf(item), item);
            break;
        default: event.Skip();
    }
}

AlbumItem* AlbumCanvas::keyboardItem() const {
    if (currentItem_) return currentItem_;
    return selection_.empty() ? nullptr : *selection_.begin();
}

// Stepping through a selection moves currentItem without its group, so the item's group is
// looked for when it is not the current one.
AlbumGroup* AlbumCanvas::groupOf(const AlbumItem* item) const {
    auto holds = [item](const AlbumGroup* group) {
        return group && item->index < group->items.size() && group->items[item->index].get() == item;
    };
    if (holds(currentGroup_)) return currentGroup_;
    for (const auto& group : groups_)
        if (holds(group.get())) return group.get();
    return nullptr;
}

void AlbumCanvas::moveCurrentItem(int columnStep, int rowStep) {
    AlbumItem* item = keyboardItem();
    AlbumGroup* group = item ? groupOf(item) : groupAtTop();
    if (!group) return;
    AlbumItem* target = group->items.front().get();
    if (item) {
        const int64_t count = int64_t(group->items.size()), columns = group->columns;
        int64_t index = int64_t(item->index) + columnStep + rowStep * columns;
        // Down from the row above a short last row lands on the last picture.
        if (rowStep > 0 && index >= count && (count - 1) / columns > int64_t(item->index) / columns) index = count - 1;
        if (index < 0 || index >= count) return;
        target = group->items[size_t(index)].get();
    }
    selectOnly(group, target);
    tellSelectionChanged();
    bringRowIntoView(*group, *target);
    Refresh(true);
}

// The first row brings its group's header along.
void AlbumCanvas::bringRowIntoView(const AlbumGroup& group, const AlbumItem& item) {
    const int32_t row = int32_t(item.index / group.columns);
    const int32_t rowTop = group.top + (row == 0 ? 0 : group.headerHeight + row * group.rowHeight);
    const int32_t rowBottom = group.top + group.headerHeight + (row + 1) * group.rowHeight;
    if (rowTop < scrollPosition_)
        scrollTo(rowTop);
    else if (rowBottom > scrollPosition_ + windowHeight())
        scrollTo(rowBottom - windowHeight());
}

AlbumGroup* AlbumCanvas::groupAtTop() const {
    for (const auto& group : groups_)
        if (group->bottom() > scrollPosition_) return group.get();
    return groups_.empty() ? nullptr : groups_.back().get();
}
