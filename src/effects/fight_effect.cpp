// The effects object as a whole and the hit feedback other than splashes: hit sparks, hit
// texts, damage numbers, the flash, the shake record, Update, Reset and clean.
#include "effects/fight_effect.h"

#include <string>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "engine/core/random.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"
#include "engine/tween/easing.h"
#include "engine/tween/transition.h"
#include "fighter/damage_mapping.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {
constexpr double kTextSlotWidth = 173;   // "texthit_amazing"
constexpr double kTextSlotSpacing = 50;  // one slot under the other
constexpr double kTextSlotTop = 200;     // slot 1 below the screen's top
constexpr int64_t kTextSlideMs = 100;
constexpr int64_t kTextHoldMs = 2000;
constexpr int64_t kTextHideMs = 300;
constexpr double kTextTravel = 240;  // from the screen's edge to where a text rests
constexpr double kTextOutside = 100;  // beyond the edge, where a text starts
// Digits start this far inside the text's right edge on both sides: at -40 when the text ends at
// 0, at width - 40 when it starts at 0.
constexpr double kDigitOffset = 40;
constexpr int64_t kNumberRiseMs = 600;
}  // namespace

// The counter starts at 1, so with duration 3 the calls give Offset (counter 2), Offset (counter
// 3), Restore (counter 0), then None until StartShakeEffect sets it again.
ScreenShake::Step ScreenShake::advance() {
  if (counter <= 0) return Step::None;
  if (counter == duration) {
    counter = 0;
    return Step::Restore;
  }
  ++counter;
  return Step::Offset;
}

fight_effect::fight_effect(const FW_UIContext& ui)
    : ui_(ui),
      sheets_(&EffectSheets::of(ui)),
      cursorScope_(ui.timers, ui.transitions),
      auraScope_(ui.timers, ui.transitions),
      scope_(ui.timers, ui.transitions) {}

fight_effect::~fight_effect() {
  // The star stands on the display's top level, which outlives every owner.
  if (auto s = star_.lock()) s->removeSelf();
}

engine::Random& fight_effect::rnd() const {
  if (ui_.hub && ui_.hub->platform.cosmeticRandom) return *ui_.hub->platform.cosmeticRandom;
  static engine::Random fallback(2);
  return fallback;
}

int fight_effect::R(int a, int b) const { return int(rnd().random(a, b)); }

bool fight_effect::pictureMode() const { return ui_.hub && ui_.hub->gameOverTakingPicture.value_or(false); }

std::shared_ptr<FW_Audio> fight_effect::audio() const {
  // Null both without a hub and when the hub's audio is of another type; the two play helpers then
  // do nothing.
  return ui_.hub ? std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio) : nullptr;
}

void fight_effect::playSound(int id) const {
  if (auto a = audio()) a->playSFX(id);
}

void fight_effect::playFile(const std::string& path) const {
  if (auto a = audio()) a->loadPlaySFX(path);
}

// ---- Update, Reset, clean -----------------------------------------------------------

void fight_effect::Update(bool force) {
  stepParticles();
  stepDebris();
  if (force || (ui_.hub && ui_.hub->isPartyMode)) stepConfetti();
}

// Drops the splashes and confetti, frees the text slots and lifts the block that StopFloatText
// sets; flash, star, auras and running timers are left to clean().
void fight_effect::Reset() {
  numbersBlocked_ = false;
  for (auto& e : splashes_)
    if (auto n = e.node.lock()) n->removeSelf();
  splashes_.clear();
  // moving_ holds positions in splashes_, so the two are emptied together.
  moving_.clear();
  // Hiding is enough to free a slot. The timer still pending for the old text holds that text's
  // own group, so it cannot hide a later one.
  for (auto& side : textSlots_)
    for (auto& slot : side)
      if (slot.node) slot.node->isVisible = false;
  for (auto& piece : confetti_) {
    if (piece && piece->picture) piece->picture->removeSelf();
    piece.reset();
  }
  confettiCursor_ = 1;
}

void fight_effect::clean() {
  // Everything this object started on the timers and transitions stops here; the other
  // effects objects' work goes on.
  scope_.renew();
  auraScope_.renew();
  if (auto f = flash_.lock()) f->removeSelf();
  flash_.reset();
  if (auto s = star_.lock()) s->removeSelf();
  star_.reset();
  // Reset() unblocks the damage numbers and StopFloatText() below blocks them again, so after
  // clean() NewFloatDamageText shows nothing until the next Reset().
  Reset();
  for (auto it = particleGroups_.rbegin(); it != particleGroups_.rend(); ++it) {
    for (auto& p : it->particles) p.dot->removeSelf();
    it->group->removeSelf();
  }
  particleGroups_.clear();
  if (auraFront_) {
    SetRageVisibility(false);
    auraFront_->removeSelf();
    auraBack_->removeSelf();
    auraFront_.reset();
    auraBack_.reset();
  }
  RemoveHoldPowerEffect();
  StopFloatText();
}

