#include <gtest/gtest.h>

#include <map>

#include "controls/overlay_tutorial_title.h"
#include "engine/core/clock.h"
#include "engine/core/owner_scope.h"
#include "fight/fight_tutorial.h"
#include "fighter/player.h"
#include "support/log_capture.h"
#include "widgets/ui_fixture.h"

namespace {

using FW_Constants::TutorialEntry;
using FW_Constants::TutorialStep;
using fight::fight_tutorial;
using Screen = fight_tutorial::Screen;

TutorialStep said(const char* text) {
  TutorialStep s;
  s.INSTRUCTION = {{FW_Constants::InstructionItem::Kind::Text, text}};
  return s;
}

// A small set of lessons: one step of each way a step completes.
std::vector<TutorialEntry> lessons() {
  TutorialEntry first;
  first.APPEAR_STAGE = 1;
  TutorialStep read = said("read");
  read.FREEZING_TUTORIAL = true;
  TutorialStep walk = said("walk");
  walk.NEED_TO_MOVE = true;
  walk.TARGET_DISTANCE = 100;
  TutorialStep punch = said("punch");
  punch.TARGET_MOVE = {"Punch-Light"};
  punch.NEED_TO_FINISH_ANIMATION = true;
  TutorialStep kick = said("kick");
  kick.TARGET_MOVE = {"Kick-Light"};
  kick.NEED_TO_HIT_OPPONENT = true;
  kick.NEED_TO_BLOCK = true;
  TutorialStep pause = said("pause");
  pause.NEED_TO_CLICK_BUTTON = "Pause_Button";
  TutorialStep back = said("back");
  back.NEED_TO_BACK_TO_GAME = true;
  TutorialStep done = said("done");
  done.DONE = true;
  first.MOVEMENT_LIST = {read, walk, punch, kick, pause, back, done};

  TutorialEntry shop;
  shop.APPEAR_STAGE = 2;
  shop.IS_SHOP_TUTORIAL = true;
  TutorialStep weapon = said("weapon");
  weapon.NEED_TO_CHOOSE_WEAPON = "any";
  TutorialStep special = said("special");
  special.TARGET_MOVE = {"Special-Attack"};
  special.FULL_RAGE = true;
  special.NEED_TO_HIT_OPPONENT = true;
  shop.MOVEMENT_LIST = {weapon, special, done};

  TutorialEntry third;
  third.APPEAR_STAGE = 3;
  TutorialStep plain = said("plain");  // ends by Next only
  third.MOVEMENT_LIST = {read, plain, done};
  TutorialEntry thirdAgain = third;  // two entries for one match: the last wins
  thirdAgain.MOVEMENT_LIST = {plain, done};
  return {first, shop, third, thirdAgain};
}

struct Lesson : UiWorld {
  std::vector<TutorialEntry> entries = lessons();
  fighter::TutorialState state;
  engine::OwnerScope scope{&rt->timers(), &rt->transitions()};
  std::shared_ptr<controls::overlay_tutorial_title> banner;
  fight_tutorial::Fighter fighter = [] {
    fight_tutorial::Fighter f;
    f.ID = "ZORBO";
    return f;
  }();
  bool paused = false, owns = true;
  int match = 1, rageFills = 0;
  int objectsOut = 0;  // side 1's thrown objects on the screen
  std::map<Screen, std::vector<std::string>> pulses;
  std::map<Screen, int> cancels;
  std::vector<std::pair<int64_t, std::string>> events;  // ms, what
  std::unique_ptr<fight_tutorial> tutorial;

  Lesson() {
    state.entries = &entries;
    banner = controls::overlay_tutorial_title::create(ui, {[this] { tutorial->skip(); }});
    rt->stage().root()->insert(banner);
    fight_tutorial::Host h;
    h.showBanner = [this](const auto& line, auto onShown, bool done, bool shop, bool first, int step, auto frame) {
      events.push_back({now(), "show " + std::to_string(step)});
      banner->show(line, [this, onShown](int s) {
        events.push_back({now(), "active " + std::to_string(s)});
        onShown(s);
      }, done, shop, first, step, frame);
    };
    h.hideBanner = [this](std::function<void()> onHidden) {
      events.push_back({now(), "hide"});
      banner->hide(std::move(onHidden));
    };
    h.skipButtonVisibility = [this](bool v) { banner->SkipButtonVisibility(v); };
    h.pulse = [this](Screen s, const std::string& name) { pulses[s].push_back(name); };
    h.cancelPulses = [this](Screen s) { ++cancels[s]; };
    h.fighter1 = [this] { return fighter; };
    h.fillRage = [this] { ++rageFills; };
    h.isPaused = [this] { return paused; };
    h.ownsWeapon = [this] { return owns; };
    h.objectsOut = [this] { return objectsOut; };
    h.matchNumber = [this] { return match; };
    h.shopTutorialIndex = 2;
    tutorial = std::make_unique<fight_tutorial>(state, scope, h);
  }
  ~Lesson() { scope.clean(); }
  void ms(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      rt->manualClock()->advance(1);
      rt->timers().step();
      rt->transitions().step();
    }
  }
  // The frame check once a millisecond until the step changes (at most `limit` ms).
  bool checkUntilStep(int step, int64_t limit) {
    for (int64_t i = 0; i < limit; ++i) {
      tutorial->check();
      if (state.step == step) return true;
      ms(1);
    }
    return false;
  }
  void start(int n, int lastTutorialIndex = 0) {
    match = n;
    tutorial->reset();
    ASSERT_TRUE(tutorial->choose(n, lastTutorialIndex));
    tutorial->showStep();
  }
  int64_t at(const std::string& what) const {
    for (const auto& [t, e] : events)
      if (e == what) return t;
    return -1;
  }
};

}  // namespace

