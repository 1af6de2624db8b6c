// How thrown objects move, strike, return, rain and leave, on the manual clock and for a
// thrower facing either way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/display/sprite.h"
#include "thrown_fixture.h"

namespace {

using throwntest::facingName;
using throwntest::forward;
using throwntest::IS_FACING_LEFT;
using throwntest::IS_FACING_RIGHT;
using throwntest::ThrownWorld;

// Frames until the list is empty, at most `limit` (-1: never).
int untilEmpty(ThrownWorld& w, int limit) {
  // Plays thrown objects frame by frame and checks their paths, reactions to a strike, sounds and
  // removal against worked numbers. Tests create objects through a ThrownWorld, strike them by
  // calling HitTarget with their place in the list, and let frame() advance the clock before the
  // manager's Update. That order matters: transitions and timers act in the tick, and Update then
  // moves or removes objects, so a reference to one must not be used once it has left the list.
  // This helper gives the frames run until nothing is left, 0 if the list is empty already and -1
  // if the limit passes first.
  return w.framesUntil([&] { return w.count() == 0; }, limit);
}

TEST(ThrownMotion, AStruckBowlingBallBouncesBackUnderGravityAndIsGoneAfterItsFade) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    ThrownWorld w;
    w.held("DESMOND RIVERTON", 5, facing, 0, -150);
    w.frame();
    auto& o = w.last();
    // The baseline is taken after one frame of flight and before the strike, so the rises below
    // contain only the movement of the bounce.
    const double x = o.x(), y = o.viewY();
    const int64_t struck = w.now();
    w.weapons->HitTarget(1);
    EXPECT_TRUE(o.isHitted);
    EXPECT_EQ(o.animationState, effects::THROW_STATE_KNOCKED);
    EXPECT_DOUBLE_EQ(o.moveX, -7.5 * forward(facing)) << "back at 0.15 of its speed";
    EXPECT_DOUBLE_EQ(o.moveR, -5 * forward(facing)) << "a quarter of the spin, the other way";
    EXPECT_EQ(o.moveY, -30);
    // The steps are -30, -26, -22, -18 and -14: the object moves by moveY first, then gravity adds
    // 4. With gravity added first, the first rise would be -26.
    const double rises[] = {-30, -56, -78, -96, -110};
    for (int i = 0; i < 5; ++i) {
      w.frame();
      EXPECT_DOUBLE_EQ(o.viewY() - y, rises[i]) << "update " << i + 1;
      EXPECT_DOUBLE_EQ(o.x() - x, -7.5 * forward(facing) * (i + 1));
    }
    // Five updates are about 167 ms, still inside the 300 ms before the fade starts.
    EXPECT_TRUE(o.view->isVisible);
    ASSERT_GE(untilEmpty(w, 60), 0);
    EXPECT_GE(w.now() - struck, 800) << "300 ms, then a 500 ms fade";
    EXPECT_LT(w.now() - struck, 800 + 34) << "removed in the frame its fade ends";
  }
}

