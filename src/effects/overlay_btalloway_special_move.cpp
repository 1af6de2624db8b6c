/*
 * Plays a fixed cinematic as a chain of timers and tweens, all started through scope_. create()
 * builds the layers and calls start(), which schedules single punches and the first barrage; from
 * there each stage schedules the next: barrage, barrageDone, popBubble, startMeteor, impact,
 * explosionEnded, whiteOutComplete, clean. Stages are timed by constants and not by the pictures,
 * so a missing sprite leaves a gap on screen but does not stall the chain. barrageVolume_ is
 * shared by the sound and the brightness of the screen bursts. The hub must be set before
 * create(), because build() reads the screen constants from it.
 */
#include "effects/overlay_btalloway_special_move.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "effects/effect_sheets.h"
#include "engine/core/random.h"
#include "engine/tween/transition.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sheet_drawing.h"

namespace effects {

namespace d = engine::display;
namespace tw = engine::tween;

namespace {

// The timeline, in ms from the call of new.
constexpr int64_t kBlackOutMs = 1000;
// Counted from the start of the timeline these fall at 1500, 2300, 3300, 3500 and 3700 ms, and the
// first barrage opens at 5000 ms.
constexpr int64_t kSinglePunches[] = {500, 1300, 2300, 2500, 2700};  // after the black-out
constexpr int64_t kFirstBarrageMs = 4000;                             // after the black-out
constexpr int kScreenPunches = 25, kEarthPunches = 35;
// The counts and steps belong together: 20 punches of 0.05 take a level of 1 down to 0, and 10
// punches of 0.1 bring it back to 1. Changing one without the other leaves the sound short of its
// end level.
constexpr int kFadingPunches = 20;  // the last of the screen barrage fade the sound out
constexpr int kRisingPunches = 10;  // the first of the earth barrage bring it back
constexpr double kFadeStep = 0.05, kRiseStep = 0.1;
constexpr int64_t kEarthBarrageAfterMs = 50, kSpaceFadeMs = 3000;
constexpr int64_t kBubbleAfterMs = 1000, kBubbleHoldMs = 1500;
constexpr int64_t kMeteorFlightMs = 3000, kMeteorSoundMs = 300;
constexpr int64_t kRingAfterMs = 300, kBoomAfterMs = 350, kExplosionMs = 450;
constexpr int64_t kWhiteOutAfterMs = 1800;  // from the explosion's end
constexpr int64_t kDamageAfterMs = 800, kEndAfterMs = 1000;  // from the white-out's end
constexpr int64_t kRumbleEveryMs = 20;
constexpr double kMusicDuck = 0.05;
constexpr double kMaxBurstAlpha = 0.7;
constexpr d::Point kMeteorTarget{-20, -40};  // 80 right of and below the explosion
constexpr double kBubbleTextWidth = 159 * 0.8;  // the speech bubble's inside

struct Bubble {
  int w, h;
};

// A pop: scale steps one after another, each from where the last ended.
struct ScaleStep {
  double scale;
  int64_t time;
};
// Turns the list into separate tweens by adding up the delays. Steps of 100, 60 and 60 ms start at
// 0, 100 and 160 and end at 220, a total that callers count on when they time what follows.
void scaleSteps(engine::OwnerScope& scope, const d::NodePtr& node, std::initializer_list<ScaleStep> steps) {
  int64_t at = 0;
  for (const ScaleStep& s : steps) {
    tw::Params p;
    p.props.xScale = p.props.yScale = s.scale;
    p.time = s.time;
    p.delay = at;
    scope.to(node, p);
    at += s.time;
  }
}
// Entry n - 1 holds the size of picture Fx_ComicBubble n, so the order must follow the file
// numbers, and the R(1, 5) in screenPunch must follow the length of this table.
constexpr Bubble kComicBubbles[] = {{346, 321}, {341, 294}, {335, 285}, {323, 286}, {343, 294}};

}  // namespace

// The order matters: scope_ is bound before build() because the stars begin to twinkle there, and
// start() comes last because it tweens the black-out that build() makes. The object must be held
// by a shared_ptr, since the last step calls shared_from_this().
std::shared_ptr<overlay_btalloway_special_move> overlay_btalloway_special_move::create(const FW_UIContext& ui,
                                                                                       Options options) {
  auto o = std::shared_ptr<overlay_btalloway_special_move>(new overlay_btalloway_special_move());
  o->ui_ = ui;
  o->options_ = std::move(options);
  o->scope_.bind(ui.timers, ui.transitions);
  o->build();
  o->start();
  return o;
}

overlay_btalloway_special_move::~overlay_btalloway_special_move() {
  // Dropped without clean (its owner went first): the effects get their level back at
  // least. The hub may be gone by now, so only the audio service is reached, if it lives.
  if (!cleaned_)
    if (auto a = audioAtStart_.lock()) a->setEffectLevel(foundEffectLevel_);
}

// Both ends are included: R(1, 5) - 1 indexes a table of five, and oneIn(n) relies on 1 to n being
// drawn. Without a hub generator, one static fallback is shared by all overlays.
int overlay_btalloway_special_move::R(int a, int b) const {
  if (ui_.hub && ui_.hub->platform.cosmeticRandom) return int(ui_.hub->platform.cosmeticRandom->random(a, b));
  static engine::Random fallback(4);
  return int(fallback.random(a, b));
}

// Null when there is no hub or when its audio service is not an FW_Audio, so each caller tests the
// result. The cinematic then runs silently.
std::shared_ptr<FW_Audio> overlay_btalloway_special_move::audio() const {
  return ui_.hub ? std::dynamic_pointer_cast<FW_Audio>(ui_.hub->audio) : nullptr;
}

void overlay_btalloway_special_move::setEffectLevel(double level) {
  if (auto a = audio()) a->setEffectLevel(level);
}

void overlay_btalloway_special_move::playSFX(int id) const {
  if (auto a = audio()) a->playSFX(id);
}

void overlay_btalloway_special_move::playFile(const char* path) const {
  if (auto a = audio()) a->loadPlaySFX(path);
}

// Insertion order is drawing order: guard, black-out, space, white-out on top. screenPunch() later
// slips its bursts in beneath space_, so moving space_ in this order moves them too.
void overlay_btalloway_special_move::build() {
  const auto& c = ui_.hub->constants;
  auto rect = [&](double r, double g, double b, double alpha) {
    auto x = d::Rect::create(c.ScreenWidth, c.ScreenHeight);
    x->setFillColor(r, g, b);
    x->alpha = alpha;
    insert(x);
    return x;
  };
  // The touch listener hangs on this rectangle and claims each event by returning true. Its id is
  // kept so that clean() can remove it.
  guard_ = rect(0, 0, 0, 0.1);
  if (ui_.touch)
    guardListener_ = ui_.touch->addListener(guard_->handle(), [](const engine::input::TouchEvent&) { return true; });
  blackOut_ = rect(0, 0, 0, 0);

  space_ = d::Group::create();
  space_->alpha = 0;
  insert(space_);
  // Stars get an alpha of 0.3 to 0.7. Those at 0.5 or less may twinkle, up to 20 of the hundred,
  // which limits the number of endlessly renewed tweens; the brighter ones stand still.
  int twinkling = 0;
  for (int i = 0; i < 100; ++i) {
    auto star = d::Circle::create(1);
    star->setFillColor(1, 1, 1);
    star->x = R(1, int(c.ScreenWidth)) - c.ScreenHalfWidth;
    star->y = R(1, int(c.ScreenHeight)) - c.ScreenHalfHeight;
    const int tenths = R(3, 7);
    star->alpha = tenths / 10.0;
    space_->insert(star);
    if (tenths <= 5 && twinkling < 20) {
      ++twinkling;
      twinkle(star, star->alpha, 30 * R(8, 14));
    }
  }

  earthGroup_ = d::Group::create();
  space_->insert(earthGroup_);
  if (auto earth = effectPicture(ui_, "Images/Effect/earth.png", 209, 209)) earthGroup_->insert(earth);
  // Gives null when the atlases, the textures, the sequence or the picture is missing. explosion_
  // and meteor_ can therefore be null for the overlay's whole life, and every later use has to
  // test them.
  auto sprite = [&](const char* module, const char* sequence) -> std::shared_ptr<d::Sprite> {
    if (!ui_.atlases || !ui_.textures) return nullptr;
    auto atlas = image_sheets::openAtlas(*ui_.atlases, *ui_.textures, module);
    const auto* info = image_sheets::findSequence(module, sequence);
    if (!atlas || !info || atlas.sheet->picture().missing()) return nullptr;
    return d::Sprite::create(atlas.sheet, {image_sheets::toSequenceDef(*info)});
  };
  explosion_ = sprite("image_sheets.effect_EarthExplosion", "explode");
  if (explosion_) {
    explosion_->x = -100;
    explosion_->y = -120;
    explosion_->isVisible = false;
    earthGroup_->insert(explosion_);
  }
  textGroup_ = d::Group::create();
  textGroup_->y = -120;
  textGroup_->alpha = 0;
  earthGroup_->insert(textGroup_);
  if (auto bubble = effectPicture(ui_, "Images/Effect/balon_kata.png", 159, 143)) textGroup_->insert(bubble);
  d::TextOptions t;
  t.text = std::string("FINISH ") + (options_.opponent ? "HER!!" : "HIM!!");
  t.font = std::string(FW_Constants::DEFAULT_FONT);
  t.fontSize = 25;
  t.align = d::TextAlign::Center;
  // Without fonts bubbleText_ stays null and the bubble is shown without words. The shrinking goes
  // one point at a time from 25 and stops at 10, even if the words are still wider than 127.2.
  if (ui_.fonts) {
    bubbleText_ = d::Text::create(ui_.fonts, t);
    // Our face is wider than the bubble was drawn for: the words shrink until they fit.
    for (double size = t.fontSize; bubbleText_->width() > kBubbleTextWidth && size > 10; --size)
      bubbleText_->setFontSize(size - 1);
    bubbleText_->setFillColor(0, 0, 0);
    bubbleText_->y = -10;
    textGroup_->insert(bubbleText_);
  }

  // The meteor goes into space_ and not into earthGroup_, so the earth's jolts and rumble do not
  // shift its flight path.
  meteor_ = sprite("image_sheets.effect_btmeteor", "meteor");
  if (meteor_) {
    meteor_->x = -c.ScreenWidth + 100;
    meteor_->y = -400;
    meteor_->isVisible = false;
    space_->insert(meteor_);
  }
  whiteOut_ = rect(1, 1, 1, 0);
}

// One cycle lasts four times t: with t = 240 the star is bright at 240, holds until 720 and is
// back at rest at 960, when onComplete starts the next cycle. The weak handle keeps the tween's
// callback from owning the star.
void overlay_btalloway_special_move::twinkle(const d::NodePtr& star, double rest, int64_t t) {
  tw::Params up;
  up.props.alpha = 1;
  up.time = t;
  tw::Params down;
  down.props.alpha = rest;
  down.time = t;
  down.delay = 3 * t;  // after the rise and a pause of twice its time
  d::NodeHandle w = star;
  down.onComplete = [this, w, rest, t] {
    if (auto s = w.lock()) twinkle(s, rest, t);
  };
  scope_.to(star, up);
  scope_.to(star, down);
}

// Two levels are kept for different uses. foundEffectLevel_ is the optional run-time level, handed
// back unchanged at the end, while restoreLevel_ is the plain number that caps the climb in the
// earth barrage. Both must be read before the first punch changes the level.
void overlay_btalloway_special_move::start() {
  if (auto a = audio()) {
    audioAtStart_ = a;
    foundEffectLevel_ = a->runtimeEffectLevel();
    barrageVolume_ = restoreLevel_ = a->effectLevel();
    a->duckMusic(kMusicDuck);
    musicDucked_ = true;
  }
  tw::Params black;
  black.props.alpha = 1;
  black.time = kBlackOutMs;
  scope_.to(blackOut_, black);
  for (int64_t at : kSinglePunches) scope_.performWithDelay(kBlackOutMs + at, [this] { screenPunch(true); });
  scope_.performWithDelay(kBlackOutMs + kFirstBarrageMs, [this] { barrage(false, kScreenPunches); });
}

// Schedules the whole barrage at once, with gaps of 100 to 200 ms added up in at, so 25 punches
// span 2400 to 4800 ms. The first punch runs inside this call. count must be at least 1, because
// the last punch is what calls barrageDone() and moves the timeline on.
void overlay_btalloway_special_move::barrage(bool earth, int count) {
  if (auto a = audio()) barrageVolume_ = a->effectLevel();
  int64_t at = 0;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) at += 10 * R(10, 20);
    auto punch = [this, earth, count, k] {
      if (earth) earthPunch();
      else screenPunch(false);
      // From level 1, punches 6 to 25 lower the volume from 0.95 to 0. From 0.5 it is already 0 at
      // punch 15, and the clamp holds it there. The value is changed without audio too, because
      // the bursts take their alpha from it.
      if (!earth && k > count - kFadingPunches) barrageVolume_ = std::max(0.0, barrageVolume_ - kFadeStep);
      if (earth && k <= kRisingPunches) barrageVolume_ = std::min(restoreLevel_, barrageVolume_ + kRiseStep);
      setEffectLevel(barrageVolume_);  // every effect sound after this one follows it
      if (k == count) barrageDone(earth);
    };
    if (k == 1) punch();
    else scope_.performWithDelay(at, punch);
  }
}

