#pragma once
// The fight object (`game`): everything of one visit to the fight scene. It owns the stage,
// both sides with their fighters, the computer's AI, the HUD and the screens it opens over
// the fight, its effects object and camera, its timers (in named slots) and its transitions
// (tag "game"). One visit can hold many matches; only the way back to the menu ends it.
//
// Split over several files by subject: game.cpp (construction, layers, loading, the frame
// handler, tear-down), game_match.cpp (stage, sides, AI, match start), game_hud.cpp (HUD,
// pause, weapons, the corner sequence, navigation), game_tick.cpp (the fight tick, inputs,
// fighters' update, shake, special moves and weapons), game_hits.cpp (hits, damage, rage),
// game_end.cpp (KO, final-blow picture, result, rewards, scores), game_navigation.cpp (the way
// between matches, notification gifts, a special move bought), game_special.cpp (special
// moves, the offer, weapons and thrown objects in the tick), game_tutorial.cpp (the tutorial's
// wiring) and game_ambience.cpp (the stage's moving details).
//
// The frame handler `OnFightFrame`, once per frame, by state:
//   LOADING: nothing. Otherwise the tutorial step check and, while it shows, the equipment
//   screen's Update; then SUMMARY: the results screen's Update only; ENDING: the
//   championship screen's Update, then the fighters (paused or not); paused: nothing more;
//   COUNTDOWN: the countdown banner (none in a tutorial fight), the camera, the animated
//   background, then the fighters; PLAY and RESULT: one fight tick; any other state: the
//   fighters' update alone.
//
// One fight tick (`FightTick`), in this order; each step runs to its end before the next:
//    1. ambience;
//    2. the hit-stop and slow-motion requests;
//    3. the hit-stop: 12 ticks in which both fighters only tremble; the tick ends here;
//    4. the camera;
//    5. inputs, unless a full-screen cinematic plays: side 1's controls, then the computer's
//       command, both resolved into each side's fighterInput, then the computer's weapon;
//    6. the fighters' update: tag switches, side 1 then side 2, facing, the dizzy hint;
//    7. the stage shake;
//    8. per fighter, side 1 first: ground-impact effects, effect layers, the crosshair, the
//       cinematic's start, special-move detection and its offer (side 2 wins a tie);
//    9. the effects object;
//   10. the special move under way;
//   11. per side: weapons leaving the hand, then the side's thrown objects;
//   12. rage decay, side 1 first;
//   13. hit tests: side 1's blows on side 2, then side 2's on side 1, each with its feedback;
//   14. the tutorial's copies of both results, the hit-stop, final-blow and shake requests;
//   15. thrown objects: side 2's on side 1, then side 1's on side 2;
//   16. skins, side 1 first;
//   17. the end-of-match check.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AI/ai_eniac.h"
#include "AI/ai_tutorial.h"
#include "FW_UIContext.h"
#include "engine/core/owner_scope.h"
#include "engine/core/timer.h"
#include "engine/display/image.h"
#include "engine/display/node.h"
#include "engine/display/shapes.h"
#include "fight/camera.h"
#include "FW_Modules/FW_INAPP.h"
#include "fight/command_resolution.h"
#include "fight/fight_params.h"
#include "fight/registry.h"
#include "fight/stage_container.h"
#include "fight/tagTeamManager.h"
#include "fighter/neighbours.h"
#include "fighter/player.h"

class FW_Globals;
class charProgressManager;
namespace engine::app {
class Runtime;
}
namespace controls {
class overlay_game_control;
class overlay_game_info;
class overlay_game_pause;
}  // namespace controls
namespace effects {
class fight_effect;
class throwing_weapon;
}  // namespace effects

