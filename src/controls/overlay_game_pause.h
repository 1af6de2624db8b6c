#pragma once
// `overlay_game_pause`: the pause screen over the fight. A veil, the "Paused" title and a
// column of Resume, Equipment, Move list, Restart and Forfeit, with Settings in the
// bottom-left corner. During a tutorial step some buttons are refused so the player follows
// the step, and Equipment and Resume can pulse.
//
// What the fight does with it:
//   built    once per visit, hidden: create(); insert it over the HUD;
//   pause    show() (the fight has paused and played the click);
//   callbacks  onClose (resume the fight: every hide calls it, even when already hidden),
//            onEquipPressed (open the equipment screen), onRestartPressed and onExitPressed
//            (ask for confirmation, then restart or leave);
//   tutorial SetButtonAnimationForTutorial("Equip_Button" or "Resume_Button"),
//            CancelButtonAnimationForTutorial();
//   loading the next match  hide();  tear-down  clean().
// Move list opens the move list of selectedChar over everything; Settings stops the music
// (300 ms fade), opens the settings panel and, once it closes, brings the music back at the
// fight's volume.
#include "engine/core/report.h"
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "FW_Button.h"
#include "FW_UIContext.h"
#include "controls/overlay_movement_list.h"
#include "engine/core/owner_scope.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "fighter/neighbours.h"

namespace controls {

// The settings panel as the pause screen opens it (the menus' overlay_setting).
class SettingsScreen {
 public:
  virtual ~SettingsScreen() = default;
  virtual engine::display::NodePtr node() = 0;
  virtual void show() = 0;
  virtual void clean() = 0;
};
using SettingsFactory = std::function<std::shared_ptr<SettingsScreen>(const FW_UIContext&, std::function<void()> onClose)>;
// The menus' settings panel behind that door.
SettingsFactory settingsPanel();

class overlay_game_pause : public engine::display::Group {
 public:
  struct Options {
    engine::Report<void()> onClose, onEquipPressed, onRestartPressed, onExitPressed;
    fighter::TutorialState* tutorial = nullptr;  // none: no tutorial
    std::string selectedChar;                    // empty: the saved lastChar
    SettingsFactory newSettings;                 // none: settingsPanel()
  };
  static constexpr int64_t kReenableMs = 500;  // Equipment and Move list ignore a second press this soon

  static std::shared_ptr<overlay_game_pause> create(const FW_UIContext& ui, Options options);

  void show();
  void hide();
  void SetButtonAnimationForTutorial(const std::string& name);
  void CancelButtonAnimationForTutorial();
  void clean();

  enum ButtonIndex { Resume, Equipment, MoveList, Restart, Forfeit, Settings };
  const std::shared_ptr<FW_Button>& button(ButtonIndex b) const { return buttons_[size_t(b)]; }
  const std::shared_ptr<overlay_movement_list>& moveList() const { return moveList_; }
  const std::shared_ptr<SettingsScreen>& settings() const { return settings_; }
  const std::shared_ptr<engine::display::Node>& title() const { return title_; }

 protected:
  overlay_game_pause() = default;

 private:
  void build();
  void press(ButtonIndex b);
  bool refuses(ButtonIndex b) const;
  void openMoveList();
  void openSettings();
  void pauseFor(ButtonIndex b);

  FW_UIContext ui_;
  Options options_;
  fighter::TutorialState noTutorial_;
  fighter::TutorialState* tutorial_ = nullptr;
  std::shared_ptr<engine::display::Rect> shield_, veil_;
  std::shared_ptr<engine::display::Node> title_;
  std::array<std::shared_ptr<FW_Button>, 6> buttons_{};
  std::shared_ptr<overlay_movement_list> moveList_;
  std::shared_ptr<SettingsScreen> settings_;
  engine::input::TouchRouter::ListenerId shieldListener_ = 0;
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: closes before the members its callbacks reach
};

}  // namespace controls
