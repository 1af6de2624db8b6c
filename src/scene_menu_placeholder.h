#pragma once
// "scene_menu" until the menu is built: a plain screen that shows the hub's state (street
// credits, last character, the remote settings, the last character's career with its belt
// strip) and refreshes it when the settings arrive. Once the stored record has been read, it
// draws the last character's ladder when it has none, as the menu's selection will. Its MOVE
// LIST button opens the move list of the last character, its EQUIP button the equipment screen
// and its balance the street-credit screen (both behind the shop lock), as the menu's will; it
// puts the purchase object on the hub when the slot is empty, as the menu does. Its FIGHT
// starts the last character's next ladder match (the fight sound, a 500 ms black fade, then
// "scene_game" with fightParams); its create removes the fight scene it came back from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_FlexibleButton.h"
#include "FW_UIContext.h"
#include "fight/fight_params.h"
#include "career/progress_indicator.h"
#include "controls/overlay_movement_list.h"
#include "menus/button_streetcred.h"
#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene_manager.h"

class FW_Globals;
namespace engine::display {
class FontLibrary;
class Group;
}  // namespace engine::display

class SceneMenuPlaceholder : public engine::scene::Scene {
 public:
  inline static const char* kName = "scene_menu";
  using Present = std::function<void(const std::vector<std::string>& lines)>;

  // present puts the lines on screen (and may be empty headless); the hub must outlive the
  // scene or be watched through its lifetime token.
  SceneMenuPlaceholder(FW_Globals& hub, Present present);

  void setPresent(Present present) { present_ = std::move(present); }
  // Draws the lines into the scene's view (a plain panel, centred) and, with a widget context
  // given, the last character's belt strip under them.
  void drawLines(const std::shared_ptr<engine::display::FontLibrary>& fonts, const std::vector<std::string>& lines);
  void setWidgets(const FW_UIContext& ui) { ui_ = ui; }
  const std::shared_ptr<progress_indicator>& strip() const { return strip_; }
  const std::shared_ptr<FW_Button>& moveListButton() const { return moveListButton_; }
  const std::shared_ptr<controls::overlay_movement_list>& moveList() const { return moveList_; }
  const std::shared_ptr<FW_Button>& equipButton() const { return equipButton_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }
  const std::shared_ptr<overlay_equip>& equip() const { return equip_; }
  const std::shared_ptr<overlay_coin_store>& store() const { return store_; }
  const std::shared_ptr<FW_FlexibleButton>& fightButton() const { return fight_; }
  // FIGHT: the last character's next match.
  void startFight();
  static constexpr double kFightX = 840, kFightY = 584;

  void create(const engine::scene::SceneEvent& e) override;
  // What the fight handed over on its way back (none when the menu came from elsewhere).
  const std::optional<fight::menuReturnParams>& returnParams() const { return returnParams_; }
  void show(const engine::scene::SceneEvent& e) override;
  void hide(const engine::scene::SceneEvent& e) override;
  void destroy(const engine::scene::SceneEvent& e) override;

  // Shows the state again when it has changed since it was last shown (once a frame).
  void refreshIfChanged();

  // The lines shown for the hub's current state.
  static std::vector<std::string> describe(FW_Globals& hub);

 private:
  void refresh();
  void drawLadderIfNone(FW_Globals& hub);
  void addMoveListButton();
  void openMoveList();
  void addShopButtons();
  void openEquip();
  void openStore();

  std::function<FW_Globals*()> hub_;  // null once the hub is gone
  Present present_;
  std::vector<std::string> shown_;
  std::shared_ptr<engine::display::Group> panel_;
  std::optional<FW_UIContext> ui_;
  std::shared_ptr<progress_indicator> strip_;
  std::shared_ptr<FW_Button> moveListButton_;
  std::shared_ptr<controls::overlay_movement_list> moveList_;
  std::shared_ptr<FW_Button> equipButton_;
  std::shared_ptr<button_streetcred> balance_;
  std::shared_ptr<overlay_equip> equip_;
  std::shared_ptr<overlay_coin_store> store_;
  std::shared_ptr<FW_FlexibleButton> fight_;
  bool showing_ = false;
  bool logged_ = false;  // the state has been logged (once the saved record was read)
  bool leaving_ = false;
  std::optional<fight::menuReturnParams> returnParams_;
  engine::Lifetime life_;  // the hub's hooks stop with the scene
};