namespace fight {

class fight_tutorial;
class special_move_offer;
class overlay_ambient;

// A point of the screen, in content coordinates.
struct ScreenPoint {
  double x = 0, y = 0;
};

// One side's command for this tick and what goes beside it.
struct SideCommand {
  Command command;
  fighter::InputInfo info;
};
class game;
// Where a side's command comes from instead of its usual source (side 1's controls, side 2's
// AI): tests and the soak give a side a script or an AI on the same path.
using CommandSource = std::function<SideCommand(game& fight, int side)>;

// What a win pays (rewards of one match), worked out from the match alone.
struct MatchRewards {
  int64_t streetCredits = 0;
  std::vector<FW_Constants::WeaponPrizeEntry> weapons;  // slots of the player's weapon list, belt prize included
  int hitPercent = 0, healthPercent = 0;
  int64_t fame = 0;          // floor((h + p) / 2 / 100 * the row's MAX_FAME)
  int64_t specialBonus = 0;  // SPECIAL_MOVE_BONUS per special move
  bool medal = false, belt = false;
};
// n is the match won; beltsBefore the belts won before it; tries, hits, health and specials
// are side 1's of this match. A draw or a loss pays nothing.
MatchRewards computeRewards(int result, int n, bool isEnding, int beltsBefore, int tries, int hits, double health,
                            int specials);
// The AI level of match n: 0 in a tutorial fight, else ceil(n / 2) + 3 per belt, at most 12;
// match 12 adds one more (at most 12), tutorial or not.
int aiLevel(int matchNumber, int belts, bool tutorial);
// The 612-point square of the final-blow picture around `centre`, moved inside the screen.
engine::display::Bounds finalHitSquare(ScreenPoint centre, const FW_Constants::Evaluated& screen);

class game {
 public:
  static constexpr int kHitStopFrames = 12;
  static constexpr int64_t kSlowMotionMs = 2000;
  static constexpr int kTagSwitchFrames = 300;
  static constexpr double kFinalHitSide = 612;
  static constexpr const char* kTag = "game";

  // `new` of game: builds the fight object and starts its first loading screen.
  static std::unique_ptr<game> New(engine::app::Runtime& runtime, FW_Globals& hub, const fightParams& params);
  ~game();
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  // ---- the fight object's members ----
  std::shared_ptr<engine::display::Group> fightRoot;
  Registry registry;
  int gameState = -1;
  bool isPaused = false;
  bool isTutorialFight = false;
  fighter::TutorialState tutorialState;
  int shopTutorialIndex = 0;
  int matchNumber = 1;
  std::string opponentId;
  int selectedStage = 1;  // 1-based position in stageIDS
  std::string player1Char;
  int player1Skin = 1;
  engine::display::NodePtr streetPicture, backgroundPicture;
  std::vector<engine::display::NodePtr> sponsoredPictures;
  std::unique_ptr<ai_eniac::MatchAI> matchAI;        // side 2's AI of this match
  std::unique_ptr<ai_tutorial::TutorialAI> tutorialAI;  // asked while a tutorial step runs
  std::array<fighter::player*, 3> players{};  // [1] the human's side, [2] the computer's
  std::array<std::unique_ptr<tagTeamManager>, 3> tagTeams;
  std::array<std::shared_ptr<effects::throwing_weapon>, 3> throwingWeapons;  // each side's thrown objects
  std::array<fighter::FighterInput, 3> fighterInputs{};
  double leftWall = -588, rightWall = 588, groundY = 0;
  std::optional<ScreenPoint> lastHitPoint;
  std::shared_ptr<engine::display::Rect> blackCover;

  // Layers, bottom to top: the background, the floor (street, ambience, title, fighters),
  // the HUD (hit flashes first, the hit words over the bar and the controls but under every
  // screen opened over the fight, the black cover last).
  StageContainer backgroundContainer, floorContainer;
  std::shared_ptr<engine::display::Group> streetGroup, ambienceLayer, titleLayer, fightersLayer, hudLayer, backLayer,
      hitWordsLayer;

