#pragma once
// A headless program with what the shop's screens need on the hub: the save service on a
// storage that counts its writes, the purchase object, a rewarded-video service and an
// analytics service that record what they are asked, and the game's alert. Helpers find the
// alerts on the screen and press their buttons.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_INAPP.h"
#include "FW_Modules/FW_SaveGame.h"
#include "effects/weapon_data.h"
#include "engine/display/stage.h"
#include "overlay_alert.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/alert_fixture.h"
#include "widgets/ui_fixture.h"

struct CountingStorage : SaveStorage {
  std::map<std::string, std::string> files;
  std::vector<std::string> writes;  // every write of the saved file, in order
  std::optional<std::string> read(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& path, const std::string& data) override {
    files[path] = data;
    if (path.find("themainstate.json") != std::string::npos) writes.push_back(data);
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool exists(const std::string& path) override { return files.count(path) > 0; }
};

struct RecordingSSA : RewardedVideoService {
  std::vector<std::string> calls;
  void init() override { calls.push_back("init"); }
  void showRewardedVideo() override { calls.push_back("video"); }
  void showOfferwall() override { calls.push_back("offerwall"); }
  void getOWCredits() override { calls.push_back("getOWCredits"); }
  int count(const std::string& c) const {
    int n = 0;
    for (const auto& x : calls) n += x == c;
    return n;
  }
};

struct RecordingAnalytics : AnalyticsService {
  std::vector<AnalyticsEvent> events;
  void newEvent(const std::string&, const AnalyticsEvent& e) override { events.push_back(e); }
  std::optional<std::string> getUserID() override { return std::nullopt; }
};

struct ShopWorld : UiWorld {
  std::shared_ptr<CountingStorage> storage = std::make_shared<CountingStorage>();
  std::shared_ptr<RecordingSSA> ssa = std::make_shared<RecordingSSA>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();

  explicit ShopWorld(const std::string& platform = "Android") : UiWorld(platform) {
    hub.platform.runtime = rt.get();
    hub.platform.roster.weaponCount = int(weapon_data::WEAPONS().size());
    hub.save = FW_SaveGame::init("themainstate.json", "", storage, [] { return int64_t{0}; });
    hub.hasSaveFile = true;
    hub.INAPP = FW_INAPP::create(hub);
    hub.SSA = ssa;
    hub.videoRewards = VideoRewardFlags{};
    hub.analytics = analytics;
    installShowAlert(hub, ui);
    hub.saveFile.lastTutorialIndex = 3;  // past the shop's lock unless a test says otherwise
    // A backdrop under everything that counts the touches nothing above it took.
    auto bg = engine::display::Rect::create(960, 640);
    bg->anchorX = bg->anchorY = 0;
    bg->setFillColor(0.1, 0.1, 0.16);
    bg->name = "backdrop";
    rt->stage().root()->insert(bg);
    rt->touch().addListener(bg->handle(), [this](const engine::input::TouchEvent& e) {
      touchesBehind += e.phase == engine::input::TouchPhase::Began;
      return true;
    });
  }
  int touchesBehind = 0;
  ~ShopWorld() { hub.INAPP.reset(); }

  size_t writes() const { return storage->writes.size(); }
  // The record of the last write, read back.
  SavedRecord written() const {
    SavedRecord r;
    if (!storage->writes.empty()) mergeJsonText(r, *scramble::decode(storage->writes.back()));
    return r;
  }

  // The alerts on the screen, oldest first, those still standing.
  std::vector<std::shared_ptr<AlertSkeleton>> alerts() const {
    std::vector<std::shared_ptr<AlertSkeleton>> out;
    for (const auto& c : rt->stage().root()->children())
      if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(c); a && !a->cleaned()) out.push_back(a);
    return out;
  }
  std::shared_ptr<AlertSkeleton> lastAlert() const {
    auto all = alerts();
    return all.empty() ? nullptr : all.back();
  }
  // The labels of an alert's buttons (the gold ones carry their label as text).
  static std::vector<std::string> labels(const AlertSkeleton& a) {
    std::vector<std::string> out;
    for (const auto& b : a.buttons())
      if (b->labelText()) out.push_back(b->labelText()->text());
    return out;
  }
  // Presses the alert's button with that label and lets it close.
  bool pressAlert(const AlertSkeleton& a, const std::string& label) {
    for (const auto& b : a.buttons())
      if (b->labelText() && b->labelText()->text() == label) {
        pressAt(*this, centreOf(*b->normalImage()));
        run(700);
        return true;
      }
    return false;
  }
  // Presses the alert's i-th button (0-based, in the order made) and lets it close.
  void pressButton(const AlertSkeleton& a, size_t i) {
    pressAt(*this, centreOf(*a.buttons().at(i)->normalImage()));
    run(700);
  }
  void tapNode(const engine::display::Node& n) {
    pressAt(*this, centreOf(n));
    frames();
  }
};
