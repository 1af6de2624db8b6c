// The fight object in the running game: its way from the first loading screen to play, what
// the frame handler runs in each state, the order of one tick and the hit-stop, pausing, the
// corner sequence over the controls, taking a weapon in hand, a damaged ladder, and a tear-down
// that leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "controls/overlay_game_control.h"
#include "controls/hud_common.h"
#include "controls/overlay_game_pause.h"
#include "effects/fight_effect.h"
#include "effects/weapon_data.h"
#include "engine/core/timer.h"
#include "engine/display/text.h"
#include "engine/input/touch_event.h"
#include "engine/tween/transition.h"
#include "fight/fight_log.h"
#include "fight/overlay_game_countdown.h"
#include "fight/registry.h"
#include "fight_fixture.h"
#include "menus/overlay_equip.h"
#include "support/log_capture.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// Records the names the fight reports through its traceStep hook, in call order, so a test can
// compare a whole frame or tick as one list. The hook holds a pointer to this object, so the
// object must stay where it is and outlive the hook; the tests set traceStep back to null before
// their Trace goes.
struct Trace {
  std::vector<std::string> steps;
  void attach(fight::game& g) {
    // Each name is copied into a string, so the list does not depend on the reported pointer
    // staying valid.
    g.traceStep = [this](const char* s) { steps.emplace_back(s); };
  }
  bool has(const std::string& s) const { return std::find(steps.begin(), steps.end(), s) != steps.end(); }
};

// The registry keeps its answers for keys asked again; every change shows at the next
// question, and a key text that changes in place is still told apart.
TEST(FightRegistry, AnswersFollowEveryChange) {
  fight::Registry r;
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
  EXPECT_EQ(r.get<int>(fight::keys::camera), nullptr);
  r.put(fight::keys::camera, a);
  EXPECT_EQ(r.get<int>(fight::keys::camera), a);
  EXPECT_EQ(r.get<double>(fight::keys::camera), nullptr) << "of another type";
  r.put(fight::keys::camera, b);
  EXPECT_EQ(r.get<int>(fight::keys::camera), b);
  // A writable array, not a literal, so that the text can change while the address stays. An
  // answer remembered by address alone would still give b for "kamera" below.
  char key[] = "camera";
  EXPECT_EQ(r.get<int>(key), b);
  key[0] = 'k';  // "kamera", at the same address
  EXPECT_EQ(r.get<int>(key), nullptr);
  EXPECT_FALSE(r.has(key));
  r.clear(fight::keys::camera);
  EXPECT_FALSE(r.has(fight::keys::camera));
  // The camera entry is already gone here, so another key is filled to give cleanAll something to
  // remove.
  r.put(fight::keys::fight_effect, a);
  r.cleanAll();
  EXPECT_EQ(r.get<int>(fight::keys::fight_effect), nullptr);
}

