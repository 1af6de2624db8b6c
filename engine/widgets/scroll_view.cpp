/*
 * Scrolls a content group inside a fixed-size view by dragging, by gliding after a flick, or by a
 * timed move. Touches reach onTouch, which moves content_ with the finger and measures its
 * velocity; on lifting, frameUpdate carries the glide on until it slows or meets an end. dragId_,
 * gliding_ and animating_ tell which motion is under way, and starting one by drag or by
 * scrollToPosition switches the others off or replaces them. Positions pass through clamp, and the
 * listener hears of the phases through notify.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {
namespace {

// Below this speed (points per ms) a glide has stopped.
constexpr double kStopSpeed = 0.02;
// A finger that rested this long before lifting leaves no glide.
constexpr int64_t kRestMs = 100;

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(input::TouchRouter& router, ScrollViewOptions options) {
  std::shared_ptr<ScrollView> v(new ScrollView());
  v->mayWantFrameUpdate(true);  // glides and animations are few: asked each frame
  v->router_ = &router;
  v->options_ = std::move(options);
  auto& o = v->options_;
  // The scroll area is at least as large as the view; clamp relies on this to have a lower limit
  // no greater than 0.
  if (o.scrollWidth < o.width) o.scrollWidth = o.width;
  if (o.scrollHeight < o.height) o.scrollHeight = o.height;
  v->width_ = o.width;
  v->height_ = o.height;
  v->anchorX = v->anchorY = 0;
  v->x = o.left;
  v->y = o.top;
  // The background catches touches between content objects; shown only when asked for.
  v->background_ = display::Rect::create(o.width, o.height);
  v->background_->anchorX = v->background_->anchorY = 0;
  v->background_->fill = o.backgroundColor;
  v->background_->isVisible = !o.hideBackground;
  v->background_->isHitTestable = true;
  // Inserted into the view itself, background first, so that the content lies above it.
  v->Group::insert(v->background_);
  v->content_ = display::Group::create();
  v->Group::insert(v->content_);
  std::weak_ptr<ScrollView> weak = v;
  router.addListener(v, [weak](const input::TouchEvent& e) {
    auto self = weak.lock();
    return self && self->onTouch(e);
  });
  // A new touch halts a running glide or animation and reports "stopped" here; startDrag clears
  // the same flags but reports only "began".
  router.addBeganWatcher(v, [weak](const input::TouchEvent&) {
    if (auto self = weak.lock(); self && (self->gliding_ || self->animating_)) {
      self->gliding_ = self->animating_ = false;
      self->notify("stopped");
    }
  });
  return v;
}

// Scrolling to the current position brings the content back inside the new limits, and also ends a
// glide or animation.
void ScrollView::setScrollWidth(double w) {
  options_.scrollWidth = std::max(w, options_.width);
  scrollToPosition(content_->x, content_->y);
}

void ScrollView::setScrollHeight(double h) {
  options_.scrollHeight = std::max(h, options_.height);
  scrollToPosition(content_->x, content_->y);
}

// Offsets run from 0 at the start to a negative limit at the far end. A view 300 wide over 1000 of
// content allows -700 to 0, so -900 becomes -700. A disabled axis keeps its present offset
// whatever is asked.
display::Point ScrollView::clamp(display::Point p) const {
  const double minX = -(options_.scrollWidth - options_.width), minY = -(options_.scrollHeight - options_.height);
  p.x = options_.horizontalScrollDisabled ? content_->x : std::clamp(p.x, minX, 0.0);
  p.y = options_.verticalScrollDisabled ? content_->y : std::clamp(p.y, minY, 0.0);
  return p;
}

void ScrollView::scrollToPosition(double x, double y) {
  gliding_ = false;
  animating_ = false;
  auto p = clamp({x, y});
  content_->x = p.x;
  content_->y = p.y;
}

void ScrollView::scrollToPosition(double x, double y, int64_t timeMs) {
  if (timeMs <= 0) {
    scrollToPosition(x, y);
    return;
  }
  gliding_ = false;
  animating_ = true;
  animFrom = {content_->x, content_->y};
  animTo = clamp({x, y});
  animTime_ = timeMs;
  // -1 means not yet started: the first frameUpdate sets the start, so the full time is counted
  // from that frame.
  animStart_ = -1;
}

void ScrollView::notify(const char* phase) const {
  if (options_.listener) options_.listener(phase);
}

void ScrollView::startDrag(const input::TouchEvent& e) {
  dragId_ = e.id;
  gliding_ = false;
  animating_ = false;
  dragStartFinger = lastFinger = {e.x, e.y};
  dragStartOffset = {content_->x, content_->y};
  velocity = {0, 0};
  lastMoveTime_ = e.time;
  router_->setFocus(handle(), e.id);
  notify("began");
}

// The same finger may take the focus again; the drag is then measured afresh from this event's
// position.
void ScrollView::takeFocus(const input::TouchEvent& e) {
  if (dragId_ >= 0 && dragId_ != e.id) return;  // another finger drags already
  startDrag(e);
}

bool ScrollView::onTouch(const input::TouchEvent& e) {
  // Holds the view while the listener runs, as it may drop the last other reference.
  auto keep = shared_from_this();
  switch (e.phase) {
    case input::TouchPhase::Began:
      if (dragId_ < 0) startDrag(e);
      return true;
    case input::TouchPhase::Moved: {
      if (e.id != dragId_) return true;
      // Scale of the view on screen: finger travel in content points maps to own units.
      const auto a = contentToLocal({e.x, e.y}), b = contentToLocal(dragStartFinger);
      // Measured from the start of the drag, not from the last event. From offset 0, a finger 50
      // past the end must come back those 50 before the content moves.
      auto p = clamp({dragStartOffset.x + (a.x - b.x), dragStartOffset.y + (a.y - b.y)});
      // Events with the same time would otherwise divide by zero.
      const int64_t dt = std::max<int64_t>(1, e.time - lastMoveTime_);
      const auto last = contentToLocal(lastFinger);
      // Smoothed, so one jittery event does not decide the flick.
      velocity.x = 0.5 * velocity.x + 0.5 * (a.x - last.x) / double(dt);
      // Half old, half new: from rest, two events of 10 points in 10 ms each give 0.5, then 0.75
      // points per ms.
      velocity.y = 0.5 * velocity.y + 0.5 * (a.y - last.y) / double(dt);
      lastFinger = {e.x, e.y};
      lastMoveTime_ = e.time;
      content_->x = p.x;
      content_->y = p.y;
      notify("moved");
      return true;
    }
    case input::TouchPhase::Ended:
    case input::TouchPhase::Cancelled:
      if (e.id != dragId_) return true;
      dragId_ = -1;
      router_->clearFocus(e.id);
      if (e.time - lastMoveTime_ > kRestMs) velocity = {0, 0};
      // Cleared before the speed is tested, so a flick along a disabled axis starts no glide.
      if (options_.horizontalScrollDisabled) velocity.x = 0;
      if (options_.verticalScrollDisabled) velocity.y = 0;
      gliding_ = std::hypot(velocity.x, velocity.y) > kStopSpeed;
      lastGlide_ = e.time;
      notify("ended");
      if (!gliding_) notify("stopped");
      return true;
  }
  return true;
}

void ScrollView::frameUpdate(int64_t nowMs) {
  if (animating_) {
    if (animStart_ < 0) animStart_ = nowMs;
    // animTime_ is above 0 here, as the timed scrollToPosition sends other times to the immediate
    // one.
    const double t = std::min(1.0, double(nowMs - animStart_) / double(animTime_));
    content_->x = animFrom.x + (animTo.x - animFrom.x) * t;
    content_->y = animFrom.y + (animTo.y - animFrom.y) * t;
    if (t >= 1) {
      animating_ = false;
      notify("stopped");
    }
    return;
  }
  if (!gliding_) return;
  // A frame time earlier than the lift restarts the measure at this frame, so dt is 0 and nothing
  // moves backwards.
  if (lastGlide_ < 0 || nowMs < lastGlide_) lastGlide_ = nowMs;
  const double dt = double(nowMs - lastGlide_);
  lastGlide_ = nowMs;
  if (dt <= 0) return;
  const display::Point want{content_->x + velocity.x * dt, content_->y + velocity.y * dt};
  const auto p = clamp(want);
  // Only the axis that was limited loses its speed; the other glides on.
  if (p.x != want.x) velocity.x = 0;  // met an end
  if (p.y != want.y) velocity.y = 0;
  content_->x = p.x;
  content_->y = p.y;
  // Friction is applied per millisecond, so the slowing does not depend on the frame rate: two
  // frames of 8 ms multiply to the same factor as one of 16.
  const double decay = std::pow(options_.friction, dt);
  velocity.x *= decay;
  velocity.y *= decay;
  if (std::hypot(velocity.x, velocity.y) <= kStopSpeed) {
    gliding_ = false;
    notify("stopped");
  }
}

}  // namespace engine::widgets
