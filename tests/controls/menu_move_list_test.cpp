// The move list reached from the game as a player starts it: the menu's MOVE LIST,
// by the mouse, through the input script format, in-process and from the headless binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings.h"
#include "controls/overlay_movement_list.h"
#include "menus/scene_menu.h"
#include "support/layout_check.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

fs::path script(const std::string& name) { return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input"); }

// Runs the real startup and lets the input script do the tapping while the test only ticks the
// clock. The script has to have the list open and settled by 2400 ms and closed again by 4200 ms,
// so its timings and these two limits must change together.
TEST(MenuMoveList, TheMouseOpensItFromTheMenuAndBackClosesIt) {
  // Declared before the runtime, so it catches the launch's own lines and is destroyed after the
  // runtime.
  testsupport::LogCapture log;
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = testsupport::freshDir().string();
  o.resources = testsupport::resources().string();
  engine::app::Runtime rt(o, true);
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("menu_move_list").string()));
  // Looks the scene up afresh on each call, because the menu may not exist yet during the first
  // ticks; the result is then null.
  auto menu = [&] { return dynamic_cast<menus::scene_menu*>(rt.scenes().find(menus::scene_menu::kName)); };
  bool opened = false;
  while (rt.clock().nowMs() < 2400) {
    rt.tick();
    // The flag makes the character check run once, on the first tick that finds the list open.
    if (menu() && menu()->moveList() && !opened) {
      opened = true;
      EXPECT_EQ(menu()->moveList()->selectedChar(), hub->saveFile.lastChar) << "the last character's moves";
    }
  }
  ASSERT_TRUE(opened);
  ASSERT_TRUE(menu()->moveList()) << "still open";
  EXPECT_EQ(menu()->moveList()->y, 0) << "settled";
  testsupport::LayoutRules rules;
  rules.ignore = {menu()->moveList()->background().get()};
  // The name picture can be null, so it is handed to the layout rules only when the list has one.
  if (menu()->moveList()->namePicture()) rules.writing = {menu()->moveList()->namePicture().get()};
  EXPECT_TRUE(testsupport::layoutFits(*menu()->moveList(), rules));
  while (rt.clock().nowMs() < 4200) rt.tick();
  EXPECT_FALSE(menu()->moveList()) << "Back took it away";
  // Counting the log lines also catches a second opening or closing between the two moments
  // checked above.
  int opens = 0, closes = 0;
  for (const auto& l : log.lines) {
    opens += l.rfind("scene_menu: opened the move list of " + hub->saveFile.lastChar, 0) == 0;
    closes += l == "scene_menu: closed the move list";
  }
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(closes, 1);
}

TEST(MenuMoveList, TheHeadlessBinaryOpensItFromAScriptAndTakesItsPicture) {
  const fs::path docs = testsupport::freshDir();
  const fs::path picture = docs / "move_list.png";
  const std::string cmd = "STARPUNCH_API_URL= " + testsupport::gameBinary().string() + " --headless --frames 90 --documents " +
                          docs.string() + " --input " + script("menu_move_list_open").string() + " --screenshot " +
                          picture.string();
  const auto run = testsupport::runCommand(cmd);
  const std::string& out = run.output;
  ASSERT_EQ(run.status, 0) << out;
  EXPECT_NE(out.find("scene_menu: opened the move list of "), std::string::npos) << out;
  // No close line means the list was still open when the run ended.
  EXPECT_EQ(out.find("scene_menu: closed the move list"), std::string::npos);
  // The size is only a lower bound against an empty picture. If the file is missing, file_size
  // throws and the test fails.
  EXPECT_GT(fs::file_size(picture), 1000u);
}

}  // namespace