// After the screen barrage space fades in while the earth is already being hit. The 35 earth
// punches take at least 3400 ms, so the 3000 ms fade is over before the last one lands.
void overlay_btalloway_special_move::barrageDone(bool earth) {
  if (earth) {
    scope_.performWithDelay(kBubbleAfterMs, [this] { popBubble(); });
    return;
  }
  scope_.performWithDelay(kEarthBarrageAfterMs, [this] {
    barrage(true, kEarthPunches);
    tw::Params in;
    in.props.alpha = 1;
    in.time = kSpaceFadeMs;
    scope_.to(space_, in);
  });
}

// Each axis is moved at most once, by exactly half the size, so the edge that stuck out ends up
// where the centre was. With halfW 400 and w 346, x = 300 reaches 473 and becomes 127, with its
// right edge at 300.
d::Point overlay_btalloway_special_move::keepBubbleInside(d::Point p, double w, double h, double halfW,
                                                          double halfH) {
  if (p.x + w / 2 >= halfW) p.x -= w / 2;
  else if (p.x - w / 2 <= -halfW) p.x += w / 2;
  if (p.y + h / 2 >= halfH) p.y -= h / 2;
  else if (p.y - h / 2 <= -halfH) p.y += h / 2;
  return p;
}

// A body hit sounds with every punch. A grunt follows 30 ms later half of the time, or for certain
// when forced, as the single punches ask. A punch or a kick sound joins in half of the cases, a
// quarter each.
void overlay_btalloway_special_move::punchSounds(bool forceGrunt) {
  auto a = audio();
  if (!a) return;
  a->playSFX(a->SFX_Get_Body_Hit_Random());
  if (oneIn(2) || forceGrunt)
    scope_.performWithDelay(30, [this] {
      if (auto a = audio()) a->playSFX(a->SFX_Get_Hit_Random(options_.opponent));
    });
  if (oneIn(2)) a->playSFX(oneIn(2) ? FW_Audio::SFX_PUNCH : FW_Audio::SFX_KICK);
}

