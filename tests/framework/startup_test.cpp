/*
 * Launches the whole framework on a headless runtime with a manual clock and looks at the result
 * from outside: hub, device, notifications, log lines and files in the documents folder.
 * FW_Startup::launch wires the services and opens the menu scene, but the start event waits for
 * the first tick, so the tests tick by hand before checking its effects. Time moves with those
 * ticks, which makes long periods cheap to run through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/device.h"
#include "engine/system/lifecycle.h"
#include "engine/system/settings.h"
#include "engine/system/notifications.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
// A headless runtime on the manual clock with the default settings (offline, stand-in ids).
std::unique_ptr<engine::app::Runtime> offlineRuntime(const fs::path& docs) {
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  auto rt = std::make_unique<engine::app::Runtime>(o, true);
  // The settings must be in place before launch, whose first step is the settings.
  rt->settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  return rt;
}
}  // namespace

TEST(StartUp, WiresTheServicesAndAnswersTheLifecycle) {
  fs::path docs = testsupport::freshDir();
  auto runtime = offlineRuntime(docs);
  engine::app::Runtime& rt = *runtime;
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(rt.scenes().currentName(), "scene_menu");
  EXPECT_TRUE(rt.device().statusBarHidden());
  EXPECT_FALSE(rt.device().idleTimer());
  EXPECT_TRUE(rt.device().multitouch());
  // The stand-in ids are set, so every service is wired.
  EXPECT_TRUE(hub->GT && hub->analytics && hub->audio && hub->FWAddINS && hub->SSA && hub->save);
  EXPECT_TRUE(hub->videoRewards.has_value());
  EXPECT_TRUE(hub->showAlert);
  EXPECT_EQ(hub->socialShareURL, hub->constants.build.DEFAULT_LINK);
  // The save record has one progress entry for each character of the platform's roster.
  EXPECT_EQ(hub->saveFile.charProgressData.size(), hub->platform.roster.characterIDS.size());

  for (int i = 0; i < 5; ++i) rt.tick();  // the start event comes with the first tick
  EXPECT_EQ(hub->saveFile.firstTimeUser, 1);
  EXPECT_EQ(hub->settingsRequests(), 1);
  // No reminder is pending while the game is running; leaving it is what schedules them.
  EXPECT_TRUE(rt.notifications->scheduled().empty());

  // Suspend does two things checked here: it schedules five reminders, the first with a gift, and
  // it writes the save record.
  rt.lifecycle().dispatch(engine::LifecycleEvent::Suspend);
  auto pending = rt.notifications->scheduled();
  ASSERT_EQ(pending.size(), 5u);
  EXPECT_EQ(pending[0].custom.at("gift"), "weapon1");
  EXPECT_EQ(pending[0].alert, hub->saveFile.lastChar + " just sent you a FREE gift! 🚀🙈");
  EXPECT_TRUE(fs::exists(docs / "themainstate.json"));  // the suspend wrote the record

  // Coming back withdraws the reminders, since the player no longer needs calling.
  rt.lifecycle().dispatch(engine::LifecycleEvent::Resume);
  EXPECT_TRUE(rt.notifications->scheduled().empty());
  // The request is followed by a tick before the runtime is expected to have stopped.
  rt.requestExit();
  rt.tick();
  EXPECT_FALSE(rt.running());
}

TEST(StartUp, EachStepLeavesATimeMarkAtDebugLevelOnly) {
  for (const char* level : {"", "debug"}) {
    SCOPED_TRACE(std::string("LOG_LEVEL ") + level);
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = testsupport::freshDir().string();
    o.resources = testsupport::resources().string();
    engine::app::Runtime rt(o, true);
    rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt.settings->set("LOG_LEVEL", level);
    std::vector<std::string> steps;
    {
      // The capture lives only in this block, so the step names are copied out before it goes.
      testsupport::LogCapture log;
      ASSERT_NE(FW_Startup::launch(rt), nullptr);
      const std::string mark = "main: step ";
      for (const auto& l : log.lines) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (l.rfind(mark, 0) != 0) continue;
        const auto took = l.find(" took ");
        ASSERT_NE(took, std::string::npos) << l;
        EXPECT_NE(l.find(" ms, done at "), std::string::npos) << l;
        // From a line starting "main: step device took" this keeps "device", the text between the
        // mark and " took ".
        steps.push_back(l.substr(mark.size(), took - mark.size()));
      }
    }
    // The debug switch is global to the process. Without this reset the second run would leave it
    // on for later tests.
    engine::setDebugLogging(false);
    if (*level == 0) {
      EXPECT_TRUE(steps.empty()) << "no marks without the debug level";
      continue;
    }
    // The start-up order: the framework start comes after everything it relies on.
    EXPECT_EQ(steps, (std::vector<std::string>{"settings", "device", "constants", "platform", "dialogs",
                                               "web API client", "sound", "outside services", "start values",
                                               "sponsored images", "default record", "notifications",
                                               "old reminders", "scenes", "framework",
                                               "exit"}));
    EXPECT_EQ(rt.scenes().currentName(), "scene_menu");
  }
}

TEST(StartUp, FrameRateEventIsTheRateTheGameRan) {
  // The manual clock runs 30 frames a second: the first 120 s window must say 30, not a
  // figure from frames counted twice.
  fs::path docs = testsupport::freshDir();
  auto rt = offlineRuntime(docs);
  ASSERT_NE(FW_Startup::launch(*rt), nullptr);
  // 125 seconds at 30 frames make 3750 ticks, enough to close the first 120 s window but far from
  // closing a second.
  for (int i = 0; i < 125 * engine::app::kFramesPerSecond; ++i) rt->tick();
  std::ifstream in(docs / "analytics.jsonl");
  std::vector<double> rates;
  // The analytics file holds one JSON object per line, so each line is parsed alone.
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j["category"] == "fps") rates.push_back(j["average"].get<double>());
  }
  // One closed window gives one event. This must be asserted before rates[0] is read.
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_DOUBLE_EQ(rates[0], 30.0);
}
