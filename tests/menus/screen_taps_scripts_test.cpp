// Taps and keys between screens, on the headless game binary playing input scripts: a tap
// lands only on a screen that has come in and is not leaving (the way into a fight, the main
// menu's leave, the stage screen over the results' NEXT, one menu screen at a time), and
// Escape or the Back key presses the top screen's own back, close or resume control, or
// nothing, and is answered during a lesson step that refuses the pause.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_RosterFacts.h"
#include "FW_Modules/FW_SaveGame.h"
#include "career/career_fixture.h"
#include "engine/core/random.h"
#include "support/api_test_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

enum class Start {
  Fresh,           // a new player: the first PLAY goes straight into the lesson fight
  PastFirstPlay,   // OLLIE PEMBERTON at match 2, every lesson behind him
};

void writeRecord(const fs::path& docs) {
  engine::Random draw(1);
  auto r = buildDefaultRecord(loadRosterFacts(draw));
  const std::string who = "OLLIE PEMBERTON";
  r.lastChar = who;
  r.lastTutorialIndex = int(FW_Constants::TUTORIAL().size());
  r.ftu_opensGame = r.ftu_selectChar = r.ftu_clickPlay = 1;
  auto& career = r.charProgressData[who];
  career.opponentList = someLadder(who);
  career.lastOpponent = 2;
  career.winTotal = 1;
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(r));
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The headless game on `docs` with `script`, offline unless `env` names a server; answers its
// output.
std::string play(const fs::path& docs, const std::string& script, int frames, const std::string& more = "",
                 const std::string& env = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY=") {
  const fs::path input = docs.parent_path() / "taps.input";
  std::ofstream(input) << script;
  const std::string cmd = "timeout 300 env " + env + " " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --frames " + std::to_string(frames) + " --documents " + docs.string() +
                          " --input " + input.string() + " " + more;
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0) << run.tail();
  std::ofstream(docs.parent_path() / "run.log") << run.output;  // for a person to read
  return run.output;
}

// The lesson fight's own script up to its results screen's NEXT.
std::string firstMatchUpToNext() {
  std::istringstream match(slurp(testsupport::sourceRoot() / "tests" / "input_scripts" / "fight_match1.input"));
  std::string out, line;
  while (std::getline(match, line) && line.find("tap 815 565") == std::string::npos) out += line + "\n";
  return out;
}

struct Case {
  const char* what;
  Start start;
  std::string script;
  int frames;
  std::vector<std::string> inOrder;  // lines the log shows, in this order
  std::vector<std::string> never;    // lines it never shows
};

// The menu's places (scene_menu's Layout) and the screens' controls, as a player taps them.
const std::string kPlay = "tap 825 592", kLeaderboards = "tap 555 592", kSettings = "tap 330 564",
                  kMoveList = "tap 330 615", kBio = "tap 50 235", kTeddy = "tap 867 343", kStageFight = "tap 842 598";

