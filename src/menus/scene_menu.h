#pragma once
// `scene_menu`: the main menu, the hub between fights. Each visit is a new scene object: the
// loading screen first, then the build behind it (showcase, belt strip, top bar with the
// balance and EQUIP, party switch, character grid, bottom bar with PLAY, LEADERBOARDS,
// SETTINGS and MOVE LIST, BIO and the special-move preview), then MENU_STATE_MAIN.
//
// A small state machine (the MENU_STATE_ constants) and a busy lock decide which controls
// answer; everything else the scene owns sits in one registry (cleaned each on its own, twice
// harmless), its cancellable timers in one table (the scope's named slots), its tweens under
// the tag "scene_menu". Every callback handed out (timers, tweens, screens, purchases, the hub
// hooks) is bound to the scene's lifetime, so none reaches a destroyed menu.
//
// Flows: a grid selection makes the fighter the saved lastChar (drawing its ladder when it has
// none); the very first PLAY goes straight into the fight (1250 ms), later ones open the stage
// screen (650 ms) whose FIGHT leaves 1750 ms later; the way into a fight runs once. The hub
// hooks grant notification gifts (saved at once) and show the server-controlled trio.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_INAPP.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/core/timer.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "engine/scene/scene_manager.h"
#include "fight/fight_params.h"
#include "fight/registry.h"

class FW_Globals;
class FW_Button;
class button_streetcred;
class progress_indicator;
class overlay_equip;
class overlay_coin_store;
class overlay_stage;
class overlay_setting;
class charProgressManager;
class AlertSkeleton;
namespace engine::display {
class Image;
class Text;
}  // namespace engine::display
namespace effects {
class fight_effect;
class overlay_special_move_name;
}  // namespace effects
namespace controls {
class overlay_movement_list;
}
namespace online {
class overlay_leaderboard;
}

namespace menus {

class overlay_loading;
class overlay_character_select_slider;
class character_display;
class partymode_button;
class play_button;
class overlay_bio;

// The registry's keys.
namespace menu_keys {
inline constexpr const char* fight_effect = "fight_effect";
inline constexpr const char* character_display = "character_display";
inline constexpr const char* progress_indicator = "progress_indicator";
inline constexpr const char* partymode_button = "partymode_button";
inline constexpr const char* overlay_character_select_slider = "overlay_character_select_slider";
inline constexpr const char* overlay_loading = "overlay_loading";
inline constexpr const char* charProgressManager = "charProgressManager";
inline constexpr const char* overlay_coin_store = "overlay_coin_store";
inline constexpr const char* overlay_equip = "overlay_equip";
inline constexpr const char* overlay_stage = "overlay_stage";
inline constexpr const char* overlay_bio = "overlay_bio";
inline constexpr const char* overlay_leaderboard = "overlay_leaderboard";
inline constexpr const char* overlay_setting = "overlay_setting";
inline constexpr const char* overlay_movement_list = "overlay_movement_list";
inline constexpr const char* overlay_special_move_name = "overlay_special_move_name";
inline constexpr const char* prizeAlert = "prizeAlert";
// The menu's own widgets, cleaned with the rest.
inline constexpr const char* balanceButton = "balanceButton";
inline constexpr const char* playButton = "playButton";
}  // namespace menu_keys

class scene_menu : public engine::scene::Scene {
 public:
  static constexpr const char* kName = "scene_menu";
  static constexpr const char* kTag = "scene_menu";
  // The timer table's slots.
  static constexpr const char* kBlinkTimer = "playBlink";
  static constexpr const char* kRatingTimer = "rating";

  // Times of the flows, in ms.
  static constexpr int64_t kMultiPlayerDelayMs = 500;
  static constexpr int64_t kBlinkDelayMs = 5000;
  static constexpr int64_t kRatingDelayMs = 1000;
  static constexpr int64_t kCoverFadeMs = 1000;
  static constexpr int64_t kOfferDelayMs = 200;