// Enters the scene by hand instead of through start(), because start() returns only once the
// countdown state is reached and the checks on the loading phase would come too late.
TEST(FightObject, FromTheFirstLoadingScreenToPlay) {
  FightWorld w;
  w.prepare("ZORBO", 3, kAllTutorials);
  fight::fightParams p;
  p.player1Char = "ZORBO";
  w.rt->scenes().gotoScene(fight::scene_game::kName, p);
  // No frame has run since gotoScene, so the fight object must exist as soon as the scene is
  // entered.
  ASSERT_NE(w.fight(), nullptr);
  fight::game& g = *w.fight();
  // Until the first loading screen hands over: no state and no frame handler.
  EXPECT_EQ(g.gameState, -1);
  EXPECT_FALSE(g.frameHandlerRegistered());
  EXPECT_TRUE(g.registry.has(fight::keys::overlay_loading_OBJ));
  EXPECT_EQ(w.rt->scenes().isCreated("scene_menu"), false) << "the menu went";
  // The loading screen hands over about 2.5 s after it shows (76 frames).
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_COUNTDOWN; }, 120));
  EXPECT_TRUE(g.frameHandlerRegistered());
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_loading_OBJ));
  // The countdown overlay belongs in this list only because all tutorials are done; a tutorial
  // fight registers none.
  for (const char* key : {fight::keys::charProgressManager, fight::keys::fight_effect, fight::keys::camera,
                          fight::keys::overlay_game_info_OBJ, fight::keys::overlay_game_control_OBJ,
                          fight::keys::overlay_game_pause_OBJ, fight::keys::overlay_equip_OBJ,
                          fight::keys::overlay_stage_OBJ, fight::keys::overlay_leaderboard_OBJ,
                          fight::keys::overlay_tutorial_title_OBJ, fight::keys::overlay_game_countdown_OBJ})
    EXPECT_TRUE(g.registry.has(key)) << key;
  // The layers, bottom to top.
  const auto& root = g.fightRoot->children();
  // The size is asserted first because the lines below index the children directly. Further
  // children above the HUD layer are allowed here, while the floor must have exactly four.
  ASSERT_GE(root.size(), 3u);
  EXPECT_EQ(root[0], g.backgroundContainer.pivot);
  EXPECT_EQ(root[1], g.floorContainer.pivot);
  EXPECT_EQ(root[2], g.hudLayer);
  const auto& floor = g.floorContainer.content->children();
  ASSERT_EQ(floor.size(), 4u);
  EXPECT_EQ(floor[0], g.streetGroup);
  EXPECT_EQ(floor[3], g.fightersLayer);
  EXPECT_EQ(g.hudLayer->child(0), g.backLayer);
  // The walls and the ground line from the street: the fighters stand on it.
  EXPECT_DOUBLE_EQ(g.leftWall, -588);
  EXPECT_DOUBLE_EQ(g.rightWall, 588);
  // The floor container's origin is its middle, so half its height is the bottom edge, and the
  // ground line lies 96 units above that. Y grows downwards, which is why a ground line on the
  // street must be greater than streetTop.
  EXPECT_DOUBLE_EQ(g.groundY, g.floorContainer.height() / 2 - 96);
  const double streetTop = g.floorContainer.height() / 2 - g.streetPicture->height();
  EXPECT_GT(g.groundY, streetTop) << "the ground line lies on the street";
  EXPECT_DOUBLE_EQ(g.players[1]->baseY, g.groundY);
  EXPECT_DOUBLE_EQ(g.players[1]->x, -240);
  EXPECT_DOUBLE_EQ(g.players[2]->x, 240);
  // The opponent's health and damage both scale with the ladder position, here 3. The damage
  // figure is held twice, as side 2's own bonus and as side 1's opponent bonus, and the two must
  // agree.
  EXPECT_DOUBLE_EQ(g.players[2]->health, HEALTH.MAX * opponentBonus(3).HEALTH_MULTIPLE);
  EXPECT_DOUBLE_EQ(g.players[2]->bonusMultiplier(), opponentBonus(3).DAMAGE_MULTIPLE);
  EXPECT_DOUBLE_EQ(g.players[1]->opponentBonusMultiplier(), opponentBonus(3).DAMAGE_MULTIPLE);
  EXPECT_EQ(g.opponentId, *w.career("ZORBO").GetOpponent(3));
  ASSERT_TRUE(w.toPlay());
  // Exactly three entries: the initial -1 is not recorded, and a state entered twice or skipped
  // would fail the comparison.
  EXPECT_EQ(g.stateTrace, (std::vector<int>{GAME_STATE_LOADING, GAME_STATE_COUNTDOWN, GAME_STATE_PLAY}));
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_game_countdown_OBJ)) << "cleaned when play starts";
}

TEST(FightObject, ATutorialFightHasNoCountdownAndStartsTwoSecondsAfterTheCover) {
  FightWorld w;
  // Match 1 with no tutorial done makes this the first tutorial's fight. start() still waits for
  // the countdown state, so a tutorial fight passes through that state too, only without the
  // overlay.
  auto& g = w.start("ZORBO", 1, 0);
  EXPECT_TRUE(g.isTutorialFight);
  EXPECT_EQ(g.tutorialState.index, 1);
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_game_countdown_OBJ));
  EXPECT_DOUBLE_EQ(g.players[2]->health, HEALTH.MAX * HEALTH_REDUCE_TUTORIAL);
  const int64_t started = w.now();
  ASSERT_TRUE(w.toPlay());
  // 2500 ms from entering the countdown state. A frame is about 33 ms, so the tolerance of 40
  // allows for little more than one frame of rounding.
  EXPECT_NEAR(double(w.now() - started), 500 + 2000, 40);
}

