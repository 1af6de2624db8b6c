#pragma once
// `tutorial_text`: an instruction line (texts mixed with pictures of the controls, as in
// "Hold down " + the Block button) laid out as one horizontal row. The instruction banner,
// the move list (in its compact form), the loading tips and the shop tutorial show their
// messages with it. Built once; no touches, no animation.
//
// The group's origin is the line's left end, on its vertical middle; the caller places it
// (usually centred by its width) and removes it with its own objects. Items: a text (white,
// 45 points; compact: black, 30 points, 10 points apart), or one picture named by an ATTACK
// (fight button), MOVE (gesture) or BUTTON (screen button) value. A MOVE or BUTTON value
// with no picture is left out with a log line; an ATTACK value not listed shows Special.
#include <memory>
#include <optional>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_UIContext.h"
#include "engine/display/node.h"
#include "fighter/character_data.h"

namespace controls::tutorial_text {

// weaponFrameIndex: the weapon an {ATTACK "Weapon"} item shows (1 when absent or not above 0).
std::shared_ptr<engine::display::Group> create(const FW_UIContext& ui, const FW_Constants::InstructionLine& message,
                                               std::optional<int> weaponFrameIndex = std::nullopt,
                                               bool compact = false);

// A move's MOVE_IMAGES as an instruction line: the one place the roster's form becomes it.
FW_Constants::InstructionLine fromMoveImages(const std::vector<character_data::MoveImage>& images);

}  // namespace controls::tutorial_text
