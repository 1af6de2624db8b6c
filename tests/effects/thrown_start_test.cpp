// How each kind of thrown object starts, for a thrower facing either way: where it stands,
// its size and mirroring, its steps, its flags and its sound, and its first step.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "effects/weapon_data.h"
#include "engine/display/sprite.h"
#include "thrown_fixture.h"

namespace {

using throwntest::facingName;
using throwntest::forward;
using throwntest::IS_FACING_LEFT;
using throwntest::IS_FACING_RIGHT;
using throwntest::ThrownWorld;
// The common size of thrown pictures. Kinds with another size state it as a plain number in the
// tables below.
constexpr double kThrow = FW_Constants::WEAPON_THROW_SCALE;

TEST(ThrownStart, AHeldWeaponStandsWhereTheHandHeldItUnmirroredAndFliesAndSpinsForward) {
  struct Case {
    const char* owner;
    int slot;
    const char* file;
    bool bounces;
    // When set, this angle replaces the one the hand held and the weapon does not spin. When
    // absent, the weapon keeps the hand's angle and turns by 20 a step.
    std::optional<double> fixedRotation;
  };
  for (const Case c : {Case{"DESMOND RIVERTON", 5, "weapon_BowlingBall", true, std::nullopt},
                       Case{"DESMOND RIVERTON", 1, "weapon_Liquor", false, std::nullopt},
                       Case{"SANTA", 6, "weapon_Stiletto", true, -30.0}}) {
    for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
      SCOPED_TRACE(std::string(c.file) + " " + facingName(facing));
      ThrownWorld w;
      // The last three arguments are the hand's x, y and rotation. The weapon must take them over
      // without an offset, unlike the items made by special().
      w.held(c.owner, c.slot, facing, 120, -210, 40);
      ASSERT_EQ(w.count(), 1);
      auto& o = w.last();
      EXPECT_EQ(o.name, c.file);
      EXPECT_EQ(o.kind, effects::ThrownKind::Weapon);
      EXPECT_EQ(o.x(), 120);
      EXPECT_EQ(o.viewY(), -210);
      EXPECT_EQ(o.rotation(), c.fixedRotation.value_or(40));
      EXPECT_EQ(o.view->xScale, kThrow) << "a weapon's own picture is never mirrored";
      EXPECT_EQ(o.view->yScale, kThrow);
      EXPECT_EQ(o.moveX, 50 * forward(facing));
      EXPECT_EQ(o.moveR, c.fixedRotation ? 0 : 20 * forward(facing));
      EXPECT_EQ(o.isBounce, c.bounces);
      EXPECT_EQ(o.indexWeapon, c.slot);
      EXPECT_EQ(o.indexInArray, 1);
      EXPECT_EQ(o.animationState, effects::THROW_STATE_FLYING);
      EXPECT_TRUE(o.specialMoveOwner.empty());
      EXPECT_TRUE(o.uniqueMove.empty());
      EXPECT_FALSE(o.isIgnore);
      EXPECT_EQ(o.view->parent(), w.layer.get());
      w.frame();
      EXPECT_EQ(o.x(), 120 + 50 * forward(facing));
      // After a step the angle reads within 0 to 360. A bowling ball held at 40 reads 60 or 20,
      // depending on the side, and the stiletto's -30 reads 330, although it still read -30 before
      // the step.
      const double turned = std::fmod(c.fixedRotation.value_or(40 + 20 * forward(facing)) + 360, 360);
      EXPECT_EQ(o.rotation(), turned);
      // The hit test's record follows the picture, in the layer's coordinates.
      EXPECT_NEAR((o.left + o.right) / 2, o.x(), 1e-6);
      EXPECT_GT(o.right - o.left, 0);
      // The record's y is the picture's own y, whereas left and right are the two edges around its
      // x.
      EXPECT_EQ(o.y, o.viewY());
    }
  }
}

