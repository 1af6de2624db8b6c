/*
 * Builds a touchable group from an invisible hit rectangle and up to two pictures, and turns
 * router touches into button events. create inserts the children and registers a listener that
 * leads to onTouch. From there holder_ decides which finger counts, showPressed swaps the
 * pictures, and the option callbacks are told last, after the state has been updated.
 */
#include "engine/widgets/button.h"

#include "engine/core/log.h"
#include "engine/display/shapes.h"

namespace engine::widgets {
namespace {

const TaggedLog log("button");

// A sheet takes precedence over a file name; with neither, the result is null. The size is set
// only when both width and height are given.
display::NodePtr makePicture(display::TextureCache& textures, const ButtonOptions& o, const std::string& file,
                             const std::string& frame) {
  std::shared_ptr<display::Image> img;
  if (o.sheet) img = display::Image::create(o.sheet, frame);
  else if (!file.empty()) img = display::Image::create(textures, file);
  if (!img) return nullptr;
  if (o.width > 0 && o.height > 0) img->setSize(o.width, o.height);
  return img;
}

}  // namespace

std::shared_ptr<Button> Button::create(input::TouchRouter& router, display::TextureCache& textures,
                                       ButtonOptions options) {
  std::shared_ptr<Button> b(new Button());
  b->options_ = std::move(options);
  const auto& o = b->options_;
  b->normal_ = makePicture(textures, o, o.defaultFile, o.defaultFrame);
  b->over_ = makePicture(textures, o, o.overFile, o.overFrame);
  double w = o.width, h = o.height;
  // One missing dimension makes both come from the picture: width 120 with height 0 and an 80 by
  // 40 picture gives 80 by 40, before touchOffset is added.
  if ((w <= 0 || h <= 0) && b->normal_) {
    w = b->normal_->width();
    h = b->normal_->height();
  }
  if (!b->normal_) log("button without a picture", o.id);
  // The touch area: hit while invisible, so transparent corners of the pictures still count.
  auto area = display::Rect::create(w + o.touchOffset.w, h + o.touchOffset.h);
  area->x = o.touchOffset.x;
  area->y = o.touchOffset.y;
  area->isVisible = false;
  area->isHitTestable = true;
  b->hitArea_ = area;
  b->insert(area);
  if (b->normal_) b->insert(b->normal_);
  if (b->over_) {
    b->over_->isVisible = false;
    b->insert(b->over_);
  }
  // Captured weakly, so the listener does not itself keep the button alive.
  std::weak_ptr<Button> weak = b;
  router.addListener(b, [weak, &router](const input::TouchEvent& e) {
    auto self = weak.lock();
    return self && self->onTouch(router, e);
  });
  return b;
}

// Shifts the rectangle's local bounds by its position, giving the group's coordinates, which
// onTouch compares with the converted touch point.
display::Bounds Button::touchArea() const {
  const auto lb = hitArea_->localBounds();
  display::Bounds r;
  r.add({lb.xMin + hitArea_->x, lb.yMin + hitArea_->y});
  r.add({lb.xMax + hitArea_->x, lb.yMax + hitArea_->y});
  return r;
}

void Button::setEnabled(bool on) {
  enabled_ = on;
  if (!on) {
    showPressed(false);
    holder_ = -1;
  }
}

// Without a pressed picture the normal one stays visible, and only pressed_ changes.
void Button::showPressed(bool on) {
  pressed_ = on;
  if (over_) {
    over_->isVisible = on;
    if (normal_) normal_->isVisible = !on;
  }
}

ButtonEvent Button::event(const char* phase, bool within, const input::TouchEvent& e) const {
  return ButtonEvent{options_.id, phase, within, e};
}

bool Button::onTouch(input::TouchRouter& router, const input::TouchEvent& e) {
  if (!enabled_) return false;
  // Keep this object alive through callbacks that may remove it.
  auto keep = std::static_pointer_cast<Button>(shared_from_this());
  const display::Point local = contentToLocal({e.x, e.y});
  const bool within = touchArea().contains(local);
  switch (e.phase) {
    case input::TouchPhase::Began: {
      if (holder_ >= 0) return true;  // held by another finger: swallow the second
      holder_ = e.id;
      router.setFocus(handle(), e.id);
      showPressed(true);
      auto ev = event("began", true, e);
      if (options_.onEvent) options_.onEvent(ev);
      if (options_.onPress) options_.onPress(ev);
      return true;
    }
    case input::TouchPhase::Moved:
      if (e.id != holder_) return true;
      showPressed(within);
      if (options_.onEvent) options_.onEvent(event("moved", within, e));
      return true;
    case input::TouchPhase::Ended:
    case input::TouchPhase::Cancelled: {
      if (e.id != holder_) return true;
      // The hold is given up before the callbacks run, so they find the button released and ready
      // for a new touch.
      holder_ = -1;
      router.clearFocus(e.id);
      showPressed(false);
      // A finger lifted outside, or a cancelled touch, still sends "ended", but with withinBounds
      // false and no onRelease.
      const bool released = e.phase == input::TouchPhase::Ended && within;
      auto ev = event("ended", released, e);
      if (options_.onEvent) options_.onEvent(ev);
      if (released && options_.onRelease) options_.onRelease(ev);
      return true;
    }
  }
  return true;
}

}  // namespace engine::widgets
