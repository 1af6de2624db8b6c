// The screens the fight opens that later parts of the game fill in, as they stand for now
// (the leaderboards and loading screens): each keeps its options and
// its report, fits the screen, and takes every touch while open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "career/charProgressManager.h"
#include "engine/display/shapes.h"
#include "menus/overlay_loading.h"
#include "online/overlay_leaderboard.h"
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

TEST(StandInScreens, TheLeaderboardsAndLoadingScreens) {
  ScreenWorld w;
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
