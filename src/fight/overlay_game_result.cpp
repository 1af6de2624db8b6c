/*
 * Shows the closing title for a match result, animates it and reports the result back once. All
 * the work is set up in create: the picture is chosen, put on the root, and given two tweens and
 * one timer through scope_. The object then waits for its owner to call clean, which it does not
 * do itself.
 */
#include "fight/overlay_game_result.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "fight/touch_shield.h"

namespace fight {

namespace d = engine::display;

namespace {
const engine::TaggedLog kLog("overlay_game_result");
constexpr const char* kTag = "overlay_game_result";

struct TitlePicture {
  const char* word;
  double w, h;
};
// Any value other than win or draw gets the "Lose" picture.
TitlePicture titleOf(int result) {
  if (result == FW_Constants::IS_WIN) return {"Win", 446, 161};
  if (result == FW_Constants::IS_DRAW) return {"Draw", 323, 153};
  return {"Lose", 453, 155};
}
}  // namespace

std::shared_ptr<overlay_game_result> overlay_game_result::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_game_result> r(new overlay_game_result());
  r->ui_ = ui;
  r->options_ = std::move(options);
  r->scope_.bind(ui.timers, ui.transitions);
  const auto& k = ui.hub->constants;
  r->shield_ = addTouchShield(*r, ui, r->scope_, r->listener_);
  const auto pic = titleOf(r->options_.userCondition);
  r->title_ = d::Image::create(*ui.textures, std::string("Images/Game/UI_EndGame_Title") + pic.word + ".png", pic.w, pic.h);
  r->title_->x = k.ScreenCenterX;
  r->title_->y = k.ScreenCenterY - 150;
  r->title_->xScale = r->title_->yScale = 0.5;
  r->title_->alpha = 0;
  r->insert(r->title_);
  // Over everything on screen: nobody inserts it.
  if (ui.root) ui.root->insert(r);

  // Both tweens start on the same title; the 300 ms delay on settle makes it begin as pop ends, so
  // they do not pull the scale at once.
  engine::tween::Params pop, settle;
  pop.props.xScale = pop.props.yScale = 1.1;
  pop.props.alpha = 1;
  pop.time = 300;
  pop.tag = kTag;
  settle.props.xScale = settle.props.yScale = 1;
  settle.time = 100;
  settle.delay = 300;
  settle.tag = kTag;
  r->scope_.to(r->title_, pop);
  r->scope_.to(r->title_, settle);
  // The raw pointer does not keep the title alive, so scope_ must drop this timer before the
  // object goes.
  r->scope_.performWithDelay(400 + kHoldMs, [self = r.get()] {
    // The owner cleans the title in its answer: nothing of it is touched after the call.
    if (auto done = self->options_.onFinishAnimation) done(self->options_.userCondition);
    else kLog("onFinishAnimation", self->options_.userCondition);
  });
  return r;
}

// The flag makes a second call return at once, so the listener is removed only once.
void overlay_game_result::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (ui_.touch && listener_) ui_.touch->removeListener(listener_);
  removeSelf();
}

}  // namespace fight
