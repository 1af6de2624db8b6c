// How far each blow reaches in the duel: pressed once at an idle opponent, every blow the
// computer opponent uses lands at both ends of the distances it is pressed at, its travel
// never carries the attacker through the opponent, and the figure stays where the fighter
// stands once the move is over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/weapon_data.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "fighter/character_data.h"
#include "spine-data/Code/skeleton_contract.h"
#include "support/duel.h"
#include "support/test_support.h"

namespace {

using fightertest::Duel;
using fightertest::World;
using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

constexpr double kStage = 1176;  // from bound to bound

// One duel reused for many presses: building fighters is what costs.
struct Range {
  World w{3, testsupport::resources()};
  Duel d;
  bool attackerOnLeft;
  Range(const std::string& attacker, const std::string& victim, bool onLeft = true)
      : d(w, onLeft ? attacker : victim, onLeft ? victim : attacker, -300, 300), attackerOnLeft(onLeft) {
    (onLeft ? d.info1 : d.info2) = fighter::InputInfo{"control", false, std::nullopt};
  }
  fighter::player& attacker() { return attackerOnLeft ? *d.p1 : *d.p2; }
  fighter::player& victim() { return attackerOnLeft ? *d.p2 : *d.p1; }

  struct Trial {
    bool landed = false;
    std::string state;       // the attacker's state when the first blow landed
    bool passed = false;     // the attacker stood on the victim's far side at some step
    double stepBack = 0;     // the attacker's largest step away from the victim in one frame of the move
    double figureShift = 0;  // how far the figure moved against the fighter over the move
  };

  // Both fighters stand `gap` apart and idle; the attacker runs toward the victim for
  // `runTicks` first when asked (pressing at the first step within `gap` after that), then
  // presses `action` once, armed with `slot` when above 0.
  Trial press(int action, double gap, int slot = 0, int runTicks = 0) {
    const double start = gap + (runTicks > 0 ? 90 : 0);
    const double ax = attackerOnLeft ? -start / 2 : start / 2, vx = -ax;
    for (auto* p : {d.p1.get(), d.p2.get()}) {
      p->Reset(p == d.p1.get() ? FW_Constants::IS_FACING_RIGHT : FW_Constants::IS_FACING_LEFT);
      const double px = p == &attacker() ? ax : vx;
      p->SetPosition(px, World::kGround);
      p->SetBasePosition(px, World::kGround);
    }
    d.run(2);
    if (slot > 0) attacker().UseAttachment(slot, "weapon");
    d.hits = 0;
    d.results.clear();
    const double side = attackerOnLeft ? -1 : 1;
    auto figureOffset = [&] { return attacker().getCollisionBody().x - attacker().getX(); };
    const double before = figureOffset();
    bool pressed = false;
    std::string moveState;  // what the press started
    int ran = 0;
    Duel::Script script = [&](int64_t, const fighter::player& self, const fighter::player& other) {
      fight::Command c;
      if (pressed) return c;
      if (ran < runTicks || (runTicks > 0 && std::abs(self.getX() - other.getX()) > gap)) {
        c.dpad[attackerOnLeft ? MOVES.RIGHT : MOVES.LEFT] = true;
        ++ran;
        return c;
      }
      c.action = action;
      pressed = true;
      return c;
    };
    (attackerOnLeft ? d.script1 : d.script2) = script;
    Trial t;
    for (int i = 0; i < 150 && !(pressed && t.landed && attacker().lastAnimationState == "Idle"); ++i) {
      const double was = attacker().getX();
      const std::string stateWas = attacker().lastAnimationState;
      d.tick();
      if (pressed && moveState.empty()) moveState = attacker().lastAnimationState;
      if (stateWas == moveState && attacker().lastAnimationState == moveState)
        t.stepBack = std::max(t.stepBack, (attacker().getX() - was) * side);
      if (d.hits > 0 && !t.landed) {
        t.landed = true;
        t.state = attacker().lastAnimationState;
      }
      const bool onItsSide = (victim().getX() - attacker().getX()) * side < 0;
      if (!onItsSide) t.passed = true;
    }
    // Back to the guard, wherever the move ended.
    (attackerOnLeft ? d.script1 : d.script2) = nullptr;
    d.runUntil([&] { return attacker().lastAnimationState == "Idle"; }, 120);
    t.figureShift = figureOffset() - before;
    d.runUntil([&] { return victim().lastAnimationState == "Idle"; }, 300);
    return t;
  }
};

int swungSlot(const std::string& id) {
  const auto list = weapon_data::getWeaponsForChar(id);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->HIT_COUNT) return int(i) + 1;
  return 0;
}

struct Blow {
  const char* what;
  int action;
  std::string state;  // what the fighter plays for it
  double nearGap, farGap;
  bool swung = false;
  int runTicks = 0;
};

// The bands the computer presses each blow in (its distance tests), at the step below each
// open end; the near end is where two grounded fighters stand closest.
std::vector<Blow> ordinaryBlows() {
  const double close = FW_Constants::CHARACTER_WIDTH;
  return {
      {"short kick", ATTACKS.KICK, "Kick-Light", close, 224},
      {"short low kick", ATTACKS.KICKLOW, "Kick-Low", close, 224},
      {"short high kick", ATTACKS.KICKHIGH, "Kick-High", close, 224},
      {"short low punch", ATTACKS.PUNCHLOW, "Punch-Low", close, 224},
      {"short high punch", ATTACKS.PUNCHHIGH, "Punch-High", close, 224},
      {"charge release, punch", ATTACKS.PUNCHHEAVY, "Punch-Heavy", close, 224},
      {"charge release, kick", ATTACKS.KICKHEAVY, "Kick-Heavy", close, 224},
      {"running punch", ATTACKS.PUNCHHIGH, "Punch-Run", close, 225, false, 6},
      {"medium punch", ATTACKS.PUNCH, "Punch-Light", close, 294},
      {"medium kick", ATTACKS.KICK, "Kick-Light", close, 294},
      {"swing", ATTACKS.PUNCH, "Swing", close, 374, true},
      {"punch combination", ATTACKS.PUNCH_COMBO, "Combo-Punch", 376, 459},
      {"karate combination", ATTACKS.KARATE_COMBO, "Combo-Karate", 376, 459},
  };
}

