/*
 * Shows a special move's title dropping in from the top over a darkened screen, with streaks and
 * debris around it in a fight. create() builds everything hidden or transparent and already sets
 * the particles moving; Show() then starts the visible part, and Hide() fades the whole group,
 * cleans up and reports through onTextComplete. Nothing here calls Hide(), so the owner has to end
 * the overlay, even after a fight title has faded by itself. All tweens belong to scope_, which
 * clean() stops before it takes the nodes apart.
 */
#include "effects/overlay_special_move_name.h"

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/transition.h"
#include "effects/effect_sheets.h"
#include "fighter/character_data.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr int kStreaks = 10, kDebris = 6;
constexpr double kFightDim = 0.8, kMenuDim = 0.7;
constexpr int64_t kFightDimMs = 200, kMenuDimMs = 1;
constexpr int64_t kParticlesDelayMs = 50, kParticlesInMs = 2000;
constexpr int64_t kTitleStaysMs = 700, kTitleFadeMs = 500;
constexpr int64_t kHideMs = 200;

struct StreakPicture {
  const char* file;
  double w, h;
};
constexpr StreakPicture kStreakPictures[] = {{"Images/Effect/effect_back_special.png", 110, 20},
                                             {"Images/Effect/particle_electric.png", 225, 54},
                                             {"Images/Effect/particle_stars.png", 148, 39}};

const engine::TaggedLog& titleLog() {
  static const engine::TaggedLog l("overlay_special_move_name");
  return l;
}
}  // namespace

// PrepareTitle() and build() both get their options here, so the text laid out early has the same
// font, size and words as the real title. An unknown id gives an empty text instead of failing.
d::TextOptions overlay_special_move_name::titleOptions(const std::string& id) {
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  auto name = names.find(id);
  d::TextOptions t;
  t.text = name == names.end() ? std::string() : name->second;
  t.font = std::string(FW_Constants::DEFAULT_FONT);
  t.fontSize = id == "BRICK TALLOWAY" ? kBrickTitleSize : kTitleSize;
  t.align = d::TextAlign::Center;
  return t;
}

void overlay_special_move_name::PrepareTitle(const FW_UIContext& ui, const std::string& id) {
  if (ui.fonts) d::Text::create(ui.fonts, titleOptions(id));  // the font library keeps the layout
}

std::shared_ptr<overlay_special_move_name> overlay_special_move_name::create(const FW_UIContext& ui, Params params) {
  auto o = std::shared_ptr<overlay_special_move_name>(new overlay_special_move_name());
  o->ui_ = ui;
  o->params_ = std::move(params);
  o->scope_.bind(ui.timers, ui.transitions);
  o->build();
  return o;
}

overlay_special_move_name::~overlay_special_move_name() = default;

// Both ends are included; build() uses R(1, 3) - 1 as an index into the three streak pictures.
int overlay_special_move_name::R(int a, int b) const {
  if (ui_.hub && ui_.hub->platform.cosmeticRandom) return int(ui_.hub->platform.cosmeticRandom->random(a, b));
  static engine::Random fallback(3);
  return int(fallback.random(a, b));
}

// Needs the hub for the screen constants. Later insertions are drawn on top, so the title lies
// over the particles and charDisplay over the title.
void overlay_special_move_name::build() {
  const auto& c = ui_.hub->constants;
  shield_ = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  shield_->setFillColor(0, 0, 0);
  shield_->alpha = 0.1;
  shield_->x = c.ScreenCenterX;
  shield_->y = c.ScreenCenterY;
  insert(shield_);
  if (ui_.touch)
    shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  dimmer_ = d::Rect::create(c.ScreenWidth * 2, c.ScreenHeight * 2);
  dimmer_->setFillColor(0, 0, 0);
  dimmer_->x = c.ScreenCenterX;
  dimmer_->y = c.ScreenCenterY;
  dimmer_->isVisible = false;
  insert(dimmer_);

  if (params_.isGame) {
    // The group is transparent until Show(), but its pieces move from now on, so they are already
    // spread out when they fade in.
    particles_ = d::Group::create();
    particles_->alpha = 0;
    insert(particles_);
    for (int i = 0; i < kStreaks; ++i) {
      const auto& pic = kStreakPictures[R(1, 3) - 1];
      auto s = effectPicture(ui_, pic.file, pic.w, pic.h);
      if (!s) continue;
      // Twenty possible columns across two screen widths: at a width of 800 they run from -320 to
      // 1200 in steps of 80.
      s->x = 0.05 * R(1, 20) * 2 * c.ScreenWidth - c.ScreenHalfWidth;
      s->y = R(0, int(c.ScreenHeight)) - c.ScreenTopY;
      particles_->insert(s);
      streaks_.push_back(s);
      streak(s);
    }
    for (int i = 0; i < kDebris; ++i) {
      const int n = R(1, 2);
      auto p = effectPicture(ui_, "Images/Effect/fx_debris" + std::to_string(n) + ".png", n == 1 ? 61 : 34,
                             n == 1 ? 69 : 29);
      if (!p) continue;
      p->x = 0.1 * R(0, 10) * c.ScreenWidth - c.ScreenLeftX;
      p->y = 0.05 * R(1, 20) * 2 * c.ScreenHeight - c.ScreenHalfHeight;
      particles_->insert(p);
      debris_.push_back(p);
      debris(p);
    }
  }

  const std::string id = params_.char_.value_or(ui_.hub->saveFile.lastChar);
  if (!character_data::SPECIAL_MOVE_NAME().count(id)) titleLog()("no special move named for", id);
  title_ = d::Text::create(ui_.fonts, titleOptions(id));
  title_->x = c.ScreenCenterX;
  title_->y = c.ScreenTopY - title_->height();  // just above the top edge
  title_->alpha = 0;
  insert(title_);
  // The default resting place depends on the laid-out height, for example 60 * 0.5 + 20 = 50, so
  // the title has to exist first.
  restY_ = params_.targetY.value_or(title_->height() * 0.5 + 20);

  if (params_.charDisplay) insert(params_.charDisplay);
}

