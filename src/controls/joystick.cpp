/*
 * Runs an on-screen stick: a large, almost invisible disc follows the finger, and the knob shows
 * the same travel held inside the ring. onTouch() moves the disc, computeOutputs() turns its
 * offset into joyX, joyY, joyAngle and joyVector, and placeKnob() draws from those. The frame
 * listener calls onMove_ on every frame, moved or not, so the owner reads the current outputs
 * there. joystickStop() unsets them, which is how a released stick differs from one held at its
 * centre. Clean() detaches both listeners.
 */
#include "controls/joystick.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/tween/easing.h"
#include "image_sheets/sheet_drawing.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;
using engine::input::TouchPhase;

namespace {
const engine::TaggedLog kLog("joystick", false);
constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<d::Node> framePicture(const FW_UIContext& ui, const std::string& module, const std::string& frame) {
  if (ui.atlases && ui.textures)
    if (auto atlas = image_sheets::openAtlas(*ui.atlases, *ui.textures, module)) return atlas.image(frame);
  kLog("no atlas for", frame);
  // An empty group stands in for the picture, so the caller can still insert it and set its alpha.
  return d::Group::create();
}
}  // namespace

std::shared_ptr<joystick> joystick::newJoystick(const FW_UIContext& ui, engine::FrameEvents* frames, Options o) {
  std::shared_ptr<joystick> s(new joystick());
  s->ui_ = ui;
  s->scope_.bind(ui.timers, ui.transitions);
  s->frames_ = frames;
  s->innerAlpha_ = o.innerAlpha;

  // 1. The ring, the pressed ring, the knob and the touch disc, all on the group's origin.
  s->joystickOuter = framePicture(ui, o.outerSheet, o.outerFrame);
  s->insert(s->joystickOuter);
  s->joystickPress = framePicture(ui, o.pressSheet, o.pressFrame);
  s->joystickPress->alpha = 0.01;
  s->insert(s->joystickPress);
  s->joystickOuter->alpha = o.outerAlpha;
  s->joystickInner = d::Image::create(*ui.textures, o.innerImage, o.innerImageWidth, o.innerImageWidth);
  s->joystickInner->alpha = o.innerAlpha;
  s->insert(s->joystickInner);
  const double ringWidth = s->joystickOuter->width();
  // The disc's radius is the ring's whole width: a finger may land well outside the ring.
  s->joystickTouch = d::Circle::create(ringWidth);
  s->joystickTouch->setFillColor(1, 1, 1, o.ghost);
  // Hides the disc at rest. While it is held onTouch() raises this to 1, and the fill's own alpha,
  // ghost, decides how much shows.
  s->joystickTouch->alpha = 0.01;
  s->insert(s->joystickTouch);

  // 2. Placed in the owner's group.
  s->x = o.position_x;
  s->y = o.position_y;
  s->alpha = o.joystickAlpha;

  // 3. Opening: the ring springs up, the knob fades in (the engine's default duration).
  s->joystickOuter->xScale = s->joystickOuter->yScale = 0.3;
  tw::Params ring;
  ring.props.xScale = ring.props.yScale = 1;
  ring.easing = tw::easing::outBack;
  // Both opening transitions are kept by handle so that joystickStop() can cut them short.
  s->openRing_ = s->scope_.to(s->joystickOuter, ring);
  s->joystickInner->alpha = 0.01;
  tw::Params knob;
  knob.props.alpha = o.innerAlpha;
  knob.easing = tw::easing::outBack;
  s->openKnob_ = s->scope_.to(s->joystickInner, knob);

  // 4. Travel, centre and outputs.
  s->joyMax = ringWidth / 2 - o.innerImageWidth / 2;
  s->joyCentreX = s->joystickOuter->x;
  s->joyCentreY = s->joystickOuter->y;

  // 5. The per-frame call and the disc's touches.
  s->onMove_ = std::move(o.onMove);
  s->onRelease = std::move(o.onRelease);
  // The listeners hold the stick weakly, so being registered does not keep it alive.
  std::weak_ptr<joystick> weak = s;
  if (frames)
    s->frameListener_ = frames->add(s->scope_.guard([weak] {
      auto self = weak.lock();
      if (self && self->onMove_) self->onMove_(*self);
    }));
  else
    engine::logLine("joystick", "no frame events: the stick is never read");
  if (ui.touch)
    s->touchListener_ = ui.touch->addListener(s->joystickTouch->handle(), s->scope_.guard([weak](const engine::input::TouchEvent& e) {
      auto self = weak.lock();
      return self ? self->onTouch(e) : false;
    }));

  // 6. The knob at the centre.
  s->placeKnob();
  return s;
}