// The unique moves struck with the body that the computer tries (farther than 295, up to the
// move's own window, the whole stage for the widest).
std::vector<Blow> uniqueBlows(const std::string& id) {
  std::vector<Blow> out;
  for (const auto& [key, move] : character_data::getUniqueMovesForChar(id)) {
    if (!move.DISTANCE || !character_rules::get_constraints(key).hitAnimationProperty) continue;
    const double max = move.DISTANCE->MAX == 0 ? kStage : std::min<double>(move.DISTANCE->MAX - 1, kStage);
    if (max <= 296) continue;  // never tried: the attempt needs more than 295
    out.push_back({"unique move", move.ACTION, key, 296, max});
  }
  return out;
}

std::string victimFor(const std::string& id) { return id == "TEDDY QUILL" ? "ZORBO" : "TEDDY QUILL"; }

class EveryFighter : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryFighter, BlowsLandAtBothEndsOfTheirBandsAndTheFigureStaysOnTheFighter) {
  const std::string id = GetParam();
  Range r(id, victimFor(id));
  auto blows = ordinaryBlows();
  for (const auto& b : uniqueBlows(id)) blows.push_back(b);
  const int slot = swungSlot(id);
  ASSERT_GT(slot, 0) << id << " has a swung weapon";
  for (const auto& b : blows) {
    for (double gap : {b.nearGap, b.farGap}) {
      const auto t = r.press(b.action, gap, b.swung ? slot : 0, b.runTicks);
      EXPECT_TRUE(t.landed) << id << ", " << b.what << " at " << gap;
      if (t.landed) {
        EXPECT_EQ(t.state, b.state) << id << ", " << b.what << " at " << gap;
      }
      EXPECT_FALSE(t.passed) << id << ", " << b.what << " at " << gap << " carried it through";
      EXPECT_NEAR(t.figureShift, 0, 12) << id << ", " << b.what << " at " << gap << ": the figure left its fighter";
      // A wall recoil pushes back at most 25 a frame; a travel undone at the move's end
      // would jump back by all of it.
      EXPECT_LE(t.stepBack, 25) << id << ", " << b.what << " at " << gap << ": the travel snapped back";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reach, EveryFighter, ::testing::ValuesIn(skeleton_contract::fighterSkeletonIds()),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (auto& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// OLLIE PEMBERTON is never pushed apart by the other fighter's step; the travel still stops
// at him, from either side.
TEST(Reach, TravelStopsAtAnOpponentNothingSeparatesFrom) {
  for (bool onLeft : {true, false}) {
    Range r("ZORBO", "OLLIE PEMBERTON", onLeft);
    struct Case {
      int action;
      double gap;
    };
    for (const Case c : {Case{ATTACKS.PUNCH_COMBO, 170}, Case{ATTACKS.KICK, 170}, Case{ATTACKS.UNIQUE1, 300},
                         Case{ATTACKS.PUNCH, 170}}) {
      const auto t = r.press(c.action, c.gap);
      EXPECT_TRUE(t.landed) << c.action << (onLeft ? " from the left" : " from the right");
      EXPECT_FALSE(t.passed) << c.action << (onLeft ? " from the left" : " from the right");
      EXPECT_GE(std::abs(r.attacker().getX() - r.victim().getX()), FW_Constants::CHARACTER_WIDTH - 1e-9);
    }
  }
}

}  // namespace

namespace {

// Screenshots of two blows carried by their travel, from the press to the guard after it:
// the series lands in the test's picture folder. The figure is drawn where the fighter stands.
TEST(ReachScreens, TravelCarriesTheFigureToItsBlow) {
  namespace display = engine::display;
  display::Stage stage(display::createSurfaceRenderer(960, 640), testsupport::resources());
  auto floor = display::Rect::create(960, 40);
  floor->x = 480;
  floor->y = 560;
  floor->setFillColor(0.3, 0.3, 0.35);
  stage.root()->insert(floor);
  const auto dir = testsupport::pictureDir();
  struct Case {
    const char* name;
    int action;
    double gap;
  };
  for (const Case c : {Case{"kick", ATTACKS.KICK, 290}, Case{"combination", ATTACKS.PUNCH_COMBO, 450}}) {
    World w(3, testsupport::resources());
    w.textures = &stage.textures();
    stage.root()->insert(w.layer);
    w.layer->x = 480;
    w.layer->y = 540;
    Duel d(w, "ZORBO", "TEDDY QUILL", -c.gap / 2, c.gap / 2);
    d.script1 = [&c](int64_t t, const fighter::player&, const fighter::player&) {
      fight::Command command;
      if (t == 2) command.action = c.action;
      return command;
    };
    for (int frame = 0; frame < 39; ++frame) {
      d.tick();
      if (frame % 3 != 0) continue;
      char name[64];
      std::snprintf(name, sizeof name, "%s_%02d.png", c.name, frame);
      stage.render();
      ASSERT_TRUE(stage.captureScreen(dir / name));
      // The attacker's body box follows its place, mid-move and after it.
      EXPECT_NEAR(d.p1->getCollisionBody().x - d.p1->getX(), 0, 60) << c.name << " " << frame;
    }
    EXPECT_GT(d.hits, 0) << c.name;
    w.layer->removeSelf();
  }
}

}  // namespace
