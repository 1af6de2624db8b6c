#include "engine/services/install.h"

#include <functional>

#include "engine/app/runtime.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/net/replay_http.h"
#include "engine/services/services.h"
#include "engine/system/device.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "engine/system/notifications.h"
#include "engine/system/settings.h"

namespace engine::services {

void installPlatformServices(app::Runtime& rt) {
  const auto& o = rt.options();
  const std::string documents = rt.files().folder(Folder::Documents).string();
  const std::string resources = rt.files().folder(Folder::Resources).string();

  if (!rt.settings) rt.settings = std::make_shared<Settings>(Settings::load(o.settings));
  // Headless runs never touch a sound device: a replay must not depend on one.
  rt.audio = o.noAudio || o.headless ? audio::AudioEngine::openSilent(rt.clock(), resources)
                                     : audio::AudioEngine::openDevice(rt.clock(), resources);
  // Headless runs see each answer a fixed virtual time after asking, so they replay exactly.
  rt.http = std::shared_ptr<net::HttpClient>(net::makeHttpClient(o.headless, rt.clock()));

  rt.notifications = std::make_shared<Notifications>(rt.clock(), documents);
  if (!o.notification.empty()) rt.notifications->setLaunchGift(o.notification);

  // Only a windowed run hands addresses to the desktop's browser.
  rt.dialogs = std::make_shared<Dialogs>(rt.clock(), !o.headless);
  rt.dialogs->attach(rt.stage(), rt.touch());

  ServicesOptions so;
  so.documentsDir = documents;
  so.addIn = !o.noAddin;
  so.video = !o.noVideo;
  so.acceptGameCentre = o.acceptGamecentre;
  // Made-up ids (the analytics user id becomes the local player id) must differ between
  // installs; only headless runs take a fixed seed, so they replay.
  so.seed = o.seed ? *o.seed
                   : o.headless ? 1
                                : uint64_t(rt.clock().epochSeconds()) ^ std::hash<std::string>{}(rt.device().info().deviceId);
  rt.services = std::make_shared<Services>(rt.clock(), so);
  if (auto* addIn = dynamic_cast<StandInAddIn*>(rt.services->addIn.get())) {
    std::weak_ptr<Dialogs> dialogs = rt.dialogs;
    addIn->setScreen([dialogs](const std::string& title, int64_t ms) {
      if (auto d = dialogs.lock()) d->showStandInScreen(title, ms);
    });
  }

  rt.addServiceHook([&rt] {
    if (rt.http) rt.http->poll();
    if (rt.audio) rt.audio->update();
    if (rt.notifications) rt.notifications->update();
    if (rt.services) rt.services->update();
    if (rt.dialogs) rt.dialogs->update();
  });
}

}  // namespace engine::services
