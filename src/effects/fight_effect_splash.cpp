// Hit splashes: which splash a hit makes (a pure choice), the two picture animations the
// splashes share, every kind, and the per-frame fall of debris.
#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/fight_effect.h"
#include "engine/display/sprite.h"
#include "engine/tween/transition.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;
using Kind = SplashPlan::Kind;

namespace {

constexpr const char* kCharacterDisplay = "character_display";

// Sets only what every splash needs. Fields left alone keep their defaults, and AnimatePop fills
// in the optional ones.
SplashPlan plan(Kind kind, double x, double y) {
  SplashPlan p;
  p.kind = kind;
  p.x = x;
  p.y = y;
  return p;
}

// The sound is listed so that the choice is complete on its own. showSplash skips it for this
// kind, because explosion() plays the same sound itself.
SplashPlan explosionAt(double x, double y) {
  SplashPlan p = plan(Kind::Explosion, x, y);
  p.sounds = {FW_Audio::SFX_Grenade};
  return p;
}

// hold is the pause between full size and the start of the fade. With 500 and 200 the picture
// grows for 100 ms, stays for 500, fades for 200 and is gone at 800 ms, outside picture mode.
SplashPlan powder(double x, double y, double scale, int64_t hold, int64_t fadeOut) {
  SplashPlan p = plan(Kind::PowderPop, x, y);
  p.targetScale = scale;
  p.delayDissapear = hold;
  p.disappearTime = fadeOut;
  return p;
}

// A special always yields a splash: an owner without a case here gets the plain special hit. The
// amounts taken from y lift the explosion above the hit point.
std::optional<SplashPlan> specialSplash(const SplashHit& h) {
  const std::string& owner = h.specialOwner;
  if (owner == "OTIS KAYE") return powder(h.x, h.y, 1.7, 500, 200);
  if (owner == "DESMOND RIVERTON") return explosionAt(h.x, h.y - 20);
  if (owner == "TONY ZID HEADLINE") return explosionAt(h.x, h.y - 50);
  if (owner == "GIGGLE CLIP CHAMP") return explosionAt(h.x, h.y - 200);
  SplashPlan p = plan(Kind::SpecialHitPop, h.x, h.y);
  if (owner == "ZID CREWLINE")
    p.soundFiles = {h.isFullSpecial ? FW_Audio::LOAD_CREWLINE_KID_HEAVY_BOOM : FW_Audio::LOAD_CREWLINE_KID_SMALL_BOOM};
  return p;
}

// Turns one effect name of a thrown weapon into a plan. An unknown name gives nullopt, which
// chooseSplashes drops, so the weapon's other effects still show.
std::optional<SplashPlan> thrownSplash(const std::string& kind, const SplashHit& h) {
  const bool left = h.direction == FW_Constants::IS_FACING_LEFT;
  if (kind == "explode") return explosionAt(h.x, h.y);
  if (kind == "smallGlass" || kind == "bigGlass" || kind == "fireex") {
    SplashPlan p = plan(kind == "fireex" ? Kind::ExtinguisherDebris : Kind::GlassDebris, h.x, h.y);
    if (kind == "smallGlass") {
      // The scale limits are whole tenths, which debris() divides by 10: 1 to 4 means pieces at
      // 0.1 to 0.4 of their size.
      p.pieces = 10, p.scaleMin = 1, p.scaleMax = 4;
      p.sounds = {FW_Audio::SFX_Bottle_Smash};
    } else if (kind == "bigGlass") {
      p.pieces = 40, p.scaleMin = 5, p.scaleMax = 10;
      p.sounds = {FW_Audio::SFX_Bottle_Smash};
      p.soundFiles = {FW_Audio::LOAD_Break_Stones};
    } else {
      p.pieces = 10, p.scaleMin = 7, p.scaleMax = 10;
      p.soundFiles = {FW_Audio::LOAD_Break_Stones};
    }
    return p;
  }
  if (kind == "wetsplash") return powder(h.x, h.y, 1, 200, 200);
  if (kind == "potion") return plan(Kind::PotionCloud, h.x, h.y);
  if (kind == "normal_weapon_throw_splash") {
    // 120 points from the hit point toward the thrower.
    SplashPlan p = plan(Kind::ImpactPop, left ? h.x + 120 : h.x - 120, h.y);
    p.targetScale = 2.5;
    p.disappearTime = 200;
    return p;
  }
  return std::nullopt;
}

std::optional<SplashPlan> meleeSplash(const std::string& kind, const SplashHit& h) {
  const bool left = h.direction == FW_Constants::IS_FACING_LEFT;
  if (kind == "normalHit") {
    SplashPlan p = plan(Kind::HitPop, h.x, h.y);
    if (h.isFinalHit) p.baseAlpha = 0.4;
    // A light hit is smaller and fades in 40 ms. A heavy one leaves both fields unset and so gets
    // AnimatePop's defaults.
    if (!h.isHeavySplash) {
      p.targetScale = 0.6;
      p.disappearTime = 40;
    }
    return p;
  }
  if (kind == "explode") return explosionAt(h.x, h.y);
  // The hammer stands near the street whatever height the hit had. The hit's own y serves only
  // when no street line is known.
  if (kind == "sledgeHammer") return plan(Kind::SledgeHammer, h.x, h.streetY.value_or(h.y) - 30);
  if (kind == "lightsaber") {
    // This shifts the pop 50 points onward in the attacker's facing, the opposite way to the shift
    // of a thrown weapon's impact.
    SplashPlan p = plan(Kind::LightSaberPop, left ? h.x - 50 : h.x + 50, h.y);
    p.baseAlpha = h.isFinalHit ? 0.4 : 0.6;
    p.targetScale = 1.5;
    p.disappearTime = 40;
    return p;
  }
  if (kind == "sword") {
    SplashPlan p = plan(Kind::SwordStreak, left ? h.x - 100 : h.x + 100, h.y - 330);
    // The two angles mirror each other about 90 degrees, so the streak leans with the side the
    // attacker faces.
    p.rotation = left ? 100 : 80;
    return p;
  }
  return std::nullopt;
}

PopOptions popOf(const SplashPlan& p) { return {p.targetScale, p.disappearTime, p.delayDissapear, p.baseAlpha}; }

}  // namespace

