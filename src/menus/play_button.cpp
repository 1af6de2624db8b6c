#include "menus/play_button.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/tween/easing.h"
#include "menus/menu_common.h"

namespace menus {

namespace tw = engine::tween;
namespace pics = menu_pictures;

namespace {
const engine::TaggedLog kLog("play_button");
}

std::shared_ptr<play_button> play_button::create(const FW_UIContext& ui, Params params) {
  std::shared_ptr<play_button> b(new play_button());
  b->ui_ = ui;
  b->scope_.bind(ui.timers, ui.transitions);
  if (!params.OnPlayTouch) params.OnPlayTouch = [](const std::optional<std::string>&) { kLog("OnPlayTouch"); };
  b->params_ = std::move(params);
  std::weak_ptr<play_button> weak = b;
  b->button_ = pictureButton(ui, "mainButton", pics::kPlay, pics::kPlayOn, [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->press();
  });
  if (b->button_) {
    // Its top-left corner at (-130, -40) in the group.
    b->button_->x = -130 + pics::kPlay.w / 2;
    b->button_->y = -40 + pics::kPlay.h / 2;
    b->insert(b->button_);
  }
  if (b->params_.parent) b->params_.parent->insert(b);
  return b;
}

std::optional<std::string> play_button::mode() const {
  if (ui_.hub && ui_.hub->saveFile.ftu_clickPlay == 1) return std::string("arcade");
  return std::nullopt;
}

void play_button::press() {
  if (cleaned_) return;
  // A press in the middle of a blink leaves the button at its normal size.
  ui_.transitions->cancel(std::string(kBlinkTag));
  if (button_) button_->xScale = button_->yScale = 1;
  params_.OnPlayTouch(mode());
}

void play_button::Blink() {
  if (!button_ || cleaned_) return;
  blinkStep();
}

void play_button::blinkStep() {
  if (!button_ || cleaned_) return;
  tw::Params swell, shrink;
  swell.props.xScale = 1.1;
  swell.props.yScale = 1.2;
  swell.time = 500;
  swell.easing = tw::easing::inSine;
  swell.tag = kBlinkTag;
  shrink.props.xScale = shrink.props.yScale = 0.9;
  shrink.time = 1000;
  shrink.delay = swell.time;
  shrink.easing = tw::easing::outBack;
  shrink.tag = kBlinkTag;
  // Another round only while the first PLAY has not been made.
  shrink.onComplete = [this] {
    if (ui_.hub && ui_.hub->saveFile.ftu_clickPlay == 0) blinkStep();
  };
  scope_.to(button_, swell);
  scope_.to(button_, shrink);
}

void play_button::SetPosition(double nx, double ny) {
  x = nx;
  y = ny;
}

void play_button::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();  // its blink and every other transition of the button stop with it
  if (button_) button_->clean();
  removeSelf();
}

}  // namespace menus
