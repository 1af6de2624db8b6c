/*
 * Runs the moving scenery of a stage tick by tick and checks where its pictures go: drifting
 * litter and a can that hops, a wheel with its carts, and rows of fans. Each overlay is built from
 * the stage's textures, and each Update() call is one tick that moves its pictures in place.
 * Litter and fans draw their starting values from a seeded Random, so the tests check ranges and
 * relations between values and not single positions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "fight/overlay_ambient.h"
#include "widgets/ui_fixture.h"

namespace {

using fight::overlay_ambient;
using fight::overlay_audience;
using fight::overlay_dockAndWheel;

// The order of the members matters: ambience is built from draws, so draws must be declared, and
// thus constructed, before it.
struct Street : UiWorld {
  engine::Random draws{7};
  std::shared_ptr<engine::display::Group> layer = engine::display::Group::create();
  overlay_ambient ambience{rt->stage().textures(), draws, {-588, 588, 449}};
};

}  // namespace

TEST(StageAmbience, LeavesAndNewspapersStartLeftOfTheWallDriftRightAndGoPastTheOther) {
  for (const char* kind : {"leaf", "newspaper"}) {
    SCOPED_TRACE(kind);
    Street s;
    for (int i = 0; i < 40; ++i) s.ambience.Create(s.layer, kind);
    ASSERT_EQ(s.ambience.object().size(), 40u);
    for (const auto& o : s.ambience.object()) {
      // Starts lie up to 300 points beyond the left wall at -588, which spreads the arrivals out
      // over time.
      EXPECT_GE(o.picture->x, -888);
      EXPECT_LE(o.picture->x, -588);
      EXPECT_EQ(std::fmod(o.picture->x + 588, 30), 0) << "in steps of 30 points";
      EXPECT_LE(std::abs(o.picture->y), 200);
      EXPECT_GE(o.speedX, 15);
      EXPECT_LE(o.speedX, 20);
      EXPECT_DOUBLE_EQ(o.picture->xScale, 0.35);
      if (std::string(kind) == "newspaper") {
        EXPECT_EQ(o.picture->rotation, 0);
      }
    }
    // Each tick is one straight step of speedX points; nobody leaves before passing 588.
    int ticks = 0;
    // The cap ends a run in which something never leaves. The longest way, -888 to 588, is 1476
    // points, or about 99 level ticks at the slowest speed of 15, so 200 leaves room for slanted
    // paths.
    while (!s.ambience.object().empty() && ticks < 200) {
      // Positions and speeds are copied before the tick, because Update moves the pictures in
      // place and may drop entries from the list.
      std::vector<std::pair<double, double>> before;
      for (const auto& o : s.ambience.object()) before.push_back({o.picture->x, o.picture->y});
      const auto speeds = [&] {
        std::vector<double> v;
        for (const auto& o : s.ambience.object()) v.push_back(o.speedX);
        return v;
      }();
      const size_t was = s.ambience.object().size();
      s.ambience.Update();
      ++ticks;
      size_t kept = 0;
      for (const auto& o : s.ambience.object()) {
        // Each entry knows its own place in the list, so the indexes must be closed up again after
        // a removal.
        EXPECT_EQ(o.indexInArray, int(kept));
        // The margin of 20 is one step at top speed: an object just short of 588 may overshoot by
        // that much before it is dropped.
        EXPECT_LE(o.picture->x, 588 + 20) << "gone once past the wall";
        ++kept;
      }
      EXPECT_LE(kept, was);
      // Once an entry has left, the copies no longer line up with the list by index, so this
      // tick's steps are not compared.
      if (kept != was) continue;
      for (size_t i = 0; i < was; ++i) {
          const auto& o = s.ambience.object()[i];
          // The speed is the length of the slanted step, not its x part alone.
          const double step = std::hypot(o.picture->x - before[i].first, o.picture->y - before[i].second);
          EXPECT_NEAR(step, speeds[i], 1e-9);
          EXPECT_GT(o.picture->x, before[i].first) << "always to the right";
          EXPECT_LE(std::abs(o.picture->rotation - o.baseRotation), 24 + 1e-9) << "a sway of 20 degrees";
        }
    }
    EXPECT_TRUE(s.ambience.object().empty()) << "every one crossed within " << ticks << " ticks";
    EXPECT_TRUE(s.layer->children().empty()) << "their pictures went with them";
  }
}

TEST(StageAmbience, APushGivesTheCanOneHighHopAndOneHopOfFiveThenItRests) {
  Street s;
  s.ambience.Create(s.layer, "coke");
  const auto& can = s.ambience.object().front();  // the list only changes when something leaves
  const double rest = can.baseY;
  EXPECT_GE(449 - rest, 40);
  EXPECT_LE(449 - rest, 90);
  EXPECT_EQ(std::abs(can.picture->x), 100);
  for (int i = 0; i < 10; ++i) s.ambience.Update();
  EXPECT_EQ(can.picture->y, rest) << "a can rests until pushed";
  s.ambience.ShakeHappen();
  // With y down, a negative gravY moves the can up, so the push is its negation.
  const double push = -can.gravY;
  EXPECT_GE(push, 15);
  EXPECT_LE(push, 25);
  // Follow the hop: y rises by gravY, gravity 3 a tick, a landing, then a hop of 5.
  std::vector<double> heights;
  int landings = 0;
  for (int t = 0; t < 60 && can.state == "bounce"; ++t) {
    const int was = can.bounce;
    s.ambience.Update();
    // Heights are turned round to count upwards from the resting place, so a landing is exactly 0.
    heights.push_back(rest - can.picture->y);
    if (can.bounce > was) {
      ++landings;
      EXPECT_EQ(can.picture->y, rest);
      if (landings == 1) {
        EXPECT_EQ(can.gravY, -5) << "the small hop leaves at 5 a tick";
      }
    }
  }
  EXPECT_EQ(landings, 2);
  EXPECT_TRUE(can.state.empty());
  double first = 0, second = 0;
  bool landed = false;
  // The first 0 is the landing that parts the two hops; later heights count for the small one. The
  // small hop goes 5, then 5 - 3 = 2 more, to 7, and then falls.
  for (double h : heights) {
    if (h == 0) landed = true;
    (landed ? second : first) = std::max(landed ? second : first, h);
  }
  // Even the weakest push of 15 climbs 15 + 12 + 9 + 6 + 3 = 45.
  EXPECT_GT(first, 30) << "the high hop";
  EXPECT_EQ(second, 7) << "then the small hop: 5, then 2 more before gravity turns it";
  // A second push restarts from wherever the can is.
  s.ambience.ShakeHappen();
  s.ambience.Update();
  s.ambience.ShakeHappen();
  EXPECT_EQ(can.bounce, 0);
  EXPECT_EQ(can.state, "bounce");
  // Clearing drops everything.
  s.ambience.RemoveAll();
  EXPECT_TRUE(s.ambience.object().empty());
}

TEST(StageAmbience, TheWheelTurnsOnceIn3600TicksWithItsCartsKept22AndAHalfDegreesApart) {
  UiWorld w;
  auto wheel = overlay_dockAndWheel::create(w.rt->stage().textures(), {570, 100});
  ASSERT_EQ(wheel->carts().size(), 16u);
  auto spacing = [&] {
    for (size_t i = 0; i < 16; ++i) {
      const double a = wheel->carts()[i]._deg, b = wheel->carts()[(i + 1) % 16]._deg;
      // Adding 360 keeps the difference positive where the ring closes: from the last cart at
      // 337.5 to the first at 0 it is 0 - 337.5 + 360 = 22.5.
      EXPECT_DOUBLE_EQ(std::fmod(b - a + 360, 360), 22.5) << "cart " << i + 1;
      const double rad = a * 3.14159265358979323846 / 180;
      // Carts ride an ellipse of 140 by 145 around (-220, -260) and sit 10 lower. The cart at 0
      // degrees is at (-80, -250).
      EXPECT_NEAR(wheel->carts()[i].picture->x, -220 + 140 * std::cos(rad), 1e-9);
      EXPECT_NEAR(wheel->carts()[i].picture->y, -260 + 145 * std::sin(rad) + 10, 1e-9);
      EXPECT_EQ(wheel->carts()[i].picture->rotation, 0) << "carts stay upright";
    }
  };
  spacing();
  // A tick is 360 / 3600 = 0.1 degree, so 900 ticks make the quarter turn.
  for (int t = 1; t <= 3600; ++t) {
    wheel->Update();
    if (t == 900) {
      EXPECT_DOUBLE_EQ(wheel->wheel()->rotation, 90);
      spacing();
    }
  }
  // The angle must wrap to 0 and not stop at 360. The comparison allows almost nothing near 0, so
  // rounding left over from 3600 steps would fail it.
  EXPECT_DOUBLE_EQ(wheel->wheel()->rotation, 0) << "a full turn";
  EXPECT_DOUBLE_EQ(wheel->carts()[0]._deg, 0);
  spacing();
  // Carts behind the wheel, the dock in front, on its bottom right corner.
  EXPECT_EQ(wheel->children().back(), wheel->dock());
  // Children 0 to 15 are the carts, and later children are drawn over earlier ones.
  EXPECT_EQ(wheel->children()[16], wheel->wheelGroup());
  EXPECT_EQ(wheel->dock()->anchorX, 1);
  EXPECT_EQ(wheel->dock()->anchorY, 1);
}

TEST(StageAmbience, EveryRowOfFansFillsItsSpanAndFansMoveWithinTheirHeights) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    UiWorld w;
    engine::Random draws(seed);
    auto crowd = overlay_audience::create(w.rt->stage().textures(), draws, {-576, 576, 100});
    // Rows count from 1 to 5, so the arrays have six entries and entry 0 goes unused.
    std::array<double, 6> rightmost{};
    std::array<double, 6> leftmost{};
    leftmost.fill(1e9);
    rightmost.fill(-1e9);
    std::array<int, 6> moving{}, all{};
    for (const auto& f : crowd->fans()) {
      rightmost[size_t(f.row)] = std::max(rightmost[size_t(f.row)], f.picture->x);
      leftmost[size_t(f.row)] = std::min(leftmost[size_t(f.row)], f.picture->x);
      ++all[size_t(f.row)];
      moving[size_t(f.row)] += f.movement != 0;
      EXPECT_EQ(f.picture->anchorY, 1);
    }
    const double step[] = {0, 75, 55, 55, 45, 45};
    for (int r = 1; r <= 5; ++r) {
      EXPECT_EQ(leftmost[size_t(r)], -576);
      EXPECT_LE(rightmost[size_t(r)], 576);
      // The last fan stands less than one step from the end. With even gaps of 75 from -576, the
      // sixteenth is at 549, and the next would be at 624.
      EXPECT_GT(rightmost[size_t(r)] + step[r], 576) << "no room left for one more fan in row " << r;
      // Each row stands 70 points higher than the one in front: row 1 at 100, row 5 at -180.
      EXPECT_DOUBLE_EQ(crowd->rows()[size_t(r - 1)]->y, 100 - 70 * (r - 1));
    }
    // Compares shares and not counts, since the rows hold different numbers of fans.
    EXPECT_GT(double(moving[1]) / all[1], double(moving[5]) / all[5]) << "the front row moves more than the back";
    EXPECT_EQ(crowd->children().back(), crowd->rows()[0]) << "row 1 in front";
    for (int t = 0; t < 400; ++t) {
      crowd->Update();
      for (const auto& f : crowd->fans()) {
        // With y down, targetY is the top of a fan's jump and baseY its standing place, so y stays
        // between the two.
        EXPECT_LE(f.picture->y, f.baseY + 1e-9);
        if (f.movement == 0) {
          EXPECT_EQ(f.picture->y, f.baseY);
        } else {
          EXPECT_GE(f.picture->y, f.targetY - 1e-9);
        }
      }
    }
  }
}
