// The duel on the real effects: a hit shows its spark, a full bar its aura, a special move
// its star and a charge its orbs; after each clean nothing of that owner stays live.
#include <gtest/gtest.h>

#include <functional>

#include "effects_duel.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"

namespace {

using effectstest::EffectsDuelWorld;
using fightertest::Duel;
using FW_Constants::ATTACKS;
namespace d = engine::display;

// Every node under root that `pick` accepts.
std::vector<d::NodePtr> find(const d::NodePtr& root, const std::function<bool(const d::Node&)>& pick) {
  // The walk takes root first, then goes down in child order, so root itself can match. The answer
  // is a snapshot: nodes shown or removed later need a new call, which is why the tests wrap it in
  // lambdas such as auras and orbs.
  std::vector<d::NodePtr> out;
  // A lambda cannot call itself by name, so it recurses through the std::function that holds it;
  // the capture by reference is what makes that variable reachable from inside.
  std::function<void(const d::NodePtr&)> walk = [&](const d::NodePtr& n) {
    if (pick(*n)) out.push_back(n);
    if (n->isGroup())
      for (const auto& c : std::static_pointer_cast<d::Group>(n)->children()) walk(c);
  };
  walk(root);
  return out;
}

bool isSequence(const d::Node& n, const std::string& name) {
  // The cast gives null for a node that is no sprite, so s has to be tested before its sequence is
  // read.
  auto s = dynamic_cast<const d::Sprite*>(&n);
  return s && s->sequence() == name;
}

fight::Command act(int action) {
  fight::Command c;
  c.action = action;
  return c;
}

TEST(DuelOnRealEffects, APunchShowsItsSparkOnTheAttacker) {
  EffectsDuelWorld e;
  Duel d(e.w, "ZORBO", "TEDDY QUILL", -90, 90);
  // The punch is asked for on tick 1 and nothing afterwards, so the check further down that the
  // spark is gone is not upset by a second punch.
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 1 ? act(ATTACKS.PUNCH) : fight::Command{};
  };
  bool sparkShown = false;
  for (int i = 0; i < 40 && !sparkShown; ++i) {
    d.tick();
    // A spark hangs in the group with alpha 0 until its delay has passed, so finding the node is
    // not enough: it must have some alpha and be playing.
    for (const auto& s : find(d.p1->texture, [](const d::Node& n) { return isSequence(n, "hitEffect"); }))
      sparkShown = sparkShown || (s->alpha > 0 && std::static_pointer_cast<d::Sprite>(s)->isPlaying());
  }
  EXPECT_TRUE(sparkShown) << "a playing, additive spark in the puncher's own group";
  d.run(30);
  EXPECT_TRUE(find(d.p1->texture, [](const d::Node& n) { return isSequence(n, "hitEffect"); }).empty())
      << "played once and gone";
}

TEST(DuelOnRealEffects, AFullBarShowsTheAuraAndTheSpecialMoveItsStar) {
  EffectsDuelWorld e;
  Duel d(e.w, "ZORBO", "TEDDY QUILL", -300, 200);
  // A hidden aura stays in the fighter's group, so isVisible is what tells a shown aura from one
  // that has merely been made.
  auto auras = [&] {
    return find(d.p1->texture, [](const d::Node& n) { return isSequence(n, "auraSequence") && n.isVisible; });
  };
  EXPECT_TRUE(auras().empty());
  d.p1->UpdateRage(FW_Constants::RAGE.MAX);
  d.p1->StartRageAnimation();
  EXPECT_EQ(auras().size(), 2u) << "front and back";
  EXPECT_TRUE(d.p1->GetRageVisibility());

  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t == 1 ? act(ATTACKS.SPECIAL) : fight::Command{};
  };
  // The search starts at the stage's root because the star does not hang in the fighter's own
  // group.
  auto stars = [&] { return find(e.stage.root(), [](const d::Node& n) { return n.name == "star.png"; }); };
  ASSERT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Special-Attack"; }, 300));
  EXPECT_EQ(stars().size(), 1u) << "the star stands over the whole screen";
  ASSERT_TRUE(d.runUntil([&] { return !d.p1->GetRageVisibility(); }, 300)) << "the aura's exit ends hidden";
  ASSERT_TRUE(d.runUntil([&] { return stars().empty(); }, 90)) << "the star goes after 2200 ms";
}

TEST(DuelOnRealEffects, AChargeGathersOrbs) {
  EffectsDuelWorld e;
  Duel d(e.w, "ZORBO", "TEDDY QUILL", -300, 300);
  d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
    return t <= 30 ? act(ATTACKS.PUNCHSTART) : fight::Command{};
  };
  // Orbs are known by their shape: a group of two children, the first a circle. The pool is made
  // whole with its unused orbs hidden, so without isVisible the count would be that of the pool.
  // The child count is tested before child(0) is read.
  auto orbs = [&] {
    return find(d.p1->texture, [](const d::Node& n) {
      auto g = dynamic_cast<const d::Group*>(&n);
      return g && n.isVisible && g->numChildren() == 2 && dynamic_cast<const d::Circle*>(g->child(0).get());
    });
  };
  d.run(25);
  EXPECT_EQ(d.p1->lastAnimationState, "Punch-Power");
  // The bound is loose on purpose: 25 frames less the first 8 give about 17 orbs.
  EXPECT_GE(orbs().size(), 10u) << "one orb a frame after the first 8 frames";
  d.run(40);
  EXPECT_TRUE(orbs().empty()) << "released into the punch, the orbs fly back and hide";
}

TEST(DuelOnRealEffects, AfterTheFightersCleanNothingOfTheirsStaysLive) {
  EffectsDuelWorld e;
  auto stars = [&] { return find(e.stage.root(), [](const d::Node& n) { return n.name == "star.png"; }); };
  {
    Duel d(e.w, "ZORBO", "TEDDY QUILL", -300, 200);
    d.p1->UpdateRage(FW_Constants::RAGE.MAX);
    d.p1->StartRageAnimation();
    d.script1 = [](int64_t t, const fighter::player&, const fighter::player&) {
      return t == 1 ? act(ATTACKS.SPECIAL) : fight::Command{};
    };
    // The second fighter asks for the charge on every tick, so its clean comes while the charge is
    // still wanted, not after a release has tidied up.
    d.script2 = [](int64_t, const fighter::player&, const fighter::player&) { return act(ATTACKS.PUNCHSTART); };
    ASSERT_TRUE(d.runUntil([&] { return d.p1->lastAnimationState == "Special-Attack"; }, 300));
    d.run(5);
    ASSERT_EQ(stars().size(), 1u);
    EXPECT_GT(e.w.transitions.activeCount(), 0u) << "the star pulses, the aura sinks";
    d.p1->clean();
    d.p2->clean();
    EXPECT_TRUE(stars().empty()) << "a fighter's clean takes its star off the screen at once";
  }
  // The duel is gone by now but its world lives on. 3000 ms is longer than the star's 2200 ms, so
  // a step left behind by a cleaned fighter would have come due here.
  e.w.runMs(3000);
  EXPECT_EQ(e.w.transitions.activeCount(), 0u) << "no transition of a cleaned fighter runs on";
  EXPECT_TRUE(stars().empty());
}

}  // namespace
