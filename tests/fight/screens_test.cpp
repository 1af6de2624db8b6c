// The screens the fight opens that later parts of the game fill in, as they stand for now:
// each keeps its options and its report, fits the screen, and takes every touch while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "career/charProgressManager.h"
#include "career/overlay_ending.h"
#include "career/overlay_game_over.h"
#include "career/overlay_stage.h"
#include "engine/display/shapes.h"
#include "menus/overlay_equip.h"
#include "menus/overlay_loading.h"
#include "online/overlay_leaderboard.h"
#include "overlay_alert_shoplocked.h"
#include "support/layout_check.h"
#include "widgets/alert_fixture.h"

namespace {

using namespace FW_Constants;

struct ScreenWorld : UiWorld {
  ScreenWorld() {
    hub.platform.runtime = rt.get();
    hub.saveFile.lastChar = "ZORBO";
    charProgressManager(hub, "ZORBO").GenerateOpponentList();
    hub.saveFile.charProgressData["ZORBO"].lastOpponent = 4;
  }
  void press(const std::shared_ptr<FW_FlexibleButton>& b) {
    ASSERT_NE(b, nullptr);
    const auto p = b->localToContent({0, 0});
    tap(float(p.x), float(p.y));
    frames(8);
  }
  void settle(const engine::display::NodePtr& screen, const std::string& name) {
    rt->stage().root()->insert(screen);
    frames(3);
    EXPECT_TRUE(testsupport::layoutFits(*rt->stage().root(), {.panelNames = {}})) << name;
    shoot(*this, name);
  }
};

TEST(StandInScreens, TheResultsScreenReportsTheChoiceOnceAndNeverNavigatesItself) {
  struct Case {
    int result;
    const char* button;
    const char* action;
  };
  const std::vector<Case> cases{
      {IS_WIN, "UI_ButtonNext", "to_stage"},
      {IS_LOSE, "UI_button_rematch", "retry"},
      {IS_DRAW, "UI_button_Menu", "back"},
  };
  for (const auto& c : cases) {
    ScreenWorld w;
    int asked = 0;
    w.hub.showAlert = [&](const std::string&, const std::string& message, const std::vector<std::string>& buttons,
                          std::function<void(int)> listener) {
      ++asked;
      EXPECT_EQ(message, "Go to main menu?");
      EXPECT_EQ(buttons, (std::vector<std::string>{"NO", "YES"}));
      listener(2);
    };
    std::vector<std::string> reports;
    overlay_game_over::Options o;
    o.userCondition = c.result;
    o.character = "ZORBO";
    o.streetCred = c.result == IS_WIN ? 8000 : 0;
    o.onNavigationButtonPressed = [&](const std::string& a) { reports.push_back(a); };
    auto picture = engine::display::Rect::create(612, 612);
    picture->setFillColor(0.3, 0.5, 0.8);
    picture->isVisible = false;
    o.captureImage = picture;
    auto screen = overlay_game_over::create(w.ui, o);
    EXPECT_FALSE(screen->isVisible) << "made hidden";
    screen->show(true);
    w.settle(screen, std::string("results_") + c.action);
    EXPECT_TRUE(picture->isVisible) << "the final blow shows in its frame";
    // Only the result's own buttons.
    EXPECT_EQ(screen->button("UI_ButtonNext") != nullptr, c.result == IS_WIN);
    EXPECT_EQ(screen->button("UI_button_rematch") != nullptr, c.result != IS_WIN);
    w.press(screen->button(c.button));
    EXPECT_EQ(reports, std::vector<std::string>{c.action});
    EXPECT_EQ(asked, std::string(c.action) == "back" ? 1 : 0);
    w.press(screen->button(c.button));
    EXPECT_EQ(reports.size(), 1u) << "locked after its answer";
    screen->clean();
  }
}

TEST(StandInScreens, TheChampionshipStageEquipmentLeaderboardsAndLoadingScreens) {
  ScreenWorld w;
  {
    std::vector<std::string> reports;
    auto ending = overlay_ending::create(w.ui, {"ZORBO", 2, [&](const std::string& a) { reports.push_back(a); }});
    EXPECT_TRUE(ending->isVisible) << "visible at once";
    w.settle(ending, "championship");
    w.press(ending->button("buttonMainMenu"));
    EXPECT_EQ(reports, std::vector<std::string>{"back"});
    ending->clean();
  }
  {
    int fights = 0, closes = 0;
    overlay_stage::Options o;
    o.isFromGameplay = true;
    o.onFightButtonPressed = [&] { ++fights; };
    o.onClose = [&] { ++closes; };
    auto stage = overlay_stage::create(w.ui, o);
    EXPECT_FALSE(stage->isVisible);
    stage->show("ZORBO");
    w.settle(stage, "stage");
    w.press(stage->button("buttonFight"));
    w.press(stage->button("buttonBack"));
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(closes, 1);
    stage->clean();
  }
  {
    int closes = 0;
    overlay_equip::Options o;
    o.onClose = [&] { ++closes; };
    auto equip = overlay_equip::create(w.ui, o);
    // Locked until the shop tutorial's fight has been won, unless told otherwise.
    w.hub.saveFile.lastTutorialIndex = shopTutorialIndex() - 1;
    EXPECT_FALSE(equip->show("ZORBO"));
    EXPECT_FALSE(equip->isVisible);
    // The lock notice instead; closed here so the next screens stand alone.
    int notices = 0;
    for (const auto& child : std::vector(w.rt->stage().root()->children()))
      if (auto alert = std::dynamic_pointer_cast<overlay_alert_shoplocked>(child)) ++notices, alert->clean();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(equip->show("ZORBO", nullptr, {}, true));
    w.settle(equip, "equipment");
    w.press(equip->button("buttonBack"));
    EXPECT_FALSE(equip->isVisible);
    EXPECT_EQ(closes, 1);
    equip->clean();
  }
  {
    auto boards = overlay_leaderboard::create(w.ui, {});
    boards->show("ZORBO");
    w.settle(boards, "leaderboards");
    boards->clean();
  }
  {
    int loads = 0;
    auto loading = overlay_loading::create(w.ui, {[&] { ++loads; }, "gameplay", "ZORBO"});
    loading->show();
    EXPECT_EQ(loads, 0) << "it covers the screen first";
    w.settle(loading, "loading");
    w.run(overlay_loading::kHandOverMs);
    EXPECT_EQ(loads, 1);
    loading->show();
    w.run(overlay_loading::kHandOverMs * 2);
    EXPECT_EQ(loads, 1) << "once";
    loading->clean();
  }
}

}  // namespace