// Picks one of 21 evenly spaced positions per axis, ends included. On a screen 800 wide a draw of
// 15 gives 600 - 400 = 200 before ScreenLeftX is added.
void overlay_btalloway_special_move::screenPunch(bool forceGrunt) {
  const auto& c = ui_.hub->constants;
  const d::Point at{R(0, 20) / 20.0 * c.ScreenWidth - c.ScreenHalfWidth + c.ScreenLeftX,
                    R(0, 20) / 20.0 * c.ScreenHeight - c.ScreenHalfHeight + c.ScreenTopY};
  const size_t under = size_t(std::max(0, indexOf(*space_)));  // over the black, under space

  auto burst = d::Circle::create(400);
  burst->setFillColor(1, 1, 1);
  burst->x = at.x;
  burst->y = at.y;
  // From level 1 the cap holds the bursts at 0.7 at first. Punch 12 leaves the volume at 0.65, so
  // the burst of punch 13 is the first to be dimmer.
  burst->alpha = std::min(barrageVolume_, kMaxBurstAlpha);  // the bursts fade with the sound
  burst->xScale = burst->yScale = 0.01;
  insert(under, burst);
  tw::Params grow;
  grow.props.xScale = grow.props.yScale = 1;
  grow.props.alpha = 0;
  grow.time = 300;
  grow.removeWhenDone = true;
  scope_.to(burst, grow);

  const int n = R(1, 5);
  const Bubble size = kComicBubbles[n - 1];
  auto bubble = effectPicture(ui_, "Images/Game/Fx_ComicBubble" + std::to_string(n) + ".png", size.w, size.h);
  if (bubble) {
    d::Point p = at;
    // The bubble sits up to 30 units off the burst on each axis, in steps of 5, and is pulled back
    // on screen after that shift, not before it.
    const int dx = 5 * R(0, 6), dy = 5 * R(0, 6);
    p.x += oneIn(2) ? dx : -dx;
    p.y += oneIn(2) ? dy : -dy;
    p = keepBubbleInside(p, size.w, size.h, c.ScreenHalfWidth, c.ScreenHalfHeight);
    bubble->x = p.x;
    bubble->y = p.y;
    bubble->alpha = 0;
    bubble->xScale = bubble->yScale = 0.7;
    // The burst has just pushed space_ up by one, so under + 1 lies right above the burst and
    // still below space_.
    insert(under + 1, bubble);
    scaleSteps(scope_, bubble, {{1.1, 100}, {0.9, 60}, {1, 60}});
    tw::Params appear;
    appear.props.alpha = 1;
    appear.time = 100;
    tw::Params fade;
    fade.props.alpha = 0;
    fade.time = 20;
    // The pop takes 220 ms and the bubble then stands for 100. With the 20 ms fade it is gone 340
    // ms after the punch, and removeWhenDone takes the node out so that barrages do not pile up
    // pictures.
    fade.delay = 220 + 100;
    fade.removeWhenDone = true;
    scope_.to(bubble, appear);
    scope_.to(bubble, fade);
  }
  punchSounds(forceGrunt);
}