// The first matching case wins: a special, then a block without weapons, then a thrown weapon,
// then a melee hit. A special therefore shows its splash even when blocked, and a blocked weapon
// hit still shows the weapon's effects.
SplashChoice chooseSplashes(const SplashHit& h) {
  SplashChoice out;
  auto add = [&](std::optional<SplashPlan> p) {
    if (p) out.splashes.push_back(std::move(*p));
  };
  if (!h.specialOwner.empty()) {
    add(specialSplash(h));
  } else if (h.isBlocked && !h.thrownWeapon && !h.heldWeapon) {
    add(plan(Kind::GuardPop, h.x, h.y));
  } else if (h.thrownWeapon) {
    // This is a copy, so adding the default name does not alter the shared weapon record.
    std::vector<std::string> kinds = h.thrownWeapon->EFFECT;
    if (kinds.empty()) kinds = {"normal_weapon_throw_splash"};
    for (const auto& k : kinds) add(thrownSplash(k, h));
  } else {
    std::vector<std::string> kinds;
    if (h.heldWeapon) kinds = h.heldWeapon->EFFECT;
    // Bare hands give just the normal hit, and a held weapon shows its own effects first with the
    // normal hit on top. The Light Saber is left with its own effects alone.
    if (!h.heldWeapon || h.heldWeapon->NAME != "Light Saber") kinds.push_back("normalHit");
    for (const auto& k : kinds) add(meleeSplash(k, h));
  }
  out.confetti = h.partyMode && h.layerName != kCharacterDisplay;
  return out;
}

