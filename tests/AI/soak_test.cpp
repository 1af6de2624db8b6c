// Computer against computer in the headless duel: levels 0, 4, 8 and 12 each against level
// 4, six fighters with unique and special moves struck with the body, on both sides, over a
// few seeds, the profile table restored before each fight. Every fight ends in a knock-out
// with both fighters ready within 9000 frames; the stronger level wins more; every kind of
// blow lands; and one seed gives one fight.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "AI/AI_Types.h"
#include "AI/ai_eniac.h"
#include "fighter/support/duel.h"
#include "support/ai_profiles.h"
#include "support/test_support.h"

namespace {

using fightertest::Duel;
using fightertest::World;

const std::vector<std::string> kFighters = {"ZORBO",          "GIGGLE CLIP CHAMP", "GRANT HOLLIS",
                                            "SIENNA MARLOWE", "TONY ZID HEADLINE", "JEX-O"};
constexpr int kOpponentLevel = 4;
constexpr int kMatch = 6;  // one match number for both, so only the level differs
constexpr int kFrameLimit = 9000;
constexpr int kSeeds = 2;

// The kind of blow an attacker's state is.
std::string kindOf(const std::string& state, const fighter::HitResult& r) {
  if (r.isGrappleMove || state == "Grapple1" || state == "Grapple2") return "throw";
  if (state == "Special-Attack") return "special move";
  if (state.rfind("Duck-", 0) == 0) return "crouched attack";
  if (state.rfind("Combo-", 0) == 0) return "combination";
  if (state.rfind("Variation-", 0) == 0) return "unique move";
  if (state == "Swing") return "swing";
  if (state.rfind("Punch-", 0) == 0) return "punch";
  if (state.rfind("Kick-", 0) == 0) return "kick";
  return "other";
}

struct Fight {
  bool ended = false;
  int winnerSide = 0;  // 0: none
  int64_t frames = 0;
  uint64_t digest = 0;
  std::map<std::string, int> kinds;
};

// `a` at `levelA` on side `sideA` against `b` at the opponents' level.
Fight fight(const std::string& a, int levelA, int sideA, const std::string& b, uint64_t seed) {
  testsupport::restoreAiProfiles();
  World w(seed, testsupport::resources());
  Duel d(w, sideA == 1 ? a : b, sideA == 1 ? b : a, -200, 200);
  ai_eniac::Options oa{AI_Types::profileFor(a), levelA, kMatch}, ob{AI_Types::profileFor(b), kOpponentLevel, kMatch};
  auto aiA = ai_eniac::New(&oa, w.random);
  auto aiB = ai_eniac::New(&ob, w.random);
  EXPECT_TRUE(aiA && aiB);
  if (!aiA || !aiB) return {};
  d.driveWithAi(sideA, *aiA);
  d.driveWithAi(3 - sideA, *aiB);
  Fight f;
  f.ended = d.runUntil([&] { return d.matchEnded; }, kFrameLimit);
  f.frames = d.ticks;
  f.winnerSide = d.p1->health > 0 && d.p2->health <= 0 ? 1 : d.p2->health > 0 && d.p1->health <= 0 ? 2 : 0;
  f.digest = d.digest();
  for (size_t i = 0; i < d.results.size(); ++i)
    if (d.results[i].hit) ++f.kinds[kindOf(d.landedBy[i], d.results[i])];
  return f;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, EveryFightEndsInAKnockOutAndTheStrongerLevelWinsMore) {
  const int level = GetParam();
  int fights = 0, wins = 0;
  int64_t longest = 0, total = 0;
  std::map<std::string, int> kinds;
  for (int seed = 0; seed < kSeeds; ++seed)
    for (size_t i = 0; i < kFighters.size(); ++i)
      for (int side : {1, 2}) {
        const std::string& a = kFighters[i];
        const std::string& b = kFighters[(i + 1 + 2 * size_t(seed)) % kFighters.size()];
        const Fight f = fight(a, level, side, b, 1000 + uint64_t(seed) * 100 + i * 2 + uint64_t(side));
        EXPECT_TRUE(f.ended) << a << " (level " << level << ", side " << side << ") against " << b << ", seed "
                             << seed << ": no end in " << kFrameLimit << " frames";
        EXPECT_NE(f.winnerSide, 0) << a << " against " << b << ": a knock-out, not a draw";
        ++fights;
        wins += f.winnerSide == side;
        longest = std::max(longest, f.frames);
        total += f.frames;
        for (const auto& [k, n] : f.kinds) kinds[k] += n;
      }
  const double share = double(wins) / fights;
  std::printf("level %d against %d: won %d of %d (%.0f%%); frames %lld on average, %lld at most; landed:", level,
              kOpponentLevel, wins, fights, share * 100, (long long)(total / fights), (long long)longest);
  for (const auto& [k, n] : kinds) std::printf(" %s %d,", k.c_str(), n);
  std::printf("\n");
  // Below its opponent's level a side loses most fights; above, it wins at least half; at
  // the top, most.
  EXPECT_TRUE(level >= kOpponentLevel || share < 0.5) << share;
  EXPECT_TRUE(level <= kOpponentLevel || share >= 0.5) << share;
  EXPECT_TRUE(level < 12 || share > 0.5) << share;
  for (const char* kind : {"punch", "kick", "crouched attack", "combination", "unique move", "throw", "swing",
                           "special move"})
    EXPECT_GT(kinds[kind], 0) << kind << " never landed at level " << level;
  testsupport::restoreAiProfiles();
}

INSTANTIATE_TEST_SUITE_P(Levels, Soak, ::testing::Values(0, 4, 8, 12),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(SoakReplay, OneSeedOneFight) {
  const Fight first = fight("JEX-O", 8, 2, "ZORBO", 77);
  const Fight second = fight("JEX-O", 8, 2, "ZORBO", 77);
  EXPECT_TRUE(first.ended);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.digest, second.digest);
  EXPECT_EQ(first.kinds, second.kinds);
  testsupport::restoreAiProfiles();
}

}  // namespace