// Hits land 1 to 23 units from the meteor's target on each axis, so none is exactly on it. The
// bursts keep full strength here, unlike those of screenPunch(), while the sound climbs back.
void overlay_btalloway_special_move::earthPunch() {
  d::Point at = kMeteorTarget;
  const int dx = R(1, 23), dy = R(1, 23);
  at.x += oneIn(2) ? dx : -dx;
  at.y += oneIn(2) ? dy : -dy;
  auto burst = d::Circle::create(50);
  burst->setFillColor(1, 1, 1);
  burst->x = at.x;
  burst->y = at.y;
  burst->alpha = kMaxBurstAlpha;
  burst->xScale = burst->yScale = 0.01;
  earthGroup_->insert(burst);
  tw::Params grow;
  grow.props.xScale = grow.props.yScale = 1;
  grow.props.alpha = 0;
  grow.time = 250;
  grow.removeWhenDone = true;
  scope_.to(burst, grow);

  punchSounds(false);
  if (oneIn(3)) scope_.performWithDelay(20 * R(5, 10), [this] { playFile(FW_Audio::LOAD_CREWLINE_KID_SMALL_BOOM); });
  if (oneIn(3)) scope_.performWithDelay(20 * R(5, 10), [this] { playFile(FW_Audio::LOAD_OtisKaye_Puff); });
  if (oneIn(3)) scope_.performWithDelay(20 * R(5, 10), [this] { playSFX(FW_Audio::SFX_Bottle_Smash); });

  // A new jolt starts only from rest. Punches can be 100 ms apart, as long as a jolt and its
  // return take together, and starting from a shifted position would make two pairs of tweens
  // fight over x and y. The return goes to exactly 0, which this test depends on.
  if (earthGroup_->x == 0 && earthGroup_->y == 0) {
    const int jx = R(10, 15), jy = R(10, 15);
    tw::Params jolt;
    jolt.props.x = oneIn(2) ? jx : -jx;
    jolt.props.y = oneIn(2) ? jy : -jy;
    jolt.time = 50;
    tw::Params back;
    back.props.x = 0;
    back.props.y = 0;
    back.time = 50;
    back.delay = 50;
    scope_.to(earthGroup_, jolt);
    scope_.to(earthGroup_, back);
  }
}

