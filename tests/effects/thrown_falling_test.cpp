// The falling safe and gift box: their fall, tilt and landing line, the one update in which
// they can strike, the burst, the parts flying off, the fade and the removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/throwing_weapon_special_object_giftBox.h"
#include "effects/throwing_weapon_special_object_safeBox.h"
#include "thrown_fixture.h"

namespace {

using effects::FallingSpecialObject;
using throwntest::facingName;
using throwntest::forward;
using throwntest::IS_FACING_LEFT;
using throwntest::IS_FACING_RIGHT;
using throwntest::ThrownWorld;

// Steps the falling safe and gift box through a headless fight and checks their positions, timing
// and look against worked numbers. Every test builds its own ThrownWorld and creates objects
// through its manager; where time matters, frame() or framesUntil() moves the clock and the
// manager together. This helper reaches the special part of the newest object, so it must follow
// the creation of a falling one, and a later creation makes it return a different object. Tests
// that create both kinds before stepping reach them by place, in order of creation.
FallingSpecialObject& falling(ThrownWorld& w) { return *w.last().special; }

TEST(ThrownFalling, BothLandOnTheStreetInUpdateTenAndCanStrikeOnlyThen) {
  for (const char* owner : {"BIG ROLO", "SANTA"}) {
    for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
      SCOPED_TRACE(std::string(owner) + " " + facingName(facing));
      ThrownWorld w;
      w.hub.streetY = 500;
      w.special(owner, facing, 400);
      auto& o = w.last();
      auto& f = falling(w);
      EXPECT_DOUBLE_EQ(o.view->xScale, 0.7 * (facing == IS_FACING_RIGHT ? -1 : 1));
      EXPECT_DOUBLE_EQ(o.view->yScale, 0.7);
      EXPECT_EQ(o.x(), 400 + 30 * forward(facing));
      EXPECT_EQ(o.rotation(), -10 * forward(facing)) << "tilted against its turn";
      // The starting tilt and the step cancel out over the fall: facing right, -10 plus ten steps
      // of +1 gives 0 in update 10, just as the object lands.
      EXPECT_EQ(f.tiltStep(), forward(facing));
      EXPECT_FALSE(f.burst()->isVisible);
      EXPECT_EQ(f.pieces().size(), 70u) << "made at creation, hidden";
      for (int update = 1; update <= 14; ++update) {
        w.frame();
        const bool landsNow = update == 10;
        // Checking the flag after all 14 updates also proves that the strike window closes again:
        // in update 11 isIgnore is back to true while the state stays landed.
        EXPECT_EQ(o.isIgnore, !landsNow) << "update " << update;
        EXPECT_EQ(f.state(), update >= 10 ? FallingSpecialObject::kLanded : FallingSpecialObject::kFalling)
            << "update " << update;
        if (landsNow) {
          EXPECT_EQ(o.viewY(), 340) << "-640 + 80 + 84 + ... + 116";
          // The hit tests measure the whole object, scaled, around where it landed: the safe's
          // body and door, the gift box with the light turning behind it.
          const auto whole = o.view->parentBounds();
          EXPECT_NEAR(o.left, whole.xMin, 1e-6);
          EXPECT_NEAR(o.right, whole.xMax, 1e-6);
          EXPECT_NEAR(o.top, whole.yMin, 1e-6);
          EXPECT_NEAR(o.bottom, whole.yMax, 1e-6);
          EXPECT_NEAR((o.top + o.bottom) / 2, 340, 5);
          EXPECT_GE(o.right - o.left, 0.7 * 413 - 1e-6);
          if (std::string(owner) == "SANTA") {
            // 0.7 * 182 * 4 is 509.6, well above the 289.1 asked of both kinds, so bounds that
            // leave out the light have to be far wider than that minimum to pass.
            EXPECT_GE(o.right - o.left, 0.7 * 182 * 4 - 1e-6) << "the light burst is part of the box";
          } else {
            EXPECT_NEAR(o.bottom - o.top, 0.7 * 484, 0.7 * 484 * 0.3);
          }
          EXPECT_EQ(o.rotation(), 0) << "ten updates of one degree";
          EXPECT_TRUE(f.burst()->isVisible);
          EXPECT_EQ(w.plays("Metal_Big_Impact.mp3"), 1);
          EXPECT_EQ(w.plays("Gift_Box_Hit.mp3"), std::string(owner) == "SANTA" ? 1 : 0);
        }
        if (update == 9) {
          // 242 is half the height of 484. After update 9 the centre is at 340 - 116 = 224 and the
          // lower edge at 466, still above 500; the next step takes the edge to 582, past the
          // line.
          EXPECT_LT(o.viewY() + 242, 500);
        }
      }
      EXPECT_EQ(o.viewY(), 340) << "it stays where it landed";
      // A strike marks it and changes nothing in its course.
      w.weapons->HitTarget(1);
      EXPECT_TRUE(o.isHitted);
      EXPECT_EQ(f.state(), FallingSpecialObject::kLanded);
      EXPECT_TRUE(o.view->isVisible);
    }
  }
}