  // The menu's places on the 960 x 640 content area (one place for each; see scene_menu.cpp
  // for why each stands where it does). Scripts tap these centres.
  struct Layout {
    static constexpr double kContentW = 960, kContentH = 640;
    static constexpr double kTopBarH = 115 * 1.2;   // the top bar picture, stretched 1.2 times
    static constexpr double kBottomBarW = 721, kBottomBarH = 102;
    static constexpr double kPlayX = 825, kPlayY = 592;
    static constexpr double kLeaderboardsX = 555, kLeaderboardsY = 592;
    static constexpr double kSettingsX = 330, kSettingsY = 564;
    static constexpr double kMoveListX = 330, kMoveListY = 615;
    static constexpr double kEquipX = 580, kEquipY = 62;
    static constexpr double kBalanceX = 835, kBalanceY = 62;
    static constexpr double kStripX = 180, kStripY = 52, kStripScale = 0.85;
    static constexpr double kNameX = 20, kNameY = 150, kNameScale = 0.8;  // the name's top left
    static constexpr double kBioX = 50, kBioY = 235, kBioScale = 1.1;
    // The showcase stands on the screen's bottom: a taller screen shows it bigger, its head
    // still clear of the top bar.
    static constexpr double kShowcaseX = 200, kShowcaseFromBottom = 30;
    static constexpr double kPreviewX = 375, kPreviewY = 395, kCaptionY = 470;
    static constexpr double kGridX = 704;
    static constexpr double kPartyX = 400;
  };

  scene_menu(FW_Globals& hub, FW_UIContext ui);
  ~scene_menu() override;

  void create(const engine::scene::SceneEvent& e) override;
  void show(const engine::scene::SceneEvent& e) override;
  void hide(const engine::scene::SceneEvent& e) override;
  void destroy(const engine::scene::SceneEvent& e) override;
  // The build behind the loading screen (its onLoad): from the bars to MENU_STATE_MAIN.
  // Public for the benchmark of a visit.
  void build();
  // The hub is about to go (the game's exit): everything built on it is cleaned now.
  void releaseHub() { cleanAll(); }
  // The lines of the log's standing: the game, the balance, the last character, the remote
  // settings in force, its career and next match, a gift waiting.
  static std::vector<std::string> describe(FW_Globals& hub);

  // ---- the hub hooks ----
  void SceneMenu_CheckBackToGame();
  void SceneMenu_SettingLoaded();

  // ---- read-outs for owners, tests and scripts ----
  int state() const { return state_; }
  int previousState() const { return previousState_; }
  bool busy() const { return busy_; }
  bool built() const { return built_; }
  const std::string& selectedChar() const { return selectedChar_; }
  int selectedSkin() const { return selectedSkin_; }
  std::optional<int> attackRequest() const { return attackRequest_; }
  const std::optional<fight::menuReturnParams>& returnParams() const { return returnParams_; }
  const std::optional<std::string>& fromEndingChar() const { return fromEndingChar_; }
  bool fightStarted() const { return goingToFight_; }
  const fight::Registry& registry() const { return registry_; }
  const FW_UIContext& ui() const { return ui_; }  // for what tests raise over the menu
  engine::OwnerScope& scope() { return scope_; }
  template <class T>
  std::shared_ptr<T> get(const char* key) const {
    return registry_.get<T>(key);
  }
  std::shared_ptr<overlay_loading> loading() const;
  std::shared_ptr<overlay_character_select_slider> grid() const;
  std::shared_ptr<character_display> showcase() const;
  std::shared_ptr<partymode_button> partySwitch() const;
  std::shared_ptr<play_button> playButton() const;
  std::shared_ptr<button_streetcred> balance() const;
  std::shared_ptr<progress_indicator> strip() const;
  std::shared_ptr<overlay_equip> equip() const;
  std::shared_ptr<overlay_coin_store> store() const;
  std::shared_ptr<overlay_stage> stage() const;
  std::shared_ptr<overlay_bio> bio() const;
  std::shared_ptr<overlay_setting> settings() const;
  std::shared_ptr<online::overlay_leaderboard> leaderboards() const;
  std::shared_ptr<controls::overlay_movement_list> moveList() const;
  std::shared_ptr<effects::overlay_special_move_name> specialMoveTitle() const;
  std::shared_ptr<AlertSkeleton> giftAlert() const;
  const std::shared_ptr<AlertSkeleton>& offerAlert() const { return offer_; }
  const std::shared_ptr<engine::display::Group>& root() const { return root_; }
  const std::shared_ptr<engine::display::Group>& topBar() const { return topBar_; }
  const std::shared_ptr<engine::display::Group>& bottomBar() const { return bottomBar_; }
  const std::shared_ptr<FW_Button>& equipButton() const { return equipButton_; }
  const std::shared_ptr<FW_Button>& bioButton() const { return bioButton_; }
  const std::shared_ptr<FW_Button>& leaderboardsButton() const { return leaderboardsButton_; }
  const std::shared_ptr<FW_Button>& settingsButton() const { return settingsButton_; }
  const std::shared_ptr<FW_Button>& moveListButton() const { return moveListButton_; }
  const std::shared_ptr<FW_Button>& previewButton() const { return previewButton_; }
  const std::shared_ptr<engine::display::Group>& previewCaption() const { return caption_; }
  const std::shared_ptr<engine::display::Image>& namePicture() const { return name_; }
  // What is drawn across the whole screen on purpose (the backdrop, the background, the top
  // bar's picture), wider than the content area.
  const std::vector<engine::display::NodePtr>& backdrops() const { return backdrops_; }
  const std::shared_ptr<engine::display::Rect>& flash() const { return flash_; }
  const std::shared_ptr<engine::display::Rect>& cover() const { return cover_; }

