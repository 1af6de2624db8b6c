#include <gtest/gtest.h>

#include "FW_Modules/FW_Globals.h"
#include "engine/scene/scene_manager.h"
#include "fakes.h"
#include "scene_menu_placeholder.h"
#include "scene_start.h"

TEST(StartScene, HandsOverToTheAfterSplashScene) {
  HubRig rig;
  std::vector<std::vector<std::string>> shown;  // outlives the scenes, which clear it when hidden
  engine::scene::SceneManager scenes;
  scenes.registerScene(FW_Splash::kName, [&scenes] {
    auto s = std::make_unique<FW_Splash>([&scenes](const std::string& n) { scenes.gotoScene(n); });
    s->setParams(std::string("scene_menu"), "games", "landscape");
    return s;
  });
  scenes.registerScene("scene_menu", [&] {
    return std::make_unique<SceneMenuPlaceholder>(rig.hub, [&](const std::vector<std::string>& l) { shown.push_back(l); });
  });
  rig.scene = "";
  rig.hub.platform.currentScene = [&scenes] { return scenes.currentName(); };
  scenes.gotoScene(FW_Splash::kName);
  EXPECT_EQ(scenes.currentName(), "scene_menu");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back()[1], "street credits 5,000");

  // The menu's hooks show what the settings and gifts change.
  rig.hub.saveFile.coins = 1234567;
  rig.hub.notifcationPrize = "weapon1";
  rig.hub.SceneMenu_CheckBackToGame();
  EXPECT_EQ(shown.back()[1], "street credits 1,234,567");
  EXPECT_EQ(shown.back().back(), "gift waiting: weapon1");
}

TEST(StartScene, AfterSplashOperation) {
  int ran = 0;
  FW_Splash s(nullptr);
  s.setParams(std::function<void()>([&] { ++ran; }), "games", "landscape");
  engine::scene::SceneEvent e;
  e.phase = engine::scene::ScenePhase::Did;
  s.show(e);
  EXPECT_EQ(ran, 0);  // only the "will" phase hands over
  e.phase = engine::scene::ScenePhase::Will;
  s.show(e);
  EXPECT_EQ(ran, 1);
}

TEST(StartScene, ThePlaceholderMenuAndTheHubOutliveEachOtherSafely) {
  std::vector<std::vector<std::string>> shown;
  auto present = [&](const std::vector<std::string>& l) { shown.push_back(l); };
  engine::scene::SceneEvent did;
  did.phase = engine::scene::ScenePhase::Did;
  {
    // The scene goes first: the hooks it left on the hub do nothing.
    HubRig rig;
    rig.scene = SceneMenuPlaceholder::kName;
    auto menu = std::make_unique<SceneMenuPlaceholder>(rig.hub, present);
    menu->show(did);
    const size_t before = shown.size();
    menu.reset();
    rig.hub.SceneMenu_SettingLoaded();
    rig.hub.SceneMenu_CheckBackToGame();
    EXPECT_EQ(shown.size(), before);
  }
  {
    // The hub goes first (the game ends before the scenes): the scene shows nothing more.
    auto rig = std::make_unique<HubRig>();
    rig->scene = SceneMenuPlaceholder::kName;
    SceneMenuPlaceholder menu(rig->hub, present);
    menu.show(did);
    const size_t before = shown.size();
    rig.reset();
    menu.refreshIfChanged();
    menu.show(did);
    EXPECT_EQ(shown.size(), before);
  }
}
