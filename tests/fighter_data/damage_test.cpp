/*
 * Pins the numbers with which the fight works out its damage, all read from the one table that
 * damage_mapping returns. A hit starts from a base value by state, or by character for a special
 * move, and the bonuses and multipliers are checked beside it. The states are compared with the
 * rule table in both directions and the characters with the roster, so a new entry there shows up
 * here.
 */
#include <gtest/gtest.h>

#include "fighter/character_data.h"
#include "fighter/damage_mapping.h"
#include "spine-data/Code/character_rules.h"

TEST(DamageTable, HitDamageByState) {
  const std::map<std::string, double> expected = {
      {"Kick-Light", 40},  {"Punch-Light", 35},  {"Kick-Heavy", 60},  {"Punch-Heavy", 55},
      {"Kick-Air", 45},    {"Punch-Air", 40},    {"Duck-Kick", 40},   {"Duck-Punch", 35},
      {"Duck-Kick-Heavy", 60}, {"Duck-Punch-Heavy", 55}, {"Kick-High", 45}, {"Punch-High", 40},
      {"Punch-Run", 40},   {"Kick-Low", 45},     {"Punch-Low", 40},   {"Grapple1", 80},
      {"Grapple2", 80},    {"Combo-Punch", 10},  {"Combo-Karate", 10}, {"Variation-PixelDrops", 15},
      {"Variation-Boulder-Attack", 45}, {"Variation-Air-Swim", 45}, {"Variation-Mad-Clown", 45},
      {"Variation-Maverick", 5}, {"Variation-Glock17", 8}, {"Variation-Smash", 45},
      {"Variation-Somersault", 40}, {"Variation-tackle", 45}, {"Variation-triple-kick-part1", 0},
      {"Variation-triple-kick-part2", 40}, {"Variation-Punch-Gun", 15}, {"Variation-Santa", 10},
  };
  // The whole map is compared, so an added row fails as well as a changed one. This is why the
  // first part of the triple kick is listed with its 0.
  const auto& d = damage_mapping();
  EXPECT_EQ(d.normalHitDamage, expected);
  // Every other state deals nothing from this table ("Swing" comes from the weapon).
  for (const auto& [state, row] : character_rules::getAnims())
    if (!expected.count(state)) {
      EXPECT_EQ(d.normalHit(state), 0) << state;
    }
  EXPECT_EQ(d.normalHit("no such state"), 0);
  // Every state the table names is a state of the rule table.
  for (const auto& [state, damage] : d.normalHitDamage) EXPECT_TRUE(character_rules::hasRule(state)) << state;
}

TEST(DamageTable, SpecialMoveDamageByCharacter) {
  const auto& d = damage_mapping();
  // The 32 characters that have an asset index, and "DEFAULT".
  EXPECT_EQ(d.specialAttackDamage.size(), 33u);
  EXPECT_EQ(d.specialAttackDamage.at("DEFAULT"), 200);
  EXPECT_EQ(d.specialAttack("BRICK TALLOWAY"), 250);
  for (const auto& [id, index] : character_data::CHARACTER_ASSETS_INDEX()) {
    ASSERT_TRUE(d.specialAttackDamage.count(id)) << id;
    if (id != "BRICK TALLOWAY") {
      EXPECT_EQ(d.specialAttack(id), 200) << id;
    }
  }
  // The team's id, an unknown one and an empty one have no row of their own and get the default of
  // 200.
  for (const char* id : {"ZOV I DIVEVID", "SOMEONE NEW", ""}) EXPECT_EQ(d.specialAttack(id), 200) << id;
}

TEST(DamageTable, BonusesAndFloatingNumberSizes) {
  const auto& d = damage_mapping();
  EXPECT_EQ(d.minimumSpecialMoveDamage, 0);
  EXPECT_EQ(d.lastHitComboDamage, (std::map<std::string, double>{{"Combo-Punch", 30}, {"Combo-Karate", 40}}));
  EXPECT_DOUBLE_EQ(d.blockEffect, 0.7);
  EXPECT_DOUBLE_EQ(d.runEffect, 0.2);
  EXPECT_DOUBLE_EQ(d.criticalMultiplier, 1.5);
  EXPECT_EQ(d.headHitBonus, 10);
  EXPECT_EQ(d.counterBonus, 10);
  EXPECT_EQ(d.damageCategoryForFloatText, (std::array<double, 4>{200, 100, 70, 45}));
  // Each limit belongs to the size above it: 200 gives 2.5 and 199.5 gives 2. Below the last limit
  // of 45 the size is 0.6.
  const std::pair<double, double> scales[] = {{250, 2.5}, {200, 2.5}, {199.5, 2}, {100, 2}, {99, 1.5}, {70, 1.5},
                                              {69, 1},    {45, 1},    {44.9, 0.6}, {0, 0.6}};
  for (const auto& [damage, scale] : scales) EXPECT_DOUBLE_EQ(d.floatTextScale(damage), scale) << damage;
}