  // ---- the controls, as a touch reaches them (public for tests of the state table) ----
  void pressBalance();
  void pressEquip();
  void OnPlayTouch(const std::optional<std::string>& mode);
  void openLeaderboards();
  void pressBio();
  void pressSettings();
  void pressMoveList();
  void pressPreview();
  // The grid's selection.
  void onSelect(const std::string& id);
  // The purchase-result handler of the GET MOVE offer and the equipment screen.
  void OnPurchaseResult(bool success, const InAppTransaction& t, const InAppResult& r);
  // The balance button and the open street-credit and equipment screens show `coins`.
  void refreshBalance();

 private:
  void showLoading();
  void buildBars();
  void buildButtons();
  void frame();
  void setState(int state);
  // Every control of the main menu (the grid and LEADERBOARDS too) answers only here: one
  // menu screen at a time, and none while the main menu leaves, returns or goes to a fight.
  bool mainMenuAnswers() const;
  void placeBio();
  void placeName();
  // What the menu stands on, logged line by line as it changes (a headless player reads it).
  void logStanding();
  void markFirstOpening();
  void refreshStrip();
  void menuLeaves(std::function<void()> thenOpen);
  void menuReturns();
  void openStage();
  bool openStore(bool freeOffer);
  void putShowcaseBack();
  void goToFight(fight::fightParams params, bool fromSceneMenu);
  void endOfPreview();
  void showOffer();
  void offerPressed(int button);
  void notEnoughPrompt();
  void startRatingPrompt();
  void grantGift(const std::string& gift);
  void cleanAll();
  engine::tween::Params tween(int64_t time) const;

  FW_Globals& hub_;
  FW_UIContext ui_;
  int state_ = 0, previousState_ = 0;
  bool busy_ = false;
  std::string selectedChar_;
  int selectedSkin_ = 1;
  std::optional<int> attackRequest_;
  std::optional<fight::menuReturnParams> returnParams_;
  std::optional<std::string> fromEndingChar_;
  bool firstLoading_ = true;
  bool built_ = false, cleaned_ = false, goingToFight_ = false, giftWaiting_ = false;
  fight::Registry registry_;
  std::vector<std::string> logged_;
  engine::FrameEvents::ListenerId frameListener_ = 0;

  std::shared_ptr<engine::display::Group> root_, charPlace_, topBar_, bottomBar_;
  std::shared_ptr<engine::display::Rect> flash_, cover_;
  std::shared_ptr<engine::display::Image> name_;
  std::vector<engine::display::NodePtr> backdrops_;
  std::shared_ptr<FW_Button> equipButton_, bioButton_, leaderboardsButton_, settingsButton_, moveListButton_,
      previewButton_;
  std::shared_ptr<engine::display::Group> caption_;
  std::shared_ptr<AlertSkeleton> offer_;
  struct Home {
    double topBarY = 0, bottomBarY = 0, bioX = 0;
  } home_;
  engine::OwnerScope scope_;  // last: the scene's lifetime, closed before the members its callbacks reach
};

}  // namespace menus
