// A blow as the fight takes it: the damage rounded up from the queue, three rage points per
// point for the attacker, the hit texts, a throw paid at the landing and its effects the tick
// after, the rage gate and the full bar, and the stage shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "controls/overlay_game_control.h"
#include "effects/fight_effect.h"
#include "fight_fixture.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// These tests drive a live fight through its own entry points and check the numbers and texts that
// come out. The fixture brings match 3 to play with both sides standing still, so health and rage
// change only by what a test does or by the ticks it runs. Some tests hand a built hit result
// straight to the hit handler, which reads the damage already queued on the victim. Others run
// fight ticks or single shake steps and compare the state before and after.
struct HitWorld : ::testing::Test {
  FightWorld w;
  fight::game* g = nullptr;
  std::vector<std::string> texts;
  void SetUp() override {
    g = &w.start("ZORBO", 3, kAllTutorials, 0, "TEDDY QUILL");
    g->commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    // A fatal failure here also keeps the test body from running, so no test works on a match that
    // never reached play.
    ASSERT_TRUE(w.toPlay());
    // Hooked up only once play has begun, so texts traced on the way there are not collected. The
    // prefix "text " is five characters long, so "text combo" is stored as "combo".
    g->traceStep = [this](const char* s) {
      const std::string step(s);
      if (step.rfind("text ", 0) == 0) texts.push_back(step.substr(5));
    };
  }
  // A plain hit on side 2, placed 200 above its position. The flags stay at their defaults, and a
  // test sets just the ones it is about.
  fighter::HitResult blow() {
    fighter::HitResult r;
    r.hit = true;
    r.x = g->players[2]->x;
    r.y = g->players[2]->getY() - 200;
    return r;
  }
};

TEST_F(HitWorld, AQueuedTwelvePointThreeCostsThirteenAndGivesThirtyNineRage) {
  // Marks the first-hit text as already shown, so this blow counts as an ordinary one.
  g->firstHitShown = true;
  // Damage must be queued before the hit is reported: 12.3 rounds up to 13, and 13 x 3 gives the
  // 39 rage. No tick runs in this test, so decay cannot blur the figure.
  g->players[2]->queue_damage(12.3);
  g->OnHitResult(blow(), 2);
  EXPECT_DOUBLE_EQ(g->players[2]->health, HEALTH.MAX * opponentBonus(3).HEALTH_MULTIPLE - 13);
  EXPECT_DOUBLE_EQ(g->players[1]->rage, 39);
  ASSERT_TRUE(g->lastHitPoint.has_value());
  // The hit point is kept shifted by 480 and 320 from the coordinates the blow was given in.
  EXPECT_DOUBLE_EQ(g->lastHitPoint->x, blow().x + 480);
  EXPECT_DOUBLE_EQ(g->lastHitPoint->y, blow().y + 320);
  // A special move's blow takes health and gives no rage.
  auto special = blow();
  special.specialMoveOwner = "whatever the move is called";
  g->players[2]->queue_damage(40);
  g->OnHitResult(special, 2);
  EXPECT_DOUBLE_EQ(g->players[1]->rage, 39);
  // A blow that finishes the victim marks the attacker.
  g->players[2]->queue_damage(5000);
  // The 5000 queued is far more than the health left, which must stop at exactly 0 and not go
  // negative.
  g->OnHitResult(blow(), 2);
  EXPECT_EQ(g->players[2]->health, 0);
  EXPECT_TRUE(g->players[1]->isOpponentHealthFinish);
}

