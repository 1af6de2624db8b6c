// The pause screen's buttons and their tutorial gates, the move list it opens, and the
// settings panel with the music around it.
#include <gtest/gtest.h>

#include "controls/hud_common.h"
#include "controls/overlay_game_pause.h"
#include "controls/overlay_movement_list.h"
#include "menus/overlay_setting.h"
#include "widgets/ui_fixture.h"

namespace {

using controls::overlay_game_pause;
using controls::overlay_movement_list;
using B = overlay_game_pause::ButtonIndex;

// Taps the node's own origin, converted to stage coordinates, so the node must take touches at
// that point and already be where it is meant to be tapped.
void tapOn(UiWorld& w, const engine::display::NodePtr& n) {
  auto p = n->localToContent({0, 0});
  w.tap(float(p.x), float(p.y));
  w.run(150);  // buttons report a press 100 ms after the touch
}

// A pause screen on a live stage, with a counter for each report it can make to its owner. The
// screen gets a pointer to the tutorial member, so a test can change the step after construction
// and the next press follows it. The callbacks capture this object's address, so it must not be
// copied or moved.
struct PauseWorld : UiWorld {
  fighter::TutorialState tutorial;
  std::shared_ptr<overlay_game_pause> pause;
  int closed = 0, equip = 0, restart = 0, exit = 0;

