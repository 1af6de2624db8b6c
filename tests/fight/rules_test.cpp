// The fight's rules that need no fight: the computer's level by belts and ladder position,
// what a match pays, the square of the final-blow picture, the camera's zoom, the seed of a
// match.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "fight/camera.h"
#include "fight/fight_choices.h"
#include "fight/game.h"

namespace {

using namespace FW_Constants;

TEST(FightRules, TheComputersLevelByBeltsAndLadderPosition) {
  const std::vector<std::vector<int>> levels{
      {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7},
      {4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10},
      {7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12},
      {10, 10, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12},
      {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
      {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
  };
  for (int belts = 0; belts < int(levels.size()); ++belts)
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(fight::aiLevel(n, belts, false), levels[size_t(belts)][size_t(n - 1)]) << belts << " belts, match " << n;
  // A tutorial fight: 0, but the twelfth match still adds its one.
  for (int n = 1; n < 12; ++n) EXPECT_EQ(fight::aiLevel(n, 2, true), 0) << n;
  EXPECT_EQ(fight::aiLevel(12, 0, true), 1);
}

int64_t weaponsOf(const fight::MatchRewards& r, int slot) {
  int64_t n = 0;
  for (const auto& e : r.weapons)
    if (e._type == slot) n += e.total;
  return n;
}

TEST(FightRules, AWinPaysItsRowsCreditsWeaponsAndFame) {
  struct Row {
    int n;
    int64_t credits;
    std::vector<std::pair<int, int>> slots;  // slot, count
  };
  const std::vector<Row> rows{
      {1, 3000, {{1, 1}}},           {2, 4000, {{1, 2}}},          {3, 5000, {{2, 1}}},
      {4, 8000, {{1, 1}, {2, 1}}},   {5, 9000, {{3, 1}}},          {6, 10000, {{2, 1}, {3, 1}}},
      {7, 13000, {{4, 1}}},          {8, 14000, {{3, 2}, {4, 1}}}, {9, 15000, {{5, 1}}},
      {10, 18000, {{4, 2}, {5, 1}}}, {11, 20000, {{6, 1}}},
  };
  for (const auto& row : rows) {
    const auto r = fight::computeRewards(IS_WIN, row.n, false, 0, 10, 10, HEALTH.MAX, 0);
    EXPECT_EQ(r.streetCredits, row.credits) << row.n;
    for (const auto& [slot, count] : row.slots) EXPECT_EQ(weaponsOf(r, slot), count) << row.n << " slot " << slot;
    EXPECT_TRUE(r.medal);
    EXPECT_FALSE(r.belt);
    EXPECT_EQ(r.fame, opponentBonus(row.n).MAX_FAME) << "every blow landed, no damage taken: the whole row";
  }
}

TEST(FightRules, TheTwelfthWinAlsoPaysTheBeltOfItsRow) {
  struct Case {
    int beltsBefore;
    int beltWeapons;  // slots 5 and 6 each
  };
  for (const Case c : {Case{0, 3}, Case{1, 4}, Case{2, 5}, Case{3, 5}, Case{7, 5}}) {
    const auto r = fight::computeRewards(IS_WIN, 12, true, c.beltsBefore, 1, 1, HEALTH.MAX, 0);
    EXPECT_EQ(r.streetCredits, 25000);
    EXPECT_EQ(weaponsOf(r, 5), 2 + c.beltWeapons) << c.beltsBefore;
    EXPECT_EQ(weaponsOf(r, 6), 2 + c.beltWeapons) << c.beltsBefore;
    EXPECT_TRUE(r.belt);
    EXPECT_EQ(r.fame, 50000);
  }
}

TEST(FightRules, FameOfAWin) {
  struct Case {
    int n, tries, hits;
    double health;
    int specials;
    int64_t fame, bonus;
  };
  const std::vector<Case> cases{
      // 40 of 80 blows landed, 70 % health left, one special move: 60 % of 6000, plus 1000.
      {5, 80, 40, 700, 1, 3600, 1000},
      // No attack tried: the hit share is 0, not a division by nothing.
      {5, 0, 0, 700, 0, 2100, 0},
      // More blows landed than tried (a special's many objects): the share stops at 100.
      {5, 4, 9, 1000, 0, 6000, 0},
      // An odd sum is halved before the floor: (33 + 50) / 2 % of 2000.
      {1, 3, 1, 500, 0, 830, 0},
      {1, 10, 5, 0, 0, 500, 0},
  };
  for (const auto& c : cases) {
    const auto r = fight::computeRewards(IS_WIN, c.n, false, 0, c.tries, c.hits, c.health, c.specials);
    EXPECT_EQ(r.fame, c.fame) << c.n << " " << c.tries << "/" << c.hits;
    EXPECT_EQ(r.specialBonus, c.bonus);
    EXPECT_LE(r.hitPercent, 100);
  }
  const auto example = fight::computeRewards(IS_WIN, 5, false, 0, 80, 40, 700, 1);
  EXPECT_EQ(example.fame + example.specialBonus, 4600);
}

TEST(FightRules, ADrawOrALossPaysNothing) {
  for (int result : {IS_DRAW, IS_LOSE})
    for (int n : {1, 6, 12}) {
      const auto r = fight::computeRewards(result, n, n == 12, 1, 50, 40, 900, 2);
      EXPECT_EQ(r.streetCredits, 0);
      EXPECT_TRUE(r.weapons.empty());
      EXPECT_EQ(r.fame + r.specialBonus, 0);
      EXPECT_FALSE(r.medal || r.belt);
    }
}

TEST(FightRules, TheFinalBlowSquareStaysOnTheScreenAndKeepsItsSize) {
  const auto k = evaluate({}, {}, {});  // 960 x 640
  struct Case {
    double x, y, left, top;
  };
  const std::vector<Case> cases{
      {480, 320, 174, 14},  // the centre: as it is
      {20, 20, 0, 0},       // top left: pushed in on both axes
      {950, 630, 348, 28},  // bottom right
      {20, 630, 0, 28},
      {950, 10, 348, 0},
      {300, 320, 0, 14},  // only the left edge is out
  };
  for (const auto& c : cases) {
    const auto b = fight::finalHitSquare({c.x, c.y}, k);
    EXPECT_DOUBLE_EQ(b.xMin, c.left) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(b.yMin, c.top) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(b.width(), 612);
    EXPECT_DOUBLE_EQ(b.height(), 612);
  }
}

TEST(FightRules, EveryMatchSeedMixesTheLaunchSeed) {
  const int64_t t = 1767614400;
  EXPECT_EQ(fight::choices::matchSeed(t, 1), fight::choices::matchSeed(t, 1));
  EXPECT_NE(fight::choices::matchSeed(t, 1), fight::choices::matchSeed(t, 2));
  EXPECT_NE(fight::choices::matchSeed(t, 1), fight::choices::matchSeed(t + 1, 1));
}

TEST(FightRules, TheShopTutorialIsTheLastEntryMarkedSo) {
  int expected = 0;
  for (size_t i = 0; i < TUTORIAL().size(); ++i)
    if (TUTORIAL()[i].IS_SHOP_TUTORIAL) expected = int(i) + 1;
  EXPECT_EQ(shopTutorialIndex(), expected);
  EXPECT_GT(shopTutorialIndex(), 0);
  // Used as a match number: the shop tutorial's own fight.
  EXPECT_EQ(TUTORIAL()[size_t(shopTutorialIndex() - 1)].APPEAR_STAGE, shopTutorialIndex());
}

// ---- the camera ------------------------------------------------------------------------

struct CameraCase : ::testing::Test {
  fight::StageContainer floor = fight::StageContainer::make(1456, 1090);
  fight::StageContainer back = fight::StageContainer::make(1266, 740);
  double street = 123;
  const double minScale = 960 / (0.95 * 1456);
  fight::camera cam{&floor, &back, minScale, {960, 640}, [this] { return street; }};
  CameraCase() {
    back.place(480, 517);
    back.recordBase();
  }
  // The fighters standing inside both bands, as they start.
  void calm(int n = 1) {
    for (int i = 0; i < n; ++i) cam.update(-240, 449, 240, 449);
  }
};

TEST_F(CameraCase, TargetsOfPairsOfPlaces) {
  const double band = 0.38 * 960;
  struct Case {
    double x1, y1, x2, y2, target;
  };
  const std::vector<Case> cases{
      {-240, 449, 240, 449, 1},                        // both inside the bands
      {-band - 100, 449, 0, 449, 960.0 / 1160},         // 100 beyond the horizontal band
      // 10 above the vertical band (side 2 nearer the layer's centre, so side 1 is measured).
      {0, 480 - 0.38 * 640 - 10, 0, 0, 640 / (1.3 * 650)},
      // Side 1 high above the band, side 2 farther out but inside both: the vertical formula
      // with nothing over, about 0.77.
      {0, -300, 360, 449, 1 / 1.3},
      // The same jump by side 2 with side 1 farther out: 1.
      {-360, 449, 0, -300, 1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(cam.targetScale(c.x1, c.y1, c.x2, c.y2), c.target, 1e-9) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

TEST_F(CameraCase, ZoomsOutAtOnceAndInAfterTwentyCalmUpdates) {
  calm(5);
  EXPECT_DOUBLE_EQ(cam.scale(), 1);
  const double far = 0.38 * 960 + 100;
  cam.update(-far, 449, 0, 449);
  EXPECT_NEAR(cam.scale(), 0.99, 1e-12) << "one step of 0.01";
  for (int i = 0; i < 40; ++i) cam.update(-far, 449, 0, 449);
  EXPECT_NEAR(cam.scale(), 960.0 / 1160, 1e-9) << "settled on the target";
  const double out = cam.scale();
  calm(20);
  EXPECT_DOUBLE_EQ(cam.scale(), out) << "held for twenty updates";
  calm();
  EXPECT_NEAR(cam.scale(), out + 0.01, 1e-12);
  // The floor is scaled; the background half as much, lowered by the street's height.
  EXPECT_DOUBLE_EQ(floor.pivot->xScale, cam.scale());
  EXPECT_DOUBLE_EQ(back.pivot->xScale, 1 - (1 - cam.scale()) / 2);
  EXPECT_DOUBLE_EQ(back.pivot->y, 517 - street * (cam.scale() - 1));
}

TEST_F(CameraCase, SnapsWithinAHairAndNeverGoesBelowItsSmallestScale) {
  calm();
  cam.update(-(0.38 * 960 + 3), 449, 0, 449);  // a target 0.006 below: taken at once
  EXPECT_NEAR(cam.scale(), 960.0 / 966, 1e-12);
  for (int i = 0; i < 200; ++i) cam.update(-5000, 449, 0, 449);
  EXPECT_DOUBLE_EQ(cam.scale(), minScale);
}

TEST_F(CameraCase, EveryMatchOpensWithTheWholeStreetThenClosesIn) {
  calm(5);
  cam.Reset();
  calm();
  EXPECT_DOUBLE_EQ(cam.scale(), minScale) << "the whole street at once";
  calm(20);
  EXPECT_DOUBLE_EQ(cam.scale(), minScale) << "twenty still updates";
  calm();
  EXPECT_NEAR(cam.scale(), minScale + 0.006, 1e-12);
  int creeping = 1;
  while (cam.phase() == fight::camera::Phase::Intro && creeping < 200) calm(), ++creeping;
  EXPECT_EQ(creeping, int(std::ceil((0.99 - minScale) / 0.006 - 1e-9)));
  EXPECT_EQ(cam.phase(), fight::camera::Phase::Normal);
}

}  // namespace