TEST(FightObject, AnOrdinaryMatchPlaysAboutThreeAndAThirdSecondsAfterItsStart) {
  FightWorld w;
  auto& g = w.start("ZORBO", 2, kAllTutorials);
  EXPECT_FALSE(g.isTutorialFight);
  EXPECT_TRUE(g.registry.has(fight::keys::overlay_game_countdown_OBJ));
  const int64_t started = w.now();
  // A look at the banner over the fight: the names, then FIGHT.
  ASSERT_TRUE(w.until([&] { return w.now() - started >= 2300; }, 200));
  // The pictures are for looking at; nothing compares them. They are taken at about 2300 and 2750
  // ms, on either side of the 2700 ms mark used in the last check.
  w.rt->screenshot((testsupport::pictureDir() / "countdown_names.png").string());
  ASSERT_TRUE(w.until([&] { return w.now() - started >= 2750; }, 200));
  w.rt->screenshot((testsupport::pictureDir() / "countdown_fight.png").string());
  ASSERT_TRUE(w.toPlay());
  // 19 frames at 30 a second are about 633 ms, so play is due about 3333 ms after the start, give
  // or take two frames.
  EXPECT_NEAR(double(w.now() - started), 2700 + 19 * 1000.0 / 30, 70);
}

TEST(FrameHandler, WhatRunsInEachStatePausedOrNot) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  // The sources are indexed by side number, so entry 0 is an empty place. With both sides
  // standing, no blow disturbs the states the test sets.
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  const std::vector<std::string> fighters{"6 fighters 1", "6 fighters 2"};
  struct Case {
    int state;
    bool paused;
    std::vector<std::string> expected;  // the frame's parts, in order (a tick: its first step)
  };
  // The first list is taken by value, so the caller's list is not changed by the append.
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Pausing drops the countdown, the camera and the fighters from a frame, but the results and the
  // championship run alike paused or not, and the tutorial part runs in every state except
  // loading.
  const std::vector<Case> cases{
      {GAME_STATE_LOADING, false, {}},
      {GAME_STATE_LOADING, true, {}},
      {GAME_STATE_COUNTDOWN, false, with({"frame tutorial", "frame countdown", "frame camera"}, fighters)},
      {GAME_STATE_COUNTDOWN, true, {"frame tutorial"}},
      {GAME_STATE_PLAY, false, {"frame tutorial", "1 ambience"}},
      {GAME_STATE_PLAY, true, {"frame tutorial"}},
      {GAME_STATE_RESULT, false, {"frame tutorial", "1 ambience"}},
      {GAME_STATE_SUMMARY, false, {"frame tutorial", "frame results"}},
      {GAME_STATE_SUMMARY, true, {"frame tutorial", "frame results"}},
      {GAME_STATE_ENDING, false, with({"frame tutorial", "frame championship"}, fighters)},
      {GAME_STATE_ENDING, true, with({"frame tutorial", "frame championship"}, fighters)},
      {GAME_STATE_OPPONENT_LIST, false, with({"frame tutorial"}, fighters)},
      {GAME_STATE_OPPONENT_LIST, true, {"frame tutorial"}},
  };
  for (const auto& c : cases) {
    Trace t;
    t.attach(g);
    // The state is written straight into the field and the handler called directly, so the clock
    // stands still and each case shows one single frame.
    g.gameState = c.state;
    g.isPaused = c.paused;
    g.OnFightFrame();
    // The Trace ends with this pass of the loop, so the hook must be cleared before then or the
    // next report would write into a dead list.
    g.traceStep = nullptr;
    std::vector<std::string> seen = t.steps;
    // Play and result run a whole tick, whose order the next test checks, so only the first two
    // names are kept. The min matters for paused play, which reports one name: a plain resize to 2
    // would add an empty string and fail the comparison.
    if (c.state == GAME_STATE_PLAY || c.state == GAME_STATE_RESULT) seen.resize(std::min<size_t>(seen.size(), 2));
    EXPECT_EQ(seen, c.expected) << fight::stateName(c.state) << (c.paused ? " paused" : "");
  }
  g.gameState = GAME_STATE_PLAY;
  g.isPaused = false;
}

