#pragma once
// A saved record for a script to start from, and the game launched headless on a documents folder (a saved record the test wrote there) with
// an input script of tests/input_scripts/ loaded, one frame a tick, offline; the fight and the
// alerts on the screen within reach.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "FW_Modules/FW_RosterFacts.h"
#include "career/career_fixture.h"
#include "fight_fixture.h"
#include "overlay_alert.h"

namespace fighttest {

// Writes a new player's record into `docs`: `who` chosen, at `match` of a sound ladder, the
// tutorials done; `edit` changes it before it is written.
inline void writeRecord(const std::filesystem::path& docs, const std::string& who, int match,
                        const std::function<void(SavedRecord&)>& edit = {}) {
  engine::Random draw(1);
  auto record = buildDefaultRecord(loadRosterFacts(draw));
  record.lastChar = who;
  record.lastTutorialIndex = int(FW_Constants::TUTORIAL().size());
  auto& career = record.charProgressData[who];
  career.opponentList = someLadder(who);
  career.lastOpponent = match;
  career.winTotal = match - 1;
  if (edit) edit(record);
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(record));
}

struct ScriptedGame {
  engine::app::Runtime rt;
  FW_Globals* hub = nullptr;

  ScriptedGame(const std::filesystem::path& docs, const std::string& script, uint64_t seed = 7)
      : rt(options(docs, seed), true) {
    rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt.settings->set("API_URL", "");
    rt.settings->set("API_PRIVATEKEY", "");
    hub = FW_Startup::launch(rt);
    const auto file = testsupport::sourceRoot() / "tests" / "input_scripts" / (script + ".input");
    EXPECT_TRUE(rt.loadInputScript(file.string())) << file;
  }
  ~ScriptedGame() {
    rt.requestExit();
    rt.tick();
  }
  ScriptedGame(const ScriptedGame&) = delete;
  ScriptedGame& operator=(const ScriptedGame&) = delete;

  fight::game* fight() {
    auto* s = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    return s ? s->fight() : nullptr;
  }
  // Frames until `done` holds, at most `limit`; answers whether it held.
  bool until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt.tick();
    }
    return done();
  }
  // Until the script's PLAY has led into a match in play.
  bool toPlay() {
    return until([&] { return fight() && fight()->gameState == FW_Constants::GAME_STATE_PLAY; }, 600);
  }
  // The newest alert on the screen showing `text`, or null.
  std::shared_ptr<AlertSkeleton> alertWith(const std::string& text) {
    const auto& kids = rt.stage().root()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(*it); a && !a->cleaned() && a->isVisible && a->findText(text))
        return a;
    return nullptr;
  }

 private:
  static engine::app::LaunchOptions options(const std::filesystem::path& docs, uint64_t seed) {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = docs.string();
    o.resources = testsupport::resources().string();
    o.seed = seed;
    return o;
  }
};

}  // namespace fighttest
