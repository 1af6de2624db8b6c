// The fighter's skeleton wrapper on the generated skeletons, in headless geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Globals.h"
#include "spine-data/Code/FighterSkeleton.h"
#include "spine-data/Code/skeleton_contract.h"
#include "support/test_support.h"

namespace {

struct Fixture : ::testing::Test {
  FW_Globals hub;
  std::unique_ptr<FighterSkeleton> make(const std::string& id, bool showcase = false) {
    FighterSkeleton::Env env{testsupport::resources(), nullptr, &hub};
    auto s = FighterSkeleton::create(id, {showcase}, env);
    EXPECT_TRUE(s) << id;
    return s;
  }
  static std::string current(const FighterSkeleton& s) {
    const auto* e = s.state().current(0);
    return e ? e->name() : "";
  }
};

}  // namespace

TEST_F(Fixture, NewWrapperStandsMirroredInIdle) {
  auto s = make("ZORBO");
  EXPECT_DOUBLE_EQ(s->group->x, 60);
  EXPECT_DOUBLE_EQ(s->group->y, 385);
  EXPECT_TRUE(s->getFlipX());
  EXPECT_EQ(current(*s), "Idle");
  EXPECT_TRUE(s->state().current(0)->loop);
  EXPECT_EQ(FighterSkeleton::create("", {}, {testsupport::resources(), nullptr, &hub}), nullptr);
  EXPECT_EQ(FighterSkeleton::create("NOBODY", {}, {testsupport::resources(), nullptr, &hub}), nullptr);
}

TEST_F(Fixture, MixTimesFollowTheTable) {
  struct Case {
    const char* from;
    const char* to;
    float mix;
  };
  for (const Case& c : {Case{"Idle", "Block", 0.1f}, Case{"Idle", "Punch-Light", 0.0f},
                        Case{"Duck-Punch-Power", "Duck-Punch", 0.0f}, Case{"Duck-Punch-Power", "Duck-Kick", 0.1f},
                        Case{"Punch-Power", "Punch-Heavy", 0.1f}}) {
    auto s = make("ZORBO");
    s->changeAnim(c.from);
    s->updateAnim();
    s->changeAnim(c.to);
    EXPECT_FLOAT_EQ(s->state().current(0)->mixDuration, c.mix) << c.from << " -> " << c.to;
  }
}

TEST_F(Fixture, ChainsQueueOnlyWhenAskedAndHoldOtherwise) {
  auto s = make("ZORBO");
  s->changeAnim("Damage-Air-Land", {}, {}, false);
  std::vector<std::string> seen;
  for (int i = 0; i < 90; ++i) {
    s->updateAnim();
    if (seen.empty() || seen.back() != current(*s)) seen.push_back(current(*s));
  }
  EXPECT_EQ(seen.front(), "Damage-Air-Land");
  EXPECT_EQ(seen.back(), "Idle");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Standup-Back"), seen.end());

  auto k = make("ZORBO");
  std::vector<std::string> completed;
  k->changeAnim("KO", [&](const std::string& a) { completed.push_back(a); });
  for (int i = 0; i < 90; ++i) k->updateAnim();
  EXPECT_EQ(current(*k), "KO");  // the loser stays down
  EXPECT_EQ(completed, (std::vector<std::string>{"KO"}));
}

TEST_F(Fixture, OneStepIsAFrameTimesSpeedTimesTimeScale) {
  auto s = make("ZORBO");
  s->changeAnim("Idle");
  hub.timeScale = 0.1;
  s->updateAnim();
  EXPECT_NEAR(s->state().current(0)->time, hub.animSpeed / 300.0, 1e-6);
}

