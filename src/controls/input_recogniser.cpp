/*
 * Turns stick directions and button releases into action codes. Both recorders go through
 * append(), which stamps the entry and first drops a history that has gone stale. recordInput()
 * then walks the history against the list for the released button; the first combination that fits
 * replaces the plain action, is queued for takeQueuedAction() and empties the history.
 */
#include "controls/input_recogniser.h"

#include "FW_Modules/FW_Constants.h"
#include "engine/core/clock.h"

namespace controls {
namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

bool endsWith(const character_data::UniqueMoveRecord& r, int attack) {
  return !r.STEP.empty() && r.STEP.back().attack == attack;
}

bool same(const InputEntry& e, const character_data::StepInput& s) {
  if (s.isButton()) return !e.isMove() && e.attack == *s.attack;
  return e.isMove() && e.move == s.direction;
}

}  // namespace

InputRecogniser::InputRecogniser(const engine::Clock& clock, std::string_view characterId,
                                 std::function<std::optional<int>()> facing)
    : clock_(clock), facing_(std::move(facing)) {
  const auto& table = character_data::CHARACTER_UNIQUE_MOVE();
  // The shared entry is skipped here because its two combos are added below. The fighter's own
  // moves go in first, and since recordInput() takes the first match, they win over the shared
  // ones.
  if (auto own = table.find(std::string(characterId)); own != table.end() && characterId != character_data::ALL_CHAR) {
    for (const auto& [key, record] : own->second) {
      if (endsWith(record, ATTACKS.PUNCH)) punchList_.push_back(record);
      else if (endsWith(record, ATTACKS.KICK)) kickList_.push_back(record);
    }
  }
  if (auto shared = table.find(std::string(character_data::ALL_CHAR)); shared != table.end()) {
    if (auto p = shared->second.find("PUNCH_COMBO"); p != shared->second.end()) punchList_.push_back(p->second);
    if (auto k = shared->second.find("KARATE_COMBO"); k != shared->second.end()) kickList_.push_back(k->second);
  }
}

std::string InputRecogniser::movementName(int code, std::optional<int> facing) {
  // Facing left swaps the names: MOVES.RIGHT becomes "BACKWARD". Running shares its name with
  // walking, so going from one to the other records nothing new.
  const bool left = facing == FW_Constants::IS_FACING_LEFT;
  const char* forward = left ? "BACKWARD" : "FORWARD";
  const char* backward = left ? "FORWARD" : "BACKWARD";
  if (code == MOVES.JUMP) return "JUMP";
  if (code == MOVES.DUCK) return "DUCK";
  if (code == MOVES.RIGHT || code == MOVES.RUN_RIGHT) return forward;
  if (code == MOVES.LEFT || code == MOVES.RUN_LEFT) return backward;
  if (code == MOVES.JUMP_RIGHT) return std::string("JUMP_") + forward;
  if (code == MOVES.JUMP_LEFT) return std::string("JUMP_") + backward;
  if (code == MOVES.DUCK_RIGHT) return std::string("DUCK_") + forward;
  if (code == MOVES.DUCK_LEFT) return std::string("DUCK_") + backward;
  return "";
}

void InputRecogniser::append(InputEntry e) {
  const int64_t now = clock_.nowMs();
  // The gap is measured from the newest entry, so a long sequence may last well over a second in
  // total. A gap of exactly 1000 ms still continues it; 1001 ms starts afresh.
  if (!history_.empty() && now - history_.back()._time > kSequenceGapMs) history_.clear();
  e._time = now;
  history_.push_back(std::move(e));
}

void InputRecogniser::recordMovement(int code) {
  std::string name = movementName(code, facing_ ? facing_() : std::nullopt);
  // A held direction is recorded once and does not refresh the time of its entry. lastMovement_
  // also outlives a cleared history, so the same direction counts again only after another one or
  // forgetLastMovement().
  if (name.empty() || name == lastMovement_) return;
  lastMovement_ = name;
  InputEntry e;
  e.move = std::move(name);
  append(std::move(e));
}

bool InputRecogniser::completes(const InputHistory& history, const std::vector<character_data::StepInput>& steps) {
  if (steps.empty()) return false;
  size_t position = 0;
  for (const auto& entry : history) {
    if (position < steps.size() && same(entry, steps[position])) ++position;
    else position = 0;
  }
  // The match must end on the newest entry, while older entries before it do no harm. For the
  // steps DUCK, FORWARD, Punch, the history JUMP, DUCK, FORWARD, Punch moves position through 0,
  // 1, 2, 3 and completes.
  return position == steps.size();
}

int InputRecogniser::recordInput(int action) {
  InputEntry e;
  e.attack = action;
  append(std::move(e));
  if (history_.size() <= 1) return action;
  // Block and Special are checked against the kick list too, but a record ending in Kick cannot
  // complete on them, since the newest entry has to equal its last step.
  const auto& list = action == ATTACKS.PUNCH ? punchList_ : kickList_;
  for (const auto& combination : list) {
    if (!completes(history_, combination.STEP)) continue;
    queued_ = combination.ACTION;
    history_.clear();
    return combination.ACTION;
  }
  return action;
}

std::optional<int> InputRecogniser::takeQueuedAction() {
  auto q = queued_;
  queued_.reset();
  return q;
}

}  // namespace controls
