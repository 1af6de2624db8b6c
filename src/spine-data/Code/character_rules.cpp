/*
 * Holds the fight's rules as two tables, each built once on first use: one row per fighter state,
 * and the picture names of each fighter's body parts. State queries go through findRule, and those
 * that need an answer fall back to Idle for an unknown name. get_constraints copies a row into the
 * form the fighters use, and get_hurt_animation picks a reaction and checks it against the same
 * rows. IsBlocked works from fixed lists of attack names alone. Both tables stay unchanged after
 * building, so pointers and references into them remain valid.
 */
#include "spine-data/Code/character_rules.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "fighter/character_data.h"
#include "spine-data/Code/character_rules_rows.h"

namespace character_rules {
namespace {

const engine::TaggedLog& log() {
  static const engine::TaggedLog l("character_rules");
  return l;
}

// The list is shared and constant, so copies of a rule point to one list. A row without sparks
// keeps a null pointer, which buildTable uses as a test.
std::shared_ptr<const HitSparkList> sparks(HitSparkList list) {
  return std::make_shared<const HitSparkList>(std::move(list));
}
HitSparkList one(double x, double y) { return {HitSpark{x, y, {}, {}, 0}}; }

// Rows are written as small edits of an empty row named after the state.
struct Row {
  // Each edit returns the row itself, so calls can be chained. The name given here also becomes
  // the key in the finished table.
  StateRule r;
  explicit Row(const char* anim) { r.ANIM = anim; }
  Row& loop() { r.LOOP = true; return *this; }
  Row& attack() { r.ATTACK = true; return *this; }
  Row& block() { r.BLOCK = true; return *this; }
  Row& hurt() { r.HURT = true; return *this; }
  Row& next(const char* s) { r.NEXT = s; return *this; }
  Row& duck() { r.DUCK = true; return *this; }
  Row& air() { r.AIR = true; return *this; }
  Row& recoil(double v) { r.HURTRECOIL = v; return *this; }
  Row& ground() { r.HITGROUND = true; return *this; }
  Row& yrecoil(double v) { r.YRECOIL = v; return *this; }
  Row& hits(HitSparkList l) { r.HITPROPERTY = sparks(std::move(l)); return *this; }
  Row& holdPower() { r.HOLDPOWER = true; return *this; }
  Row& heavy() { r.HEAVY_EFFECT = true; return *this; }
  Row& skip(SkipBodyPart s) { r.SKIP_BODY_PART = s; return *this; }
  Row& ignoreX() { r.IGNORE_SPINE_X_POSITION_UPDATE = true; return *this; }
  Row& spineY() { r.SPINE_Y_POSITION_UPDATE = true; return *this; }
  Row& freeze() { r.IS_USING_FREEZE = true; return *this; }
  Row& afterHit(const char* s) { r.AFTER_HIT_ANIMATION = s; return *this; }
  Row& reach(double x) { r.COLLISION_BASED_ON_DISTANCE = x; return *this; }
  Row& reachY(double y) { r.COLLISION_BASED_ON_DISTANCE_Y = y; return *this; }
  Row& skipSkin() { r.SKIP_CHANGE_SKIN = true; return *this; }
  Row& multiple(int n) { r.MULTIPLE_ATTACK = n; return *this; }
  Row& multipleHurt() { r.MULTIPLE_HURT = true; return *this; }
};

// Farthest a blow reaches by its body parts once its travel has carried it (a combination,
// pressed up to 460 away); a unique move meant for farther lands by distance instead.
constexpr int kBodyPartReach = 460;
// Stands for a distance window without an upper end, which the character data writes as a MAX of
// 0.
constexpr double kWholeStage = 99999;

// The triple kick strikes with the feet alone, so a hand passing the head counts nothing.
const SkipBodyPart kKickOnly{{}, true, true, {}, {}};

// Rows stay in a vector until the end, because the distance pass still edits them before they move
// into the table.
RuleTable buildTable() {
  std::vector<Row> rows;
  // The row is taken by value: a chain of edits returns a reference to a temporary that is gone
  // after the statement.
  auto add = [&](Row row) { rows.push_back(std::move(row)); };

  // Stances: the states new moves start from loop and have no NEXT.
  add(Row("Idle").loop());
  add(Row("Run").loop());
  add(Row("Walk-Backwards").loop());
  add(Row("Walk").loop());
  add(Row("Duck").loop().duck());
  add(Row("Block").loop().block());
  add(Row("Block-Duck").loop().block().duck());

  // Jumps.
  add(Row("Jump-Start").next("Jump"));
  add(Row("Jump-Start-Flip").next("Jump-Flip"));
  add(Row("Jump-Start-Flip-Backwards").next("Jump-Flip-Backwards"));
  // The jump rows have no NEXT, so a queued chain stops here in the air. No row leads to Jump-End;
  // the caller has to ask for it.
  add(Row("Jump").air());
  add(Row("Jump-Flip").air());
  add(Row("Jump-Flip-Backwards").air());
  add(Row("Jump-End").next("Idle"));

  // Ground attacks.
  add(Row("Punch-Light").attack().next("Idle").hits(one(60, -230)));
  add(Row("Punch-Heavy").attack().next("Idle").heavy().freeze().hits(one(70, -230)));
  add(Row("Punch-High").attack().next("Idle").hits({{60, -270, -45.0, {}, 0}}));
  add(Row("Punch-Low").attack().next("Idle").hits(one(60, -150)));
  add(Row("Punch-Run").attack().next("Idle").heavy().hits(one(70, -220)));
  add(Row("Kick-Light").attack().next("Idle").hits(one(70, -170)));
  add(Row("Kick-Heavy").attack().next("Idle").heavy().freeze().hits(one(80, -190)));
  add(Row("Kick-High").attack().next("Idle").hits({{70, -260, -60.0, {}, 0}}));
  add(Row("Kick-Low").attack().next("Idle").hits(one(70, -60)));

  // Crouching attacks end crouched.
  add(Row("Duck-Punch").attack().duck().next("Duck").hits(one(60, -120)));
  add(Row("Duck-Punch-Heavy").attack().duck().next("Duck").heavy().hits(one(70, -130)));
  add(Row("Duck-Kick").attack().duck().next("Duck").hits(one(80, -40)));
  add(Row("Duck-Kick-Heavy").attack().duck().next("Duck").heavy().hits(one(90, -40)));

  // Charge states: held while the button is, so they loop.
  add(Row("Punch-Power").holdPower().loop());
  // These rows carry no ATTACK, so charging does not count as attacking, and without a NEXT the
  // blow itself must be requested as a new state.
  add(Row("Kick-Power").holdPower().loop());
  add(Row("Duck-Punch-Power").holdPower().loop().duck());
  add(Row("Duck-Kick-Power").holdPower().loop().duck());

  // Air attacks end at landing.
  add(Row("Punch-Air").attack().air().hits({{50, -200, 30.0, {}, 0}}));
  add(Row("Kick-Air").attack().air().hits({{60, -120, 30.0, {}, 0}}));

  // Combinations.
  add(Row("Combo-Karate").next("Idle").attack().multiple(3).hits(
      {{40, -180, {}, {}, 0}, {40, -180, {}, {}, 0}, {40, -240, -90.0, {}, 0}}));
  // The three sparks belong to the three attacks. In each row that has both a spark list and a
  // count of attacks, the two numbers agree; keep them equal when editing.
  add(Row("Combo-Punch").next("Idle").attack().multiple(3).hits(
      {{40, -180, {}, {}, 0}, {40, -180, {}, {}, 0}, {40, -290, -90.0, {}, 0}}));

  // Throws and weapons. Throws reach as far as their distance, whatever the arms do.
  add(Row("Grapple1").attack().next("Idle").reach(220).ignoreX());
  // The sparks are left out, so the distance pass at the end cannot replace the 220 set here.
  add(Row("Grapple2").attack().next("Idle").reach(220).ignoreX());
  add(Row("Throw").attack().next("Idle"));
  add(Row("Swing").attack().next("Idle").heavy().hits(one(90, -220)));

  // The special move: skins hold still so the move's pictures stay put.
  add(Row("Special-Attack").attack().next("Idle").heavy().freeze().skipSkin());

  // Unique moves. The three that launch objects count one try per object.
  add(Row("Variation-PixelDrops").attack().next("Idle").multiple(5));
  add(Row("Variation-Punch-Gun").attack().next("Idle"));
  // Moves that launch objects have no sparks either, which keeps them out of the distance pass:
  // the object does the striking.
  add(Row("Variation-Santa").attack().next("Idle"));
  add(Row("Variation-Boulder-Attack").attack().next("Idle").heavy().freeze().hits(one(90, -200)));
  add(Row("Variation-Mad-Clown").attack().next("Idle").skipSkin().hits(one(80, -200)));
  add(Row("Variation-Maverick").attack().next("Idle").multiple(3).hits(
      {{80, -220, {}, {}, 0}, {80, -220, {}, {}, 0}, {80, -220, {}, {}, 0}}));
  add(Row("Variation-Smash").attack().next("Idle").heavy().freeze().hits({{80, -260, -45.0, 1.5, 0}}));
  // The name given to afterHit needs a row of its own, as a lookup without one would answer with
  // Idle.
  add(Row("Variation-Somersault").attack().next("Idle").afterHit("Variation-Bounce").hits(one(60, -240)));
  add(Row("Variation-tackle").attack().next("Idle").hits(one(70, -100)));
  add(Row("Variation-triple-kick-part1").attack().next("Idle").skip(kKickOnly)
          .afterHit("Variation-triple-kick-part2").hits(one(70, -180)));
  add(Row("Variation-Glock17").attack().next("Idle").multiple(3).hits(
      {{120, -230, {}, {}, 0}, {120, -230, {}, {}, 0}, {120, -230, {}, {}, 0}}));
  add(Row("Variation-Air-Swim").attack().next("Idle").heavy().hits(one(80, -200)));

  // Follow-ups after a landed hit.
  add(Row("Variation-triple-kick-part2").attack().next("Idle").spineY().skip(kKickOnly).multiple(2).hits(
      {{70, -200, -30.0, {}, 0}, {70, -260, -60.0, {}, 0}}));
  add(Row("Variation-Bounce").air());

  // Reactions. Light ones push back and stand again; crouching ones stay down.
  add(Row("Damage-L-Face").hurt().next("Idle").recoil(8));
  add(Row("Damage-L-Gut").hurt().next("Idle").recoil(8));
  add(Row("Damage-L-Gut-Kick").hurt().next("Idle").recoil(10));
  add(Row("Duck-Damage-L-Forwards").hurt().duck().next("Duck").recoil(6));
  add(Row("Duck-Damage-H-Forwards").hurt().duck().next("Duck").recoil(12));
  add(Row("Duck-Damage-L-Backwards").hurt().duck().next("Duck").recoil(6));
  add(Row("Duck-Damage-H-Backwards").hurt().duck().next("Duck").recoil(12));
  // The fall loops without a NEXT, so it lasts until another state is requested. Being a ground
  // hit, it is also kept when the blow is the final one.
  add(Row("Damage-Air-Fall").loop().hurt().air().ground().yrecoil(1));
  // Not a ground hit, so a final blow turns this reaction into KO.
  add(Row("Damage-Combo-1").next("Idle").hurt());
  add(Row("Damage-Combo-2").hurt().ground().yrecoil(70).air());
  // The second kick of the triple kick lands while the first reaction still plays.
  add(Row("Damage-Volkard-Variation-TripleKick").hurt().next("Idle").multipleHurt());
  // These reactions differ only in name. Their chain runs through Standup-Back to Idle, so a
  // beaten fighter must be stopped by not queuing it.
  for (const char* s : {"Damage-Air-Land", "Damage-JexO", "Damage-Combo-3", "Damage-Hollis", "Damage-Tamsin",
                        "Damage-Grapple1", "Damage-Grapple2", "Damage-H-Face", "KO"})
    add(Row(s).next("Standup-Back").hurt().ground());
  for (const char* s : {"Damage-H-Forwards", "Damage-H-Gut", "Damage-H-Gut-Kick"})
    add(Row(s).next("Standup-Front").hurt().ground());

  // After a knock-down. A beaten fighter lies still and stays a knock-down.
  add(Row("Standup-Back").hurt().next("Idle"));
  add(Row("Standup-Front").hurt().next("Idle"));
  add(Row("Lying-Back").hurt().ground());
  add(Row("Lying-Front").hurt().ground());
  add(Row("Dizzy").loop());

  // End of a match.
  add(Row("Win").next("Win-Idle"));
  add(Row("Win-Idle").loop());
  add(Row("Lose").next("Lose-Idle"));
  add(Row("Lose-Idle").loop());

  // A unique move struck with the body reaches as far as its own distance window: the
  // computer presses it up to that window's end, farther than any travel carries a blow.
  for (const auto& [owner, moves] : character_data::CHARACTER_UNIQUE_MOVE())
    for (const auto& [key, move] : moves) {
      // Moves without a window, or with an end from 1 to 460, keep the body-part test. An end of
      // 600 gives a reach of 600, an end of 0 gives 99999, and 400 changes nothing.
      if (!move.DISTANCE || (move.DISTANCE->MAX != 0 && move.DISTANCE->MAX <= kBodyPartReach)) continue;
      for (auto& row : rows)
        if (row.r.ANIM == key && row.r.HITPROPERTY)
          row.reach(move.DISTANCE->MAX == 0 ? kWholeStage : double(move.DISTANCE->MAX));
    }

  RuleTable table;
  for (auto& row : rows) {
    // The key is copied first, because moving the row may empty its name. emplace keeps the first
    // of two rows with the same name, so a later duplicate would have no effect.
    const std::string key = row.r.ANIM;
    table.emplace(key, std::move(row.r));
  }
  return table;
}

// The part numbers are read in the order head, body, left hand, right hand, left foot, right foot,
// and PART_NUMBERS must hold at least these six. There is no second head name.
BodyPartNames standardParts(int index, int skinPosition) {
  const auto& n = rows::PART_NUMBERS;
  auto part = [&](int i) { return rows::partName(index, n[size_t(i)], skinPosition); };
  return BodyPartNames{part(0), {}, part(1), part(2), part(3), part(4), part(5)};
}

// Fighters with given names are entered first, so the numbering below passes over them.
BodyList buildBodyList() {
  BodyList list;
  for (const auto& r : rows::GIVEN_BODY_PARTS) {
    BodyPartNames b{std::string(r.head), {}, std::string(r.body), std::string(r.lefthand),
                    std::string(r.righthand), std::string(r.leftfoot), std::string(r.rightfoot)};
    // An empty text stays an absent value, so FighterSkeleton::init does not search for a nameless
    // head.
    if (!r.head2.empty()) b.head2 = std::string(r.head2);
    list[std::string(r.id)].parts = b;
  }
  // The rest follow the plain numbering; each skin of the skinned fighter has its own letter.
  for (const auto& [id, i] : character_data::CHARACTER_ASSETS_INDEX()) {
    if (!character_data::isFighterId(id) || list.count(id)) continue;
    const auto skins = character_data::CHAR_SKIN().find(id);
    if (skins == character_data::CHAR_SKIN().end()) {
      list[id].parts = standardParts(i, 0);
      continue;
    }
    // Skin positions start at 1 because 0 means no skin: the first skin gets 1, the second 2. A
    // fighter whose skin list is empty gets no entry at all.
    for (size_t s = 0; s < skins->second.size(); ++s) list[id].skins[skins->second[s]] = standardParts(i, int(s + 1));
  }
  return list;
}

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), s) != names.end();
}

}  // namespace

