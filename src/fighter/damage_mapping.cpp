/*
 * Builds one read-only table of hit damage and answers lookups on it. damage_mapping() fills the
 * table on its first call and hands out the same object afterwards; the three methods only read
 * it. Attack states and character ids are matched by exact text, so a renamed state or id must
 * change here too.
 */
#include "fighter/damage_mapping.h"

namespace damage_mapping_table {

// An unlisted state gives 0, the same answer as the listed "Variation-triple-kick-part1", so a
// misspelt key raises no error.
double DamageMapping::normalHit(std::string_view state) const {
  auto it = normalHitDamage.find(std::string(state));
  return it == normalHitDamage.end() ? 0 : it->second;
}

// An id without its own row takes the DEFAULT_KEY row, 200 here; 0 is returned only if that row is
// absent too.
double DamageMapping::specialAttack(std::string_view characterId) const {
  auto it = specialAttackDamage.find(std::string(characterId));
  if (it == specialAttackDamage.end()) it = specialAttackDamage.find(std::string(DEFAULT_KEY));
  return it == specialAttackDamage.end() ? 0 : it->second;
}

// The first threshold reached wins: 80 misses 200 and 100, reaches 70 and gives 1.5. Anything
// under 45 gives 0.6.
double DamageMapping::floatTextScale(double damage) const {
  static constexpr std::array<double, 4> scales = {2.5, 2, 1.5, 1};
  for (size_t i = 0; i < damageCategoryForFloatText.size(); ++i)
    if (damage >= damageCategoryForFloatText[i]) return scales[i];
  return 0.6;
}

}  // namespace damage_mapping_table

const damage_mapping_table::DamageMapping& damage_mapping() {
  static const damage_mapping_table::DamageMapping t = [] {
    damage_mapping_table::DamageMapping m;
    m.normalHitDamage = {
        {"Kick-Light", 40},
        {"Punch-Light", 35},
        {"Kick-Heavy", 60},
        {"Punch-Heavy", 55},
        {"Kick-Air", 45},
        {"Punch-Air", 40},
        {"Duck-Kick", 40},
        {"Duck-Punch", 35},
        {"Duck-Kick-Heavy", 60},
        {"Duck-Punch-Heavy", 55},
        {"Kick-High", 45},
        {"Punch-High", 40},
        {"Punch-Run", 40},
        {"Kick-Low", 45},
        {"Punch-Low", 40},
        {"Grapple1", 80},
        {"Grapple2", 80},
        {"Combo-Punch", 10},
        {"Combo-Karate", 10},
        {"Variation-PixelDrops", 15},
        {"Variation-Boulder-Attack", 45},
        {"Variation-Air-Swim", 45},
        {"Variation-Mad-Clown", 45},
        {"Variation-Maverick", 5},
        {"Variation-Glock17", 8},
        {"Variation-Smash", 45},
        {"Variation-Somersault", 40},
        {"Variation-tackle", 45},
        {"Variation-triple-kick-part1", 0},
        {"Variation-triple-kick-part2", 40},
        {"Variation-Punch-Gun", 15},
        {"Variation-Santa", 10},
    };
    // This assignment replaces the whole map, so it must come before the loop. Adding BRICK
    // TALLOWAY to the loop would overwrite 250 with 200.
    m.specialAttackDamage = {{std::string(damage_mapping_table::DEFAULT_KEY), 200}, {"BRICK TALLOWAY", 250}};
    for (const char* id :
         {"VORNEY", "REX MORADO", "ZELANI", "MILO FENWICK", "NORA KESTREL", "TAMSIN", "DRIFTY FOX", "LADY VEXA",
          "BRUTANO", "COREY WAXLER", "HELMUT", "DEMPSEY HAWK", "RICO V", "GIGGLE CLIP CHAMP", "FELIX BARROW",
          "SIENNA MARLOWE", "ZORBO", "OLLIE PEMBERTON", "DESMOND RIVERTON", "TEDDY QUILL", "JEX-O", "VOLKARD",
          "GRANT HOLLIS", "OTIS KAYE", "TONY ZID HEADLINE", "CAL BLOCKTON", "JUDE SKYHOPPER", "ZID CREWLINE",
          "BIG ROLO", "MADDOXA", "SANTA"})
      m.specialAttackDamage[id] = 200;
    m.minimumSpecialMoveDamage = 0;
    // Keep these descending and paired by position with the scales in floatTextScale.
    m.damageCategoryForFloatText = {200, 100, 70, 45};
    m.lastHitComboDamage = {{"Combo-Punch", 30}, {"Combo-Karate", 40}};
    m.blockEffect = 0.7;
    m.runEffect = 0.2;
    m.criticalMultiplier = 1.5;
    m.headHitBonus = 10;
    m.counterBonus = 10;
    return m;
  }();
  return t;
}
