// Hit tests and damage: the damage of one blow, which blows count, blocks, counters,
// multipliers, the final blow, wall recoil, the tutorial rules and thrown objects.
#include <gtest/gtest.h>

#include "support/world.h"

namespace {

using fightertest::World;
using fighter::HitResult;
using fighter::player;

// Checks the damage formula alone, with no hit test, so the head, counter and critical flags are
// given and not drawn. A base value takes the place of the state's table damage, which is how an
// "Idle" fighter yields damage for a thrown weapon.
TEST(ComputeDamage, TableBonusesCriticalsAndBlocks) {
  World w;
  auto p = w.make("ZORBO", 1, 0);
  auto brick = w.make("BRICK TALLOWAY", 1, 0);
  struct Case {
    const char* name;
    player* who;
    const char* state;
    bool blocked;
    int combo;
    bool head, counter, critical;
    std::optional<double> base;
    double expected;
  };
  // Head and counter together add 20: 35 + 20 = 55. A critical multiplies by 1.5 and rounds up,
  // 82.5 to 83. A block leaves 30% and comes after that rounding: 35 x 1.5 = 52.5, rounded to 53,
  // x 0.3 = 15.9. Specials and throws ignore the block.
  const Case cases[] = {
      {"light punch", p.get(), "Punch-Light", false, 0, false, false, false, {}, 35},
      {"head counter", p.get(), "Punch-Light", false, 0, true, true, false, {}, 55},
      {"head counter critical", p.get(), "Punch-Light", false, 0, true, true, true, {}, 83},
      {"blocked heavy kick", p.get(), "Kick-Heavy", true, 0, false, false, false, {}, 18},
      {"blocked critical punch", p.get(), "Punch-Light", true, 0, false, false, true, {}, 15.9},
      {"combo first hit", p.get(), "Combo-Punch", false, 1, false, false, false, {}, 10},
      {"combo last hit", p.get(), "Combo-Punch", false, 3, false, false, false, {}, 30},
      {"karate last hit", p.get(), "Combo-Karate", false, 3, false, false, false, {}, 40},
      {"special", p.get(), "Special-Attack", true, 0, false, false, false, {}, 200},
      {"brick's special", brick.get(), "Special-Attack", false, 0, false, false, false, {}, 250},
      {"throw is never reduced", p.get(), "Grapple1", true, 0, false, false, false, {}, 80},
      {"blocked thrown bat, exactly", p.get(), "Idle", true, 0, false, false, false, 90, 27},
      {"blocked thrown nuke, exactly", p.get(), "Idle", true, 0, false, false, false, 170, 51},
      {"state without damage", p.get(), "Block", false, 0, false, false, false, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.who->ComputeDamage(c.state, false, c.blocked, c.combo, c.head, c.counter, c.critical, c.base),
              c.expected)
        << c.name;
  p->UseAttachment(2, "weapon");  // the bat: category 2, three swings
  EXPECT_EQ(p->ComputeDamage("Swing", false, false, 0, false, false, false), 60);
}

// Side 1 is the human and side 2 the computer, 180 apart. The world is declared first because both
// fighters are made from it, and so it also outlives them. The fixed seed makes the critical draws
// repeatable, which the tests asserting a plain hit depend on.
struct Arena {
  World w{5};
  std::unique_ptr<player> a = w.make("ZORBO", 1, -90);
  std::unique_ptr<player> b = w.make("TEDDY QUILL", 2, 90);

  // One update in the given state at the fighter's present position, so a test can set a stance
  // without moving anyone.
  void enter(player& f, const std::string& s) { f.update_2({f.getX(), f.getY(), s}); }
  // Plays `state` on the attacker until its "hit" frame and answers that frame's test.
  HitResult strike(player& att, player& vic, const std::string& state, const fighter::TutorialState* t = nullptr) {
    // The limit keeps a state without a "hit" event from looping for ever. Running out records a
    // failure but does not stop the test, so callers still assert r.hit before they use the
    // result.
    for (int i = 0; i < 400; ++i) {
      w.frame();
      enter(att, state);
      // Repeats whatever state the victim is in, so a stance entered before the strike, such as
      // "Block", is held until the blow arrives.
      enter(vic, vic.lastAnimationState);
      // The event has to be read before the hit test, because testCollision empties the event set.
      if (att.GetEvent("hit")) return att.testCollision(vic, t);
      // Frames before the event run the hit test too, and their result is dropped.
      att.testCollision(vic, t);
    }
    ADD_FAILURE() << "no hit event in " << state;
    return {};
  }
};
// Each TEST_F gets its own arena. Tests that loop over cases build another one per case, so
// cooldowns, queued damage and stances do not pass from one case to the next.
struct HitFixture : ::testing::Test, Arena {};

// A blow does not touch health: its damage waits in the queue until health_update takes it off.
// The cooldown starts at 7 and drops by one with each update of the attacker, hence 6 after one
// more.
TEST_F(HitFixture, ALandedBlowQueuesDamageStartsTheCooldownAndGivesTheReaction) {
  const auto r = strike(*a, *b, "Punch-Light");
  ASSERT_TRUE(r.hit);
  ASSERT_FALSE(r.isCritical);
  EXPECT_EQ(b->pendingDamage(), 35);
  EXPECT_EQ(b->health, FW_Constants::HEALTH.MAX) << "only queued";
  EXPECT_EQ(a->hitCooldown("Punch-Light"), 7);
  EXPECT_EQ(b->lastAnimationState, "Damage-L-Face");
  EXPECT_EQ(a->fightMemory().storedAttacks().size(), 1u);
  EXPECT_EQ(b->fightMemory().storedDamages().size(), 1u);
  EXPECT_EQ(a->fightMemory_getAttackInRow(), 1);
  enter(*a, "Punch-Light");
  EXPECT_EQ(a->hitCooldown("Punch-Light"), 6);
}

// Each setup changes one condition of a strike that otherwise lands. A refused blow must leave no
// trace: no damage queued and no cooldown started.
TEST_F(HitFixture, BlowsThatDoNotCount) {
  struct Case {
    const char* name;
    std::function<void(Arena&)> setup;
  };
  const Case cases[] = {
      {"knocked-down opponent", [](Arena& f) { f.enter(*f.b, "Damage-H-Face"); }},
      {"opponent in a tag transition", [](Arena& f) { f.b->isTagTransition = 2; }},
      {"final blow's slow motion", [](Arena& f) { f.w.hub.timeScale = FW_Constants::FINAL_HIT_SLOW_MOTION; }},
      {"frozen by the opponent's special", [](Arena& f) { f.a->isOpponentSpecialMove = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena f;
    c.setup(f);
    const std::string before = f.b->lastAnimationState;
    const auto r = f.strike(*f.a, *f.b, "Punch-Light");
    EXPECT_FALSE(r.hit);
    EXPECT_EQ(f.a->hitCooldown("Punch-Light"), 0);
    EXPECT_EQ(f.b->pendingDamage(), 0);
  }
}

// The multiplier belongs to the computer's side and its result is not rounded: 35 x 1.5 = 52.5. In
// a step that teaches blocking, the blow still counts as a hit and gives its reaction, but queues
// no damage.
TEST_F(HitFixture, TheComputersBlowsAreMultipliedAndATutorialBlockStepMakesThemHarmless) {
  b->SetBonusMultiplier(1.5);
  b->SetDirection(1, true);
  const auto r = strike(*b, *a, "Punch-Light");
  ASSERT_TRUE(r.hit);
  ASSERT_FALSE(r.isCritical);
  EXPECT_EQ(a->pendingDamage(), 52.5);

  // A fresh arena, since the first blow has left damage queued on the victim and a cooldown on the
  // striker.
  Arena f;
  fighter::TutorialState t;
  t.step = 2;
  t.active = true;
  t.needToBlock = true;
  const auto r2 = f.strike(*f.b, *f.a, "Punch-Light", &t);
  ASSERT_TRUE(r2.hit);
  EXPECT_EQ(f.a->pendingDamage(), 0);
  EXPECT_EQ(f.a->lastAnimationState, "Damage-L-Face") << "the blow still lands";
}

// The strike is a light punch in every case; what varies is the step, whether it accepts input,
// its target move and who strikes. Step 0 means no lesson, so a target that does not match is
// ignored there.
TEST(TutorialGate, TheHumansBlowsCountOnlyForTheStepsTargetMoves) {
  struct Case {
    const char* name;
    bool human;
    int step;
    bool active;
    const char* target;
    bool counts;
  };
  const Case cases[] = {
      {"no step running", true, 0, false, "Kick-Light", true},
      {"the step's move", true, 1, true, "Punch-Light", true},
      {"another move", true, 1, true, "Kick-Light", false},
      {"step not accepting input", true, 1, false, "Punch-Light", false},
      {"the computer is never gated", false, 1, false, "Kick-Light", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena f;
    fighter::TutorialState t;
    t.step = c.step;
    t.active = c.active;
    const std::string target = c.target;
    t.checkMove = [target](std::string_view s) { return s == target; };
    // The sides swap roles for the computer's case, which counts although the step is inactive and
    // its target is another move.
    player& att = c.human ? *f.a : *f.b;
    player& vic = c.human ? *f.b : *f.a;
    const auto r = f.strike(att, vic, "Punch-Light", &t);
    EXPECT_EQ(r.hit, c.counts);
    EXPECT_EQ(vic.pendingDamage() > 0, c.counts);
    EXPECT_FALSE(att.GetEvent("hit")) << "the event set is emptied either way";
  }
}

// Judged by the raw 10.5, half a point would seem to remain and the blow would not be final. The
// rounded loss is what counts: 11 - 11 = 0.
TEST_F(HitFixture, TheFinalBlowIsJudgedByWhatHealthWillLose) {
  // 10.5 blocked damage takes 11 off: with 11 left that is the final blow.
  b->health = 11;
  // The guard must be up before the strike begins; strike then keeps the victim in it.
  enter(*b, "Block");
  const auto r = strike(*a, *b, "Punch-Light");
  ASSERT_TRUE(r.hit);
  ASSERT_FALSE(r.isCritical);
  EXPECT_TRUE(r.isBlocked);
  EXPECT_TRUE(r.isFinalHit);
  EXPECT_TRUE(r.isFreezeHit);
  // This call applies the queued damage, confirming that the final-hit flag agreed with the health
  // really left.
  EXPECT_EQ(b->health_update().health, 0);
}

TEST_F(HitFixture, CounterAndWallRecoil) {
  enter(*b, "Kick-Heavy");  // the opponent attacks first
  // Time passes between the two attacks, so the kick is plainly the earlier one when the punch
  // lands.
  w.runMs(100);
  // Both fighters move together: the victim has to be near the wall for the recoil, and the
  // striker still within reach of him.
  b->SetPosition(560, {});
  a->SetPosition(400, {});
  const auto r = strike(*a, *b, "Punch-Light");
  ASSERT_TRUE(r.hit);
  EXPECT_TRUE(r.isCounter);
  // The punch's 35 and 10 for the counter make 45. This setup may draw a critical, so both
  // outcomes are allowed for: 45 x 1.5 = 67.5, rounded up to 68, which is 22.5 + 0.5 more.
  EXPECT_EQ(b->pendingDamage(), 45 + (r.isCritical ? 22.5 + 0.5 : 0));
  EXPECT_EQ(a->recoilSpeed(), -25) << "a blow near the wall pushes the striker back";
}

// A throw's 80 goes to grappleDamage and not to the queue, so health cannot drop while the victim
// is still in the air. The victim is set 150 from the thrower, at his base height.
TEST_F(HitFixture, AThrowPlacesTheVictimAndLeavesTheDamageForTheLanding) {
  a->SetPosition(-60, {});
  const auto r = strike(*a, *b, "Grapple1");
  ASSERT_TRUE(r.hit);
  EXPECT_TRUE(r.isGrappleMove);
  EXPECT_FALSE(r.isCritical);
  EXPECT_EQ(b->pendingDamage(), 0);
  EXPECT_EQ(b->grappleDamage, 80);
  EXPECT_EQ(b->getX(), -60 + 150);
  EXPECT_EQ(b->getY(), b->baseY);
}

// A follow-up depends on how the blow met the victim. The triple kick goes on to its second part
// only against one who neither blocks nor jumps. The somersault's bounce also ends the current
// animation at once, so that it need not play out first.
TEST(AfterHit, ALandedBlowQueuesItsFollowUp) {
  struct Case {
    const char* name;
    const char* attacker;
    const char* state;
    const char* victimState;
    std::optional<std::string> queued;  // none: the follow-up is left out
    bool finishedAtOnce;
  };
  const Case cases[] = {
      {"triple kick lands", "VOLKARD", "Variation-triple-kick-part1", "Idle", "Variation-triple-kick-part2", false},
      {"triple kick blocked", "VOLKARD", "Variation-triple-kick-part1", "Block", std::nullopt, false},
      {"triple kick against a jumper", "VOLKARD", "Variation-triple-kick-part1", "Jump", std::nullopt, false},
      {"somersault bounces off", "ZORBO", "Variation-Somersault", "Idle", "Variation-Bounce", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arena f;
    // Replaces the arena's ZORBO with the case's attacker at the same place and in the same world,
    // so the distance to the victim is unchanged.
    f.a = f.w.make(c.attacker, 1, -90);
    f.enter(*f.b, c.victimState);
    const auto r = f.strike(*f.a, *f.b, c.state);
    ASSERT_TRUE(r.hit);
    if (std::string(c.victimState) == "Block") {
      // Makes sure the follow-up was left out because of a guard that held, and not for some other
      // reason.
      ASSERT_TRUE(r.isBlocked);
    }
    EXPECT_EQ(f.a->queuedNextState(), c.queued);
    EXPECT_EQ(f.a->animationFinished(), c.finishedAtOnce);
    // An empty queue compares unequal to the text, so the cases without a follow-up skip these
    // checks.
    if (c.queued == "Variation-Bounce") {
      EXPECT_EQ(f.a->jumpSpeed(), 60);
      EXPECT_EQ(f.a->gravity(), 1);
      // The attacker stands at -90 facing right towards the victim, so the drift away is to the
      // left, -1.
      EXPECT_EQ(f.a->isAirMove, -1) << "drifts away from the side it faces";
    }
  }
}

// A special's point of impact is fixed relative to the victim, not found from the attacker's
// limbs: for three of these it is 30 in front of him and 160 up (y grows downwards), for GIGGLE
// CLIP CHAMP his own position. The guard raised in every case shows that a special cannot be
// blocked.
TEST(SpecialMoveHits, LandAtTheirFixedPointInFullAndNeverCritical) {
  struct Case {
    const char* attacker;
    bool forced;  // the cinematic's blow: no event, the fighter is not in its special move
    double x, y;  // the point of impact for a victim at 90 facing left
    const char* reaction;
    bool throwLike;
    double damage;
  };
  const Case cases[] = {
      {"ZORBO", false, 90 - 30, -160, "Damage-Combo-2", false, 200},
      {"BRICK TALLOWAY", true, 90 - 30, -160, "Damage-H-Gut-Kick", false, 250},
      {"GIGGLE CLIP CHAMP", false, 90, 0, "Damage-Combo-2", false, 200},
      {"JEX-O", false, 90 - 30, -160, "Damage-JexO", true, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attacker);
    Arena f;
    f.a = f.w.make(c.attacker, 1, -90);
    f.a->SetBonusMultiplier(1.5);  // the human's side never uses it; the special ignores it anyway
    f.enter(*f.b, "Block");
    HitResult r;
    if (c.forced) {
      // Setting this makes the next hit test count as the named fighter's special without a "hit"
      // event, so a single call is enough and no animation has to be played.
      f.a->aForceDamage = c.attacker;
      r = f.a->testCollision(*f.b);
      EXPECT_EQ(f.a->lastAnimationState, "Idle") << "the fighter keeps its own state";
      EXPECT_FALSE(f.a->aForceDamage) << "lasts for one hit test";
    } else {
      r = f.strike(*f.a, *f.b, "Special-Attack");
    }
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_FALSE(r.headHit);
    EXPECT_FALSE(r.isCritical);
    EXPECT_FALSE(r.isBlocked);
    EXPECT_TRUE(r.isNeedWhiteFlashEffect);
    // The owner field holds the name of the special move, looked up by fighter, and not the
    // fighter's ID.
    EXPECT_EQ(r.specialMoveOwner, character_data::SPECIAL_MOVE_NAME().at(c.attacker));
    EXPECT_EQ(r.isGrappleMove, c.throwLike);
    EXPECT_EQ(f.b->lastAnimationState, c.reaction);
    // JEX-O's special is handled like a throw: the damage waits in grappleDamage for the landing,
    // and the victim is placed 130 from the attacker instead of 150.
    if (c.throwLike) {
      EXPECT_EQ(f.b->grappleDamage, c.damage);
      EXPECT_EQ(f.b->pendingDamage(), 0);
      EXPECT_EQ(f.b->getX(), -90 + 130) << "JEX-O sets the victim down closer than a throw";
    } else {
      EXPECT_EQ(f.b->pendingDamage(), c.damage);
    }
  }
}

// The victim is marked as soon as the throw is chosen, before any blow connects. The mark must go
// when the thrower's next update plays another state, or the victim would stay marked by a throw
// that never happens.
TEST(ThrowMark, AThrowThatNeverConnectsFreesItsVictim) {
  World w;
  auto a = w.make("ZORBO", 1, -60);
  auto b = w.make("TEDDY QUILL", 2, 100);
  fighter::InputInfo ai{"AI", false, std::nullopt};
  const auto opp = b->get_data_for_AI();
  ASSERT_EQ(a->determine_move(FW_Constants::MOVES.IDLE, FW_Constants::ATTACKS.PUNCH, &opp, nullptr, &ai), "Grapple1");
  EXPECT_TRUE(b->isOpponentGrappleMove);
  a->update_2({a->getX(), a->getY(), "Idle"});  // the grapple was turned into something else
  EXPECT_FALSE(b->isOpponentGrappleMove);
}

struct ThrownArena : Arena {
  // A box 40 by 40 centred on the target, from 200 to 160 above its position. It always overlaps a
  // fighter standing there, so whether it hits depends on the states under test and not on aim.
  // The array index is handed back in the result.
  fighter::ThrownObject objectAt(const player& target) {
    fighter::ThrownObject o;
    o.left = target.getX() - 20;
    o.right = target.getX() + 20;
    o.top = target.getY() - 200;
    o.bottom = target.getY() - 160;
    o.y = target.getY() - 180;
    o.indexWeapon = 1;  // the bottle: category 1, 45
    o.indexInArray = 3;
    return o;
  }
};
struct ThrownFixture : ::testing::Test, ThrownArena {};

// A block leaves 30%, unrounded: 45 x 0.3 = 13.5, and the sled's 10 gives 3. A low hit passes a
// standing guard and is stopped only by a crouching one. A special piece ignores the guard; one
// without full damage still hits and gives a reaction but takes nothing.
TEST_F(ThrownFixture, ThrownObjectsByKindAndStance) {
  const std::string special = character_data::SPECIAL_MOVE_NAME().at("ZORBO");
  struct Case {
    const char* name;
    const char* stance;
    std::function<void(fighter::ThrownObject&)> make;
    double damage;
    bool blocked;
  };
  const Case cases[] = {
      {"plain weapon", "Idle", [](fighter::ThrownObject&) {}, 45, false},
      {"plain weapon against a standing guard", "Block", [](fighter::ThrownObject&) {}, 13.5, true},
      {"sled against a standing guard", "Block",
       [](fighter::ThrownObject& o) { o.uniqueMove = "Variation-Santa", o.lowHit = true; }, 10, false},
      {"sled against a crouching guard", "Block-Duck",
       [](fighter::ThrownObject& o) { o.uniqueMove = "Variation-Santa", o.lowHit = true; }, 3, true},
      {"special piece, full", "Block", [&](fighter::ThrownObject& o) { o.specialMoveOwner = special; }, 200, false},
      {"special piece, not full", "Idle",
       [&](fighter::ThrownObject& o) { o.specialMoveOwner = special, o.fullDamage = false; }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThrownArena f;
    f.enter(*f.b, c.stance);
    // Made after the stance is entered, so that the box is laid around the position the target
    // then has.
    auto o = f.objectAt(*f.b);
    c.make(o);
    const auto r = f.b->playerWeaponCollision(o, *f.a);
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.weaponIndexInArray, 3);
    if (r.isCritical) continue;  // the draw made it critical; the plain cases are checked elsewhere
    EXPECT_EQ(r.isBlocked, c.blocked);
    EXPECT_EQ(f.b->pendingDamage(), c.damage);
    if (!c.blocked) {
      EXPECT_NE(f.b->lastAnimationState, c.stance) << "an unblocked hit gives a reaction";
    }
  }
}

// Three reasons for passing by: the object is on its way back, the target is knocked down, or the
// target is preparing its special move. The last also marks the object itself as ignored, which is
// why the hit test needs an object it can write to.
TEST_F(ThrownFixture, ObjectsPassByInSomeStates) {
  auto back = objectAt(*b);
  back.moveBack = true;
  EXPECT_FALSE(b->playerWeaponCollision(back, *a).hit);
  enter(*b, "Damage-H-Face");
  auto o = objectAt(*b);
  EXPECT_FALSE(b->playerWeaponCollision(o, *a).hit);
  // A new fighter, because b is now knocked down and would let the object pass for that reason
  // alone.
  auto c = w.make("TEDDY QUILL", 2, 90);
  c->prepareForSpecialMove = true;
  auto o2 = objectAt(*c);
  EXPECT_FALSE(c->playerWeaponCollision(o2, *a).hit);
  EXPECT_TRUE(o2.isIgnore);
}

// For thrown weapons the multiplier is set on the fighter who is hit, unlike a blow's, which is
// set on the striker. The result is not rounded.
TEST_F(ThrownFixture, TheHumanTakesTheLaddersMultiplierOnPlainWeapons) {
  a->SetOpponentBonusMultiplier(1.5);
  enter(*a, "Idle");
  auto o = objectAt(*a);
  const auto r = a->playerWeaponCollision(o, *b);
  ASSERT_TRUE(r.hit);
  if (!r.isCritical) {
    // TEDDY QUILL's slot 1 is the bottle: 45 x 1.5
    EXPECT_EQ(a->pendingDamage(), 67.5);
  }
  // The hit is credited to the thrower's statistics, although the test was called on the target.
  EXPECT_EQ(b->fightMemory_getAttackCount().hit, 1) << "the thrower counts the hit";
}

}  // namespace