// ---- screen shake and flash ---------------------------------------------------------

void fight_effect::StartShakeEffect(int duration, double min, double max) {
  screenShake.counter = 1;
  screenShake.duration = duration;
  screenShake.min = min;
  screenShake.max = max;
}

// The rectangle starts clear, rises for `in` ms, then falls for `out` ms and is removed: with the
// defaults it peaks at 50 ms and is gone at 150 ms. A null layer still ends the flash already
// showing.
void fight_effect::ShowWhiteFlash(std::optional<double> x, std::optional<double> y, std::optional<int64_t> inTime,
                                  std::optional<int64_t> outTime, const GroupPtr& layer, std::optional<double> alpha,
                                  const std::string& color) {
  // A new flash replaces this object's flash at once; its transitions end with it.
  if (auto f = flash_.lock()) f->removeSelf();
  flash_.reset();
  if (!layer || !ui_.hub) return;
  const auto& c = ui_.hub->constants;
  auto r = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
  r->x = x.value_or(c.ScreenCenterX);
  r->y = y.value_or(c.ScreenCenterY);
  if (color == "red") r->setFillColor(1, 0, 0);
  else r->setFillColor(1, 1, 1);
  r->alpha = 0;
  layer->insert(r);
  flash_ = r;
  const int64_t in = inTime.value_or(50), out = outTime.value_or(100);
  tw::Params rise;
  rise.props.alpha = pictureMode() ? 0.1 : alpha.value_or(1);
  rise.time = in;
  tw::Params fall;
  fall.props.alpha = 0;
  fall.time = out;
  fall.delay = in;
  fall.removeWhenDone = true;
  // Both start now; the fall's delay equals the rise time, so they do not pull on alpha at once.
  scope().to(r, rise);
  scope().to(r, fall);
}

// ---- hit sparks ---------------------------------------------------------------------

void fight_effect::ShowHitEffect(double x, double y, const GroupPtr& layer, int direction,
                                 const std::string& stateName,
                                 const std::shared_ptr<const character_rules::HitSparkList>& hitProperties,
                                 int hitNumber) {
  if (!hitProperties || !layer) return;
  auto& byNumber = sparks_[stateName];
  // The entry stays after its spark has finished, so a state shows each hit number once until
  // StopHitEffect clears that state.
  if (byNumber.count(hitNumber)) return;
  // A hit number the list does not hold (an event's stray number) shows nothing.
  if (hitNumber < 1 || size_t(hitNumber) > hitProperties->size()) return;
  const character_rules::HitSpark& entry = (*hitProperties)[size_t(hitNumber) - 1];
  auto spark = sheets_->sprite(Atlas::Data3, "hitEffect");
  if (!spark) return;
  const bool left = direction == FW_Constants::IS_FACING_LEFT;
  spark->blendMode = d::BlendMode::Add;
  spark->alpha = 0;
  // Facing left mirrors the spark about x: an entry at x 30, turned 15 degrees, lands at x - 30,
  // turned -15, with its picture flipped.
  spark->x = x + (left ? -entry.x : entry.x);
  spark->y = y + entry.y;
  const double turn = entry.rotation.value_or(0);
  spark->rotation = left ? -turn : turn;
  if (entry.yScale) spark->yScale = *entry.yScale;
  if (left) spark->xScale = -1;
  byNumber[hitNumber] = spark;
  layer->insert(spark);
  // The sprite stores this callback, so a strong pointer in it would make the sprite keep itself
  // alive.
  d::NodeHandle w = spark;
  spark->onSequence = [w](const d::SpriteEvent& e) {
    if (e.phase != "ended") return;
    if (auto s = w.lock()) s->removeSelf();
  };
  tw::Params appear;
  appear.props.alpha = pictureMode() ? 0.6 : 0.7;
  // The 1 ms change serves to hold the spark clear until its delay is over; only then does
  // onComplete start the sequence, so no frames pass unseen.
  appear.time = 1;
  appear.delay = entry.delay;
  appear.onComplete = [w] {
    auto s = std::static_pointer_cast<d::Sprite>(w.lock());
    if (s && s->parent()) s->play();  // a stopped spark has left its group
  };
  scope().to(spark, appear);
}