// The three scale steps end after 400 ms, and the bubble then holds for 1500. At 1900 ms the
// meteor starts in the same callback that shrinks the bubble, whose fade fills the last 100 of
// those 300 ms.
void overlay_btalloway_special_move::popBubble() {
  textGroup_->xScale = textGroup_->yScale = 0.1;
  textGroup_->alpha = 0;
  tw::Params appear;
  appear.props.alpha = 1;
  appear.time = 200;
  scope_.to(textGroup_, appear);
  scaleSteps(scope_, textGroup_, {{1.2, 200}, {0.9, 100}, {1.1, 100}});
  scope_.performWithDelay(400 + kBubbleHoldMs, [this] {
    startMeteor();
    tw::Params shrink;
    shrink.props.xScale = shrink.props.yScale = 0.1;
    shrink.time = 300;
    tw::Params fade;
    fade.props.alpha = 0;
    fade.time = 100;
    fade.delay = 200;
    scope_.to(textGroup_, shrink);
    scope_.to(textGroup_, fade);
  });
}

// The meteor keeps its size for 1500 ms and shrinks from 1.2 to 0.1 over the second half of the
// flight.
void overlay_btalloway_special_move::startMeteor() {
  if (meteor_) {
    meteor_->xScale = meteor_->yScale = 1.2;
    meteor_->isVisible = true;
    meteor_->play();
    tw::Params fly;
    fly.props.x = kMeteorTarget.x;
    fly.props.y = kMeteorTarget.y;
    fly.time = kMeteorFlightMs;
    tw::Params shrink;
    shrink.props.xScale = shrink.props.yScale = 0.1;
    shrink.time = kMeteorFlightMs / 2;
    shrink.delay = kMeteorFlightMs / 2;
    scope_.to(meteor_, fly);
    scope_.to(meteor_, shrink);
  }
  // These timers stand outside the test for meteor_, so sound, ring and impact come at the same
  // moments without the picture. The ring starts at 3300 ms and the impact at 3350, while the ring
  // is still growing.
  scope_.performWithDelay(kMeteorSoundMs, [this] { playFile(FW_Audio::LOAD_METEOR); });
  scope_.performWithDelay(kMeteorFlightMs, [this] {
    if (meteor_) {
      meteor_->isVisible = false;
      meteor_->pause();
    }
  });
  scope_.performWithDelay(kMeteorFlightMs + kRingAfterMs, [this] {
    auto ring = d::Circle::create(100);
    ring->setFillColor(1, 1, 1);
    ring->x = kMeteorTarget.x;
    ring->y = kMeteorTarget.y;
    ring->alpha = 0.7;
    ring->xScale = ring->yScale = 0.01;
    space_->insert(ring);
    tw::Params grow;
    grow.props.xScale = grow.props.yScale = 1;
    grow.props.alpha = 0;
    grow.time = 200;
    grow.removeWhenDone = true;
    scope_.to(ring, grow);
  });
  scope_.performWithDelay(kMeteorFlightMs + kBoomAfterMs, [this] { impact(); });
}

