/*
 * Checks that FW_Splash hands over at once when shown: setParams gives it a scene name or a
 * function, and the will phase of show carries it out.
 */
#include <gtest/gtest.h>

#include "FW_Modules/FW_Globals.h"
#include "engine/scene/scene_manager.h"
#include "fakes.h"
#include "scene_start.h"

TEST(StartScene, HandsOverToTheAfterSplashScene) {
  HubRig rig;
  engine::scene::SceneManager scenes;
  scenes.registerScene(FW_Splash::kName, [&scenes] {
    auto s = std::make_unique<FW_Splash>([&scenes](const std::string& n) { scenes.gotoScene(n); });
    s->setParams(std::string("scene_menu"), "games", "landscape");
    return s;
  });
  struct Menu : engine::scene::Scene {
    int* shown;
    explicit Menu(int* s) : shown(s) {}
    void show(const engine::scene::SceneEvent& e) override {
      // Counting only the did phase proves that the menu finished appearing, and did so once.
      if (e.phase == engine::scene::ScenePhase::Did) ++*shown;
    }
  };
  int shown = 0;
  scenes.registerScene("scene_menu", [&] { return std::make_unique<Menu>(&shown); });
  scenes.gotoScene(FW_Splash::kName);
  EXPECT_EQ(scenes.currentName(), "scene_menu");
  EXPECT_EQ(shown, 1);
}

TEST(StartScene, AfterSplashOperation) {
  int ran = 0;
  // No scene callback is needed, because the target set below is a function.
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