TEST(ThrownFalling, TheFadeTwoSecondsAfterLandingTakesTheObjectAway) {
  for (const char* owner : {"BIG ROLO", "SANTA"}) {
    SCOPED_TRACE(owner);
    ThrownWorld w;
    w.hub.streetY = 500;
    w.special(owner, IS_FACING_LEFT, 400);
    // The condition is tested before each frame, so the result is the number of frames already
    // run: 10 means the landing update was the tenth.
    ASSERT_EQ(w.framesUntil([&] { return falling(w).state() == FallingSpecialObject::kLanded; }, 20), 10);
    const int64_t landed = w.now();
    ASSERT_GT(w.framesUntil([&] { return w.count() == 0; }, 100), 0);
    EXPECT_GE(w.now() - landed, 2000);
    // 34 ms allows for about one frame, so the object has to leave the list in the frame that
    // completes the two seconds.
    EXPECT_LT(w.now() - landed, 2000 + 34);
    EXPECT_EQ(w.layer->numChildren(), 0u);
  }
}

TEST(ThrownFalling, TheBurstPiecesStartWithinTheirRanges) {
  ThrownWorld w;
  // No frame is run in this test, so the pieces still hold their starting values. The safe is
  // created first and therefore sits at place 1.
  w.special("BIG ROLO", IS_FACING_LEFT, 400);
  w.special("SANTA", IS_FACING_LEFT, 400);
  for (int place : {1, 2}) {
    const bool bills = place == 1;
    for (const auto& p : w.at(place).special->pieces()) {
      EXPECT_GE(p.node->x, -40);
      EXPECT_LE(p.node->x, 120);
      EXPECT_LE(std::abs(p.node->y), 90);
      EXPECT_GE(p.node->rotation, 1);
      EXPECT_LE(p.node->rotation, 360);
      EXPECT_GE(std::abs(p.spin), 1);
      EXPECT_LE(std::abs(p.spin), 10);
      EXPECT_GE(std::abs(p.dx), 1);
      EXPECT_LE(std::abs(p.dx), 20);
      const double unit = bills ? 10 : 9;
      // The upward speed is a whole number of units: 5 to 8 tens, or -50 to -80, for the safe, and
      // 4 to 8 nines, or -36 to -72, for the gift box. Negative is up.
      EXPECT_EQ(std::fmod(p.dy, unit), 0);
      EXPECT_GE(-p.dy / unit, bills ? 5 : 4);
      EXPECT_LE(-p.dy / unit, 8);
      EXPECT_GE(p.gravity, 2.5);
      EXPECT_LE(p.gravity, 5);
      if (!bills) {
        EXPECT_GE(p.node->xScale, 0.5 - 1e-9);
        EXPECT_LE(p.node->xScale, 1 + 1e-9);
        EXPECT_EQ(p.node->xScale, p.node->yScale);
      }
    }
  }
}

