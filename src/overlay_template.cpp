/*
 * Provides a full-screen overlay that slides in and out by moving two things at once: the whole
 * group, and the touch cover inside it. create() leaves it in place at the screen's centre, show()
 * replays the entrance and hide() slides it out, then reports the event to onClose. hide() does
 * not release anything; that is left to clean().
 */
#include "overlay_template.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr const char* kTag = "overlay_template";
constexpr int64_t kSlideMs = 300;
}  // namespace

std::shared_ptr<overlay_template> overlay_template::create(const FW_UIContext& ui, Params p) {
  auto o = std::shared_ptr<overlay_template>(new overlay_template());
  o->ui_ = ui;
  o->scope_.bind(ui.timers, ui.transitions);
  if (!p.onClose) p.onClose = [](const std::string&) { engine::logLine(kTag, "Window Closed"); };
  o->params_ = std::move(p);
  const auto& c = ui.hub->constants;
  o->cover_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  // Children stand relative to the group's x, which rests at the screen centre once shown.
  o->cover_->y = c.ScreenCenterY;
  o->cover_->setFillColor(0, 0, 0);
  o->cover_->alpha = 0.01;
  o->insert(o->cover_);
  o->listener_ = ui.touch->addListener(o->cover_->handle(), [](const engine::input::TouchEvent&) { return true; });

  FW_LabelParams title;
  title.text = o->params_.title;
  title.font = std::string(FW_Constants::FONT_TEXT);
  title.fontSize = 24;
  title.width = c.ScreenWidth;
  title.height = 40;
  title.align = "center";
  title.color = d::Color{1, 1, 1, 1};
  o->title_ = FW_Label::create(ui, title);
  o->title_->y = 100;
  o->insert(o->title_);
  o->rule_ = d::Rect::create(c.ScreenWidth, 2);
  o->rule_->y = o->title_->y + 40 + 2;
  o->insert(o->rule_);
  o->x = c.ScreenCenterX;
  if (ui.root) ui.root->insert(o);
  return o;
}

void overlay_template::show() {
  const auto& c = ui_.hub->constants;
  // On a screen 960 wide the group runs from 0 to 480 while the cover runs from -960 to 0 within
  // it, so the cover enters from beyond the left edge.
  x = 0;
  tw::Params g;
  g.props.x = c.ScreenCenterX;
  g.time = kSlideMs;
  g.easing = tw::easing::inSine;
  g.tag = kTag;
  scope_.to(shared_from_this(), g);
  cover_->x = -c.ScreenWidth;
  tw::Params r = g;
  r.props.x = 0;
  scope_.to(cover_, r);
}

void overlay_template::hide(const std::string& event) {
  const auto& c = ui_.hub->constants;
  tw::Params g;
  g.props.x = 3 * c.ScreenCenterX;
  g.time = kSlideMs;
  g.easing = tw::easing::inSine;
  g.tag = kTag;
  scope_.to(shared_from_this(), g);
  // Copied from g so both slides share time and easing. As the group goes from 480 to 1440 and the
  // cover from 0 to -960 within it, the cover stays over the screen and goes on taking touches
  // until the end.
  tw::Params r = g;
  r.props.x = -c.ScreenWidth;
  r.onComplete = [this, event] {
    auto keep = shared_from_this();  // onClose may drop the last hold on the overlay
    // Back at the group's own x, now off the right edge, the cover no longer blocks the screen
    // when onClose runs.
    cover_->x = 0;
    if (params_.onClose) params_.onClose(event);
  };
  scope_.to(cover_, r);
}

void overlay_template::clean() {
  // The scope doubles as the mark that cleaning is done, so a second call returns before touching
  // the label or the listener again.
  if (!scope_.alive()) return;
  scope_.clean();
  title_->clean();
  ui_.touch->removeListener(listener_);
  removeSelf();
}
