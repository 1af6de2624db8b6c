#pragma once
// The framework start: wires the services onto the hub in their order, puts placeholders in
// place of a missing native add-in, creates the save service and the live record, and
// answers the application lifecycle (start, suspend, resume, exit).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Services.h"
#include "engine/system/lifecycle.h"

class FW_Globals;

namespace FW_Main {

inline constexpr const char* SAVE_FILE_NAME = "themainstate.json";

struct InitOptions {
  std::string launchArgs;
  std::optional<SavedRecord> saveFile;  // the default record
  bool usingComposer = false;
  std::string appType = "games";
  std::string orientation = "portrait";
  // A scene name, or an operation to run in place of a scene.
  std::variant<std::string, std::function<void()>> afterSplashScene =
      std::function<void()>([] { engineLogLine("Nothing added to aftersplash screen"); });

  static void engineLogLine(const std::string& text);
};

// How the framework start reaches the services and the platform; an empty entry skips it.
struct StartServices {
  std::function<void(const std::string& fbAppId)> facebookInstallPing;
  std::function<std::shared_ptr<PushService>(FW_Globals&)> makePush;            // FW_GameThrive.init
  std::function<std::shared_ptr<AnalyticsService>(FW_Globals&)> makeAnalytics;  // FW_GA_Analytics.init
  std::function<std::shared_ptr<HubAudio>(FW_Globals&)> makeAudio;              // FW_Audio.init
  std::function<std::shared_ptr<NativeAddIn>()> loadAddIn;                      // null: missing
  std::function<std::shared_ptr<RewardedVideoService>(FW_Globals&)> makeSSA;    // FW_SSA
  std::string documentsFolder;
  std::shared_ptr<SaveStorage> storage;
  // The start scene: handed its values, then shown.
  std::function<void(const InitOptions&)> gotoStartScene;
  std::function<void(std::function<void(engine::LifecycleEvent)>)> addLifecycleListener;
};

void initFW(FW_Globals& hub, InitOptions options, StartServices services);

// The lifecycle listener.
void onLifecycle(FW_Globals& hub, engine::LifecycleEvent event);

// The add-in's stand-ins when the platform side is missing.
std::shared_ptr<NativeAddIn> placeholderAddIn();

// The add-in's Snapchat listener: a sent snap marks the share done.
void snapChatCallback(FW_Globals& hub, const AddInEvent& event);

// Sets the Snapchat sharing up once, when the gate is open and the switch on.
void setUpSnapChat(FW_Globals& hub);

}  // namespace FW_Main
