// The whole game as a player meets it, on the headless game binary by touches and keys only,
// from a fresh documents folder to a won belt and back on the menu. It runs in legs, each a
// launch of the game that carries the folder on:
//   1. the grid's ZORBO, the first PLAY straight into lesson 1, won; NEXT, the stage screen's
//      Back to the menu;
//   2. PLAY, the stage screen's FIGHT, lesson 2 (the pause's Equipment, the gift card, a
//      weapon taken from the slots and used), won; NEXT, Back;
//   3. the same into lesson 3 (the special move, a throw), won;
//   4. the menu's EQUIP, the fish bowl bought on the equipment screen, Back; PLAY, FIGHT,
//      match 4: the fish bowl taken from the fight's weapon slots and thrown, the match won;
//   5. match 12, which a fixed script cannot be sure to reach by winning matches 5 to 11: the
//      test moves the saved ladder on to match 12 (nothing else changes), then PLAY, FIGHT,
//      the match won, CONTINUE and play-next-belt on the championship screen, the menu.
// The file then holds what the game's tables say the journey earned, and a second journey
// on a second folder gives the same screenshots and the same file, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_SaveGame.h"
#include "effects/weapon_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kWho = "ZORBO";  // the grid's cell at (541, 342)
constexpr int kShotEvery = 150;

struct Leg {
  const char* script;
  int frames;
  std::vector<int> wins;  // the ladder matches it wins
};
const std::vector<Leg>& legs() {
  static const std::vector<Leg> l = {
      {"journey_lesson1", 2150, {1}}, {"journey_lesson2", 3000, {2}}, {"journey_lesson3", 2650, {3}},
      {"journey_weapon", 2600, {4}},  {"journey_match12", 2000, {12}},
  };
  return l;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

json readRecord(const fs::path& docs) {
  auto text = scramble::decode(slurp(docs / "themainstate.json"));
  return text ? json::parse(*text, nullptr, false) : json();
}

void writeRecord(const fs::path& docs, const json& record) {
  std::ofstream(docs / "themainstate.json", std::ios::binary | std::ios::trunc) << scramble::encode(record.dump());
}

std::string play(const fs::path& docs, const fs::path& shots, const Leg& leg) {
  const fs::path script = testsupport::sourceRoot() / "tests" / "input_scripts" / (std::string(leg.script) + ".input");
  const std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents \"" + docs.string() + "\" --frames " +
                          std::to_string(leg.frames) + " --input \"" + script.string() + "\" --screenshot-every " +
                          std::to_string(kShotEvery) + " \"" + (shots / leg.script).string() + "\"";
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0) << leg.script << "\n" << run.tail(3000);
  return run.output;
}

std::vector<std::string> linesWith(const std::string& log, const std::string& part) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

struct Journey {
  fs::path docs, shots;
  std::vector<std::string> logs;  // one per leg
  json before12, after;           // the record as leg 5 starts, and at the end
  double seconds = 0;
};

Journey playJourney(const std::string& label) {
  Journey j;
  const fs::path root = testsupport::freshDir(label);
  j.docs = root / "docs";
  j.shots = testsupport::pictureDir() / label;
  fs::create_directories(j.docs);
  fs::create_directories(j.shots);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& leg : legs()) {
    if (std::string(leg.script) == "journey_match12") {
      // The ladder moved on to match 12; wins, fame, credits and weapons stay as played.
      j.before12 = readRecord(j.docs);
      json moved = j.before12;
      moved["charProgressData"][kWho]["lastOpponent"] = 12;
      writeRecord(j.docs, moved);
    }
    j.logs.push_back(play(j.docs, j.shots, leg));
  }
  j.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  j.after = readRecord(j.docs);
  return j;
}

// The fight's states of a leg, in order.
std::vector<std::string> states(const std::string& log) {
  std::vector<std::string> out;
  for (const auto& l : linesWith(log, "game: state ")) out.push_back(l.substr(l.find("game: state ") + 12));
  return out;
}

int weaponId(int slot) { return weapon_data::getWeaponForChar(kWho, slot)->FRAME_INDEX; }

}  // namespace

