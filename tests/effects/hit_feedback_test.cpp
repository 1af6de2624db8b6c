// The effects object's hit feedback on the manual clock: hit sparks, hit texts, damage
// numbers, the flash and the shake record, and what Reset and clean leave running.
#include <gtest/gtest.h>

#include "effects/fight_effect.h"
#include "effects_fixture.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"

namespace {

using effects::fight_effect;
using effects::ScreenShake;
using effectstest::EffectsWorld;
namespace d = engine::display;

// Gives null when the group holds no sprite and the last one when it holds several, so it fits
// groups that hold a single spark.
std::shared_ptr<d::Sprite> onlySprite(const d::Group& g) {
  std::shared_ptr<d::Sprite> found;
  for (const auto& c : g.children())
    if (auto s = std::dynamic_pointer_cast<d::Sprite>(c)) found = s;
  return found;
}

// Direction 1 mirrors the entry: x and rotation change sign and xScale becomes -1, while y and
// yScale stay, so (40, -120) turned by 30 becomes (-40, -120) turned by -30. A missing rotation
// counts as 0 and a missing scale as 1; a given scale changes yScale alone.
TEST(HitSparks, AreLaidOutForTheFacingShownAfterTheirDelayAndPlayOnce) {
  struct Case {
    int direction;
    character_rules::HitSpark entry;
    double x, y, rotation, xScale, yScale;
  };
  const Case cases[] = {
      {0, {40, -120, 30, std::nullopt, 0}, 40, -120, 30, 1, 1},
      {1, {40, -120, 30, std::nullopt, 0}, -40, -120, -30, -1, 1},
      {0, {10, 5, std::nullopt, 0.5, 200}, 10, 5, 0, 1, 0.5},
      {1, {10, 5, std::nullopt, 0.5, 200}, -10, 5, 0, -1, 0.5},
  };
  for (const auto& c : cases) {
    // A new world for each case starts the clock at zero and forgets which states have already
    // shown their sparks.
    EffectsWorld w;
    fight_effect fx(w.ui);
    auto props = std::make_shared<character_rules::HitSparkList>(character_rules::HitSparkList{c.entry});
    fx.ShowHitEffect(0, 0, w.layer, c.direction, "Punch-Light", props, 1);
    auto spark = onlySprite(*w.layer);
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->blendMode, d::BlendMode::Add);
    EXPECT_DOUBLE_EQ(spark->x, c.x);
    EXPECT_DOUBLE_EQ(spark->y, c.y);
    EXPECT_DOUBLE_EQ(spark->rotation, c.rotation);
    EXPECT_DOUBLE_EQ(spark->xScale, c.xScale);
    EXPECT_DOUBLE_EQ(spark->yScale, c.yScale);
    // At exactly the delay the spark is still hidden; the 2 ms that follow take it past that edge.
    w.step(c.entry.delay);
    EXPECT_EQ(spark->alpha, 0) << "hidden until its delay has passed";
    w.step(2);
    EXPECT_DOUBLE_EQ(spark->alpha, 0.7);
    EXPECT_TRUE(spark->isPlaying());
    w.step(160);
    EXPECT_FALSE(spark->parent()) << "the sequence plays once (150 ms), then the spark goes";
  }
}