TEST(ThrownStart, EverySpecialItemStartsFromTheRequestAndIsMirroredForAThrowerFacingRight) {
  // One row serves both facings. The signed numbers are written for the side where forward() is
  // -1, and the checks multiply them by -f to turn them round for the other. The envelope's -50,
  // -90 and -20 thus become 50, 90 and 20.
  struct Case {
    const char* what;
    const char* owner;
    const char* item;  // null: the owner's special move
    // The value sent with the request. For the eggs it decides the size: 1 gives the full egg with
    // full damage, 4 the small one without it.
    int intValue;
    std::optional<double> y;  // relative to the request's y; absent: checked below
    double scale, moveX, rotation, moveR;
    const char* uniqueMove;  // null: a special-move object
    bool fullDamage, isIgnore, isBounce;
    int state;
    const char* sound;  // null: none
  };
  const Case cases[] = {
      {"fireball", "DESMOND RIVERTON", nullptr, 0, -180, 1, -50, 0, 0, nullptr, true, false, false, 1, nullptr},
      {"hat", "VOLKARD", nullptr, 0, -180, kThrow, -75, 0, 0, nullptr, true, false, false, 1, nullptr},
      {"full egg", "CAL BLOCKTON", nullptr, 1, -180, kThrow, -100, -90, 0, nullptr, true, false, false, 1, nullptr},
      {"small egg", "CAL BLOCKTON", nullptr, 4, -180, 0.35, -100, -90, 0, nullptr, false, false, false, 1, nullptr},
      {"envelope", "MADDOXA", nullptr, 2, std::nullopt, kThrow, -50, -90, -20, nullptr, false, false, false, 1,
       "Throw_Envelope.mp3"},
      {"kid", "ZID CREWLINE", nullptr, 3, -180, 1, -10, 0, 0, nullptr, false, true, false, 1, nullptr},
      {"safe", "BIG ROLO", nullptr, 1, std::nullopt, kThrow, 0, 10, 0, nullptr, true, true, false, 1, nullptr},
      {"gift box", "SANTA", nullptr, 0, std::nullopt, kThrow, 0, 10, 0, nullptr, true, true, false, 1, nullptr},
      {"pixel launch", "CAL BLOCKTON", "Variation-PixelDrops", 0, -180, 0.1, -25, 0, 0, "Variation-PixelDrops", true,
       true, false, 4, "PixelDrops_Appear.mp3"},
      {"glove", "BIG ROLO", "Variation-Punch-Gun", 0, -200, kThrow, -120, 0, 0, "Variation-Punch-Gun", true, false,
       true, 1, "Envelope_Hit.mp3"},
      {"sled", "SANTA", "Variation-Santa", 0, -108 + 20, 1.5, -25, 0, 0, "Variation-Santa", true, false, false, 1,
       "Gift_Box.mp3"},
  };
  for (const Case& c : cases) {
    for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
      SCOPED_TRACE(std::string(c.what) + " " + facingName(facing));
      ThrownWorld w;
      // A row without an item stands for the owner's special move, whose name is looked up by the
      // owner.
      const std::string item = c.item ? c.item : character_data::SPECIAL_MOVE_NAME().at(c.owner);
      // The request's x and y are not zero, so that an object which ignores them and starts from a
      // fixed place fails the checks.
      w.special(c.owner, facing, 400, 50, c.intValue, item);
      ASSERT_EQ(w.count(), 1);
      auto& o = w.last();
      const double f = forward(facing);
      // Every item starts 30 ahead of the requested x, at 430 or 370.
      EXPECT_EQ(o.x(), 400 + 30 * f);
      if (c.y) {
        // The fireball, for example, stands at 50 - 180 = -130 and the sled at 50 - 108 + 20 =
        // -38.
        EXPECT_EQ(o.viewY(), 50 + *c.y);
      }
      // Mirroring changes the sign of xScale alone; yScale stays positive for both sides.
      EXPECT_DOUBLE_EQ(o.view->xScale, c.scale * (facing == IS_FACING_RIGHT ? -1 : 1)) << "mirrored facing right";
      EXPECT_DOUBLE_EQ(o.view->yScale, c.scale);
      EXPECT_EQ(o.moveX, c.moveX * -f);
      EXPECT_EQ(o.rotation(), c.rotation * -f);
      EXPECT_EQ(o.moveR, c.moveR * -f);
      EXPECT_EQ(o.name, c.uniqueMove ? c.uniqueMove : item);
      // The item's name goes into exactly one of uniqueMove and specialMoveOwner, and the other
      // stays empty. The two together tell a unique move's object from a special move's.
      EXPECT_EQ(o.uniqueMove, c.uniqueMove ? c.uniqueMove : "");
      EXPECT_EQ(o.specialMoveOwner, c.uniqueMove ? "" : item);
      EXPECT_EQ(o.fullDamage, c.fullDamage);
      EXPECT_EQ(o.isIgnore, c.isIgnore);
      EXPECT_EQ(o.isBounce, c.isBounce);
      EXPECT_EQ(o.animationState, c.state);
      EXPECT_EQ(o.owner, c.owner);
      EXPECT_EQ(o.indexWeapon, 0);
      EXPECT_EQ(o.direction, facing);
      EXPECT_FALSE(o.moveBack);
      // All four sounds are counted for every row, which also proves that an item does not play
      // another's sound. c.sound is tested first, because a std::string must not be built from
      // null.
      for (const char* file : {"Throw_Envelope.mp3", "PixelDrops_Appear.mp3", "Envelope_Hit.mp3", "Gift_Box.mp3"})
        EXPECT_EQ(w.plays(file), c.sound && std::string(c.sound) == file ? 1 : 0) << file;
    }
  }
}