// A local static is built by the first caller, and C++ makes other threads wait until it is
// complete.
const RuleTable& getAnims() {
  static const RuleTable t = buildTable();
  return t;
}

const BodyList& getBodyList() {
  static const BodyList t = buildBodyList();
  return t;
}

namespace {
// The fighters ask for the rules of the same few states many times a frame: the last rows
// found are kept (the table never changes) and checked by name before the table is searched.
const StateRule* findRule(std::string_view state) {
  // Each thread has its own four entries, so no lock is needed. They are filled in turn, and a
  // fifth state found in the table replaces the first. Empty places are null and are skipped.
  static thread_local std::array<const RuleTable::value_type*, 4> recent{};
  static thread_local size_t next = 0;
  for (const auto* row : recent)
    if (row && row->first == state) return &row->second;
  const auto& table = getAnims();
  const auto it = table.find(state);
  // A miss is not remembered, so an unknown state searches the table on each call.
  if (it == table.end()) return nullptr;
  recent[next] = &*it;
  next = (next + 1) % recent.size();
  return &it->second;
}

// An unknown state is a fault of the caller: logged, and answered with Idle's rule.
const StateRule& ruleOrIdle(std::string_view state) {
  if (const StateRule* r = findRule(state)) return *r;
  log()("no rule for state", character_data::printableId(state));
  // Relies on the table having an Idle row; without it this would read past the end.
  return getAnims().find("Idle")->second;
}
}  // namespace