TEST(FightTick, SeventeenStepsInOrderSideOneFirstAndTheHitStopRunsTheFirstThree) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  Trace t;
  t.attach(g);
  g.FightTick();
  // Within every step that is split by side, side 1 comes before side 2. A step added, renamed or
  // moved in the tick must be changed here as well.
  const std::vector<std::string> full{
      "1 ambience",   "2 requests",   "3 hit-stop",   "4 camera",     "5 inputs 1",   "5 inputs 2",
      "6 fighters 1", "6 fighters 2", "7 shake",      "8 fighter 1",  "8 fighter 2",  "9 effects",
      "10 special move", "11 weapons 1", "11 weapons 2", "12 rage 1", "12 rage 2",  "13 hits 1",
      "13 hits 2",    "14 after hits", "15 thrown objects", "16 skin 1", "16 skin 2", "17 end of match"};
  EXPECT_EQ(t.steps, full);
  // A freeze hit asks for the hit-stop: the next 12 ticks run steps 1 to 3 only, the fighters
  // trembling around their places, then the 13th runs whole.
  const double x1 = g.players[1]->getX();
  // The hit-stop is asked for by hand, without a hit landing, so the test itself has both fighters
  // note their places before the trembling starts.
  g.players[1]->SetPositionBeforeShake();
  g.players[2]->SetPositionBeforeShake();
  // The request is taken up by the very next tick and used up by it: ticks 1 to 12 are cut short,
  // and were the flag still set, the 13th would be cut short too.
  g.hitStopRequested = true;
  const std::vector<std::string> stop{"1 ambience", "2 requests", "3 hit-stop"};
  for (int i = 1; i <= fight::game::kHitStopFrames; ++i) {
    t.steps.clear();
    g.FightTick();
    EXPECT_EQ(t.steps, stop) << "hit-stop tick " << i;
  }
  // Checked after the 12th tick and before the full one, so it is the hit-stop itself that must
  // undo the trembling, leaving no offset behind.
  EXPECT_DOUBLE_EQ(g.players[1]->getX(), x1) << "back at its place after the last";
  t.steps.clear();
  g.FightTick();
  EXPECT_EQ(t.steps, full);
  g.traceStep = nullptr;
}

TEST(DizzyHint, ShowsTheFirstTimeSideOneIsDizzyAndNeverAgainOnceADizzySpellHasEnded) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  // The hint depends on this flag in the saved record; a record that has already seen a dizzy
  // spell would show nothing below.
  ASSERT_TRUE(w.hub->saveFile.firstTimeDizzy);
  g.players[1]->isDizzy = true;
  // Called directly so that no frame passes between setting the flag and looking at the hint.
  g.UpdateFighters();
  ASSERT_NE(g.dizzyHint, nullptr);
  std::vector<std::string> lines;
  // Only the text children are gathered, so other parts of the hint do not disturb the comparison.
  for (const auto& n : g.dizzyHint->children())
    if (auto t = std::dynamic_pointer_cast<engine::display::Text>(n)) lines.push_back(t->text());
  EXPECT_EQ(lines, (std::vector<std::string>{"Smash the button as fast as you can", "to revive yourself quicker"}));
  EXPECT_TRUE(g.controls()->smasherButton()->isVisible) << "the smasher in place of the buttons";
  g.players[1]->isDizzy = false;
  g.UpdateFighters();
  EXPECT_EQ(g.dizzyHint, nullptr);
  // The record changes when the spell ends, not when the hint appears.
  EXPECT_FALSE(w.hub->saveFile.firstTimeDizzy);
  g.players[1]->isDizzy = true;
  g.UpdateFighters();
  EXPECT_EQ(g.dizzyHint, nullptr) << "never again for this record";
  g.players[1]->isDizzy = false;
  g.UpdateFighters();
}

