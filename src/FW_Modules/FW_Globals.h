#pragma once
// The hub: the one process-wide record every module shares. It carries the service objects,
// the live saved record, the values the remote settings, the fight and the menus share, and
// the hooks one module defines and others call. Nothing on it is saved; what must last goes
// into saveFile. It is made once by start-up and passed in to whoever needs it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Services.h"
#include "engine/core/lifetime.h"
#include "online/api_types.h"

namespace engine {
namespace app {
class Runtime;
}
class Clock;
class Timers;
class Random;
}  // namespace engine
namespace online {
class api_connection;
}

class FW_MultiPlayer;  // the game-centre bridge, set by the menu scene
class InAppPurchases;  // special moves for street credits, set by the menu scene

// One sponsored image of the web API's ads list.
struct SponsoredImage {
  online::ApiValue ID;  // as the answer gives it: text or number
  std::string Area;
  std::string Image_Name;
  std::string Image_URL;
  double Width = 0, Height = 0, X = 0, Y = 0;
  std::string Group;
};

struct SnapchatModal {
  std::string title;
  std::string body;
};

struct VideoRewardFlags {
  int64_t rewardCredits = 0;
  int rewardFreeLife = 0;
  int rewardFreeMove = 0;
  std::string isVideoReward;
  std::string SSAEvent;
};

// The platform pieces the hub's hooks work with; all owned elsewhere and outliving the hub.
struct HubPlatform {
  engine::app::Runtime* runtime = nullptr;   // the running platform (stage, scenes, transitions)
  const engine::Clock* clock = nullptr;
  engine::Timers* timers = nullptr;
  engine::Random* random = nullptr;          // gameplay draws
  engine::Random* cosmeticRandom = nullptr;  // draws that must not shift the gameplay ones
  std::function<std::string()> currentScene;  // the scene manager's current scene name
  std::function<void()> vibrate;              // the device's vibration
  std::function<void()> setAudioSessionMixing;  // iOS: mix with other sound
  std::shared_ptr<LocalNotifications> notifications;
  online::api_connection* api = nullptr;      // the web API client; null keeps the game offline
  RosterFacts roster;
};

class FW_Globals {
 public:
  FW_Globals();
  ~FW_Globals();
  FW_Globals(const FW_Globals&) = delete;
  FW_Globals& operator=(const FW_Globals&) = delete;

  HubPlatform platform;
  FW_Constants::Evaluated constants;  // the evaluated constants (platform, screen, share texts)

  // ---- services (absent when skipped) ----
  // An alert: title, message, button labels, and a listener told the 1-based button pressed.
  using AlertFn = std::function<void(const std::string& title, const std::string& message,
                                     const std::vector<std::string>& buttons, std::function<void(int index)> listener)>;
  AlertFn showAlert;    // the game's modal alert
  AlertFn nativeAlert;  // the system's alert (a missing listener is given an empty one)
  std::shared_ptr<PushService> GT;
  std::shared_ptr<AnalyticsService> analytics;
  std::shared_ptr<HubAudio> audio;
  std::shared_ptr<NativeAddIn> FWAddINS;
  std::shared_ptr<RewardedVideoService> SSA;
  std::unique_ptr<FW_SaveGame> save;
  SavedRecord saveFile;          // the live record
  bool hasSaveFile = false;      // set by the framework start
  bool recordLoaded = false;     // set once start-up has read the stored record and repaired it
  std::shared_ptr<FW_MultiPlayer> MultiPlayer;
  std::shared_ptr<InAppPurchases> INAPP;

  // ---- player identity ----
  std::string playerID;
  std::string playerName;
  bool isAuthed = false;
  std::string pushToken;
  bool gameCentreSignInOpen = false;  // one sign-in at a time, across every game-centre bridge

  // ---- remote settings (start values until the first answer) ----
  double currentLiveVersion = 0.5;
  int Hide_Stuff = 1;
  int SNAPCHATHACK_ON = 0;
  int IG_ON = 0;
  int FB_ON = 0;
  int TW_ON = 0;
  bool isAllShareHide = true;
  std::string socialShareURL;
  std::optional<int> ASKFORRATING = 0;  // an answer without the key leaves it without a value
  SnapchatModal SNAPCHAT_MODAL;
  std::optional<std::vector<std::string>> currentTIPS;
  std::optional<std::string> currentSpecials;