// A spark is known by its state and its number in the list, counted from 1. Of the five calls two
// show something: the repeat, number 3 of a list of two, and the missing list add nothing.
TEST(HitSparks, ShowOncePerStateAndNumberUntilStoppedAndAStoppedOneNeverPlays) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  auto props = std::make_shared<character_rules::HitSparkList>(
      character_rules::HitSparkList{{0, 0, std::nullopt, std::nullopt, 100}, {5, 5, std::nullopt, std::nullopt, 0}});
  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", props, 1);
  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", props, 1);
  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", props, 2);
  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", props, 3);  // no such entry
  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", nullptr, 1);
  EXPECT_EQ(w.layer->numChildren(), 2u);
  // This pointer keeps the spark alive after its removal, so that the test can still ask whether
  // it plays.
  auto first = std::static_pointer_cast<d::Sprite>(w.layer->child(0));

  w.step(50);
  fx.StopHitEffect("Combo-Punch");  // before the first one's delay is over
  EXPECT_EQ(w.layer->numChildren(), 0u);
  // 150 ms have now passed since the call, more than the first spark's delay of 100 ms, so a start
  // that was not cancelled would have happened.
  w.step(100);
  EXPECT_FALSE(first->isPlaying());

  fx.ShowHitEffect(0, 0, w.layer, 0, "Combo-Punch", props, 1);
  EXPECT_EQ(w.layer->numChildren(), 1u) << "a stopped state shows its sparks again";

  w.hub.gameOverTakingPicture = true;
  fx.ShowHitEffect(0, 0, w.layer, 0, "Kick-Light", props, 2);
  w.step(2);
  // The new spark is child 1, because the Combo-Punch spark shown again is still in the layer.
  // Outside picture mode its alpha would be 0.7.
  EXPECT_DOUBLE_EQ(w.layer->child(1)->alpha, 0.6) << "toned down in picture mode";
}

// Seven texts at the same moment meet six slots, so the last one finds none free and is dropped,
// not queued.
TEST(HitTexts, SixSlotsPerSideEachBusyFor2500Ms) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  auto top = engine::display::Group::create();
  w.rt->stage().root()->insert(top);
  for (int i = 0; i < 7; ++i) fx.ShowTextEffect(1, "critical", top);
  EXPECT_EQ(fx.busyTextSlots(1), 6) << "the seventh text is dropped";
  EXPECT_EQ(fx.busyTextSlots(2), 0);
  fx.ShowTextEffect(2, "headhit", top);
  EXPECT_EQ(fx.busyTextSlots(2), 1) << "the sides keep their own slots";

  // Stopping 1 ms short and then taking that millisecond pins the release to 2500 ms exactly.
  w.step(2499);
  EXPECT_EQ(fx.busyTextSlots(1), 6);
  w.step(1);
  EXPECT_EQ(fx.busyTextSlots(1), 0) << "free 2500 ms after the text appeared";
  fx.ShowTextEffect(1, "counter", top);
  EXPECT_EQ(fx.busyTextSlots(1), 1);
}

// Both sides start 100 outside their edge and stop 240 inside it, with the signs swapped on the
// right. Combo is the kind that shows a number: 12 gives the text and two digits, three pictures,
// while powerkick given the same 12 stays a single picture.
TEST(HitTexts, SlideInFromTheirSideAndComboShowsItsDigits) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  const auto& c = w.c();
  struct Case {
    int side;
    std::string kind;
    std::optional<int> number;
    double startX, endX;
    size_t pictures;  // the text plus its digits
  };
  const Case cases[] = {
      {1, "combo", 12, c.ScreenLeftX - 100, c.ScreenLeftX + 240, 3},
      {2, "combo", 7, c.ScreenRightX + 100, c.ScreenRightX - 240, 2},
      {1, "powerkick", 12, c.ScreenLeftX - 100, c.ScreenLeftX + 240, 1},
      {2, "powerpunch", std::nullopt, c.ScreenRightX + 100, c.ScreenRightX - 240, 1},
  };
  for (const auto& k : cases) {
    auto top = engine::display::Group::create();
    w.rt->stage().root()->insert(top);
    // A new effects object has all its slots free, so each case lands in slot 1 and the same
    // height can be expected every time.
    fight_effect one(w.ui);
    one.ShowTextEffect(k.side, k.kind, top, k.number);
    auto group = std::static_pointer_cast<d::Group>(top->children().back());
    EXPECT_EQ(group->numChildren(), k.pictures) << k.kind;
    EXPECT_DOUBLE_EQ(group->x, k.startX);
    EXPECT_DOUBLE_EQ(group->y, c.ScreenTopY + 200) << "slot 1";
    w.step(100);
    EXPECT_DOUBLE_EQ(group->x, k.endX);
    // 2200 ms after its start the text is back outside, 300 ms before its slot comes free.
    w.step(2100);
    EXPECT_DOUBLE_EQ(group->x, k.startX) << "back out after its hold";
  }
  // The digits of 12 stand over the text's right part, the 2 after the 1.
  auto top = engine::display::Group::create();
  fx.ShowTextEffect(1, "combo", top, 12);
  auto group = std::static_pointer_cast<d::Group>(top->children().back());
  EXPECT_DOUBLE_EQ(group->child(1)->x, -40);
  EXPECT_GT(group->child(2)->x, group->child(1)->x);
}

