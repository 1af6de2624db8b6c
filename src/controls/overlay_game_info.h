#pragma once
// `overlay_game_info`: the fight's top bar. Both sides' avatars, health bars (with a health
// number flashed on a change) and rage bars, the pause button in the middle and, below the
// bar, side 1's row of throwing-weapon slots with their counts.
//
// What the fight does with it:
//   built      once per visit: create() makes it hidden, parked above the screen, with the
//              saved weapon counts; insert it into the HUD layer behind the controls;
//   match start  SetMaxHealth and SetHealthBar(side, health, false) for both sides,
//              SetRageBar(side, 0, false), WeaponUpdate and WeaponSort, then show(true) and
//              ShowWeaponsGroup();
//   during play  SetHealthBar(side, health, true, true) on a hit, SetRageBar(side, rage,
//              false) every tick, SetCharIcon(side, id) on a tag switch, WeaponUpdate(slot,
//              count) and WeaponSort() after a slot is used, ShowWeaponsGroup() once the
//              weapon in hand has gone;
//   callbacks  onPaused (the pause button: the fight decides whether to pause and plays the
//              click) and onUsedWeapon(slot) (the fight decides whether the slot may be used);
//   special move  hideAlpha() while its title plays, showAlpha() after;
//   KO         hide(true); restart  hide(false); tear-down  clean().
// Sides are 1 and 2, slots 1 to 6 of side 1's weapon list; anything else is refused with a
// log line. The pause button is the HUD's back control: Escape and the Back key press it.
#include "engine/core/report.h"
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "fighter/neighbours.h"

namespace controls {

class overlay_game_info : public engine::display::Group {
 public:
  struct Options {
    engine::Report<void()> onPaused;
    engine::Report<void(int slot)> onUsedWeapon;
    engine::Report<void()> onClose;
    std::vector<std::string> player;  // up to two character ids; else the roster's current character
    std::vector<double> health;       // up to two starting healths; else HEALTH.MAX
    fighter::TutorialState* tutorial = nullptr;
  };

  static constexpr double kParkedY = -170;    // the bar picture's height above the screen
  static constexpr double kHealthBarWidth = 293;
  static constexpr double kRageBarWidth = 197;
  static constexpr double kRedHealth = 150;   // at or below this many points the bar turns red
  static constexpr int64_t kHealthMsPerPoint = 5;
  static constexpr double kSlotScale = 0.85;
  static constexpr double kFirstSlotX = 180, kSlotStep = 65;

  static std::shared_ptr<overlay_game_info> create(const FW_UIContext& ui, Options options);

  void SetHealthBar(int side, double health, bool animate = true, bool showNumber = false);
  void SetRageBar(int side, double rage, bool animate = true);
  void SetMaxHealth(int side, double max);
  void SetCharIcon(int side, const std::string& characterId);
  void WeaponUpdate(int slot, long long count);
  void WeaponSort();
  void ShowWeaponsGroup();
  void SetButtonAnimationForTutorial(const std::string& name);
  void CancelButtonAnimationForTutorial();
  // The pause button shakes sideways: a lesson step refused the pause the player asked for.
  void ShakePauseButton();
  void show(bool animated);
  void hide(bool animated);
  void showAlpha();
  void hideAlpha();
  void clean();

  // ---- Pieces, for the fight and tests ----
  struct Side {
    std::string character;
    double maxHealth = 0;
    std::shared_ptr<engine::display::Node> avatar;
    std::shared_ptr<engine::display::Group> healthBar, rageBar;  // the masked groups
    std::shared_ptr<engine::display::Image> healthPicture, ragePicture;
    std::shared_ptr<engine::display::Group> number;  // the health number over its shadow
    std::shared_ptr<engine::display::Text> numberText, numberShadow;
    engine::tween::TransitionId healthSlide = 0, rageSlide = 0;
    std::vector<engine::tween::TransitionId> numberFade;
  };
  struct Slot {
    int slot = 0;
    std::shared_ptr<engine::display::Group> group;
    std::shared_ptr<FW_Button> button;
    std::shared_ptr<engine::display::Node> badge;
    std::shared_ptr<engine::display::Text> count;
  };
  const Side& side(int s) const { return sides_[s == 2 ? 1 : 0]; }
  const std::vector<Slot>& slots() const { return slots_; }
  const std::shared_ptr<engine::display::Group>& slotRow() const { return row_; }
  const std::shared_ptr<FW_Button>& pauseButton() const { return pause_; }
  const std::shared_ptr<engine::display::Node>& barPicture() const { return bar_; }
  const std::shared_ptr<engine::display::Rect>& shield() const { return shield_; }
  double rowRestY() const { return rowRestY_; }

 protected:
  overlay_game_info() = default;

 private:
  static constexpr const char* kShakeTag = "pauseShake";
  double pauseX_ = 0;  // the pause button's place, which a shake swings about
  void build();
  Side* sideOf(int side, const char* call);
  const Slot* slotOf(int slot, const char* call) const;
  void pressSlot(int slot);
  void pressPause();
  void slideRow(double toY, std::function<void()> done);

  FW_UIContext ui_;
  Options options_;
  fighter::TutorialState noTutorial_;
  fighter::TutorialState* tutorial_ = nullptr;
  std::array<Side, 2> sides_;
  std::vector<Slot> slots_;
  std::shared_ptr<engine::display::Rect> shield_;
  std::shared_ptr<engine::display::Group> row_;
  std::shared_ptr<engine::display::Node> bar_;
  std::shared_ptr<FW_Button> pause_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  engine::tween::TransitionId rowSlide_ = 0, barSlide_ = 0;
  double rowRestY_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace controls