// Each run takes 150 to 900 ms whatever the distance, then restarts from the left at a new height,
// scale and speed. The weak handle ends the loop if the streak is gone.
void overlay_special_move_name::streak(const d::NodePtr& s) {
  const auto& c = ui_.hub->constants;
  s->xScale = s->yScale = R(1, 4);
  tw::Params run;
  run.props.x = c.ScreenRightX + c.ScreenHalfWidth;
  run.time = 30 * R(5, 30);
  d::NodeHandle w = s;
  run.onComplete = [this, w] {
    auto n = w.lock();
    if (!n) return;
    const auto& c = ui_.hub->constants;
    n->x = c.ScreenCenterX - c.ScreenWidth;
    n->y = R(0, int(c.ScreenHeight)) - c.ScreenTopY;
    streak(n);
  };
  scope_.to(s, run);
}

// Works like streak() but upwards, with a sideways drift of at most 2 units. The drift is added to
// the present x, so onComplete must place the piece before calling this again.
void overlay_special_move_name::debris(const d::NodePtr& p) {
  const auto& c = ui_.hub->constants;
  p->xScale = 0.1 * R(8, 10);
  p->yScale = 0.1 * R(8, 10);
  p->rotation = 10 * R(0, 36);
  double drift = 0.2 * R(0, 10);
  if (R(1, 2) == 1) drift = -drift;
  tw::Params rise;
  rise.props.y = c.ScreenTopY - c.ScreenHalfHeight;
  rise.props.x = p->x + drift;
  rise.time = 30 * R(5, 30);
  d::NodeHandle w = p;
  rise.onComplete = [this, w] {
    auto n = w.lock();
    if (!n) return;
    const auto& c = ui_.hub->constants;
    n->x = 0.1 * R(0, 10) * c.ScreenWidth - c.ScreenLeftX;
    n->y = c.ScreenBottomY + c.ScreenHeight;  // below the bottom
    debris(n);
  };
  scope_.to(p, rise);
}

// The dimmer's visibility doubles as the mark that the overlay has been shown, so a second call
// does nothing.
void overlay_special_move_name::Show() {
  if (cleaned_ || dimmer_->isVisible) return;
  const int64_t dimMs = params_.isGame ? kFightDimMs : kMenuDimMs;
  dimmer_->isVisible = true;
  dimmer_->alpha = 0;
  tw::Params dim;
  dim.props.alpha = params_.isGame ? kFightDim : kMenuDim;
  dim.time = dimMs;
  scope_.to(dimmer_, dim);

  // Two milliseconds per point of drop, full alpha half way.
  const int64_t drop = int64_t((restY_ - title_->y) * 2);
  // A title falling from -60 to 50 drops 110 points in 220 ms and is opaque after 110. Both tweens
  // wait until the dimming is done.
  tw::Params appear;
  appear.props.alpha = 1;
  appear.time = drop / 2;
  appear.delay = dimMs;
  tw::Params fall;
  fall.props.y = restY_;
  fall.time = drop;
  fall.delay = dimMs;
  scope_.to(title_, appear);
  scope_.to(title_, fall);
  // In the menu the title stays in place until Hide(); the steps below belong to the fight.
  if (!params_.isGame) return;

  // With that 220 ms drop after 200 ms of dimming, the particles start to appear at 470 ms and the
  // title fades from 1120 to 1620.
  tw::Params particlesIn;
  particlesIn.props.alpha = 1;
  particlesIn.time = kParticlesInMs;
  particlesIn.delay = dimMs + drop + kParticlesDelayMs;
  scope_.to(particles_, particlesIn);
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = kTitleFadeMs;
  fade.delay = dimMs + drop + kTitleStaysMs;
  d::NodeHandle w = title_;
  fade.onComplete = [w] {
    if (auto t = w.lock()) t->isVisible = false;
  };
  scope_.to(title_, fade);
}

// hiding_ makes later calls do nothing, so onTextComplete runs at most once. The tween works on
// the overlay itself and fades its children with it.
void overlay_special_move_name::Hide() {
  if (cleaned_ || hiding_) return;
  hiding_ = true;
  tw::Params out;
  out.props.alpha = 0;
  out.time = kHideMs;
  out.onComplete = [this] {
    auto keep = shared_from_this();  // clean() may drop the last owner
    auto done = params_.onTextComplete;
    clean();
    if (done) done();
  };
  scope_.to(shared_from_this(), out);
}

// Stopping the scope first keeps the completion callbacks from restarting streaks and debris that
// are being removed. Called directly, this ends the overlay without onTextComplete. removeSelf()
// is last because it may release the last owner.
void overlay_special_move_name::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (ui_.touch && shieldListener_) ui_.touch->removeListener(shieldListener_);
  shieldListener_ = 0;
  for (auto& n : debris_) n->removeSelf();
  for (auto& n : streaks_) n->removeSelf();
  debris_.clear();
  streaks_.clear();
  removeAll();
  removeSelf();
}

}  // namespace effects
