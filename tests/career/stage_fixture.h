#pragma once
// The stage screen's test rig: a headless program whose hub writes its record into memory
// (so a test sees each write), a web API client on a fake HTTP client, a recording analytics
// service, a sound ladder for the fighter, and helpers that press the screen's controls and
// its alerts' buttons.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FW_Modules/FW_SaveGame.h"
#include "career/overlay_stage.h"
#include "career_fixture.h"
#include "effects/weapon_data.h"
#include "engine/net/fake_http.h"
#include "online/api_connection.h"
#include "overlay_alert.h"
#include "support/memory_saves.h"
#include "widget_fixture.h"

struct RecordingAnalytics : AnalyticsService {
  std::vector<AnalyticsEvent> events;
  void newEvent(const std::string&, const AnalyticsEvent& e) override { events.push_back(e); }
  std::optional<std::string> getUserID() override { return std::nullopt; }
};

struct StageWorld : WidgetStage {
  static inline const std::string kWho = "VOLKARD";
  std::shared_ptr<testsupport::MemorySaves> saves = std::make_shared<testsupport::MemorySaves>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  engine::net::FakeHttpClient http;
  std::unique_ptr<online::api_connection> api;
  std::shared_ptr<overlay_stage> screen;
  int closed = 0, fights = 0, skips = 0, equips = 0;
  std::vector<bool> noCred;

  StageWorld() {
    ui.root = root;
    hub.save = FW_SaveGame::init("themainstate.json", "", saves, [] { return int64_t{0}; });
    hub.hasSaveFile = true;
    hub.analytics = analytics;
    online::ApiEnvironment env(http, rt->timers(), rt->clock());
    env.apiUrl = "https://api.starpunch.invalid/";
    env.privateKey = "test key";
    env.appName = "Starpunch Alley";
    env.version = 1.1;
    api = std::make_unique<online::api_connection>(std::move(env));
    hub.platform.api = api.get();
    hub.platform.roster.weaponCount = int(weapon_data::WEAPONS().size());
    auto& r = hub.saveFile;
    r.lastChar = kWho;
    r.lastTutorialIndex = FW_Constants::shopTutorialIndex();
    r.charProgressData[kWho].opponentList = someLadder(kWho);
  }
  ~StageWorld() {
    if (screen) screen->clean();
  }
  CharacterProgress& career(const std::string& id = kWho) { return hub.saveFile.charProgressData.at(id); }

  std::shared_ptr<overlay_stage> open(bool fromGameplay, bool settle = true) {
    overlay_stage::Options o;
    o.isFromGameplay = fromGameplay;
    o.onClose = [this] { ++closed; };
    o.onFightButtonPressed = [this] { ++fights; };
    o.onNotEnoughStreetCred = [this](bool free) { noCred.push_back(free); };
    o.onDidSkip = [this] { ++skips; };
    o.onQuickEquip = [this] { ++equips; };
    screen = overlay_stage::create(ui, o);
    root->insert(screen);
    screen->show(kWho);
    if (settle) run(1200);  // entry animation and any after-win animation over
    return screen;
  }

  void tapOn(const engine::display::Node& n) {
    auto b = n.contentBounds();
    tap(float((b.xMin + b.xMax) / 2), float((b.yMin + b.yMax) / 2));
    run(150);  // picture buttons report 100 ms after the touch
  }
  void press(const std::shared_ptr<FW_Button>& b) { tapOn(*b->normalImage()); }
  void pressQuickEquip() { tapOn(*screen->quickEquipButton()->child(0)); }

  // The newest alert the screen holds, or null.
  std::shared_ptr<AlertSkeleton> alert() const {
    auto open = screen->openAlerts();
    return open.empty() ? nullptr : open.back();
  }
  std::vector<std::string> alertLabels() const {
    std::vector<std::string> out;
    if (auto a = alert())
      for (const auto& b : a->buttons())
        if (b->labelText()) out.push_back(b->labelText()->text());
    return out;
  }
  // Presses the gold button with this label on the newest alert, then lets it close.
  void pressAlert(const std::string& label) {
    auto a = alert();
    ASSERT_TRUE(a) << "no alert open for " << label;
    run(400);  // popped in
    for (const auto& b : a->buttons())
      if (b->labelText() && b->labelText()->text() == label) {
        tapOn(*b->normalImage());
        run(500);
        return;
      }
    FAIL() << "no button " << label;
  }
  // The record of the last write, read back.
  SavedRecord written() const {
    SavedRecord r;
    mergeJsonText(r, *scramble::decode(saves->mainWrites.back()));
    return r;
  }
};
