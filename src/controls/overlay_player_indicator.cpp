/*
 * Looping transitions move the two pictures themselves, while Update moves only the group around
 * the arrow, so the bob and the fighter's height add up instead of overwriting each other. The
 * loops run in scope_, which clean stops before it takes the pictures down.
 */
#include "controls/overlay_player_indicator.h"

#include "FW_Modules/FW_Constants.h"
#include "controls/hud_common.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr const char* kAura = "Images/Game/aura_indicator.png";  // 259 x 46
constexpr const char* kArrow = "Images/Game/tag_indicator.png";  // 94 x 79

tw::Params step(int64_t ms) {
  tw::Params p;
  p.time = ms;
  return p;
}
}  // namespace

std::unique_ptr<overlay_player_indicator> overlay_player_indicator::create(const FW_UIContext& ui) {
  std::unique_ptr<overlay_player_indicator> m(new overlay_player_indicator());
  m->scope_.bind(ui.timers, ui.transitions);
  m->group_ = d::Group::create();
  m->aura_ = d::Image::create(*ui.textures, kAura, 259, 46);
  m->group_->insert(m->aura_);
  m->arrowGroup_ = d::Group::create();
  m->arrowGroup_->y = -kArrowHeight;
  m->arrow_ = d::Image::create(*ui.textures, kArrow, 94, 79);
  m->arrowGroup_->insert(m->arrow_);
  m->group_->insert(m->arrowGroup_);

  // The arrow bobs 20 points; the patch squashes and breathes.
  auto up = step(300), down = step(300);
  up.props.y = -20;
  down.props.y = 0;
  loopSteps(m->scope_, m->arrow_, {up, down});
  auto squash = step(700), round = step(700);
  squash.props.xScale = 1.2;
  squash.props.yScale = 0.8;
  round.props.xScale = round.props.yScale = 1;
  loopSteps(m->scope_, m->aura_, {squash, round});
  // Alpha gets a loop of its own because its round trip takes 3000 ms against the squash's 1400
  // ms; the two change different properties of the same picture.
  auto dim = step(1500), bright = step(1500);
  dim.props.alpha = 0.5;
  bright.props.alpha = 1;
  loopSteps(m->scope_, m->aura_, {dim, bright});
  return m;
}

void overlay_player_indicator::Update(double, double height, int facing) {
  arrowGroup_->x = facing == FW_Constants::IS_FACING_LEFT ? -kArrowLean : kArrowLean;
  // Up is negative y: a fighter 50 above its base line puts the arrow group at -450.
  arrowGroup_->y = -(kArrowHeight + height);
}

void overlay_player_indicator::clean() {
  // A second call does nothing.
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  arrow_->removeSelf();
  arrowGroup_->removeSelf();
  aura_->removeSelf();
  group_->removeSelf();
}

}  // namespace controls
