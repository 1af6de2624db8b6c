#pragma once
// "scene_game": the fight scene. Its create removes the menu scene and builds the fight
// object from the menu's fightParams; its destroy tears the fight object down. Everything of
// the fight lives in the fight object (fight/game.h).
#include <memory>

#include "engine/scene/scene_manager.h"
#include "fight/game.h"

class FW_Globals;
namespace engine::app {
class Runtime;
}

namespace fight {

class scene_game : public engine::scene::Scene {
 public:
  inline static const char* kName = "scene_game";

  scene_game(engine::app::Runtime& runtime, FW_Globals& hub) : rt_(runtime), hub_(hub) {}
  ~scene_game() override;

  void create(const engine::scene::SceneEvent& e) override;
  void show(const engine::scene::SceneEvent& e) override;
  void destroy(const engine::scene::SceneEvent& e) override;

  // The fight object of this visit (null after destroy).
  game* fight() const { return fight_.get(); }
  // Tears the fight down now (the program's exit, before the hub goes); destroy then has
  // nothing left to do.
  void tearDown();

 private:
  engine::app::Runtime& rt_;
  FW_Globals& hub_;
  std::unique_ptr<game> fight_;
};

}  // namespace fight