void fight_effect::StopHitEffect(const std::string& stateName) {
  auto it = sparks_.find(stateName);
  if (it == sparks_.end()) return;
  for (auto& [number, spark] : it->second)
    if (auto s = spark.lock()) s->removeSelf();
  sparks_.erase(it);
}

// ---- hit texts ----------------------------------------------------------------------

void fight_effect::buildTextSlots(const GroupPtr& layer) {
  // Fills each slot with a hidden placeholder that marks it free and fixes its height: 200, 250
  // and so on to 450 points below the top.
  textSlotsBuilt_ = true;
  const auto& c = ui_.hub->constants;
  for (auto& side : textSlots_) {
    for (int i = 0; i < kTextSlots; ++i) {
      NodePtr copy = sheets_->frame(Atlas::Gameplay2, "texthit_amazing");
      // An empty group stands in for a missing frame, because ShowTextEffect reads isVisible from
      // each slot's node without a null test.
      if (!copy) copy = d::Group::create();
      copy->anchorX = 0;
      copy->x = c.ScreenRightX + kTextSlotWidth;
      side[size_t(i)].y = copy->y = c.ScreenTopY + kTextSlotTop + kTextSlotSpacing * i;
      copy->isVisible = false;
      layer->insert(copy);
      side[size_t(i)].node = copy;
    }
  }
}

// Takes the first free slot of the side, builds the text beyond the screen's edge, slides it in,
// holds it and slides it back. The timeline is 100 ms in, 2000 ms still, 100 ms out, and 300 ms
// later the group is hidden, so a slot is taken for 2500 ms.
void fight_effect::ShowTextEffect(int side, const std::string& kind, const GroupPtr& layer,
                                  std::optional<int> number) {
  if ((side != 1 && side != 2) || !layer || !ui_.hub) return;
  if (!textSlotsBuilt_) buildTextSlots(layer);
  TextSlot* slot = nullptr;
  for (auto& s : textSlots_[size_t(side) - 1])
    if (!s.node->isVisible) {
      slot = &s;
      break;
    }
  if (!slot) return;  // all six are showing: the text is dropped

  std::shared_ptr<d::Image> text;
  if (kind == "powerkick") text = effectPicture(ui_, "Images/Game/fx_text_powerkick.png", 220, 51);
  else if (kind == "powerpunch") text = effectPicture(ui_, "Images/Game/fx_text_powerpunch.png", 234, 53);
  else text = sheets_->frame(Atlas::Gameplay2, "texthit_" + kind);
  // Left before the slot's node is touched, so a kind without a picture uses up no slot.
  if (!text) return;

  const auto& c = ui_.hub->constants;
  const bool fromLeft = side == 1;
  const double startX = fromLeft ? c.ScreenLeftX - kTextOutside : c.ScreenRightX + kTextOutside;
  const double endX = fromLeft ? c.ScreenLeftX + kTextTravel : c.ScreenRightX - kTextTravel;
  auto group = d::Group::create();
  text->anchorX = fromLeft ? 1 : 0;  // side 1 is aligned on its right edge, side 2 on its left
  group->insert(text);
  if (kind == "combo" && number) {
    const std::string digits = std::to_string(*number);
    double x = fromLeft ? -kDigitOffset : text->width() - kDigitOffset;
    double previousWidth = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
      if (digits[i] < '0' || digits[i] > '9') continue;
      auto digit = sheets_->frame(Atlas::Gameplay2, std::string("texthit_number_") + digits[i]);
      if (!digit) continue;
      // Each step is 5 points plus half the previous digit's width: from -40, after a digit 20
      // wide, the next stands at -25.
      if (i > 0) x += 5 + previousWidth / 2;
      digit->x = x;
      group->insert(digit);
      previousWidth = digit->width();
    }
  }
  group->x = startX;
  group->y = slot->y;
  if (slot->node) slot->node->removeSelf();
  slot->node = group;
  layer->insert(group);

  tw::Params in;
  in.props.x = endX;
  in.time = kTextSlideMs;
  tw::Params out;
  out.props.x = startX;
  out.time = kTextSlideMs;
  out.delay = kTextSlideMs + kTextHoldMs;
  scope().to(group, in);
  scope().to(group, out);
  d::NodeHandle w = group;
  scope().performWithDelay(kTextSlideMs + kTextHoldMs + kTextSlideMs + kTextHideMs, [w] {
    if (auto g = w.lock()) g->isVisible = false;  // hidden, the slot is free again
  });
}