TEST(ThrownFalling, TheSafesDoorAndBodyFlyOffAndTheGiftBoxFadesAfterFortyUpdates) {
  ThrownWorld w;
  w.hub.streetY = 500;
  w.special("BIG ROLO", IS_FACING_LEFT, 400);
  w.special("SANTA", IS_FACING_LEFT, 400);
  auto& safe = static_cast<effects::throwing_weapon_special_object_safeBox&>(*w.at(1).special);
  auto& gift = static_cast<effects::throwing_weapon_special_object_giftBox&>(*w.at(2).special);
  w.frame(10);
  ASSERT_EQ(safe.state(), FallingSpecialObject::kLanded);
  const double doorX = safe.door()->x, doorY = safe.door()->y, bodyX = safe.body()->x, bodyY = safe.body()->y;
  // This is a copy, so dx, dy and gravity keep their values from the landing update, while node
  // still leads to the moving display object.
  const auto piece = safe.pieces().front();
  const double pieceX = piece.node->x, pieceY = piece.node->y;
  w.frame(3);
  EXPECT_EQ(safe.door()->x - doorX, 30);
  // The door rises by 50, then 47, then 44, losing 3 an update after each step: -141 in all. The
  // body below follows the same rule from 40, giving -111.
  EXPECT_EQ(safe.door()->y - doorY, -50 - 47 - 44);
  EXPECT_EQ(safe.door()->rotation, 15);
  EXPECT_EQ(safe.body()->x - bodyX, -15);
  EXPECT_EQ(safe.body()->y - bodyY, -40 - 37 - 34);
  EXPECT_EQ(safe.body()->rotation, -3);
  EXPECT_DOUBLE_EQ(piece.node->x - pieceX, 3 * piece.dx);
  // Each update moves by dy first and adds gravity afterwards, so three updates give dy + (dy + g)
  // + (dy + 2g), which is 3 dy + 3 g.
  EXPECT_DOUBLE_EQ(piece.node->y - pieceY, 3 * piece.dy + 3 * piece.gravity);
  // The gift box: 40 updates after its landing one, then 0.15 an update.
  w.frame(46 - 3);
  // Six fading steps have run by the 46th update after landing: 1 - 6 * 0.15 = 0.1. The next step
  // would give -0.05, so the value has to stop at 0.
  EXPECT_NEAR(gift.boxPart()->alpha, 0.1, 1e-9);
  w.frame();
  EXPECT_EQ(gift.boxPart()->alpha, 0) << "47 updates after the landing one";
  // The light turns 2 degrees in every update, within one turn.
  EXPECT_NEAR(gift.light()->rotation, std::fmod(2.0 * 57, 360), 1e-9);
}

TEST(ThrownFalling, InTheShowcaseTheyLandOnALineFromTheScreenCentre) {
  ThrownWorld w;
  w.hub.streetY = 500;  // not used in the showcase
  effects::ThrowRequest r;
  r.specialItemName = character_data::SPECIAL_MOVE_NAME().at("SANTA");
  r.x = 300;
  r.isCharDisplay = true;
  w.weapons->Create(r, "SANTA", 0, 1, IS_FACING_RIGHT, w.layer, true);
  auto& gift = falling(w);
  const double center = w.hub.constants.ScreenCenterY;
  EXPECT_NEAR(gift.landingLine(), center - 278.3, 1e-9);
  double before = 0;
  ASSERT_GT(w.framesUntil([&] {
    // The condition runs before each frame, so when the landing is seen, before still holds the
    // height one update earlier. The two checks below then bracket the line: 278.3 + 242 = 520.3
    // above the centre.
    if (gift.state() == FallingSpecialObject::kLanded) return true;
    before = w.last().viewY();
    return false;
  }, 20), 0);
  EXPECT_GE(w.last().viewY(), center - 520.3);
  EXPECT_LT(before, center - 520.3);

  // The request is reused with only the item changed, so isCharDisplay stays set; falling(w) now
  // means the safe.
  r.specialItemName = character_data::SPECIAL_MOVE_NAME().at("BIG ROLO");
  w.weapons->Create(r, "BIG ROLO", 0, 1, IS_FACING_RIGHT, w.layer, true);
  // With the sides 413 and 484 and a tilt of 10 degrees, (484 cos 10 + 413 sin 10) / 2 is about
  // 274.2, which the tolerance of 1 covers.
  EXPECT_NEAR(falling(w).landingLine(), center - 274, 1) << "half the tilted safe's height above the centre";
}

TEST(ThrownFalling, WithoutAStreetLineTheyLogOnceAndLandOnTheScreensBottom) {
  LogLines logs;
  ThrownWorld w;
  ASSERT_FALSE(w.hub.streetY.has_value());
  w.layer->y = 100;  // the layer's own coordinates: the bottom is 540 there
  w.special("BIG ROLO", IS_FACING_LEFT, 400);
  auto& safe = falling(w);
  ASSERT_GT(w.framesUntil([&] { return safe.state() == FallingSpecialObject::kLanded; }, 30), 0);
  // The landing line is in the layer's coordinates, so the layer's offset of 100 has to come off
  // the screen's bottom.
  EXPECT_EQ(safe.landingLine(), w.hub.constants.ScreenBottomY - 100);
  EXPECT_GE(w.last().viewY() + 242, safe.landingLine());
  // The extra updates after the landing would expose a message that is repeated in every update.
  w.frame(20);
  int lines = 0;
  for (const auto& l : logs.lines)
    if (l.find("no street line") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
