#pragma once
// The in-fight tutorial: the steps of a new player's first matches, run on the fight's
// `tutorialState`. Each step shows its instruction in the banner, makes the controls or
// buttons it needs pulse and waits until the player has done what it asks (moves, a hit, a
// walk, a button, back to the fight, a weapon in hand, or reading); then the banner leaves
// and the next step comes.
//
// Timing of a step: shown 100 ms after it is asked for; active once the banner has settled
// (500 ms later); a reading step completes 1500 ms after that unless it names a button. An
// advance hides the banner after 300 ms (1 ms when Next forced it), the banner fades for
// 300 ms, then the next step is shown. The closing step resets the tutorial as it shows and
// its banner leaves 1500 ms later. Each kind of timer has its slot in the fight's timers.
//
// The fight object owns one and wires it to its screens through the Host; the fighters, the
// controls, the screens and the tutorial opponent read the same `tutorialState`.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "fighter/neighbours.h"

namespace engine {
class OwnerScope;
}

namespace fight {

class fight_tutorial {
 public:
  // What the tutorial reads of side 1's fighter in a frame.
  struct Fighter {
    std::string ID;
    double walkDistanceTotal = 0;
    std::string completedAnimation, lastAnimationState;
    int activeWeapon = 0;                 // the slot in hand, 0 for none
    std::optional<int> heldWeaponFrame;   // the held weapon's id (FRAME_INDEX)
  };
  // The screens a pulse belongs to.
  enum class Screen { Controls, TopBar, Pause, Equip };
  struct Host {
    std::function<void(const FW_Constants::InstructionLine& line, std::function<void(int step)> onShown, bool isDone,
                       bool isShopTutorialFight, bool isFirstOpponent, int step, std::optional<int> weaponFrame)>
        showBanner;
    std::function<void(std::function<void()> onHidden)> hideBanner;
    std::function<void(bool visible)> skipButtonVisibility;
    std::function<void(Screen, const std::string& name)> pulse;
    std::function<void(Screen)> cancelPulses;
    std::function<Fighter()> fighter1;
    std::function<void()> fillRage;  // side 1's rage raised by a full bar
    std::function<bool()> isPaused;
    std::function<bool()> ownsWeapon;  // side 1 holds a weapon or owns one it could take
    std::function<int()> objectsOut;   // side 1's thrown objects still on the screen
    std::function<int()> matchNumber;
    int shopTutorialIndex = 0;
  };
  // The timer slots, one per kind.
  static constexpr const char* kShowSlot = "tutorialShow";
  static constexpr const char* kFreezeSlot = "tutorialFreeze";
  static constexpr const char* kDoneSlot = "tutorialDone";
  static constexpr const char* kAdvanceSlot = "tutorialAdvance";
  static constexpr int64_t kShowMs = 100, kReadMs = 1500, kDoneHideMs = 1500, kAdvanceMs = 300, kForcedMs = 1;

  // The fighters that finish their special-move step by playing it through, hit or miss.
  static bool specialEndsByPlaying(const std::string& id);
  // The controls a move step pulses, by its first target move.
  static std::vector<std::string> pulsesFor(const std::string& firstTargetMove);

  fight_tutorial(fighter::TutorialState& state, engine::OwnerScope& timers, Host host);

  // Chooses the tutorial of ladder match `n` when it has not run (the saved
  // `lastTutorialIndex` below its APPEAR_STAGE): step 1 of the last matching entry. Answers
  // whether the match is a tutorial fight. Call after reset().
  bool choose(int n, int lastTutorialIndex);
  // step -1 and the step's flags cleared; index and the hit-test copies stay.
  void reset();
  // Stops every pending tutorial timer (a new match).
  void cancelTimers();
  // Shows the current step (its 100 ms wait first).
  void showStep();
  // The per-frame check: completes the active step by its rule.
  void check();
  // Moves on to the next step; forced (Next) hides the banner at once.
  void advance(bool forced = false);
  // The banner's Next.
  void skip();
  // One of side 1's special-move objects has struck the opponent: the blow of a special move
  // that throws (BIG ROLO, SANTA, MADDOXA) lands after the move has played.
  void specialObjectHit() { specialObjectHit_ = true; }

  bool isShopTutorialMatch() const;
  bool isFirstMatch() const;

 private:
  const FW_Constants::TutorialStep* current() const { return state_.currentStep(); }
  int stepCount() const;
  void shown(int s);
  void show();
  void syncStepFlags();
  void cancelStepPulses(const FW_Constants::TutorialStep& s);

  fighter::TutorialState& state_;
  engine::OwnerScope& timers_;
  Host host_;
  bool specialObjectHit_ = false;  // since the current step showed
  bool objectsAwaited_ = false;    // the special move has played; its objects are still out
};

}  // namespace fight
