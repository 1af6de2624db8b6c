/*
 * Builds the running game's services on the hub and then reacts to the application lifecycle.
 * initFW creates analytics, push, audio, the add-in, rewarded video and the save service, sets up
 * an empty live record, registers onLifecycle and finally opens the start scene. The saved game
 * itself is read later, on the Start event, into the record that initFW prepared. Suspend and Exit
 * settle pending purchases before they save. setUpSnapChat is driven from outside by the settings
 * code and relies on the add-in and the callback stored here.
 */
#include "FW_Modules/FW_Main.h"

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_INAPP.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"

namespace FW_Main {
namespace {

const engine::TaggedLog kLog("FW_Main");

void say(const std::string& text) { engine::logLine("FW_Main", text); }

// Does nothing on the platform but makes the same checks for missing arguments as the real
// add-in's wrapper, so callers get the same error texts with either one.
class PlaceholderAddIn final : public NativeAddIn {
 public:
  bool isInstagramInstalled() override { return true; }
  AddInResult postToInstagram(const std::optional<std::string>& image, const std::optional<std::string>& caption) override {
    if (!image) return AddInResult::fail("Instagram image name must not be nil");
    if (!caption) return AddInResult::fail("Instagram caption must not be nil");
    return {};
  }
  AddInResult initSuperSonic(const std::optional<std::string>& key, const std::optional<std::string>& userId,
                             AddInListener listener) override {
    say("init Supersonic");
    if (!key) return AddInResult::fail("SSA key must not be nil");
    if (!userId) return AddInResult::fail("SSA unique userid must not be nil");
    if (!listener) return AddInResult::fail("SSA listener must not be nil");
    return {};
  }
  void showSuperSonic() override {}
  void showSuperSonicRewardedVideo(std::optional<std::string>) override {}
  void getOWCredits() override {}
  void addWatermark(const std::string&) override {}
  void initSnapChat(AddInListener) override {}
  void sendSnapChat() override {}
  void audio_init() override {}
  void audio_play() override {}
  void audio_pause() override {}
  AddInResult audio_volume(std::optional<double> level) override {
    if (!level) return AddInResult::fail("Must pass in a float to audio_volume");
    return {};
  }
  AddInResult initMobileAppTracking(const std::optional<std::string>& advertiserId,
                                    const std::optional<std::string>& conversionKey,
                                    const std::optional<std::string>& userId) override {
    if (!advertiserId) return AddInResult::fail("MobileAppTracking MAT_advertiser_id must not be nil");
    if (!conversionKey) return AddInResult::fail("MobileAppTracking MAT_conversion_key must not be nil");
    if (!userId) return AddInResult::fail("MobileAppTracking GA_UserID must not be nil");
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>& conversionId,
                                        const std::optional<std::string>& label) override {
    if (!conversionId) return AddInResult::fail("GoogleInstallTracking ConversionID must not be nil");
    if (!label) return AddInResult::fail("GoogleInstallTracking Label must not be nil");
    return {};
  }
};

// The start and resume steps that follow the load (start steps 3 to 5).
void markFirstUse(FW_Globals& hub) {
  // Zero means "not set yet". initFW puts zeros in the live record, so after the load they remain
  // only where the save brought no other value.
  if (hub.saveFile.firstTimeUser == 0) hub.saveFile.firstTimeUser = 1;
  if (hub.constants.isIOS && hub.platform.setAudioSessionMixing) hub.platform.setAudioSessionMixing();
  // Sets the unlock time once: one day ahead, or six minutes in a debug build. At epoch second
  // 1000000 a normal build stores 1086400. Later resumes see a value other than zero and do not
  // push it back. Without a clock it stays zero and the next start or resume tries again.
  if (hub.saveFile.unlockSSATime == 0 && hub.platform.clock)
    hub.saveFile.unlockSSATime = hub.platform.clock->epochSeconds() + (FW_Constants::DEBUG ? 360 : 86400);
}

}  // namespace

void InitOptions::engineLogLine(const std::string& text) { say(text); }

std::shared_ptr<NativeAddIn> placeholderAddIn() { return std::make_shared<PlaceholderAddIn>(); }

void snapChatCallback(FW_Globals& hub, const AddInEvent& event) {
  // The add-in reports through one listener, so events other than a sent snap are dropped here.
  if (event.event != "snapSent") return;
  say("snapChatCallback " + event.event + "  " + event.message);
  hub.designEvent("SnapChat:SnapSent", std::string("none"));
  hub.isSnapChatShare = true;
}

void setUpSnapChat(FW_Globals& hub) {
  // A missing add-in or callback returns before snapChatReady is set, so a later settings answer
  // can still do the set-up.
  if (hub.Hide_Stuff != 0 || hub.SNAPCHATHACK_ON != 1 || !hub.FWAddINS || !hub.snapChatCallback) return;
  if (hub.snapChatReady) return;
  // Set before the call, so that the add-in is started once however many settings answers arrive.
  hub.snapChatReady = true;
  hub.FWAddINS->initSnapChat(hub.snapChatCallback);
}

// The order of the steps carries dependencies: the add-in must exist before install tracking and
// rewarded video use it, and the record and save service must exist before the lifecycle listener
// can receive Start. Missing keys or factories skip their service and leave the rest of the start
// running.
void initFW(FW_Globals& hub, InitOptions options, StartServices services) {
  const auto& build = hub.constants.build;

  if (!build.fbAppID.empty()) {
    if (services.facebookInstallPing) services.facebookInstallPing(build.fbAppID);
  } else {
    say("ALERT: FW_MAIN ( facebook app ID empty, facebook.publishInstall will not occurr)");
  }

  if (!build.gameThrive_AppID.empty()) {
    if (services.makePush) hub.GT = services.makePush(hub);
  } else {
    say("ALERT: FW_MAIN ( gameThrive_AppID empty, GameThrive will not init)");
  }

  if (!build.GA_Key.empty() && !build.GA_Secret.empty()) {
    if (services.makeAnalytics) hub.analytics = services.makeAnalytics(hub);
  } else {
    say("ALERT: FW_MAIN ( Game Analytics data missing, FW_GA_Analytics will not init)");
  }

  if (services.makeAudio) hub.audio = services.makeAudio(hub);

  std::shared_ptr<NativeAddIn> addIn = services.loadAddIn ? services.loadAddIn() : nullptr;
  // From here on FWAddINS is not null, which the direct call to initGoogleInstallTracking below
  // depends on.
  hub.FWAddINS = addIn ? addIn : placeholderAddIn();

  if (hub.platform.timers) {
    FW_Globals* h = &hub;
    // Runs half a second later and reads the user id at that moment, not now. If analytics is
    // missing or has no id yet, the device type joined with the hardware identifier takes its
    // place, so the tracking call does not fail for want of a user id.
    hub.platform.timers->performWithDelay(500, hub.lifetime().guard([h] {
      if (!h->FWAddINS) return;
      std::optional<std::string> userId;
      if (h->analytics) userId = h->analytics->getUserID();
      if (!userId) userId = h->constants.DeviceType + h->constants.HardwareIdentifier;
      h->FWAddINS->initMobileAppTracking(h->constants.build.MAT_AdvertiserID, h->constants.build.MAT_ConversionKey, userId);
    }));
  }
  hub.FWAddINS->initGoogleInstallTracking(std::string(FW_Constants::Google_Conversion_ID),
                                          std::string(FW_Constants::Google_Label));

  if (!hub.constants.SSA_APP_KEY().empty()) {
    if (services.makeSSA) {
      // Fresh flags first, because events that arrive after init add their rewards to them.
      hub.videoRewards = VideoRewardFlags{};
      hub.SSA = services.makeSSA(hub);
      // Called after hub.SSA and hub.FWAddINS are set; the FW_SSA wrapper returns without doing
      // anything if there is no add-in.
      if (hub.SSA) hub.SSA->init();
    }
  } else {
    say("ALERT: FW_MAIN ( SSA_APP_KEY missing, FW_SSA will not init)");
  }

  // The time is looked up through the hub at each call, so the hub has to outlive the use of this
  // function. Without a clock it gives 0.
  hub.save = FW_SaveGame::init(SAVE_FILE_NAME, services.documentsFolder, services.storage, [&hub] {
    return hub.platform.clock ? hub.platform.clock->epochSeconds() : int64_t{0};
  });
  say(hub.save->fileExists() ? "SAVE FILE IS EXIST" : "SAVE FILE IS EXIST NOT EXIST");

  // The live record: the two start-up fields, then every field of the default record.
  SavedRecord live = options.saveFile.value_or(SavedRecord{});
  // Both fields are zeroed even if the caller's record had values, since markFirstUse takes zero
  // as the sign to fill them in after the load.
  live.firstTimeUser = 0;
  live.unlockSSATime = 0;
  hub.saveFile = std::move(live);
  // Reminders, vibration and the settings code check this flag before they touch the record.
  hub.hasSaveFile = true;

  hub.isSnapChatShare = false;
  {
    FW_Globals* h = &hub;
    // setUpSnapChat does nothing until this callback is stored.
    hub.snapChatCallback = hub.lifetime().guard([h](const AddInEvent& e) { snapChatCallback(*h, e); });
  }

  if (services.addLifecycleListener) {
    FW_Globals* h = &hub;
    services.addLifecycleListener(hub.lifetime().guard([h](engine::LifecycleEvent e) { onLifecycle(*h, e); }));
  }

  // options.saveFile was copied and not moved above, so the scene still receives the options
  // complete.
  if (services.gotoStartScene) services.gotoStartScene(options);
}

void onLifecycle(FW_Globals& hub, engine::LifecycleEvent event) {
  switch (event) {
    case engine::LifecycleEvent::Start: {
      // The load has to come first: run later, it could overwrite the first-use marks and unlock
      // time that markFirstUse sets.
      if (hub.save) hub.save->loadGame(hub.saveFile);
      hub.AfterLoadSaveGame();
      markFirstUse(hub);
      hub.ResetPlayGameRemindLocalNotification();
      hub.OnBackToGameCheck();
      break;
    }
    case engine::LifecycleEvent::Resume: {
      std::string today = hub.platform.clock ? hub.platform.clock->dayOfMonthText() : std::string();
      // Requests the settings again when the day of the month differs from the stored one, so
      // several resumes on one day cause one request. The day is part of the record and is written
      // with the next save.
      if (!hub.saveFile.lastDaySettingLoaded.isDay(today)) {
        hub.saveFile.lastDaySettingLoaded.day = today;
        hub.LoadSetting();
      }
      markFirstUse(hub);
      if (hub.Hide_Stuff == 0 && hub.FWAddINS) hub.FWAddINS->audio_init();
      hub.ResetPlayGameRemindLocalNotification();
      hub.OnBackToGameCheck();
      break;
    }
    case engine::LifecycleEvent::Suspend:
      // Cancelling before adding keeps repeated suspends from piling up several sets of reminders.
      hub.ResetPlayGameRemindLocalNotification();
      hub.AddPlayGameRemindLocalNotification();
      // A phone may end a suspended game without an exit event: keep the career now, with any
      // special move whose credits are already taken.
      if (hub.INAPP) hub.INAPP->settlePending();
      hub.saveGame();
      // The music starts again on resume through OnBackToGameCheck.
      if (hub.audio) hub.audio->stopBGMChannel();
      break;
    case engine::LifecycleEvent::Exit:
      // Same order as on suspend: what settlePending changes has to be in the record before it is
      // saved.
      if (hub.INAPP) hub.INAPP->settlePending();
      hub.saveGame();
      if (hub.constants.isIOS) {
        hub.ResetPlayGameRemindLocalNotification();
        hub.AddPlayGameRemindLocalNotification();
      }
      if (hub.audio) hub.audio->stopBGMChannel();
      break;
  }
}

}  // namespace FW_Main
