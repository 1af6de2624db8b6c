// The menu's screens reached as a player reaches them: the main menu built behind its
// loading screen, played by the mouse through an input script against the loopback web API,
// in-process (with a picture of every screen on the way) and from the headless binary, up to
// PLAY and the fight's loading screen with the server's sponsored picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "engine/app/runtime.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/files.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"
#include "fighter/character_data.h"
#include "menus/character_display.h"
#include "menus/overlay_loading.h"
#include "menus/overlay_character_select_slider.h"
#include "online/FW_MultiPlayer.h"
#include "online/overlay_leaderboard.h"
#include "menus/overlay_bio.h"
#include "menus/overlay_setting.h"
#include "menus/scene_menu.h"
#include "support/api_test_server.h"
#include "support/layout_check.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Plays one recorded input script twice over, in this process and in the headless binary, against
// a loopback server filled by stock(). The script works by the program's clock, so the in-process
// test takes its pictures and looks at live screens at fixed times between the script's steps. The
// binary can only be judged from outside: by its output, the record it saved and the requests the
// server received. Both runs go on past the menu, as the sponsored picture is reported only once
// PLAY has brought up the fight's loading screen.
fs::path script(const std::string& name) { return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input"); }

// The server of the tour: a worldwide board, a few players on SIENNA MARLOWE's and one
// sponsored picture for the loading screen.
void stock(testsupport::ApiTestServer& server) {
  // A failed ASSERT returns from the function it stands in, which is why this helper returns void.
  const auto picture = engine::Files::read(testsupport::resources() / "Images/Menu/buttonBack.png");
  ASSERT_TRUE(picture);
  server.setFile("img/promo.png", *picture, "image/png");
  server.setAdsList(json::array({{{"ID", 31},
                                  {"Area", "loading"},
                                  {"Image_Name", "promo.png"},
                                  {"Image_URL", server.baseUrl() + "img/promo.png"},
                                  {"Width", 160},
                                  {"Height", 90},
                                  {"X", 370},
                                  {"Y", 0}}}));
  json rows = json::array();
  int fame = 50000;
  // The fame drops before each row is written, so the first fighter has 48500 and the second
  // 47000. The rows therefore come in falling order, and the check of the cached worldwide board
  // expects the first fighter on top.
  for (const auto& id : character_data::characterIDS()) rows.push_back({{"name", id}, {"fame", fame -= 1500}, {"player_count", 12}});
  server.setLeaderboards(rows);
  const int board = charProgressManager::GetLBIndex("SIENNA MARLOWE");
  // The four fans get 8000, 7000, 6000 and 5000, so no two of them tie.
  for (int i = 1; i <= 4; ++i) {
    server.addPlayer("s" + std::to_string(i), "Sienna fan " + std::to_string(i));
    server.setScore("s" + std::to_string(i), board, 9000 - 1000 * i, 0, i);
  }
}

bool logged(const testsupport::LogCapture& log, const std::string& line) {
  // Looks for the text anywhere in a line, so whatever the log puts before or after it does not
  // matter.
  for (const auto& l : log.lines)
    if (l.find(line) != std::string::npos) return true;
  return false;
}

TEST(MenuTour, TheMouseReachesEveryScreenFromTheMenu) {
  testsupport::ApiTestServer server;
  stock(server);
  testsupport::LogCapture log;
  engine::app::LaunchOptions o;
  o.headless = true;
  o.seed = 7;
  o.documents = testsupport::freshDir().string();
  o.resources = testsupport::resources().string();
  engine::app::Runtime rt(o, true);
  auto settings = engine::Settings::defaults();
  // The settings are replaced before launch(), so the program starts with the loopback address and
  // key already in place.
  settings.set("API_URL", server.baseUrl());
  settings.set("API_PRIVATEKEY", testsupport::ApiTestServer::kTestKey);
  rt.settings = std::make_shared<engine::Settings>(settings);
  ASSERT_TRUE(rt.files().ensureFolders()) << "as the binary makes them: the downloads go to the temporary one";
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("menu_tour").string()));
  // Looks the scene up anew at each call instead of keeping a pointer, as it may not exist yet or
  // may be gone. The cast of a null result is null too.
  auto menu = [&] { return dynamic_cast<menus::scene_menu*>(rt.scenes().find(menus::scene_menu::kName)); };
  const auto dir = testsupport::pictureDir();
  // Pictures on the way: [time, name], each once the screen has settled.
  const std::vector<std::pair<int64_t, std::string>> shots = {
      {1400, "menu"},          {3200, "menu_teddy_party_on"}, {4200, "bio"},        {6500, "settings_music_off"},
      {7800, "credits"},       {10800, "leaderboards_worldwide"}, {12300, "leaderboards_sienna"}, {14200, "menu_back"}};
  // Index of the next picture to take. At most one is taken per tick and the list is walked once,
  // so its times have to rise.
  size_t next = 0;
  bool busyTaps = false;
  // Runs 300 ms past the last picture's time, which leaves room for that one to be taken.
  while (rt.clock().nowMs() < 14500) {
    rt.tick();
    // Real time for the loopback server's answers: the boards answer within the frames.
    if (menu() && menu()->leaderboards()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (next < shots.size() && rt.clock().nowMs() >= shots[next].first) {
      rt.screenshot((dir / (shots[next].second + ".png")).string());
      if (shots[next].second == "menu") {
        // The checks below follow these pointers, so a menu that is not built yet has to end the
        // test here.
        ASSERT_TRUE(menu() && menu()->grid() && menu()->showcase()) << "built behind the loading screen";
        EXPECT_FALSE(menu()->loading()) << "the loading screen is gone";
        // The fighter before the script's first choice; by the end of the tour the saved one is
        // another.
        EXPECT_EQ(menu()->showcase()->currentFighter()->ID, "OLLIE PEMBERTON");
        testsupport::LayoutRules rules;
        for (const auto& n : menu()->backdrops()) rules.ignore.push_back(n.get());
        EXPECT_TRUE(testsupport::layoutFits(*rt.stage().root(), rules));
      }
      if (shots[next].second == "leaderboards_sienna") {
        ASSERT_TRUE(menu()->leaderboards());
        EXPECT_EQ(menu()->leaderboards()->selectedKey(), "SIENNA MARLOWE");
        // Stays false if this picture's turn never comes, so the check after the loop also fails
        // when the boards were not reached.
        busyTaps = menu()->state() == FW_Constants::MENU_STATE_LEADER_BOARD && !menu()->root()->isVisible;
      }
      ++next;
    }
  }
  EXPECT_EQ(next, shots.size());
  EXPECT_TRUE(busyTaps) << "the main menu is away while the boards show";
  EXPECT_EQ(hub->saveFile.lastChar, "TEDDY QUILL");
  EXPECT_TRUE(hub->isPartyMode);
  EXPECT_EQ(hub->saveFile.BGM, 0) << "music off in the settings";
  EXPECT_FALSE(menu()->bio() || menu()->settings() || menu()->leaderboards()) << "every screen closed again";
  for (const char* line : {"scene_menu: selected TEDDY QUILL", "scene_menu: opened the biography of TEDDY QUILL",
                           "scene_menu: opened the settings", "scene_menu: closed the settings",
                           "scene_menu: opened the leaderboards", "scene_menu: closed the leaderboards"})
    EXPECT_TRUE(logged(log, line)) << line;
  EXPECT_GE(server.count("leaderboards/"), 1u);
  EXPECT_GE(server.count("leaders/"), 1u);
  EXPECT_EQ(hub->saveFile.lastWorldwide[0].NAME, character_data::characterIDS()[0]) << "the worldwide answer is cached";
  // The game-centre bridge, 500 ms after the menu's creation; the stand-in refuses sign-in.
  ASSERT_TRUE(hub->MultiPlayer);
  EXPECT_FALSE(hub->isAuthed);
  EXPECT_FALSE(hub->playerName.empty());
  EXPECT_EQ(hub->saveFile.LDR_Alias, hub->playerName);
  EXPECT_EQ(server.count("users/"), 1u) << "registered once";

  // PLAY: the fight scene behind its loading screen, which shows the sponsored picture and
  // reports it once.
  auto fightLoading = [&]() -> std::shared_ptr<menus::overlay_loading> {
    auto* scene = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    auto* f = scene ? scene->fight() : nullptr;
    return f ? f->registry.get<menus::overlay_loading>(fight::keys::overlay_loading_OBJ) : nullptr;
  };
  while (rt.clock().nowMs() < 20000 && !(fightLoading() && !fightLoading()->sponsoredPictures().empty())) rt.tick();
  ASSERT_TRUE(fightLoading()) << "PLAY led to the fight's loading screen";
  ASSERT_EQ(fightLoading()->sponsoredPictures().size(), 1u);
  // The loop above ends on the first tick that has a sponsored picture, when it is still fading
  // in.
  for (int i = 0; i < 15; ++i) rt.tick();  // faded in
  rt.screenshot((dir / "fight_loading_sponsored.png").string());
  // Each pass waits 2 ms of real time, since the server answers in real time and not by the
  // program's clock. It gives up after 200 passes, and the comparison below then fails on an empty
  // list.
  for (int i = 0; i < 200 && server.impressions().empty(); ++i) {
    rt.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(server.impressions(), std::vector<std::string>{"31"});
  // One request for the file in the whole run: the loading screen shows the picture that was
  // downloaded earlier.
  EXPECT_EQ(server.count("img/promo.png"), 1u);
}

testsupport::CommandRun runBinary(const std::string& args) {
  return testsupport::runCommand(testsupport::gameBinary().string() + " " + args);
}

// Reads the saved game back from the binary's documents folder and undoes its encoding. A missing
// file or one that cannot be decoded gives a JSON null, and text that is not JSON gives a
// discarded value instead of an exception. None of these is an object, so the caller's one
// is_object() check covers them all.
json savedRecord(const fs::path& documents) {
  auto digits = engine::Files::read(documents / "themainstate.json");
  if (!digits) return nullptr;
  auto text = scramble::decode(*digits);
  if (!text) return nullptr;
  return json::parse(*text, nullptr, false);
}

TEST(MenuTour, TheHeadlessBinaryPlaysTheTourAndKeepsTheChanges) {
  for (bool gameCentre : {false, true}) {
    SCOPED_TRACE(gameCentre ? "signed in to the game centre" : "refused");
    // A server and a folder for each pass, so that neither the requests nor the saved record of
    // the first can satisfy the second.
    testsupport::ApiTestServer server;
    stock(server);
    const fs::path dir = testsupport::freshDir(gameCentre ? "gc" : "local");
    const fs::path settings = dir / "settings.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the binary reads it.
    std::ofstream(settings) << json{{"API_URL", server.baseUrl()}, {"API_PRIVATEKEY", testsupport::ApiTestServer::kTestKey}}.dump();
    const std::string args = "--headless --seed 7 --frames 600 --documents " + (dir / "docs").string() + " --settings " +
                             settings.string() + " --input " + script("menu_tour").string() +
                             (gameCentre ? " --accept-gamecentre" : "");
    auto r = runBinary(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("scene_menu: selected TEDDY QUILL"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene_menu: closed the leaderboards"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("now showing scene_game"), std::string::npos) << "PLAY";
    // Compares the whole list, so a second report of the same picture would fail as well.
    EXPECT_EQ(server.impressions(), std::vector<std::string>{"31"}) << "the fight's loading screen showed the picture";
    const json record = savedRecord(dir / "docs");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["lastChar"], "TEDDY QUILL");
    EXPECT_EQ(record["BGM"], 0);
    auto users = server.requests("users/");
    // back() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(users.empty());
    // The two kinds of sign-in send different fields. With the game centre the request carries
    // new_username and new_user_id, which must match the saved alias and id; refused, it carries
    // username and a celeb of "none".
    if (gameCentre) {
      EXPECT_EQ(users.back().json["new_username"], record["LDR_Alias"]) << "the game centre's alias, registered";
      EXPECT_EQ(record["LDR_ID"], users.back().json["new_user_id"]);
    } else {
      EXPECT_EQ(users.back().json["username"], record["LDR_Alias"]);
      EXPECT_EQ(users.back().json["celeb"], "none");
    }
  }
}

}  // namespace