// Gathers the facts of the hit, lets chooseSplashes decide, then draws the result. The unnamed int
// has no effect.
void fight_effect::ShowSplashEffect(double x, double y, const weapon_data::WeaponRecord* heldWeapon, bool isBlocked,
                                    int, const GroupPtr& layer, int direction, const std::string& specialOwner,
                                    const weapon_data::WeaponRecord* thrownWeapon, bool isHeavySplash,
                                    bool isFullSpecial, bool isFinalHit) {
  if (!layer) return;
  SplashHit hit;
  hit.x = x;
  hit.y = y;
  hit.heldWeapon = heldWeapon;
  hit.isBlocked = isBlocked;
  hit.direction = direction;
  hit.specialOwner = specialOwner;
  hit.thrownWeapon = thrownWeapon;
  hit.isHeavySplash = isHeavySplash;
  hit.isFullSpecial = isFullSpecial;
  hit.isFinalHit = isFinalHit;
  // The choice itself never reads the hub. What it needs is copied here, and without a hub the
  // defaults of SplashHit stand.
  if (ui_.hub) {
    hit.streetY = ui_.hub->streetY;
    hit.partyMode = ui_.hub->isPartyMode;
  }
  hit.layerName = layer->name;
  const SplashChoice choice = chooseSplashes(hit);
  for (const auto& p : choice.splashes) showSplash(p, layer, direction);
  // Passing false leaves the crowd's cheer to a coin toss.
  if (choice.confetti) CreateConfettiHitEffect(x, y, layer, false);
}

// Puts the node in the layer and records it. index counts from 1, so the entry's position in the
// list is index - 1. Entries must not be erased one by one, because moving_ refers to them by
// position.
fight_effect::SplashEntry& fight_effect::addSplash(const NodePtr& node, const GroupPtr& layer) {
  layer->insert(node);
  SplashEntry e;
  e.node = node;
  e.index = int(splashes_.size()) + 1;
  splashes_.push_back(std::move(e));
  return splashes_.back();
}

// Sounds come first, so a splash whose picture fails to load is still heard.
void fight_effect::showSplash(const SplashPlan& p, const GroupPtr& layer, int direction) {
  for (int id : p.sounds)
    if (p.kind != Kind::Explosion) playSound(id);
  for (const auto& f : p.soundFiles) playFile(f);
  // The shared path for single pictures: place, record, animate. AnimatePop also removes the
  // picture at the end, so the cases that use this need no cleanup.
  auto pop = [&](std::shared_ptr<d::Image> picture) {
    if (!picture) return;
    picture->x = p.x;
    picture->y = p.y;
    addSplash(picture, layer);
    AnimatePop(picture, direction, popOf(p));
  };
  switch (p.kind) {
    case Kind::PowderPop:
    case Kind::ImpactPop:
      pop(sheets_->frame(Atlas::Data10, p.kind == Kind::PowderPop ? "fx_powder" : "Fx_Impact_3"));
      break;
    case Kind::SpecialHitPop: pop(sheets_->frame(Atlas::Data2, "fx_Specialmovehit")); break;
    case Kind::GuardPop: pop(sheets_->frame(Atlas::Data2, "Fx_Guard7")); break;
    case Kind::HitPop: pop(sheets_->frame(Atlas::Data, "fx_hit")); break;
    case Kind::LightSaberPop: {
      const int t = R(1, 2);
      // The two pictures differ in size, so the width and height must follow the number drawn: 384
      // by 479 for the first and 355 by 484 for the second.
      pop(effectPicture(ui_, "Images/Effect/Fx_LightSaber" + std::to_string(t) + ".png", t == 1 ? 384 : 355,
                        t == 1 ? 479 : 484));
      break;
    }
    case Kind::Explosion: explosion(p.x, p.y, layer); break;
    case Kind::GlassDebris:
    case Kind::ExtinguisherDebris: debris(p, layer, direction); break;
    case Kind::PotionCloud: potionCloud(p.x, p.y, layer); break;
    case Kind::SledgeHammer: {
      auto hammer = effectPicture(ui_, "Images/Effect/Fx_SledgeHammer.png", 336, 238);
      if (!hammer) break;
      hammer->anchorY = 1;  // stands on the street line
      hammer->x = p.x;
      hammer->y = p.y;
      addSplash(hammer, layer);
      SplashOptions o;
      o.baseScale = 0.6;
      o.xScaleTarget = 5;
      o.yScaleTarget = 2;
      o.animationScaleTime = 250;
      o.hideAlphaTime = 50;
      o.delayTime = 150;
      // AnimateSplash hides its picture but never removes it, so the slide below takes on the
      // removal.
      AnimateSplash(hammer, o, {});
      tw::Params slide;
      slide.props.y = p.y + hammer->height();
      slide.delay = choices::kSledgeSlideDelayMs;
      slide.time = choices::kSledgeSlideMs;
      slide.removeWhenDone = true;  // gone 200 ms after it is shown
      scope().to(hammer, slide);
      break;
    }
    case Kind::SwordStreak: {
      auto streak = effectPicture(ui_, "Images/Effect/effect_back_special.png", 110, 20);
      if (!streak) break;
      streak->anchorX = 0;  // grows from its left end
      streak->x = p.x;
      streak->y = p.y;
      streak->rotation = p.rotation;
      streak->xScale = 0.1;
      addSplash(streak, layer);
      tw::Params grow;
      grow.props.xScale = 6;
      grow.time = 100;
      // The fade waits for the 100 ms of growth, then takes 30 ms and removes the streak at 130
      // ms.
      tw::Params fade;
      fade.props.alpha = 0;
      fade.time = 30;
      fade.delay = 100;
      fade.removeWhenDone = true;
      scope().to(streak, grow);
      scope().to(streak, fade);
      break;
    }
  }
}

