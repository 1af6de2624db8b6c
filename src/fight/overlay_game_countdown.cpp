/*
 * Runs a match's opening banner as a chain in which each stage starts the next: create schedules
 * namesIn, namesIn schedules fightIn, and the end of fightIn's growth sets counter_, which lets
 * Update shake the picture. The stages up to there run on timers and tweens held by scope_, while
 * the shake advances only when Update is called. Without those calls the finish answer never
 * comes.
 */
#include "fight/overlay_game_countdown.h"

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fight/touch_shield.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"

namespace fight {

namespace d = engine::display;

namespace {
const engine::TaggedLog kLog("overlay_game_countdown");
constexpr const char* kTag = "overlay_game_countdown";
constexpr double kNameY = 120, kNameTarget = 50, kNameOvershoot = 70, kNameMargin = 20;
constexpr double kFightW = 640, kFightH = 277;
}  // namespace

std::shared_ptr<overlay_game_countdown> overlay_game_countdown::create(const FW_UIContext& ui, Options options) {
  std::shared_ptr<overlay_game_countdown> c(new overlay_game_countdown());
  c->ui_ = ui;
  c->options_ = std::move(options);
  // The scope must be bound before build, which passes it to the touch shield, and before the
  // first delay is set.
  c->scope_.bind(ui.timers, ui.transitions);
  c->build();
  c->isVisible = false;
  // The timeline runs from now, shown or not.
  c->scope_.performWithDelay(kNamesAtMs, [self = c.get()] { self->namesIn(); });
  return c;
}

void overlay_game_countdown::build() {
  const auto& k = ui_.hub->constants;
  shield_ = addTouchShield(*this, ui_, scope_, listener_);
  names_ = d::Group::create();
  names_->x = k.ScreenCenterX;
  names_->y = k.ScreenCenterY + 20;
  insert(names_);
  auto name = [&](size_t i) -> d::NodePtr {
    if (i < options_.player.size())
      if (auto pic = character_data::GetCharName(options_.player[i])) return FW_pictureNode(ui_, *pic);
    return d::Group::create();  // an unknown id shows no name, and the timeline runs on
  };
  playerName_ = name(0);
  playerName_->anchorX = 1;
  playerName_->y = -kNameY;
  // With its anchor on the right edge, adding the width puts the name's left edge 20 past the
  // screen's right side. The opponent mirrors this on the left.
  playerName_->x = k.ScreenHalfWidth + playerName_->width() + kNameMargin;
  names_->insert(playerName_);
  opponentName_ = name(1);
  opponentName_->anchorX = 0;
  opponentName_->y = kNameY;
  opponentName_->x = -k.ScreenHalfWidth - opponentName_->width() - kNameMargin;
  names_->insert(opponentName_);
  versus_ = d::Image::create(*ui_.textures, "Images/Game/Fx_versus.png");
  versus_->alpha = 0;
  names_->insert(versus_);

  fight_ = d::Image::create(*ui_.textures, "Images/Game/txt_fight.png", kFightW, kFightH);
  fight_->x = baseX_ = k.ScreenCenterX;
  fight_->y = baseY_ = k.ScreenCenterY;
  fight_->xScale = fight_->yScale = 0.5;
  fight_->isVisible = false;
  insert(fight_);
}

// Each name overshoots to 70 from the centre and settles back to 50. The second move's delay
// equals the end of the first, so the two do not fight over x: the player moves at 0 to 400 and
// 400 to 700 ms, the opponent at 400 to 800 and 800 to 1100.
void overlay_game_countdown::namesIn() {
  auto move = [&](const d::NodePtr& n, double x, int64_t time, int64_t delay) {
    engine::tween::Params p;
    p.props.x = x;
    p.time = time;
    p.delay = delay;
    p.tag = kTag;
    scope_.to(n, p);
  };
  move(playerName_, -kNameOvershoot, 400, 0);
  move(playerName_, -kNameTarget, 300, 400);
  engine::tween::Params fade;
  fade.props.alpha = 1;
  fade.time = 400;
  fade.delay = 200;
  fade.tag = kTag;
  scope_.to(versus_, fade);
  move(opponentName_, kNameOvershoot, 400, 400);
  move(opponentName_, kNameTarget, 300, 800);
  // The opponent's name arrives 1100 ms after this; FIGHT comes half a second later.
  scope_.performWithDelay(1100 + kFightDelayMs, [this] { fightIn(); });
}

void overlay_game_countdown::fightIn() {
  if (names_) names_->removeSelf();
  fight_->isVisible = true;
  // If the audio object is not an FW_Audio, the call is skipped and the banner carries on.
  if (auto audio = std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio)) audio->loadPlaySFX(audio->LOAD_BEGIN_FIGHT_RANDOM());
  engine::tween::Params grow;
  grow.props.xScale = grow.props.yScale = 1;
  grow.time = 100;
  grow.tag = kTag;
  grow.onComplete = [this] { counter_ = 1; };
  scope_.to(fight_, grow);
}

void overlay_game_countdown::Update() {
  // The counter is -1 both before the growth ends and after the answer, so early or late calls do
  // nothing.
  if (counter_ <= 0 || cleaned_) return;
  engine::Random* random = ui_.hub->platform.cosmeticRandom;
  auto jitter = [&] {
    const double v = double(random ? random->random(2, 4) : 3);
    return (random ? random->random(1, 2) : 1) == 1 ? -v : v;
  };
  // Offsets are taken from the base position, so the shake cannot wander. Without a random source
  // both are -3.
  fight_->x = baseX_ + jitter();
  fight_->y = baseY_ + jitter();
  // Counting from 1, the 19th call reaches 20 and finishes.
  if (++counter_ >= kShakeFrames + 1) {
    // The counter is reset before the answer, and the answer is called through a local copy, so it
    // may destroy the banner while running.
    counter_ = -1;
    // The answer may clean this banner: nothing of it is touched after the call.
    if (auto done = options_.onFinishAnimation) done();
    else kLog("onFinishAnimation");
  }
}

void overlay_game_countdown::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (ui_.touch && listener_) ui_.touch->removeListener(listener_);
  removeSelf();
}

}  // namespace fight