TEST(FightTutorial, StepsShowAfter100MsTurnActive500MsLaterAndFollowEachOtherAfter300Plus300Plus100) {
  Lesson l;
  const int64_t t0 = l.now();
  l.start(1);
  // The reading step completes by itself 1500 ms after it turned active.
  l.ms(2000 + 1500 + 10);
  EXPECT_EQ(l.at("show 1") - t0, 100);
  EXPECT_EQ(l.at("active 1") - t0, 600);
  EXPECT_EQ(l.state.step, 2);
  // Reading completes at 2100: the banner leaves 300 ms later, fades for 300, the next step
  // waits its 100.
  EXPECT_EQ(l.at("hide") - t0, 2400);
  EXPECT_EQ(l.at("show 2") - t0, 2800);
  EXPECT_EQ(l.at("active 2") - t0, 3300);
  EXPECT_TRUE(l.state.active);
  EXPECT_EQ(l.pulses[Screen::Controls], std::vector<std::string>{"Joystick"});
}

TEST(FightTutorial, EachKindOfStepCompletesByItsOwnRuleAndOnlyWhileActive) {
  Lesson l;
  l.fighter.walkDistanceTotal = 40;
  l.start(1);
  ASSERT_TRUE(l.checkUntilStep(2, 5000));
  // Walk: measured from where the step showed.
  ASSERT_TRUE(l.checkUntilStep(-99, 1300) == false && l.state.active);
  EXPECT_EQ(l.state.moveDistanceStart, 40);
  l.fighter.walkDistanceTotal = 139;
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 2) << "99 walked of 100";
  l.fighter.walkDistanceTotal = 140;
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 3);
  EXPECT_FALSE(l.state.active);
  // Finish a move: a punch played through before the step is active does not count.
  l.fighter.completedAnimation = "Punch-Light";
  for (int i = 0; i < 1300 && !l.state.active; ++i) {
    EXPECT_FALSE(l.state.CheckMove("Punch-Light"));
    l.tutorial->check();
    EXPECT_EQ(l.state.step, 3);
    l.ms(1);
  }
  ASSERT_TRUE(l.state.active);
  EXPECT_TRUE(l.state.CheckMove("Punch-Light"));
  EXPECT_FALSE(l.state.CheckMove("Kick-Light"));
  l.fighter.completedAnimation = "Kick-Light";
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 3) << "another move does not count";
  l.fighter.completedAnimation = "Punch-Light";
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 4);
  EXPECT_TRUE(l.state.needToBlock) << "the fighter reads the running step's NEED_TO_BLOCK";
  // Hit: the move alone waits for a hit.
  l.fighter.completedAnimation.clear();
  ASSERT_FALSE(l.checkUntilStep(5, 1300));
  EXPECT_EQ(l.pulses[Screen::Controls].back(), "Kick") << "the kick step's control pulses";
  l.fighter.lastAnimationState = "Kick-Light";
  fighter::HitResult miss;
  l.state.collidedPlayer1_InfoForTutorial = std::make_shared<const fighter::HitResult>(miss);
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 4) << "a kick that misses";
  fighter::HitResult hit;
  hit.hit = true;
  l.state.collidedPlayer1_InfoForTutorial = std::make_shared<const fighter::HitResult>(hit);
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 5);
  EXPECT_FALSE(l.state.needToBlock);
  // A button: the gate reads the step even before it is active; the press is taken once.
  EXPECT_TRUE(l.state.IsTutorialButtonClickCondition("Pause_Button"));
  EXPECT_FALSE(l.state.IsTutorialButtonClickCondition("Equip_Button"));
  l.ms(1300);
  EXPECT_EQ(l.pulses[Screen::TopBar], std::vector<std::string>{"Pause_Button"});
  l.state.clickedButton = "Equip_Button";
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 5);
  l.state.clickedButton = "Pause_Button";
  l.paused = true;
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 6);
  EXPECT_EQ(l.state.clickedButton, "");
  // Back to the fight: waits while paused.
  ASSERT_FALSE(l.checkUntilStep(7, 1300));
  l.paused = false;
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 7);
  // The closing step: the tutorial ends as it shows; its banner leaves 1500 ms later.
  l.ms(700);
  EXPECT_EQ(l.state.step, -1);
  EXPECT_FALSE(l.state.active);
  const int64_t shown = l.at("show 7");
  ASSERT_GT(shown, 0);
  l.ms(1500);
  EXPECT_EQ(l.events.back().first - shown, 1500);
  EXPECT_EQ(l.events.back().second, "hide");
}