// Asks without the fallback, so testing an unknown name is not logged.
bool hasRule(std::string_view state) { return findRule(state) != nullptr; }

bool isAirState(std::string_view state) { return ruleOrIdle(state).AIR; }

// For an unknown state c.anim is "Idle", not the name asked for, so the caller plays something
// that has a rule.
StateConstraints get_constraints(std::string_view state) {
  const StateRule& r = ruleOrIdle(state);
  StateConstraints c;
  c.anim = r.ANIM;
  c.isLoop = r.LOOP;
  c.isAttack = r.ATTACK;
  c.isDefense = r.BLOCK;
  c.isHurt = r.HURT;
  c.isAir = r.AIR;
  c.nextAnim = r.NEXT;
  c.isCrouched = r.DUCK;
  c.isHurtRecoil = r.HURTRECOIL;
  c.isHitGround = r.HITGROUND;
  c.yRecoil = r.YRECOIL;
  c.hitAnimationProperty = r.HITPROPERTY;
  c.isHoldPower = r.HOLDPOWER;
  c.ignoreAnimationPosition_X_Update = r.IGNORE_SPINE_X_POSITION_UPDATE;
  c.animationPosition_Y_Update = r.SPINE_Y_POSITION_UPDATE;
  c.skipBodyPart = r.SKIP_BODY_PART;
  c.isFreezeHit = r.IS_USING_FREEZE;
  c.afterHitAnimation = r.AFTER_HIT_ANIMATION;
  c.collisionBasedOnDistance = r.COLLISION_BASED_ON_DISTANCE;
  c.collisionBasedOnDistanceY = r.COLLISION_BASED_ON_DISTANCE_Y;
  c.isMultipleHurt = r.MULTIPLE_HURT;
  c.heavy_effect = r.HEAVY_EFFECT;
  c.isSkipSkin = r.SKIP_CHANGE_SKIN;
  c.totalAttackInAnimation = r.MULTIPLE_ATTACK;
  return c;
}

