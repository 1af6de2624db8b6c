/*
 * Draws the fight's top bar and shows the values the fight pushes into it: health and rage for two
 * sides, avatars, and side 1's weapon counts. A bar's level is shown by sliding a mask across a
 * fixed picture, not by resizing it. Taps on pause and on the weapon slots go out through the
 * owner's callbacks, the slots only when the tutorial allows it. Slides keep their transition ids,
 * so a new one cancels the last, and clean() closes the scope that owns them.
 */
#include "controls/overlay_game_info.h"

#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "controls/controls_pictures.h"
#include "controls/hud_common.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/display/mask.h"
#include "engine/input/keymap.h"
#include "fighter/character_data.h"
#include "overlay_alert.h"

namespace controls {

namespace d = engine::display;
namespace tw = engine::tween;
namespace pics = controls_pictures;

namespace {

constexpr const char* kTag = "overlay_game_info";
const engine::TaggedLog kLog(kTag);

// The anchor decides which way the number grows: side 1 uses 0 and side 2 uses 1, so on both sides
// extra digits extend toward the centre of the screen.
std::shared_ptr<d::Text> numberText(const FW_UIContext& ui, double anchorX) {
  d::TextOptions o;
  o.text = "0";
  o.font = std::string(FW_Constants::DEFAULT_FONT);
  o.fontSize = 37;
  auto t = d::Text::create(ui.fonts, o);
  t->anchorX = anchorX;
  return t;
}

// A bar picture in a group clipped by its mask; side 2's picture is mirrored, its mask not.
std::shared_ptr<d::Group> maskedBar(const FW_UIContext& ui, const pics::Picture& picture, const pics::Picture& mask,
                                    bool mirrored, std::shared_ptr<d::Image>& out) {
  // The mask belongs to the group, so moving the group's maskX leaves the picture in place. The
  // picture is handed back through `out` so that SetHealthBar can tint it.
  auto g = d::Group::create();
  out = d::Image::create(*ui.textures, picture.file, picture.w, picture.h);
  if (mirrored) out->xScale = -1;
  g->insert(out);
  g->mask = d::Mask::fromPicture(*ui.textures, mask.file);
  return g;
}

}  // namespace

std::shared_ptr<overlay_game_info> overlay_game_info::create(const FW_UIContext& ui, Options o) {
  std::shared_ptr<overlay_game_info> t(new overlay_game_info());
  t->ui_ = ui;
  t->scope_.bind(ui.timers, ui.transitions);
  t->tutorial_ = o.tutorial ? o.tutorial : &t->noTutorial_;
  // Moved in before build(), which reads the players and starting health from it.
  t->options_ = std::move(o);
  t->build();
  return t;
}

void overlay_game_info::build() {
  const auto& k = ui_.hub->constants;
  const double C = k.ScreenCenterX, T = k.ScreenTopY;
  std::weak_ptr<overlay_game_info> weak = std::static_pointer_cast<overlay_game_info>(shared_from_this());
  for (int i = 0; i < 2; ++i) {
    auto& s = sides_[size_t(i)];
    // Missing entries have defaults: the current character, and HEALTH.MAX for the health just
    // below.
    s.character = size_t(i) < options_.player.size() ? options_.player[size_t(i)] : character_data::currentCharacter();
    s.maxHealth = size_t(i) < options_.health.size() ? options_.health[size_t(i)] : FW_Constants::HEALTH.MAX;
  }

  // Back to front: the shield, the slot row (behind the bar, so it slides up under it), the
  // bar, the avatars, the pause button, each health bar and its number, the rage bars.
  shield_ = d::Rect::create(k.ScreenWidth, 180);
  // The shield covers the top 180 points across the full width. It lies behind everything else
  // here, so it receives the touches that miss the buttons.
  shield_->x = k.ScreenLeftX + k.ScreenWidth / 2;
  shield_->y = T + 90;
  shield_->setFillColor(0, 0, 0, 0);  // catches touches only: nothing of it is drawn
  shield_->alpha = 0.01;
  insert(shield_);
  shieldListener_ = ui_.touch->addListener(shield_->handle(), [](const engine::input::TouchEvent&) { return true; });

  row_ = d::Group::create();
  insert(row_);
  bar_ = d::Image::create(*ui_.textures, pics::kBar.file, pics::kBar.w, pics::kBar.h);
  bar_->x = C;
  bar_->y = T + pics::kBar.h / 2;
  insert(bar_);
  // Kept as the place ShowWeaponsGroup brings the row back to after a weapon has been chosen.
  rowRestY_ = T + 140;
  row_->y = rowRestY_;

  // Called after the bar is inserted, so the avatars are drawn in front of it.
  for (int s = 1; s <= 2; ++s) SetCharIcon(s, sides_[size_t(s - 1)].character);

  auto atlas = gameplayAtlas(ui_);
  FW_ButtonParams pp;
  pp.id = "buttonPause";
  if (atlas) {
    pp.sheet = atlas.sheet;
    pp.defaultFrame = atlas.module->getFrameIndex("UI_ButtonPause");
    pp.overFrame = atlas.module->getFrameIndex("UI_ButtonPauseOn");
  }
  pp.onPress = [weak](const engine::input::TouchEvent&) {
    if (auto self = weak.lock()) self->pressPause();
  };
  pause_ = FW_Button::create(ui_, pp);
  // The button can be absent, and the methods that use it later check for that.
  if (pause_) {
    pause_->isBackControl = true;  // Escape and the Back key pause as a touch does
    // The resting x is remembered so that a shake can start from it and end on it.
    pause_->x = pauseX_ = C + 2;
    pause_->y = T + 50;
    insert(pause_);
  }

  for (int i = 0; i < 2; ++i) {
    auto& s = sides_[size_t(i)];
    const bool two = i == 1;
    s.healthBar = maskedBar(ui_, pics::kHealthBar, pics::kHealthMask, two, s.healthPicture);
    s.healthBar->x = two ? C + 201 : C - 199;
    s.healthBar->y = T + 43;
    insert(s.healthBar);
    s.number = d::Group::create();
    s.numberShadow = numberText(ui_, two ? 1 : 0);
    // The shadow is inserted before the white text and set 2 points left and 2 down, so it shows
    // from behind.
    s.numberShadow->setFillColor(0, 0, 0);
    s.numberShadow->x = -2;
    s.numberShadow->y = 2;
    s.numberText = numberText(ui_, two ? 1 : 0);
    s.numberText->setFillColor(1, 1, 1);
    s.number->insert(s.numberShadow);
    s.number->insert(s.numberText);
    s.number->x = two ? C + 326 : C - 324;
    s.number->y = T + 43;
    s.number->alpha = 0;
    // Stays hidden until SetHealthBar is asked to show a number.
    s.number->isVisible = false;
    insert(s.number);
  }
  for (int i = 0; i < 2; ++i) {
    auto& s = sides_[size_t(i)];
    s.rageBar = maskedBar(ui_, pics::kRageBar, pics::kRageMask, i == 1, s.ragePicture);
    s.rageBar->x = i == 1 ? C + 232 : C - 230;
    s.rageBar->y = T + 71;
    insert(s.rageBar);
  }

  // Side 1's weapon slots, with the saved counts.
  const auto weapons = weapon_data::getWeaponsForChar(sides_[0].character);
  const auto& owned = ui_.hub->saveFile.weapondata;
  for (size_t i = 0; i < weapons.size(); ++i) {
    const auto* w = weapons[i];
    Slot slot;
    // Slot numbers start at 1 while the vector starts at 0, so slot 2 is slots_[1].
    slot.slot = int(i) + 1;
    slot.group = d::Group::create();
    slot.group->xScale = slot.group->yScale = kSlotScale;
    FW_ButtonParams bp;
    bp.id = "buttonWeapon";
    bp.defaultFile = weapon_data::dropPicturePath(w->FRAME_INDEX);
    bp.width = 78;
    bp.height = 78;
    // The slot number is captured by value, so each button reports its own and not the loop's
    // last.
    bp.onPress = [weak, n = slot.slot](const engine::input::TouchEvent&) {
      if (auto self = weak.lock()) self->pressSlot(n);
    };
    slot.button = FW_Button::create(ui_, bp);
    if (slot.button) slot.group->insert(slot.button);
    // Without the atlas an empty group takes the badge's place, so the count below can still copy
    // its position.
    slot.badge = atlas ? std::shared_ptr<d::Node>(atlas.image("UI_NotifRed")) : std::shared_ptr<d::Node>(d::Group::create());
    slot.badge->x = 10;
    slot.badge->y = -39;
    slot.group->insert(slot.badge);
    d::TextOptions co;
    co.text = "0";
    co.font = std::string(FW_Constants::DEFAULT_FONT);
    co.fontSize = 23;
    slot.count = d::Text::create(ui_.fonts, co);
    slot.count->x = slot.badge->x;
    slot.count->y = slot.badge->y;
    slot.group->insert(slot.count);
    row_->insert(slot.group);
    slots_.push_back(std::move(slot));
  }
  for (const auto& s : slots_) {
    // Saved counts are indexed by weapon id less one: id 3 reads owned[2]. The id is indexWeapon
    // where present, otherwise FRAME_INDEX. An id below 1 or past the end of the saved list counts
    // as 0, which hides the slot.
    const int id = weapons[size_t(s.slot - 1)]->indexWeapon.value_or(weapons[size_t(s.slot - 1)]->FRAME_INDEX);
    WeaponUpdate(s.slot, id >= 1 && size_t(id) <= owned.size() ? owned[size_t(id - 1)] : 0);
  }
  // Runs once all counts are set, since only visible slots are given a place.
  WeaponSort();

  // Hidden above the screen; the rage bars slide to empty, the health bars stand full.
  isVisible = false;
  y = kParkedY;
  for (int s = 1; s <= 2; ++s) {
    SetRageBar(s, FW_Constants::RAGE.MIN, true);
    SetHealthBar(s, sides_[size_t(s - 1)].maxHealth, false);
  }
}

overlay_game_info::Side* overlay_game_info::sideOf(int side, const char* call) {
  // Any side other than 1 or 2 is logged under the caller's name and gives null, on which the
  // setters return without a change.
  if (side == 1 || side == 2) return &sides_[size_t(side - 1)];
  kLog(call, "ignored side", side);
  return nullptr;
}

const overlay_game_info::Slot* overlay_game_info::slotOf(int slot, const char* call) const {
  // The upper limit is the number of slots built, so a character without weapons has no valid
  // slot.
  if (slot >= 1 && size_t(slot) <= slots_.size()) return &slots_[size_t(slot - 1)];
  kLog(call, "ignored slot", slot);
  return nullptr;
}

// ---- Bars ----

void overlay_game_info::SetHealthBar(int side, double health, bool animate, bool showNumber) {
  Side* s = sideOf(side, "SetHealthBar");
  if (!s) return;
  // The share lost sets how far the mask moves: with a maximum of 200 and health 50 it is 0.75, so
  // side 1's mask goes to -0.75 of the width and side 2's to +0.75. A maximum of zero or less
  // counts as everything lost and avoids the division.
  const double lost = s->maxHealth > 0 ? 1 - health / s->maxHealth : 1;
  const double target = lost * kHealthBarWidth * (side == 1 ? -1 : 1);
  // The tint follows the health value itself, not its share of the maximum, and changes at once,
  // before the mask arrives.
  if (health <= kRedHealth) s->healthPicture->setFillColor(1, 0, 0);
  else s->healthPicture->setFillColor(1, 1, 1);
  ui_.transitions->cancel(s->healthSlide);
  // Time grows with the distance left, so the mask moves at the same speed for small and large
  // hits. It is measured after the cancel, from wherever the last slide stopped.
  const auto time = int64_t(std::llround(std::fabs(s->healthBar->maskX - target) * kHealthMsPerPoint));
  if (!animate || time <= 0) {
    s->healthBar->maskX = target;
  } else {
    tw::Params p;
    p.props.maskX = target;
    p.time = time;
    p.tag = kTag;
    s->healthSlide = scope_.to(s->healthBar, p);
  }
  if (!showNumber) return;
  // Both earlier fades must go, or the old fade-out would dim and then hide the new number.
  for (auto id : s->numberFade) ui_.transitions->cancel(id);
  s->numberFade.clear();
  // Rounded down, so 49.7 reads 49 and 0.4 reads 0.
  const std::string text = std::to_string(static_cast<long long>(std::floor(health)));
  s->numberText->setText(text);
  s->numberShadow->setText(text);
  s->number->isVisible = true;
  s->number->alpha = 0;
  tw::Params in, out;
  in.props.alpha = 1;
  in.time = 200;
  out.props.alpha = 0;
  out.time = 2000;
  // Counted from the call, the number is fully visible at 200 ms, starts to fade at 1200 ms and is
  // gone at 3200 ms.
  out.delay = in.time + 1000;  // held fully visible for a second between the fades
  in.tag = out.tag = kTag;
  d::NodeHandle number = s->number;
  out.onComplete = [number] {
    if (auto n = number.lock()) n->isVisible = false;
  };
  s->numberFade.push_back(scope_.to(s->number, in));
  s->numberFade.push_back(scope_.to(s->number, out));
}

void overlay_game_info::SetRageBar(int side, double rage, bool animate) {
  Side* s = sideOf(side, "SetRageBar");
  if (!s) return;
  // Full rage puts the mask at 0 and half of RAGE.MAX moves it half the width, to the left for
  // side 1 and to the right for side 2. Unlike health, the slide takes 100 ms whatever the
  // distance.
  const double target = (1 - rage / FW_Constants::RAGE.MAX) * kRageBarWidth * (side == 1 ? -1 : 1);
  ui_.transitions->cancel(s->rageSlide);
  if (!animate) {
    s->rageBar->maskX = target;
    return;
  }
  tw::Params p;
  p.props.maskX = target;
  p.time = 100;
  p.tag = kTag;
  s->rageSlide = scope_.to(s->rageBar, p);
}

void overlay_game_info::SetMaxHealth(int side, double max) {
  Side* s = sideOf(side, "SetMaxHealth");
  if (!s) return;
  // Written as a negated test so that NaN is refused along with zero and negative values.
  if (!(max > 0)) {
    kLog("SetMaxHealth", "ignored maximum", max);
    return;
  }
  // The bar does not move here; the new maximum takes effect at the next SetHealthBar.
  s->maxHealth = max;
}

void overlay_game_info::SetCharIcon(int side, const std::string& characterId) {
  Side* s = sideOf(side, "SetCharIcon");
  if (!s) return;
  s->character = characterId;
  // The old avatar goes before the new one is looked up, so a failure below leaves the side with
  // no picture and not with the wrong one.
  if (s->avatar) s->avatar->removeSelf();
  s->avatar.reset();
  // A team's avatar shows a random member: a cosmetic draw, which leaves the fight's alone.
  engine::Random* random = ui_.hub->platform.cosmeticRandom ? ui_.hub->platform.cosmeticRandom : ui_.hub->platform.random;
  if (!random) {
    kLog("SetCharIcon", "no random stream: no avatar");
    return;
  }
  auto pic = character_data::GetAvatar(characterId, "small", *random);
  if (!pic) return;  // GetAvatar logged the unknown id
  s->avatar = FW_pictureNode(ui_, *pic);
  if (!s->avatar) return;
  const auto& k = ui_.hub->constants;
  s->avatar->x = k.ScreenCenterX + (side == 1 ? -402 : 402);
  s->avatar->y = k.ScreenTopY + 78;
  insert(s->avatar);
}

// ---- Weapon slots ----

void overlay_game_info::WeaponUpdate(int slot, long long count) {
  const Slot* s = slotOf(slot, "WeaponUpdate");
  if (!s) return;
  s->count->setText(std::to_string(count));
  // A count of zero or less hides the slot but moves no other; WeaponSort closes the gap.
  s->group->isVisible = count > 0;
}

void overlay_game_info::WeaponSort() {
  // Packs the visible slots from the left. With slots 1 and 3 visible, slot 1 stands at
  // kFirstSlotX and slot 3 one kSlotStep further. Hidden slots keep their old x.
  double x = kFirstSlotX;
  for (const auto& s : slots_) {
    if (!s.group->isVisible) continue;
    s.group->x = x;
    x += kSlotStep;
  }
}

void overlay_game_info::slideRow(double toY, std::function<void()> done) {
  // The row has one slide at a time, so bringing it back replaces a retreat still under way.
  ui_.transitions->cancel(rowSlide_);
  tw::Params p;
  p.props.y = toY;
  p.time = 300;
  p.tag = kTag;
  p.onComplete = std::move(done);
  rowSlide_ = scope_.to(row_, p);
}

void overlay_game_info::ShowWeaponsGroup() {
  // Needed because pressSlot hides the row at the end of its slide.
  row_->isVisible = true;
  slideRow(rowRestY_, nullptr);
}

void overlay_game_info::pressSlot(int slot) {
  // While a tutorial step runs, a tap counts only if the step asks for a weapon and the tutorial
  // is active; it then ends the pulse that pointed at the slots.
  if (tutorial_->stepRuns()) {
    const auto* step = tutorial_->currentStep();
    if (!step || !step->NEED_TO_CHOOSE_WEAPON || !tutorial_->active) return;
    CancelButtonAnimationForTutorial();
  }
  // The count is not lowered here; it changes only through WeaponUpdate.
  if (options_.onUsedWeapon) options_.onUsedWeapon(slot);
  // Up behind the bar, then out of sight; the fight brings it back.
  slideRow(ui_.hub->constants.ScreenTopY, [this] { row_->isVisible = false; });
}

void overlay_game_info::pressPause() {
  // A tutorial step never blocks pausing. It only means the button may be pulsing, so the pulse
  // ends and the size is restored.
  if (tutorial_->stepRuns()) {
    stopTutorialPulses(ui_);
    if (pause_) pause_->xScale = pause_->yScale = 1;
  }
  if (options_.onPaused) options_.onPaused();
}

void overlay_game_info::ShakePauseButton() {
  if (!pause_ || !scope_.alive()) return;
  // Three swings of 60 ms about its place, chained by delay; a shake under way starts over.
  static constexpr double kSwing[] = {10, -10, 5, 0};
  static constexpr int64_t kSwingMs = 60;
  // Cancelling by tag removes all the steps of an earlier shake, including those still waiting on
  // their delay. The button may have stopped off its place, hence the reset of x.
  ui_.transitions->cancel(std::string(kShakeTag));
  pause_->x = pauseX_;
  for (size_t i = 0; i < std::size(kSwing); ++i) {
    engine::tween::Params p;
    p.props.x = pauseX_ + kSwing[i];
    p.time = kSwingMs;
    // Delays are 0, 60, 120 and 180 ms, so each step starts as the one before ends, and the last
    // returns the button to pauseX_ at 240 ms.
    p.delay = int64_t(i) * kSwingMs;
    p.tag = kShakeTag;
    scope_.to(pause_, p);
  }
}

// ---- Tutorial pulses ----

void overlay_game_info::SetButtonAnimationForTutorial(const std::string& name) {
  // The top bar's pulse reaches a little further both ways than the other screens'.
  const double big = tutorialPulseBig(0.05), small = tutorialPulseSmall(0.05);
  if (name == "Pause_Button" && pause_) startTutorialPulse(scope_, pause_, big, small);
  else if (name == "weapons")
    for (const auto& s : slots_) startTutorialPulse(scope_, s.group, big, small);
}

void overlay_game_info::CancelButtonAnimationForTutorial() {
  stopTutorialPulses(ui_);
  if (pause_) pause_->xScale = pause_->yScale = 1;
  // The slots' resting size is kSlotScale, not 1.
  for (const auto& s : slots_) s.group->xScale = s.group->yScale = kSlotScale;
}

// ---- Showing ----

void overlay_game_info::show(bool animated) {
  isVisible = true;
  // Cancelled on both paths, or a hide still sliding would carry the bar off again.
  ui_.transitions->cancel(barSlide_);
  if (!animated) {
    y = 0;
    return;
  }
  y = kParkedY;
  tw::Params p;
  p.props.y = 0;
  p.time = 500;
  p.tag = kTag;
  barSlide_ = scope_.to(shared_from_this(), p);
}

void overlay_game_info::hide(bool animated) {
  ui_.transitions->cancel(barSlide_);
  // Shared by both paths, so the owner hears of the closing whether or not the bar slid. The
  // callback comes last, after the bar's own state is settled.
  auto done = [this] {
    isVisible = false;
    if (auto closed = options_.onClose) closed();  // a copy: the owner may clean the bar from it
  };
  if (!animated) {
    y = kParkedY;
    done();
    return;
  }
  tw::Params p;
  p.props.y = kParkedY;
  p.time = 1000;
  p.tag = kTag;
  p.onComplete = done;
  barSlide_ = scope_.to(shared_from_this(), p);
}

void overlay_game_info::showAlpha() { fadeHud(scope_, shared_from_this(), 1, kTag); }

void overlay_game_info::hideAlpha() { fadeHud(scope_, shared_from_this(), 0, kTag); }

void overlay_game_info::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  // The scope closes first, so no slide or pulse is still acting on the buttons while they are
  // cleaned.
  scope_.clean();
  if (pause_) pause_->clean();
  for (const auto& s : slots_)
    if (s.button) s.button->clean();
  ui_.touch->removeListener(shieldListener_);
  removeSelf();
}

}  // namespace controls
