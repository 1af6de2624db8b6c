// The fighter's skeleton wrapper on the generated skeletons, in headless geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "fighter/character_data.h"
#include "spine-data/Code/FighterSkeleton.h"
#include "engine/skeleton/skeleton_json.h"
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

namespace {

// An attacker facing right at the hit frame of its jab, whose extended left hand is clear of
// its body and head.
struct AttackFixture : Fixture {
  std::unique_ptr<FighterSkeleton> a;
  double hx = 0, hy = 0;  // the left hand in the layer's coordinates
  SkipParts onlyLeftHand{false, true, true, true, true};
  void SetUp() override {
    a = make("ZORBO");
    a->group->x = 300;
    a->group->y = 385;
    ASSERT_EQ(a->init(), std::optional<bool>(true));
    bool hit = false;
    a->changeAnim("Punch-Light", {}, [&](int, const engine::skeleton::Event& e) { hit = hit || e.name == "hit"; });
    for (int i = 0; i < 30 && !hit; ++i) a->updateAnim();
    ASSERT_TRUE(hit);
    hx = a->getLeftHandPosition().x + a->group->x;
    hy = a->getLeftHandPosition().y + a->group->y;
  }
  CollisionBody boxAt(double x, double y, double width = 80, double height = 300) const {
    CollisionBody b;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    return b;
  }
};

}  // namespace

