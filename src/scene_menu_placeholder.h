#pragma once
// "scene_menu" until the menu is built: a plain screen that shows the hub's state (street
// credits, last character, the remote settings, the last character's career with its belt
// strip) and refreshes it when the settings arrive. Once the stored record has been read, it
// draws the last character's ladder when it has none, as the menu's selection will.
//
// With a widget context it also builds, behind the loading screen, the menu's pieces as they
// exist so far: the character grid (a tap makes the fighter the saved lastChar and draws its
// ladder when it has none), the live showcase, the party-mode switch, PLAY, and the BIO,
// SETTINGS, LEADERBOARDS and MOVE LIST buttons with the screens they open; its EQUIP button
// opens the equipment screen and its balance the street-credit screen (both behind the shop
// lock), as the menu's will. There are no menu states: while one of those screens is open the
// others and the grid take no taps. It puts the purchase object on the hub when the slot is
// empty, and 500 ms after its creation makes the game-centre bridge and keeps it on the hub.
// PLAY starts the last character's next ladder match; its create removes the fight scene it
// came back from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_UIContext.h"
#include "fight/fight_params.h"
#include "career/progress_indicator.h"
#include "controls/overlay_movement_list.h"
#include "menus/button_streetcred.h"
#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "engine/core/lifetime.h"
#include "engine/core/timer.h"
#include "engine/scene/scene_manager.h"

class FW_Globals;
class overlay_setting;
namespace engine::display {
class FontLibrary;
class Group;
}  // namespace engine::display
namespace menus {
class overlay_loading;
class overlay_character_select_slider;
class character_display;
class partymode_button;
class play_button;
class overlay_bio;
}  // namespace menus
namespace online {
class overlay_leaderboard;
}

class SceneMenuPlaceholder : public engine::scene::Scene {
 public:
  inline static const char* kName = "scene_menu";
  static constexpr int64_t kMultiPlayerDelayMs = 500;
  using Present = std::function<void(const std::vector<std::string>& lines)>;

  // present puts the lines on screen (and may be empty headless); the hub must outlive the
  // scene or be watched through its lifetime token.
  SceneMenuPlaceholder(FW_Globals& hub, Present present);
  ~SceneMenuPlaceholder() override;

  void setPresent(Present present) { present_ = std::move(present); }
  // Draws the lines into the scene's view (a plain panel at the left) and, with a widget
  // context given, the last character's belt strip under them.
  void drawLines(const std::shared_ptr<engine::display::FontLibrary>& fonts, const std::vector<std::string>& lines);
  void setWidgets(const FW_UIContext& ui) { ui_ = ui; }
  const std::shared_ptr<progress_indicator>& strip() const { return strip_; }
  const std::shared_ptr<FW_Button>& moveListButton() const { return moveListButton_; }
  const std::shared_ptr<controls::overlay_movement_list>& moveList() const { return moveList_; }
  const std::shared_ptr<FW_Button>& equipButton() const { return equipButton_; }
  const std::shared_ptr<button_streetcred>& balance() const { return balance_; }
  const std::shared_ptr<overlay_equip>& equip() const { return equip_; }
  const std::shared_ptr<overlay_coin_store>& store() const { return store_; }

  // The menu's pieces (null until built behind the loading screen, or while closed).
  const std::shared_ptr<menus::overlay_loading>& loading() const { return loading_; }
  const std::shared_ptr<menus::overlay_character_select_slider>& grid() const { return grid_; }
  const std::shared_ptr<menus::character_display>& showcase() const { return showcase_; }
  const std::shared_ptr<menus::partymode_button>& partySwitch() const { return party_; }
  const std::shared_ptr<menus::play_button>& playButton() const { return play_; }
  const std::shared_ptr<FW_Button>& bioButton() const { return bioButton_; }
  const std::shared_ptr<FW_Button>& settingsButton() const { return settingsButton_; }
  const std::shared_ptr<FW_Button>& leaderboardsButton() const { return leaderboardsButton_; }
  const std::shared_ptr<menus::overlay_bio>& bio() const { return bio_; }
  const std::shared_ptr<overlay_setting>& settings() const { return settings_; }
  const std::shared_ptr<online::overlay_leaderboard>& leaderboards() const { return leaderboard_; }
  bool busy() const;
  // PLAY: the last character's next match (the fight sound, a 500 ms black fade, then
  // "scene_game" with fightParams, the showcase's member as the skin).
  void startFight();

  void create(const engine::scene::SceneEvent& e) override;
  // What the fight handed over on its way back (none when the menu came from elsewhere).
  const std::optional<fight::menuReturnParams>& returnParams() const { return returnParams_; }
  void show(const engine::scene::SceneEvent& e) override;
  void hide(const engine::scene::SceneEvent& e) override;
  void destroy(const engine::scene::SceneEvent& e) override;

  // Shows the state again when it has changed since it was last shown (once a frame).
  void refreshIfChanged();
  // The hub is about to go (the game's exit): the menu's pieces, which work on it, are
  // cleaned now rather than with the scene.
  void releaseHub() { cleanMenu(); }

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
  void showLoading();
  void buildMenu();
  void frame();
  void onSelect(const std::string& id);
  void placeBioButton();
  void showMenu(bool shown);
  void openBio();
  void openSettings();
  void openLeaderboards();
  void pressPlay(const std::optional<std::string>& mode);
  void cleanMenu();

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
  std::shared_ptr<menus::overlay_loading> loading_;
  std::shared_ptr<engine::display::Group> body_;  // the menu's pieces, over the lines
  std::shared_ptr<menus::overlay_character_select_slider> grid_;
  std::shared_ptr<menus::character_display> showcase_;
  std::shared_ptr<menus::partymode_button> party_;
  std::shared_ptr<menus::play_button> play_;
  std::shared_ptr<FW_Button> bioButton_, settingsButton_, leaderboardsButton_;
  std::shared_ptr<menus::overlay_bio> bio_;
  std::shared_ptr<overlay_setting> settings_;
  std::shared_ptr<online::overlay_leaderboard> leaderboard_;
  bool firstLoading_ = true;
  bool showing_ = false;
  bool logged_ = false;  // the state has been logged (once the saved record was read)
  bool loaded_ = false;
  bool leaving_ = false;
  std::optional<fight::menuReturnParams> returnParams_;
  engine::FrameEvents::ListenerId frameListener_ = 0;
  engine::Lifetime life_;  // the hub's hooks, timers and the menu's callbacks stop with the scene
};