TEST(Pause, OnlyInPlayAndOnlyWhenNoStepAndNobodyIsDown) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  auto pause = g.pauseScreen();
  ASSERT_NE(pause, nullptr);
  // The pause button by state.
  for (int state : {GAME_STATE_COUNTDOWN, GAME_STATE_RESULT, GAME_STATE_SUMMARY, GAME_STATE_ENDING,
                    GAME_STATE_OPPONENT_LIST, GAME_STATE_PLAY}) {
    g.gameState = state;
    // In the states other than play the press must leave both the flag and the screen untouched.
    g.OnPauseButton();
    EXPECT_EQ(g.isPaused, state == GAME_STATE_PLAY) << fight::stateName(state);
    EXPECT_EQ(pause->isVisible, state == GAME_STATE_PLAY);
    // Closing the screen is what clears isPaused, so each state starts unpaused.
    if (g.isPaused) pause->hide();
    EXPECT_FALSE(g.isPaused) << "the pause screen's close resumes";
  }
  // One moment in play: the tutorial's step (-1 for none), whether that step is active, the
  // tutorial's entry and both healths. Any fighter at 0 health rules a pause out.
  struct Case {
    const char* what;
    int step;
    bool active;
    int tutorialIndex;
    double health1, health2;
    bool pauses;
  };
  // Entry 2's first step asks for the pause button.
  const std::vector<Case> cases{
      {"an ordinary moment", -1, false, -1, 500, 500, true},
      {"side 1 down", -1, false, -1, 0, 500, false},
      {"side 2 down", -1, false, -1, 500, 0, false},
      {"a step runs", 2, true, 1, 500, 500, false},
      {"a step that asks for the pause button", 1, true, 2, 500, 500, true},
      {"that step before it settled", 1, false, 2, 500, 500, false},
  };
  for (const auto& c : cases) {
    g.gameState = GAME_STATE_PLAY;
    g.tutorialState.step = c.step;
    g.tutorialState.active = c.active;
    g.tutorialState.index = c.tutorialIndex;
    // Emptied for each case, since a press noted by an earlier case would otherwise pass for one
    // of this case.
    g.tutorialState.clickedButton.clear();
    g.players[1]->health = c.health1;
    g.players[2]->health = c.health2;
    g.PauseGame();
    EXPECT_EQ(g.isPaused, c.pauses) << c.what;
    // A pause is noted as a tutorial click only when a step is running: step 1 of entry 2 leaves
    // "Pause_Button", while the ordinary moment pauses too but leaves the text empty.
    EXPECT_EQ(g.tutorialState.clickedButton, c.pauses && c.step > 0 ? "Pause_Button" : "") << c.what;
    // A pause while paused changes nothing; the close resumes.
    if (c.pauses) {
      g.PauseGame();
      EXPECT_TRUE(g.isPaused);
      pause->hide();
    }
  }
  // Puts back a moment with no step and both fighters up before the world is torn down.
  g.tutorialState.step = -1;
  g.players[1]->health = g.players[2]->health = 500;
}

TEST(Pause, BackFromTheShopInTheShopLessonResumePulsesOnce) {
  FightWorld w;
  // The match number equals the lesson's index and the tutorials before it count as done, which
  // makes this fight the shop lesson.
  auto& g = w.start("ZORBO", FW_Constants::shopTutorialIndex(), FW_Constants::shopTutorialIndex() - 1);
  ASSERT_TRUE(g.isTutorialFight);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  auto equip = g.registry.get<overlay_equip>(fight::keys::overlay_equip_OBJ);
  ASSERT_NE(equip, nullptr);
  ASSERT_TRUE(equip->show("ZORBO", nullptr, {}, true));
  w.frames(60);
  // Clears the pulses already running, so that the count at the end covers only what closing the
  // shop starts.
  w.rt->transitions().cancel(controls::kTutorialPulseTag);
  g.tutorialState.step = 4;  // the step that sends the player back to the fight
  equip->hide();
  // Hiding takes some frames, so the test waits until the shop is really gone before it looks at
  // Resume.
  ASSERT_TRUE(w.until([&] { return !equip->isVisible; }, 60));
  auto resume = g.pauseScreen()->button(controls::overlay_game_pause::Resume);
  ASSERT_NE(resume, nullptr);
  // One pulse is a grow and the shrink chained after it.
  EXPECT_EQ(w.rt->transitions().cancel(*resume), 2) << "one pulse on Resume, not two at once";
}

