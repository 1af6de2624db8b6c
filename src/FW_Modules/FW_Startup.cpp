#include "FW_Modules/FW_Startup.h"

#include <functional>
#include <memory>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Main.h"
#include "FW_Modules/FW_OutsideServices.h"
#include "FW_Modules/FW_Reminders.h"
#include "FW_Modules/FW_RosterFacts.h"
#include "FW_Modules/sponsored_levels.h"
#include "FW_UIContext.h"
#include "config.h"
#include "engine/app/runtime.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/replay_http.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/services.h"
#include "engine/system/device.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "engine/system/lifecycle.h"
#include "engine/system/notifications.h"
#include "engine/system/settings.h"
#include "fight/scene_game.h"
#include "menus/scene_menu.h"
#include "online/api_connection.h"
#include "online/api_wiring.h"
#include "overlay_alert.h"
#include "scene_start.h"

namespace FW_Startup {
namespace {

const engine::TaggedLog kLog("main");

// The device's reminders as the hub schedules them.
class DeviceReminders final : public LocalNotifications {
 public:
  explicit DeviceReminders(std::shared_ptr<engine::Notifications> n) : n_(std::move(n)) {}
  void schedule(const ReminderNotification& r) override {
    n_->schedule(r.fireEpochSeconds, r.alert, r.badge, {{"gift", r.gift}});
  }
  void cancelAll() override { n_->cancelAll(); }

 private:
  std::shared_ptr<engine::Notifications> n_;
};

// Files the save service reaches through the platform layer.
class PlatformSaveStorage final : public SaveStorage {
 public:
  std::optional<std::string> read(const std::string& path) override { return engine::Files::read(path); }
  bool write(const std::string& path, const std::string& data) override { return engine::Files::write(path, data); }
  bool remove(const std::string& path) override { return engine::Files::remove(path); }
  bool exists(const std::string& path) override { return engine::Files::exists(path); }
};

FW_Reminders::IncomingNotification incoming(const engine::NotificationEvent& e) {
  FW_Reminders::IncomingNotification n;
  n.hasCustom = e.hasCustom;
  if (auto it = e.custom.find("gift"); it != e.custom.end()) n.gift = it->second;
  return n;
}

// Everything the game owns for the run, in build order, so it goes down in reverse.
// The hub is declared first so it goes last: the client's callbacks write into its record.
struct Game {
  FW_Globals hub;
  std::shared_ptr<engine::net::HttpClient> http;  // kept alive as long as the client using it
  std::unique_ptr<online::api_connection> api;
};

// Runs the start-up's steps, each leaving a debug-level time mark in the log.
class Steps {
 public:
  template <class F, class... Args>
  decltype(auto) operator()(const char* name, F&& step, Args&&... args) {
    const Mark mark{name, clock_, clock_.nowMs()};
    return std::invoke(std::forward<F>(step), std::forward<Args>(args)...);
  }

