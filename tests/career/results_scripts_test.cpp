// The results screen as a player reaches it, on the headless game binary playing input
// scripts: the first match won (the fight's own script), a share through the system share
// button once a loopback server's settings have opened the gate and turned Twitter on, then
// NEXT; and a lost match whose Menu is asked twice, NO and then YES, back to the menu. The
// saved file and the analytics log show what was paid and when.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FW_Modules/FW_SaveGame.h"
#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "engine/system/files.h"
#include "support/api_test_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

fs::path scriptFile(const std::string& name) {
  return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input");
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

SavedRecord readRecord(const fs::path& file) {
  SavedRecord r;
  auto text = scramble::decode(slurp(file));
  EXPECT_TRUE(text && mergeJsonText(r, *text)) << file;
  return r;
}

int64_t commonWeapons(const SavedRecord& r) {
  int64_t n = 0;
  for (int id : weapon_data::COMMON_WEAPONS()) n += r.weaponCount(id);
  return n;
}

// The headless game with `env` and `args`; answers its output.
std::string play(const fs::path& docs, const std::string& env, const std::string& args) {
  const std::string cmd = "timeout 300 env " + env + " " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents " + docs.string() + " " + args;
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0) << run.tail();
  std::ofstream(docs.parent_path() / "run.log") << run.output;  // for a person to read
  return run.output;
}

size_t find(const std::string& out, const std::string& part, size_t from = 0) { return out.find(part, from); }

RosterFacts roster() {
  RosterFacts r;
  r.characterIDS = character_data::characterIDS();
  r.CHARACTER_SELECT_LIST = character_data::CHARACTER_SELECT_LIST();
  r.currentCharacter = "ZORBO";
  r.weaponCount = int(weapon_data::WEAPONS().size());
  return r;
}

}  // namespace

// Occurrences of `part` in `out`.
size_t count(const std::string& out, const std::string& part) {
  size_t n = 0;
  for (size_t at = out.find(part); at != std::string::npos; at = out.find(part, at + 1)) ++n;
  return n;
}

TEST(ResultsScripts, AWonFirstMatchSharesThroughTheSystemSheetThenGoesOn) {
  testsupport::ApiTestServer server;  // its settings: the live version 1.1 and Twitter on
  const fs::path dir = testsupport::freshDir("win");
  // The fight's own first match up to its NEXT, then this script's taps on the results screen.
  std::istringstream match(slurp(scriptFile("fight_match1")));
  std::string combined, line;
  while (std::getline(match, line) && line.find("tap 815 565") == std::string::npos) combined += line + "\n";
  combined += slurp(scriptFile("results_share_next"));
  ASSERT_TRUE(engine::Files::write(dir / "win.input", combined));
  const std::string env = "STARPUNCH_API_URL=" + server.baseUrl() + " STARPUNCH_API_PRIVATEKEY=" +
                          testsupport::ApiTestServer::kTestKey;
  const std::string input = " --input " + (dir / "win.input").string();

  // Stopped just after the share, before OK and NEXT: the write before the exit's (kept as the
  // backup) is the share's own, with the weapon; the fight's write after the match had only
  // the match's.
  {
    const fs::path docs = dir / "shared" / "docs";
    const std::string out = play(docs, env, "--frames 1736" + input);
    const size_t summary = find(out, "RESULT -> SUMMARY");
    ASSERT_NE(summary, std::string::npos) << out;
    EXPECT_NE(find(out, "would open share sheet", summary), std::string::npos) << out;
    const std::string analytics = slurp(docs / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"Share:gameover:android\""), std::string::npos) << analytics;
    EXPECT_EQ(commonWeapons(readRecord(docs / "themainstate.json.bak")), 2) << "the match's bottle and the share's weapon";
  }
  // The whole way: the share, OK, NEXT, the stage screen's Back, on the menu with both weapons
  // kept.
  const fs::path docs = dir / "whole" / "docs";
  const std::string out = play(docs, env, "--frames 2066" + input + " --screenshot-every 30 " +
                                              testsupport::pictureDir().string());
  EXPECT_GE(server.count("settings/"), 1u);
  const size_t summary = find(out, "RESULT -> SUMMARY");
  ASSERT_NE(summary, std::string::npos) << out;
  const size_t share = find(out, "would open share sheet", summary);
  const size_t next = find(out, "state SUMMARY -> OPPONENT_LIST", summary);
  EXPECT_LT(share, next) << out;
  EXPECT_NE(next, std::string::npos) << out;
  EXPECT_GT(out.rfind("now showing scene_menu"), next) << out;
  EXPECT_EQ(commonWeapons(readRecord(docs / "themainstate.json")), 2);
}

TEST(ResultsScripts, ALostMatchAsksBeforeItGoesToTheMenu) {
  const fs::path dir = testsupport::freshDir("loss");
  // A fighter at match 11, every tutorial fight behind it: an idle player loses in half a minute.
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "ZORBO";
  r.lastTutorialIndex = 12;
  auto& career = r.charProgressData.at("ZORBO");
  for (const auto& id : character_data::CHARACTER_SELECT_LIST())
    if (id != "ZORBO" && career.opponentList.size() < 11) career.opponentList.push_back(id);
  career.opponentList.emplace_back(character_data::TEAM_ID);
  career.lastOpponent = 11;
  const std::string offline = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY=";
  const std::string input = " --input " + scriptFile("results_loss_menu").string();
  auto docsWith = [&](const std::string& name) {
    const fs::path docs = dir / name / "docs";
    fs::create_directories(docs);
    EXPECT_TRUE(engine::Files::write(docs / "themainstate.json", scramble::encode(toJsonText(r))));
    return docs;
  };

  // Stopped after Menu and NO: still in the fight scene, nothing navigated; the video's
  // credits were written when they landed (the write before the exit's, kept as the backup).
  {
    const fs::path docs = docsWith("no");
    const std::string out = play(docs, offline, "--frames 1516" + input);
    ASSERT_NE(find(out, "RESULT -> SUMMARY"), std::string::npos) << out;
    EXPECT_EQ(find(out, "state SUMMARY ->"), std::string::npos) << out;
    EXPECT_EQ(find(out, "removed scene_game"), std::string::npos) << out;
    EXPECT_EQ(out.rfind("now showing scene_menu"), out.find("now showing scene_menu")) << "only the first menu";
    EXPECT_EQ(readRecord(docs / "themainstate.json.bak").coins, r.coins + 25) << out;
  }
  // The whole way: the video's credits, Menu, NO, Menu, YES, and the menu scene.
  const fs::path docs = docsWith("yes");
  const std::string out = play(docs, offline, "--frames 1766" + input + " --screenshot-every 30 " +
                                                  testsupport::pictureDir().string());
  const size_t summary = find(out, "RESULT -> SUMMARY");
  ASSERT_NE(summary, std::string::npos) << out;
  EXPECT_EQ(count(out, "state SUMMARY ->"), 0u) << "Menu goes neither to a rematch nor the stage screen";
  const size_t back = find(out, "removed scene_game", summary);
  ASSERT_NE(back, std::string::npos) << out;
  EXPECT_GT(out.rfind("now showing scene_menu"), summary) << out;
  const SavedRecord saved = readRecord(docs / "themainstate.json");
  EXPECT_EQ(saved.charProgressData.at("ZORBO").lastOpponent, 11) << "a loss keeps the ladder where it was";
  EXPECT_EQ(saved.coins, r.coins + 25) << "a loss pays nothing; the video paid 25";
}