TEST(DamageNumbers, GrowToTheirDamagesScaleRiseAndGo) {
  struct Case {
    int damage;
    bool picture;
    double scale;
  };
  // The values sit on the edges of the steps: 200 grows to 2.5 but 199 to 2, and 45 to 1 but 44 to
  // 0.6. Picture mode takes three quarters of the scale, 2.5 times 0.75 being 1.875.
  const Case cases[] = {{200, false, 2.5}, {199, false, 2}, {100, false, 2}, {70, false, 1.5},
                        {45, false, 1},    {44, false, 0.6}, {200, true, 1.875}};
  for (const auto& k : cases) {
    EffectsWorld w;
    w.hub.gameOverTakingPicture = k.picture;
    fight_effect fx(w.ui);
    fx.NewFloatDamageText(0, 100, k.damage, w.layer);
    // at() throws when no number was made, which fails the case instead of reading past the end.
    auto n = fx.damageNumbers().at(0);
    EXPECT_DOUBLE_EQ(n->xScale, 0.01);
    EXPECT_EQ(n->alpha, 0);
    // The second child is the red text; it repeats the same digits as the one beneath it.
    auto red = std::static_pointer_cast<d::Text>(std::static_pointer_cast<d::Group>(n)->child(1));
    EXPECT_EQ(red->text(), std::to_string(k.damage));
    EXPECT_NEAR(red->fill.r, 245 / 255.0, 1e-9);
    // Half of the 1200 ms have passed: the number is at full size and has risen by 25, from 100 to
    // 75.
    w.step(600);
    EXPECT_NEAR(n->xScale, k.scale, 1e-9) << k.damage;
    EXPECT_NEAR(n->y, 75, 1e-9);
    EXPECT_DOUBLE_EQ(n->alpha, 1);
    w.step(600);
    EXPECT_FALSE(n->parent()) << "gone 1200 ms after it appeared";
  }
}

// A number starts at scale 0.01, so its place must be worked out from the size it will grow to.
// One asked for 5 inside the edge is moved until its distance from the centre is half the screen
// less its grown width.
TEST(DamageNumbers, StayOnScreenByTheirGrownWidth) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  const double half = w.c().ScreenHalfWidth;
  for (double x : {half - 5, -half + 5}) {
    fx.NewFloatDamageText(x, 0, 250, w.layer);
    auto n = fx.damageNumbers().back();
    // The width does not include the node's own scale, so it is multiplied by 2.5, the scale for a
    // damage of 250.
    const double grown = std::static_pointer_cast<d::Group>(n)->width() * 2.5;
    EXPECT_GT(grown, 100);
    EXPECT_NEAR(std::abs(n->x), half - grown, 1e-9) << "moved in by its width at 2.5, not at 0.01";
  }
  fx.NewFloatDamageText(0, 0, 250, w.layer);
  EXPECT_DOUBLE_EQ(fx.damageNumbers().back()->x, 0) << "a number well inside stays";
}

