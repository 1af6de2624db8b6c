/*
 * Answers with a movement table this code leaves untouched, plus a punch or no action decided
 * afresh whenever a tutorial state is passed in.
 */
#include "AI/ai_tutorial.h"

#include "FW_Modules/FW_Constants.h"

namespace ai_tutorial {

std::unique_ptr<TutorialAI> New(const Options&) { return std::make_unique<TutorialAI>(); }

fight::Command TutorialAI::get_move(const fighter::FighterSnapshot&, const fighter::FighterSnapshot&,
                                    const fighter::TutorialState* tutorial, bool opponentReadyToBlock) {
  if (tutorial) {
    // Cleared before the test, so a punch ends with the first call whose conditions no longer
    // hold.
    lastAction_.reset();
    const auto* step = tutorial->currentStep();
    if (step && step->NEED_TO_BLOCK && opponentReadyToBlock && tutorial->active)
      lastAction_ = FW_Constants::ATTACKS.PUNCH;
  }
  return fight::Command{dpad_, lastAction_.value_or(FW_Constants::NO_ACTION)};
}

}  // namespace ai_tutorial