TEST(ThrownMotion, StruckObjectsReactByTheirKind) {
  struct Case {
    const char* what;
    std::function<void(ThrownWorld&, int facing)> make;
    bool vanishes;       // hidden at once, gone within two frames
    int stateAfter;      // after the strike
    double spinAfter;    // for a thrower facing left
    const char* sound;   // played by the strike; null: none
  };
  const Case cases[] = {
      {"bottle", [](ThrownWorld& w, int f) { w.held("DESMOND RIVERTON", 1, f); }, true, 2, 5, nullptr},
      {"fireball", [](ThrownWorld& w, int f) { w.special("DESMOND RIVERTON", f); }, true, 2, 0, nullptr},
      {"egg", [](ThrownWorld& w, int f) { w.special("CAL BLOCKTON", f, 400, 0, 3); }, true, 2, 0, nullptr},
      {"envelope", [](ThrownWorld& w, int f) { w.special("MADDOXA", f, 400, 0, 3); }, true, 2, 5, "Envelope_Hit.mp3"},
      {"kid", [](ThrownWorld& w, int f) { w.special("ZID CREWLINE", f, 400, 0, 3); }, true, 2, 0, nullptr},
      {"glove", [](ThrownWorld& w, int f) { w.special("BIG ROLO", f, 400, 0, 0, "Variation-Punch-Gun"); }, false, 2,
       10, nullptr},
      {"rain box", [](ThrownWorld& w, int f) {
         // The rain box is requested directly because special() has no parameter for indexInGroup.
         effects::ThrowRequest r;
         r.specialItemName = effects::kPixelDropsRain;
         r.indexInGroup = 1;
         w.weapons->Create(r, "CAL BLOCKTON", 0, 1, f, w.layer, true);
       }, false, 5, 0, "PixelDrops_Hit.mp3"},
  };
  for (const Case& c : cases) {
    for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
      SCOPED_TRACE(std::string(c.what) + " " + facingName(facing));
      ThrownWorld w;
      c.make(w, facing);
      w.frame(2);
      ASSERT_EQ(w.count(), 1);
      auto& o = w.last();
      const double moveY = o.moveY;
      // Sounds are counted before the strike and compared as differences, so a play during the two
      // frames of flight cannot pass for the strike's own.
      const int envelopeHits = w.plays("Envelope_Hit.mp3"), pixelHits = w.plays("PixelDrops_Hit.mp3");
      const int64_t struck = w.now();
      w.weapons->HitTarget(1);
      EXPECT_TRUE(o.isHitted);
      EXPECT_EQ(o.animationState, c.stateAfter);
      EXPECT_EQ(o.view->isVisible, !c.vanishes);
      // The glove spins one way whichever way it flew; the rest turn against their spin.
      const double spin = c.spinAfter == 10 ? 10 : c.spinAfter * -forward(facing);
      // Here 10 doubles as the mark of the glove, whose spin ignores the facing. For the others 5
      // stays 5 facing left and becomes -5 facing right; a zero may turn into -0.0, which still
      // compares equal.
      EXPECT_EQ(o.moveR, spin);
      if (c.stateAfter == effects::THROW_STATE_FALLING) {
        EXPECT_EQ(o.moveY, moveY) << "a struck box keeps falling as it fell";
        EXPECT_TRUE(o.isIgnore);
      }
      // The cast is unchecked, so isSprite has to be tested first: not every thrown object's view
      // is a Sprite.
      if (o.isSprite) {
        EXPECT_FALSE(static_cast<engine::display::Sprite&>(*o.view).isPlaying());
      }
      // A null name must not reach the std::string constructor, and comparing string objects,
      // unlike comparing char pointers, compares the text.
      const std::string sound = c.sound ? c.sound : "";
      EXPECT_EQ(w.plays("Envelope_Hit.mp3") - envelopeHits, sound == "Envelope_Hit.mp3" ? 1 : 0);
      EXPECT_EQ(w.plays("PixelDrops_Hit.mp3") - pixelHits, sound == "PixelDrops_Hit.mp3" ? 1 : 0);
      const int frames = untilEmpty(w, 60);
      ASSERT_GE(frames, 0);
      if (c.vanishes) {
        EXPECT_LE(frames, 2);
      } else {
        // The fade's end (300 + 500 ms) at the latest; a falling box leaves the bottom first.
        if (c.stateAfter == effects::THROW_STATE_KNOCKED) {
          EXPECT_GE(w.now() - struck, 800);
        }
        EXPECT_LT(w.now() - struck, 800 + 34);
      }
    }
  }
}

TEST(ThrownMotion, ASpinningWeaponTurnsWithinOneTurn) {
  ThrownWorld w;
  // Facing left the spin is -20, so 10 becomes -10 and wraps to 350; facing right 350 becomes 370
  // and wraps to 10. One full turn is added or taken off in each case.
  w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT, 0, -150, 10);
  w.frame();
  EXPECT_EQ(w.last().rotation(), 350) << "10 - 20";
  ThrownWorld r;
  r.held("DESMOND RIVERTON", 5, IS_FACING_RIGHT, 0, -150, 350);
  r.frame();
  EXPECT_EQ(r.last().rotation(), 10) << "350 + 20";
}

