// Screenshots of every kind of thrown object in a duel on a software screen, with the real
// effects: in flight, in the frame it strikes, and a few frames after. Each shot lands in
// the test's folder and passes the layout check; what is meant to reach past the screen's
// edges is left out of it: objects flying in or out, a fighter knocked up into the air, the
// special move's star.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "effects/throwing_weapon.h"
#include "effects_duel.h"
#include "support/layout_check.h"

namespace {

using effectstest::EffectsDuelWorld;
using fightertest::Duel;
using FW_Constants::ATTACKS;
namespace d = engine::display;

fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}

struct Scenario {
  const char* name;
  const char* thrower;
  std::function<void(Duel&)> start;  // arms side 1 and scripts its move
  int flightTicks;                   // ticks after the first object appears for the flight shot
  double victimX = 260;              // the thrower stands at -380
};

void shot(EffectsDuelWorld& e, Duel& duel, const std::filesystem::path& dir, const std::string& name) {
  e.stage.render();
  ASSERT_TRUE(e.stage.captureScreen(dir / (name + ".png"))) << name;
  const auto& c = e.w.hub.constants;
  testsupport::LayoutRules rules;
  rules.contentArea = {c.ScreenLeftX, c.ScreenTopY, c.ScreenRightX, c.ScreenBottomY, true};
  auto spillOver = [&](const d::Node& n) {
    const d::Bounds b = n.contentBounds();
    if (b.xMin < c.ScreenLeftX || b.xMax > c.ScreenRightX || b.yMin < c.ScreenTopY || b.yMax > c.ScreenBottomY)
      rules.ignore.push_back(&n);
  };
  for (auto* weapons : {duel.weapons1.get(), duel.weapons2.get()})
    for (const auto& o : weapons->weapon) spillOver(*o->view);
  for (auto* p : {duel.p1.get(), duel.p2.get()})
    if (p->getY() < 0 || p->currentRule().isAir || p->currentRule().isHurt) spillOver(*p->texture);
  for (const auto& n : e.stage.root()->children())
    if (n->name == "star.png") rules.ignore.push_back(n.get());
  EXPECT_TRUE(testsupport::layoutFits(*e.stage.root(), rules)) << name;
}

Duel::Script onceAt(int action, int64_t at = 1) {
  return [action, at](int64_t t, const fighter::player&, const fighter::player&) {
    return t == at ? act(action) : fight::Command{};
  };
}

TEST(ThrownScreens, EveryKindInFlightAtItsStrikeAndAfter) {
  auto special = [](Duel& d) {
    d.p1->UpdateRage(FW_Constants::RAGE.MAX);
    d.p1->StartRageAnimation();
    d.script1 = onceAt(ATTACKS.SPECIAL);
  };
  auto weapon = [](int slot) {
    return [slot](Duel& d) {
      d.p1->UseAttachment(slot, "weapon");
      d.script1 = onceAt(ATTACKS.PUNCH);
    };
  };
  auto unique = [](Duel& d) { d.script1 = onceAt(ATTACKS.UNIQUE1); };
  const Scenario scenarios[] = {
      {"bottle", "DESMOND RIVERTON", weapon(1), 1},
      {"bowling_ball", "DESMOND RIVERTON", weapon(5), 1},
      {"fireball", "DESMOND RIVERTON", special, 2},
      {"hat", "VOLKARD", special, 2},
      {"eggs", "CAL BLOCKTON", special, 6},
      {"envelopes", "MADDOXA", special, 4},
      {"kids", "ZID CREWLINE", special, 16},
      {"safe", "BIG ROLO", special, 3},
      {"gift_box", "SANTA", special, 3},
      {"pixel_rain", "CAL BLOCKTON", unique, 12, -80},  // the rain falls 200 to 340 ahead
      {"glove", "BIG ROLO", unique, 1},
      {"sled", "SANTA", unique, 30},
  };
  const auto dir = testsupport::pictureDir();
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    EffectsDuelWorld e;
    e.addStreet();
    Duel duel(e.w, s.thrower, "TEDDY QUILL", -380, s.victimX);
    s.start(duel);
    ASSERT_TRUE(duel.runUntil([&] { return duel.weapons1->GetTotalWeaponInScreen() > 0; }, 300))
        << duel.p1->lastAnimationState;
    duel.run(s.flightTicks);
    shot(e, duel, dir, std::string(s.name) + "_1_flight");
    ASSERT_TRUE(duel.runUntil([&] { return !duel.thrownHits.empty(); }, 200));
    shot(e, duel, dir, std::string(s.name) + "_2_strike");
    duel.run(6);
    shot(e, duel, dir, std::string(s.name) + "_3_after");
  }
}

}  // namespace