  // Tick values.
  int hitStopFrames = 0;
  bool hitStopRequested = false;
  bool slowMotionRequested = false;
  std::shared_ptr<engine::display::Group> dizzyHint;
  bool firstHitShown = false;
  std::string finalBlowOwner;
  // End of match.
  bool koStarted = false;
  int matchResult = -1;
  engine::display::NodePtr finalHitPicture;
  bool isEnding = false;

  // ---- operations ----
  void clean();
  void ShowLoading(std::function<void()> onLoad);
  void SetUpFight();
  void OnFightFrame();

  // Match start, stage and sides.
  void CreateStage();
  static std::vector<std::string> GetTeamMembers(const std::string& id);
  void CreateSide(int side);
  void SetUpAI(const std::string& opponentMember, int match, int belts, bool tutorial);
  void StartMatch();
  void StartPlay();

  // HUD, pause, weapons.
  void CreateHud();
  void PauseGame();
  void OnPauseButton();
  void OnUseWeapon(int slot);
  void RefreshCredits();
  // The top bar's six weapon slots with their saved counts, sorted.
  void RefreshWeaponSlots();
  // Carries a screen's report (a NavigationAction) out behind a 500 ms black fade: "retry"
  // loads the same match, "next" the ladder's next match on its own stage, "to_stage" opens
  // the stage screen, "back" returns to the menu (with the belt flag after a championship).
  void Navigate(const std::string& action, bool belt = false);
  void GoToMenu(bool belt);
  // Side 2, the match start and the bars anew behind a loading screen ("retry" and "next").
  void LoadMatch();
  // The notification gift handed over on the way back to the foreground.
  void SceneGame_CheckBackToGame();
  // A special move bought with street credits: activated on the spot.
  void OnPurchaseResult(bool success, const InAppTransaction& transaction,
                        const InAppResult& result);

  // Special moves and weapons (game_special.cpp).
  void ShowSpecialMoveOffer();
  // The in-fight tutorial (game_tutorial.cpp); null until the fight object is built.
  fight_tutorial* tutorial() const { return tutorial_.get(); }
  // The stage's moving details (game_ambience.cpp): the street stages' ambience object.
  std::shared_ptr<overlay_ambient> ambience() const;

  // The fight tick.
  void FightTick();
  void UpdateFighters();
  void ReadInputs();
  Command PickAiCommand(const fighter::FighterSnapshot& ai, const fighter::FighterSnapshot& enemy,
                        bool playerBlockReady);
  void ResolveMove(int side, const Command& command, fighter::InputInfo& info);
  void ShakeStage(bool restore);
  // Step 7: one step of the effects object's shake record.
  void ShakeStep();
  void DropHeldWeapon(int side);

  // Hits, damage and rage.
  struct Damage {
    double applied = 0, raw = 0;
  };
  Damage ApplyDamage(int victimSide);
  void OnHitResult(const fighter::HitResult& result, int victimSide);
  void OnGroundImpact(const std::string& owner, int victimSide);
  void UpdatePlayerRage(int side, double delta);

  // End of match.
  void EndOfMatchCheck();
  void GoToGameSummary(int result, bool ending, engine::display::NodePtr picture);

  // ---- for the next parts of the fight and tests ----
  FW_Globals& hub() const { return hub_; }
  const FW_UIContext& ui() const { return ui_; }
  engine::app::Runtime& runtime() const { return rt_; }
  engine::OwnerScope& scope() { return scope_; }
  std::shared_ptr<charProgressManager> career() const;
  std::shared_ptr<controls::overlay_game_control> controls() const;
  std::shared_ptr<controls::overlay_game_info> topBar() const;
  std::shared_ptr<controls::overlay_game_pause> pauseScreen() const;
  std::shared_ptr<effects::fight_effect> effect() const;
  std::shared_ptr<camera> fightCamera() const;
  fighter::player* other(int side) const { return players[side == 1 ? 2 : 1]; }
  // How many objects the side has thrown are on screen.
  int thrownOnScreen(int side) const;
  bool frameHandlerRegistered() const { return frameListener_ != 0; }
  const std::array<std::shared_ptr<engine::display::Rect>, 4>& cornerSquares() const { return cornerSquares_; }
  const std::vector<int>& cornerTaps() const { return cornerTaps_; }