// Plays the explosion sprite once. It leaves its layer when the sequence reports its end, while
// its entry stays in splashes_.
void fight_effect::explosion(double x, double y, const GroupPtr& layer) {
  auto boom = sheets_->sprite(Atlas::Explode, "explodeEffect");
  if (!boom) return;
  boom->xScale = boom->yScale = 1.7;
  boom->x = x;
  boom->y = y;
  addSplash(boom, layer);
  d::NodeHandle w = boom;
  boom->onSequence = [w](const d::SpriteEvent& e) {
    if (e.phase != "ended") return;
    if (auto n = w.lock()) n->removeSelf();
  };
  boom->play();
  playSound(FW_Audio::SFX_Grenade);
}

void fight_effect::debris(const SplashPlan& p, const GroupPtr& layer, int direction) {
  struct Type {
    int w, h;
  };
  // Each row belongs to the picture file numbered one higher than its index. A new picture needs a
  // row here and a higher count in types below.
  static constexpr Type kGlass[] = {{123, 88}, {143, 124}, {32, 61}, {62, 33}, {108, 26}};
  static constexpr Type kExtinguisher[] = {{59, 63}, {71, 61}, {64, 69}};
  const bool glass = p.kind == Kind::GlassDebris;
  const std::string stem = glass ? "Images/Effect/fx_GlassDebris" : "Images/Effect/effect_Debris-Fire-Extinguisher";
  const int types = glass ? 5 : 3;
  auto group = d::Group::create();
  std::vector<SplashEntry::Piece> pieces;
  for (int i = 0; i < p.pieces; ++i) {
    const int t = R(1, types);
    const Type size = glass ? kGlass[t - 1] : kExtinguisher[t - 1];
    auto piece = effectPicture(ui_, stem + std::to_string(t) + ".png", size.w, size.h);
    if (!piece) continue;
    // Dividing by 10.0 keeps the fraction, which integer division would cut to 0 for most draws.
    piece->xScale = piece->yScale = R(p.scaleMin, p.scaleMax) / 10.0;
    piece->rotation = R(1, 36) * 10;
    SplashEntry::Piece motion;
    motion.rotationMove = R(1, 3);
    // One piece in three spins against the others.
    if (R(1, 3) == 1) motion.rotationMove = -motion.rotationMove;
    piece->x = p.x;
    piece->y = p.y;
    motion.moveX = R(2, 30);
    // Negative is upward, and stepDebris adds 3 per frame. The strongest throw, -40, climbs
    // 40+37+...+1 = 287 points in 14 frames before it falls.
    motion.moveY = -2 * R(1, 20);
    if (direction != FW_Constants::IS_FACING_RIGHT) {
      // The pieces fly on in the attacker's facing.
      motion.moveX = -motion.moveX;
      motion.rotationMove = -motion.rotationMove;
    }
    group->insert(piece);
    motion.picture = piece;
    pieces.push_back(motion);
  }
  // With no pieces there is nothing to count down, so no entry is made and the layer stays
  // untouched.
  if (pieces.empty()) return;
  SplashEntry& e = addSplash(group, layer);
  // The target is the number of pieces really made, not the number asked for. A picture that
  // failed to load never falls, and counting it would keep the entry moving forever.
  e.target = int(pieces.size());
  e.count = 0;
  e.isNeedUpdateMovement = true;
  e.pieces = std::move(pieces);
  // stepDebris visits only the positions listed here, so without this line the pieces would hang
  // still.
  moving_.push_back(size_t(e.index - 1));
}