 private:
  struct Mark {
    const char* name;
    const engine::Clock& clock;
    int64_t start;
    ~Mark() { kLog.debug("step", name, "took", clock.nowMs() - start, "ms, done at", clock.nowMs(), "ms"); }
  };
  engine::RealClock clock_;  // how long the real machine took: the game's clock stands still here
};

// Makes the runtime's service in `slot` when nothing has filled it (a test or a real SDK may
// have), and steps it once a frame among the runtime's service hooks while it lasts.
template <class Service, class Make, class Step>
void provideService(engine::app::Runtime& rt, std::shared_ptr<Service>& slot, Make make, Step step) {
  if (slot) return;
  slot = make();
  rt.addServiceHook([service = std::weak_ptr<Service>(slot), step] {
    if (auto s = service.lock()) step(*s);
  });
}

// ---- the steps, in start-up order -------------------------------------------------------

// The settings (the built-in defaults when the program gave none) and the log level.
void readSettings(engine::app::Runtime& rt) {
  if (!rt.settings) rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  if (rt.settings->get("LOG_LEVEL") == "debug") engine::setDebugLogging(true);
}

// 1. The screen never dims while the game runs; every finger counts.
void prepareDevice(engine::app::Runtime& rt) {
  rt.device().setStatusBarHidden(true);
  rt.device().setIdleTimer(false);
  rt.device().setMultitouch(true);
}

// 2. The modules the rest needs: constants, roster, web API client.
FW_Constants::BuildSettings buildSettings(const engine::Settings& settings) {
  FW_Constants::BuildSettings b;
  for (const auto& [key, member] : FW_Constants::buildSettingKeys()) b.*member = settings.get(key);
  return b;
}

void evaluateConstants(engine::app::Runtime& rt, FW_Globals& hub) {
  const auto& info = rt.device().info();
  FW_Constants::ScreenFacts screen;
  screen.contentWidth = config::landscapeWidth();
  screen.contentHeight = config::landscapeHeight();
  const auto& m = rt.stage().metrics();
  screen.leftX = m.screenLeftX;
  screen.topY = m.screenTopY;
  screen.width = m.screenWidth > 0 ? m.screenWidth : screen.contentWidth;
  screen.height = m.screenHeight > 0 ? m.screenHeight : screen.contentHeight;
  hub.constants = FW_Constants::evaluate({info.platformName, info.model, info.deviceId, info.environment}, screen,
                                         buildSettings(*rt.settings));
}

void connectPlatform(engine::app::Runtime& rt, FW_Globals& hub) {
  hub.platform.runtime = &rt;
  hub.platform.clock = &rt.clock();
  hub.platform.timers = &rt.timers();
  hub.platform.random = &rt.random().game;
  hub.platform.cosmeticRandom = &rt.random().cosmetic;
  hub.platform.currentScene = [&rt] { return rt.scenes().currentName(); };
  hub.platform.vibrate = [&rt] { rt.device().vibrate(); };
  hub.platform.roster = loadRosterFacts(rt.random().game);
}

// The native dialogs: alerts, the activity indicator and the stand-in screens.
void startDialogs(engine::app::Runtime& rt) {
  provideService(
      rt, rt.dialogs,
      [&rt] {
        auto d = std::make_shared<engine::Dialogs>(rt.clock());
        d->attach(rt.stage(), rt.touch());
        return d;
      },
      [](engine::Dialogs& d) { d.update(); });
}

void startWebClient(engine::app::Runtime& rt, Game& game) {
  provideService(
      rt, rt.http,
      [&rt] {
        // Headless runs see each answer a fixed virtual time after asking, so they replay exactly.
        return std::shared_ptr<engine::net::HttpClient>(engine::net::makeHttpClient(rt.options().headless, rt.clock()));
      },
      [](engine::net::HttpClient& h) { h.poll(); });
  game.http = rt.http;
  game.api = std::make_unique<online::api_connection>(online::apiEnvironmentFor(game.hub, *game.http));
  game.hub.platform.api = game.api.get();
}

// The sound device (none in headless runs, which replay without sound).
void startSound(engine::app::Runtime& rt, FW_Globals& hub) {
  provideService(
      rt, rt.audio,
      [&rt] {
        const std::string resources = rt.files().folder(engine::Folder::Resources).string();
        return rt.options().headless || rt.options().noAudio ? engine::audio::AudioEngine::openSilent(rt.clock(), resources)
                                                             : engine::audio::AudioEngine::openDevice(rt.clock(), resources);
      },
      [](engine::audio::AudioEngine& a) { a.update(); });
  hub.platform.setAudioSessionMixing = [a = std::weak_ptr<engine::audio::AudioEngine>(rt.audio)] {
    if (auto p = a.lock()) p->setMixMode("ambient");
  };
}

// The outside services' stand-ins (a real SDK may have filled the slot already).
void startOutsideServices(engine::app::Runtime& rt) {
  provideService(
      rt, rt.services,
      [&rt] {
        engine::services::ServicesOptions so;
        so.documentsDir = rt.files().folder(engine::Folder::Documents).string();
        so.addIn = !rt.options().noAddin;
        so.video = !rt.options().noVideo;
        so.acceptGameCentre = rt.options().acceptGamecentre;
        so.seed = rt.options().seed.value_or(1);
        return std::make_shared<engine::services::Services>(rt.clock(), so);
      },
      [](engine::services::Services& s) { s.update(); });
  const auto& outside = rt.services;
  if (auto standIn = std::dynamic_pointer_cast<engine::services::StandInAddIn>(outside->addIn))
    standIn->setScreen([dialogs = rt.dialogs](const std::string& title, int64_t ms) { dialogs->showStandInScreen(title, ms); });
  // Analytics counts frames on the frame event, not among the service hooks.
  if (outside->analytics)
    rt.frameEvents().add([a = std::weak_ptr<engine::services::Analytics>(outside->analytics)] {
      if (auto p = a.lock()) p->frame();
    });
}

// 3. The hub's start values (the rest start as the hub's own defaults).
void setStartValues(engine::app::Runtime& rt, FW_Globals& hub) {
  for (auto name : {FW_Constants::DEFAULT_FONT, FW_Constants::FONT_AGENCY_BOLD, FW_Constants::FONT_HEADER})
    rt.stage().fonts()->alias(std::string(name), engine::display::FontLibrary::kBold);
  for (auto name : {FW_Constants::FONT_AGENCY_REG, FW_Constants::FONT_TEXT})
    rt.stage().fonts()->alias(std::string(name), engine::display::FontLibrary::kRegular);
  // The native alert, through the wrapper that gives a missing listener an empty one.
  hub.nativeAlert = [dialogs = rt.dialogs](const std::string& title, const std::string& message,
                                           const std::vector<std::string>& buttons, std::function<void(int)> listener) {
    if (!listener) listener = [](int) {};
    dialogs->showAlert(title, message, buttons, [listener](const engine::AlertEvent& e) {
      if (e.action == "clicked") listener(e.index);
    });
  };
  // The game's own modal alert.
  installShowAlert(hub, FW_UIContext::of(rt, hub));
  hub.socialShareURL = hub.constants.build.DEFAULT_LINK;
}

// 4. The sponsored images.
void startSponsoredImages(engine::app::Runtime& rt, Game& game) {
  sponsored_levels::start(game.hub, game.http.get(), rt.files(), game.hub.constants.build.API_URL);
}

// 8. Notifications: the listener, then the launch notification through the same listener.
void startNotifications(engine::app::Runtime& rt, FW_Globals& hub) {
  provideService(
      rt, rt.notifications,
      [&rt] {
        return std::make_shared<engine::Notifications>(rt.clock(), rt.files().folder(engine::Folder::Documents).string());
      },
      [](engine::Notifications& n) { n.update(); });
  if (!rt.options().notification.empty()) rt.notifications->setLaunchGift(rt.options().notification);
  hub.platform.notifications = std::make_shared<DeviceReminders>(rt.notifications);
  rt.notifications->setListener(
      hub.lifetime().guard([&hub](const engine::NotificationEvent& e) { FW_Reminders::onNotification(hub, incoming(e)); }));
  if (const auto& launchNote = rt.notifications->launchNotification())
    FW_Reminders::onNotification(hub, incoming(*launchNote));
}

// The scenes the start goes through; splash holds the start scene's values, handed over by
// the framework start before it goes there.
void registerScenes(engine::app::Runtime& rt, FW_Globals& hub, std::shared_ptr<FW_Main::InitOptions> splash) {
  rt.scenes().registerScene(FW_Splash::kName, [&rt, splash] {
    auto s = std::make_unique<FW_Splash>([&rt](const std::string& name) { rt.scenes().gotoScene(name); });
    s->setParams(splash->afterSplashScene, splash->appType, splash->orientation);
    return s;
  });
  rt.scenes().registerScene(menus::scene_menu::kName,
                            [&hub, &rt] { return std::make_unique<menus::scene_menu>(hub, FW_UIContext::of(rt, hub)); });
  rt.scenes().registerScene(fight::scene_game::kName, [&hub, &rt] { return std::make_unique<fight::scene_game>(rt, hub); });
}

// 10. The framework start, which leaves for the start scene and on to the menu.
void startFramework(engine::app::Runtime& rt, FW_Globals& hub, SavedRecord defaults,
                    std::shared_ptr<FW_Main::InitOptions> splash) {
  FW_Main::InitOptions options;
  options.launchArgs = "";
  options.saveFile = std::move(defaults);
  options.usingComposer = true;
  options.appType = "games";
  options.orientation = "landscape";
  options.afterSplashScene = std::string("scene_menu");

  const auto& outside = rt.services;
  FW_Main::StartServices services;
  services.facebookInstallPing = [outside](const std::string& id) {
    if (outside->social) outside->social->publishInstall(id);
  };
  services.makePush = [outside](FW_Globals& h) { return FW_GameThrive::init(h, outside->push); };
  services.makeAnalytics = [outside](FW_Globals& h) { return FW_GA_Analytics::init(h, outside->analytics); };
  services.loadAddIn = [outside] { return FW_AddIn::wrap(outside->addIn); };
  services.makeSSA = [](FW_Globals& h) { return FW_SSA::load(h); };
  services.makeAudio = [sound = rt.audio](FW_Globals& h) { return std::shared_ptr<HubAudio>(FW_Audio::init(h, sound)); };
  services.documentsFolder = rt.files().folder(engine::Folder::Documents).string();
  services.storage = std::make_shared<PlatformSaveStorage>();
  services.gotoStartScene = [&rt, splash](const FW_Main::InitOptions& o) {
    *splash = o;
    rt.scenes().gotoScene(FW_Splash::kName);
  };
  services.addLifecycleListener = [&rt](std::function<void(engine::LifecycleEvent)> fn) { rt.lifecycle().add(std::move(fn)); };
  FW_Main::initFW(hub, std::move(options), std::move(services));
}

// The game ends with the exit event, once the framework has handled it: a fight still on
// goes first, since everything of it reaches the hub.
void endWithExit(engine::app::Runtime& rt, std::shared_ptr<std::unique_ptr<Game>> holder) {
  rt.lifecycle().add([holder, &rt](engine::LifecycleEvent e) {
    if (e != engine::LifecycleEvent::Exit) return;
    // The scenes go down after the hub: what they built on it goes first.
    if (auto* menu = dynamic_cast<menus::scene_menu*>(rt.scenes().find(menus::scene_menu::kName))) menu->releaseHub();
    if (auto* fight = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName))) fight->tearDown();
    holder->reset();
  });
}

}  // namespace