TEST(ThrownStart, KindsWithTheirOwnShape) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    const double f = forward(facing);
    {
      ThrownWorld w;
      w.special("VOLKARD", facing, 400);
      // With the thrower at 400 this is 550 or 250.
      EXPECT_EQ(w.last().backX, 400 + 150 * f) << "the hat comes back to a point 150 ahead of the thrower";
    }
    {
      // The envelope's height: 10 x (0..12), either sign, then 30 up, above -180.
      ThrownWorld w;
      std::set<double> heights;
      // The objects are not updated between the throws, so each height read is the one the
      // envelope started with.
      for (int i = 0; i < 60; ++i) {
        w.special("MADDOXA", facing, 0, 0, 2);
        // Adding 180 and 30 undoes the fixed part of the height and leaves the random one. With
        // the request at y 0, an envelope at -140 gives d = 70.
        const double d = w.last().viewY() + 180 + 30;
        EXPECT_LE(std::abs(d), 120);
        // A negative d gives -0.0 here, which compares equal to 0, so both signs pass.
        EXPECT_EQ(std::fmod(d, 10), 0);
        heights.insert(d);
      }
      // There are 25 possible heights, -120 to 120 in tens with zero counted once. More than 10
      // different ones in 60 throws shows variation without asking for every height.
      EXPECT_GT(heights.size(), 10u) << "heights vary";
    }
    {
      ThrownWorld w;
      w.special("ZID CREWLINE", facing, 0, 0, 2);
      // The cast gives null when the picture is not an animated sprite, and the ASSERT then stops
      // the test before the sequence is read.
      auto* kid = dynamic_cast<engine::display::Sprite*>(w.last().view.get());
      ASSERT_NE(kid, nullptr);
      EXPECT_TRUE(w.last().isSprite);
      EXPECT_EQ(kid->sequence(), "kidsJump");
      EXPECT_TRUE(kid->isPlaying());
    }
    {
      ThrownWorld w;
      w.special("SANTA", facing, 0, 0, 0, "Variation-Santa");
      auto* sled = dynamic_cast<engine::display::Sprite*>(w.last().view.get());
      ASSERT_NE(sled, nullptr);
      EXPECT_EQ(sled->sequence(), "santa");
      EXPECT_EQ(sled->numFrames(), 16);
      EXPECT_EQ(sled->height(), 108) << "the untrimmed frame";
      EXPECT_TRUE(w.last().lowHit);
      EXPECT_TRUE(w.last().isThroughOpponent);
    }
    {
      ThrownWorld w;
      w.special("BIG ROLO", facing, 400);
      EXPECT_TRUE(w.last().isSpecialObject);
      EXPECT_EQ(w.last().viewY(), -w.hub.constants.ScreenHeight) << "it falls from above the screen";
    }
  }
}

}  // namespace
