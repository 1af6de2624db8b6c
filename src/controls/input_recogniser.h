#pragma once
// The touch controls' input recogniser: the recent stick directions (named relative to the
// fighter's facing) and button releases, from which a release completes a combination (the
// fighter's own unique move, then the punch or karate combo every fighter has).
//
// Every input must follow the one before it within 1000 ms to stay in one sequence; only
// that gap and a recognised combination empty the history. The walk over the history is
// the plain one the game has always used: an entry that is not the next step sends the
// walk back to the first step without being compared with it, so "DUCK", "DUCK",
// "DUCK_FORWARD", "FORWARD", Punch is an ordinary punch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fighter/character_data.h"

namespace engine {
class Clock;
}

namespace controls {

// One entry of the history: a movement name or an action code.
struct InputEntry {
  std::string move;  // "FORWARD", "DUCK_BACKWARD", ...; empty for an action
  int attack = -1;   // an ATTACKS code; -1 for a movement
  int64_t _time = 0;
  bool isMove() const { return !move.empty(); }
  bool operator==(const InputEntry&) const = default;
};
using InputHistory = std::vector<InputEntry>;

class InputRecogniser {
 public:
  static constexpr int64_t kSequenceGapMs = 1000;

  // facing answers side 1's facing now (IS_FACING_RIGHT, IS_FACING_LEFT or none, which names
  // as facing right). The punch and kick lists are built here, once, for characterId.
  InputRecogniser(const engine::Clock& clock, std::string_view characterId, std::function<std::optional<int>()> facing);

  // The stick selected a direction (a MOVES code): records its name when it changed.
  void recordMovement(int directionCode);
  // A Punch, Kick, Block or Special release: answers the code, or the ACTION of the
  // combination it completed (which also becomes the queued action).
  int recordInput(int actionCode);
  // The finger left the stick: the same direction pressed again is recorded again.
  void forgetLastMovement() { lastMovement_.reset(); }

  // Hands the queued action over once.
  std::optional<int> takeQueuedAction();
  const std::optional<int>& queuedAction() const { return queued_; }

  // The name of a direction for a facing ("" for a code that is no direction).
  static std::string movementName(int directionCode, std::optional<int> facing);

  const InputHistory& history() const { return history_; }
  const std::optional<std::string>& lastMovement() const { return lastMovement_; }
  const std::vector<character_data::UniqueMoveRecord>& punchList() const { return punchList_; }
  const std::vector<character_data::UniqueMoveRecord>& kickList() const { return kickList_; }

 private:
  void append(InputEntry e);
  static bool completes(const InputHistory& history, const std::vector<character_data::StepInput>& steps);

  const engine::Clock& clock_;
  std::function<std::optional<int>()> facing_;
  std::vector<character_data::UniqueMoveRecord> punchList_, kickList_;
  InputHistory history_;
  std::optional<std::string> lastMovement_;
  std::optional<int> queued_;
};

}  // namespace controls
