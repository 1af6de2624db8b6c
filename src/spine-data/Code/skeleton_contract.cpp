/*
 * Works out what a fighter's skeleton must contain and tests loaded skeleton data against it.
 * fighterContract() gathers bones, animations, events, skins and slot attachments from the rule
 * table and the character and weapon tables into a Contract. check() then compares that Contract
 * with a SkeletonData and returns the differences as text. The event helpers decide which events
 * an animation has to fire and with which integers, so a new attack state or special move usually
 * needs a look there first.
 */
#include "spine-data/Code/skeleton_contract.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "effects/weapon_data.h"
#include "engine/skeleton/skeleton.h"
#include "fighter/character_data.h"
#include "spine-data/Code/character_rules.h"

namespace skeleton_contract {
namespace {

// The integers wanted from n firings of an event whose number carries no meaning: check() then
// demands n firings, each with the value 0.
std::vector<int> zeros(int n) { return std::vector<int>(size_t(n), 0); }
// The integers 1 to n in firing order, for events that must be told apart; numbered(3) gives {1,
// 2, 3}.
std::vector<int> numbered(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

// The special moves that launch items or start a cinematic fire their own events and no
// "hit": a hit there would land the fixed-point special damage on top of the items'.
std::vector<RequiredEvent> specialEvents(const std::string& id) {
  // Each list holds the wanted integers in firing order, since check() compares whole vectors:
  // both a missing event and a swapped pair fail.
  if (id == "CAL BLOCKTON") return {{"egg", numbered(20)}};
  if (id == "BIG ROLO") return {{"money", numbered(10)}};
  if (id == "MADDOXA") return {{"envelope", numbered(7)}};
  if (id == "SANTA") return {{"hoho", zeros(1)}, {"gift", zeros(1)}, {"ohno", zeros(1)}};
  // The member bag empties on the last kid, which deals the full damage.
  if (id == "ZID CREWLINE") return {{"kids", {2, 3, 4, 5, 1}}};
  if (id == "BRICK TALLOWAY") return {{"brick", zeros(1)}};
  if (id == "DESMOND RIVERTON") return {{"fire", zeros(1)}};
  if (id == "VOLKARD") return {{"hat", zeros(1)}};
  if (id == "GIGGLE CLIP CHAMP") return {{"hold", zeros(1)}, {"release", zeros(1)}, {"hit", zeros(1)}};
  return {{"hit", zeros(1)}};
}

// States with events of their own are answered by name first; the rest follow their rule row,
// where a state that is no attack wants no events.
std::vector<RequiredEvent> stateEvents(const std::string& state, const std::string& id) {
  using character_rules::get_constraints;
  if (state == "Special-Attack") return specialEvents(id);
  if (state == "Throw") return {{"throw", zeros(1)}};
  if (state == "Variation-PixelDrops") return {{"Variation-PixelDrops", zeros(1)}};
  if (state == "Variation-Punch-Gun") return {{"boxingGlove", zeros(1)}};
  if (state == "Variation-Santa") return {{"sled", zeros(1)}};
  if (state == "Damage-Grapple1" || state == "Damage-Grapple2" || state == "Damage-JexO" ||
      state == "Damage-Hollis")
    return {{"ground", zeros(1)}};
  const auto rule = get_constraints(state);
  if (!rule.isAttack) return {};
  // An attack row without a hit count lands one blow. With a count of 3, the two combos want hits
  // numbered 1, 2, 3, while another attack wants three hits that all carry 0.
  const int n = rule.totalAttackInAnimation.value_or(1);
  if (state == "Combo-Punch" || state == "Combo-Karate") return {{"hit", numbered(n)}};
  return {{"hit", zeros(n)}};
}

// States that only one character plays: its unique moves and their follow-ups.
std::map<std::string, std::string> ownerOfUniqueStates() {
  // Maps a state to the character that plays it. A state missing from the map belongs to
  // everybody, and if two characters listed the same state, the one visited last would own it.
  std::map<std::string, std::string> owner;
  for (const auto& [id, moves] : character_data::CHARACTER_UNIQUE_MOVE()) {
    // Moves filed under ALL_CHAR get no owner here, which keeps them in each full contract.
    if (id == character_data::ALL_CHAR) continue;
    for (const auto& [state, record] : moves) {
      owner[state] = id;
      const auto rule = character_rules::get_constraints(state);
      // The follow-up played after a hit goes to the same owner, or other fighters would be
      // required to have an animation they never use.
      if (rule.afterHitAnimation) owner[*rule.afterHitAnimation] = id;
    }
  }
  return owner;
}

// Creates the slot's list on first use and drops repeats, so one picture named by several tables
// is asked for once.
void addAttachment(Contract& c, const std::string& slot, const std::string& name) {
  auto& list = c.slotAttachments[slot];
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

const std::vector<std::string>& fighterSkeletonIds() {
  // Built once, on the first call: the select list in its own order, then team members not already
  // in it. Callers share the one static vector.
  static const auto ids = [] {
    std::vector<std::string> v(character_data::CHARACTER_SELECT_LIST().begin(),
                               character_data::CHARACTER_SELECT_LIST().end());
    for (const auto& [team, members] : character_data::characterCombine())
      for (const auto& m : members)
        if (std::find(v.begin(), v.end(), m) == v.end()) v.push_back(m);
    return v;
  }();
  return ids;
}

std::string characterFolder(const std::string& id) { return "spine-data/Characters/" + id + "/"; }

// For "ZORBO" with simple set this gives "spine-data/Characters/ZORBO/ZORBO SIMPLE.json".
std::string skeletonPath(const std::string& id, bool simple) {
  return characterFolder(id) + id + (simple ? " SIMPLE" : "") + ".json";
}

Contract fighterContract(const std::string& id, bool simple) {
  Contract c;
  c.characterId = id;
  c.simple = simple;
  c.bones = {"head", "root_body"};

  if (simple) {
    // The simple skeleton needs Idle plus the chain that starts at Special-Attack and follows each
    // state's nextAnim. The find below keeps a chain that returns to Idle from listing it twice.
    c.animations.push_back("Idle");
    std::string state = "Special-Attack";
    // Bounds the walk at 16 states, because a chain that loops back on itself would never reach a
    // state without a successor.
    for (int guard = 0; guard < 16; ++guard) {
      if (std::find(c.animations.begin(), c.animations.end(), state) == c.animations.end())
        c.animations.push_back(state);
      const auto next = character_rules::get_constraints(state).nextAnim;
      if (!next) break;
      state = *next;
    }
  } else {
    const auto owners = ownerOfUniqueStates();
    for (const auto& [state, rule] : character_rules::getAnims()) {
      auto it = owners.find(state);
      // Leaves out states owned by another character; unowned states and this fighter's own stay
      // in.
      if (it != owners.end() && it->second != id) continue;
      c.animations.push_back(state);
    }
  }
  for (const auto& anim : c.animations) {
    auto ev = stateEvents(anim, id);
    if (simple && anim == "Special-Attack" && id != "OTIS KAYE") {
      // The showcase plays the move's items but no blow lands there; OTIS KAYE keeps his,
      // where the showcase blows his smoke.
      ev.erase(std::remove_if(ev.begin(), ev.end(), [](const RequiredEvent& e) { return e.name == "hit"; }), ev.end());
    }
    // A state with no wanted events gets no entry, and check() then rejects a stray "hit" in it.
    // That covers a showcase special whose single "hit" was just removed.
    if (!ev.empty()) c.events[anim] = std::move(ev);
  }

  // Skins and their body parts.
  if (auto skins = character_data::CHAR_SKIN().find(id); skins != character_data::CHAR_SKIN().end()) {
    c.skins = skins->second;
    for (const auto& skin : c.skins)
      if (const auto* parts = character_rules::getBodyParts(id, skin))
        for (const auto* n : {&parts->head, &parts->body, &parts->lefthand, &parts->righthand, &parts->leftfoot,
                              &parts->rightfoot})
          c.bodyPartAttachments.push_back(*n);
  } else if (const auto* parts = character_rules::getBodyParts(id)) {
    // The optional second head is not listed, here or in the skinned branch above.
    for (const auto* n : {&parts->head, &parts->body, &parts->lefthand, &parts->righthand, &parts->leftfoot,
                          &parts->rightfoot})
      c.bodyPartAttachments.push_back(*n);
  }

  // Weapons in the weapon slot.
  c.slotAttachments["l_weapon"];
  // The bare lookup above creates an empty "l_weapon" list, so check() demands the slot even for a
  // fighter without weapons.
  if (auto w = weapon_data::CHAR_WEAPON_LIST().find(id); w != weapon_data::CHAR_WEAPON_LIST().end())
    for (const auto* record : w->second)
      if (record && record->FILE_NAME && !record->FILE_NAME->empty()) addAttachment(c, "l_weapon", *record->FILE_NAME);
  // Special-move props, party hats and what the hats hide.
  if (auto s = character_data::SPECIAL_MOVE_ATTACHMENT().find(id); s != character_data::SPECIAL_MOVE_ATTACHMENT().end())
    for (const auto& a : s->second) addAttachment(c, a.SLOT_NAME, a.WEAPON_NAME);
  if (auto h = character_data::CHAR_PARTY_HAT_ATTACHMENT().find(id);
      h != character_data::CHAR_PARTY_HAT_ATTACHMENT().end()) {
    if (!h->second.hat.fileName.empty()) addAttachment(c, h->second.hat.slotName, h->second.hat.fileName);
    for (const auto& [skin, hat] : h->second.perSkin) addAttachment(c, hat.slotName, hat.fileName);
    for (const auto& hidden : h->second.hiddenStuff) addAttachment(c, hidden.slotName, hidden.fileName);
  }
  return c;
}

// Collects every mismatch instead of stopping at the first; an empty result means the data meets
// the contract.
std::vector<std::string> check(const engine::skeleton::SkeletonData& data, const Contract& c) {
  using namespace engine::skeleton;
  std::vector<std::string> problems;
  auto fail = [&](const std::string& what) { problems.push_back(c.characterId + (c.simple ? " SIMPLE" : "") + ": " + what); };

  for (const auto& b : c.bones)
    if (data.findBone(b) < 0) fail("bone \"" + b + "\" missing");
  for (const auto& s : c.skins)
    if (!data.findSkin(s)) fail("skin \"" + s + "\" missing");

  // Attachments are found by name under any key of the slot, in any skin.
  for (const auto& [slotName, names] : c.slotAttachments) {
    const int slot = data.findSlot(slotName);
    if (slot < 0) {
      fail("slot \"" + slotName + "\" missing");
      continue;
    }
    for (const auto& name : names) {
      bool found = false;
      for (const auto& skin : data.skins)
        for (const auto& [key, att] : skin.attachments)
          if (key.first == slot && att.name == name) found = true;
      if (!found) fail("slot \"" + slotName + "\" has no attachment \"" + name + "\"");
    }
  }

  // The cooldown in seconds at 30 frames per second, less a small allowance for float rounding. A
  // constant of 6 frames would give 0.2 - 0.0001.
  const float minGap = float(kMinFramesBetweenHits) / 30.0f - 1e-4f;
  for (const auto& anim : c.animations) {
    const Animation* a = data.findAnimation(anim);
    if (!a) {
      fail("animation \"" + anim + "\" missing");
      // The tests below read through `a`, so a missing animation has to end this pass.
      continue;
    }
    if (a->duration <= 0) fail("animation \"" + anim + "\" has no duration");
    auto it = c.events.find(anim);
    std::set<std::string> required;
    if (it != c.events.end()) {
      for (const auto& req : it->second) {
        required.insert(req.name);
        std::vector<int> ints;
        std::vector<float> times;
        for (const auto& e : a->events)
          if (data.events[size_t(e.event)].name == req.name) {
            ints.push_back(e.intValue);
            times.push_back(e.time);
            // The event's string must repeat its name, as well as the integer matching.
            if (e.stringValue != req.name)
              fail("\"" + anim + "\": event \"" + req.name + "\" carries string \"" + e.stringValue + "\"");
            if (e.time > a->duration + 1e-4f) fail("\"" + anim + "\": event \"" + req.name + "\" after the end");
          }
        if (ints != req.ints) {
          std::ostringstream m;
          m << "\"" << anim << "\": event \"" << req.name << "\" fires " << ints.size() << " times, wants "
            << req.ints.size() << " with the expected numbers";
          fail(m.str());
        }
        if (req.name == "hit")
          for (size_t i = 1; i < times.size(); ++i)
            if (times[i] - times[i - 1] < minGap) fail("\"" + anim + "\": two hits closer than the hit cooldown");
      }
    }
    // A stray blow would land damage where none is meant.
    for (const auto& e : a->events)
      if (data.events[size_t(e.event)].name == "hit" && !required.count("hit"))
        fail("\"" + anim + "\": unexpected \"hit\" event");
  }

  // The setup pose shows every body part, with the feet lowest.
  auto shared = std::shared_ptr<const SkeletonData>(&data, [](const SkeletonData*) {});
  // The shared_ptr above has a deleter that does nothing, because the caller owns `data`;
  // skeletons built from it must not outlive this call. A fighter without skins gets one pass with
  // an empty skin name.
  std::vector<std::string> skins = c.skins.empty() ? std::vector<std::string>{""} : c.skins;
  for (const auto& skin : skins) {
    Skeleton sk(shared);
    // The skin is chosen before the pose is set and the transforms updated, so the pictures and
    // bounds read below belong to that skin.
    if (!skin.empty()) sk.setSkin(skin);
    sk.setToSetupPose();
    sk.updateWorldTransform();
    const character_rules::BodyPartNames* parts = character_rules::getBodyParts(c.characterId, skin);
    if (!parts) {
      fail("no body-part entry" + (skin.empty() ? std::string() : " for skin " + skin));
      continue;
    }
    for (const auto* n : {&parts->head, &parts->body, &parts->lefthand, &parts->righthand, &parts->leftfoot,
                          &parts->rightfoot})
      if (sk.findPicture(*n).expired()) fail("setup pose" + (skin.empty() ? "" : " (skin " + skin + ")") +
                                             " does not show \"" + *n + "\"");
    // A missing foot was already reported above, so the comparison is skipped instead of reading a
    // null picture.
    auto lf = sk.findPicture(parts->leftfoot).lock(), rf = sk.findPicture(parts->rightfoot).lock();
    if (lf && rf) {
      // Y grows downwards, so the lowest point is the largest yMax. With the feet at 500, a
      // picture reaching 500.5 passes and one reaching 501.5 is reported.
      const float feet = std::max(lf->bounds.yMax, rf->bounds.yMax);
      for (const auto& pic : sk.pictures())
        if (pic->bounds.yMax > feet + 1.0f) fail("setup pose: \"" + pic->name + "\" reaches below the feet");
    }
  }
  return problems;
}

}  // namespace skeleton_contract