TEST(FightTutorial, NextSkipsAtOnceAndAReadingStepIsNeverAdvancedTwice) {
  Lesson l;
  l.start(3);
  EXPECT_EQ(l.state.index, 4) << "two lessons for match 3: the last wins";
  // Lesson 3 again (the first of the two), to skip its reading step.
  l.tutorial->cancelTimers();
  l.tutorial->reset();
  l.state.index = 3;
  l.state.step = 1;
  l.tutorial->showStep();
  l.ms(600 + 1000);
  ASSERT_TRUE(l.state.active);
  EXPECT_TRUE(l.state.isFreezing);
  ASSERT_TRUE(l.banner->nextButton()->isVisible) << "Next is offered outside matches 1 and 2";
  const int64_t pressed = l.now();
  l.tutorial->skip();
  EXPECT_EQ(l.state.step, 2);
  l.ms(2);
  EXPECT_EQ(l.events.back().second, "hide");
  EXPECT_EQ(l.events.back().first - pressed, 1) << "Next hides the banner after 1 ms";
  // Where the reading step's own 1500 ms would have ended it, nothing more happens.
  l.ms(1000);
  EXPECT_EQ(l.state.step, 2);
  l.ms(2000);
  EXPECT_EQ(l.state.step, 2) << "a plain step only ends by Next";
  EXPECT_TRUE(l.state.active);
  // Next while the banner still slides in skips at once, and the banner after it follows.
  l.tutorial->skip();
  EXPECT_EQ(l.state.step, 3);
  l.ms(1000);
  EXPECT_EQ(l.state.step, -1) << "the closing step was shown";
  EXPECT_FALSE(l.banner->nextButton()->isVisible) << "never on the closing step";
}

TEST(FightTutorial, NextIsOfferedOnlyOutsideMatchOneAndTheShopMatchAndNeverOnTheClosingStep) {
  struct Case {
    int match;
    int step;
    bool next;
  };
  // Match 3's lesson offers Next on its reading step, not on its closing one; match 2 (the
  // shop lesson's) never.
  for (const Case k : {Case{1, 1, false}, Case{2, 2, false}, Case{3, 1, true}, Case{3, 3, false}}) {
    SCOPED_TRACE(testing::Message() << "match " << k.match << " step " << k.step);
    Lesson l;
    l.match = k.match;
    l.tutorial->choose(k.match, 0);
    l.state.index = k.match;
    l.state.step = k.step;
    l.tutorial->showStep();
    l.ms(1000);
    EXPECT_EQ(l.banner->nextButton()->isVisible, k.next);
  }
}

TEST(FightTutorial, AStepThatAsksForTheSpecialMoveOffersNextAndTheMoveItselfEndsIt) {
  Lesson l;
  l.entries[2].MOVEMENT_LIST.insert(l.entries[2].MOVEMENT_LIST.begin(), l.entries[1].MOVEMENT_LIST[1]);
  l.match = 3;
  l.tutorial->choose(3, 0);
  l.state.index = 3;
  l.state.step = 1;
  l.tutorial->showStep();
  l.ms(1000);
  ASSERT_TRUE(l.state.active);
  EXPECT_TRUE(l.banner->nextButton()->isVisible) << "Next stands clear of the Special button";
  l.fighter.lastAnimationState = "Special-Attack";  // landing while it plays
  fighter::HitResult hit;
  hit.hit = true;
  l.state.collidedPlayer1_InfoForTutorial = std::make_shared<const fighter::HitResult>(hit);
  l.tutorial->check();
  EXPECT_EQ(l.state.step, 2) << "the move itself ends it";
  l.ms(1000);
  EXPECT_TRUE(l.banner->nextButton()->isVisible) << "the next step offers Next again";
}

