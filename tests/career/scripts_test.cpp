// The screens between fights reached as a player reaches them, on the headless game binary:
// an input script wins match 12 from a saved record, presses CONTINUE and play-next-belt on
// the championship screen, and the menu shows the fighter with one more belt; the saved file
// holds the belt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_RosterFacts.h"
#include "FW_Modules/FW_SaveGame.h"
#include "career_fixture.h"
#include "engine/core/random.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs the game headless on `docs` with the given flags; answers its log.
std::string runGame(const fs::path& docs, const std::string& extra) {
  const std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents " + docs.string() + " " + extra + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
  return out;
}

// A new player's record whose fighter stands at `match` of a sound ladder, tutorials done.
void writeRecord(const fs::path& docs, const std::string& who, int match) {
  engine::Random draw(1);
  auto record = buildDefaultRecord(loadRosterFacts(draw));
  record.lastChar = who;
  record.lastTutorialIndex = int(FW_Constants::TUTORIAL().size());
  auto& career = record.charProgressData[who];
  career.opponentList = someLadder(who);
  career.lastOpponent = match;
  career.winTotal = match - 1;
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(record));
}

nlohmann::json savedRecord(const fs::path& docs) {
  std::ifstream in(docs / "themainstate.json", std::ios::binary);
  std::string digits((std::istreambuf_iterator<char>(in)), {});
  auto text = scramble::decode(digits);
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

std::vector<std::string> states(const std::string& log) {
  std::vector<std::string> out;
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
  const fs::path script = testsupport::sourceRoot() / "tests" / "input_scripts" / "championship_match12.input";
  const std::string out = runGame(docs, "--frames 2800 --input \"" + script.string() + "\" --screenshot-every 300 " +
                                            testsupport::pictureDir().string());
  EXPECT_EQ(states(out), (std::vector<std::string>{"none -> LOADING", "LOADING -> COUNTDOWN", "COUNTDOWN -> PLAY",
                                                   "PLAY -> RESULT", "RESULT -> ENDING"}));
  EXPECT_NE(out.find("game: navigation back"), std::string::npos) << "play-next-belt reported back";
  // Back on the menu: one more belt, twelve medals, a new ladder drawn at its first match.
  const auto menu = out.rfind("now showing scene_menu");
  ASSERT_NE(menu, std::string::npos);
  EXPECT_GT(menu, out.find("RESULT -> ENDING"));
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