// Tells only whether a guard of the given height would stop the attack; it does not ask whether
// the victim is guarding. Either guard stops the first long list, only a crouching one the low
// blows, and only a standing one the high blows. Duck-Kick thus passes a standing guard. An attack
// in no list, such as Special-Attack, cannot be blocked.
bool IsBlocked(std::string_view attack, bool /*victimInAir*/, bool victimCrouching) {
  if (isOneOf(attack, {"Grapple1", "Grapple2"})) return false;
  if (isOneOf(attack, {"Kick-Light", "Kick-Heavy", "Punch-Light", "Punch-Heavy", "Combo-Punch", "Combo-Karate",
                       "Swing", "Variation-Boulder-Attack", "Variation-Mad-Clown", "Variation-Maverick",
                       "Variation-Somersault", "Variation-triple-kick-part1", "Variation-Glock17",
                       "Variation-Air-Swim"}))
    return true;
  if (isOneOf(attack, {"Duck-Kick", "Duck-Punch", "Duck-Kick-Heavy", "Duck-Punch-Heavy", "Punch-Low", "Kick-Low",
                       "Variation-tackle"}))
    return victimCrouching;
  if (isOneOf(attack, {"Punch-Air", "Kick-Air", "Punch-High", "Punch-Run", "Kick-High", "Variation-Smash"}))
    return !victimCrouching;
  return false;
}