std::vector<Case> cases() {
  return {
      {"the first PLAY's way into the fight takes no grid tap and no LEADERBOARDS",
       Start::Fresh,
       "1500 " + kPlay + "\n1700 " + kTeddy + "\n1800 " + kLeaderboards + "\n",
       120,
       {"scene_menu: into the fight of OLLIE PEMBERTON", "scene: now showing scene_game"},
       {"scene_menu: selected TEDDY QUILL", "scene_menu: opened the leaderboards"}},
      {"a grid tap while the main menu leaves for the stage screen picks nobody",
       Start::PastFirstPlay,
       "3000 " + kPlay + "\n+200 " + kTeddy + "\n",
       200,
       {"scene_menu: PLAY arcade", "scene_menu: opened the stage screen of OLLIE PEMBERTON"},
       {"scene_menu: selected TEDDY QUILL"}},
      {"LEADERBOARDS while the main menu leaves for the stage screen: the stage screen alone, and Back closes it",
       Start::PastFirstPlay,
       "3000 " + kPlay + "\n+300 " + kLeaderboards + "\n+3000 tap 57 57\n",
       250,
       {"scene_menu: opened the stage screen of OLLIE PEMBERTON", "scene_menu: closed the stage screen"},
       {"scene_menu: opened the leaderboards"}},
      {"LEADERBOARDS while the main menu leaves for the biography",
       Start::PastFirstPlay,
       "3000 " + kBio + "\n+100 " + kLeaderboards + "\n",
       200,
       {"scene_menu: opened the biography of OLLIE PEMBERTON"},
       {"scene_menu: opened the leaderboards"}},
      {"LEADERBOARDS over the move list",
       Start::PastFirstPlay,
       "3000 " + kMoveList + "\n+150 " + kLeaderboards + "\n",
       200,
       {"scene_menu: opened the move list of OLLIE PEMBERTON"},
       {"scene_menu: opened the leaderboards"}},
      {"LEADERBOARDS over the street-credit screen",
       Start::PastFirstPlay,
       "3000 tap 835 62\n+150 " + kLeaderboards + "\n",
       200,
       {"scene_menu: opened the street-credit screen"},
       {"scene_menu: opened the leaderboards"}},
      {"LEADERBOARDS over the settings",
       Start::PastFirstPlay,
       "3000 " + kSettings + "\n+150 " + kLeaderboards + "\n",
       200,
       {"scene_menu: opened the settings"},
       {"scene_menu: opened the leaderboards"}},
      {"NEXT tapped four times in 1.2 s opens the stage screen and starts nothing",
       Start::Fresh,
       firstMatchUpToNext() + "62210 tap 842 585\n62610 tap 842 585\n63010 tap 842 585\n63410 tap 842 585\n",
       1960,
       {"game: state RESULT -> SUMMARY", "game: state SUMMARY -> OPPONENT_LIST"},
       {"game: state OPPONENT_LIST -> LOADING"}},
      // Escape and the Back key.
      {"Escape on the main menu presses nothing; on the settings and the move list their close",
       Start::PastFirstPlay,
       "3000 key Escape\n3500 " + kSettings + "\n+1500 key Escape\n+1500 " + kMoveList + "\n+1500 key AC Back\n",
       300,
       {"scene_menu: opened the settings", "scene_menu: closed the settings", "scene_menu: opened the move list",
        "scene_menu: closed the move list"},
       {"scene_menu: opened the leaderboards", "scene_menu: PLAY"}},
      {"Escape closes the leaderboards, the biography and the stage screen",
       Start::PastFirstPlay,
       "3000 " + kLeaderboards + "\n+2000 key Escape\n+1500 " + kBio + "\n+1500 key Escape\n+1500 " + kPlay +
           "\n+2000 key Escape\n",
       420,
       {"scene_menu: opened the leaderboards", "scene_menu: closed the leaderboards", "scene_menu: opened the biography",
        "scene_menu: closed the biography", "scene_menu: opened the stage screen", "scene_menu: closed the stage screen"},
       {"game: state"}},
      {"in a fight Escape pauses, Escape again resumes, and the Back key does both",
       Start::PastFirstPlay,
       "3000 " + kPlay + "\n4500 " + kStageFight + "\n14000 key Escape\n+800 key Escape\n+800 key AC Back\n+800 key AC Back\n",
       540,
       {"game: state COUNTDOWN -> PLAY", "game: paused", "game: resumed", "game: paused", "game: resumed"},
       {"game: pause refused"}},
      {"during a lesson step the pause is refused with a sign, by key and by touch",
       Start::Fresh,
       "2000 " + kPlay + "\n10000 key Escape\n+500 tap 482 50\n",
       360,
       {"game: state COUNTDOWN -> PLAY", "game: pause refused: a lesson step runs", "game: pause refused: a lesson step runs"},
       {"game: paused"}},
  };
}

}  // namespace

TEST(ScreenTapsScripts, TapsAndKeysReachOnlyTheScreenInFront) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.what);
    const fs::path docs = testsupport::freshDir() / "docs";
    fs::create_directories(docs);
    if (c.start == Start::PastFirstPlay) writeRecord(docs);
    const std::string out = play(docs, c.script, c.frames);
    size_t at = 0;
    for (const auto& line : c.inOrder) {
      const size_t found = out.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line;
      if (found != std::string::npos) at = found + line.size();
    }
    for (const auto& line : c.never) EXPECT_EQ(out.find(line), std::string::npos) << "unexpected: " << line;
  }
}

// With the server's settings turning sharing on, the stage screen's FIGHT opens the support
// popup; its close and its own FIGHT each end it inside its report, and the stage screen
// frees it there. The run takes a picture every 10 frames, as a player's recording would.
TEST(ScreenTapsScripts, TheSupportPopupEndsWithoutHarmByCloseOrByFight) {
  const struct {
    const char* what;
    const char* tap;
    std::vector<std::string> inOrder;
  } rows[] = {
      {"close", "5000 tap 85 77", {"scene_menu: opened the stage screen", "overlay_stage: close brag"}},
      {"its FIGHT", "5000 tap 699 504", {"scene_menu: opened the stage screen", "scene_menu: into the fight of"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::ApiTestServer server;  // its settings: the live version 1.1 and Twitter on
    const fs::path docs = testsupport::freshDir() / "docs";
    fs::create_directories(docs);
    writeRecord(docs);
    const std::string env = "STARPUNCH_API_URL=" + server.baseUrl() + " STARPUNCH_API_PRIVATEKEY=" +
                            testsupport::ApiTestServer::kTestKey;
    const std::string out = play(docs, std::string("1500 ") + kPlay + "\n3000 " + kStageFight + "\n" + row.tap + "\n",
                                 300, "--screenshot-every 10 " + (docs.parent_path() / "shots").string(), env);
    EXPECT_EQ(out.find("AddressSanitizer"), std::string::npos) << out.substr(0, 4000);
    size_t at = 0;
    for (const auto& line : row.inOrder) {
      const size_t found = out.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line;
      if (found != std::string::npos) at = found + line.size();
    }
  }
}