// StopFloatText and clean both do two things: they take the shown numbers off and refuse new ones.
// Reset lifts the refusal, so a new round has to call it before damage can be seen again.
TEST(DamageNumbers, AreBlockedFromTheFinalHitOrCleanUntilReset) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.NewFloatDamageText(0, 0, 50, w.layer);
  fx.StopFloatText();
  EXPECT_TRUE(fx.damageNumbers().empty()) << "the numbers shown go at once";
  EXPECT_EQ(w.layer->numChildren(), 0u);
  fx.NewFloatDamageText(0, 0, 50, w.layer);
  EXPECT_TRUE(fx.damageNumbers().empty());
  fx.Reset();
  fx.NewFloatDamageText(0, 0, 50, w.layer);
  EXPECT_EQ(fx.damageNumbers().size(), 1u);
  fx.clean();
  fx.NewFloatDamageText(0, 0, 50, w.layer);
  EXPECT_TRUE(fx.damageNumbers().empty()) << "clean blocks them too";
}

// A number that has run its course is shown again by a later hit: it must be a new number
// of the later digits in every respect, where and however it shows, frame after frame.
TEST(DamageNumbers, OneShownAgainIsANewNumberOfItsDigits) {
  struct Case {
    const char* what;
    int before, now;
    double x;
    bool picture;
    bool stoppedEarly;  // the earlier number was taken off before it had faded
  };
  const Case cases[] = {{"same digits", 50, 50, 0, false, false},
                        {"more digits", 7, 250, 0, false, false},
                        {"fewer digits", 199, 3, 0, false, false},
                        {"kept on screen at the right edge", 12, 250, 1e6, false, false},
                        {"kept on screen at the left edge", 250, 12, -1e6, false, false},
                        {"in picture mode", 45, 70, 30, true, false},
                        {"after one taken off early", 45, 70, 30, false, true}};
  // Exact equality is meant here, since both numbers should go through the same arithmetic. The
  // parents are different layers in different worlds, so the comparison is whether each has one.
  auto sameShow = [](const d::NodePtr& a, const d::NodePtr& b, const std::string& at) {
    EXPECT_EQ(a->x, b->x) << at;
    EXPECT_EQ(a->y, b->y) << at;
    EXPECT_EQ(a->xScale, b->xScale) << at;
    EXPECT_EQ(a->yScale, b->yScale) << at;
    EXPECT_EQ(a->alpha, b->alpha) << at;
    EXPECT_EQ(a->isVisible, b->isVisible) << at;
    EXPECT_EQ(bool(a->parent()), bool(b->parent())) << at;
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Two worlds run side by side: in one a number has already been shown, in the other none has.
    // What the second shows is the standard for the first, so no expected positions need to be
    // written down.
    EffectsWorld used, fresh;
    used.hub.gameOverTakingPicture = fresh.hub.gameOverTakingPicture = k.picture;
    fight_effect a(used.ui), b(fresh.ui);
    // The earlier number has another place and often other digits, so anything carried over from
    // it would show as a difference.
    a.NewFloatDamageText(-40, 10, k.before, used.layer);
    if (k.stoppedEarly) {
      used.step(300);
      a.StopFloatText();
      // StopFloatText also blocks new numbers, so without this Reset the number under test would
      // not appear at all.
      a.Reset();
    }
    // Longer than the 1200 ms a number lives, so the earlier one has left the list by itself where
    // it was not stopped.
    used.step(1300);
    ASSERT_TRUE(a.damageNumbers().empty());
    a.NewFloatDamageText(k.x, 100, k.now, used.layer);
    b.NewFloatDamageText(k.x, 100, k.now, fresh.layer);
    ASSERT_EQ(a.damageNumbers().size(), 1u) << "listed once";
    auto n = std::static_pointer_cast<d::Group>(a.damageNumbers()[0]);
    auto m = std::static_pointer_cast<d::Group>(b.damageNumbers()[0]);
    EXPECT_EQ(used.layer->numChildren(), fresh.layer->numChildren());
    ASSERT_EQ(n->numChildren(), m->numChildren());
    // The digits are drawn by more than one text, so each child is compared; one left with the
    // earlier digits or size would otherwise pass unseen.
    for (size_t i = 0; i < n->numChildren(); ++i) {
      auto tn = std::static_pointer_cast<d::Text>(n->child(i));
      auto tm = std::static_pointer_cast<d::Text>(m->child(i));
      EXPECT_EQ(tn->text(), std::to_string(k.now));
      EXPECT_EQ(tn->text(), tm->text());
      EXPECT_EQ(tn->options().fontSize, tm->options().fontSize);
      EXPECT_EQ(tn->width(), tm->width());
      EXPECT_EQ(tn->height(), tm->height());
      EXPECT_EQ(tn->fill.r, tm->fill.r);
      EXPECT_EQ(tn->fill.g, tm->fill.g);
      EXPECT_EQ(tn->fill.b, tm->fill.b);
    }
    EXPECT_EQ(n->width(), m->width());
    // The first comparison comes before any step, so the starting state counts too. The last, at
    // 1300 ms, falls after both have gone.
    for (int t = 0; t <= 1300; t += 50) {
      sameShow(n, m, std::to_string(t) + " ms");
      used.step(50);
      fresh.step(50);
    }
    EXPECT_FALSE(n->parent()) << "gone like the new one";
  }
}