TEST(ThrownMotion, AStruckHatFliesBackByItsReturnAloneAndPutsItselfBackOnArrival) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    const double f = forward(facing);
    ThrownWorld w;
    int backs = 0;
    w.special("VOLKARD", facing, 400, 0, 0, {}, [&] { ++backs; });
    auto& hat = w.last();
    // The return point lies 150 points in front of the thrower: 250 facing left, 550 facing right.
    EXPECT_EQ(hat.backX, 400 + 150 * f);
    // It strikes 300 points beyond the thrower: 150 from its return point.
    hat.view->x = 400 + 300 * f;
    w.weapons->HitTarget(1);
    EXPECT_TRUE(hat.moveBack);
    EXPECT_EQ(hat.animationState, effects::THROW_STATE_FLYING);
    EXPECT_EQ(hat.moveX, 75 * -f) << "the speed it had, reversed";
    const int64_t start = w.now();
    const int frames = w.framesUntil([&] { return backs > 0; }, 10);
    ASSERT_GE(frames, 0);
    // The return takes 150 * 0.5 = 75 ms, but arrival is noticed only at a frame's end. At about
    // 33 ms a frame that is the third one, near 100 ms, hence the margin of 34.
    EXPECT_GE(w.now() - start, 75);
    EXPECT_LT(w.now() - start, 75 + 34) << "150 points at 0.5 ms each";
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(w.count(), 0) << "removed in the update after its arrival";
  }
  // On its way back it moves by its return only, and lands exactly on its point.
  ThrownWorld w;
  w.special("VOLKARD", IS_FACING_LEFT, 400, 0, 0, {}, [] {});
  auto& hat = w.last();
  hat.view->x = -300;  // far out: a long return of 275 ms
  w.weapons->HitTarget(1);
  double previous = hat.x();
  for (int i = 0; i < 12 && w.count() > 0; ++i) {
    // The frame is split into its two halves so that the position can be read between them: the
    // return moves the hat in the tick, and Update must leave x as it found it.
    w.rt->tick();
    EXPECT_GE(hat.x(), previous) << "only forward, towards its point";
    EXPECT_LE(hat.x(), 250);
    previous = hat.x();
    w.weapons->Update();
    // Update may have removed the hat, so its position is read again only while the list still
    // holds it. For the same reason the check after the loop uses previous and not the hat.
    if (w.count() > 0) {
      EXPECT_EQ(hat.x(), previous) << "Update adds no step of its own";
    }
  }
  EXPECT_EQ(previous, 250);
}

TEST(ThrownMotion, AHatThatLeavesTheScreenComesBackToo) {
  ThrownWorld w;
  int backs = 0;
  w.special("VOLKARD", IS_FACING_LEFT, 400, 0, 0, {}, [&] { ++backs; });
  auto& hat = w.last();
  ASSERT_GE(w.framesUntil([&] { return hat.moveBack; }, 40), 0);
  // The turn comes only after the hat has passed a full screen width to the left, and its speed
  // then changes sign from -75 to 75.
  EXPECT_LE(hat.x(), -w.hub.constants.ScreenWidth);
  EXPECT_EQ(hat.moveX, 75);
  // The way back is a little over 1200 points, which at 0.5 ms each takes roughly 20 frames, so
  // the limit of 60 leaves ample room.
  ASSERT_GE(w.framesUntil([&] { return backs == 1; }, 60), 0);
}

