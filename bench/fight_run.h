#pragma once
// A fight in play for the benchmarks: the headless game launched on a scratch documents
// folder, the menu reached, then match 6 of GIGGLE CLIP CHAMP's ladder with the computer on
// both sides (side 1 by its own AI, side 2 the match's), past the lessons.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "AI/AI_Types.h"
#include "AI/ai_eniac.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "engine/app/runtime.h"
#include "engine/display/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/files.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"

namespace benchfight {

namespace fs = std::filesystem;

// Documents on a memory file system where there is one, so the disk does not time the saves.
inline fs::path scratchRoot() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

struct FightOptions {
  bool endlessHealth = true;
  // The renderer the headless game draws on; unset: the runtime's own.
  std::function<std::unique_ptr<engine::display::Renderer>()> renderer;
};

struct FightRun {
  fs::path docs;
  std::unique_ptr<engine::app::Runtime> rt;
  FW_Globals* hub = nullptr;
  fight::game* g = nullptr;
  std::shared_ptr<ai_eniac::MatchAI> ai;  // side 1's; side 2 is the match's own computer

  explicit FightRun(const FightOptions& f = {}) {
    docs = scratchRoot() / ("starpunch_fight_bench_" + std::to_string(::getpid()));
    fs::remove_all(docs);
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = (docs / "docs").string();
    o.resources = STARPUNCH_BENCH_RESOURCES;
    o.seed = 17;
    rt = std::make_unique<engine::app::Runtime>(o, true, f.renderer ? f.renderer() : nullptr);
    rt->settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt->settings->set("API_URL", "");

    // As the program makes them before the launch: the saves and the final-blow picture are written.
    rt->files().ensureFolders();
    hub = FW_Startup::launch(*rt);
    for (int i = 0; i < 200 && !(hub->recordLoaded && rt->scenes().currentName() == "scene_menu"); ++i) rt->tick();
    const std::string who = "GIGGLE CLIP CHAMP";
    hub->saveFile.lastChar = who;
    charProgressManager career(*hub, who);
    if (!career.IsHaveOpponentList()) career.GenerateOpponentList();
    hub->saveFile.charProgressData[who].lastOpponent = 6;
    hub->saveFile.lastTutorialIndex = 3;
    fight::fightParams p;
    p.player1Char = who;
    rt->scenes().gotoScene(fight::scene_game::kName, p);
    for (int i = 0; i < 400; ++i) {
      rt->tick();
      auto* s = dynamic_cast<fight::scene_game*>(rt->scenes().find(fight::scene_game::kName));
      g = s ? s->fight() : nullptr;
      if (g && g->gameState == FW_Constants::GAME_STATE_COUNTDOWN) break;
    }
    ai_eniac::Options opts{AI_Types::profileFor(who), 6, 6, 2};
    ai = ai_eniac::New(&opts, *hub->platform.random);
    auto aiRef = ai;
    g->commandSources[1] = [aiRef](fight::game& f, int) {
      fight::SideCommand c{fight::Command{}, fighter::InputInfo{"AI", false, std::nullopt}};
      c.command = aiRef->get_move(f.players[1]->get_data_for_AI(), f.players[2]->get_data_for_AI());
      return c;
    };
    if (!f.endlessHealth) return;  // the caller times the match from its countdown
    for (int i = 0; i < 400 && g->gameState != FW_Constants::GAME_STATE_PLAY; ++i) rt->tick();
    // Endless health: the whole run is fought.
    g->players[1]->health = g->players[2]->health = 1e9;
  }
  ~FightRun() {
    rt->requestExit();
    rt->tick();
    rt.reset();
    fs::remove_all(docs);
  }
};

}  // namespace benchfight