TEST(Journey, FromAFreshFolderToAWonBeltByTouchesAndKeys) {
  const Journey j = playJourney("journey_first");
  ASSERT_EQ(j.logs.size(), legs().size());
  std::printf("the journey: %d frames in %.1f s of wall time\n",
              [] {
                int n = 0;
                for (const auto& l : legs()) n += l.frames;
                return n;
              }(),
              j.seconds);

  // Each leg: the menu, a won match and the way back to the menu.
  const std::vector<std::string> lesson = {"none -> LOADING",    "LOADING -> COUNTDOWN", "COUNTDOWN -> PLAY",
                                           "PLAY -> RESULT",     "RESULT -> SUMMARY",    "SUMMARY -> OPPONENT_LIST"};
  for (size_t i = 0; i + 1 < legs().size(); ++i) {
    SCOPED_TRACE(legs()[i].script);
    EXPECT_EQ(states(j.logs[i]), lesson) << "won, NEXT, the stage screen";
    EXPECT_NE(j.logs[i].rfind("scene_menu: the menu is built for " + kWho), std::string::npos) << "back on the menu";
    EXPECT_TRUE(linesWith(j.logs[i], "skipped").empty()) << "every lesson step done, not skipped";
  }
  // Leg 1 picked on the grid before the first PLAY; the first PLAY went straight into the fight.
  EXPECT_FALSE(linesWith(j.logs[0], "scene_menu: selected " + kWho).empty());
  EXPECT_FALSE(linesWith(j.logs[0], "scene_menu: PLAY (first)").empty());
  EXPECT_TRUE(linesWith(j.logs[0], "opened the stage screen").empty()) << "no stage screen before the first match";
  for (int lessonNo = 1; lessonNo <= 3; ++lessonNo)
    EXPECT_FALSE(linesWith(j.logs[size_t(lessonNo - 1)], "fight_tutorial: lesson " + std::to_string(lessonNo) +
                                                             " step 1 shows")
                     .empty());
  // Leg 4 bought the fish bowl on the menu's equipment screen.
  const auto* fishBowl = weapon_data::getWeaponForChar(kWho, 4);
  ASSERT_TRUE(fishBowl);
  EXPECT_FALSE(linesWith(j.logs[3], "scene_menu: opened the equipment screen of " + kWho).empty());
  const std::string events = slurp(j.docs / "analytics.jsonl");
  EXPECT_NE(events.find("\"event_id\":\"PurchaseWeapon:" + fishBowl->NAME + "\""), std::string::npos);
  // Leg 5: match 12 to the championship, its button back to the menu, nothing touched after.
  EXPECT_EQ(states(j.logs[4]), (std::vector<std::string>{"none -> LOADING", "LOADING -> COUNTDOWN",
                                                          "COUNTDOWN -> PLAY", "PLAY -> RESULT", "RESULT -> ENDING"}));
  const std::string& last = j.logs[4];
  const auto back = last.rfind("scene_menu: back from a fight with the belt of " + kWho);
  ASSERT_NE(back, std::string::npos);
  const std::string afterBelt = last.substr(back);
  EXPECT_NE(afterBelt.find(kWho + "'s career: 5 medals, 1 belt"), std::string::npos);
  EXPECT_EQ(afterBelt.find("scene_menu: selected"), std::string::npos);
  EXPECT_EQ(afterBelt.find("scene_menu: PLAY"), std::string::npos);
  EXPECT_EQ(afterBelt.find("scene_menu: opened"), std::string::npos);

  // The file.
  const json& r = j.after;
  ASSERT_TRUE(r.is_object());
  EXPECT_EQ(r["lastChar"], kWho);
  EXPECT_EQ(r["lastTutorialIndex"], 3);
  for (const char* flag : {"ftu_opensGame", "ftu_selectChar", "ftu_clickPlay", "ftu_win1", "ftu_win2", "ftu_win3"})
    EXPECT_EQ(r[flag], 1) << flag;
  const json& career = r["charProgressData"][kWho];
  EXPECT_EQ(career["endingTotal"], 1);
  EXPECT_EQ(career["winTotal"], 5);
  EXPECT_EQ(career["lastOpponent"], 1);
  ASSERT_EQ(career["opponentList"].size(), size_t(FW_Constants::MAX_OPPONENT_TO_BEAT)) << "a new ladder";
  EXPECT_NE(career["opponentList"], j.before12["charProgressData"][kWho]["opponentList"]);
  // Fame: what the fight logged for each win.
  int64_t fame = 0;
  for (const auto& log : j.logs)
    for (const auto& l : linesWith(log, "game: fame ")) fame += std::stoll(l.substr(l.find("game: fame ") + 11));
  EXPECT_GT(fame, 0);
  EXPECT_EQ(career["fame"].get<int64_t>(), fame);
  // Street credits: the start, each win's prize and the gift card, less the fish bowl.
  int64_t credits = FW_Constants::coins + FW_Constants::CARD_DETAIL().back().STREET_CRED - weapon_data::categoryPrice(*fishBowl);
  std::map<int, int64_t> weapons;
  for (const auto& leg : legs())
    for (int n : leg.wins) {
      credits += FW_Constants::opponentBonus(n).STREET_CRED;
      for (const auto& e : FW_Constants::opponentBonus(n).WEAPON_PRIZE)
        if (e._type >= 1 && e._type <= 6) weapons[weaponId(e._type)] += e.total;
    }
  EXPECT_EQ(r["coins"].get<int64_t>(), credits);
  // Weapons: the prizes, the belt's, the gift card's commons and the fish bowl, less the two
  // taken from the slots (lesson 2's first slot, the bottle; match 4's fish bowl).
  for (const auto& e : FW_Constants::BELT_BONUS().front().PRIZE)
    if (e._type >= 1 && e._type <= 6) weapons[weaponId(e._type)] += e.total;
  for (int id : weapon_data::COMMON_WEAPONS()) weapons[id] += 1;
  weapons[weaponId(1)] -= 1;
  const json& counts = r["weapondata"];
  for (size_t i = 0; i < counts.size(); ++i) {
    const int id = int(i) + 1;
    EXPECT_EQ(counts[i].get<int64_t>(), weapons.count(id) ? weapons[id] : 0) << "weapon " << id;
  }
  EXPECT_EQ(counts[size_t(fishBowl->FRAME_INDEX - 1)], 0) << "bought, then taken from the slots";
  // Every other career as a new player has it (the first shown fighter got its ladder).
  for (const auto& [id, other] : r["charProgressData"].items()) {
    if (id == kWho) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(other["winTotal"], 0);
    EXPECT_EQ(other["endingTotal"], 0);
    EXPECT_EQ(other["fame"], 0);
    EXPECT_EQ(other["lastOpponent"], 1);
  }

  // Again on a fresh folder: the same pictures and the same file.
  const Journey again = playJourney("journey_second");
  EXPECT_EQ(slurp(again.docs / "themainstate.json"), slurp(j.docs / "themainstate.json"));
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(j.shots))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), j.shots).string());
  EXPECT_GT(names.size(), 50u);
  for (const auto& name : names) EXPECT_EQ(slurp(again.shots / name), slurp(j.shots / name)) << name;
  size_t second = 0;
  for (const auto& e : fs::recursive_directory_iterator(again.shots)) second += e.is_regular_file();
  EXPECT_EQ(second, names.size());
}
