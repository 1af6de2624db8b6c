#pragma once
// Recording stand-ins of the services the framework calls, and a hub wired to them.
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Services.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"

struct FakeAudio : HubAudio {
  std::vector<std::string> calls;
  void changeBGMVolume(double level) override { calls.push_back("volume " + std::to_string(level).substr(0, 3)); }
  void playMusic() override { calls.push_back("play"); }
  void stopBGMChannel(int64_t) override { calls.push_back("stop"); }
};

struct FakeNotifications : LocalNotifications {
  std::vector<ReminderNotification> pending;
  int cancels = 0;
  void schedule(const ReminderNotification& n) override { pending.push_back(n); }
  void cancelAll() override {
    ++cancels;
    pending.clear();
  }
};

struct FakeAnalytics : AnalyticsService {
  std::vector<std::string> events;  // "id|area"
  std::optional<std::string> userId = std::string("ga-user");
  void newEvent(const std::string& category, const AnalyticsEvent& e) override {
    events.push_back(category + ":" + e.event_id + "|" + e.area.value_or("<none>"));
  }
  std::optional<std::string> getUserID() override { return userId; }
};

inline RosterFacts testRoster() {
  RosterFacts r;
  r.characterIDS = {"ZORBO", "CAL BLOCKTON", "VOLKARD", "ZOV I DIVEVID"};
  r.CHARACTER_SELECT_LIST = {"ZORBO", "CAL BLOCKTON", "VOLKARD"};
  r.currentCharacter = "ZORBO";
  r.weaponCount = 6;
  return r;
}

// A hub on a manual clock with recording services and a live default record.
struct HubRig {
  engine::ManualClock clock;
  engine::Timers timers{clock};
  engine::Random random{3};
  engine::Random cosmetic{4};
  std::string scene = "scene_menu";
  int vibrations = 0;
  std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
  std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>();
  FW_Globals hub;

  explicit HubRig(const std::string& platformName = "Android") {
    hub.platform.clock = &clock;
    hub.platform.timers = &timers;
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    hub.platform.currentScene = [this] { return scene; };
    hub.platform.vibrate = [this] { ++vibrations; };
    hub.platform.notifications = notifications;
    hub.platform.roster = testRoster();
    FW_Constants::BuildSettings b;
    b.DEFAULT_LINK = "https://example.invalid/get";
    hub.constants = FW_Constants::evaluate({platformName, platformName == "iPhone OS" ? "iPhone" : "Pixel", "dev", "device"},
                                           {}, b);
    hub.socialShareURL = b.DEFAULT_LINK;
    hub.audio = audio;
    hub.analytics = analytics;
    hub.saveFile = buildDefaultRecord(hub.platform.roster);
    hub.hasSaveFile = true;
  }
  // Runs the clock forward, firing due timers frame by frame.
  void run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 33) {
      clock.advance(33);
      timers.step();
    }
  }
};
