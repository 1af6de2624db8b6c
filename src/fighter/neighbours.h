#pragma once
// What the fighter needs of its neighbours: the effects object, the speech bubbles, the
// group fighter's kids display, the player indicator, the sound service and the fight's
// tutorial progress. Each is a small abstract class; the subsystems that own them fill
// them in, and recording_neighbours.h holds stand-ins that write down every call.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "engine/display/node.h"
#include "spine-data/Code/character_rules.h"

namespace fighter {

using GroupPtr = std::shared_ptr<engine::display::Group>;

struct Point {
  double x = 0;
  double y = 0;
};

struct HitResult;  // player.h

// `fight_effect`: one per fighter, drawn in the fighter's own groups.
class FightEffect {
 public:
  virtual ~FightEffect() = default;
  virtual void NewPuff(double x, double y, const GroupPtr& group) = 0;
  virtual void NewRageEffect(const GroupPtr& front, const GroupPtr& back) = 0;
  virtual void SetRageVisibility(bool visible, bool animated) = 0;
  virtual bool GetRageVisibility() const = 0;
  virtual void ShowHitEffect(double x, double y, const GroupPtr& group, int facing, const std::string& state,
                             const std::shared_ptr<const character_rules::HitSparkList>& hitAnimationProperty,
                             int number) = 0;
  virtual void StopHitEffect(const std::string& state) = 0;
  virtual void SpecialMoveScreenEffect() = 0;
  virtual void UpdateHoldPowerEffect(const GroupPtr& group, double x, double y) = 0;
  virtual void ReleaseHoldPowerEffect(double x, double y) = 0;
  virtual void NewCursorEffect(const GroupPtr& group, Point position) = 0;
  virtual void UpdateCursorEffect(Point position) = 0;
  virtual void DestroyCursorEffect() = 0;
  virtual void clean() = 0;
};

// `player_bubble_text`: SANTA's speech bubbles.
class BubbleKeeper {
 public:
  virtual ~BubbleKeeper() = default;
  virtual void Create(const std::string& type, int facing, const GroupPtr& group) = 0;
  virtual void Update() = 0;
  virtual void RemoveAll() = 0;
  virtual void clean() = 0;
};

// `crewline_kids_display_mode`: the group fighter's kids in the menu showcase.
class KidsDisplay {
 public:
  virtual ~KidsDisplay() = default;
  virtual void CreateKid(double x, const GroupPtr& parent, int throwIndex) = 0;
  virtual void clean() = 0;
};

// `overlay_player_indicator`: the human's marker in a mirror match.
class PlayerIndicator {
 public:
  virtual ~PlayerIndicator() = default;
  virtual GroupPtr group() const = 0;
  virtual void Update(double x, double height, int facing) = 0;
  virtual void clean() = 0;
};

// The sound service as the fighter uses it: effects by name, files by path, and one
// looping channel (the dizzy loop) it may pause, resume and stop.
class FighterAudio {
 public:
  virtual ~FighterAudio() = default;
  virtual void playSFX(const std::string& id) = 0;
  virtual void loadPlaySFX(const std::string& path) = 0;
  virtual int playSFX_Repeating(const std::string& id) = 0;  // the channel
  virtual void pauseChannel(int channel) = 0;
  virtual void resumeChannel(int channel) = 0;
  virtual void stopChannel(int channel) = 0;
};

// The fight's tutorial progress (`tutorialState`): one record per fight, handed by reference
// to the fighters, the touch controls, the top bar and the pause and equipment screens. The
// fight and the shop extend it; each field says who writes it. `index` is 1-based.
struct TutorialState {
  // The running step: entry `index` of FW_Constants::TUTORIAL() and step `step` of its
  // MOVEMENT_LIST, both counted from 1; a step runs while `step` is above 0. Both are -1
  // until the first tutorial fight.
  int step = -1;
  int index = -1;
  bool active = false;        // the step's banner has settled: its gated controls work
  bool isSpecialMove = false;
  bool needToBlock = false;   // the running step's NEED_TO_BLOCK
  std::string clickedButton;  // the last button a step asked for and got
  std::function<bool(std::string_view state)> checkMove;
  // The fight's part: where a move step started, a freezing step, a skip, and both
  // fighters' latest hit-test results while a step runs.
  double moveDistanceStart = 0;
  bool isFreezing = false;
  bool isSkipPressed = false;
  std::shared_ptr<const HitResult> collidedPlayer1_InfoForTutorial, collidedPlayer2_InfoForTutorial;

  // The lessons the steps come from: FW_Constants::TUTORIAL() unless a test gives its own.
  const std::vector<FW_Constants::TutorialEntry>* entries = nullptr;

  bool CheckMove(std::string_view state) const { return active && checkMove && checkMove(state); }
  bool stepRuns() const { return step > 0; }
  const std::vector<FW_Constants::TutorialEntry>& lessons() const {
    return entries ? *entries : FW_Constants::TUTORIAL();
  }
  // The running step's record; null when none runs or index and step point at none.
  const FW_Constants::TutorialStep* currentStep() const {
    if (!stepRuns() || index < 1) return nullptr;
    const auto& entries = lessons();
    if (static_cast<size_t>(index) > entries.size()) return nullptr;
    const auto& steps = entries[static_cast<size_t>(index) - 1].MOVEMENT_LIST;
    return static_cast<size_t>(step) <= steps.size() ? &steps[static_cast<size_t>(step) - 1] : nullptr;
  }
  // True while a step runs that asks for the button of that name (its NEED_TO_CLICK_BUTTON).
  bool IsTutorialButtonClickCondition(std::string_view name) const {
    const auto* s = currentStep();
    return s && s->NEED_TO_CLICK_BUTTON && *s->NEED_TO_CLICK_BUTTON == name;
  }
};

// Factories for the objects a fighter owns.
struct NeighbourFactories {
  std::function<std::unique_ptr<FightEffect>()> newFightEffect;
  std::function<std::unique_ptr<BubbleKeeper>()> newBubbleKeeper;
  std::function<std::unique_ptr<KidsDisplay>()> newKidsDisplay;
  std::function<std::unique_ptr<PlayerIndicator>()> newPlayerIndicator;
};

}  // namespace fighter