  // ---- rewarded video (present once the rewarded-video wrapper is loaded) ----
  std::optional<VideoRewardFlags> videoRewards;

  // ---- notification gift, sharing, sponsored images ----
  std::optional<std::string> notifcationPrize;
  bool isSnapChatShare = false;
  AddInListener snapChatCallback;
  bool snapChatReady = false;  // the add-in's Snapchat sharing is set up
  // The final-blow pictures stamped for sharing: file name -> digest of the stamped file, so a
  // picture is stamped once per capture (online/share_watermark.h).
  std::map<std::string, std::string> stampedPictures;
  std::vector<SponsoredImage> ADS;
  std::optional<int> overlay_alert;  // alerts made so far; unset until the first
  std::map<std::string, int> alertCounters;  // the other alert kinds, by their log tag; absent until the first

  // ---- scene hooks: defined by a scene, called only while that scene is current ----
  std::function<void()> SceneMenu_SettingLoaded;
  std::function<void()> SceneMenu_CheckBackToGame;
  std::function<void()> SceneGame_CheckBackToGame;

  // ---- fight-wide values ----
  double timeScale = 1;
  double animSpeed = FW_Constants::ANIMSPEED;
  bool isBigHead = false;
  bool isPartyMode = false;
  std::optional<double> streetY;
  std::optional<bool> gameOverTakingPicture;
  bool playLocalMusic = false;  // the audio service's own flag

  // ---- application hooks ----
  // Repairs the live record after the load and asks for the remote settings.
  void AfterLoadSaveGame();
  // Asks for the remote settings; the answer is applied when it arrives.
  void LoadSetting();
  void ResetPlayGameRemindLocalNotification();
  void AddPlayGameRemindLocalNotification();
  // Music for the current scene, then the pending gift to the current scene's hook.
  void OnBackToGameCheck();
  void Vibrate();

  // The current scene's name ("" when unknown).
  std::string currentScene() const { return platform.currentScene ? platform.currentScene() : std::string(); }
  // Sends a design event when the analytics service is present.
  void designEvent(const std::string& eventId, std::optional<std::string> area = std::string("none"));
  // Writes the live record when the save service exists.
  bool saveGame();

  // ---- street credits and weapons: the one way any screen changes them ----
  // Each call changes the live record and writes it once, at once, so nothing earned or
  // bought is lost to a crash or a killed app. The answer says whether the change was made;
  // a refused call (logged) changes nothing and writes nothing. A failed write is logged by
  // the save service and the change stays in the live record for the next write.
  //
  // Adds `amount` (0 or more) to `coins`.
  bool addStreetCredits(int64_t amount);
  // Takes `amount` (0 or more) from `coins`; false when the balance is short.
  bool spendStreetCredits(int64_t amount);
  // Adds each line's `total` (0 or more) to the count of weapon `index` (an id of the
  // catalogue); a bad line refuses the whole call.
  bool addWeapons(const std::vector<PrizeItem>& weapons);
  // A purchase: takes `price`, adds `weapons`, then runs `grant` for any other goods (an
  // unlocked move, a skipped belt through the career accessor), and writes once. With too
  // few street credits or a bad weapon line nothing changes, `grant` does not run and the
  // answer is false.
  bool purchase(int64_t price, const std::vector<PrizeItem>& weapons, const std::function<void()>& grant = {});
  // A match's prize, paid among the other changes of the match's end, which the fight writes
  // once when they are all made: the checks above, the live record changed, no write here.
  bool grantPrize(int64_t credits, const std::vector<PrizeItem>& weapons);

  // A generated player alias; the first use seeds its random numbers from the clock.
  std::string getFakeAlias();

  // Settings requests sent so far (a test and diagnostics aid).
  int settingsRequests() const { return settingsRequests_; }
  void noteSettingsRequest() { ++settingsRequests_; }
  // Callbacks the hub hands out (timers, services, network answers) are bound to it with
  // lifetime().guard(fn), so they do nothing once the hub is gone.
  const engine::Lifetime& lifetime() const { return lifetime_; }

 private:
  int settingsRequests_ = 0;
  bool aliasSeeded_ = false;
  engine::Lifetime lifetime_;
};