TEST(WhiteFlash, RisesFallsAndIsReplacedAtOnce) {
  struct Case {
    std::optional<int64_t> in, out;
    std::optional<double> alpha;
    std::string color;
    bool picture;
    int64_t inMs, outMs;
    double peak;
    double red, green;
  };
  // The first row gives the defaults: 50 ms up, 100 ms down, full alpha, white. In the last row
  // picture mode lowers the peak to 0.1 although 1 was asked for.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "", false, 50, 100, 1, 1, 1},
      {50, 250, 0.2, "red", false, 50, 250, 0.2, 1, 0},
      {1, 600, 1, "", false, 1, 600, 1, 1, 1},
      {50, 250, 1, "", true, 50, 250, 0.1, 1, 1},
  };
  for (const auto& k : cases) {
    EffectsWorld w;
    w.hub.gameOverTakingPicture = k.picture;
    fight_effect fx(w.ui);
    fx.ShowWhiteFlash(std::nullopt, std::nullopt, k.in, k.out, w.layer, k.alpha, k.color);
    auto f = fx.flash();
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->x, w.c().ScreenCenterX);
    EXPECT_DOUBLE_EQ(f->width(), w.c().ScreenWidth);
    EXPECT_DOUBLE_EQ(f->fill.r, k.red);
    EXPECT_DOUBLE_EQ(f->fill.g, k.green);
    EXPECT_EQ(f->alpha, 0);
    // Stepping by exactly the rise lands on the peak, and stepping by the fall then lands on the
    // removal.
    w.step(k.inMs);
    EXPECT_NEAR(f->alpha, k.peak, 1e-9);
    w.step(k.outMs);
    EXPECT_FALSE(f->parent());
  }
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.ShowWhiteFlash(100, 200, 50, 250, w.layer);
  auto first = fx.flash();
  // 60 ms are past the peak at 50 ms, so the first flash is replaced while it is fading.
  w.step(60);
  fx.ShowWhiteFlash(std::nullopt, std::nullopt, 50, 250, w.layer);
  EXPECT_FALSE(first->parent()) << "the first flash goes at once";
  EXPECT_EQ(fx.flash()->alpha, 0) << "the new one starts from 0";
  EXPECT_EQ(w.layer->numChildren(), 1u);
}

