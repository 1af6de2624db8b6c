#pragma once
// The whole game on a headless runtime (the manual clock, software drawing), started as the
// program starts it, offline unless a loopback server is given, with helpers to set the
// fighter's career up, walk into a fight, let frames pass and reach the fight object.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "engine/app/runtime.h"
#include "engine/display/stage.h"
#include "engine/net/http.h"
#include "engine/system/files.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"
#include "support/log_capture.h"
#include "support/test_support.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace fighttest {

struct FightWorld {
  struct Options {
    uint64_t seed = 1;
    std::string apiUrl, apiKey;  // empty: offline
    std::string platform;        // empty: the machine's
    int windowW = 960, windowH = 640;  // the window's shape, in pixels
  };

  std::filesystem::path docs = testsupport::freshDir("fight");
  std::unique_ptr<engine::app::Runtime> rt;
  FW_Globals* hub = nullptr;

  FightWorld() : FightWorld(Options{}) {}
  // http set: the run's web client as it stands, polled every frame, answers as they come
  // (no replay delay, so an answer the server holds never holds the frames).
  explicit FightWorld(Options o, std::shared_ptr<engine::net::HttpClient> http = nullptr) {
    engine::app::LaunchOptions lo;
    lo.headless = true;
    lo.documents = docs.string();
    lo.resources = testsupport::resources().string();
    lo.seed = o.seed;
    lo.windowW = o.windowW;
    lo.windowH = o.windowH;
    rt = std::make_unique<engine::app::Runtime>(lo, true);
    rt->settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt->settings->set("API_URL", o.apiUrl);
    rt->settings->set("API_PRIVATEKEY", o.apiKey);
    rt->files().ensureFolders();  // as the program makes them before the launch
    if (http) {
      rt->http = http;
      rt->addServiceHook([http] { http->poll(); });
    }
    hub = FW_Startup::launch(*rt);
    until([&] { return hub->recordLoaded && rt->scenes().currentName() == "scene_menu"; }, 300);
  }
  ~FightWorld() { rt->requestExit(), rt->tick(); }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) rt->tick();
  }
  // Frames until `done` holds, at most `limit`; answers whether it held.
  bool until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt->tick();
    }
    return done();
  }
  int64_t now() const { return rt->clock().nowMs(); }

  charProgressManager career(const std::string& id) const { return charProgressManager(*hub, id); }
  // The fighter's career at ladder position `match` (a ladder drawn when it has none), the
  // tutorials run up to `tutorialsDone`.
  // `opponent` non-empty: that fighter at `match`.
  void prepare(const std::string& id, int match = 1, int tutorialsDone = 0, int belts = 0,
               const std::string& opponent = {}) {
    hub->saveFile.lastChar = id;
    auto c = career(id);
    if (!c.IsHaveOpponentList()) c.GenerateOpponentList();
    auto& ladder = hub->saveFile.charProgressData[id].opponentList;
    if (!opponent.empty() && match >= 1 && match <= int(ladder.size())) ladder[size_t(match - 1)] = opponent;
    hub->saveFile.charProgressData[id].lastOpponent = match;
    hub->saveFile.charProgressData[id].endingTotal = belts;
    hub->saveFile.lastTutorialIndex = tutorialsDone;
  }

  // Goes into the fight and lets its loading hand over.
  fight::game& start(const std::string& id, int match = 1, int tutorialsDone = 0, int belts = 0,
                     const std::string& opponent = {}) {
    prepare(id, match, tutorialsDone, belts, opponent);
    fight::fightParams p;
    p.player1Char = id;
    rt->scenes().gotoScene(fight::scene_game::kName, p);
    until([&] { return fight() && fight()->gameState == FW_Constants::GAME_STATE_COUNTDOWN; }, 120);
    return *fight();
  }
  fight::game* fight() const {
    auto* s = dynamic_cast<fight::scene_game*>(rt->scenes().find(fight::scene_game::kName));
    return s ? s->fight() : nullptr;
  }
  // Lets the countdown (or the tutorial's wait) run out.
  bool toPlay() {
    return until([&] { return fight() && fight()->gameState == FW_Constants::GAME_STATE_PLAY; }, 400);
  }
};

// The saved record as the file holds it (null when it cannot be read).
inline nlohmann::json savedRecord(const std::filesystem::path& docs) {
  std::ifstream in(docs / "themainstate.json", std::ios::binary);
  std::string digits((std::istreambuf_iterator<char>(in)), {});
  auto text = scramble::decode(digits);
  if (!text) return nullptr;
  return nlohmann::json::parse(*text, nullptr, false);
}

inline bool logged(const testsupport::LogCapture& log, const std::string& part) {
  for (const auto& l : log.lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Every tutorial run: an ordinary fight with rage gains.
inline constexpr int kAllTutorials = 3;

// A side that stands still, and one that presses `action` at its `at`-th command.
inline fight::SideCommand standing(int side) {
  return {fight::Command{}, fighter::InputInfo{side == 1 ? "control" : "AI", false, std::nullopt}};
}
inline fight::CommandSource stand() {
  return [](fight::game&, int side) { return standing(side); };
}

// Both fighters on their marks at x1 and x2, standing.
inline void place(fight::game& g, double x1, double x2) {
  for (int s : {1, 2}) {
    auto* p = g.players[s];
    const double x = s == 1 ? x1 : x2;
    p->SetPosition(x, g.groundY);
    p->SetBasePosition(x, g.groundY);
    g.fighterInputs[s] = {x, g.groundY, "Idle"};
  }
}

// A digest of both fighters' snapshots: equal fights give equal digests.
inline uint64_t digest(const fight::game& g) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  for (int side : {1, 2}) {
    const auto s = g.players[side]->get_data_for_AI();
    char b[256];
    std::snprintf(b, sizeof b, "%.6f %.6f %.6f %d%d%d%d%d %.3f %d%d%d %d %d|", s.x, s.y, s.HEALTH, s.ATTACK, s.DEFENSE,
                  s.HURT, s.AIR, s.CROUCHED, s.RAGE, s.isLEFT, s.leftWall, s.rightWall, s.direction, s.weaponInHand);
    mix(b);
    mix(s.ANIM);
  }
  return h;
}

}  // namespace fighttest