void overlay_btalloway_special_move::impact() {
  playFile(FW_Audio::LOAD_CREWLINE_KID_HEAVY_BOOM);
  if (explosion_) {
    explosion_->isVisible = true;
    explosion_->play();
  }
  // The flag must be set before the timer starts, since the timer cancels itself on the first tick
  // that finds it false. Each tick sets a position 2 to 4 units from zero instead of adding to the
  // last, so the earth shakes without drifting.
  rumble_ = true;
  scope_.performWithDelay(
      kRumbleEveryMs,
      [this](const engine::TimerEvent& e) {
        if (!rumble_) {
          ui_.timers->cancel(e.id);  // the rumble ends with the white-out
          return;
        }
        const int dx = R(2, 4), dy = R(2, 4);
        earthGroup_->x = oneIn(2) ? dx : -dx;
        earthGroup_->y = oneIn(2) ? dy : -dy;
      },
      0);
  // The explosion's sequence lasts 450 ms; a timer marks its end so the timeline never
  // waits on the display.
  scope_.performWithDelay(kExplosionMs, [this] { explosionEnded(); });
}

// The white tween waits 800 ms and runs for 1000, which together is kWhiteOutAfterMs. If one
// changes, the other must follow, or whiteOutComplete() hides space_ before the white covers it.
void overlay_btalloway_special_move::explosionEnded() {
  if (explosion_) {
    tw::Params fade;
    fade.props.alpha = 0;
    fade.props.xScale = fade.props.yScale = 1.5;
    fade.time = 1000;
    scope_.to(explosion_, fade);
  }
  tw::Params white;
  white.props.alpha = 1;
  white.time = 1000;
  white.delay = 800;
  scope_.to(whiteOut_, white);
  scope_.performWithDelay(kWhiteOutAfterMs, [this] { whiteOutComplete(); });
}