TEST(CornerSequence, ThreeOneFourTwoWithinASecondEachTogglesBigHeads) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  g.commandSources = {nullptr, nullptr, fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  // Squares are numbered from 1. Press and release are queued together and handled in one frame of
  // about 33 ms, so four taps in a row stay far inside the time allowed. Each square gets its own
  // touch id, 41 to 44.
  auto tapSquare = [&](int n) {
    const auto c = g.cornerSquares()[size_t(n - 1)]->localToContent({0, 0});
    engine::input::TouchEvent e;
    e.id = 40 + n;
    e.x = float(c.x);
    e.y = float(c.y);
    e.phase = engine::input::TouchPhase::Began;
    w.rt->queueTouch(e);
    e.phase = engine::input::TouchPhase::Ended;
    w.rt->queueTouch(e);
    w.frames();
  };
  struct Case {
    const char* what;
    std::vector<int> taps;  // 0: a pause of 1.1 s
    bool toggles;
  };
  // In 3, 4, 1, 4, 2 the early 4 drops the attempt and the remaining 1, 4, 2 lack the opening 3.
  // In 1, 3, 1, 4, 2 the first tap starts nothing, so the four that follow are a full sequence.
  // The pause of 33 frames outlasts the second allowed between taps.
  const std::vector<Case> cases{
      {"in order", {3, 1, 4, 2}, true},
      {"in order again: back", {3, 1, 4, 2}, true},
      {"a wrong tap clears the attempt", {3, 4, 1, 4, 2}, false},
      {"too slow between taps", {3, 1, 0, 4, 2}, false},
      {"a wrong start", {1, 3, 1, 4, 2}, true},
  };
  for (const auto& c : cases) {
    // The setting carries over from case to case, so a change is looked for, not a fixed value;
    // the second case turns it back.
    const bool before = w.hub->isBigHead;
    for (int tap : c.taps) {
      if (tap == 0) w.frames(33);
      else tapSquare(tap);
    }
    EXPECT_EQ(w.hub->isBigHead != before, c.toggles) << c.what;
    // A completed sequence must leave no taps behind. A failed one may still hold some, so it is
    // not checked.
    EXPECT_TRUE(g.cornerTaps().empty() || !c.toggles) << c.what;
    // 35 frames are nearly 1.2 s, enough for leftover taps to lapse before the next case.
    w.frames(35);  // a fresh attempt
  }
}

TEST(CornerSequence, WhatLiesOverTheSquaresKeepsItsTouches) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  // Plays the full sequence that would toggle big heads if the taps reached the squares.
  auto tapAll = [&] {
    for (int n : {3, 1, 4, 2}) {
      const auto c = g.cornerSquares()[size_t(n - 1)]->localToContent({0, 0});
      engine::input::TouchEvent e;
      e.id = 60 + n;
      e.x = float(c.x);
      e.y = float(c.y);
      e.phase = engine::input::TouchPhase::Began;
      w.rt->queueTouch(e);
      e.phase = engine::input::TouchPhase::Ended;
      w.rt->queueTouch(e);
      w.frames();
    }
  };
  struct Case {
    const char* what;
    std::function<bool()> reach;  // brings the fight to the moment; false: not reached
  };
  // The cases share one fight and must stay in this order: the first needs the countdown, the
  // second plays on from there to the knock-out.
  const std::vector<Case> cases{
      {"the countdown banner, shown",
       [&] {
         return w.until([&] {
           // Looked up afresh each frame and tested for null, because the banner is in the
           // registry only for part of the fight.
           auto banner = g.registry.get<fight::overlay_game_countdown>(fight::keys::overlay_game_countdown_OBJ);
           return banner && banner->isVisible;
         }, 60);
       }},
      {"the result title",
       [&] {
         if (!w.toPlay()) return false;
         // The knock-out is made by hand: health goes to 0 and the end-of-match step is called
         // directly, then frames pass until the title is registered.
         g.players[2]->health = 0;
         g.EndOfMatchCheck();
         return w.until([&] { return g.registry.has(fight::keys::overlay_game_result_OBJ); }, 120);
       }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.reach()) << c.what;
    const bool before = w.hub->isBigHead;
    tapAll();
    EXPECT_EQ(w.hub->isBigHead, before) << c.what << ": its shield takes the taps";
    // An unchanged setting alone could also come from a spoiled sequence; the empty list shows
    // that no tap reached a square.
    EXPECT_TRUE(g.cornerTaps().empty()) << c.what;
  }
}

