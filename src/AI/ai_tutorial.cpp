#include "AI/ai_tutorial.h"

#include "FW_Modules/FW_Constants.h"

namespace ai_tutorial {
namespace {

// The NEED_TO_BLOCK of a step; a step the table does not have needs nothing.
bool stepNeedsBlock(int index, int step) {
  const auto& table = FW_Constants::TUTORIAL();
  if (index < 1 || index > int(table.size())) return false;
  const auto& steps = table[size_t(index - 1)].MOVEMENT_LIST;
  if (step < 1 || step > int(steps.size())) return false;
  return steps[size_t(step - 1)].NEED_TO_BLOCK;
}

}  // namespace

std::unique_ptr<TutorialAI> New(const Options&) { return std::make_unique<TutorialAI>(); }

fight::Command TutorialAI::get_move(const fighter::FighterSnapshot&, const fighter::FighterSnapshot&,
                                    const fighter::TutorialState* tutorial, bool opponentReadyToBlock) {
  if (tutorial) {
    lastAction_.reset();
    if (stepNeedsBlock(tutorial->index, tutorial->step) && opponentReadyToBlock && tutorial->active)
      lastAction_ = FW_Constants::ATTACKS.PUNCH;
  }
  return fight::Command{dpad_, lastAction_.value_or(FW_Constants::NO_ACTION)};
}

}  // namespace ai_tutorial