  PauseWorld() {
    // The runtime and the root are set before the screen is created and shown, because the screen
    // works through both.
    hub.platform.runtime = rt.get();
    ui.root = rt->stage().root();
    overlay_game_pause::Options o;
    o.onClose = [this] { ++closed; };
    o.onEquipPressed = [this] { ++equip; };
    o.onRestartPressed = [this] { ++restart; };
    o.onExitPressed = [this] { ++exit; };
    o.tutorial = &tutorial;
    o.selectedChar = "GRANT HOLLIS";
    pause = overlay_game_pause::create(ui, o);
    rt->stage().root()->insert(pause);
    pause->show();
  }
  // Runs before the members and the base world are destroyed, so the screen is cleaned while the
  // runtime and the counters its callbacks use still exist.
  ~PauseWorld() { pause->clean(); }
  void press(B b) { tapOn(*this, pause->button(b)); }
  // Closes whatever the press opened, so the next button can be reached.
  void closeChildren() {
    if (pause->moveList()) {
      run(400);  // slid in: a finger reaches only what is on the screen
      tapOn(*this, pause->moveList()->backButton());
      run(200);
    }
    if (pause->settings()) {
      auto s = std::dynamic_pointer_cast<overlay_setting>(pause->settings()->node());
      run(300);  // faded in: a panel at alpha 0 takes no touch
      tapOn(*this, s->closeButton());
      run(300);
    }
  }
};

TEST(PauseScreen, OutsideATutorialEveryButtonActs) {
  PauseWorld w;
  int clicks = w.clicks();
  w.press(B::Equipment);
  EXPECT_EQ(w.equip, 1);
  w.press(B::Equipment);
  EXPECT_EQ(w.equip, 1) << "a second press within 500 ms";
  // Each press already runs 150 ms, so with this wait the third press comes about 700 ms after the
  // first and 550 ms after the ignored one: past the 500 ms limit counted from either.
  w.run(400);
  w.press(B::Equipment);
  EXPECT_EQ(w.equip, 2);
  w.press(B::MoveList);
  ASSERT_TRUE(w.pause->moveList());
  EXPECT_EQ(w.pause->moveList()->selectedChar(), "GRANT HOLLIS");
  EXPECT_TRUE(w.pause->isVisible) << "the pause screen stays under the move list";
  w.closeChildren();
  EXPECT_FALSE(w.pause->moveList()) << "cleaned and forgotten when it closes";
  w.press(B::Restart);
  w.press(B::Forfeit);
  EXPECT_EQ(w.restart, 1);
  EXPECT_EQ(w.exit, 1);
  w.press(B::Settings);
  ASSERT_TRUE(w.pause->settings());
  w.closeChildren();
  EXPECT_FALSE(w.pause->settings());
  w.press(B::Resume);
  EXPECT_FALSE(w.pause->isVisible);
  EXPECT_EQ(w.closed, 1);
  // Clicks: Equipment twice, Move list and its Back, Restart, Forfeit, Settings and its
  // close, Resume.
  EXPECT_EQ(w.clicks() - clicks, 9);
  w.pause->hide();
  EXPECT_EQ(w.closed, 2) << "every hide calls onClose, also when already hidden";
}

// In these rows Restart, Forfeit and Settings are refused throughout. The equipment step also
// refuses Resume and Move List, and lets Equipment through only while the step is active. A
// free-press step opens those three, and any other step opens Resume and Move List but not
// Equipment.
TEST(PauseScreen, TutorialGates) {
  struct Case {
    const char* what;
    int index, step;
    bool active;
    bool resume, equipment, moveList, restart, forfeit, settings;
  };
  // Entry 2: step 2 asks for "Equip_Button", step 4 has FREE_BUTTON_PRESS and asks for no
  // button. Entry 1 step 2 is any other step.
  const Case cases[] = {
      {"the equipment step, active", 2, 2, true, false, true, false, false, false, false},
      {"the equipment step, inactive", 2, 2, false, false, false, false, false, false, false},
      {"a free-press step", 2, 4, true, true, true, true, false, false, false},
      {"any other step", 1, 2, true, true, false, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    struct Got {
      bool acted;
      int clicks;
    };
    // Each button gets a new world, because one press can hide the screen or cover it with a panel
    // and so spoil the next. The tutorial state is set after construction, and clicks are counted
    // from just before the press.
    auto pressOne = [&](B b) {
      PauseWorld w;
      w.tutorial.index = c.index;
      w.tutorial.step = c.step;
      w.tutorial.active = c.active;
      w.pause->SetButtonAnimationForTutorial("Equip_Button");
      w.run(100);
      const int before = w.clicks();
      w.press(b);
      bool acted = false;
      switch (b) {
        case B::Resume: acted = w.closed == 1; break;
        case B::Equipment: acted = w.equip == 1; break;
        case B::MoveList: acted = w.pause->moveList() != nullptr; break;
        case B::Restart: acted = w.restart == 1; break;
        case B::Forfeit: acted = w.exit == 1; break;
        case B::Settings: acted = w.pause->settings() != nullptr; break;
      }
      // This holds for refused presses too: in the inactive equipment row the owner hears nothing,
      // yet the pulse is gone and the scale is back at 1.
      if (b == B::Equipment) {
        EXPECT_EQ(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u) << "its press always ends the pulse";
        EXPECT_EQ(w.pause->button(B::Equipment)->xScale, 1);
      }
      return Got{acted, w.clicks() - before};
    };
    const std::pair<B, bool> expected[] = {{B::Resume, c.resume},   {B::Equipment, c.equipment},
                                           {B::MoveList, c.moveList}, {B::Restart, c.restart},
                                           {B::Forfeit, c.forfeit}, {B::Settings, c.settings}};
    for (const auto& [b, acts] : expected) {
      SCOPED_TRACE(int(b));
      const Got got = pressOne(b);
      EXPECT_EQ(got.acted, acts);
      EXPECT_EQ(got.clicks, acts ? 1 : 0) << "a refused press plays nothing";
    }
  }
}

TEST(PauseScreen, PulsesOfItsTwoButtons) {
  PauseWorld w;
  w.pause->SetButtonAnimationForTutorial("Resume_Button");
  w.pause->SetButtonAnimationForTutorial("Pause_Button");  // the top bar's, not this screen's
  w.run(200);
  EXPECT_GT(w.pause->button(B::Resume)->xScale, 1);
  EXPECT_EQ(w.pause->button(B::Equipment)->xScale, 1);
  // No frame runs between this call and the checks, so cancelling has to restore the scale at once
  // instead of easing back.
  w.pause->CancelButtonAnimationForTutorial();
  EXPECT_EQ(w.pause->button(B::Resume)->xScale, 1);
  EXPECT_EQ(w.rt->transitions().activeCount(controls::kTutorialPulseTag), 0u);
}

// Records the music calls the pause screen makes around the settings panel.
struct MusicLog : HubAudio {
  std::vector<std::string> calls;
  // std::to_string gives six decimals, so 0.4 becomes "0.400000" and the first three characters
  // leave "0.4".
  void changeBGMVolume(double level) override { calls.push_back("volume " + std::to_string(level).substr(0, 3)); }
  void playMusic() override { calls.push_back("play"); }
  void stopBGMChannel(int64_t fadeMs) override { calls.push_back("stop " + std::to_string(fadeMs)); }
};

TEST(PauseScreen, SettingsStopsTheMusicAndBringsItBack) {
  PauseWorld w;
  auto music = std::make_shared<MusicLog>();
  // The recorder goes in after the screen was built and still hears its calls, so the screen must
  // look up the hub's audio when it needs it.
  w.hub.audio = music;
  w.press(B::Settings);
  // Holding the panel here keeps it alive after the pause screen forgets it, so its parent can
  // still be checked at the end.
  auto panel = std::dynamic_pointer_cast<overlay_setting>(w.pause->settings()->node());
  ASSERT_TRUE(panel);
  EXPECT_EQ(music->calls, (std::vector<std::string>{"stop 300"}));
  EXPECT_EQ(panel->parent(), w.rt->stage().root().get()) << "over everything";
  // The press helper runs 150 ms and the button reports after 100, so the veil is only about 50 ms
  // into its fade here. The next 260 ms take it past the end.
  EXPECT_LT(panel->veil()->alpha, 0.8);
  w.run(260);
  EXPECT_DOUBLE_EQ(panel->veil()->alpha, 0.8) << "its veil fades in over 250 ms";
  tapOn(w, panel->closeButton());
  w.run(260);
  // The whole list is compared, so the order counts: the volume is set before the music starts
  // again, and nothing else is called in between.
  EXPECT_EQ(music->calls, (std::vector<std::string>{"stop 300", "volume 0.4", "play"}));
  EXPECT_FALSE(w.pause->settings());
  EXPECT_EQ(panel->parent(), nullptr);
}

TEST(MoveList, RowsByCharacter) {
  // The rows depend on the name alone, so no screen is needed. The three shared moves come first,
  // and a character's own move is added after them.
  const auto plain = overlay_movement_list::rowsFor("OLLIE PEMBERTON");
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[0].NAME, "Throw Opponent");
  EXPECT_EQ(plain[1].NAME, "Punch Combo");
  EXPECT_EQ(plain[2].NAME, "Karate Combo");
  const auto grant = overlay_movement_list::rowsFor("GRANT HOLLIS");
  ASSERT_EQ(grant.size(), 4u);
  EXPECT_EQ(grant[3].NAME, "Smash") << "its own move last";
}

TEST(MoveList, DropsInLeavesOnceAndDefaultsToTheLastCharacter) {
  UiWorld w;
  w.hub.platform.runtime = w.rt.get();
  w.ui.root = w.rt->stage().root();
  // Has to be set before the page is created, since the page takes its character from the save
  // file at that moment.
  w.hub.saveFile.lastChar = "ZORBO";
  int closed = 0;
  std::shared_ptr<overlay_movement_list> page;
  // The pointer is declared first because the close callback captures it by reference and cleans
  // the page through it. By then the assignment has been made.
  page = overlay_movement_list::create(w.ui, {"", [&] {
                                                ++closed;
                                                page->clean();
                                              }});
  EXPECT_EQ(page->selectedChar(), "ZORBO");
  EXPECT_EQ(page->rows().size(), 4u);
  // Unlike the pause screen, the page puts itself on the stage; nothing here inserts it.
  EXPECT_EQ(page->parent(), w.rt->stage().root().get());
  EXPECT_DOUBLE_EQ(page->y, page->hiddenOffset());
  EXPECT_DOUBLE_EQ(page->hiddenOffset(), 0 - page->height()) << "its bottom edge at the screen's top";
  w.run(200);
  // The page slides 20 points past its resting place in the first 200 ms, then moves back up to 0.
  EXPECT_NEAR(page->y, 20, 1e-9);
  w.run(120);
  EXPECT_EQ(page->y, 0);
  for (const auto& r : page->rows()) {
    const auto name = r.name->contentBounds(), row = r.container->contentBounds();
    EXPECT_NEAR((name.yMin + name.yMax) / 2, (row.yMin + row.yMax) / 2, 0.5) << r.name->text();
    const auto inputs = r.inputs->contentBounds();
    EXPECT_NEAR(inputs.xMax, row.xMax - 20, 0.5) << "the inputs end 20 points inside the row";
    EXPECT_NEAR(name.xMin, row.xMin + 20, 2) << "the name starts 20 points inside it";
  }
  const int clicks = w.clicks();
  tapOn(w, page->backButton());
  // The test's own pointer keeps the page alive, so its Back button can be asked for again even if
  // the first tap has already closed it.
  tapOn(w, page->backButton());
  w.run(200);
  EXPECT_EQ(closed, 1) << "Back acts once";
  EXPECT_EQ(w.clicks() - clicks, 1);
}

}  // namespace