TEST_F(HitWorld, HitTextsOnTheAttackersSide) {
  struct Case {
    const char* what;
    int inRow, combo;
    bool critical, counter, headHit;
    const char* state;
    std::vector<std::string> expected;
  };
  // The order of the rows matters: the first uses up the first-hit text, so the identical second
  // row expects nothing. The run texts come at exactly 7 and 14, not from there on, and the combo
  // text at 3 and 6 but not 4.
  const std::vector<Case> cases{
      {"the first blow of the visit", 1, 0, false, false, false, "Punch-Light", {"firsthit"}},
      {"a plain blow", 1, 0, false, false, false, "Punch-Light", {}},
      {"seven in a row", 7, 0, false, false, false, "Punch-Light", {"amazing"}},
      {"eight in a row", 8, 0, false, false, false, "Punch-Light", {}},
      {"fourteen in a row", 14, 0, false, false, false, "Punch-Light", {"psycho"}},
      {"fifteen in a row", 15, 0, false, false, false, "Punch-Light", {}},
      {"a critical counter", 1, 0, true, true, false, "Punch-Light", {"critical", "counter"}},
      {"to the head", 1, 0, false, false, true, "Punch-Light", {"headhit"}},
      {"a combination of three", 1, 3, false, false, false, "Punch-Light", {"combo"}},
      {"of six", 1, 6, false, false, false, "Punch-Light", {"combo"}},
      {"of four", 1, 4, false, false, false, "Punch-Light", {}},
      {"a heavy kick", 1, 0, false, false, false, "Kick-Heavy", {"powerkick"}},
      {"a heavy punch", 1, 0, false, false, false, "Punch-Heavy", {"powerpunch"}},
  };
  for (const auto& c : cases) {
    // Taken by reference so the edits reach the fighter's own memory. Passing false ends the run
    // left by the previous row, then the loop counts up to this row's value.
    auto& memory = g->players[1]->fightMemory();
    memory.AddAttackInRow(false);
    for (int i = 0; i < c.inRow; ++i) memory.AddAttackInRow(true);
    memory.AddCombo(false);
    for (int i = 0; i < c.combo; ++i) memory.AddCombo(true);
    g->players[1]->lastAnimationState = c.state;
    auto r = blow();
    r.isCritical = c.critical;
    r.isCounter = c.counter;
    r.isHeadHit = c.headHit;
    texts.clear();
    g->OnHitResult(r, 2);
    EXPECT_EQ(texts, c.expected) << c.what;
  }
}

TEST_F(HitWorld, AThrowPaysAtTheLandingAndShakesTheTickAfter) {
  fighttest::place(*g, -60, 100);
  // Block just released, then Punch at throwing distance: the grab.
  int ticks = 0;
  // Punch is given on the first tick only, so a single grab is made. The lambda holds ticks by
  // reference, so the fight must not tick after this test body ends.
  g->commandSources[1] = [&](fight::game&, int) {
    fight::SideCommand c{fight::Command{}, fighter::InputInfo{"control", true, std::nullopt}};
    if (ticks++ == 0) c.command.action = ATTACKS.PUNCH;
    return c;
  };
  const double before = g->players[2]->health;
  g->FightTick();
  EXPECT_EQ(g->players[1]->lastAnimationState, "Grapple1");
  // Nothing is paid before the landing: no damage, no rage.
  ASSERT_TRUE(w.until([&] { return g->players[2]->hitGroundCounter.has_value(); }, 120));
  EXPECT_DOUBLE_EQ(g->players[2]->health, before - 80);
  // The throw costs 80, and 80 x 3 is 240. Had the decay run after the hits in the same tick, 239
  // would be left.
  EXPECT_DOUBLE_EQ(g->players[1]->rage, 240) << "three a point, at the landing (the decay came before the hits)";
  EXPECT_EQ(*g->players[2]->hitGroundCounter, 0) << "the effects wait for the next tick";
  auto fx = g->effect();
  ASSERT_NE(fx, nullptr);
  EXPECT_LE(fx->screenShake.counter, 0);
  w.frames();
  EXPECT_EQ(*g->players[2]->hitGroundCounter, 1) << "once per landing";
  EXPECT_EQ(fx->screenShake.duration, 12);
  EXPECT_GE(fx->screenShake.counter, 1);
  EXPECT_EQ(fx->dust().size(), 1u);
}

TEST_F(HitWorld, RageGainsWaitForTheShopTutorialLossesAlwaysPass) {
  struct Case {
    int tutorialsDone;
    double delta;
    double from, expected;
  };
  // Gains are dropped with 0 or 1 tutorials done and count from 2 on, while a loss of 10 takes 50
  // to 40 even with none done. The last two rows overshoot both ends to check the clamping.
  const std::vector<Case> cases{
      {0, 30, 0, 0},    {1, 30, 0, 0},      {2, 30, 0, 30},     {3, 30, 0, 30},
      {0, -10, 50, 40}, {3, -10, 50, 40},   {3, 5000, 0, RAGE.MAX}, {3, -5000, 200, RAGE.MIN},
  };
  for (const auto& c : cases) {
    w.hub->saveFile.lastTutorialIndex = c.tutorialsDone;
    // Written straight to the field, so the starting value does not pass through the gate being
    // tested.
    g->players[2]->rage = c.from;
    g->UpdatePlayerRage(2, c.delta);
    EXPECT_DOUBLE_EQ(g->players[2]->rage, c.expected) << c.tutorialsDone << " " << c.delta;
  }
}