int fight_effect::busyTextSlots(int side) const {
  if (side != 1 && side != 2) return 0;
  int n = 0;
  for (const auto& s : textSlots_[size_t(side) - 1]) n += s.node && s.node->isVisible;
  return n;
}

// ---- damage numbers -----------------------------------------------------------------

void fight_effect::NewFloatDamageText(double x, double y, int damage, const GroupPtr& layer) {
  if (numbersBlocked_ || !layer || !ui_.fonts || !ui_.hub) return;
  const std::string text = std::to_string(damage);
  GroupPtr group;
  if (!spareNumbers_.empty()) {
    // A number that has run its course is shown again: only its digits change.
    group = std::move(spareNumbers_.back());
    spareNumbers_.pop_back();
    for (const auto& child : group->children()) std::static_pointer_cast<d::Text>(child)->setText(text);
  } else {
    group = d::Group::create();
    for (auto [size, r, g, b] : {std::tuple{52.0, 0.0, 0.0, 0.0}, std::tuple{50.0, 245 / 255.0, 0.0, 11 / 255.0}}) {
      auto t = d::Text::create(ui_.fonts, {text, std::string(FW_Constants::DEFAULT_FONT), size, 0, d::TextAlign::Center});
      t->setFillColor(r, g, b);
      group->insert(t);
    }
  }
  double target = damage_mapping().floatTextScale(damage);
  if (pictureMode()) target *= 0.75;
  // A reused group still carries the end of its fade (alpha 0.01, scale 0.4), so both are set back
  // here.
  group->alpha = 0;
  group->xScale = group->yScale = 0.01;
  // Kept on screen by its width at the size it grows to, so a big number is not cut off.
  const double w = group->width() * target;
  const double half = ui_.hub->constants.ScreenHalfWidth;
  // x counts from the screen's centre and a full scaled width is kept on each side: with half 240
  // and w 60, an x of 220 becomes 180.
  if (x - w <= -half) x = -half + w;
  else if (x + w >= half) x = half - w;
  group->x = x;
  group->y = y;
  // Numbers out of the tree (gone, or waiting to be shown again) leave the list.
  std::erase_if(numbers_, [](const NodeHandle& h) {
    auto n = h.lock();
    return !n || !n->parent();
  });
  // Inserted after the sweep, because a reused group may still be listed from its last run; with a
  // parent again it would be kept and then listed twice.
  layer->insert(group);
  numbers_.push_back(group);

  // Two stages of 600 ms: up 25 points while growing past the target and settling (outBack), then
  // on to 100 points up while shrinking to 0.4 and fading.
  tw::Params grow;
  grow.props.alpha = 1;
  grow.props.xScale = grow.props.yScale = target;
  grow.props.y = y - 25;
  grow.time = kNumberRiseMs;
  grow.easing = tw::easing::outBack;
  tw::Params fade;
  fade.props.xScale = fade.props.yScale = 0.4;
  fade.props.y = y - 100;
  fade.props.alpha = 0.01;
  fade.time = kNumberRiseMs;
  fade.delay = kNumberRiseMs;
  fade.easing = tw::easing::inQuart;
  NodeHandle done = group;
  // The callback may use this because scope_ ends its work in clean() and is the first member
  // destroyed.
  fade.onComplete = [this, done] {
    // Faded, it leaves its layer (as removeWhenDone would) and, with nothing of it running,
    // waits for the next number.
    auto n = std::static_pointer_cast<d::Group>(done.lock());
    if (!n) return;
    // n holds the group while it leaves its layer, which may have been its last owner, and then
    // hands it to the spare list.
    n->removeSelf();
    spareNumbers_.push_back(std::move(n));
  };
  scope().to(group, std::move(grow));
  scope().to(group, std::move(fade));
}

void fight_effect::StopFloatText() {
  // Stays set until Reset(), so hits landing after the stop add no new numbers.
  numbersBlocked_ = true;
  for (auto& h : numbers_)
    if (auto n = h.lock()) n->removeSelf();
  numbers_.clear();
}

std::vector<NodePtr> fight_effect::damageNumbers() const {
  std::vector<NodePtr> out;
  // A spare number is still alive through spareNumbers_, so the parent test is what leaves it out.
  for (const auto& h : numbers_)
    if (auto n = h.lock(); n && n->parent()) out.push_back(n);
  return out;
}

}  // namespace effects
