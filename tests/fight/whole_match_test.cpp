// The first match as a player plays it, on the headless game binary: an input script taps the
// menu's first PLAY, plays lesson 1 step by step, then punches with J and the Punch
// button until the opponent is down, taps NEXT on the results screen and the stage screen's
// Back. The saved file then holds the win's rewards, and the menu is at match 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/weapon_data.h"
#include "fight_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string runGame(const fs::path& docs, const std::string& extra) {
  const std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents " + docs.string() + " " + extra;
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0) << run.tail();
  return run.output;
}

TEST(WholeMatch, AScriptTapsFightWinsTheFirstMatchAndComesBackToTheMenuAtMatchTwo) {
  const fs::path docs = testsupport::freshDir("whole");
  const fs::path script = testsupport::sourceRoot() / "tests" / "input_scripts" / "fight_match1.input";
  const fs::path shots = testsupport::pictureDir();
  const std::string out = runGame(docs, "--frames 2000 --input \"" + script.string() + "\" --screenshot-every 150 " +
                                            shots.string());
  // The states, in order, from none to the results.
  std::vector<std::string> states;
  for (size_t at = out.find("game: state "); at != std::string::npos; at = out.find("game: state ", at + 1))
    states.push_back(out.substr(at + 12, out.find('\n', at) - at - 12));
  EXPECT_EQ(states, (std::vector<std::string>{"none -> LOADING", "LOADING -> COUNTDOWN", "COUNTDOWN -> PLAY",
                                              "PLAY -> RESULT", "RESULT -> SUMMARY", "SUMMARY -> OPPONENT_LIST"}))
      << "NEXT opened the stage screen";
  // Lesson 1, every step in turn.
  size_t from = 0;
  for (int step = 1; step <= 6; ++step) {
    const std::string shows = "fight_tutorial: lesson 1 step " + std::to_string(step) + " shows";
    from = out.find(shows, from);
    EXPECT_NE(from, std::string::npos) << shows;
    if (from == std::string::npos) break;
    if (step < 6) {
      EXPECT_NE(out.find("fight_tutorial: lesson 1 step " + std::to_string(step) + " done", from), std::string::npos);
    }
  }

  const auto record = fighttest::savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  const std::string who = record["lastChar"];
  const auto& career = record["charProgressData"][who];
  EXPECT_EQ(record["coins"], 5000 + 3000) << "a new record's credits and match 1's";
  const auto* slot1 = weapon_data::getWeaponForChar(who, 1);
  ASSERT_NE(slot1, nullptr);
  EXPECT_EQ(record["weapondata"][slot1->FRAME_INDEX - 1], 1) << "match 1's weapon: slot 1, one";
  EXPECT_EQ(career["winTotal"], 1) << "a medal";
  EXPECT_EQ(career["lastOpponent"], 2);
  EXPECT_EQ(record["lastTutorialIndex"], 1);
  EXPECT_GT(career["fame"].get<int64_t>(), 0);
  EXPECT_EQ(career["highestFame"], career["fame"]);
  EXPECT_EQ(career["lives"], FW_Constants::INITIAL_LIVES) << "lives never change";
  // Back on the menu, which shows the new position.
  const auto back = out.rfind("now showing scene_menu");
  ASSERT_NE(back, std::string::npos);
  EXPECT_NE(out.find(", match 2 of 12", out.rfind("scene_menu: next opponent")), std::string::npos);
  EXPECT_GT(back, out.find("RESULT -> SUMMARY"));
}

}  // namespace