// Starting sets the counter to 1. While it is below the duration a tick gives an offset; when it
// reaches the duration the tick restores and sets it to 0. Duration 3 thus gives offsets at 1 and
// 2 and the restore at 3, and duration 1 restores without having shaken.
TEST(ScreenShakeRecord, ShakesDurationMinusOneTicksThenRestores) {
  using S = ScreenShake::Step;
  struct Case {
    const char* what;
    std::function<void(fight_effect&)> act;
    std::vector<S> ticks;
    int counterAfter;
  };
  // A stop sets the counter to one less than the duration, so a running shake gets one more offset
  // and then its restore: 99999, then 100000. On a record that was never started this gives -2,
  // where a tick does nothing.
  const Case cases[] = {
      {"duration 1", [](fight_effect& f) { f.StartShakeEffect(1, 3, 7); }, {S::Restore, S::None}, 0},
      {"duration 3", [](fight_effect& f) { f.StartShakeEffect(3, 3, 7); }, {S::Offset, S::Offset, S::Restore, S::None}, 0},
      {"a stop with no shake ever started",
       [](fight_effect& f) { f.screenShake.counter = f.screenShake.duration - 1; }, {S::None}, -2},
      {"a stop after a finished shake",
       [](fight_effect& f) {
         f.StartShakeEffect(2, 3, 7);
         f.screenShake.advance();
         f.screenShake.advance();
         f.screenShake.counter = f.screenShake.duration - 1;
       },
       {S::Offset, S::Restore, S::None}, 0},
      {"an open-ended shake stopped",
       [](fight_effect& f) {
         f.StartShakeEffect(100000, 2, 5);
         for (int i = 0; i < 10; ++i) f.screenShake.advance();
         f.screenShake.counter = f.screenShake.duration - 1;
       },
       {S::Offset, S::Restore}, 0},
  };
  for (const auto& k : cases) {
    EffectsWorld w;
    fight_effect fx(w.ui);
    EXPECT_EQ(fx.screenShake.counter, -1);
    k.act(fx);
    std::vector<S> got;
    for (size_t i = 0; i < k.ticks.size(); ++i) got.push_back(fx.screenShake.advance());
    EXPECT_EQ(got, k.ticks) << k.what;
    EXPECT_EQ(fx.screenShake.counter, k.counterAfter) << k.what;
  }
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.StartShakeEffect(50, 7, 11);
  fx.screenShake.advance();
  // The second shake is shorter and weaker than the one it interrupts, yet it replaces all four
  // values; the stronger one is not kept.
  fx.StartShakeEffect(12, 3, 7);
  EXPECT_EQ(fx.screenShake.counter, 1) << "a new shake starts over";
  EXPECT_EQ(fx.screenShake.duration, 12);
  EXPECT_EQ(fx.screenShake.min, 3);
  EXPECT_EQ(fx.screenShake.max, 7);
}

TEST(ResetAndClean, ResetEmptiesSplashesTextsAndConfettiButLeavesFlashAndShake) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  fx.ShowWhiteFlash(std::nullopt, std::nullopt, 50, 250, w.layer);
  fx.StartShakeEffect(12, 3, 7);
  fx.ShowTextEffect(1, "amazing", w.layer);
  fx.ShowSplashEffect(0, 0, nullptr, false, 1, w.layer, 0, "", nullptr, false, false, false);
  fx.CreateConfettiHitEffect(0, 0, w.layer, false);
  // 20 ms leave the flash in the middle of its 50 ms rise, so the 30 ms after Reset end exactly on
  // the peak if the rise went on undisturbed.
  w.step(20);
  fx.Reset();
  EXPECT_TRUE(fx.splashList().empty());
  EXPECT_EQ(fx.busyTextSlots(1), 0);
  EXPECT_EQ(fx.confettiCount(), 0);
  EXPECT_EQ(fx.confettiCursor(), 1);
  EXPECT_TRUE(fx.flash() && fx.flash()->parent()) << "a running flash is left alone";
  EXPECT_EQ(fx.screenShake.counter, 1);
  w.step(30);
  EXPECT_DOUBLE_EQ(fx.flash()->alpha, 1) << "and goes on rising";
}

