// The album view's scroll position: moved at once, animated, faded or pulled by the knob.

#include "album/album_scroller.h"

#include <algorithm>
#include <cstdlib>

#include "album/album_layout.h"
#include "album/album_window.h"

namespace album {

namespace {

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

}  // namespace

AlbumScroller::AlbumScroller(wxEvtHandler& timerOwner, const AlbumLayout& layout, AlbumWindow& window)
    : layout_(layout), window_(window), timer_(&timerOwner, kTimerId) {}

int32_t AlbumScroller::windowHeight() const { return window_.windowSize().GetHeight(); }

int32_t AlbumScroller::clamped(int64_t position) const {
    // Upper bound first, so that content shorter than the window gives 0.
    position = std::min<int64_t>(position, int64_t(layout_.totalHeight()) - windowHeight());
    return int32_t(std::max<int64_t>(position, 0));
}

void AlbumScroller::setPosition(int64_t position) { position_ = clamped(position); }

double AlbumScroller::fraction() const {
    const int32_t total = layout_.totalHeight();
    return total > 0 ? double(position_) / double(total) : 0.0;
}

void AlbumScroller::scrollBy(int32_t delta) {
    const int32_t old = position_;
    setPosition(int64_t(old) + delta);
    if (position_ != old) window_.contentMoved(old);
}

void AlbumScroller::scrollContentBy(int32_t delta) {
    scrollBy(delta);
    window_.redrawScrollbar();
}

void AlbumScroller::scrollTo(int32_t target) {
    if (mode_ == ScrollDragging) return;  // the knob owns the timer until it is let go
    target = clamped(target);
    if (target == position_) return;
    animationStart_ = position_;
    animationDistance_ = target - position_;
    if (std::abs(animationDistance_) > 2 * windowHeight() + kFadeMargin) {
        fadeTo(target);
        return;
    }
    animationSpeed_ = kAnimationSpeed;
    animationProgress_ = 0.0;
    mode_ = ScrollAnimating;
    timer_.Start(kAnimationPeriod);
    clock_.Start();
    lastTick_ = 0;
}

void AlbumScroller::fadeTo(int32_t target) {
    timer_.Stop();
    mode_ = ScrollFading;
    window_.showFade(position_, target);
    position_ = target;
    mode_ = ScrollIdle;
    window_.contentJumped();
}

// An animated jump aims at a place in the old layout, where it would carry the new one.
void AlbumScroller::endAnimation() {
    if (mode_ != ScrollAnimating) return;
    timer_.Stop();
    mode_ = ScrollIdle;
}

void AlbumScroller::wheel(int rotation, int wheelDelta, int perNotch) {
    // Smooth (touchpad) scrolling comes as fractions of a notch; what is left over is kept.
    wheelRemainder_ += rotation * perNotch;
    const int pixels = wheelRemainder_ / wheelDelta;
    wheelRemainder_ -= pixels * wheelDelta;
    if (pixels != 0) scrollContentBy(-pixels);
}

void AlbumScroller::startDrag(int y) {
    mode_ = ScrollDragging;
    dragStartY_ = y;
    clock_.Start();
    lastTick_ = clock_.Time();
    timer_.Start(kDragPeriod);
}

void AlbumScroller::endDrag() {
    timer_.Stop();
    mode_ = ScrollIdle;
    knobDelta_ = 0;
}

void AlbumScroller::onTimer() {
    const long now = clock_.Time();
    const long elapsed = now - lastTick_;
    lastTick_ = now;
    tick(elapsed);
}

void AlbumScroller::tick(long elapsed) {
    const int32_t height = windowHeight();
    int32_t delta = 0;
    if (mode_ == ScrollDragging && height > 0)
        delta = int32_t(int64_t(knobDelta_) * elapsed * kDragSpeed / height);
    else if (mode_ == ScrollAnimating)
        delta = animationDelta();
    scrollContentBy(delta);
    // Nothing moves between animations; the timer rests until the next one.
    if (mode_ == ScrollIdle) timer_.Stop();
}

int32_t AlbumScroller::animationDelta() {
    const int32_t distance = std::abs(animationDistance_);
    const int32_t threshold = std::max(distance - kSlowDownDistance, 0);
    if (animationProgress_ < threshold) {
        animationProgress_ += animationSpeed_;
    } else if (animationProgress_ < distance) {
        animationProgress_ += animationSpeed_;
        animationSpeed_ *= kSlowDown;
        animationProgress_ = std::min(animationProgress_, double(distance));
    } else {
        mode_ = ScrollIdle;
        return animationStart_ + animationDistance_ - position_;
    }
    return animationStart_ + int32_t(distance * animationProgress_ / animationDistance_) - position_;
}

}  // namespace album
