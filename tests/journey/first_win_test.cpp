// The first win as a player meets it on the headless game binary (lesson 1 from a fresh
// folder, seed 7): leaving the game while the WIN title plays keeps the whole win or none of
// it, the new personal best reaches the game centre, and the first opening of the game is
// reported once however often the game is launched on one folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_SaveGame.h"
#include "effects/weapon_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kWho = "ZORBO";  // the fighter journey_lesson1 picks on the grid

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct Launch {
  std::string log;
  json record;  // null when the file cannot be read
};

// One launch on `docs`, offline, for `frames` frames; `script` empty: no input.
Launch play(const fs::path& docs, int frames, const std::string& script, const std::string& flags = {}) {
  std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                    " --headless --seed 7 --documents \"" + docs.string() + "\" --frames " + std::to_string(frames);
  if (!script.empty())
    cmd += " --input \"" + (testsupport::sourceRoot() / "tests" / "input_scripts" / (script + ".input")).string() + "\"";
  cmd += " " + flags;
  Launch r;
  const auto run = testsupport::runCommand(cmd);
  r.log = run.output;
  EXPECT_EQ(run.status, 0) << run.tail(3000);
  auto text = scramble::decode(slurp(docs / "themainstate.json"));
  r.record = text ? json::parse(*text, nullptr, false) : json();
  return r;
}

fs::path freshDocs(const std::string& label) {
  const fs::path d = testsupport::freshDir(label) / "docs";
  fs::create_directories(d);
  return d;
}

bool has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }

// What a win changes: the fighter's career, the street credits, the weapons.
json winPart(const json& record) {
  return json{{"career", record["charProgressData"][kWho]}, {"coins", record["coins"]}, {"weapons", record["weapondata"]}};
}

}  // namespace

// The game ends (the exit event writes the live record) at 1455 frames, while the WIN title
// plays, and at 1505, on the results screen.
TEST(FirstWin, LeavingDuringTheWinTitleKeepsTheWholeWinOrNone) {
  const Launch title = play(freshDocs("title"), 1455, "journey_lesson1", "--accept-gamecentre");
  const Launch results = play(freshDocs("results"), 1505, "journey_lesson1", "--accept-gamecentre");
  ASSERT_TRUE(has(title.log, "game: state PLAY -> RESULT")) << "the first run leaves during the title";
  ASSERT_FALSE(has(title.log, "game: state RESULT -> SUMMARY")) << "the first run leaves during the title";
  ASSERT_TRUE(has(results.log, "game: state RESULT -> SUMMARY"));
  ASSERT_TRUE(title.record.is_object() && results.record.is_object());

  // On the results screen: the whole win.
  const json won = winPart(results.record);
  EXPECT_EQ(won["career"]["lastOpponent"], 2);
  EXPECT_EQ(won["career"]["winTotal"], 1);
  EXPECT_GT(won["career"]["fame"].get<int64_t>(), 0);
  EXPECT_EQ(won["coins"].get<int64_t>(), FW_Constants::coins + FW_Constants::opponentBonus(1).STREET_CRED);
  const auto* prize = weapon_data::getWeaponForChar(kWho, FW_Constants::opponentBonus(1).WEAPON_PRIZE.front()._type);
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(won["weapons"][size_t(prize->FRAME_INDEX - 1)], 1);

  // During the title: that same win, or the match not yet won.
  const json during = winPart(title.record);
  const bool whole = during == won;
  const bool none = during["career"]["lastOpponent"] == 1 && during["career"]["winTotal"] == 0 &&
                    during["career"]["fame"] == 0 && during["coins"] == FW_Constants::coins &&
                    during["weapons"][size_t(prize->FRAME_INDEX - 1)] == 0;
  EXPECT_TRUE(whole || none) << "half a win was written: " << json::diff(won, during).dump();
}

// With the game centre's sign-in accepted, the first win's fame is posted to the fighter's
// board there; the game runs without a web API.
TEST(FirstWin, TheNewPersonalBestReachesTheGameCentre) {
  const Launch results = play(freshDocs("gamecentre"), 1505, "journey_lesson1", "--accept-gamecentre");
  ASSERT_TRUE(has(results.log, "game centre stand-in: signed in"));
  const auto at = results.log.find("game: fame ");
  ASSERT_NE(at, std::string::npos);
  const int64_t fame = std::stoll(results.log.substr(at + 11));
  ASSERT_GT(fame, 0);
  EXPECT_TRUE(has(results.log, "game centre stand-in: score " + std::to_string(fame) + " on " +
                                   FW_Constants::GC_LeaderBoards(kWho)))
      << results.log.substr(at, 2000);
}

// Two launches on one folder: the first-use event of the first opening is sent once.
TEST(FirstWin, TheFirstOpeningIsReportedOnceOverTwoLaunches) {
  const fs::path docs = freshDocs("opens");
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE(launch);
    const Launch r = play(docs, 200, "");
    EXPECT_TRUE(has(r.log, "scene_menu: the menu is built for")) << "the menu came up";
  }
  std::ifstream in(docs / "analytics.jsonl");
  size_t opens = 0;
  for (std::string line; std::getline(in, line);) opens += has(line, "\"ftue:opensGame\"");
  EXPECT_EQ(opens, 1u);
}