TEST(ThrownMotion, APixelLaunchRisesEightUpdatesThenRainsFiveBoxesOneAfterAnother) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    const double f = forward(facing);
    ThrownWorld w;
    w.special("CAL BLOCKTON", facing, 400, 0, 0, "Variation-PixelDrops");
    auto* launch = &w.last();
    const double x0 = launch->x(), y0 = launch->viewY();
    for (int i = 1; i <= 8; ++i) {
      w.frame();
      ASSERT_EQ(w.count(), 1) << "still rising at update " << i;
      // The size grows from 0.2 in the first update by 0.1 each time and is held at 0.7 from the
      // sixth on. The absolute value is needed because a negative xScale mirrors the box.
      EXPECT_DOUBLE_EQ(std::abs(launch->view->xScale), std::min(0.7, 0.1 + 0.1 * i));
      EXPECT_DOUBLE_EQ(launch->view->yScale, std::abs(launch->view->xScale));
      EXPECT_LT(launch->view->xScale * f, 0) << "mirrored facing right";
      EXPECT_TRUE(launch->isIgnore);
    }
    // Eight updates of 40 points up and 25 points forward.
    EXPECT_DOUBLE_EQ(launch->viewY() - y0, -320);
    EXPECT_DOUBLE_EQ(launch->x() - x0, 200 * f);
    // These are copied now because the next update removes the launch box, after which the launch
    // pointer must not be followed.
    const double topX = launch->x(), topY = launch->viewY();
    w.frame();
    ASSERT_EQ(w.count(), 5) << "the launch box gone, its rain made";
    for (int i = 1; i <= 5; ++i) {
      auto& box = w.at(i);
      EXPECT_EQ(box.indexInArray, i);
      EXPECT_EQ(box.indexInGroup, i);
      EXPECT_EQ(box.delayToAppear, 5 * (i - 1));
      EXPECT_EQ(box.animationState, effects::THROW_STATE_WAITING);
      EXPECT_EQ(box.name, "Variation-PixelDrops");
      EXPECT_EQ(box.uniqueMove, "Variation-PixelDrops");
      EXPECT_EQ(box.x(), topX);
      EXPECT_EQ(box.viewY(), topY);
      // Only the first box can be seen at once; the other four wait unseen until their delays of
      // 5, 10, 15 and 20 updates have passed.
      EXPECT_EQ(box.view->alpha, i == 1 ? 1 : 0);
      EXPECT_TRUE(box.isIgnore);
      EXPECT_DOUBLE_EQ(box.view->xScale, 0.7 * -f);
    }
    // Box i starts to fall at update 5 (i - 1) of the rain (the first at once), moved 20 to
    // 140 points further forward; it fades in over 5 updates.
    int fellAt[6] = {0, 0, 0, 0, 0, 0};
    for (int u = 1; u <= 25; ++u) {
      w.frame();
      for (auto& held : w.weapons->weapon) {
        auto& box = *held;
        const int i = box.indexInGroup;
        // Each box is examined only in the first update that finds it falling, since its position
        // then shows the sideways shift alone. The array is indexed by the group number from 1, so
        // slot 0 stays unused.
        if (fellAt[i] || box.animationState != effects::THROW_STATE_FALLING) continue;
        fellAt[i] = u;
        EXPECT_FALSE(box.isIgnore) << "box " << i;
        const double moved = (box.x() - topX) * f;
        if (i == 1) {
          EXPECT_EQ(moved, 0);
        } else {
          EXPECT_GE(moved, 20);
          EXPECT_LE(moved, 140);
          // The shift comes in steps of 20, which with the bounds above leaves seven possible
          // values from 20 to 140.
          EXPECT_EQ(std::fmod(moved, 20), 0);
        }
      }
    }
    // The first box has a delay of 0 but still needs one update to be freed, so the formula 5 * (i
    // - 1) used for the others does not fit it.
    EXPECT_EQ(fellAt[1], 1);
    for (int i = 2; i <= 5; ++i) EXPECT_EQ(fellAt[i], 5 * (i - 1)) << "box " << i;
  }
}

TEST(ThrownMotion, RainBoxesFadeInWhileTheyFall) {
  ThrownWorld w;
  effects::ThrowRequest r;
  r.specialItemName = effects::kPixelDropsRain;
  r.indexInGroup = 2;
  r.delayToAppear = 5;
  r.y = -400;
  w.weapons->Create(r, "CAL BLOCKTON", 0, 1, IS_FACING_LEFT, w.layer, true);
  auto& box = w.last();
  w.frame(5);
  EXPECT_EQ(box.animationState, effects::THROW_STATE_FALLING);
  EXPECT_EQ(box.viewY(), -400) << "no step in the update that frees it";
  const double alphas[] = {0.2, 0.4, 0.6, 0.8, 1, 1};
  // The steps are 5, 15, 25, 35, 45 and 55: the fall starts at 5 an update and gains 10 after each
  // step. The alpha gains 0.2 an update and stops at 1.
  const double ys[] = {-395, -380, -355, -320, -275, -220};
  for (int i = 0; i < 6; ++i) {
    w.frame();
    EXPECT_NEAR(box.view->alpha, alphas[i], 1e-9);
    EXPECT_EQ(box.viewY(), ys[i]);
  }
}