FW_Globals* launch(engine::app::Runtime& rt) {
  auto holder = std::make_shared<std::unique_ptr<Game>>(std::make_unique<Game>());
  Game& game = **holder;
  FW_Globals& hub = game.hub;
  auto splash = std::make_shared<FW_Main::InitOptions>();
  Steps step;
  step("settings", readSettings, rt);
  step("device", prepareDevice, rt);                                                 // 1.
  step("constants", evaluateConstants, rt, hub);                                     // 2.
  step("platform", connectPlatform, rt, hub);
  step("dialogs", startDialogs, rt);
  step("web API client", startWebClient, rt, game);
  step("sound", startSound, rt, hub);
  step("outside services", startOutsideServices, rt);
  step("start values", setStartValues, rt, hub);                                     // 3.
  step("sponsored images", startSponsoredImages, rt, game);                          // 4.
  SavedRecord defaults = step("default record", buildDefaultRecord, hub.platform.roster);  // 6.
  step("notifications", startNotifications, rt, hub);                               // 8.
  step("old reminders", &FW_Globals::ResetPlayGameRemindLocalNotification, hub);     // 9.
  step("scenes", registerScenes, rt, hub, splash);
  step("framework", startFramework, rt, hub, std::move(defaults), splash);           // 10.
  step("exit", endWithExit, rt, holder);
  return &hub;
}

}  // namespace FW_Startup
