// The profile table: every row as loaded, one for each fighter the computer can field, and
// the weapons each of those reads.
#include <gtest/gtest.h>

#include "AI/AI_Types.h"
#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "spine-data/Code/skeleton_contract.h"
#include "support/ai_profiles.h"

namespace {

// The table is shared between tests and can be written to, so it is restored before it is read.
// Without that, a RUN changed by an earlier test would show up here as a wrong row.
TEST(AiProfiles, EveryRowAsLoaded) {
  // NAME, ATTACK, JUMP, DUCK, RUN, COMBO, SPEED, DEFENSE, KICK, PUNCH, GRAPPLE, SPECIAL
  const AI_Types::AiProfile rows[] = {
      {"GENERIC", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},           {"ZORBO", 7, 8, 7, 8, 8, 7, 5, 5, 5, 5, 2},
      {"GIGGLE CLIP CHAMP", 7, 6, 7, 8, 8, 7, 5, 5, 5, 2, 2}, {"JEX-O", 8, 6, 7, 8, 8, 7, 5, 5, 5, 5, 2},
      {"ZID CREWLINE", 8, 6, 7, 8, 8, 7, 5, 5, 5, 5, 2},      {"DESMOND RIVERTON", 6, 7, 9, 8, 8, 8, 5, 5, 5, 5, 2},
      {"OLLIE PEMBERTON", 6, 7, 7, 7, 8, 7, 5, 5, 5, 5, 2},   {"SIENNA MARLOWE", 7, 3, 5, 2, 1, 5, 6, 5, 5, 5, 2},
      {"TEDDY QUILL", 6, 7, 7, 7, 8, 7, 5, 5, 5, 5, 2},       {"JUDE SKYHOPPER", 8, 7, 7, 7, 8, 8, 5, 5, 5, 5, 2},
      {"ZID HEADLINE", 8, 5, 5, 7, 8, 7, 5, 5, 5, 5, 2},      {"VOLKARD", 8, 8, 7, 8, 8, 9, 5, 5, 5, 5, 2},
      {"FELIX BARROW", 8, 5, 7, 5, 8, 7, 5, 5, 5, 5, 2},      {"OTIS KAYE", 8, 8, 7, 8, 8, 9, 5, 5, 5, 5, 2},
      {"LIL BRENNO", 7, 5, 8, 5, 5, 5, 6, 6, 6, 6, 2},        {"ZELAINI", 7, 5, 8, 5, 5, 5, 6, 6, 6, 6, 2},
      {"TAMSIN", 7, 9, 4, 5, 5, 7, 5, 6, 6, 4, 2},            {"RICO-V", 8, 2, 8, 7, 5, 4, 8, 8, 8, 4, 2},
      {"MILO FENWICK", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},      {"LADY VEXA", 8, 6, 5, 7, 8, 7, 5, 6, 8, 5, 2},
      {"DEMPSEY HAWK", 10, 2, 2, 1, 5, 4, 2, 2, 8, 7, 2},     {"TONY ZID HEADLINE", 5, 9, 9, 9, 9, 9, 1, 2, 2, 7, 2},
      {"CAL BLOCKTON", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},      {"GRANT HOLLIS", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"REX MORADO", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},        {"BRICK TALLOWAY", 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 2},
      {"BIG ROLO", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},          {"MADDOXA", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
      {"SANTA", 5, 1, 1, 3, 9, 5, 1, 7, 2, 7, 2},
  };
  testsupport::restoreAiProfiles();
  const auto& table = AI_Types::characters();
  // The loop below visits only the expected names, so this size check is what catches an extra
  // row.
  EXPECT_EQ(table.size(), std::size(rows));
  for (const auto& want : rows) {
    ASSERT_TRUE(table.count(want.NAME)) << want.NAME;
    auto got = table.at(want.NAME);
    EXPECT_EQ(got.NAME, want.NAME);
    std::vector<int> a, b;
    // The visitor takes int&, so it runs over copies: got is one already, and w stands in for the
    // const want. Both are walked in the same order, so equal vectors mean equal stats field by
    // field.
    AI_Types::forEachStat(got, [&](int& s) { a.push_back(s); });
    auto w = want;
    AI_Types::forEachStat(w, [&](int& s) { b.push_back(s); });
    EXPECT_EQ(a, b) << want.NAME;
  }
}

TEST(AiProfiles, EveryFighterTheComputerFieldsHasARowAndSixWeaponsAndTheTeamNeither) {
  const auto& fielded = skeleton_contract::fighterSkeletonIds();  // the 18 and the team's members
  EXPECT_EQ(fielded.size(), 21u);
  for (const auto& id : fielded) {
    const AI_Types::AiProfile* row = AI_Types::profileFor(id);
    ASSERT_TRUE(row) << id;
    // Finding some row is not enough. The name must be the one asked for, so an answer from a
    // shared row such as GENERIC would fail.
    EXPECT_EQ(row->NAME, id);
    EXPECT_EQ(weapon_data::getWeaponsForChar(id).size(), 6u) << id;
    EXPECT_TRUE(character_data::isFighterId(id)) << id;
  }
  EXPECT_EQ(AI_Types::profileFor(character_data::TEAM_ID), nullptr);
  EXPECT_TRUE(weapon_data::getWeaponsForChar(character_data::TEAM_ID).empty());
  // This goes over the whole table, so it also covers rows that no fielded fighter reads.
  for (const auto& [key, row] : AI_Types::characters()) EXPECT_EQ(row.NAME, key);
}

TEST(AiProfiles, TheTestsRestoreKeepsTheRowsInPlace) {
  AI_Types::AiProfile* row = AI_Types::profileFor("ZORBO");
  ASSERT_TRUE(row);
  // 10 differs from the loaded 8, so the last check can only pass if the restore wrote the value
  // back.
  row->RUN = 10;
  testsupport::restoreAiProfiles();
  // The same address means the row was refilled in place. Code that holds a row pointer across a
  // restore depends on this.
  EXPECT_EQ(AI_Types::profileFor("ZORBO"), row);
  EXPECT_EQ(row->RUN, 8);
}

}  // namespace