// Reduces the query to an attack name and a combo count, picks a reaction from them, and lastly
// turns it into KO if needed. Without an attacker state the attack is Kick-Light, so a light blow
// on a standing victim gives Damage-L-Gut-Kick.
std::string get_hurt_animation(const HurtQuery& q) {
  std::string attack = "Kick-Light";
  int combo = 0;
  bool thrown = false;
  if (q.attacker_state) {
    // A thrown object has no blow of its own, so it borrows one. A special move's object with full
    // damage counts as Combo-Punch with combo 3 and gives Damage-Combo-2; without full damage it
    // has combo 1 and gives Damage-Combo-1 on the ground.
    if (*q.attacker_state == WEAPON_THROW) {
      thrown = true;
      const std::string unique = q.isUniqueMove.value_or("");
      const std::string special = q.isSpecialMove.value_or("");
      // A unique move's name goes before a special one's. A unique move not listed here keeps
      // Kick-Light.
      if (!unique.empty()) {
        if (unique == "Variation-PixelDrops") {
          attack = "Combo-Punch";
          combo = 1;
        } else if (unique == "Variation-Punch-Gun") {
          attack = "Punch-Light";
        }
      } else if (!special.empty()) {
        attack = "Combo-Punch";
        combo = q.isFullDamage.value_or(false) ? 3 : 1;
      } else {
        attack = "Punch-Light";
      }
    } else {
      attack = *q.attacker_state;
    }
  }
  const bool heavy = q.heavy_damage.value_or(false);
  const bool inAir = q.victim_inAir.value_or(false);
  const bool ducked = q.victim_isDucked.value_or(false);
  const bool blocked = q.victim_isBlock.value_or(false);
  // A count given by the caller replaces the one assumed for a thrown object.
  if (q.combo_count) combo = *q.combo_count;
  const bool final = q.isFinalHit.value_or(false);

  // A guard does not hold against the final hit, which goes on to a real reaction.
  if (blocked && !final) return std::string(ATTACK_BLOCKED);
  // The letter becomes part of the reaction's name, as in Damage-H-Face, so each name built below
  // needs a row in the table.
  const std::string W = heavy ? "H" : "L";

  // An attack in none of the lists, such as Throw, leaves Idle, which a final hit then turns into
  // KO.
  std::string result = "Idle";
  if (isOneOf(attack, {"Kick-Light", "Kick-Heavy", "Kick-Air"})) {
    result = inAir ? "Damage-Air-Fall" : "Damage-" + W + "-Gut-Kick";
  } else if (isOneOf(attack, {"Punch-Light", "Punch-Heavy", "Punch-High", "Punch-Run", "Kick-High", "Punch-Air",
                              "Swing", "Variation-Boulder-Attack", "Variation-Mad-Clown", "Variation-Smash",
                              "Variation-Somersault", "Variation-Air-Swim"})) {
    result = inAir ? "Damage-Air-Fall" : "Damage-" + W + "-Face";
  } else if (isOneOf(attack, {"Duck-Kick", "Kick-Low", "Duck-Kick-Heavy", "Variation-tackle"})) {
    // Crouching takes precedence over being in the air for the low blows.
    result = ducked ? "Duck-Damage-" + W + "-Forwards" : inAir ? "Damage-Air-Fall" : "Duck-Damage-" + W + "-Forwards";
  } else if (isOneOf(attack, {"Duck-Punch", "Punch-Low", "Duck-Punch-Heavy"})) {
    // Unlike the low kicks above, these give a standing victim a standing reaction, such as
    // Damage-L-Gut.
    result = ducked ? "Duck-Damage-" + W + "-Backwards" : inAir ? "Damage-Air-Fall" : "Damage-" + W + "-Gut";
  } else if (attack == "Grapple1") {
    result = "Damage-Grapple1";
  } else if (attack == "Grapple2") {
    result = "Damage-Grapple2";
  } else if (isOneOf(attack, {"Variation-Maverick", "Variation-Glock17"})) {
    result = inAir ? "Damage-Air-Fall" : "Damage-Combo-1";
  } else if (isOneOf(attack, {"Combo-Punch", "Combo-Karate"})) {
    // The count is tested before the air, so a third blow gives Damage-Combo-2 even to a victim
    // already off the ground.
    result = combo >= 3 ? "Damage-Combo-2" : inAir ? "Damage-Air-Fall" : "Damage-Combo-1";
  } else if (attack == "Variation-triple-kick-part1") {
    result = inAir ? "Damage-Air-Fall" : "Damage-Volkard-Variation-TripleKick";
  } else if (attack == "Special-Attack") {
    // The name must match exactly; an absent or different one gets the common Damage-Combo-2.
    const std::string who = q.attacker_name.value_or("");
    result = who == "JEX-O"            ? "Damage-JexO"
             : who == "GRANT HOLLIS"   ? "Damage-Hollis"
             : who == "TAMSIN"         ? "Damage-Tamsin"
             : who == "BRICK TALLOWAY" ? "Damage-H-Gut-Kick"
                                       : "Damage-Combo-2";
  }

  const bool specialObject = thrown && !q.isSpecialMove.value_or("").empty();
  // The last hit has to put the victim on the ground. Damage-H-Face does so and stays, while
  // Damage-L-Face becomes KO. A special move's object is exempt, so its Damage-Combo-1 stays as it
  // is.
  if (final && !specialObject && !get_constraints(result).isHitGround) result = "KO";
  return result;
}

// Null means an unknown fighter, or a skin name that a skinned fighter does not have. A fighter
// without skins gets the same parts whatever skin is named. The result points into the lasting
// list, so callers need not copy or free it.
const BodyPartNames* getBodyParts(std::string_view characterId, std::string_view skin) {
  const auto& list = getBodyList();
  auto it = list.find(std::string(characterId));
  if (it == list.end()) return nullptr;
  const BodyPartEntry& entry = it->second;
  if (entry.skins.empty()) return entry.parts ? &*entry.parts : nullptr;
  auto s = entry.skins.find(std::string(skin));
  return s == entry.skins.end() ? nullptr : &s->second;
}

}  // namespace character_rules