// Scatters ten clouds up to 60 points sideways and 140 up or down, then starts them one after
// another, at 20, 40 and so on to 200 ms.
void fight_effect::potionCloud(double x, double y, const GroupPtr& layer) {
  constexpr int kClouds = 10;
  auto group = d::Group::create();
  std::vector<std::shared_ptr<d::Image>> clouds;
  for (int i = 0; i < kClouds; ++i) {
    auto cloud = effectPicture(ui_, "Images/Effect/Fx_DamagePotion.png", 185, 181);
    // Nothing has reached the layer yet, so leaving here simply drops the group and the clouds
    // made so far.
    if (!cloud) return;
    const int dx = 3 * R(0, 20), dy = 7 * R(0, 20);
    cloud->x = x + (coin() ? dx : -dx);
    cloud->y = y + (coin() ? dy : -dy);
    cloud->alpha = 0;
    group->insert(cloud);
    clouds.push_back(cloud);
  }
  addSplash(group, layer);
  // The callbacks run long after this function returns, so they share the counter on the heap. The
  // tenth cloud to finish removes the group with all of them.
  auto finished = std::make_shared<int>(0);
  d::NodeHandle wg = group;
  for (int i = 0; i < kClouds; ++i) {
    d::NodeHandle w = clouds[size_t(i)];
    // Weak handles: a cloud that Reset has removed never starts.
    scope().performWithDelay((i + 1) * 20, [this, w, wg, finished] {
      auto cloud = w.lock();
      if (!cloud) return;
      AnimateSplash(cloud, {}, [wg, finished] {
        if (++*finished < kClouds) return;
        if (auto g = wg.lock()) g->removeSelf();
      });
    });
  }
}

// ---- the two picture animations ------------------------------------------------------

void fight_effect::AnimatePop(const NodePtr& picture, int direction, const PopOptions& o) {
  // Picture mode triples the default times. A disappearTime or delayDissapear given by the plan is
  // used as it is.
  const int64_t m = pictureMode() ? 3 : 1;
  const int64_t fadeIn = 50 * m, grow = 100 * m;
  const int64_t fadeOut = o.disappearTime.value_or(50 * m);
  const int64_t hold = o.delayDissapear.value_or(0);
  const double target = o.targetScale.value_or(1);
  const double full = o.baseAlpha.value_or(1);
  const bool mirrored = direction != FW_Constants::IS_FACING_RIGHT;
  picture->anchorX = 0.25;
  picture->anchorY = 0.5;
  picture->alpha = 0;
  picture->yScale = 0.3;
  // A negative xScale mirrors the picture. The start and the target share the sign, or the picture
  // would pass through zero width and flip while it grows.
  picture->xScale = mirrored ? -0.3 : 0.3;
  tw::Params appear;
  appear.props.alpha = full;
  appear.time = fadeIn;
  tw::Params size;
  size.props.xScale = mirrored ? -target : target;
  size.props.yScale = target;
  size.time = grow;
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = fadeOut;
  // The fade starts once the picture has grown and held. By default it appears in 0-50 ms, grows
  // in 0-100 and fades in 100-150. In picture mode these end at 150, 300 and 450.
  fade.delay = grow + hold;
  fade.removeWhenDone = true;
  scope().to(picture, appear);
  scope().to(picture, size);
  scope().to(picture, fade);
}