TEST(ResetAndClean, APotionCloudRemovedByResetNeverAppears) {
  EffectsWorld w;
  fight_effect fx(w.ui);
  weapon_data::WeaponRecord perfume;
  perfume.NAME = "Perfume";
  perfume.EFFECT = {"potion"};
  fx.ShowSplashEffect(0, 0, nullptr, false, 1, w.layer, 0, "", &perfume, false, false, false);
  auto cloud = std::static_pointer_cast<d::Group>(w.layer->child(0));
  // These handles do not keep the pictures alive, so they can tell later whether anything else
  // does.
  std::vector<d::NodeHandle> pictures;
  for (const auto& p : cloud->children()) pictures.push_back(p);
  // The test's own hold on the cloud must go too, or the pictures could not expire however well
  // Reset works.
  cloud.reset();
  w.step(30);  // the first picture has started
  fx.Reset();
  EXPECT_EQ(w.layer->numChildren(), 0u);
  // Long enough for the later pictures' turns to come up; a pending step that still held one would
  // keep its handle from expiring.
  w.step(400);
  for (const auto& h : pictures) EXPECT_TRUE(h.expired()) << "nothing keeps or starts a removed cloud";
  EXPECT_EQ(w.layer->numChildren(), 0u);
}

// Both objects put their work on the same timers and transitions, so a clean has to pick out its
// own. The fight's clean falls at 200 ms, while the fighter's aura exit, begun at 100 ms, and its
// star, begun at 0 ms, are both under way.
TEST(ResetAndClean, CleanStopsOnlyItsOwnObjectsWorkAndTheObjectGoesOn) {
  EffectsWorld w;
  fight_effect fight(w.ui), fighter(w.ui);
  auto front = engine::display::Group::create(), back = engine::display::Group::create();
  w.layer->insert(back);
  w.layer->insert(front);
  fighter.NewRageEffect(front, back);
  fighter.SetRageVisibility(true);
  fighter.SpecialMoveScreenEffect();
  w.step(100);
  fighter.SetRageVisibility(false, true);
  w.step(100);
  fight.clean();  // the fight's clean at a match start
  // This reaches 650 ms: the exit was over at 600 ms, while the star has until 2200 ms and must
  // still stand.
  w.step(450);
  EXPECT_FALSE(fighter.GetRageVisibility()) << "the fighter's aura exit ran to its end";
  EXPECT_DOUBLE_EQ(fighter.auraFront()->xScale, 1);
  EXPECT_DOUBLE_EQ(fighter.auraFront()->y, -150);
  ASSERT_TRUE(fighter.star());
  // At 2350 ms the star's time is up, so its removal was still scheduled after the other object's
  // clean.
  w.step(1700);
  EXPECT_FALSE(fighter.star()) << "the fighter's star was removed on time";

  // The cleaned object keeps working.
  fight.Reset();
  // Reset came first because clean blocks damage numbers; with it, flash and number work as on a
  // new object.
  fight.ShowWhiteFlash(std::nullopt, std::nullopt, 50, 100, w.layer);
  fight.NewFloatDamageText(0, 0, 30, w.layer);
  w.step(50);
  EXPECT_DOUBLE_EQ(fight.flash()->alpha, 1);
  EXPECT_EQ(fight.damageNumbers().size(), 1u);

  // Its own clean ends its star, flash and aura at once.
  fighter.SetRageVisibility(true);
  fighter.SpecialMoveScreenEffect();
  // No time passes between this and the checks, so star and aura must be gone by the clean itself
  // and not by a later step.
  fighter.clean();
  EXPECT_FALSE(fighter.star());
  EXPECT_FALSE(fighter.auraFront());
  EXPECT_EQ(front->numChildren(), 0u);
}

}  // namespace
