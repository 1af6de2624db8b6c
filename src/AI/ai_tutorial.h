#pragma once
// The tutorial opponent (`ai_tutorial`): while a tutorial step runs, the computer's fighter
// stands still and punches only while the player holds the block in a step that teaches it.
// Its answer has the match AI's form and goes through the same command resolution.
//
// Use by the fight: made beside the match AI at every match start; asked instead of the
// match AI whenever the tutorial state's `step` is above 0:
//   const fight::Command c = tutorialAI->get_move(side2Snapshot, side1Snapshot, &tutorialState,
//                                                  side1.lastAnimationState == "Block");
#include <memory>
#include <optional>

#include "AI/AI_Types.h"
#include "fight/command_resolution.h"
#include "fighter/neighbours.h"
#include "fighter/player.h"

namespace ai_tutorial {

struct Options {
  const AI_Types::AiProfile* character = nullptr;  // not read
};

class TutorialAI {
 public:
  // `tutorial` null: the last answer again. Otherwise PUNCH when the step at the state's
  // `index` and `step` (both from 1) of the constants' tutorial table needs a block, the
  // player is blocking and the step is active; no action else. The table is always empty.
  fight::Command get_move(const fighter::FighterSnapshot& ai, const fighter::FighterSnapshot& player,
                          const fighter::TutorialState* tutorial, bool opponentReadyToBlock);

 private:
  fight::MovementTable dpad_{};
  std::optional<int> lastAction_;
};

// `new`: no checks; the profile is not used.
std::unique_ptr<TutorialAI> New(const Options& options = {});

}  // namespace ai_tutorial