TEST(FightTutorial, AChoiceNeedsTheMatchAndALessonNotYetRun) {
  struct Case {
    int match, lastTutorialIndex;
    bool chosen;
    int index;
  };
  for (const Case k : {Case{1, 0, true, 1}, Case{1, 1, false, 7}, Case{2, 1, true, 2}, Case{2, 2, false, 7},
                       Case{3, 0, true, 4}, Case{4, 0, false, 7}}) {
    SCOPED_TRACE(testing::Message() << "match " << k.match << " last " << k.lastTutorialIndex);
    Lesson l;
    l.state.index = 7;  // an earlier lesson's, kept when none is chosen
    l.tutorial->reset();
    EXPECT_EQ(l.tutorial->choose(k.match, k.lastTutorialIndex), k.chosen);
    EXPECT_EQ(l.state.index, k.index);
    EXPECT_EQ(l.state.step, k.chosen ? 1 : -1);
  }
}

TEST(FightTutorial, AWeaponStepWithNoWeaponToChooseIsSkippedAsByNext) {
  Lesson l;
  l.owns = false;
  testsupport::LogCapture log;
  l.start(2);
  l.ms(150);
  EXPECT_EQ(l.state.step, 2);
  EXPECT_EQ(l.at("show 1"), -1) << "its banner never shows";
  EXPECT_GE(l.cancels[Screen::TopBar], 1);
  EXPECT_FALSE(log.lines.empty());
  // With a weapon the step waits for one in hand.
  Lesson armed;
  armed.start(2);
  armed.ms(700);
  EXPECT_EQ(armed.state.step, 1);
  EXPECT_EQ(armed.pulses[Screen::TopBar], std::vector<std::string>{"weapons"});
  armed.tutorial->check();
  EXPECT_EQ(armed.state.step, 1);
  armed.fighter.activeWeapon = 2;
  armed.tutorial->check();
  EXPECT_EQ(armed.state.step, 2);
}

TEST(FightTutorial, ASpecialMoveStepRefillsTheBarAfterAMissButForTheFourWhoseMoveEndsByPlaying) {
  struct Case {
    const char* id;
    bool advances;
  };
  for (const Case k : {Case{"ZORBO", false}, Case{"BIG ROLO", false}, Case{"VOLKARD", true},
                       Case{"DESMOND RIVERTON", true}, Case{"ZID CREWLINE", true}, Case{"CAL BLOCKTON", true}}) {
    SCOPED_TRACE(k.id);
    Lesson l;
    l.fighter.ID = k.id;
    l.match = 2;
    l.tutorial->choose(2, 0);
    l.state.step = 2;
    l.tutorial->showStep();
    l.ms(700);
    ASSERT_TRUE(l.state.active);
    EXPECT_EQ(l.rageFills, 1) << "the bar fills as the step shows";
    EXPECT_TRUE(l.state.isSpecialMove);
    EXPECT_EQ(l.pulses[Screen::Controls], std::vector<std::string>{"Special"});
    l.fighter.completedAnimation = "Special-Attack";
    l.tutorial->check();
    EXPECT_EQ(l.state.step, k.advances ? 3 : 2);
    EXPECT_EQ(l.rageFills, k.advances ? 1 : 2);
  }
}

// BIG ROLO, SANTA and MADDOXA land their special move through the objects it throws, after
// the move has played: the step waits for them, ends when one strikes, and fills the bar for
// another try only once they are all gone without striking.
TEST(FightTutorial, ASpecialMoveThatThrowsEndsItsStepWhenAnObjectStrikes) {
  struct Case {
    const char* name;
    bool strikes;
  };
  for (const Case k : {Case{"an object strikes", true}, Case{"every object misses", false}}) {
    SCOPED_TRACE(k.name);
    Lesson l;
    l.fighter.ID = "BIG ROLO";
    l.match = 2;
    l.tutorial->choose(2, 0);
    l.state.step = 2;
    l.tutorial->showStep();
    l.ms(700);
    ASSERT_TRUE(l.state.active);
    ASSERT_EQ(l.rageFills, 1);
    // The move has played with its objects still in the air.
    l.objectsOut = 3;
    l.fighter.completedAnimation = "Special-Attack";
    l.tutorial->check();
    l.fighter.completedAnimation.clear();
    for (int i = 0; i < 10; ++i) l.tutorial->check();
    EXPECT_EQ(l.state.step, 2);
    EXPECT_EQ(l.rageFills, 1) << "no new bar while the objects fly";
    if (k.strikes) l.tutorial->specialObjectHit();
    l.objectsOut = 0;
    l.tutorial->check();
    EXPECT_EQ(l.state.step, k.strikes ? 3 : 2);
    EXPECT_EQ(l.rageFills, k.strikes ? 1 : 2);
    EXPECT_EQ(l.state.isSpecialMove, !k.strikes);
    // A miss leaves the step waiting for the next try; it ends when that one strikes.
    if (!k.strikes) {
      l.tutorial->check();
      EXPECT_EQ(l.rageFills, 2) << "one new bar per miss";
      l.tutorial->specialObjectHit();
      l.tutorial->check();
      EXPECT_EQ(l.state.step, 3);
    }
  }
}