// Fades the picture in, scales it and fades it out, then hides it and calls onDone. Removing the
// node is left to the caller, and onDone is not called if the node has gone by then.
void fight_effect::AnimateSplash(const NodePtr& picture, const SplashOptions& o, std::function<void()> onDone) {
  picture->alpha = 0;
  picture->xScale = picture->yScale = o.baseScale;
  tw::Params appear;
  appear.props.alpha = 1;
  appear.time = o.appearAlphaTime;
  tw::Params size;
  size.props.xScale = o.xScaleTarget;
  size.props.yScale = o.yScaleTarget;
  size.time = o.animationScaleTime;
  tw::Params hide;
  hide.props.alpha = 0;
  hide.time = o.hideAlphaTime;
  hide.delay = o.delayTime;
  // The last of the three to end hides the picture and reports.
  const int64_t ends[] = {o.appearAlphaTime, o.animationScaleTime, o.delayTime + o.hideAlphaTime};
  // Only one transition carries the callback, so it runs once. On a tie max_element takes the
  // earliest, in the order appear, size, hide.
  const int last = int(std::max_element(std::begin(ends), std::end(ends)) - std::begin(ends));
  d::NodeHandle w = picture;
  auto done = [w, onDone = std::move(onDone)] {
    auto n = w.lock();
    if (!n) return;
    n->isVisible = false;
    if (onDone) onDone();
  };
  (last == 0 ? appear : last == 1 ? size : hide).onComplete = std::move(done);
  scope().to(picture, appear);
  scope().to(picture, size);
  scope().to(picture, hide);
}

// ---- debris motion ------------------------------------------------------------------

void fight_effect::stepDebris() {
  if (!ui_.hub) return;
  // Pieces fall to twice the screen height before they count as gone, well past the visible bottom
  // edge.
  const double bottom = 2 * ui_.hub->constants.ScreenHeight;
  // Only the falling entries are visited: the list keeps every splash of the match.
  for (size_t k = 0, n = moving_.size(); k < n; ++k) {
    SplashEntry& e = splashes_[moving_[k]];
    if (!e.isNeedUpdateMovement) continue;
    for (auto& piece : e.pieces) {
      auto n = piece.picture.lock();
      // A hidden piece has already been counted, so skipping it keeps count from passing the
      // number of pieces.
      if (!n || !n->isVisible) continue;
      n->x += piece.moveX;
      n->y += piece.moveY;
      piece.moveY += 3;
      // The inner fmod may be negative when a piece spins backwards. Adding 360 and reducing again
      // brings it into 0 to 360: 1 - 3 = -2 becomes 358.
      n->rotation = std::fmod(std::fmod(n->rotation + piece.rotationMove, 360.0) + 360.0, 360.0);
      if (n->y > bottom) {
        n->isVisible = false;
        ++e.count;
      }
    }
    // The pictures and their group go together once the last piece has dropped out.
    if (e.count >= e.target) {
      for (auto& piece : e.pieces)
        if (auto n = piece.picture.lock()) n->removeSelf();
      if (auto g = e.node.lock()) g->removeSelf();
      e.isNeedUpdateMovement = false;
    }
  }
  // Finished positions are dropped after the loop, which walks moving_ by index. The entries in
  // splashes_ stay, so the remaining positions are still right.
  std::erase_if(moving_, [this](size_t at) { return !splashes_[at].isNeedUpdateMovement; });
}

}  // namespace effects