TEST_F(HitWorld, AFullBarShowsTheSpecialButtonOnceAndNeverDecays) {
  auto pad = g->controls();
  ASSERT_NE(pad, nullptr);
  EXPECT_FALSE(pad->IsSpecialMoveEnable());
  // Goes through the update call because the button and the aura are expected to follow from it.
  g->UpdatePlayerRage(1, RAGE.MAX);
  EXPECT_TRUE(pad->IsSpecialMoveEnable());
  EXPECT_TRUE(g->players[1]->GetRageVisibility()) << "the rage aura";
  for (int i = 0; i < 30; ++i) g->FightTick();
  EXPECT_DOUBLE_EQ(g->players[1]->rage, RAGE.MAX) << "a full bar stays full";
  // One point below full: a point a tick.
  g->players[2]->rage = RAGE.MAX - 1;
  g->FightTick();
  EXPECT_DOUBLE_EQ(g->players[2]->rage, RAGE.MAX - 2);
}

TEST_F(HitWorld, ShakesOffsetTheStageAndPutItBack) {
  auto fx = g->effect();
  ASSERT_NE(fx, nullptr);
  // The resting pivots are read before any shake, and every offset below is measured from them, so
  // an offset that piled up from step to step would leave its range.
  const double floorX = g->floorContainer.pivot->x, floorY = g->floorContainer.pivot->y;
  const double backX = g->backgroundContainer.pivot->x;
  struct Case {
    int duration;
    double min, max;
  };
  for (const Case c : {Case{12, 3, 7}, Case{5, 2, 5}, Case{50, 7, 11}}) {
    fx->StartShakeEffect(c.duration, c.min, c.max);
    int offsets = 0;
    // A shake of N steps moves the stage for N - 1 of them: a duration of 12 gives 11 offsets, and
    // the 12th step restores the pivots.
    for (int i = 1; i < c.duration; ++i) {
      g->ShakeStep();
      ++offsets;
      const double dx = g->floorContainer.pivot->x - floorX, dy = g->floorContainer.pivot->y - floorY;
      EXPECT_GE(std::abs(dx), c.min);
      EXPECT_LE(std::abs(dx), c.max);
      EXPECT_GE(std::abs(dy), c.min);
      EXPECT_LE(std::abs(dy), c.max);
      // The background follows the floor's own offset instead of drawing another: a floor shift of
      // 6 moves it by 2.
      EXPECT_NEAR(g->backgroundContainer.pivot->x - backX, dx / 3, 1e-9) << "the far background a third as much";
    }
    EXPECT_EQ(offsets, c.duration - 1);
    g->ShakeStep();  // the N-th: put back
    EXPECT_DOUBLE_EQ(g->floorContainer.pivot->x, floorX);
    EXPECT_DOUBLE_EQ(g->floorContainer.pivot->y, floorY);
    EXPECT_FALSE(g->floorContainer.startX.has_value());
    g->ShakeStep();
    EXPECT_DOUBLE_EQ(g->floorContainer.pivot->x, floorX) << "idle after";
  }
  // A landing's shake does not start over a running long one; a "stop" ends it next tick.
  fx->StartShakeEffect(100000, 2, 5);
  g->ShakeStep();
  // Imitates a landing whose effects are due on the next tick. Its own shake would set the
  // duration to 12, so a duration still at 100000 shows that it gave way.
  g->players[1]->hitGroundCounter = 0;
  g->FightTick();
  EXPECT_EQ(fx->screenShake.duration, 100000);
  // Moves the long shake to the end of its run, so two steps are enough to bring the floor back to
  // rest.
  fx->screenShake.counter = fx->screenShake.duration - 1;
  g->ShakeStep();
  g->ShakeStep();
  EXPECT_DOUBLE_EQ(g->floorContainer.pivot->x, floorX);
}

}  // namespace
