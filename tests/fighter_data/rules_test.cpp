/*
 * Holds the fighter state table to name lists and values written out by hand, so a state, flag or
 * reaction that changes on one side only makes a test fail. The lists at the top are joined by
 * vocabulary() and compared with the keys of getAnims(); most tests then walk the whole table,
 * reading rows through rule() and following NEXT links through chain(). Reactions are tested
 * twice: first case by case, then by a sweep over flag combinations whose results must match
 * kReactions. The last two tests do the same for body part names and for the plain row arrays
 * beside the tables.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "fighter/character_data.h"
#include "spine-data/Code/character_rules.h"

namespace cr = character_rules;

namespace {

using Names = std::vector<std::string>;

// States that must loop and have no NEXT. isStance() also uses the list as the valid end points of
// an attack, so "Walk", which is listed in vocabulary() instead, would not count as a return to a
// stance.
const Names kStances = {"Idle", "Run", "Walk-Backwards", "Duck", "Block", "Block-Duck"};
// Charging states: they must set HOLDPOWER, leave ATTACK unset and have no NEXT, so the row itself
// never moves a fighter out of the charge.
const Names kCharges = {"Punch-Power", "Kick-Power", "Duck-Punch-Power", "Duck-Kick-Power"};
// A name may stand in only one of these lists, and only once, because vocabulary() joins them and
// the first test compares its length with the number of distinct names.
const Names kGroundAttacks = {"Punch-Light", "Punch-Heavy", "Punch-High", "Punch-Low", "Punch-Run",
                              "Kick-Light",  "Kick-Heavy",  "Kick-High",  "Kick-Low"};
const Names kDuckAttacks = {"Duck-Punch", "Duck-Punch-Heavy", "Duck-Kick", "Duck-Kick-Heavy"};
const Names kAirAttacks = {"Punch-Air", "Kick-Air"};
// Unique moves that are held to the same checks as ordinary attacks: ATTACK set, no HOLDPOWER, and
// an end in a stance or a landing.
const Names kMeleeUniques = {"Variation-Boulder-Attack", "Variation-Mad-Clown", "Variation-Maverick",
                             "Variation-Smash",          "Variation-Somersault", "Variation-tackle",
                             "Variation-triple-kick-part1", "Variation-Glock17", "Variation-Air-Swim"};
// Kept apart from the melee moves: these may carry ATTACK, but no test here demands it or checks
// where their chains end.
const Names kLaunchingUniques = {"Variation-PixelDrops", "Variation-Punch-Gun", "Variation-Santa"};
// Exactly the states the reaction sweep must produce, besides "Idle" and "attack_blocked". Hurt
// rows that no swept query returns, such as "Damage-Combo-3" and "Damage-H-Forwards", belong in
// vocabulary() instead; adding them here would fail the sweep.
const Names kReactions = {"Damage-L-Face", "Damage-H-Face", "Damage-L-Gut", "Damage-H-Gut", "Damage-L-Gut-Kick",
                          "Damage-H-Gut-Kick", "Duck-Damage-L-Forwards", "Duck-Damage-H-Forwards",
                          "Duck-Damage-L-Backwards", "Duck-Damage-H-Backwards", "Damage-Air-Fall", "Damage-Combo-1",
                          "Damage-Combo-2", "Damage-Grapple1", "Damage-Grapple2", "Damage-JexO", "Damage-Hollis",
                          "Damage-Tamsin", "Damage-Volkard-Variation-TripleKick", "KO"};

// Takes pointers because an initializer_list cannot hold references and would otherwise copy each
// list. Order and duplicates are kept, which the duplicate check on vocabulary() depends on.
Names concat(std::initializer_list<const Names*> lists) {
  Names out;
  for (const Names* l : lists) out.insert(out.end(), l->begin(), l->end());
  return out;
}

// Every state a fighter can enter.
const Names& vocabulary() {
  // States that need no group of their own. This must stay above the joined list, since function
  // statics are initialised in the order control reaches them and the join reads this one.
  static const Names extra = {"Walk", "Jump-Start", "Jump-Start-Flip", "Jump-Start-Flip-Backwards", "Jump",
                              "Jump-Flip", "Jump-Flip-Backwards", "Jump-End", "Combo-Punch", "Combo-Karate",
                              "Grapple1", "Grapple2", "Throw", "Swing", "Special-Attack",
                              "Variation-triple-kick-part2", "Variation-Bounce", "Damage-Air-Land", "Damage-Combo-3",
                              "Standup-Back", "Standup-Front", "Lying-Back", "Lying-Front", "Dizzy", "Win",
                              "Win-Idle", "Lose", "Lose-Idle", "Damage-H-Forwards"};
  static const Names all = concat({&kStances, &kCharges, &kGroundAttacks, &kDuckAttacks, &kAirAttacks,
                                   &kMeleeUniques, &kLaunchingUniques, &kReactions, &extra});
  return all;
}

// at() throws on an unknown name, whereas get_constraints() falls back to "Idle". A misspelt state
// in a test therefore fails instead of being checked against the wrong row.
const cr::StateRule& rule(const std::string& s) { return cr::getAnims().at(s); }

// The chain of NEXT from a state, the state included; fails on a loop or a missing row.
Names chain(const std::string& start) {
  Names seen = {start};
  std::string s = start;
  // For example, "KO" leads to "Standup-Back", that to "Idle", and "Idle" has no NEXT, so the
  // result is {KO, Standup-Back, Idle}.
  while (rule(s).NEXT) {
    s = *rule(s).NEXT;
    // Tested before the loop condition looks the name up, because rule() would throw. The missing
    // name is not added, so the last entry of the result still has a row and callers can pass
    // back() to rule().
    if (!cr::hasRule(s)) {
      ADD_FAILURE() << start << " leads to " << s << ", which has no row";
      break;
    }
    // Without this stop a loop in the table would hang the test. The search covers the whole
    // chain, so it also finds a loop that does not include the starting state.
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) {
      ADD_FAILURE() << start << " comes back to " << s;
      break;
    }
    seen.push_back(s);
  }
  return seen;
}

bool isStance(const std::string& s) { return std::find(kStances.begin(), kStances.end(), s) != kStances.end(); }

}  // namespace

TEST(MoveRules, EveryStateHasItsOwnRowAndEveryRowIsAState) {
  // Calling vocabulary() twice is fine for an iterator pair only because it returns a reference to
  // one static list, not a new vector each time.
  std::set<std::string> expected(vocabulary().begin(), vocabulary().end());
  // The set drops repeats, so a smaller size means that a name was listed twice.
  EXPECT_EQ(expected.size(), vocabulary().size());
  std::set<std::string> actual;
  for (const auto& [state, row] : cr::getAnims()) {
    actual.insert(state);
    // The row repeats its own key in ANIM, and get_constraints() hands that field on as anim, so a
    // row copied under a new key must have ANIM changed too.
    EXPECT_EQ(row.ANIM, state);
    // chain() follows NEXT only, so this is where the target of the after-hit link is checked.
    if (row.AFTER_HIT_ANIMATION) {
      EXPECT_TRUE(cr::hasRule(*row.AFTER_HIT_ANIMATION)) << state;
    }
  }
  // Set equality works both ways: it reports a table row missing from the lists as well as a
  // listed name without a row.
  EXPECT_EQ(actual, expected);
}

TEST(MoveRules, GivenRows) {
  using Sparks = std::vector<std::tuple<double, double, std::optional<double>, int>>;
  // Flattens the hit list into tuples, which compare with == field by field. A row without
  // HITPROPERTY gives an empty list, so an absent list and an empty one look the same here.
  auto sparks = [](const cr::StateRule& r) {
    Sparks out;
    if (r.HITPROPERTY)
      for (const auto& h : *r.HITPROPERTY) out.emplace_back(h.x, h.y, h.rotation, h.delay);
    return out;
  };
  const auto& block = rule("Block");
  EXPECT_TRUE(block.LOOP && block.BLOCK && !block.DUCK && !block.NEXT);
  const auto& blockDuck = rule("Block-Duck");
  EXPECT_TRUE(blockDuck.LOOP && blockDuck.BLOCK && blockDuck.DUCK && !blockDuck.NEXT);
  // The two combos share every value checked here except the height of the third spark: -240 for
  // "Combo-Karate" and -290 for "Combo-Punch". Only that spark is rotated, by -90.
  for (const auto& [state, topY] : {std::pair<std::string, double>{"Combo-Karate", -240}, {"Combo-Punch", -290}}) {
    const auto& r = rule(state);
    EXPECT_EQ(r.NEXT, "Idle");
    EXPECT_TRUE(r.ATTACK);
    EXPECT_EQ(r.MULTIPLE_ATTACK, 3);
    EXPECT_EQ(sparks(r), (Sparks{{40, -180, {}, 0}, {40, -180, {}, 0}, {40, topY, -90.0, 0}})) << state;
  }
  // The fall loops and has no NEXT, so the animation never ends it by itself; it lasts until the
  // fighter lands.
  const auto& fall = rule("Damage-Air-Fall");
  EXPECT_TRUE(fall.LOOP && fall.HURT && fall.AIR && fall.HITGROUND && !fall.NEXT);
  EXPECT_EQ(fall.YRECOIL, 1);
  for (const char* s : {"Damage-Air-Land", "Damage-JexO", "Damage-Combo-3", "Damage-Hollis", "Damage-Tamsin",
                        "Damage-Grapple1", "Damage-Grapple2", "Damage-H-Face", "KO"}) {
    EXPECT_EQ(rule(s).NEXT, "Standup-Back") << s;
    EXPECT_TRUE(rule(s).HURT && rule(s).HITGROUND) << s;
  }
  for (const char* s : {"Damage-H-Forwards", "Damage-H-Gut", "Damage-H-Gut-Kick"}) {
    EXPECT_EQ(rule(s).NEXT, "Standup-Front") << s;
    EXPECT_TRUE(rule(s).HURT && rule(s).HITGROUND) << s;
  }
  // The only knock-down checked in this test, apart from the fall, that has no NEXT. It needs AIR
  // for that: a grounded row with HITGROUND must name a stand-up, or the fighter would have no way
  // up.
  const auto& combo2 = rule("Damage-Combo-2");
  EXPECT_TRUE(combo2.HURT && combo2.HITGROUND && combo2.AIR && !combo2.NEXT);
  EXPECT_EQ(combo2.YRECOIL, 70);

  // A row with only NEXT and HURT gives every other field its default.
  const auto c = cr::get_constraints("Damage-Combo-1");
  EXPECT_EQ(c.anim, "Damage-Combo-1");
  EXPECT_EQ(c.nextAnim, "Idle");
  EXPECT_TRUE(c.isHurt);
  // The flags are joined with ||, so a failure here tells that some default is wrong but not which
  // one.
  EXPECT_FALSE(c.isHitGround || c.isLoop || c.isAttack || c.isDefense || c.isAir || c.isCrouched || c.isHoldPower ||
               c.ignoreAnimationPosition_X_Update || c.animationPosition_Y_Update || c.isFreezeHit ||
               c.isMultipleHurt);
  EXPECT_EQ(c.isHurtRecoil, 0);
  EXPECT_EQ(c.yRecoil, 0);
  EXPECT_FALSE(c.hitAnimationProperty);
  EXPECT_TRUE(c.skipBodyPart.empty());
  EXPECT_FALSE(c.afterHitAnimation || c.collisionBasedOnDistance || c.collisionBasedOnDistanceY);
  EXPECT_FALSE(c.heavy_effect || c.isSkipSkin || c.totalAttackInAnimation);
}

// Pairs each constraint field with its differently named source in the row, for every state. A new
// field in the rule needs its own line here, as nothing else would notice that it was not copied.
TEST(MoveRules, ConstraintsCopyEveryKeyOfTheirRow) {
  for (const auto& [state, r] : cr::getAnims()) {
    SCOPED_TRACE(state);
    const auto c = cr::get_constraints(state);
    EXPECT_EQ(c.anim, r.ANIM);
    EXPECT_EQ(c.isLoop, r.LOOP);
    EXPECT_EQ(c.isAttack, r.ATTACK);
    EXPECT_EQ(c.isDefense, r.BLOCK);
    EXPECT_EQ(c.isHurt, r.HURT);
    EXPECT_EQ(c.nextAnim, r.NEXT);
    EXPECT_EQ(c.isCrouched, r.DUCK);
    EXPECT_EQ(c.isAir, r.AIR);
    EXPECT_EQ(c.isHurtRecoil, r.HURTRECOIL);
    EXPECT_EQ(c.isHitGround, r.HITGROUND);
    EXPECT_EQ(c.yRecoil, r.YRECOIL);
    EXPECT_EQ(c.hitAnimationProperty, r.HITPROPERTY);  // the row's own list, not a copy
    EXPECT_EQ(c.isHoldPower, r.HOLDPOWER);
    EXPECT_EQ(c.heavy_effect, r.HEAVY_EFFECT);
    EXPECT_EQ(c.skipBodyPart.HEAD, r.SKIP_BODY_PART.HEAD);
    EXPECT_EQ(c.skipBodyPart.LEFT_HAND, r.SKIP_BODY_PART.LEFT_HAND);
    EXPECT_EQ(c.skipBodyPart.RIGHT_FOOT, r.SKIP_BODY_PART.RIGHT_FOOT);
    EXPECT_EQ(c.ignoreAnimationPosition_X_Update, r.IGNORE_SPINE_X_POSITION_UPDATE);
    EXPECT_EQ(c.animationPosition_Y_Update, r.SPINE_Y_POSITION_UPDATE);
    EXPECT_EQ(c.isFreezeHit, r.IS_USING_FREEZE);
    EXPECT_EQ(c.afterHitAnimation, r.AFTER_HIT_ANIMATION);
    EXPECT_EQ(c.collisionBasedOnDistance, r.COLLISION_BASED_ON_DISTANCE);
    EXPECT_EQ(c.collisionBasedOnDistanceY, r.COLLISION_BASED_ON_DISTANCE_Y);
    EXPECT_EQ(c.isSkipSkin, r.SKIP_CHANGE_SKIN);
    EXPECT_EQ(c.totalAttackInAnimation, r.MULTIPLE_ATTACK);
    EXPECT_EQ(c.isMultipleHurt, r.MULTIPLE_HURT);
  }
  // Each call builds its own record: changing one leaves the next untouched.
  auto first = cr::get_constraints("Punch-Light");
  first.isAttack = false;
  first.nextAnim = "KO";
  first.skipBodyPart.HEAD = false;
  const auto second = cr::get_constraints("Punch-Light");
  EXPECT_TRUE(second.isAttack);
  EXPECT_EQ(second.nextAnim, "Idle");
  EXPECT_FALSE(second.skipBodyPart.HEAD);
}

// The fallback gives no sign that the name was unknown: the result reads as a normal "Idle"
// record. Code that must tell the two apart has to ask hasRule() first.
TEST(MoveRules, UnknownStateFallsBackToIdle) {
  const auto c = cr::get_constraints("Moonwalk");
  EXPECT_EQ(c.anim, "Idle");
  EXPECT_TRUE(c.isLoop);
  EXPECT_FALSE(cr::hasRule("Moonwalk"));
  EXPECT_FALSE(cr::hasRule("idle"));  // names are exact
}

TEST(MoveRules, ChainsEndWithoutLoops) {
  for (const auto& [state, r] : cr::getAnims()) {
    // chain() reports a loop or a missing row itself and stops early. Its last state then still
    // has a NEXT, so the check below fails too and names the state the walk began from.
    const Names c = chain(state);
    EXPECT_FALSE(rule(c.back()).NEXT) << state;
  }
}

TEST(MoveRules, StatesThatStartMovesAndHold) {
  // The range-for keeps the joined temporary alive for the whole loop.
  for (const auto& s : concat({&kStances, &kCharges})) EXPECT_FALSE(rule(s).NEXT) << s;
  for (const auto& s : kStances) EXPECT_TRUE(rule(s).LOOP) << s;
  for (const auto& s : kCharges) EXPECT_TRUE(rule(s).HOLDPOWER && !rule(s).ATTACK) << s;
  // Dizzy holds in place like a stance, yet it must not set HURT or HITGROUND, or it would read as
  // a hit reaction or a knock-down.
  const auto& dizzy = rule("Dizzy");
  EXPECT_TRUE(dizzy.LOOP && !dizzy.NEXT && !dizzy.HURT && !dizzy.HITGROUND);
  for (const char* s : {"Lying-Back", "Lying-Front"}) {
    EXPECT_FALSE(rule(s).NEXT) << s;
    EXPECT_TRUE(rule(s).HITGROUND) << s;  // a beaten loser counts as down, so the match can end
  }
  // The closing poses play once and then hand over to their own idle state rather than to "Idle".
  EXPECT_EQ(rule("Win").NEXT, "Win-Idle");
  EXPECT_EQ(rule("Lose").NEXT, "Lose-Idle");
}

TEST(MoveRules, AttacksLandHitsAndReturnToAStance) {
  const Names melee = concat({&kGroundAttacks, &kDuckAttacks, &kAirAttacks, &kMeleeUniques});
  Names all = melee;
  // Attacks outside the name groups. The triple kick's second part must be listed by hand, since
  // it is reached through the after-hit link and is not among the melee uniques.
  for (const char* s : {"Combo-Punch", "Combo-Karate", "Grapple1", "Grapple2", "Swing", "Special-Attack",
                        "Variation-triple-kick-part2"})
    all.push_back(s);
  for (const auto& s : all) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(rule(s).ATTACK);
    EXPECT_FALSE(rule(s).HOLDPOWER);
    const Names c = chain(s);
    // An airborne attack may leave NEXT empty, because landing ends it. Any other attack must walk
    // to a stance: "Punch-Light" gives {Punch-Light, Idle} and passes, while one ending in "Walk"
    // would fail.
    const bool endsAtLanding = rule(s).AIR && !rule(s).NEXT;
    EXPECT_TRUE(endsAtLanding || (c.size() > 1 && isStance(c.back()))) << c.back();
  }
  // Nothing but attacks carries ATTACK or a hit-spark list.
  std::set<std::string> attackSet(all.begin(), all.end());
  // These and "Throw" join the set only now, after the loop above, so they are allowed to carry
  // ATTACK without being required to.
  for (const auto& s : kLaunchingUniques) attackSet.insert(s);
  attackSet.insert("Throw");
  for (const auto& [state, r] : cr::getAnims()) {
    if (!attackSet.count(state)) {
      EXPECT_FALSE(r.ATTACK) << state;
    }
    if (r.HITPROPERTY) {
      EXPECT_TRUE(r.ATTACK) << state;
    }
    // A multi-hit attack needs one spark per hit: the combos have MULTIPLE_ATTACK 3 and three
    // entries. Rows that give only one of the two fields are not compared.
    if (r.MULTIPLE_ATTACK && r.HITPROPERTY) {
      EXPECT_EQ(r.HITPROPERTY->size(), size_t(*r.MULTIPLE_ATTACK)) << state;
    }
  }
}

TEST(MoveRules, JumpsAndAirborneStates) {
  // Take-off states are still grounded; AIR begins with the state that NEXT leads to. Each
  // take-off must lead to its own flight, so a flip does not turn into a plain jump.
  const std::pair<const char*, const char*> starts[] = {
      {"Jump-Start", "Jump"}, {"Jump-Start-Flip", "Jump-Flip"}, {"Jump-Start-Flip-Backwards", "Jump-Flip-Backwards"}};
  for (const auto& [start, air] : starts) {
    EXPECT_FALSE(rule(start).AIR) << start;
    EXPECT_EQ(rule(start).NEXT, air) << start;
  }
  for (const char* s : {"Jump", "Jump-Flip", "Jump-Flip-Backwards", "Punch-Air", "Kick-Air", "Variation-Bounce",
                        "Damage-Air-Fall", "Damage-Combo-2"})
    EXPECT_TRUE(rule(s).AIR) << s;
  // Landing clears AIR before going back to "Idle", so the grounded part of a jump is not treated
  // as flight.
  EXPECT_FALSE(rule("Jump-End").AIR);
  EXPECT_EQ(rule("Jump-End").NEXT, "Idle");
  // Only airborne states end by landing; the jump physics of the bounce need AIR.
  for (const auto& [state, r] : cr::getAnims())
    if (r.AIR) {
      EXPECT_FALSE(r.SPINE_Y_POSITION_UPDATE) << state;
    }
}

TEST(MoveRules, KnockDownsGetUpThroughTheStandUps) {
  for (const auto& [state, r] : cr::getAnims()) {
    if (!r.HITGROUND) continue;
    SCOPED_TRACE(state);
    // The lying poses count as down but stay there, with no NEXT, so the rule about getting up
    // cannot apply to them.
    if (state == "Lying-Back" || state == "Lying-Front") continue;
    // This branch covers "Damage-Air-Fall" and "Damage-Combo-2". A grounded knock-down without
    // NEXT fails here, since neither a landing nor a following state would end it.
    if (!r.NEXT) {
      EXPECT_TRUE(r.AIR);  // ends by landing in a knock-down that gets up
      continue;
    }
    EXPECT_TRUE(*r.NEXT == "Standup-Back" || *r.NEXT == "Standup-Front") << *r.NEXT;
  }
  EXPECT_EQ(rule("Standup-Back").NEXT, "Idle");
  EXPECT_EQ(rule("Standup-Front").NEXT, "Idle");
  // The stand-ups must drop HITGROUND; otherwise a rising fighter would still count as down, and
  // this loop would also demand that a stand-up lead to another stand-up.
  EXPECT_FALSE(rule("Standup-Back").HITGROUND);
  EXPECT_FALSE(rule("Standup-Front").HITGROUND);
}

TEST(MoveRules, GuardsCrouchesAndTheTripleKick) {
  // Comparing for equality checks both sides at once: the two guards must set BLOCK and every
  // other row must leave it unset.
  for (const auto& [state, r] : cr::getAnims()) EXPECT_EQ(r.BLOCK, state == "Block" || state == "Block-Duck") << state;
  for (const char* s : {"Block-Duck", "Duck", "Duck-Punch", "Duck-Punch-Heavy", "Duck-Kick", "Duck-Kick-Heavy",
                        "Duck-Punch-Power", "Duck-Kick-Power"})
    EXPECT_TRUE(rule(s).DUCK) << s;
  EXPECT_EQ(rule("Variation-triple-kick-part1").AFTER_HIT_ANIMATION, "Variation-triple-kick-part2");
  // This flag rules out AIR for the same row, because the jump test forbids the two together.
  EXPECT_TRUE(rule("Variation-triple-kick-part2").SPINE_Y_POSITION_UPDATE);
  EXPECT_EQ(rule("Variation-Somersault").AFTER_HIT_ANIMATION, "Variation-Bounce");
}

TEST(MoveRules, IsBlocked) {
  // Attacks stopped by either guard. States in none of the three lists, such as "Grapple1" and
  // "Special-Attack", must get through both.
  const Names anyGuard = {"Kick-Light", "Kick-Heavy", "Punch-Light", "Punch-Heavy", "Combo-Punch", "Combo-Karate",
                          "Swing", "Variation-Boulder-Attack", "Variation-Mad-Clown", "Variation-Maverick",
                          "Variation-Somersault", "Variation-triple-kick-part1", "Variation-Glock17",
                          "Variation-Air-Swim"};
  // Stopped only when the last argument is true, the crouching guard; a standing guard lets them
  // through.
  const Names low = {"Duck-Kick", "Duck-Punch", "Duck-Kick-Heavy", "Duck-Punch-Heavy", "Punch-Low", "Kick-Low",
                     "Variation-tackle"};
  // The reverse of the low list: stopped only by the standing guard.
  const Names high = {"Punch-Air", "Kick-Air", "Punch-High", "Punch-Run", "Kick-High", "Variation-Smash"};
  auto in = [](const Names& l, const std::string& s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  for (const auto& [state, r] : cr::getAnims()) {
    // The expected values do not use this flag, so the loop proves that being in the air changes
    // nothing in the answer.
    for (bool air : {false, true}) {
      SCOPED_TRACE(state + (air ? " in the air" : ""));
      EXPECT_EQ(cr::IsBlocked(state, air, true), in(anyGuard, state) || in(low, state));
      EXPECT_EQ(cr::IsBlocked(state, air, false), in(anyGuard, state) || in(high, state));
    }
  }
  // "weaponThrow" is an attacker state with no row in the table, so the loop above does not reach
  // it.
  EXPECT_FALSE(cr::IsBlocked("weaponThrow", false, false));
}

// A final hit turns a reaction into "KO" unless the victim already goes down or is held by a
// throw. A final "Punch-Light" against a guard would give "Damage-L-Face", which becomes "KO";
// with heavy damage it is "Damage-H-Face", a knock-down, and stays. "Damage-Combo-1" shows that
// the source counts too: from a special object it survives the final hit, from a pixel drop it
// becomes "KO".
TEST(MoveRules, HurtAnimationChoice) {
  struct Case {
    const char* what;
    cr::HurtQuery q;
    const char* expected;
  };
  using Q = cr::HurtQuery;
  auto melee = [](const char* attack) {
    Q q;
    q.attacker_state = attack;
    return q;
  };
  // Takes the query by value and returns the changed copy, so calls can be nested to set several
  // fields, and a shared base query is never altered.
  auto with = [](Q q, auto field, auto value) {
    q.*field = value;
    return q;
  };
  // Despite their names, isSpecialMove and isUniqueMove carry the name of the move that threw the
  // object, not a yes or no. Both empty means a plain thrown weapon.
  auto thrown = [](const char* special, const char* unique, bool full) {
    Q q;
    q.attacker_state = "weaponThrow";
    q.isSpecialMove = special;
    q.isUniqueMove = unique;
    q.isFullDamage = full;
    return q;
  };
  const Q air = with(Q{}, &Q::victim_inAir, true);
  // The cases fix an order of precedence. Heavy damage picks the H form over the L form, and an
  // airborne victim usually gets "Damage-Air-Fall" whatever the damage. Throws, the specials tried
  // here, the third combo hit and a full special object keep their own reaction in the air. For
  // low attacks crouching is tested before airborne, so a victim with both flags gets a Duck
  // reaction. A full special object acts like combo hit 3, unless the query gives a count: with 1
  // it yields "Damage-Combo-1".
  const std::vector<Case> cases = {
      {"empty query: a light kick", Q{}, "Damage-L-Gut-Kick"},
      {"plain light punch", melee("Punch-Light"), "Damage-L-Face"},
      {"critical light punch", with(melee("Punch-Light"), &Q::heavy_damage, true), "Damage-H-Face"},
      {"light punch, victim airborne", with(melee("Punch-Light"), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"critical punch, victim airborne",
       with(with(melee("Punch-Light"), &Q::victim_inAir, true), &Q::heavy_damage, true), "Damage-Air-Fall"},
      {"heavy kick", with(melee("Kick-Heavy"), &Q::heavy_damage, true), "Damage-H-Gut-Kick"},
      {"air kick on a crouching victim", with(melee("Kick-Air"), &Q::victim_isDucked, true), "Damage-L-Gut-Kick"},
      {"low kick, standing", melee("Kick-Low"), "Duck-Damage-L-Forwards"},
      {"low kick, crouching", with(melee("Kick-Low"), &Q::victim_isDucked, true), "Duck-Damage-L-Forwards"},
      {"low kick, airborne", with(melee("Kick-Low"), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"low kick, crouching in the air: crouch first",
       with(with(melee("Duck-Kick"), &Q::victim_inAir, true), &Q::victim_isDucked, true), "Duck-Damage-L-Forwards"},
      {"tackle, critical", with(melee("Variation-tackle"), &Q::heavy_damage, true), "Duck-Damage-H-Forwards"},
      {"low punch, standing", melee("Punch-Low"), "Damage-L-Gut"},
      {"heavy low punch, crouching",
       with(with(melee("Duck-Punch-Heavy"), &Q::victim_isDucked, true), &Q::heavy_damage, true),
       "Duck-Damage-H-Backwards"},
      {"low punch, crouching in the air",
       with(with(melee("Duck-Punch"), &Q::victim_inAir, true), &Q::victim_isDucked, true), "Duck-Damage-L-Backwards"},
      {"low punch, airborne", with(melee("Punch-Low"), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"swing", melee("Swing"), "Damage-L-Face"},
      {"somersault, crouching", with(melee("Variation-Somersault"), &Q::victim_isDucked, true), "Damage-L-Face"},
      {"throw, airborne", with(melee("Grapple1"), &Q::victim_inAir, true), "Damage-Grapple1"},
      {"second throw", melee("Grapple2"), "Damage-Grapple2"},
      {"maverick", melee("Variation-Maverick"), "Damage-Combo-1"},
      {"glock, airborne", with(melee("Variation-Glock17"), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"combo hit 1", with(melee("Combo-Punch"), &Q::combo_count, 1), "Damage-Combo-1"},
      {"combo hit 2, airborne",
       with(with(melee("Combo-Karate"), &Q::combo_count, 2), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"combo hit 3", with(melee("Combo-Punch"), &Q::combo_count, 3), "Damage-Combo-2"},
      {"combo hit 3, airborne",
       with(with(melee("Combo-Karate"), &Q::combo_count, 3), &Q::victim_inAir, true), "Damage-Combo-2"},
      {"triple kick", melee("Variation-triple-kick-part1"), "Damage-Volkard-Variation-TripleKick"},
      {"triple kick, airborne", with(melee("Variation-triple-kick-part1"), &Q::victim_inAir, true),
       "Damage-Air-Fall"},
      {"triple kick follow-up", melee("Variation-triple-kick-part2"), "Idle"},
      {"special of JEX-O", with(melee("Special-Attack"), &Q::attacker_name, std::string("JEX-O")), "Damage-JexO"},
      {"special of GRANT HOLLIS, airborne",
       with(with(melee("Special-Attack"), &Q::attacker_name, std::string("GRANT HOLLIS")), &Q::victim_inAir, true),
       "Damage-Hollis"},
      {"special of TAMSIN", with(melee("Special-Attack"), &Q::attacker_name, std::string("TAMSIN")), "Damage-Tamsin"},
      {"special of BRICK TALLOWAY", with(melee("Special-Attack"), &Q::attacker_name, std::string("BRICK TALLOWAY")),
       "Damage-H-Gut-Kick"},
      {"special of ZORBO, crouching",
       with(with(melee("Special-Attack"), &Q::attacker_name, std::string("ZORBO")), &Q::victim_isDucked, true),
       "Damage-Combo-2"},
      {"special without attacker", melee("Special-Attack"), "Damage-Combo-2"},
      {"unknown attack", melee("Walk"), "Idle"},
      {"thrown weapon", thrown("", "", false), "Damage-L-Face"},
      {"thrown weapon, airborne", with(thrown("", "", false), &Q::victim_inAir, true), "Damage-Air-Fall"},
      {"special object, full", thrown("Egg Storm", "", true), "Damage-Combo-2"},
      {"special object, full, airborne", with(thrown("Egg Storm", "", true), &Q::victim_inAir, true),
       "Damage-Combo-2"},
      {"special object, partial", thrown("Egg Storm", "", false), "Damage-Combo-1"},
      {"special object, partial, airborne", with(thrown("Egg Storm", "", false), &Q::victim_inAir, true),
       "Damage-Air-Fall"},
      {"pixel drop", thrown("", "Variation-PixelDrops", false), "Damage-Combo-1"},
      {"pixel drop, airborne", with(thrown("", "Variation-PixelDrops", false), &Q::victim_inAir, true),
       "Damage-Air-Fall"},
      {"punch gun glove", thrown("", "Variation-Punch-Gun", false), "Damage-L-Face"},
      {"reindeer sled", thrown("", "Variation-Santa", false), "Damage-L-Gut-Kick"},
      {"reindeer sled, airborne", with(thrown("", "Variation-Santa", false), &Q::victim_inAir, true),
       "Damage-Air-Fall"},
      {"a given combo count replaces the object's",
       with(thrown("Egg Storm", "", true), &Q::combo_count, 1), "Damage-Combo-1"},
      // Guards and final hits.
      {"blocked", with(melee("Punch-Light"), &Q::victim_isBlock, true), "attack_blocked"},
      {"blocked final hit: reaction, KO when not a knock-down",
       with(with(melee("Punch-Light"), &Q::victim_isBlock, true), &Q::isFinalHit, true), "KO"},
      {"blocked final critical: a knock-down stays",
       with(with(with(melee("Punch-Light"), &Q::victim_isBlock, true), &Q::isFinalHit, true), &Q::heavy_damage, true),
       "Damage-H-Face"},
      {"final light kick", with(melee("Kick-Light"), &Q::isFinalHit, true), "KO"},
      {"final airborne hit keeps the fall", with(with(melee("Kick-Light"), &Q::isFinalHit, true), &Q::victim_inAir, true),
       "Damage-Air-Fall"},
      {"final throw keeps the throw", with(melee("Grapple1"), &Q::isFinalHit, true), "Damage-Grapple1"},
      {"final combo hit 3 keeps the launch", with(with(melee("Combo-Punch"), &Q::combo_count, 3), &Q::isFinalHit, true),
       "Damage-Combo-2"},
      {"final thrown weapon", with(thrown("", "", false), &Q::isFinalHit, true), "KO"},
      {"final partial special object keeps its reaction",
       with(thrown("Egg Storm", "", false), &Q::isFinalHit, true), "Damage-Combo-1"},
      {"final pixel drop", with(thrown("", "Variation-PixelDrops", false), &Q::isFinalHit, true), "KO"},
      {"final unknown attack", with(melee("Walk"), &Q::isFinalHit, true), "KO"},
      {"airborne query with nothing else", air, "Damage-Air-Fall"},
  };
  for (const Case& c : cases) EXPECT_EQ(cr::get_hurt_animation(c.q), c.expected) << c.what;
}

TEST(MoveRules, EveryPossibleReactionHasARow) {
  Names attacks;
  // Every state is tried as an attacker, not just the attacks, so a state that is no attack must
  // also resolve to a known result.
  for (const auto& [state, r] : cr::getAnims()) attacks.push_back(state);
  attacks.push_back("weaponThrow");
  std::set<std::string> results;
  // Has one entry rather than none, so the loop that uses it still runs once; an empty vector
  // would skip all the queries inside.
  const std::vector<const char*> noName = {""};
  const std::vector<const char*> names = {"JEX-O", "GRANT HOLLIS", "TAMSIN", "BRICK TALLOWAY", "ZORBO"};
  const std::vector<const char*> specials = {"", "Egg Storm"};
  const std::vector<const char*> uniques = {"", "Variation-PixelDrops", "Variation-Punch-Gun", "Variation-Santa"};
  for (const auto& a : attacks) {
    // The attacker's name matters only to the special move, the object fields only to throws.
    const bool isThrow = a == "weaponThrow";
    for (const char* who : a == "Special-Attack" ? names : noName)
      for (const char* special : isThrow ? specials : noName)
        for (const char* unique : isThrow ? uniques : noName)
          for (int bits = 0; bits < 128; ++bits) {
            // Each of the 128 values of bits is one combination of seven switches. For example, 21
            // is 16 + 4 + 1: a final, heavy hit on a crouching victim, with bit 64 clear and so a
            // combo count of 1.
            cr::HurtQuery q;
            q.attacker_state = a;
            q.attacker_name = std::string(who);
            q.heavy_damage = bits & 1;
            q.victim_inAir = bits & 2;
            q.victim_isDucked = bits & 4;
            q.victim_isBlock = bits & 8;
            q.isFinalHit = bits & 16;
            q.isFullDamage = bits & 32;
            q.combo_count = (bits & 64) ? 3 : 1;
            q.isSpecialMove = special;
            q.isUniqueMove = unique;
            results.insert(cr::get_hurt_animation(q));
          }
  }
  // The two answers that are not hurt reactions are taken out first: "attack_blocked" has no row
  // at all, and "Idle" has no HURT flag.
  results.erase("attack_blocked");
  results.erase("Idle");
  // Fails both when a query gives an unlisted reaction and when no query can reach a listed one.
  EXPECT_EQ(results, std::set<std::string>(kReactions.begin(), kReactions.end()));
  // The lookup throws if a reaction has no row, so this line proves that the row exists as well as
  // that it sets HURT.
  for (const auto& r : results) EXPECT_TRUE(rule(r).HURT) << r;
}

TEST(BodyParts, GivenEntriesAndEveryFighter) {
  struct Row {
    const char* id;
    cr::BodyPartNames parts;
  };
  // The second name is left empty in every row but VOLKARD's, the only one here with a second head
  // part.
  const Row rows[] = {
      {"DESMOND RIVERTON", {"chara15_1", {}, "chara15_3a_v2", "chara15_7", "chara15_10", "chara15_16", "chara15_13"}},
      {"OLLIE PEMBERTON", {"chara17_1", {}, "chara17_3", "chara17_7", "chara17_10", "chara17_16", "chara17_13"}},
      {"SIENNA MARLOWE",
       {"chara18_1a", {}, "chara18_3_v2", "chara18_7", "chara18_10", "chara18_16_v2", "chara18_13_v2"}},
      {"ZORBO", {"chara19_1", {}, "chara19_3a", "chara19_7", "chara19_10", "chara19_16", "chara19_13"}},
      {"TEDDY QUILL", {"chara21_1", {}, "chara21_3", "chara21_7", "chara21_10", "chara21_16", "chara21_13"}},
      {"JEX-O", {"chara20_1", {}, "chara20_3", "chara20_7", "chara20_10", "chara20_16", "chara20_13"}},
      {"VOLKARD",
       {"chara38_1", "chara38_1b", "chara38_3", "chara38_7", "chara38_10", "chara38_16", "chara38_13"}},
      {"GRANT HOLLIS", {"chara35_1", {}, "chara35_3", "chara35_7", "chara35_10", "chara35_16", "chara35_13"}},
  };
  // Builds a tuple of references, so all seven fields are compared in one step without copying. It
  // must not outlive the record passed in.
  auto tie = [](const cr::BodyPartNames& b) {
    return std::tie(b.head, b.head2, b.body, b.lefthand, b.righthand, b.leftfoot, b.rightfoot);
  };
  for (const Row& r : rows) {
    const auto* parts = cr::getBodyParts(r.id);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer, which is null for
    // an unknown id.
    ASSERT_TRUE(parts) << r.id;
    EXPECT_EQ(tie(*parts), tie(r.parts)) << r.id;
  }

  // Every fighter has parts named after its asset index; ZID CREWLINE one set per skin,
  // kept apart from the character ZORBO although one skin carries that name.
  auto check = [](const std::string& who, const cr::BodyPartNames& b, int index) {
    // The whole name must match: with index 15, "chara15_3a_v2" passes as number 3, letter a and
    // suffix _v2, while "chara17_3" fails. This catches parts copied from another fighter's entry.
    const std::regex form("chara" + std::to_string(index) + "_[0-9]+[a-z]?(_v[0-9]+)?");
    for (const std::string* n : {&b.head, &b.body, &b.lefthand, &b.righthand, &b.leftfoot, &b.rightfoot})
      EXPECT_TRUE(std::regex_match(*n, form)) << who << ": " << *n;
    // Six different names are required, so one part pasted into two slots is caught. The second
    // head is left out, since most of the rows above have none.
    const std::set<std::string> distinct = {b.head, b.body, b.lefthand, b.righthand, b.leftfoot, b.rightfoot};
    EXPECT_EQ(distinct.size(), 6u) << who;
  };
  size_t fighters = 0;
  for (const auto& [id, index] : character_data::CHARACTER_ASSETS_INDEX()) {
    // The asset index also holds ids that are not fighters; those must have no body parts at all.
    if (!character_data::isFighterId(id)) {
      EXPECT_FALSE(cr::getBodyParts(id)) << id;
      continue;
    }
    ++fighters;
    const auto skins = character_data::CHAR_SKIN().find(id);
    if (skins == character_data::CHAR_SKIN().end()) {
      ASSERT_TRUE(cr::getBodyParts(id)) << id;
      check(id, *cr::getBodyParts(id), index);
      continue;
    }
    EXPECT_FALSE(cr::getBodyParts(id)) << "a character with skins needs a skin";
    // Collects one head per skin. If two skins shared a head, the set would be smaller than the
    // skin list and the check after the loop would fail.
    std::set<std::string> heads;
    for (const auto& skin : skins->second) {
      const auto* parts = cr::getBodyParts(id, skin);
      ASSERT_TRUE(parts) << skin;
      check(id + "/" + skin, *parts, index);
      heads.insert(parts->head);
    }
    EXPECT_EQ(heads.size(), skins->second.size());
    // An unknown skin gives null instead of falling back to one of the character's other skins.
    EXPECT_FALSE(cr::getBodyParts(id, "Nobody"));
  }
  // Pins the number of fighters, so the loop cannot pass by skipping everyone. Adding a fighter
  // means raising this count.
  EXPECT_EQ(fighters, 21u);
  EXPECT_NE(cr::getBodyParts("ZID CREWLINE", "ZORBO")->head, cr::getBodyParts("ZORBO")->head);
  EXPECT_FALSE(cr::getBodyParts("ZOV I DIVEVID"));
  // Ids are matched as a whole: a path in front of a valid name is not stripped off.
  EXPECT_FALSE(cr::getBodyParts("../ZORBO"));
}

#include "fighter/character_data_rows.h"
#include "spine-data/Code/character_rules_rows.h"

// The plain lists the skeleton generator reads agree with the tables the game reads.
TEST(SkeletonFacts, StateListAndOwnersMatchTheTables) {
  std::set<std::string> listed;
  for (const auto& s : cr::rows::STATES) {
    // insert() returns false in second for a name already present, so a state listed twice fails
    // here, before the set hides it.
    EXPECT_TRUE(listed.insert(std::string(s.name)).second) << s.name;
    if (s.owner.empty()) continue;
    EXPECT_TRUE(character_data::isFighterId(s.owner)) << s.owner;
  }
  std::set<std::string> ruled;
  for (const auto& [state, r] : cr::getAnims()) ruled.insert(state);
  EXPECT_EQ(listed, ruled);
  // Each own unique move is a state owned by its character; the follow-ups by the same one.
  for (const auto& [id, moves] : character_data::CHARACTER_UNIQUE_MOVE()) {
    // Moves filed under ALL_CHAR belong to no single fighter, so there is no owner to compare.
    if (id == character_data::ALL_CHAR) continue;
    for (const auto& [key, record] : moves) {
      auto it = std::find_if(cr::rows::STATES.begin(), cr::rows::STATES.end(),
                             [&](const auto& s) { return s.name == key; });
      // Must stop the test on a miss, because the iterator is dereferenced right after.
      ASSERT_NE(it, cr::rows::STATES.end()) << key;
      EXPECT_EQ(it->owner, id) << key;
      if (const auto& after = cr::getAnims().at(key).AFTER_HIT_ANIMATION) {
        auto f = std::find_if(cr::rows::STATES.begin(), cr::rows::STATES.end(),
                              [&](const auto& s) { return s.name == *after; });
        EXPECT_EQ(f->owner, id) << *after;
      }
    }
  }
  // Compared as sets, so the order of the ids does not matter, while a fighter without a body
  // entry and a body entry without a fighter both fail.
  std::set<std::string> fighters;
  for (const auto& id : character_data::rows::FIGHTER_IDS) fighters.insert(std::string(id));
  std::set<std::string> built;
  for (const auto& [id, entry] : cr::getBodyList()) built.insert(id);
  EXPECT_EQ(fighters, built);
}
