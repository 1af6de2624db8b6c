#pragma once
// The damage table: what each attack state takes off, the special move's damage by
// character, and the bonuses and reductions the hit tests apply.
//
// C++ form: `damage_mapping()` returns the one record; the tables are ordered maps.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace damage_mapping_table {

struct DamageMapping {
  std::map<std::string, double> normalHitDamage;  // by attack state
  // "Special-Attack": by character id, with the key "DEFAULT" for anyone else.
  std::map<std::string, double> specialAttackDamage;
  double minimumSpecialMoveDamage = 0;
  std::array<double, 4> damageCategoryForFloatText{};  // descending thresholds
  std::map<std::string, double> lastHitComboDamage;
  double blockEffect = 0;
  double runEffect = 0;
  double criticalMultiplier = 0;
  double headHitBonus = 0;
  double counterBonus = 0;

  // normalHitDamage of a state, 0 when the table has none.
  double normalHit(std::string_view state) const;
  // The special move's damage of a character, DEFAULT when it has no row of its own.
  double specialAttack(std::string_view characterId) const;
  // The floating number's scale for a damage: 2.5, 2, 1.5, 1 or 0.6.
  double floatTextScale(double damage) const;
};

inline constexpr std::string_view DEFAULT_KEY = "DEFAULT";

}  // namespace damage_mapping_table

const damage_mapping_table::DamageMapping& damage_mapping();
