/*
 * Turns the constexpr weapon rows into records that own their strings, and answers lookups by
 * weapon id, category, fighter and slot. The first call that needs a record or a list builds the
 * whole catalogue; later calls share it as const. The character lists hold pointers into the
 * record vector, so its elements must stay where they are. Slot order matters too: the common
 * weapons are pushed before a fighter's own, and code that wants only the own ones starts at index
 * 3.
 */
#include "effects/weapon_data.h"

#include "effects/weapon_data_rows.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "fighter/character_data.h"

namespace weapon_data {
namespace {

const engine::TaggedLog& log() {
  static const engine::TaggedLog l("weapon_data");
  return l;
}

// Runs of blanks give no empty entries, because a piece is kept only when its end lies past its
// start. Empty text skips the loop and gives an empty vector.
std::vector<std::string> splitKinds(std::string_view kinds) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < kinds.size()) {
    size_t end = kinds.find(' ', start);
    if (end == std::string_view::npos) end = kinds.size();
    if (end > start) out.emplace_back(kinds.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

struct Catalogue {
  std::vector<WeaponRecord> weapons;
  std::map<std::string, WeaponList> lists;
};

const Catalogue& catalogue() {
  // The lambda runs once, at the first call. Its result is moved or built in place, and a moved
  // vector keeps its buffer, so the list pointers stay valid. A copied Catalogue would have lists
  // pointing at the original's records.
  static const Catalogue c = [] {
    Catalogue c;
    c.weapons.reserve(rows::WEAPONS.size());
    for (const auto& r : rows::WEAPONS) {
      WeaponRecord w;
      w.FRAME_INDEX = r.id;
      w.NAME = r.NAME;
      w.EQUIP_DISPLAY_NAME = r.EQUIP_DISPLAY_NAME;
      if (!r.FILE_NAME.empty()) w.FILE_NAME = std::string(r.FILE_NAME);
      w.EFFECT = splitKinds(r.EFFECT);
      w.CATEGORY = r.CATEGORY;
      w.UNBOUNCE = r.UNBOUNCE;
      if (r.HIT_COUNT > 0) w.HIT_COUNT = r.HIT_COUNT;
      if (r.FIX_ROTATION != 0) w.FIX_ROTATION = r.FIX_ROTATION;
      c.weapons.push_back(std::move(w));
    }
    // The lists point into `weapons`, which is never resized after this point.
    for (const auto& own : rows::CHAR_OWN_WEAPONS) {
      WeaponList& list = c.lists[std::string(own.id)];
      for (int id : rows::COMMON_WEAPONS) {
        WeaponRecord& w = c.weapons[static_cast<size_t>(id - 1)];
        w.indexWeapon = id;
        w.isGlobal = true;
        list.push_back(&w);
      }
      for (int id : own.slots) {
        WeaponRecord& w = c.weapons[static_cast<size_t>(id - 1)];
        w.indexWeapon = id;
        list.push_back(&w);
      }
    }
    return c;
  }();
  return c;
}

const WeaponList* listOf(std::string_view characterId) {
  const auto& lists = catalogue().lists;
  // This map's find takes a std::string, so the view is copied into one. The match is exact, case
  // included.
  auto it = lists.find(std::string(characterId));
  return it == lists.end() ? nullptr : &it->second;
}

}  // namespace

const std::vector<WeaponRecord>& WEAPONS() { return catalogue().weapons; }

const std::map<int, int>& CATEGORY_DAMAGE() {
  static const std::map<int, int> t = {{1, 45}, {2, 90}, {3, 70}, {4, 120}, {5, 140}, {6, 170}};
  return t;
}

const std::map<int, int>& CATEGORY_PRICE() {
  static const std::map<int, int> t = {{1, 10000}, {2, 20000}, {3, 25000}, {4, 30000}, {5, 40000}, {6, 50000}};
  return t;
}

const std::vector<int>& COMMON_WEAPONS() {
  static const std::vector<int> t(rows::COMMON_WEAPONS.begin(), rows::COMMON_WEAPONS.end());
  return t;
}

const std::map<std::string, WeaponList>& CHAR_WEAPON_LIST() { return catalogue().lists; }

const WeaponRecord* weaponById(int id) {
  const auto& w = WEAPONS();
  if (id < 1 || id > static_cast<int>(w.size())) return nullptr;
  return &w[static_cast<size_t>(id - 1)];
}

int categoryDamage(const WeaponRecord& weapon) {
  auto it = CATEGORY_DAMAGE().find(weapon.CATEGORY);
  return it == CATEGORY_DAMAGE().end() ? 0 : it->second;
}

int categoryPrice(const WeaponRecord& weapon) {
  auto it = CATEGORY_PRICE().find(weapon.CATEGORY);
  return it == CATEGORY_PRICE().end() ? 0 : it->second;
}

// Adding h - 1 before the division rounds up. Katana: category 6 gives 170 and HIT_COUNT is 3, so
// (340 + 2) / 3 = 114. The first test also keeps h from being 0.
int swingDamage(const WeaponRecord& weapon) {
  if (!weapon.HIT_COUNT || *weapon.HIT_COUNT <= 0) return 0;
  const int h = *weapon.HIT_COUNT;
  return (categoryDamage(weapon) * 2 + h - 1) / h;  // whole-number ceiling: no rounding drift
}

std::vector<int> RandomAddWeapons(int count, std::string_view kind, engine::Random& random,
                                  std::string_view characterId) {
  std::vector<int> candidates;
  if (kind == "common") {
    candidates = COMMON_WEAPONS();
  } else if (const WeaponList* list = listOf(characterId)) {
    for (size_t slot = 3; slot < list->size(); ++slot) candidates.push_back((*list)[slot]->FRAME_INDEX);
  } else {
    log()("RandomAddWeapons: no weapons for", character_data::printableId(characterId));
    return {};
  }
  std::vector<int> drawn;
  // The draw is used as a number from 1 to the candidate count, hence the - 1. A count of 0 or
  // less draws nothing and returns an empty vector.
  for (int i = 0; i < count; ++i)
    drawn.push_back(candidates[static_cast<size_t>(random.random(int64_t(candidates.size())) - 1)]);
  return drawn;
}

WeaponList getWeaponsForChar(std::string_view characterId) {
  if (const WeaponList* list = listOf(characterId)) return *list;
  log()("getWeaponsForChar: no weapons for", character_data::printableId(characterId));
  return {};
}

const WeaponRecord* getWeaponForChar(std::string_view characterId, int slot) {
  const WeaponList* list = listOf(characterId);
  // The null test must come first, since the last one reads the list's size. For ZORBO, slot 4 is
  // index 3, weapon 59.
  if (!list || slot < 1 || slot > static_cast<int>(list->size())) {
    log()("getWeaponForChar: no slot", slot, "for", character_data::printableId(characterId));
    return nullptr;
  }
  return (*list)[static_cast<size_t>(slot - 1)];
}

// Unlike RandomAddWeapons, this gives an empty result for an unknown character without a log line.
std::vector<int> GetSpecificWeapons(std::string_view characterId) {
  std::vector<int> ids;
  if (const WeaponList* list = listOf(characterId))
    for (size_t slot = 3; slot < list->size(); ++slot) ids.push_back((*list)[slot]->FRAME_INDEX);
  return ids;
}

std::string shopPicturePath(int id) { return "Images/WeaponsShop/ItemWeapon_" + std::to_string(id) + ".png"; }
std::string dropPicturePath(int id) { return "Images/Weapons/UI_DropWeapon" + std::to_string(id) + ".png"; }
std::string buttonPicturePath(int id, bool pressed) {
  return std::string("Images/Weapons/UI_ButtonWeapon") + (pressed ? "On" : "") + std::to_string(id) + ".png";
}

}  // namespace weapon_data