TEST_F(Fixture, BodyBoxAndAttackReach) {
  auto a = make("ZORBO");
  auto v = make("TEDDY QUILL");
  ASSERT_EQ(a->init(), std::optional<bool>(true));
  ASSERT_EQ(v->init(), std::optional<bool>(true));
  auto layer = engine::display::Group::create();
  // Attacker on the left facing right; victim 160 to its right facing left.
  a->group->x = 300;
  a->setFlipX(true);
  v->group->x = 460;
  v->setFlipX(false);
  a->updateAnim();
  v->updateAnim();
  const auto box = v->getCollisionBody(v->group->x, v->group->y, layer);
  EXPECT_NEAR(box.width, 230 * 0.35, 0.01);
  EXPECT_GT(box.height, 300);
  EXPECT_EQ(box.layer, layer);

  // The punch lands at its hit event, and the point sits on the target's near edge.
  bool sawHit = false;
  CollisionResult atHit;
  a->changeAnim("Punch-Light", {}, [&](int, const engine::skeleton::Event& e) {
    if (e.name == "hit") sawHit = true;
  });
  for (int i = 0; i < 12 && !sawHit; ++i) {
    a->updateAnim();
    if (sawHit) atHit = a->collision(box, 0);
  }
  ASSERT_TRUE(sawHit);
  EXPECT_TRUE(atHit.hit);
  EXPECT_NEAR(atHit.x, box.x - (box.width + 50) / 2, 1e-9);
  // The same blow misses a victim far away.
  const auto far = v->getCollisionBody(v->group->x + 300, v->group->y, layer);
  EXPECT_FALSE(a->collision(far, 0).hit);
  // Big-head mode widens the target with the head scale and no margin.
  hub.isBigHead = true;
  EXPECT_TRUE(a->collision(box, 0).hit);
}

TEST_F(Fixture, StrideFollowsThePlantedFoot) {
  auto s = make("ZORBO");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  EXPECT_EQ(s->move_x(true), 30);
  EXPECT_EQ(s->move_x(), 30);
  s->changeAnim("Run");
  s->updateAnim();
  EXPECT_EQ(s->move_x(false), 0);  // first call after a reset only takes the reference
  double total = 0;
  int zeros = 0;
  for (int i = 0; i < 36; ++i) {
    s->updateAnim();
    const double d = s->move_x(false);
    EXPECT_LE(d, 50);
    total += d;
    zeros += d == 0;
  }
  EXPECT_GT(total / 36, 5);  // a run covers ground
  EXPECT_LT(zeros, 8);
  s->move_x_ended();
  EXPECT_EQ(s->move_x(false), 0);
}

// The fighter walks by the planted foot's slide, so a foot wrongly taken as planted shows
// as a stutter: strides must stay even, with one zero per half cycle where the feet swap,
// also in slow motion.
TEST_F(Fixture, WalkStridesAreSteady) {
  struct Case {
    const char* id;
    const char* state;
    double timeScale;
  };
  for (const Case& c : {Case{"ZORBO", "Run", 1}, Case{"SANTA", "Walk-Backwards", 1}, Case{"ZID CREWLINE", "Walk", 1},
                        Case{"VOLKARD", "Run", 0.1}, Case{"ZORBO", "Walk-Backwards", 0.1}}) {
    hub.timeScale = c.timeScale;
    auto s = make(c.id);
    ASSERT_EQ(s->init(), std::optional<bool>(true));
    s->changeAnim(c.state);
    const double cycle = s->skeleton().data().findAnimation(c.state)->duration;
    const int frames = int(std::lround(2 * cycle * 30 / c.timeScale));  // two cycles
    std::vector<double> strides;
    int zeros = 0;
    s->updateAnim();
    s->move_x(false);
    for (int i = 0; i < frames; ++i) {
      s->updateAnim();
      const double d = s->move_x(false);
      if (d == 0) ++zeros;
      else strides.push_back(d);
    }
    ASSERT_FALSE(strides.empty()) << c.state;
    std::vector<double> sorted = strides;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_LE(zeros, 5) << c.id << " " << c.state << " " << c.timeScale;  // four swaps in two cycles
    EXPECT_GE(zeros, 3) << c.id << " " << c.state << " " << c.timeScale;
    EXPECT_GT(sorted.front(), 0.75 * median) << c.id << " " << c.state << " " << c.timeScale;
    EXPECT_LT(sorted.back(), 1.25 * median) << c.id << " " << c.state << " " << c.timeScale;
    EXPECT_LE(sorted.back(), 50);
  }
}

