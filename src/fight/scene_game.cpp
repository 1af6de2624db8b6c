#include "fight/scene_game.h"

#include <any>

#include "FW_Modules/FW_Globals.h"
#include "engine/app/runtime.h"
#include "engine/display/stage.h"
#include "engine/tween/transition.h"
#include "fight/fight_log.h"

namespace fight {

scene_game::~scene_game() {
  if (fight_) fight_->clean();
}

void scene_game::create(const engine::scene::SceneEvent& e) {
  // 1. The menu scene goes.
  auto& scenes = rt_.scenes();
  if (!scenes.previousName().empty() && scenes.previousName() != kName) scenes.removeScene(scenes.previousName());
  // 2. The fight, from the menu's parameters (the saved last character when none came).
  fightParams params;
  if (e.params)
    if (const auto* given = std::any_cast<fightParams>(e.params)) params = *given;
  if (params.player1Char.empty()) params.player1Char = hub_.saveFile.lastChar;
  fight_ = game::New(rt_, hub_, params);
  if (view) view->insert(fight_->fightRoot);
  // 3. What the scene costs, as far as the platform tells: the pictures held.
  fightLog()("TexMem END CREATE SCENE:  ", rt_.stage().textures().size(), "pictures");
}

void scene_game::show(const engine::scene::SceneEvent& e) {
  if (e.phase == engine::scene::ScenePhase::Did) fightLog()("Shown");
}

void scene_game::destroy(const engine::scene::SceneEvent&) {
  rt_.transitions().cancel(kName);
  tearDown();
}

void scene_game::tearDown() {
  // Guarded: a failing clean-up stops nothing else of the scene's destruction.
  try {
    if (fight_) fight_->clean();
  } catch (...) {
    fightLog()("the fight's clean-up failed");
  }
  fight_.reset();
}

}  // namespace fight
