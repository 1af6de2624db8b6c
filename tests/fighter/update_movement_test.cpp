// The per-frame update and movement: state entry and its sounds, completions, knock-downs
// and lying, the charge glow, the special move's auto-pilot, item events, the snapshot,
// jumps, recoil, strides, root motion and the separation of two fighters.
#include <gtest/gtest.h>

#include "fight/command_resolution.h"
#include "fighter/fighter_audio_adapter.h"
#include "fighter/fighter_sounds.h"
#include "support/world.h"

namespace {

using fightertest::ScriptedSkeleton;
using fightertest::World;
using fighter::player;
using FW_Constants::MOVES;

// The fighters stand 400 apart, p at -100 and q at 300, so they start clear of the 160 at which
// two fighters are pushed apart. The world is declared before them and is therefore destroyed
// after them, which lets them use its services until their own end.
struct UpdateFixture : ::testing::Test {
  World w;
  std::unique_ptr<player> p = w.make("ZORBO", 1, -100);
  std::unique_ptr<player> q = w.make("TEDDY QUILL", 2, 300);

  // Asks for a state where the fighter stands, without an opponent and without moving the world's
  // time on. What depends on the other fighter, such as the separation, is left out this way.
  void enter(player& f, const std::string& s) { f.update_2({f.getX(), f.getY(), s}); }
  // One full game frame: the world moves on first, then the fighter updates against a view of the
  // other one taken in this frame. For p the other one is q, for any other fighter it is p.
  void step(player& f, const std::string& s) {
    w.frame();
    const auto v = (&f == p.get() ? q : p)->viewForOpponent();
    f.update_2({f.getX(), f.getY(), s}, &v);
  }
  // Runs the fighter on the move resolution's choice for n frames.
  void live(player& f, int n) {
    // The opponent's snapshot and the move are worked out again in each pass, since the state that
    // determine_move chooses depends on what the step before left behind, such as a finished
    // animation or a fighter lying down.
    for (int i = 0; i < n; ++i) {
      const auto opp = (&f == p.get() ? q : p)->get_data_for_AI();
      step(f, f.determine_move(MOVES.IDLE, -1, &opp));
    }
  }
};

TEST_F(UpdateFixture, ReenteringTheSameHurtStateNeitherRestartsNorSoundsAgain) {
  p->got_hit("Damage-L-Gut", false);
  auto& sk = World::skeleton(*p);
  // Both counts are taken after the first hit, so its own state change and sound are in them and
  // the comparison sees the second hit alone.
  const int changes = sk.changes;
  const size_t sounds = w.audio.played.size();
  p->got_hit("Damage-L-Gut", false);
  EXPECT_EQ(sk.changes, changes);
  EXPECT_EQ(w.audio.played.size(), sounds);
}

TEST_F(UpdateFixture, ACompletionIsPublishedForExactlyOneFrame) {
  enter(*p, "Jump-Start");  // 3 frames, then Jump
  std::vector<std::string> seen;
  // Six steps run past the end of the 3-frame animation. A name that stayed published would be
  // counted in several of them, and one that was not published in none.
  for (int i = 0; i < 6; ++i) {
    step(*p, "Jump-Start");
    seen.push_back(p->completedAnimation);
  }
  int shown = 0;
  for (const auto& s : seen) shown += s == "Jump-Start";
  EXPECT_EQ(shown, 1);
}

TEST_F(UpdateFixture, ThirdKnockDownMakesDizzyFourthLoopEndsItAndTheSoundStops) {
  // The 40 frames after each hit give the fighter time to go through what the hit started before
  // the next one lands. After the third round he is on his feet again and dizzy.
  for (int k = 0; k < 3; ++k) {
    p->got_hit("Damage-H-Face", false);
    live(*p, 40);
  }
  ASSERT_TRUE(p->isDizzy);
  EXPECT_EQ(p->lastAnimationState, "Dizzy");
  // Exactly one loop may be running here, because the channel read next has to be the dizzy
  // sound's. It is kept in a local so that pausing, resuming and stopping are all checked on that
  // same loop.
  ASSERT_EQ(w.audio.looping.size(), 1u);
  const int channel = w.audio.lastChannel;
  p->pauseLoopingSFX();
  EXPECT_EQ(w.audio.looping[channel], "paused");
  p->resumeLoopingSFX();
  // One loop is counted as 24 frames, so this is 96 frames for four loops and two more for the
  // change to "Idle". The sound must have been stopped by the fighter itself, as nothing here
  // stops it.
  live(*p, 4 * 24 + 2);  // four loops of "Dizzy"
  EXPECT_FALSE(p->isDizzy);
  EXPECT_EQ(p->lastAnimationState, "Idle");
  EXPECT_EQ(w.audio.looping[channel], "stopped");
}

TEST_F(UpdateFixture, AKnockDownWithoutHealthEndsLyingAndNeverStandsUp) {
  // Health is taken away before the hit, so the fall already happens to a beaten fighter. The 60
  // frames then run on the move resolution's own choice, which has to leave him lying.
  p->health = 0;
  p->got_hit("Damage-H-Forwards", true);
  live(*p, 60);
  EXPECT_EQ(p->lastAnimationState, "Lying-Front");
  // This goes past determine_move and asks for the state directly, so it is update_2 itself that
  // has to refuse to let a fighter without health stand up.
  enter(*p, "Standup-Front");
  EXPECT_EQ(p->lastAnimationState, "Lying-Front");
}

TEST_F(UpdateFixture, ChargeGlowStartsInTheNinthFrameAndBurstsOnTheAttack) {
  // The release frame counts as a frame of the charge: 7 held frames and the release make 8 and no
  // glow, 8 and the release make 9 and one glow, 12 and the release make 13 and five, the ninth to
  // the thirteenth.
  struct Case {
    const char* charge;
    int heldFrames;
    int glowFrames;  // frames that gathered the glow, the release frame included
    // The place of the burst as the log writes it. Mirroring turns the hand's x of -40 into 40 and
    // the foot's 20 into -20, while the y stays.
    const char* anchorAt;
  };
  // The scripted figure: left hand (-40, -200), right foot (20, -2), mirrored facing right.
  for (const Case c : {Case{"Punch-Power", 7, 0, ""}, Case{"Punch-Power", 8, 1, "40 -200"},
                       Case{"Kick-Power", 12, 5, "-20 -2"}}) {
    World world;
    auto f = world.make("ZORBO", 1, 0);
    // With the fighter at 0, 0 the logged place is the mirrored offset of the hand or foot itself.
    f->SetPosition(0, 0);
    for (int i = 0; i < c.heldFrames; ++i) f->update_2({0, 0, c.charge});
    // One side is made a std::string so that the texts are compared and not two pointers. Each
    // charge is released into the heavy attack of its own kind.
    f->update_2({0, 0, c.charge == std::string("Kick-Power") ? "Kick-Heavy" : "Punch-Heavy"});
    EXPECT_EQ(world.log->count("effect.UpdateHoldPowerEffect"), c.glowFrames) << c.charge << c.heldFrames;
    EXPECT_EQ(world.log->count("effect.ReleaseHoldPowerEffect"), c.glowFrames ? 1 : 0);
    // A charge too short to glow must not burst either, so there is no place to check in that
    // case.
    if (c.glowFrames) {
      EXPECT_EQ(world.log->count(std::string("effect.ReleaseHoldPowerEffect ") + c.anchorAt), 1);
    }
  }
}

TEST_F(UpdateFixture, SpecialMoveFiringPoint) {
  struct Case {
    const char* id;
    double x, oppX;
    // As SetDirection takes it: 1 is left and 0 is right. In each case the fighter faces the
    // opponent.
    int facing;
    // The x to walk to. The side the fighter is on decides the sign: facing left, -500 + 170 gives
    // -330. From an opponent at 480 that would be 650, past the bound of 588, so the other side is
    // taken, 480 - 170 = 310.
    double target;
  };
  // ZORBO reaches 200: d = 170. Bounds -588..588.
  const Case cases[] = {
      {"ZORBO", 100, 0, 1, 170},     // facing left, closer than d: backs off to oppX + d
      {"ZORBO", 500, 0, 1, 170},     // facing left, farther: walks in to oppX + d
      {"ZORBO", -500, 0, 0, -170},   // facing right, farther: oppX - d
      {"ZORBO", -100, -500, 1, -330},// facing left, oppX + d fits
      {"ZORBO", 500, 480, 1, 310},   // facing left, no room right: oppX - d
      {"GIGGLE CLIP CHAMP", 77, 400, 0, 77},  // reach 0: fires where it stands
  };
  for (const Case& c : cases) {
    World world;
    auto f = world.make(c.id, 1, c.x);
    auto o = world.make("TEDDY QUILL", 2, c.oppX);
    f->SetDirection(c.facing, true);
    // The flag is set by hand, so the next update makes the plan without a command having been
    // given.
    f->prepareForSpecialMove = true;
    const auto v = o->viewForOpponent();
    f->update_2({f->getX(), f->getY(), "Idle"}, &v);
    // The update may either set a target or fire straight away. The target is compared when there
    // is one.
    ASSERT_TRUE(f->autoPilotTarget || f->executeSpecialAttack) << c.id << " " << c.x;
    if (f->autoPilotTarget) {
      EXPECT_DOUBLE_EQ(*f->autoPilotTarget, c.target) << c.x << " " << c.oppX;
    }
  }
}

TEST_F(UpdateFixture, ASpecialMoveWaitsForAnIdleOpponentAndFiresInPlace200msAfterArriving) {
  auto g = w.make("GIGGLE CLIP CHAMP", 1, -100);
  g->prepareForSpecialMove = true;
  enter(*q, "Kick-Light");
  // The view has to be taken again after q changes its state, as g judges the opponent by the view
  // it is given. A blocking opponent counts as idle, one in the middle of a kick does not.
  auto v = q->viewForOpponent();
  g->update_2({g->getX(), g->getY(), "Idle"}, &v);
  EXPECT_FALSE(g->autoPilotTarget) << "waits while the opponent attacks";
  enter(*q, "Block");
  v = q->viewForOpponent();
  g->update_2({g->getX(), g->getY(), "Idle"}, &v);
  // With a reach of 0 the target is where the fighter already stands, so the next update finds him
  // arrived without a step.
  ASSERT_TRUE(g->autoPilotTarget);
  g->update_2({g->getX(), g->getY(), "Idle"}, &v);  // arrived: the delay starts
  EXPECT_FALSE(g->executeSpecialAttack);
  // The wait runs on the world's time and not on update_2 calls: 150 ms is still short of 200, and
  // 60 more make 210.
  w.runMs(150);
  EXPECT_FALSE(g->executeSpecialAttack);
  w.runMs(60);
  EXPECT_TRUE(g->executeSpecialAttack);
  EXPECT_EQ(w.log->count("effect.SetRageVisibility 0 animated"), 1);
  // No command is passed in, so the special attack comes from the fighter's own
  // executeSpecialAttack.
  const auto in = fight::resolveCommand(*g, *q, {}, nullptr, nullptr);
  EXPECT_EQ(in.state, "Special-Attack");
}

TEST_F(UpdateFixture, ItemEventsBecomeRequestsForTheFight) {
  struct Case {
    const char* id;
    const char* event;
    int value;
    std::string item;
    // The number that came with the event. It tells apart items of one kind, such as egg 4 or
    // envelope 1.
    int number;
  };
  // Most items carry the name of the fighter's special move, so the expected values are read from
  // that table. Items of the variations carry the variation's key instead, and "fire" from ZORBO
  // gives no item at all, so the event alone does not decide.
  const auto& names = character_data::SPECIAL_MOVE_NAME();
  const Case cases[] = {
      {"DESMOND RIVERTON", "fire", 0, names.at("DESMOND RIVERTON"), 0},
      {"CAL BLOCKTON", "egg", 4, names.at("CAL BLOCKTON"), 4},
      {"CAL BLOCKTON", "Variation-PixelDrops", 0, "Variation-PixelDrops", 0},
      {"BIG ROLO", "boxingGlove", 0, "Variation-Punch-Gun", 0},
      {"SANTA", "sled", 0, "Variation-Santa", 0},
      {"MADDOXA", "envelope", 1, names.at("MADDOXA"), 1},
      {"ZORBO", "fire", 0, "", 0},
  };
  for (const Case& c : cases) {
    // Each case has its own world, so no request or log line of an earlier fighter can be counted.
    World world;
    auto f = world.make(c.id, 1, 0);
    World::skeleton(*f).extraEvents["Special-Attack"] = {{0, c.event, c.value}};
    f->update_2({0, 0, "Special-Attack"});  // enters: the event comes with the next step
    f->update_2({0, 0, "Special-Attack"});
    EXPECT_EQ(f->specialThrowingItem, c.item) << c.id << " " << c.event;
    EXPECT_EQ(f->specialMoveThrowingInt, c.number);
    f->ClearSpineEvent();
    f->update_2({0, 0, "Special-Attack"});
    EXPECT_EQ(f->specialThrowingItem, "") << "one frame only";
  }
  // Two events that ask for no thrown item: "hoho" opens a speech bubble, and "brick" starts the
  // cinematic that is named by the fighter's id.
  World world;
  auto santa = world.make("SANTA", 1, 0);
  World::skeleton(*santa).extraEvents["Special-Attack"] = {{0, "hoho", 0}};
  santa->update_2({0, 0, "Special-Attack"});
  santa->update_2({0, 0, "Special-Attack"});
  EXPECT_EQ(world.log->count("bubble.Create hoho"), 1);
  auto brick = world.make("BRICK TALLOWAY", 1, 0);
  World::skeleton(*brick).extraEvents["Special-Attack"] = {{0, "brick", 0}};
  brick->update_2({0, 0, "Special-Attack"});
  brick->update_2({0, 0, "Special-Attack"});
  EXPECT_EQ(brick->cinematic, "BRICK TALLOWAY");
}

TEST_F(UpdateFixture, ShowcaseFighterDrawsKidsAndReportsRelease) {
  // The callback below keeps a reference to this list, so the list is declared before the fighters
  // that call it and is destroyed after them.
  std::vector<std::string> reported;
  fighter::FighterOptions opts;
  opts.isTrue = true;
  opts.OnEvent = [&](const std::string& e, const std::string& id) { reported.push_back(e + " " + id); };
  auto zid = w.make("ZID CREWLINE", 1, 0, opts);
  World::skeleton(*zid).extraEvents["Special-Attack"] = {{0, "kids", 1}};
  // There is no opponent in the showcase, so the special attack is chosen at once, without the
  // walk to a firing point.
  EXPECT_EQ(zid->determine_move(MOVES.IDLE, FW_Constants::ATTACKS.SPECIAL, nullptr), "Special-Attack");
  zid->update_2({0, 0, "Special-Attack"});
  zid->update_2({0, 0, "Special-Attack"});
  EXPECT_EQ(w.log->count("kids.CreateKid 90 1"), 1);
  EXPECT_FALSE(zid->GetEvent("kids")) << "the showcase's kids event empties the set";
  auto giggle = w.make("GIGGLE CLIP CHAMP", 1, 0, opts);
  World::skeleton(*giggle).extraEvents["Special-Attack"] = {{0, "release", 0}};
  giggle->update_2({0, 0, "Special-Attack"});
  giggle->update_2({0, 0, "Special-Attack"});
  // Both fighters have the same callback, so a single entry also shows that "kids" was handled
  // inside the fighter and not reported.
  EXPECT_EQ(reported, (std::vector<std::string>{"release GIGGLE CLIP CHAMP"}));
}

TEST_F(UpdateFixture, StateSounds) {
  namespace snd = fighter::sounds;
  struct Case {
    const char* state;
    std::string sound;
  };
  const Case cases[] = {{"Punch-Light", snd::SFX_PUNCH}, {"Kick-Low", snd::SFX_KICK},
                        {"Kick-Heavy", snd::LOAD_POWER_SWOOSH}, {"Block", snd::SFX_Block},
                        {"Jump", snd::LOAD_FLIP},         {"Damage-Air-Land", snd::SFX_Hit_Ground}};
  for (const Case& c : cases) {
    World world;
    auto f = world.make("ZORBO", 1, 0);
    // A single update is enough, because these sounds belong to the entry into the state.
    f->update_2({0, 0, c.state});
    EXPECT_EQ(world.audio.count(c.sound), 1) << c.state;
  }
  auto s = w.make("ZORBO", 1, 0);
  // The swing differs: nothing is heard on entry, and the sound comes once the world's time has
  // passed 200 ms.
  s->update_2({0, 0, "Swing"});
  EXPECT_EQ(w.audio.count("SFX_Swing_Weapon"), 0);
  w.runMs(210);
  EXPECT_EQ(w.audio.count("SFX_Swing_Weapon"), 1) << "the swing sounds 200 ms in";
}

TEST_F(UpdateFixture, SnapshotWalls) {
  struct Case {
    double x;
    bool left, right;
  };
  // The walls are reported well before the bounds of -588 and 588: at -400 there are still 188
  // units to go.
  for (const Case c : {Case{-400, true, false}, Case{0, false, false}, Case{400, false, true}}) {
    p->SetPosition(c.x, {});
    const auto s = p->get_data_for_AI();
    EXPECT_EQ(s.leftWall, c.left) << c.x;
    EXPECT_EQ(s.rightWall, c.right) << c.x;
  }
}

// ---- movement ----------------------------------------------------------------------------

TEST_F(UpdateFixture, AStraightJumpPeaksAfterTheTenthStepAndLandsOnTheNineteenth) {
  enter(*p, "Jump-Start");
  enter(*p, "Jump");
  std::vector<double> heights;
  std::optional<std::string> landed;
  int landingStep = 0;
  // The loop ends with the step that reports a new state. The limit of 25 keeps a jump that does
  // not land from running on.
  for (int i = 1; i <= 25 && !landed; ++i) {
    // The jump takes two calls a frame: test_move_y works out the next height and whether the
    // ground is reached, and update_2 puts the fighter there. The y grows downwards, so the height
    // is the ground's y less his own.
    const auto g = p->test_move_y();
    const auto v = q->viewForOpponent();
    p->update_2({p->getX(), g.y, "Jump"}, &v);
    heights.push_back(World::kGround - p->getY());
    if (g.newState) landed = g.newState, landingStep = i;
  }
  // Index 10 is read below, so at least eleven steps must have been taken.
  ASSERT_GE(heights.size(), 11u);
  EXPECT_NEAR(heights[0], 50 + 49.9, 1e-9) << "lifted 50 in the first frame";
  EXPECT_NEAR(heights[9], 396.0, 1e-9);
  // Index 9 is the tenth step and index 10 the eleventh. The drop from 396.0 to 395.4 is what
  // places the peak at the tenth.
  EXPECT_NEAR(heights[10], 395.4, 1e-9);
  EXPECT_EQ(landed, "Jump-End");
  EXPECT_EQ(landingStep, 19);
}

TEST_F(UpdateFixture, RecoilSlowsByOneAndAHalfAFrame) {
  struct Case {
    double speed;
    int frames;
    double distance;
  };
  // Each frame moves by the current speed and then takes 1.5 off it. From 22 that is 22, 20.5 and
  // so on down to 1 in the fifteenth frame, 15 * 22 - 1.5 * 105 = 172.5 in all. From 25 it is 17 *
  // 25 - 1.5 * 136 = 221.
  for (const Case c : {Case{22, 15, 172.5}, Case{25, 17, 221}}) {
    World world;
    auto f = world.make("ZORBO", 1, -400);
    // The opponent is 900 away, so the separation cannot add to the distance. The fighter ends at
    // -179 at the farthest.
    auto o = world.make("TEDDY QUILL", 2, 500);
    f->SetRecoil(c.speed);
    int frames = 0;
    while (f->recoilSpeed() != 0 && frames < 50) {
      const auto v = o->viewForOpponent();
      f->update_2({f->getX(), f->getY(), "Idle"}, &v);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(f->getX() + 400, c.distance, 1e-9);
  }
}

TEST_F(UpdateFixture, StridesAboveFiftyAreDroppedButCounted) {
  struct Case {
    double stride;
    int move;
    double step;
  };
  for (const Case c : {Case{8, MOVES.RIGHT, 8}, Case{8, MOVES.RUN_LEFT, -8}, Case{51, MOVES.RIGHT, 0},
                       Case{0, MOVES.RIGHT, 0}}) {
    World world;
    auto f = world.make("ZORBO", 1, 0);
    auto o = world.make("TEDDY QUILL", 2, 300);
    f->update_2({0, 0, "Run"});
    World::skeleton(*f).strideOverride = c.stride;
    // The call returns the new x and not the distance. The fighter is at 0 here, so the two are
    // equal; in the jump below p starts from -100 and the result is -130.
    EXPECT_EQ(f->get_x_value(c.move, *o), c.step) << c.stride;
    EXPECT_EQ(f->walkDistanceTotal, c.stride) << "counted even when dropped";
  }
  // In the air the stride is 30 and is not counted as walking.
  p->update_2({p->getX(), 0, "Jump"});
  EXPECT_EQ(p->get_x_value(MOVES.LEFT, *q), p->getX() - 30);
  EXPECT_EQ(p->walkDistanceTotal, 0);
}

// The wanted gap is 160. At 588 with the opponent at 500, the place would be 660 and outside the
// bound, so the fighter stays and the other gets the recoil. A jumper over an opponent at 520 is
// put on the far side, 520 - 160 = 360.
TEST_F(UpdateFixture, TwoFightersAreKeptApartAndPushedAtTheBound) {
  struct Case {
    double x, oppX;
    const char* state;
    double expectedX;
    double push;  // the recoil given to the opponent
  };
  const Case cases[] = {
      {0, -100, "Idle", 60, 0},        // opponent to the left: 160 to its right
      {0, 100, "Idle", -60, 0},        // opponent to the right: 160 to its left
      {588, 500, "Idle", 588, -10},    // at the right bound: stays, pushes the other left
      {588, 520, "Jump-End", 360, 0},  // a jumper landing behind one near the bound goes over
      {-588, -450, "Jump-End", -588, 10},  // one farther from it is pushed; the jumper keeps its place
      {588, 450, "Jump-End", 588, -10},
      {-588, -500, "Idle", -588, 10},
  };
  for (const Case& c : cases) {
    World world;
    auto f = world.make("ZORBO", 1, c.x);
    auto o = world.make("TEDDY QUILL", 2, c.oppX);
    f->update_2({c.x, 0, c.state});
    f->update_2({c.x, 0, c.state});  // past the first frame of the state
    // Only this third update is given the opponent, so the expected place is the result of one
    // separation.
    const auto v = o->viewForOpponent();
    f->update_2({c.x, 0, c.state}, &v);
    EXPECT_DOUBLE_EQ(f->getX(), c.expectedX) << c.x << " " << c.oppX << " " << c.state;
    // The opponent has not been updated, so its recoil is still exactly what the fighter's update
    // gave it. The sign is the direction: -10 sends it to the left.
    EXPECT_DOUBLE_EQ(o->recoilSpeed(), c.push);
  }
  World world;
  auto f = world.make("ZORBO", 1, 0);
  // At 50 this opponent is well inside the gap, and anyone else there would have moved the fighter
  // to -110.
  auto ollie = world.make("OLLIE PEMBERTON", 2, 50);
  const auto v = ollie->viewForOpponent();
  f->update_2({0, 0, "Idle"}, &v);
  EXPECT_EQ(f->getX(), 0) << "nobody is separated from OLLIE PEMBERTON by their own step";
}

TEST_F(UpdateFixture, RootMotionBackwardsInALightPunchIsScaled) {
  struct Case {
    double rootDelta;  // change of the root bone's x in skeleton space
    double moved;      // for a fighter facing right (mirrored)
  };
  // Mirroring turns a root change of 10 into -10, which is backwards for a fighter facing right,
  // and 0.7 of it is kept. The change of -10 becomes 10 forwards and is kept whole.
  for (const Case c : {Case{10, -7}, Case{-10, 10}}) {
    World world;
    auto f = world.make("ZORBO", 1, -300);
    auto o = world.make("TEDDY QUILL", 2, 300);
    auto& sk = World::skeleton(*f);
    const auto v = o->viewForOpponent();
    f->update_2({-300, 0, "Punch-Light"}, &v);  // first frame of the state: no root motion
    f->update_2({-300, 0, "Punch-Light"}, &v);  // takes the reference
    // Root motion is the change since the reference of the step before, so the bone has to move
    // between two updates.
    sk.rootX += c.rootDelta;
    f->update_2({-300, 0, "Punch-Light"}, &v);
    EXPECT_NEAR(f->getX() + 300, c.moved, 1e-9) << c.rootDelta;
  }
}

TEST_F(UpdateFixture, ANewFighterFollowsItsRootFromTheFirstStep) {
  World world;
  auto f = world.make("ZORBO", 1, -300);
  auto o = world.make("TEDDY QUILL", 2, 300);
  auto& sk = World::skeleton(*f);
  const auto v = o->viewForOpponent();
  // One update is enough here where the punch above needed two, because a fresh fighter has no
  // first frame of a changed state to sit out. The motion in "Idle" is not scaled: the full 10 is
  // applied.
  f->update_2({-300, 0, "Idle"}, &v);  // no state change yet: this step takes the reference
  sk.rootX += 10;
  f->update_2({-300, 0, "Idle"}, &v);
  EXPECT_NEAR(f->getX(), -310, 1e-9) << "mirrored while facing right";
}

TEST_F(UpdateFixture, TheLosingPoseHoldsTwoSecondsBeforeItsNextState) {
  p->CheckReadyToGameover("loser");
  const auto opp = q->get_data_for_AI();
  step(*p, p->determine_move(MOVES.IDLE, -1, &opp));
  ASSERT_EQ(p->lastAnimationState, "Lose");
  // The end of the animation is held back on purpose: animationFinished stays false during the
  // hold, so the move resolution does not pick the next state too early. After 60 more frames the
  // hold is over.
  live(*p, 20);  // the animation has ended
  EXPECT_EQ(p->lastAnimationState, "Lose");
  EXPECT_FALSE(p->animationFinished());
  live(*p, 60);
  EXPECT_EQ(p->lastAnimationState, "Lose-Idle");
  live(*p, 10);
  EXPECT_EQ(p->determine_move(MOVES.IDLE, FW_Constants::ATTACKS.PUNCH, &opp), "Lose-Idle") << "locked";
}

TEST_F(UpdateFixture, ResetPreparesANewMatch) {
  // Every value checked below is first moved away from its starting value, so a field that Reset
  // forgets would show.
  p->health = 3;
  p->UpdateRage(500);
  p->UseAttachment(1, "weapon");
  p->prepareForSpecialMove = true;
  p->CheckReadyToGameover("winner");
  p->Reset(1, 800, true);
  EXPECT_EQ(p->health, 800);
  EXPECT_EQ(p->rage, FW_Constants::RAGE.MIN);
  EXPECT_EQ(p->activeWeapon, 0);
  EXPECT_EQ(p->direction, 1);
  EXPECT_FALSE(p->prepareForSpecialMove);
  EXPECT_FALSE(p->readyToGameover);
  EXPECT_FALSE(p->winStatus());
  EXPECT_NE(p->indicator(), nullptr);
  // With the direction alone, the health goes back to its maximum and the indicator from the call
  // before is taken away.
  p->Reset(0);
  EXPECT_EQ(p->indicator(), nullptr);
  EXPECT_EQ(p->health, FW_Constants::HEALTH.MAX);
}

}  // namespace

namespace {

TEST(FighterAudio, NamesMapToTheAudioServicesIds) {
  World w;
  w.hub.platform.random = &w.random;
  fighter::FighterAudioAdapter audio(FW_Audio::init(w.hub, nullptr));
  EXPECT_EQ(audio.idOf(fighter::sounds::SFX_PUNCH), FW_Audio::SFX_PUNCH);
  EXPECT_EQ(audio.idOf(fighter::sounds::SFX_Swing_Weapon), FW_Audio::SFX_Swing_Weapon);
  // The two random names give a new id with each call, so several draws are checked against the
  // first and last id of their range.
  for (int i = 0; i < 20; ++i) {
    const int body = audio.idOf(fighter::sounds::SFX_Get_Body_Hit_Random);
    EXPECT_GE(body, FW_Audio::SFX_Body_Hit_1);
    EXPECT_LE(body, FW_Audio::SFX_Body_Hit_4);
    const int she = audio.idOf(fighter::sounds::SFX_Get_Hit_Random_She);
    EXPECT_GE(she, FW_Audio::SFX_Get_Hit_Female_1);
    EXPECT_LE(she, FW_Audio::SFX_Get_Hit_Female_4);
  }
  EXPECT_EQ(audio.idOf("no such sound"), 0);
  // With no sound device nothing plays, and nothing fails.
  auto f = w.make("ZORBO", 1, 0);
  audio.playSFX(fighter::sounds::SFX_PUNCH);
  audio.loadPlaySFX(fighter::sounds::LOAD_FLIP);
  EXPECT_EQ(audio.playSFX_Repeating(fighter::sounds::SFX_Dizzy), 0);
}

}  // namespace