TEST(CornerSequence, TheSquaresLetTouchesThroughToBlockAndTheStick) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  ASSERT_TRUE(w.toPlay());
  w.frames(30);  // the controls have slid in
  auto pad = g.controls();
  ASSERT_NE(pad, nullptr);
  const auto block = pad->blockButton()->localToContent({0, 0});
  const auto stick = pad->stick()->localToContent({0, 0});
  // Both lie under a corner square.
  auto under = [&](engine::display::Point p) {
    // The edges count as inside. Both points are already in content units, the same units as the
    // squares' bounds.
    for (const auto& sq : g.cornerSquares())
      if (sq->contentBounds().xMin <= p.x && p.x <= sq->contentBounds().xMax && sq->contentBounds().yMin <= p.y &&
          p.y <= sq->contentBounds().yMax)
        return true;
    return false;
  };
  // Without this overlap the rest would pass without proving that a touch goes through a square.
  ASSERT_TRUE(under(block));
  ASSERT_TRUE(under(stick));
  engine::input::TouchEvent e;
  e.id = 7;
  e.x = float(block.x);
  e.y = float(block.y);
  e.phase = engine::input::TouchPhase::Began;
  w.rt->queueTouch(e);
  w.frames(6);
  EXPECT_TRUE(pad->blockHeld()) << "Block pressed through the square";
  // The finger is still down here, so the square counts the press and does not wait for the
  // release. Block lies under square 3, hence the single entry.
  EXPECT_EQ(g.cornerTaps(), (std::vector<int>{3})) << "and the square saw the tap";
  e.phase = engine::input::TouchPhase::Ended;
  w.rt->queueTouch(e);
  // A second finger with its own id, so the stick's touch is not taken for the one that held
  // Block.
  engine::input::TouchEvent s;
  s.id = 8;
  s.x = float(stick.x);
  s.y = float(stick.y);
  s.phase = engine::input::TouchPhase::Began;
  w.rt->queueTouch(s);
  s.phase = engine::input::TouchPhase::Moved;
  // The finger moves 60 units to the right after pressing on the stick. The check accepts walking
  // or running, since how far counts as a run is not the point here.
  s.x += 60;
  w.rt->queueTouch(s);
  w.frames(3);
  EXPECT_TRUE(pad->getMovement()[size_t(MOVES.RIGHT)] || pad->getMovement()[size_t(MOVES.RUN_RIGHT)])
      << "the stick follows the finger";
  s.phase = engine::input::TouchPhase::Ended;
  w.rt->queueTouch(s);
  w.frames();
}

TEST(Weapons, TakingOneInHandSpendsItAtOnceAndAnEmptySlotGivesNothing) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  ASSERT_TRUE(w.toPlay());
  const auto* weapon = weapon_data::getWeaponForChar("ZORBO", 2);
  ASSERT_NE(weapon, nullptr);
  // The stock is kept per weapon, by its FRAME_INDEX, while OnUseWeapon takes the fighter's slot
  // number, here 2.
  w.hub->saveFile.setWeaponCount(weapon->FRAME_INDEX, 0);
  {
    // The capture covers only this block, so the message must come from this one call.
    testsupport::LogCapture log;
    g.OnUseWeapon(2);
    EXPECT_EQ(g.players[1]->activeWeapon, 0);
    EXPECT_EQ(w.hub->saveFile.weaponCount(weapon->FRAME_INDEX), 0) << "never below nothing";
    EXPECT_TRUE(fighttest::logged(log, "weapon slot 2 is empty"));
  }
  w.hub->saveFile.setWeaponCount(weapon->FRAME_INDEX, 2);
  g.OnUseWeapon(2);
  EXPECT_EQ(g.players[1]->activeWeapon, 2);
  EXPECT_EQ(w.hub->saveFile.weaponCount(weapon->FRAME_INDEX), 1);
  // FRAME_INDEX counts from 1 and the saved array from 0, hence the minus one. No frame runs
  // between the call and this read, so the save cannot be left to a later frame.
  EXPECT_EQ(fighttest::savedRecord(w.docs)["weapondata"][weapon->FRAME_INDEX - 1], 1) << "written at once";
  // The stock still holds one and the hand is full, so the call must change nothing.
  g.OnUseWeapon(2);
  EXPECT_EQ(w.hub->saveFile.weaponCount(weapon->FRAME_INDEX), 1) << "one weapon in hand at a time";
  // Thrown (or used up), the hand empties.
  g.players[1]->isThrowing = true;
  g.DropHeldWeapon(1);
  EXPECT_EQ(g.players[1]->activeWeapon, 0);
}

