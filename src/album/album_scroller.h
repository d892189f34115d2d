#pragma once

#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <cstdint>

namespace album {

class AlbumLayout;
class AlbumWindow;

// How the album view is scrolling. The dragging and animating modes share one bit, which
// painting tests to keep every thumbnail while the content moves.
enum ScrollMode {
    ScrollIdle = 0,
    ScrollFading = 1,
    ScrollDragging = 16,
    ScrollAnimating = 17,
};
constexpr int kScrollingBit = 16;

// The scroll position of the album view and the ways it moves: at once (the wheel, scrollBy),
// animated or cross-faded to a target (scrollTo), or pulled by the scrollbar's knob, which works
// as a throttle. The timer drives the animation (every millisecond) and the knob (every 10);
// its ticks come to onTimer. The position always stays within [0, total height - window height].
class AlbumScroller {
public:
    static constexpr int kTimerId = 1111;

    // The timer tells `timerOwner`, which hands its ticks to onTimer; the layout gives the total
    // height and the window its own, and moves its pixels as told.
    AlbumScroller(wxEvtHandler& timerOwner, const AlbumLayout& layout, AlbumWindow& window);

    int32_t position() const { return position_; }
    ScrollMode mode() const { return mode_; }
    // Dragging or animating: the content moves tick by tick.
    bool scrolling() const { return (mode_ & kScrollingBit) != 0; }
    // The pointer's distance from where the knob drag began; 0 when no drag is going on.
    int32_t knobDelta() const { return knobDelta_; }
    // Target minus start of the animation going on or last run.
    int32_t animationDistance() const { return animationDistance_; }
    wxTimer& timer() { return timer_; }
    const wxTimer& timer() const { return timer_; }

    // A position within [0, total height - window height], the upper bound applied first.
    int32_t clamped(int64_t position) const;
    // Sets the position, clamped, without moving anything on the window.
    void setPosition(int64_t position);
    // The position as a share of the total height, 0 without content.
    double fraction() const;
    // Paints as the mode paints; for a paint that must look as it does while scrolling.
    void setMode(ScrollMode mode) { mode_ = mode; }

    // Moves the content by delta pixels (clamped); the window moves its pixels with it.
    void scrollBy(int32_t delta);
    // scrollBy, then the scrollbar column, as a tick moves the content.
    void scrollContentBy(int32_t delta);
    // Goes to a position (clamped): animated when it is near, cross-faded when it is farther
    // than twice the window height plus 150 pixels. Nothing while the knob is dragged.
    void scrollTo(int32_t target);
    // Stops an animated jump where it is; the other modes go on.
    void endAnimation();
    // A wheel turn of `rotation` in units of which `wheelDelta` make a notch of `perNotch`
    // pixels; fractions of a pixel are kept for the next turn.
    void wheel(int rotation, int wheelDelta, int perNotch);

    // The knob taken at window row y, pulled to row y, and let go.
    void startDrag(int y);
    void drag(int y) { knobDelta_ = y - dragStartY_; }
    void endDrag();

    // A timer tick: the milliseconds since the last one go to tick.
    void onTimer();
    // One tick of `elapsed` milliseconds: the distance for the mode, the content moved by it and
    // the scrollbar redrawn. The timer rests once nothing moves any more.
    void tick(long elapsed);

private:
    int32_t windowHeight() const;
    int32_t animationDelta();
    void fadeTo(int32_t target);

    const AlbumLayout& layout_;
    AlbumWindow& window_;
    wxTimer timer_;
    wxStopWatch clock_;
    int32_t position_ = 0;
    ScrollMode mode_ = ScrollIdle;
    int32_t knobDelta_ = 0;
    int32_t dragStartY_ = 0;
    long lastTick_ = 0;
    int32_t animationStart_ = 0;
    int32_t animationDistance_ = 0;
    double animationProgress_ = 0.0;
    double animationSpeed_ = 7.0;
    int wheelRemainder_ = 0;  // wheel rotation not yet turned into whole pixels
};

}  // namespace album