TEST(ThrownMotion, TheListRenumbersOnRemoveAndEmptiesOnRemoveAll) {
  ThrownWorld w;
  for (int i = 0; i < 4; ++i) w.held("DESMOND RIVERTON", 5, IS_FACING_LEFT, 10.0 * i);
  // Pointers to the third and fourth objects are kept so that the new numbers are checked on the
  // same objects, not on whatever now stands at those places.
  auto* third = &w.at(3);
  auto* fourth = &w.at(4);
  w.at(2).toRemove = true;
  w.weapons->Remove();
  ASSERT_EQ(w.count(), 3);
  // The numbers must stay without gaps because HitTarget and GetWeapon find an object by its
  // place; a stale number would reach the wrong one.
  EXPECT_EQ(third->indexInArray, 2);
  EXPECT_EQ(fourth->indexInArray, 3);
  EXPECT_EQ(&w.at(2), third);
  EXPECT_EQ(w.layer->numChildren(), 3u) << "the removed object left its layer";

  int backs = 0;
  w.special("VOLKARD", IS_FACING_LEFT, 400, 0, 0, {}, [&] { ++backs; });
  w.weapons->RemoveAll();
  EXPECT_EQ(w.count(), 0);
  EXPECT_EQ(w.layer->numChildren(), 0u);
  // The callback has to run even though the hat never flew back, otherwise the thrower would be
  // left waiting for it.
  EXPECT_EQ(backs, 1) << "a hat still out comes back at once";
  w.weapons->RemoveAll();
  EXPECT_EQ(w.count(), 0);
  EXPECT_EQ(backs, 1);
  // Ten more frames give any leftover timer or transition the chance to fire the callback a second
  // time.
  w.frame(10);
  EXPECT_EQ(backs, 1);
}

TEST(ThrownMotion, TheSledStrikesOnceAndRunsOnUntilItLeavesTheScreen) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    ThrownWorld w;
    const double width = w.hub.constants.ScreenWidth;
    // The fight sends it from beyond the stage edge behind the thrower.
    w.special("SANTA", facing, facing == IS_FACING_LEFT ? width : -width, 0, 0, "Variation-Santa");
    auto& sled = w.last();
    w.frame(10);
    const double x = sled.x();
    w.weapons->HitTarget(1);
    EXPECT_TRUE(sled.isHitted);
    EXPECT_EQ(sled.animationState, effects::THROW_STATE_FLYING);
    EXPECT_TRUE(sled.view->isVisible);
    w.frame();
    EXPECT_EQ(sled.x(), x + 25 * forward(facing)) << "runs on through";
    EXPECT_TRUE(static_cast<engine::display::Sprite&>(*sled.view).isPlaying());
    // From 930 to -960 at 25 a frame: 76 updates in all.
    EXPECT_EQ(untilEmpty(w, 100) + 11, 76);
  }
}

TEST(ThrownMotion, KidsOfOneSpecialMoveAreAllDifferentAndTheLastEmptiesTheBag) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    ThrownWorld w;
    w.random.seed(seed);
    for (int move = 0; move < 3; ++move) {
      std::set<std::string> members;
      // The value 1 has to come last: it marks the kid with full damage and empties the bag, so an
      // earlier 1 would let a member be drawn twice within one move.
      for (int value : {2, 3, 4, 5, 1}) {
        w.special("ZID CREWLINE", IS_FACING_LEFT, 0, 0, value);
        members.insert(w.last().view->name);
        EXPECT_EQ(w.last().fullDamage, value == 1);
      }
      EXPECT_EQ(members.size(), 5u) << "seed " << seed << " move " << move;
      EXPECT_TRUE(w.weapons->kidsBag().words().empty()) << "the next move draws from all seven";
      w.weapons->RemoveAll();
    }
  }
  // A move cut short leaves the rest of its members for the next kid.
  ThrownWorld w;
  w.special("ZID CREWLINE", IS_FACING_LEFT, 0, 0, 2);
  // One kid drawn from seven leaves six, because the value 2 does not end the move.
  EXPECT_EQ(w.weapons->kidsBag().words().size(), 6u);
}

