#pragma once
// A scroll view: a clipped window onto a content group that the finger drags, vertically
// and/or horizontally, and that glides on after a flick, slowing down until it stops or
// meets an end. The content never scrolls past its ends: offsets run from 0 (content's top
// left at the view's top left) to -(scrollSize - viewSize).
//
// Touches that the content's own objects leave unhandled drag the view. An object may hand
// a touch over with takeFocus(event) (e.g. after a sideways move of 10 points), from when on
// the view drags with it and the object hears no more of that touch.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"

namespace engine::widgets {

struct ScrollViewOptions {
  double left = 0, top = 0;      // position of the view's top left corner
  double width = 100, height = 100;
  double scrollWidth = 0, scrollHeight = 0;  // content size; 0: the view's size
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool hideBackground = true;
  display::Color backgroundColor{1, 1, 1, 1};
  // Velocity lost per ms of gliding, as a factor: 0.972^ms, which stops a flick in about a second.
  double friction = 0.972;
  std::function<void(const char* phase)> listener;  // "began", "moved", "ended", "stopped"
};

class ScrollView : public display::Container {
 public:
  static std::shared_ptr<ScrollView> create(input::TouchRouter& router, ScrollViewOptions options);

  // Content objects go here; their coordinates are content coordinates of the view.
  const std::shared_ptr<display::Group>& content() const { return content_; }
  void insert(const display::NodePtr& child) { content_->insert(child); }

  void setScrollWidth(double w);
  void setScrollHeight(double h);
  // The content's offset (x, y); see the header comment for the range.
  display::Point contentPosition() const { return {content_->x, content_->y}; }
  // Jumps to an offset, clamped; stops any glide.
  void scrollToPosition(double x, double y);
  // Moves there linearly over timeMs, starting at the next frame; a finger stops it.
  void scrollToPosition(double x, double y, int64_t timeMs);
  bool isMoving() const { return gliding_ || animating_ || dragId_ >= 0; }

  // Hands the touch of e to the view (see above).
  void takeFocus(const input::TouchEvent& e);

  bool wantsFrameUpdate() const override { return gliding_ || animating_; }
  void frameUpdate(int64_t nowMs) override;

 protected:
  ScrollView() = default;

 private:
  bool onTouch(const input::TouchEvent& e);
  void startDrag(const input::TouchEvent& e);
  display::Point clamp(display::Point p) const;
  void notify(const char* phase) const;

  input::TouchRouter* router_ = nullptr;  // the runtime's, which outlives every display object
  ScrollViewOptions options_;
  std::shared_ptr<display::Group> content_;
  std::shared_ptr<display::Rect> background_;
  input::TouchId dragId_ = -1;
  display::Point dragStartFinger, dragStartOffset;
  display::Point lastFinger;
  int64_t lastMoveTime_ = 0;
  display::Point velocity;  // points per ms
  bool gliding_ = false;
  int64_t lastGlide_ = -1;
  bool animating_ = false;
  display::Point animFrom, animTo;
  int64_t animTime_ = 0, animStart_ = -1;
};

}  // namespace engine::widgets