// Space can be switched off at once because the white covers it fully by now. Clearing
// musicDucked_ keeps clean() from ending the duck a second time.
void overlay_btalloway_special_move::whiteOutComplete() {
  rumble_ = false;
  if (auto a = audio(); a && musicDucked_) a->duckMusic(std::nullopt);
  musicDucked_ = false;
  space_->isVisible = false;
  // The black-out stays underneath, so the fading white turns to black before the fight shows.
  tw::Params fade;
  fade.props.alpha = 0;
  fade.time = 500;
  fade.delay = 500;
  scope_.to(whiteOut_, fade);
  // The hit is reported at 800 ms, while the white is still fading, and so 200 ms before
  // onFinishedAnimation.
  scope_.performWithDelay(kDamageAfterMs, [this] {
    if (options_.onDamage) options_.onDamage();
  });
  // Falls exactly at the end of the fade, 500 ms of delay plus 500 of running. The callback is
  // copied first, and after clean() only local variables are used.
  scope_.performWithDelay(kEndAfterMs, [this] {
    auto keep = shared_from_this();  // clean() may drop the last owner
    auto done = options_.onFinishedAnimation;
    clean();
    if (done) done();
  });
}

// Can be called at any stage and more than once; cleaned_ also tells the destructor that the level
// has been handed back. The scope is stopped first so that no pending punch can change the level
// again or touch a removed node. An early call cancels the pending onDamage and
// onFinishedAnimation with the other timers. removeSelf() comes last because it may drop the last
// owner.
void overlay_btalloway_special_move::clean() {
  if (cleaned_) return;
  cleaned_ = true;
  scope_.clean();
  if (auto a = audio()) {
    a->setEffectLevel(foundEffectLevel_);
    if (musicDucked_) a->duckMusic(std::nullopt);
  }
  musicDucked_ = false;
  rumble_ = false;
  if (explosion_) explosion_->pause();
  if (meteor_) meteor_->pause();
  if (ui_.touch && guardListener_) ui_.touch->removeListener(guardListener_);
  guardListener_ = 0;
  removeAll();
  removeSelf();
}

}  // namespace effects
