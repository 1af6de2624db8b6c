#include "online/api_wiring.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/app/runtime.h"
#include "engine/system/dialogs.h"

namespace online {

namespace {

// The platform's native dialogs, looked up when needed: they may be installed after the
// client is built, and headless tools may run without them.
engine::Dialogs* nativeDialogs(const FW_Globals& hub) {
  engine::app::Runtime* rt = hub.platform.runtime;
  return rt ? rt->dialogs.get() : nullptr;
}

}  // namespace

ApiEnvironment apiEnvironmentFor(FW_Globals& hub, engine::net::HttpClient& http) {
  ApiEnvironment env(http, *hub.platform.timers, *hub.platform.clock);
  env.apiUrl = hub.constants.build.API_URL;
  env.privateKey = hub.constants.build.API_PRIVATEKEY;
  env.appName = std::string(FW_Constants::APPNAME);
  env.version = FW_Constants::VERSION;
  FW_Globals* h = &hub;
  env.readCallCount = [h] { return h->saveFile.call_count; };
  env.writeCallCount = [h](int64_t n) { h->saveFile.call_count = n; };
  env.writeLastCallTime = [h](int64_t t) { h->saveFile.last_call_time = double(t); };
  env.activityIndicator = [h](bool on) {
    if (engine::Dialogs* d = nativeDialogs(*h)) d->setActivityIndicator(on);
  };
  env.nativeAlert = [h](const std::string& title, const std::string& message, const std::vector<std::string>& buttons) {
    if (engine::Dialogs* d = nativeDialogs(*h)) d->showAlert(title, message, buttons, nullptr);
  };
  return env;
}

}  // namespace online