TEST(DamagedLadder, TheOpponentIsTheLastEntryOrANewLadderNeverNoOne) {
  struct Case {
    const char* what;
    std::vector<std::string> ladder;
    int match;
  };
  const std::vector<Case> cases{
      {"a short ladder", {"TEDDY QUILL", "JEX-O", "SANTA"}, 7},
      {"no ladder at all", {}, 4},
  };
  for (const auto& c : cases) {
    // A new world for each case, so that neither the ladder nor the fight of the one before is
    // carried over.
    FightWorld w;
    w.prepare("ZORBO", 1, kAllTutorials);
    // The damage is written after prepare and the scene entered by hand. start() would call
    // prepare again, which draws a ladder when there is none and so would hide the empty case.
    w.hub->saveFile.charProgressData["ZORBO"].opponentList = c.ladder;
    w.hub->saveFile.charProgressData["ZORBO"].lastOpponent = c.match;
    testsupport::LogCapture log;
    fight::fightParams p;
    p.player1Char = "ZORBO";
    w.rt->scenes().gotoScene(fight::scene_game::kName, p);
    ASSERT_TRUE(w.until([&] { return w.fight() && w.fight()->gameState == GAME_STATE_COUNTDOWN; }, 120)) << c.what;
    auto& g = *w.fight();
    ASSERT_NE(g.players[2], nullptr) << c.what;
    EXPECT_FALSE(g.opponentId.empty()) << c.what;
    if (!c.ladder.empty()) {
      // With three entries and match 7, the opponent is the third, the last one.
      EXPECT_EQ(g.opponentId, c.ladder.back()) << c.what;
    } else {
      // With no entry to fall back on, a full ladder of 12 is drawn and kept in the career.
      EXPECT_EQ(w.career("ZORBO").GetOpponentList().size(), 12u) << c.what;
    }
    EXPECT_TRUE(fighttest::logged(log, "no ladder entry for match")) << c.what;
  }
}

TEST(TearDown, NothingOfTheFightOutlivesIt) {
  FightWorld w;
  // Counted once the game is in the menu and before the fight, so the figure is the one to return
  // to afterwards.
  const size_t listenersBefore = w.rt->frameEvents().count();
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  ASSERT_TRUE(w.toPlay());
  w.frames(10);
  // Mid-KO: slow motion and the picture mode on, timers and transitions pending.
  w.hub->timeScale = FINAL_HIT_SLOW_MOTION;
  w.hub->gameOverTakingPicture = true;
  // The timer is left pending in the fight's scope, and its callback fails the test if it ever
  // runs.
  g.scope().performInSlot("lastHit", 5000, [] { ADD_FAILURE() << "a fight timer fired after the tear-down"; });
  g.Navigate(fight::NavigationAction::back);
  // The fight is destroyed during this wait, so g must not be used from here on.
  ASSERT_TRUE(w.until([&] { return w.rt->scenes().currentName() == "scene_menu" && !w.fight(); }, 60));
  // Time scale, picture mode and street height live in the hub, which outlasts the fight, so the
  // tear-down has to reset them or the menu and the next fight would inherit them.
  EXPECT_EQ(w.hub->timeScale, 1);
  EXPECT_FALSE(w.hub->gameOverTakingPicture.has_value());
  EXPECT_FALSE(w.hub->streetY.has_value());
  EXPECT_FALSE(w.rt->scenes().isCreated(fight::scene_game::kName));
  EXPECT_EQ(w.rt->frameEvents().count(), listenersBefore) << "the frame handler went";
  // 200 frames are about 6.6 s, longer than the timer's 5 s, so a timer that survived would fire
  // here.
  w.frames(200);
}

}  // namespace
