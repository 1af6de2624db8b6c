// The screens between fights reached as a player reaches them, by input scripts from saved
// records: match 1 won, NEXT, QUICK EQUIP with its box ticked and FIGHT into match 2, the file
// holding the purchase before the game ends; match 12 won, CONTINUE and play-next-belt on the
// championship screen, and the menu shows the fighter with one more belt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_RosterFacts.h"
#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Startup.h"
#include "career_fixture.h"
#include "effects/weapon_data.h"
#include "engine/app/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the game headless on `docs` with the given flags; answers its log.
std::string runGame(const fs::path& docs, const std::string& extra) {
  // The seed is fixed so that the draws repeat from run to run; the input scripts and the --frames
  // limits count on the fight taking the same course.
  const std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents " + docs.string() + " " + extra;
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0) << run.tail();
  return run.output;
}

fs::path script(const std::string& name) {
  return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input");
}

// A new player's record whose fighter stands at `match` of a sound ladder, tutorials done.
void writeRecord(const fs::path& docs, const std::string& who, int match, int64_t coins = FW_Constants::coins) {
  engine::Random draw(1);
  auto record = buildDefaultRecord(loadRosterFacts(draw));
  record.lastChar = who;
  record.coins = coins;
  record.lastTutorialIndex = int(FW_Constants::TUTORIAL().size());
  auto& career = record.charProgressData[who];
  career.opponentList = someLadder(who);
  career.lastOpponent = match;
  // Medals agree with the ladder position: a fighter at match 12 has won 11, and the scripted win
  // makes the 12 that the championship test expects.
  career.winTotal = match - 1;
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the game starts on it. The folder must exist already, because ofstream creates no directories.
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(record));
}

// Gives a null value when the text can't be decoded and a discarded one when it isn't JSON, as
// parse is told not to throw. Neither is an object, so is_object() tells both failures from a real
// record.
nlohmann::json savedRecord(const fs::path& docs) {
  std::ifstream in(docs / "themainstate.json", std::ios::binary);
  std::string digits((std::istreambuf_iterator<char>(in)), {});
  auto text = scramble::decode(digits);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

std::vector<std::string> states(const std::string& log) {
  std::vector<std::string> out;
  // The marker is 12 characters long, so the wanted text runs from at + 12 to the line break:
  // "game: state PLAY -> RESULT" gives "PLAY -> RESULT". On a last line without a break the length
  // comes out huge and substr stops at the end of the log.
  for (size_t at = log.find("game: state "); at != std::string::npos; at = log.find("game: state ", at + 1))
    out.push_back(log.substr(at + 12, log.find('\n', at) - at - 12));
  return out;
}

}  // namespace

TEST(StageScripts, MatchTwelveWonTheChampionshipLeadsToTheMenuWithOneMoreBelt) {
  const std::string who = "ZORBO";
  const fs::path docs = testsupport::freshDir("championship");
  writeRecord(docs, who, 12);
  const int64_t coins = savedRecord(docs)["coins"];
  const std::string out = runGame(docs, "--frames 2866 --input \"" + script("championship_match12").string() +
                                            "\" --screenshot-every 300 " + testsupport::pictureDir().string());
  // The whole list is compared, so a state entered in between or after ENDING fails the test too:
  // no stage screen and no further fight may follow the championship.
  EXPECT_EQ(states(out), (std::vector<std::string>{"none -> LOADING", "LOADING -> COUNTDOWN", "COUNTDOWN -> PLAY",
                                                   "PLAY -> RESULT", "RESULT -> ENDING"}));
  // Back on the menu: one more belt, twelve medals, a new ladder drawn at its first match.
  const auto menu = out.rfind("now showing scene_menu");
  // npos is the largest size_t, so without this check a log that lacks the menu line would pass
  // the comparison below.
  ASSERT_NE(menu, std::string::npos);
  EXPECT_GT(menu, out.find("RESULT -> ENDING"));
  // The search starts at the ENDING transition, so a career line logged by a menu before the fight
  // can't satisfy it.
  EXPECT_NE(out.find(who + "'s career: 12 medals, 1 belt", out.find("RESULT -> ENDING")), std::string::npos);
  EXPECT_NE(out.find("match 1 of 12", out.find("RESULT -> ENDING")), std::string::npos);

  const auto record = savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  const auto& career = record["charProgressData"][who];
  EXPECT_EQ(career["endingTotal"], 1);
  EXPECT_EQ(career["winTotal"], 12);
  EXPECT_EQ(career["lastOpponent"], 1);
  EXPECT_FALSE(career["firstShare"].get<bool>());
  EXPECT_EQ(record["coins"].get<int64_t>(), coins + FW_Constants::opponentBonus(12).STREET_CRED);
}