TEST(ThrownMotion, AKidLandsWhenItsJumpEndsAndThenRunsFasterAndLower) {
  for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
    SCOPED_TRACE(facingName(facing));
    ThrownWorld w;
    w.special("ZID CREWLINE", facing, 0, 0, 2);
    auto& kid = w.last();
    auto& sprite = static_cast<engine::display::Sprite&>(*kid.view);
    EXPECT_DOUBLE_EQ(sprite.xScale, facing == IS_FACING_RIGHT ? -1 : 1);
    double y = kid.viewY();
    const int64_t start = w.now();
    // isIgnore stays true during the jump, so the first frame that finds it false is taken as the
    // landing.
    const int frames = w.framesUntil([&] { return !kid.isIgnore; }, 30);
    ASSERT_GE(frames, 0);
    EXPECT_GE(w.now() - start, 400) << "the jump's 400 ms";
    EXPECT_EQ(sprite.sequence(), "kidsRun");
    EXPECT_EQ(kid.moveX, 25 * forward(facing));
    EXPECT_EQ(kid.viewY(), y + 100);
    // The position is taken after the landing so that the next frame shows one pure running step
    // of 25.
    const double x = kid.x();
    w.frame();
    EXPECT_EQ(kid.x(), x + 25 * forward(facing));
  }
}

// No object stays for ever: whether it strikes (as soon as it may) or not, every kind is gone
// within five seconds of play, so a tag switch or a match end that waits for an empty list
// always comes.
TEST(ThrownMotion, EveryKindStruckOrNotIsGoneWithinAFixedNumberOfUpdates) {
  // At about 33 ms a frame, 150 updates make the five seconds.
  constexpr int kLimit = 150;
  struct Case {
    const char* what;
    std::function<void(ThrownWorld&, int facing)> make;
  };
  const Case cases[] = {
      {"bowling ball", [](ThrownWorld& w, int f) { w.held("DESMOND RIVERTON", 5, f); }},
      {"bottle", [](ThrownWorld& w, int f) { w.held("DESMOND RIVERTON", 1, f); }},
      {"fireball", [](ThrownWorld& w, int f) { w.special("DESMOND RIVERTON", f, 0); }},
      {"hat", [](ThrownWorld& w, int f) { w.special("VOLKARD", f, 0, 0, 0, {}, [] {}); }},
      {"eggs", [](ThrownWorld& w, int f) {
         for (int i = 1; i <= 3; ++i) w.special("CAL BLOCKTON", f, 0, 0, i);
       }},
      {"envelope", [](ThrownWorld& w, int f) { w.special("MADDOXA", f, 0, 0, 1); }},
      {"kids", [](ThrownWorld& w, int f) {
         for (int i : {2, 1}) w.special("ZID CREWLINE", f, 0, 0, i);
       }},
      {"safe", [](ThrownWorld& w, int f) { w.special("BIG ROLO", f, 0, 0, 1); }},
      {"gift box", [](ThrownWorld& w, int f) { w.special("SANTA", f, 0); }},
      {"pixel rain", [](ThrownWorld& w, int f) { w.special("CAL BLOCKTON", f, 0, 0, 0, "Variation-PixelDrops"); }},
      {"glove", [](ThrownWorld& w, int f) { w.special("BIG ROLO", f, 0, 0, 0, "Variation-Punch-Gun"); }},
      {"sled", [](ThrownWorld& w, int f) { w.special("SANTA", f, 0, 0, 0, "Variation-Santa"); }},
  };
  for (const Case& c : cases) {
    for (int facing : {IS_FACING_LEFT, IS_FACING_RIGHT}) {
      for (bool struck : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + " " + facingName(facing) + (struck ? " struck" : " missing"));
        ThrownWorld w;
        // This gives the safe and gift box a line to land on. Their lower edge starts at -640 +
        // 242 = -398, and steps of 80, 84, 88, 92 and 96 add up to 440, so they land in the fifth
        // update.
        w.hub.streetY = 0;
        c.make(w, facing);
        int strikes = 0;
        const int frames = w.framesUntil(
            [&] {
              // Running before each frame, this strikes an object as soon as it may be struck.
              // isHitted prevents a second strike, and moveBack leaves out a hat that is already
              // returning. The loop walks the list while it calls HitTarget, so that call must not
              // add or remove elements.
              if (struck)
                for (auto& o : w.weapons->weapon)
                  if (!o->isIgnore && !o->isHitted && !o->moveBack) {
                    w.weapons->HitTarget(o->indexInArray);
                    ++strikes;
                  }
              return w.count() == 0;
            },
            kLimit);
        EXPECT_GE(frames, 0) << w.count() << " left";
        if (struck) {
          // Without this check, a kind that never became able to strike would pass the struck run
          // without being tested.
          EXPECT_GT(strikes, 0);
        }
      }
    }
  }
}

}  // namespace
