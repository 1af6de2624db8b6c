#pragma once
// The weapon catalogue: one record per weapon (its position is its id), the damage and
// price of each category, every fighter's six weapon slots and the random gift draw.
// Built once at first use, read-only afterwards.
//
// C++ forms: WEAPONS() is the list of records, id n at index n - 1; the character lists
// point at those same records (static storage, never freed), so a weapon in several lists
// is one record. Lookups outside the catalogue answer null / empty with a log line.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace weapon_data {

struct WeaponRecord {
  int FRAME_INDEX = 0;  // the weapon id
  std::string NAME;
  std::string EQUIP_DISPLAY_NAME;
  std::optional<std::string> FILE_NAME;
  std::vector<std::string> EFFECT;  // splash kinds; empty when the record has none
  int CATEGORY = -1;                // 1..6, or -1: neither sold nor drawn
  bool UNBOUNCE = false;
  std::optional<int> HIT_COUNT;     // set only for a swung weapon
  std::optional<int> FIX_ROTATION;  // degrees
  std::optional<int> indexWeapon;   // set at load on every record a character list holds
  std::optional<bool> isGlobal;     // set at load, true, on the three common weapons only
};

using WeaponList = std::vector<const WeaponRecord*>;  // slots 1..6 at indexes 0..5

const std::vector<WeaponRecord>& WEAPONS();
const std::map<int, int>& CATEGORY_DAMAGE();  // category -> damage
const std::map<int, int>& CATEGORY_PRICE();   // category -> street credits
const std::vector<int>& COMMON_WEAPONS();     // ids 1, 2, 6
const std::map<std::string, WeaponList>& CHAR_WEAPON_LIST();

// The record of a weapon id, or null.
const WeaponRecord* weaponById(int id);
// Damage of the record's category; 0 for a record that is neither sold nor drawn.
int categoryDamage(const WeaponRecord& weapon);
int categoryPrice(const WeaponRecord& weapon);
// Damage of one swing, ceil(category damage / HIT_COUNT * 2); 0 for a thrown weapon.
int swingDamage(const WeaponRecord& weapon);

// `count` weapon ids drawn with repeats: among the common weapons for kind "common", among
// `characterId`'s own weapons (slots 4 to 6) otherwise. Empty (logged) for a character
// without a list. Changes nothing.
std::vector<int> RandomAddWeapons(int count, std::string_view kind, engine::Random& random,
                                  std::string_view characterId = {});
// The six-record list of a character; empty for one without a list.
WeaponList getWeaponsForChar(std::string_view characterId);
// The record in a slot (1..6), or null (logged) for an unknown character or slot.
const WeaponRecord* getWeaponForChar(std::string_view characterId, int slot);
// The weapon ids of slots 4 onward, in slot order.
std::vector<int> GetSpecificWeapons(std::string_view characterId);

// Picture paths named by a weapon id.
std::string shopPicturePath(int id);        // "Images/WeaponsShop/ItemWeapon_<id>.png", 119 x 141
std::string dropPicturePath(int id);        // "Images/Weapons/UI_DropWeapon<id>.png"
std::string buttonPicturePath(int id, bool pressed);  // "Images/Weapons/UI_ButtonWeapon[On]<id>.png"

}  // namespace weapon_data