bool joystick::onTouch(const engine::input::TouchEvent& e) {
  auto& router = *ui_.touch;
  const auto disc = joystickTouch->handle();
  switch (e.phase) {
    case TouchPhase::Began:
      router.setFocus(disc, e.id);
      focused_.insert(e.id);
      // Travel counts from where the finger landed, not from the ring's centre. A touch at x 130
      // with the disc at 0 marks 130; moving to 150 puts the disc at 20. Landing off centre
      // therefore does not tilt the stick.
      markX_ = e.x - joystickTouch->x;
      markY_ = e.y - joystickTouch->y;
      joystickTouch->alpha = 1;
      joystickPress->alpha = 0.8;
      break;
    case TouchPhase::Moved:
      if (!router.hasFocus(disc, e.id)) break;
      joystickTouch->x = e.x - markX_;
      joystickTouch->y = e.y - markY_;
      computeOutputs();
      placeKnob();
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!router.hasFocus(disc, e.id)) break;
      // Stops first, so onRelease already finds the outputs unset.
      joystickStop();
      if (onRelease) onRelease();
      break;
  }
  return true;  // the disc takes every touch that reaches it
}

void joystick::computeOutputs() {
  const double dx = joystickTouch->x - joyCentreX, dy = joystickTouch->y - joyCentreY;
  // Only the distance is capped; a finger beyond the ring still steers by its angle.
  const double d = std::min(std::sqrt(dx * dx + dy * dy), joyMax);
  // The added 90 makes 0 up, 90 right, 180 down and 270 left, with y growing downwards. With
  // joyMax 48, an offset of (30, 0) gives angle 90, joyX and joyVector 0.625 and joyY about 0. Up
  // and left, (-30, -30), gives -135 + 90 = -45, wrapped to 315.
  double angle = std::atan2(dy, dx) * (180 / kPi) + 90;
  if (angle < 0) angle += 360;
  joyAngle = angle;
  joyX = std::sin(angle * kPi / 180) * d / joyMax;
  joyY = -std::cos(angle * kPi / 180) * d / joyMax;
  joyVector = d / joyMax;
}

void joystick::placeKnob() {
  // Asks whether the outputs are set, not whether they differ from zero.
  if (joyX && joyY) {
    joystickInner->x = std::floor(joyCentreX + *joyX * joyMax);
    joystickInner->y = std::floor(joyCentreY + *joyY * joyMax);
  } else {
    joystickInner->x = std::floor(joyCentreX);
    joystickInner->y = std::floor(joyCentreY);
  }
}

void joystick::joystickStop() {
  if (ui_.touch)
    for (auto id : focused_)
      if (ui_.touch->hasFocus(joystickTouch->handle(), id)) ui_.touch->clearFocus(id);
  focused_.clear();
  joystickTouch->x = joyCentreX;
  joystickTouch->y = joyCentreY;
  joystickTouch->alpha = 0.01;
  joyX.reset();
  joyY.reset();
  joyAngle.reset();
  joyVector.reset();
  joystickPress->alpha = 0.01;
  placeKnob();
  // Cut short, the opening leaves the ring and the knob as they stand at rest.
  if (ui_.transitions && (ui_.transitions->cancel(openRing_) | ui_.transitions->cancel(openKnob_))) {
    joystickOuter->xScale = joystickOuter->yScale = 1;
    joystickInner->alpha = innerAlpha_;
  }
}

void joystick::Clean() {
  if (cleaned_) return;
  cleaned_ = true;
  if (ui_.touch) ui_.touch->removeListener(touchListener_);
  if (frames_) frames_->remove(frameListener_);
  scope_.clean();
}

}  // namespace controls
