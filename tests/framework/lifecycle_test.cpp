/*
 * Drives the framework's start and the app's lifecycle events against fakes, and checks which
 * services are made, in what order, and what ends up in the save record, the notifications and the
 * native add-in. StartRig hands initFW a set of factories that note their names as they run, and
 * it keeps the lifecycle listener that initFW registers. A test that needs events calls start()
 * first and then event(), which passes Start, Suspend, Resume or Exit to that listener. Record
 * files go to a fresh folder, and timers run on the rig's manual clock.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FW_Modules/FW_Main.h"
#include "engine/core/log.h"
#include "fakes.h"
#include "fs_storage.h"
#include "support/test_support.h"

namespace {

// Only the set-up calls are recorded: Snapchat, native audio and the two install trackers. Tests
// compare the whole list or its last entry, so recording a further method, such as audio_play,
// could change what they see.
struct RecordingAddIn : NativeAddIn {
  std::vector<std::string> calls;
  bool isInstagramInstalled() override { return false; }
  AddInResult postToInstagram(const std::optional<std::string>&, const std::optional<std::string>&) override { return {}; }
  AddInResult initSuperSonic(const std::optional<std::string>&, const std::optional<std::string>&, AddInListener) override { return {}; }
  void showSuperSonic() override {}
  void showSuperSonicRewardedVideo(std::optional<std::string>) override {}
  void getOWCredits() override {}
  void addWatermark(const std::string&) override {}
  void initSnapChat(AddInListener) override { calls.push_back("initSnapChat"); }
  void sendSnapChat() override {}
  void audio_init() override { calls.push_back("audio_init"); }
  void audio_play() override {}
  void audio_pause() override {}
  AddInResult audio_volume(std::optional<double>) override { return {}; }
  AddInResult initMobileAppTracking(const std::optional<std::string>& a, const std::optional<std::string>& k,
                                    const std::optional<std::string>& user) override {
    // An absent argument shows as "?", which keeps it apart from an empty string: two empty ids
    // and the user "u" give "mat", three spaces and "u".
    calls.push_back("mat " + a.value_or("?") + " " + k.value_or("?") + " " + user.value_or("?"));
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>& id, const std::optional<std::string>& label) override {
    calls.push_back("google " + id.value_or("?") + " " + label.value_or("?"));
    return {};
  }
};

// There is one log sink for the program and its lambda holds this, so the object must stay where
// it was built. Two of them must not overlap, because the destructor resets the sink whoever set
// it last.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::setLogSink([this](std::string_view tag, std::string_view text) {
      lines.push_back(std::string(tag) + ": " + std::string(text));
    });
  }
  ~LogCapture() { engine::resetLogSink(); }
  bool has(const std::string& needle) const {
    for (const auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
};

struct StartRig : HubRig {
  std::filesystem::path dir = testsupport::freshDir();
  std::shared_ptr<FsStorage> storage = std::make_shared<FsStorage>();
  std::shared_ptr<RecordingAddIn> addIn = std::make_shared<RecordingAddIn>();
  std::vector<std::string> order;
  std::function<void(engine::LifecycleEvent)> lifecycle;
  std::string startedScene;

  // The hub starts without audio and analytics, so what a test finds there later was put in by the
  // start. The fakes themselves stay reachable through the rig's own pointers.
  explicit StartRig(const std::string& platformName = "Android", bool withKeys = false) : HubRig(platformName) {
    hub.audio.reset();
    hub.analytics.reset();
    // These ids decide which factories run: while they are empty, the Facebook ping and the push,
    // analytics and rewarded-video factories are skipped.
    if (withKeys) {
      auto& b = hub.constants.build;
      b.fbAppID = "123";
      b.gameThrive_AppID = "0000-push";
      b.GA_Key = "k";
      b.GA_Secret = "s";
      b.SSA_APP_KEY_OTHER = b.SSA_APP_KEY_IOS = "abcdef12";
      b.MAT_AdvertiserID = "9";
      b.MAT_ConversionKey = "ck";
    }
  }

  // The closures hold this, so the rig must outlive their use. The push and SSA factories return
  // null pointers, because only the fact and the order of those calls are checked.
  FW_Main::StartServices services() {
    FW_Main::StartServices s;
    s.facebookInstallPing = [this](const std::string& id) { order.push_back("facebook " + id); };
    s.makePush = [this](FW_Globals&) { order.push_back("push"); return std::shared_ptr<PushService>(); };
    s.makeAnalytics = [this](FW_Globals&) { order.push_back("analytics"); return std::shared_ptr<AnalyticsService>(analytics); };
    s.makeAudio = [this](FW_Globals&) { order.push_back("audio"); return std::shared_ptr<HubAudio>(audio); };
    s.loadAddIn = [this] { order.push_back("addin"); return std::shared_ptr<NativeAddIn>(addIn); };
    s.makeSSA = [this](FW_Globals&) { order.push_back("ssa"); return std::shared_ptr<RewardedVideoService>(); };
    s.documentsFolder = dir.string();
    s.storage = storage;
    s.gotoStartScene = [this](const FW_Main::InitOptions& o) {
      // std::get throws if the option holds anything other than a scene name, which would fail the
      // test.
      startedScene = std::get<std::string>(o.afterSplashScene);
    };
    s.addLifecycleListener = [this](std::function<void(engine::LifecycleEvent)> fn) { lifecycle = std::move(fn); };
    return s;
  }

  void start() {
    FW_Main::InitOptions o;
    // The record passed in holds the defaults. The folder is new, so a first start finds no file
    // to load over it.
    o.saveFile = buildDefaultRecord(hub.platform.roster);
    o.usingComposer = true;
    o.orientation = "landscape";
    o.afterSplashScene = std::string("scene_menu");
    FW_Main::initFW(hub, std::move(o), services());
  }
  // start() has to run first, since calling an empty std::function throws.
  void event(engine::LifecycleEvent e) { lifecycle(e); }
};

}  // namespace

TEST(FrameworkStart, EmptyIdsSkipTheirServicesWithTheirLines) {
  // Built before the rig so that it catches the lines of the start, and destroyed after it.
  LogCapture log;
  StartRig rig;
  rig.hub.hasSaveFile = false;
  rig.start();
  EXPECT_EQ(rig.order, (std::vector<std::string>{"audio", "addin"}));
  EXPECT_TRUE(log.has("ALERT: FW_MAIN ( facebook app ID empty, facebook.publishInstall will not occurr)"));
  EXPECT_TRUE(log.has("ALERT: FW_MAIN ( gameThrive_AppID empty, GameThrive will not init)"));
  EXPECT_TRUE(log.has("ALERT: FW_MAIN ( Game Analytics data missing, FW_GA_Analytics will not init)"));
  EXPECT_TRUE(log.has("ALERT: FW_MAIN ( SSA_APP_KEY missing, FW_SSA will not init)"));
  EXPECT_TRUE(log.has("SAVE FILE IS EXIST NOT EXIST"));
  EXPECT_FALSE(rig.hub.GT || rig.hub.analytics || rig.hub.SSA || rig.hub.videoRewards);
  // The flag turns true during the start although no file was found, while firstTimeUser is still
  // 0 at this point; the Start event is what sets it to 1.
  EXPECT_TRUE(rig.hub.hasSaveFile);
  EXPECT_EQ(rig.hub.saveFile.firstTimeUser, 0);
  EXPECT_EQ(rig.startedScene, "scene_menu");
  EXPECT_EQ(rig.addIn->calls, std::vector<std::string>{"google none none"});
  // The mobile tracking call comes later, from a timer, so the list above still held one entry.
  // The empty advertiser id and key leave three spaces in a row in its text.
  rig.run(500);
  // Without analytics the install tracking names the device.
  EXPECT_EQ(rig.addIn->calls.back(), "mat   " + rig.hub.constants.DeviceType + "dev");
}

TEST(FrameworkStart, ServicesInTheirOrder) {
  StartRig rig("Android", true);
  rig.start();
  EXPECT_EQ(rig.order, (std::vector<std::string>{"facebook 123", "push", "analytics", "audio", "addin", "ssa"}));
  // The SSA factory returned a null pointer here, and videoRewards is still filled once the key is
  // present.
  EXPECT_TRUE(rig.hub.videoRewards.has_value());
  rig.run(500);
  // With analytics present the user id comes from there, in place of the device text used by the
  // start without keys.
  EXPECT_EQ(rig.addIn->calls.back(), "mat 9 ck ga-user");
}

TEST(FrameworkStart, PlaceholderAddIn) {
  auto p = FW_Main::placeholderAddIn();
  EXPECT_TRUE(p->isInstagramInstalled());
  struct Case { AddInResult r; const char* error; };
  // The first eleven rows leave out one argument each, and the last five are complete calls, one
  // for each method. One text column serves both checks, because an empty text means the call must
  // report ok.
  const Case cases[] = {
      {p->postToInstagram(std::nullopt, "c"), "Instagram image name must not be nil"},
      {p->postToInstagram("i", std::nullopt), "Instagram caption must not be nil"},
      {p->initSuperSonic(std::nullopt, "u", [](const AddInEvent&) {}), "SSA key must not be nil"},
      {p->initSuperSonic("k", std::nullopt, [](const AddInEvent&) {}), "SSA unique userid must not be nil"},
      {p->initSuperSonic("k", "u", nullptr), "SSA listener must not be nil"},
      {p->audio_volume(std::nullopt), "Must pass in a float to audio_volume"},
      {p->initMobileAppTracking(std::nullopt, "k", "u"), "MobileAppTracking MAT_advertiser_id must not be nil"},
      {p->initMobileAppTracking("a", std::nullopt, "u"), "MobileAppTracking MAT_conversion_key must not be nil"},
      {p->initMobileAppTracking("a", "k", std::nullopt), "MobileAppTracking GA_UserID must not be nil"},
      {p->initGoogleInstallTracking(std::nullopt, "l"), "GoogleInstallTracking ConversionID must not be nil"},
      {p->initGoogleInstallTracking("c", std::nullopt), "GoogleInstallTracking Label must not be nil"},
      {p->postToInstagram("i", "c"), ""},
      {p->initSuperSonic("k", "u", [](const AddInEvent&) {}), ""},
      {p->audio_volume(0.5), ""},
      {p->initMobileAppTracking("a", "k", "u"), ""},
      {p->initGoogleInstallTracking("c", "l"), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.r.ok, std::string(c.error).empty()) << c.error;
    EXPECT_EQ(c.r.error, c.error);
  }
}

TEST(Lifecycle, FirstStartOfANewInstall) {
  StartRig rig;
  rig.start();
  rig.hub.saveFile.lastChar = "ZOV I DIVEVID";  // not selectable: the repair replaces it
  rig.event(engine::LifecycleEvent::Start);
  EXPECT_EQ(rig.hub.saveFile.firstTimeUser, 1);
  // One day counted from the clock's present time: 86400 seconds.
  EXPECT_EQ(rig.hub.saveFile.unlockSSATime, rig.clock.epochSeconds() + 86400);
  EXPECT_NE(rig.hub.saveFile.lastChar, "ZOV I DIVEVID");
  // The repair unlocks this fighter's move even though the fighter cannot be selected.
  EXPECT_TRUE(rig.hub.saveFile.charProgressData["ZOV I DIVEVID"].unlockSpecialMove);
  EXPECT_EQ(rig.hub.settingsRequests(), 1);
  EXPECT_EQ(rig.notifications->cancels, 1);
  EXPECT_EQ(rig.hub.Hide_Stuff, 1);  // no answer yet: the gate stays closed
  EXPECT_TRUE(std::find(rig.addIn->calls.begin(), rig.addIn->calls.end(), "audio_init") == rig.addIn->calls.end());
  // The exact list shows that the volume was set and that no play call followed it.
  EXPECT_EQ(rig.audio->calls, std::vector<std::string>{"volume 0.1"});
}

TEST(Lifecycle, SuspendSchedulesAndWritesExitWritesRemindersOnIOSOnly) {
  struct Case { const char* platform; size_t remindersAfterExit; };
  // Suspend sets five reminders on both platforms and Resume takes them away, so the count after
  // Exit tells what Exit itself added: none on Android, five on iPhone OS.
  for (auto c : {Case{"Android", 0}, Case{"iPhone OS", 5}}) {
    SCOPED_TRACE(c.platform);
    StartRig rig(c.platform);
    rig.start();
    rig.event(engine::LifecycleEvent::Start);
    rig.hub.saveFile.coins = 4242;
    rig.event(engine::LifecycleEvent::Suspend);
    EXPECT_EQ(rig.notifications->pending.size(), 5u);
    EXPECT_EQ(rig.audio->calls.back(), "stop");
    // The suspend wrote the record: a fresh start reads it back.
    SavedRecord back = buildDefaultRecord(rig.hub.platform.roster);
    rig.hub.save->loadGame(back);
    EXPECT_EQ(back.coins, 4242);

    rig.event(engine::LifecycleEvent::Resume);
    EXPECT_TRUE(rig.notifications->pending.empty());
    // An amount different from the one before the suspend tells the two writes apart: 5151 can
    // only have been stored by the exit.
    rig.hub.saveFile.coins = 5151;
    rig.event(engine::LifecycleEvent::Exit);
    EXPECT_EQ(rig.notifications->pending.size(), c.remindersAfterExit);
    rig.hub.save->loadGame(back);
    EXPECT_EQ(back.coins, 5151);
  }
}

TEST(Lifecycle, ResumeAsksForSettingsOnceADay) {
  // The manual clock starts on 2026-01-05 12:00 UTC.
  struct Case { const char* marker; int64_t advanceHours; int requests; };
  const Case cases[] = {
      {"", 0, 1},       // never asked on a resume
      {"05", 0, 0},     // already asked today
      {"04", 0, 1},     // yesterday's marker
      {"05", 24, 1},    // the next day
      {"05", 31 * 24, 1},  // 2026-02-05: same day of a later month does not ask
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.marker) + " +" + std::to_string(c.advanceHours) + "h");
    StartRig rig;
    rig.start();
    rig.hub.saveFile.lastDaySettingLoaded.day = c.marker;
    // The product is taken in 64 bits because advanceHours is int64_t: 31 days are 744 hours, or
    // 2678400000 ms, which is more than a 32-bit int can hold.
    rig.clock.advance(c.advanceHours * 3600 * 1000);
    // Requests are counted from here, so whatever the start asked for does not enter the
    // comparison.
    int before = rig.hub.settingsRequests();
    rig.event(engine::LifecycleEvent::Suspend);
    rig.event(engine::LifecycleEvent::Resume);
    // The marker holds only the day of the month. Going 31 days on from 5 January gives 5
    // February, whose text is "05" again, so that resume asks for nothing.
    int expected = c.advanceHours == 31 * 24 ? 0 : c.requests;
    EXPECT_EQ(rig.hub.settingsRequests() - before, expected);
    EXPECT_EQ(rig.hub.saveFile.lastDaySettingLoaded.day, rig.clock.dayOfMonthText());
    // A second resume the same day never asks again.
    rig.event(engine::LifecycleEvent::Suspend);
    rig.event(engine::LifecycleEvent::Resume);
    EXPECT_EQ(rig.hub.settingsRequests() - before, expected);
  }
}

TEST(Lifecycle, ResumeAfterAnOpenGateStartsTheNativeMusic) {
  StartRig rig;
  rig.start();
  rig.event(engine::LifecycleEvent::Start);
  rig.hub.currentLiveVersion = FW_Constants::VERSION;  // as after an answer that opened the gate
  rig.hub.Hide_Stuff = 0;
  rig.event(engine::LifecycleEvent::Suspend);
  rig.event(engine::LifecycleEvent::Resume);
  // The native audio is set up on this resume. On a first start, with Hide_Stuff still at 1, the
  // same call is held back.
  EXPECT_NE(std::find(rig.addIn->calls.begin(), rig.addIn->calls.end(), "audio_init"), rig.addIn->calls.end());
}

TEST(Lifecycle, SnapChatCallback) {
  StartRig rig;
  rig.start();
  // A start without keys makes no analytics, so the fake is put back by hand to receive the event
  // of the second callback. The failed one must leave no event.
  rig.hub.analytics = rig.analytics;
  rig.hub.snapChatCallback({"snapFailed", "x"});
  EXPECT_FALSE(rig.hub.isSnapChatShare);
  rig.hub.snapChatCallback({"snapSent", "ok"});
  EXPECT_TRUE(rig.hub.isSnapChatShare);
  EXPECT_EQ(rig.analytics->events, std::vector<std::string>{"design:SnapChat:SnapSent|none"});
}

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_LoadSetting.h"
#include "online/api_types.h"

TEST(Lifecycle, SnapchatIsSetUpOnceWhenTheGateOpensWithTheSwitchOn) {
  StartRig rig("iPhone OS");
  rig.start();
  // nlohmann reads a braced list of pairs that begin with a string as an object, so this builds
  // one setting with its text and its number.
  auto entry = [](const char* s, int n) { return nlohmann::json{{"action_str", s}, {"action_int", n}}; };
  // Both answers have the Snapchat switch on and differ only in the live version, so it is the
  // version that opens the gate.
  nlohmann::json closed = {{"APP:LiveAppVersion", entry("1.0", 0)}, {"APP:SNAPCHAT_ON", entry("", 1)}};
  nlohmann::json open = {{"APP:LiveAppVersion", entry("1.1", 0)}, {"APP:SNAPCHAT_ON", entry("", 1)}};
  auto count = [&] { return std::count(rig.addIn->calls.begin(), rig.addIn->calls.end(), "initSnapChat"); };
  FW_LoadSetting::apply(rig.hub, online::ApiAnswer(closed));
  EXPECT_EQ(count(), 0);
  FW_LoadSetting::apply(rig.hub, online::ApiAnswer(open));
  EXPECT_EQ(count(), 1);
  // Applying the same answer again must not set Snapchat up a second time, so the count stays at
  // 1.
  FW_LoadSetting::apply(rig.hub, online::ApiAnswer(open));
  EXPECT_EQ(count(), 1);
}
