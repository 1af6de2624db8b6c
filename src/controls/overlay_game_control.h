#pragma once
// `overlay_game_control`: the human player's touch controls in a fight. The stick near the
// bottom-left corner, Special, Punch, Kick and Block near the bottom-right, the dizzy
// smasher that takes their place while side 1 is dizzy, and (through the input recogniser)
// the combinations the recent directions and releases complete. The controls never move a
// fighter: the fight polls them once per tick.
//
// What the fight does with them:
//   built     once per visit, hidden, in the HUD layer in front of the top bar: create();
//   each tick that reads inputs, in this order and in one step:
//               dpad = getMovement();  action = getAction(side 1's direction);
//               info = getSpecialParam();
//             getMovement hands out the live table, which getAction may clear the horizontal
//             entries of (a high or low attack resolves from standing); pass dpad, action and
//             info to fight::resolveCommand;
//   match start  Reset(); once the black cover has faded: show(true), ChangePunchButton(id, 0);
//   every fighters' update  ShowDizzySmasher(side 1's isDizzy);
//   rage full    if (!IsSpecialMoveEnable()) SpecialMoveEnable(true);
//   special move SpecialMoveEnable(false) (side 1's) and hideAlpha(); at its end showAlpha();
//   weapons      ChangePunchButton(side 1's id, slot) on a slot used, (id, 0) when it is gone;
//   KO           hide(true);  restart from pause  hide(false);
//   tutorial     SetButtonAnimationForTutorial(name), CancelButtonAnimationForTutorial();
//   tear-down    clean().
//
// A release only sets the pending action, which the next poll delivers; a press of Punch,
// Kick or Block sets PUNCHSTART, KICKSTART or BLOCK in its place and every poll while held
// answers it. Keys reach the controls as touches through the runtime's key map ("stick",
// "punch" (the smasher while it shows), "kick", "block", "special"), registered here.
#include "engine/core/report.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "FW_UIContext.h"
#include "controls/input_recogniser.h"
#include "controls/joystick.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/widgets/button.h"
#include "fight/command_resolution.h"
#include "fighter/neighbours.h"
#include "fighter/player.h"
#include "image_sheets/sheet_drawing.h"

namespace controls {

class overlay_game_control : public engine::display::Group {
 public:
  struct Options {
    // The fight's tutorial record; none: no tutorial (a record of its own, step -1).
    fighter::TutorialState* tutorial = nullptr;
    // Side 1's facing now; none: logs "player data" and answers no facing.
    std::function<std::optional<int>()> GetPlayerData;
    // Whose combinations are recognised; empty: the saved lastChar.
    std::string playerID;
    // Called when hide has finished; none: logs "Window Closed".
    engine::Report<void()> onClose;
  };

  static constexpr int64_t kHoldMs = 500;          // a longer hold is a heavy attack
  static constexpr int64_t kBlockWindowMs = 1000;  // a Punch this soon after Block may throw

  static std::shared_ptr<overlay_game_control> create(const FW_UIContext& ui, Options options);

  // ---- The poll ----
  fight::MovementTable& getMovement() { return dpad_; }
  int getAction(int facing);
  fighter::InputInfo getSpecialParam();

  // ---- The fight's calls ----
  void ShowDizzySmasher(bool flag);
  void SpecialMoveEnable(bool flag);
  bool IsSpecialMoveEnable() const;
  void ChangePunchButton(const std::string& characterId, int slot);
  void SetButtonAnimationForTutorial(const std::string& name);
  void CancelButtonAnimationForTutorial();
  void Reset();
  void show(bool animated);
  void hide(bool animated);
  void showAlpha();
  void hideAlpha();
  void clean();

  // ---- Pieces, for the HUD and tests ----
  const std::shared_ptr<joystick>& stick() const { return stick_; }
  const std::shared_ptr<engine::widgets::Button>& punchButton() const { return punch_; }
  const std::shared_ptr<engine::widgets::Button>& kickButton() const { return kick_; }
  const std::shared_ptr<engine::widgets::Button>& blockButton() const { return block_; }
  const std::shared_ptr<engine::widgets::Button>& specialButton() const { return special_; }
  const std::shared_ptr<engine::widgets::Button>& smasherButton() const { return smasher_; }
  const std::shared_ptr<engine::display::Group>& buttonGroup() const { return buttons_; }
  const std::shared_ptr<engine::display::Node>& glow() const { return glow_; }
  const std::shared_ptr<engine::display::Rect>& zone() const { return zone_; }
  const InputRecogniser& recogniser() const { return *recogniser_; }
  bool punchHeld() const { return punchHeld_; }
  bool kickHeld() const { return kickHeld_; }
  bool blockHeld() const { return blockHeld_; }
  bool blockJustReleased() const { return blockJustReleased_; }
  double baseY() const { return baseY_; }
  double parkedY() const { return parkedY_; }

 protected:
  overlay_game_control() = default;

 private:
  enum class Which { Punch, Kick, Block, Special };
  void build();
  std::shared_ptr<engine::widgets::Button> makeButton(Which which, const std::string& id, double x, double y,
                                                      engine::widgets::ButtonOptions options);
  engine::widgets::ButtonOptions punchFace(const std::string& characterId, int slot) const;
  void onButton(Which which, const engine::widgets::ButtonEvent& e);
  bool gateRefuses(Which which) const;
  void clearOthers(Which which);
  void onStick(joystick& stick);
  void registerKeys();
  void slide(double toY, int64_t time, int64_t delay, std::function<void()> done);

  FW_UIContext ui_;
  Options options_;
  fighter::TutorialState noTutorial_;
  fighter::TutorialState* tutorial_ = nullptr;
  std::unique_ptr<InputRecogniser> recogniser_;
  image_sheets::OpenedAtlas atlas_;

  std::shared_ptr<engine::display::Rect> zone_;
  std::shared_ptr<engine::display::Node> glow_;
  std::shared_ptr<engine::widgets::Button> smasher_;
  std::shared_ptr<engine::display::Group> buttons_;
  std::shared_ptr<joystick> stick_;
  std::shared_ptr<engine::widgets::Button> special_, punch_, kick_, block_;
  engine::input::TouchRouter::ListenerId zoneListener_ = 0;

  fight::MovementTable dpad_{};
  int pending_ = -1;
  bool punchHeld_ = false, kickHeld_ = false, blockHeld_ = false;
  bool punchLight_ = false, kickLight_ = false;
  bool blockJustReleased_ = false;
  // A press the gate let through, waiting for its release (a refused press's release is
  // ignored, so it cannot read a light flag left from an earlier tap).
  bool punchPressed_ = false, specialPressed_ = false;
  bool glowing_ = false;
  double baseY_ = 0, parkedY_ = 0;
  engine::tween::TransitionId slide_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace controls