TEST_F(AttackFixture, HitPointLiesOnTheTargetsNearEdge) {
  const double tw = 80 + 50;  // head width plus the margin
  struct Case {
    const char* what;
    double boxX;
    int facing;
    bool bigHead;
    double expectX;
  };
  const double big = 80 * 2.7;  // no margin in big-head mode
  for (const Case& c : {
           Case{"facing right, hand inside", hx + 10, 0, false, hx + 10 - tw / 2},
           Case{"facing left, hand past the centre", hx - 10, 1, false, hx - 10 + tw / 2},
           Case{"facing left, hand before the centre", hx + 10, 1, false, hx + 10 + tw / 2},
           Case{"facing right, hand still outside", hx + 5 + tw / 2, 0, false, hx},
           Case{"facing left, hand still outside", hx - 5 - tw / 2, 1, false, hx},
           Case{"big head, facing right", hx + 10, 0, true, hx + 10 - big / 2},
       }) {
    hub.isBigHead = c.bigHead;
    const auto r = a->collision(boxAt(c.boxX, hy), c.facing, onlyLeftHand);
    EXPECT_TRUE(r.hit) << c.what;
    EXPECT_NEAR(r.x, c.expectX, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(r.y, hy) << c.what;
  }
  hub.isBigHead = false;
  // Flags: the axis that counts as touching takes the box's centre.
  const auto ix = a->collision(boxAt(hx + 10, hy + 20), 0, onlyLeftHand, true, false);
  EXPECT_TRUE(ix.hit);
  EXPECT_DOUBLE_EQ(ix.x, hx + 10);
  EXPECT_DOUBLE_EQ(ix.y, hy);
  const auto iy = a->collision(boxAt(hx + 10, hy + 20), 0, onlyLeftHand, false, true);
  EXPECT_DOUBLE_EQ(iy.y, hy + 20);
  // Far away on x, ignoreX still lands the blow.
  EXPECT_FALSE(a->collision(boxAt(hx + 400, hy), 0, onlyLeftHand).hit);
  EXPECT_TRUE(a->collision(boxAt(hx + 400, hy), 0, onlyLeftHand, true, false).hit);
}

TEST_F(AttackFixture, HeadLineAndSkippedParts) {
  // The point exactly on the line 40 above the centre is a head hit; just below it is not.
  EXPECT_TRUE(a->collision(boxAt(hx, hy + 40), 0, onlyLeftHand).headHit);
  EXPECT_FALSE(a->collision(boxAt(hx, hy + 39), 0, onlyLeftHand).headHit);
  // Every part left out: nothing lands, until a weapon is held.
  const SkipParts all{true, true, true, true, true};
  EXPECT_FALSE(a->collision(boxAt(hx, hy), 0, all).hit);
  const auto weapons = skeleton_contract::fighterContract("ZORBO", false).slotAttachments.at("l_weapon");
  a->UseAttachment(weapons.front());
  a->updateAnim();
  a->InitWeaponUpdate();
  ASSERT_TRUE(a->hasWeaponPicture());
  const auto w = a->GetWeaponDetail();
  const auto r = a->collision(boxAt(w.x + a->group->x, w.y + a->group->y), 0, all);
  EXPECT_TRUE(r.hit);
}

TEST_F(AttackFixture, ThrownObjectsHitTheBodyAndHeadOnly) {
  const std::string crewMove = character_data::SPECIAL_MOVE_NAME().at("ZID CREWLINE");
  auto square = [](double x, double y) {
    engine::display::Bounds b;
    b.add({x - 5, y - 5});
    b.add({x + 5, y + 5});
    return b;
  };
  const auto body = a->getBodyPosition();
  const double bx = body.x + a->group->x, by = body.y + a->group->y;
  struct Case {
    const char* what;
    double x, y;
    std::string owner;
    bool isIgnore, isHitted;
    bool hit;
    double expectX;
  };
  for (const Case& c : {
           Case{"a hand only", hx, hy, "", false, false, false, 0},
           Case{"a hand, by the group fighter's special move", hx, hy, crewMove, false, false, true, hx},
           Case{"the body", bx, by, "", false, false, true, bx},
           Case{"the body, ignored", bx, by, "", true, false, false, 0},
           Case{"the body, already hit", bx, by, "", false, true, false, 0},
           Case{"nothing", hx + 500, hy, crewMove, false, false, false, 0},
       }) {
    ThrownObjectProbe o;
    o.bounds = square(c.x, c.y);
    o.specialMoveOwner = c.owner;
    o.isIgnore = c.isIgnore;
    o.isHitted = c.isHitted;
    o.indexInArray = 7;
    o.y = c.y + 3;
    const auto r = a->weaponCollision(o);
    EXPECT_EQ(r.hit, c.hit) << c.what;
    EXPECT_FALSE(r.headHit) << c.what;
    if (c.hit) {
      EXPECT_NEAR(r.x, c.expectX, 1e-9) << c.what;
      EXPECT_DOUBLE_EQ(r.y, c.y + 3) << c.what;
      EXPECT_EQ(r.weaponIndexInArray, 7) << c.what;
    }
  }
  ThrownObjectProbe removed;  // a removed object has no bounds
  EXPECT_FALSE(a->weaponCollision(removed).hit);
}

TEST_F(Fixture, PartyHatIsTheWeaponPictureUntilTheNextAttachment) {
  auto s = make("ZORBO");
  ASSERT_EQ(s->init(), std::optional<bool>(true));
  const auto& hat = character_data::CHAR_PARTY_HAT_ATTACHMENT().at("ZORBO").hat;
  ASSERT_FALSE(hat.fileName.empty());
  s->UseAttachment(hat.fileName, hat.slotName);
  s->updateAnim();
  s->InitWeaponUpdate();
  ASSERT_TRUE(s->hasWeaponPicture());
  const auto onHead = s->GetWeaponDetail();
  EXPECT_LT(onHead.y, s->getBodyPosition().y);  // the hat sits above the body
  const auto weapons = skeleton_contract::fighterContract("ZORBO", false).slotAttachments.at("l_weapon");
  s->UseAttachment(weapons.front());
  EXPECT_EQ(s->pendingWeapon(), weapons.front());
  s->updateAnim();
  s->InitWeaponUpdate();
  EXPECT_GT(s->GetWeaponDetail().y, onHead.y);  // now the held weapon, lower down
}

// A jump is up for 19 frames, and an air attack asked for in its first 15 frames starts
// when the airborne animation ends: that animation must end in the window, and the attack
// must reach its blow before the landing.
TEST(FighterSkeletonTiming, JumpsLeaveRoomForAnAirAttack) {
  constexpr int kAirborneFrames = 19, kAirAttackWindow = 15;
  auto frames = [](double seconds) { return int(std::ceil(seconds * 30 - 1e-6)); };
  for (const auto& id : skeleton_contract::fighterSkeletonIds()) {
    auto load = engine::skeleton::readSkeletonFile(
        testsupport::resources() / skeleton_contract::skeletonPath(id, false), 0.35f);
    ASSERT_TRUE(load) << load.error;
    for (const char* jump : {"Jump", "Jump-Flip", "Jump-Flip-Backwards"}) {
      const int up = frames(load.data->findAnimation(jump)->duration);
      EXPECT_LE(up, kAirAttackWindow) << id << " " << jump;
      for (const char* attack : {"Punch-Air", "Kick-Air"}) {
        const auto* a = load.data->findAnimation(attack);
        ASSERT_FALSE(a->events.empty()) << id << " " << attack;
        EXPECT_LT(up + frames(a->events.front().time), kAirborneFrames) << id << " " << jump << " " << attack;
      }
    }
  }
}

// The throw's damage and landing effects come with "ground": the victim lies on the ground
// by then.
TEST_F(Fixture, ThrownVictimIsDownWhenItLands) {
  for (const char* state : {"Damage-Grapple1", "Damage-Grapple2", "Damage-JexO", "Damage-Hollis"}) {
    auto s = make("OLLIE PEMBERTON");
    ASSERT_EQ(s->init(), std::optional<bool>(true));
    bool landed = false;
    s->changeAnim(state, {}, [&](int, const engine::skeleton::Event& e) { landed = landed || e.name == "ground"; });
    for (int i = 0; i < 60 && !landed; ++i) s->updateAnim();
    ASSERT_TRUE(landed) << state;
    EXPECT_GT(s->getBodyPosition().y, -50) << state;  // y grows downwards from the feet's line
  }
}

// Two fighters on the ground never stand closer than the separation distance, so every
// blow tested by body parts must reach a victim there at its "hit" (the special move lands
// at a fixed point instead, and the throws count the x axis by distance).
TEST_F(Fixture, EveryBlowReachesTheNearestStandingVictim) {
  auto layer = engine::display::Group::create();
  auto v = make("TEDDY QUILL");
  ASSERT_EQ(v->init(), std::optional<bool>(true));
  v->setFlipX(false);
  v->updateAnim();
  // The attacker stands at x 0 facing right, the victim at the separation distance.
  const auto victim = v->getCollisionBody(FW_Constants::CHARACTER_WIDTH, v->group->y, layer);
  for (const auto& id : skeleton_contract::fighterSkeletonIds()) {
    auto a = make(id);
    a->group->x = 0;
    ASSERT_EQ(a->init(), std::optional<bool>(true));
    for (const auto& [state, events] : skeleton_contract::fighterContract(id, false).events) {
      const auto rule = character_rules::get_constraints(state);
      if (state == "Special-Attack" || rule.collisionBasedOnDistance) continue;
      int hits = 0;
      for (const auto& e : events)
        if (e.name == "hit") hits += int(e.ints.size());
      if (hits == 0) continue;
      const SkipParts skip{rule.skipBodyPart.LEFT_HAND.value_or(false), rule.skipBodyPart.RIGHT_HAND.value_or(false),
                           rule.skipBodyPart.LEFT_FOOT.value_or(false), rule.skipBodyPart.RIGHT_FOOT.value_or(false),
                           rule.skipBodyPart.HEAD.value_or(true)};
      int seen = 0, landed = 0;
      a->changeAnim(state, {}, [&](int, const engine::skeleton::Event& e) {
        if (e.name != "hit") return;
        ++seen;
        landed += a->collision(victim, 0, skip).hit;
      });
      for (int i = 0; i < 90 && seen < hits; ++i) a->updateAnim();
      EXPECT_EQ(seen, hits) << id << " " << state;
      EXPECT_EQ(landed, hits) << id << " " << state;
    }
  }
}
