#include "FW_Modules/FW_Startup.h"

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
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/services.h"
#include "engine/system/device.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "engine/system/lifecycle.h"
#include "engine/system/notifications.h"
#include "engine/system/settings.h"
#include "online/api_connection.h"
#include "online/api_wiring.h"
#include "overlay_alert.h"
#include "scene_menu_placeholder.h"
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

// Everything the game owns for the run.
// The hub is declared first so it goes last: the client's callbacks write into its record.
struct Game {
  FW_Globals hub;
  std::shared_ptr<engine::net::HttpClient> http;  // kept alive as long as the client using it
  std::unique_ptr<online::api_connection> api;
};

FW_Constants::BuildSettings buildSettings(const engine::Settings& settings) {
  FW_Constants::BuildSettings b;
  for (const auto& [key, member] : FW_Constants::buildSettingKeys()) b.*member = settings.get(key);
  return b;
}

}  // namespace

FW_Globals* launch(engine::app::Runtime& rt) {
  auto holder = std::make_shared<std::unique_ptr<Game>>(std::make_unique<Game>());
  Game& game = **holder;
  FW_Globals& hub = game.hub;

  // 1. The screen never dims while the game runs; every finger counts.
  rt.device().setStatusBarHidden(true);
  rt.device().setIdleTimer(false);
  rt.device().setMultitouch(true);

  // 2. The modules the rest needs: constants, roster, web API client.
  if (!rt.settings) rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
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

  hub.platform.runtime = &rt;
  hub.platform.clock = &rt.clock();
  hub.platform.timers = &rt.timers();
  hub.platform.random = &rt.random().game;
  hub.platform.cosmeticRandom = &rt.random().cosmetic;
  hub.platform.currentScene = [&rt] { return rt.scenes().currentName(); };
  hub.platform.vibrate = [&rt] { rt.device().vibrate(); };
  hub.platform.roster = loadRosterFacts(rt.random().game);

  // The native dialogs: alerts, the activity indicator and the stand-in screens.
  if (!rt.dialogs) {
    rt.dialogs = std::make_shared<engine::Dialogs>(rt.clock());
    rt.dialogs->attach(rt.stage(), rt.touch());
    std::weak_ptr<engine::Dialogs> d = rt.dialogs;
    rt.addServiceHook([d] {
      if (auto p = d.lock()) p->update();
    });
  }
  std::shared_ptr<engine::Dialogs> dialogs = rt.dialogs;

  if (!rt.http) {
    rt.http = std::shared_ptr<engine::net::HttpClient>(engine::net::makeCurlHttpClient());
    std::weak_ptr<engine::net::HttpClient> http = rt.http;
    rt.addServiceHook([http] {
      if (auto h = http.lock()) h->poll();
    });
  }
  game.http = rt.http;
  online::ApiEnvironment env = online::apiEnvironmentFor(hub, *game.http);
  game.api = std::make_unique<online::api_connection>(std::move(env));
  hub.platform.api = game.api.get();

  // The sound device (none in headless runs, which replay without sound).
  if (!rt.audio) {
    const std::string resources = rt.files().folder(engine::Folder::Resources).string();
    rt.audio = rt.options().headless || rt.options().noAudio ? engine::audio::AudioEngine::openSilent(rt.clock(), resources)
                                                             : engine::audio::AudioEngine::openDevice(rt.clock(), resources);
    std::weak_ptr<engine::audio::AudioEngine> a = rt.audio;
    rt.addServiceHook([a] {
      if (auto p = a.lock()) p->update();
    });
  }

  {
    std::weak_ptr<engine::audio::AudioEngine> a = rt.audio;
    hub.platform.setAudioSessionMixing = [a] {
      if (auto p = a.lock()) p->setMixMode("ambient");
    };
  }

  // The outside services' stand-ins (a real SDK may have filled the slot already).
  if (!rt.services) {
    engine::services::ServicesOptions so;
    so.documentsDir = rt.files().folder(engine::Folder::Documents).string();
    so.addIn = !rt.options().noAddin;
    so.video = !rt.options().noVideo;
    so.acceptGameCentre = rt.options().acceptGamecentre;
    so.seed = rt.options().seed.value_or(1);
    rt.services = std::make_shared<engine::services::Services>(rt.clock(), so);
    std::weak_ptr<engine::services::Services> s = rt.services;
    rt.addServiceHook([s] {
      if (auto p = s.lock()) p->update();
    });
  }
  std::shared_ptr<engine::services::Services> outside = rt.services;
  if (auto standIn = std::dynamic_pointer_cast<engine::services::StandInAddIn>(outside->addIn))
    standIn->setScreen([dialogs](const std::string& title, int64_t ms) { dialogs->showStandInScreen(title, ms); });

  // 3. The hub's start values (the rest start as the hub's own defaults).
  for (auto name : {FW_Constants::DEFAULT_FONT, FW_Constants::FONT_AGENCY_BOLD, FW_Constants::FONT_HEADER})
    rt.stage().fonts()->alias(std::string(name), engine::display::FontLibrary::kBold);
  for (auto name : {FW_Constants::FONT_AGENCY_REG, FW_Constants::FONT_TEXT})
    rt.stage().fonts()->alias(std::string(name), engine::display::FontLibrary::kRegular);
  // The native alert, through the wrapper that gives a missing listener an empty one.
  hub.nativeAlert = [dialogs](const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons, std::function<void(int)> listener) {
    if (!listener) listener = [](int) {};
    dialogs->showAlert(title, message, buttons, [listener](const engine::AlertEvent& e) {
      if (e.action == "clicked") listener(e.index);
    });
  };
  // The game's own modal alert.
  installShowAlert(hub, FW_UIContext::of(rt, hub));
  hub.socialShareURL = hub.constants.build.DEFAULT_LINK;

  // 4. The sponsored images.
  sponsored_levels::start(hub, game.http.get(), rt.files(), hub.constants.build.API_URL);

  // 6. The default saved record.
  SavedRecord defaults = buildDefaultRecord(hub.platform.roster);

  // 8. Notifications: the listener, then the launch notification through the same listener.
  if (!rt.notifications) {
    rt.notifications = std::make_shared<engine::Notifications>(rt.clock(), rt.files().folder(engine::Folder::Documents).string());
    std::weak_ptr<engine::Notifications> n = rt.notifications;
    rt.addServiceHook([n] {
      if (auto p = n.lock()) p->update();
    });
  }
  if (!rt.options().notification.empty()) rt.notifications->setLaunchGift(rt.options().notification);
  hub.platform.notifications = std::make_shared<DeviceReminders>(rt.notifications);
  {
    std::weak_ptr<char> alive = hub.watch();
    rt.notifications->setListener([alive, &hub](const engine::NotificationEvent& e) {
      if (!alive.expired()) FW_Reminders::onNotification(hub, incoming(e));
    });
  }
  if (const auto& launchNote = rt.notifications->launchNotification())
    FW_Reminders::onNotification(hub, incoming(*launchNote));

  // 9. No reminder of an earlier run stays pending.
  hub.ResetPlayGameRemindLocalNotification();

  // The scenes the start goes through.
  // The start scene's values, handed over by the framework start before it goes there.
  auto splashParams = std::make_shared<FW_Main::InitOptions>();
  rt.scenes().registerScene(FW_Splash::kName, [&rt, splashParams] {
    auto s = std::make_unique<FW_Splash>([&rt](const std::string& name) { rt.scenes().gotoScene(name); });
    s->setParams(splashParams->afterSplashScene, splashParams->appType, splashParams->orientation);
    return s;
  });
  rt.scenes().registerScene(SceneMenuPlaceholder::kName, [&hub, &rt] {
    auto fonts = rt.stage().fonts();
    auto menu = std::make_unique<SceneMenuPlaceholder>(hub, nullptr);
    SceneMenuPlaceholder* self = menu.get();
    menu->setPresent([self, fonts](const std::vector<std::string>& lines) { self->drawLines(fonts, lines); });
    return menu;
  });

  // 10. The framework start.
  FW_Main::InitOptions options;
  options.launchArgs = "";
  options.saveFile = std::move(defaults);
  options.usingComposer = true;
  options.appType = "games";
  options.orientation = "landscape";
  options.afterSplashScene = std::string("scene_menu");

  FW_Main::StartServices services;
  services.facebookInstallPing = [outside](const std::string& id) {
    if (outside->social) outside->social->publishInstall(id);
  };
  services.makePush = [outside](FW_Globals& h) { return FW_GameThrive::init(h, outside->push); };
  services.makeAnalytics = [outside](FW_Globals& h) { return FW_GA_Analytics::init(h, outside->analytics); };
  services.loadAddIn = [outside] { return FW_AddIn::wrap(outside->addIn); };
  services.makeSSA = [](FW_Globals& h) { return FW_SSA::load(h); };
  {
    std::shared_ptr<engine::audio::AudioEngine> sound = rt.audio;
    services.makeAudio = [sound](FW_Globals& h) { return std::shared_ptr<HubAudio>(FW_Audio::init(h, sound)); };
  }
  services.documentsFolder = rt.files().folder(engine::Folder::Documents).string();
  services.storage = std::make_shared<PlatformSaveStorage>();
  services.gotoStartScene = [&rt, splashParams](const FW_Main::InitOptions& o) {
    *splashParams = o;
    rt.scenes().gotoScene(FW_Splash::kName);
  };
  services.addLifecycleListener = [&rt](std::function<void(engine::LifecycleEvent)> fn) { rt.lifecycle().add(std::move(fn)); };
  FW_Main::initFW(hub, std::move(options), std::move(services));

  // The placeholder menu follows the hub's state.
  {
    std::weak_ptr<char> alive = hub.watch();
    rt.frameEvents().add([alive, &rt] {
      if (alive.expired()) return;
      if (auto* menu = dynamic_cast<SceneMenuPlaceholder*>(rt.scenes().find(SceneMenuPlaceholder::kName)))
        menu->refreshIfChanged();
    });
  }

  // The game ends with the exit event, once the framework has handled it.
  rt.lifecycle().add([holder](engine::LifecycleEvent e) {
    if (e == engine::LifecycleEvent::Exit) holder->reset();
  });
  return &hub;
}

}  // namespace FW_Startup