  // A side's command source in place of its usual one (null: the usual one).
  std::array<CommandSource, 3> commandSources;
  // Called at each step of the tick with its name ("1 ambience", "5 inputs 1", ...), at each
  // part of the frame handler ("frame camera", ...) and with each hit text ("text combo");
  // unset, it costs nothing.
  std::function<void(const char* step)> traceStep;
  // Called with every result that landed a blow or paid a throw, the victim's side and
  // whether a thrown object struck; unset, it costs nothing.
  std::function<void(const fighter::HitResult& result, int victimSide, bool thrown)> traceHit;
  // Every game state entered, in order (the first is the first load's).
  std::vector<int> stateTrace;
  void SetState(int state);

 private:
  game(engine::app::Runtime& runtime, FW_Globals& hub, const fightParams& params);
  void buildLayers();
  fighter::FighterServices fighterServices();
  void trace(const char* step) const {
    if (traceStep) traceStep(step);
  }
  // game_hud.cpp
  void createCornerSquares();
  void onCornerTap(int square);
  void clearCornerAttempt();
  // game_tick.cpp
  void specialMoveStep();
  void weaponStep(int side);
  void groundImpactEffects(int side);
  void hitStep();
  void hitText(int side, const char* kind, std::optional<int> number = std::nullopt);
  void updateDizzyHint();
  void PrepareDizzyHint();  // at set-up, where the first-dizzy hint may show
  // game_special.cpp
  void specialDetection(int side);
  void thrownObjectTests();
  void makeCinematic(int side);
  // game_tutorial.cpp
  void makeTutorial();
  // game_ambience.cpp
  void ambienceTick();
  void animatedBackgroundUpdate();
  void createAnimatedBackground(const std::string& stage);
  void ambienceAtMatchStart(const std::string& stage);
  // game_navigation.cpp
  void grantGift(const std::string& gift);
  // game_end.cpp
  void startKO();
  void captureFinalHit();
  void settle();
  void result();
  void settleRecord(int result, bool ending);
  void submitPersonalBest(const std::string& character);
  void openChampionship(const std::string& character);
  void considerPushPrompt();

  engine::app::Runtime& rt_;
  FW_Globals& hub_;
  FW_UIContext ui_;
  std::shared_ptr<fighter::PlayerModuleSlots> playerSlots_ = std::make_shared<fighter::PlayerModuleSlots>();
  std::shared_ptr<fighter::FighterAudio> fighterAudio_;
  engine::FrameEvents::ListenerId frameListener_ = 0;
  std::array<std::shared_ptr<engine::display::Rect>, 4> cornerSquares_;
  std::vector<int> cornerTaps_;
  int frameDivider_ = 1;
  int specialSide_ = -1;
  double rememberedTimeScale_ = 1;
  // What the match put into the record at its result (settleRecord), for the results screen.
  struct SettledMatch {
    bool done = false;
    MatchRewards rewards;
    bool newBest = false;
  };
  SettledMatch settled_;
  // The results screen's pictures, loaded with the fight and kept for the visit.
  std::vector<engine::display::Picture> endOfMatchPictures_;
  std::unique_ptr<fight_tutorial> tutorial_;
  std::unique_ptr<special_move_offer> offer_;
  bool specialBannerHidden_ = false;  // a step's banner already left for this special move
  bool navigating_ = false;           // a navigation's black fade is under way
  bool cleaned_ = false;
  engine::OwnerScope scope_;  // last: its callbacks stop before the members they reach go
};

}  // namespace fight