namespace {

const std::string kWho = "ZORBO";
constexpr int64_t kCoins = 200000;

std::vector<int> ownWeapons(const std::string& id) {
  std::vector<int> out;
  for (const auto* w : weapon_data::getWeaponsForChar(id))
    if (!w->isGlobal.value_or(false)) out.push_back(w->FRAME_INDEX);
  return out;
}

}  // namespace

TEST(StageScripts, MatchOneWonQuickEquipBoughtOnTheStageScreenThenMatchTwo) {
  const fs::path docs = testsupport::freshDir("quickequip");
  writeRecord(docs, kWho, 1, kCoins);
  const std::string out = runGame(docs, "--frames 2166 --input \"" + script("stage_quickequip").string() +
                                            "\" --screenshot-every 30 " + testsupport::pictureDir().string());
  EXPECT_EQ(states(out), (std::vector<std::string>{"none -> LOADING", "LOADING -> COUNTDOWN", "COUNTDOWN -> PLAY",
                                                   "PLAY -> RESULT", "RESULT -> SUMMARY", "SUMMARY -> OPPONENT_LIST",
                                                   "OPPONENT_LIST -> LOADING", "LOADING -> COUNTDOWN",
                                                   "COUNTDOWN -> PLAY"}))
      << "NEXT to the stage screen, FIGHT into match 2";
  const auto record = savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  // 200,000 to start, less 120,000 for the weapons, leaves 80,000 plus the bonus for match 1.
  EXPECT_EQ(record["coins"].get<int64_t>(), kCoins + FW_Constants::opponentBonus(1).STREET_CRED - 120000);
  // Weapon ids start at 1 and the saved array at 0, hence id - 1.
  for (int id : ownWeapons(kWho)) EXPECT_EQ(record["weapondata"][id - 1], 1) << "weapon " << id;
  EXPECT_FALSE(record["showQuickEquipAlert"].get<bool>()) << "the box was ticked";
  EXPECT_EQ(record["charProgressData"][kWho]["lastOpponent"], 2);
}

// Runs the game inside the test and ticks it by hand. A child process is examined after its exit,
// when a write at exit could hide a missing one at the purchase.
TEST(StageScripts, TheQuickEquipPurchaseIsInTheFileBeforeTheGameEnds) {
  const fs::path docs = testsupport::freshDir("quickequip_file");
  writeRecord(docs, kWho, 1, kCoins);
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  o.seed = 7;
  engine::app::Runtime rt(o, true);
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  rt.settings->set("API_URL", "");
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("stage_quickequip").string()));
  // Looked up afresh at each call, so no pointer is held across ticks in which the scene or its
  // fight may be replaced. Null while there is no fight scene or it has no fight, hence the
  // ASSERTs before use.
  auto fight = [&]() -> fight::game* {
    auto* s = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    return s ? s->fight() : nullptr;
  };
  // Until the stage screen's FIGHT: the purchase is written, no exit has run.
  while (rt.clock().nowMs() < 57030) rt.tick();
  ASSERT_TRUE(rt.running());
  ASSERT_TRUE(fight());
  // Still the stage screen, so the write checked below can't be due to the next match starting.
  EXPECT_EQ(fight()->gameState, FW_Constants::GAME_STATE_OPPONENT_LIST);
  auto file = savedRecord(docs);
  EXPECT_EQ(file["coins"].get<int64_t>(), kCoins + FW_Constants::opponentBonus(1).STREET_CRED - 120000);
  for (int id : ownWeapons(kWho)) EXPECT_EQ(file["weapondata"][id - 1], 1) << "weapon " << id;
  // FIGHT: the next match in the same scene.
  while (rt.clock().nowMs() < 65820) rt.tick();
  ASSERT_TRUE(fight());
  EXPECT_EQ(fight()->gameState, FW_Constants::GAME_STATE_PLAY);
  EXPECT_EQ(charProgressManager(*hub, kWho).GetLastOpponent(), 2);
  rt.requestExit();
  rt.tick();
}
