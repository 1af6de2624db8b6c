#pragma once
// What passes between the menu and the fight scene: the menu's `fightParams` (the fight
// scene's create reads them) and the fight's `menuReturnParams` (the menu's create reads
// them), and the screens' NavigationAction texts.
#include <optional>
#include <string>

namespace fight {

struct fightParams {
  std::string player1Char;  // the player's fighter
  int player1Skin = 1;      // given to every fighter of both sides
  int selectedStage = 1;    // replaced by the ladder position's stage
  bool fromSceneMenu = false;  // the very first PLAY ever; only the menu's own way into the fight reads it
};

struct menuReturnParams {
  bool fromGameplay = true;                   // the menu is built without its opening intro
  std::optional<std::string> fromEndingChar;  // set after a belt: the menu asks for a rating
};

// The screens' reports, as they spell them.
namespace NavigationAction {
inline constexpr const char* to_stage = "to_stage";
inline constexpr const char* retry = "retry";
inline constexpr const char* next = "next";
inline constexpr const char* back = "back";
}  // namespace NavigationAction

}  // namespace fight