TEST_F(Fixture, BigHeadGrowsAndShrinksFrameByFrame) {
  auto s = make("ZORBO");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  hub.isBigHead = true;
  s->SetBigger();
  std::vector<double> grow;
  for (int i = 0; i < 23; ++i) {
    s->updateAnim();
    grow.push_back(s->headScale());
  }
  const std::vector<double> expectedGrow = {1.15, 1.3, 1.45, 1.3, 1.15, 1, 1.15, 1.3, 1.45, 1.3, 1.15, 1,
                                            1,    1,   1,    1,   1,    2, 3,    2.75, 2.5, 2.6, 2.7};
  ASSERT_EQ(grow.size(), expectedGrow.size());
  for (size_t i = 0; i < grow.size(); ++i) EXPECT_NEAR(grow[i], expectedGrow[i], 1e-4) << "frame " << i + 1;
  EXPECT_EQ(s->bigHeadStep(), "");
  hub.isBigHead = false;
  s->SetBigger();
  std::vector<double> shrink;
  for (int i = 0; i < 8; ++i) {
    s->updateAnim();
    shrink.push_back(s->headScale());
  }
  const std::vector<double> expectedShrink = {2.3, 1.9, 1.5, 1.1, 0.9, 1, 1.1, 1};
  for (size_t i = 0; i < shrink.size(); ++i) EXPECT_NEAR(shrink[i], expectedShrink[i], 1e-4) << "frame " << i + 1;
  hub.isBigHead = true;
  s->SetBigger(false);
  EXPECT_NEAR(s->headScale(), 2.7, 1e-6);
  EXPECT_EQ(s->bigHeadMode(), 1);
}

// A re-init (skin change, end of a special move) runs SetBigger() again while the head
// grows; with the mode already matching, that must not disturb the frame table.
TEST_F(Fixture, BigHeadEffectIgnoresRepeatedRequests) {
  const std::vector<double> expectedGrow = {1.15, 1.3, 1.45, 1.3, 1.15, 1, 1.15, 1.3, 1.45, 1.3, 1.15, 1,
                                            1,    1,   1,    1,   1,    2, 3,    2.75, 2.5, 2.6, 2.7};
  for (const char* interference : {"SetBigger", "SetReInit"}) {
    hub.isBigHead = false;
    auto s = make("ZORBO");
    ASSERT_EQ(s->init(), std::optional<bool>(true));
    hub.isBigHead = true;
    s->SetBigger();
    for (size_t i = 0; i < expectedGrow.size(); ++i) {
      if (std::string(interference) == "SetBigger") s->SetBigger();
      else s->SetReInit();
      s->updateAnim();
      EXPECT_NEAR(s->headScale(), expectedGrow[i], 1e-4) << interference << " frame " << i + 1;
    }
    EXPECT_EQ(s->bigHeadStep(), "") << interference;
  }
  // Ending the effect at a match start leaves it idle at once, at the hub's size.
  auto s = make("ZORBO");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  s->SetBigger();
  s->updateAnim();
  hub.isBigHead = false;
  s->SetBigger(false);
  EXPECT_EQ(s->bigHeadStep(), "");
  EXPECT_EQ(s->bigHeadMode(), 0);
  EXPECT_NEAR(s->headScale(), 1, 1e-9);
}

TEST_F(Fixture, WeaponPictureAppearsAfterTheNextStep) {
  auto s = make("ZORBO");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  const auto names = skeleton_contract::fighterContract("ZORBO", false).slotAttachments.at("l_weapon");
  ASSERT_FALSE(names.empty());
  s->UseAttachment(names.front());
  EXPECT_EQ(s->pendingWeapon(), names.front());
  s->updateAnim();
  s->InitWeaponUpdate();
  EXPECT_TRUE(s->hasWeaponPicture());
  EXPECT_FALSE(s->pendingWeapon());
  const auto w = s->GetWeaponDetail();
  EXPECT_TRUE(w.x != 0 || w.y != 0);
  // Emptying the slot removes the picture; no weapon, zeros.
  s->UseAttachment("");
  s->updateAnim();
  EXPECT_FALSE(s->hasWeaponPicture());
  EXPECT_EQ(s->GetWeaponDetail().x, 0);
}

TEST_F(Fixture, SkinsSwapBodyPartsAndShowcaseFindsOnlyTheHead) {
  auto s = make("ZID CREWLINE");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  const auto before = s->SetSkin("Tallspin");
  EXPECT_NE(before.headY, 0);
  s->updateAnim();  // the requested re-init runs after the step
  EXPECT_TRUE(s->partsFound());
  EXPECT_EQ(s->bodyPartNames().head, character_rules::getBodyParts("ZID CREWLINE", "Tallspin")->head);

  auto showcase = make("SANTA", true);
  EXPECT_EQ(showcase->init(), std::nullopt);
  EXPECT_FALSE(showcase->partsFound());
}

TEST_F(Fixture, CleanLeavesNothingBehind) {
  auto parent = engine::display::Group::create();
  auto s = make("ZORBO");
  parent->insert(s->group);
  s->init();
  s->clean();
  EXPECT_EQ(parent->numChildren(), 0u);
  s->updateAnim();  // harmless after clean
  EXPECT_FALSE(s->partsFound());
}
