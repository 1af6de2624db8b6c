#pragma once
// A headless world for the share row, the support popup and the results screen: the widget
// stage with the native dialogs stepped every frame (headless, so their alerts wait for a
// press), a recording add-in, analytics and video network, and a save service in memory so a
// test can read what was written and when.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Services.h"
#include "career/career_fixture.h"
#include "career/widget_fixture.h"
#include "effects/weapon_data.h"
#include "engine/system/dialogs.h"
#include "engine/system/files.h"
#include "overlay_alert.h"
#include "widgets/alert_fixture.h"

// The add-in as the game calls it, recording every call. Its watermark appends a mark to the
// picture, as a real stamp changes the file.
struct FakeAddIn final : NativeAddIn {
  std::vector<std::string> calls;
  bool instagramInstalled = true;
  AddInResult postAnswer{};
  std::filesystem::path documents;

  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
  bool isInstagramInstalled() override { return instagramInstalled; }
  AddInResult postToInstagram(const std::optional<std::string>& image, const std::optional<std::string>& caption) override {
    calls.push_back("postToInstagram " + image.value_or("(none)") + " | " + caption.value_or("(none)"));
    return postAnswer;
  }
  AddInResult initSuperSonic(const std::optional<std::string>&, const std::optional<std::string>&, AddInListener) override {
    return {};
  }
  void showSuperSonic() override {}
  void showSuperSonicRewardedVideo(std::optional<std::string>) override {}
  void getOWCredits() override {}
  void addWatermark(const std::string& name) override {
    calls.push_back("addWatermark " + name);
    auto file = documents / name;
    if (std::filesystem::exists(file)) std::ofstream(file, std::ios::app | std::ios::binary) << "STAMP";
  }
  void initSnapChat(AddInListener) override {}
  void sendSnapChat() override { calls.push_back("sendSnapChat"); }
  void audio_init() override {}
  void audio_play() override {}
  void audio_pause() override {}
  AddInResult audio_volume(std::optional<double>) override { return {}; }
  AddInResult initMobileAppTracking(const std::optional<std::string>&, const std::optional<std::string>&,
                                    const std::optional<std::string>&) override {
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>&, const std::optional<std::string>&) override {
    return {};
  }
};

struct RecordingAnalytics final : AnalyticsService {
  std::vector<AnalyticsEvent> events;
  void newEvent(const std::string&, const AnalyticsEvent& e) override { events.push_back(e); }
  std::optional<std::string> getUserID() override { return std::nullopt; }
  int count(const std::string& id) const {
    int n = 0;
    for (const auto& e : events) n += e.event_id == id;
    return n;
  }
};

struct FakeVideos final : RewardedVideoService {
  int videos = 0;
  void init() override {}
  void showRewardedVideo() override { ++videos; }
  void showOfferwall() override {}
  void getOWCredits() override {}
};

// The save file in memory; `writes` counts the writes of the record itself (not its backup).
struct MemorySave final : SaveStorage {
  std::map<std::string, std::string> files;
  int writes = 0;
  std::optional<std::string> read(const std::string& path) override {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool write(const std::string& path, const std::string& data) override {
    files[path] = data;
    writes += path == "themainstate.json";
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool exists(const std::string& path) override { return files.count(path) > 0; }
};

struct ShareWorld : WidgetStage {
  std::shared_ptr<engine::Dialogs> dialogs;
  std::shared_ptr<FakeAddIn> addIn = std::make_shared<FakeAddIn>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<FakeVideos> videos = std::make_shared<FakeVideos>();
  std::shared_ptr<MemorySave> storage = std::make_shared<MemorySave>();

  explicit ShareWorld(const std::string& platform = "Android") : WidgetStage(platform) {
    dialogs = std::make_shared<engine::Dialogs>(rt->clock());
    rt->dialogs = dialogs;
    rt->addServiceHook([d = std::weak_ptr<engine::Dialogs>(dialogs)] {
      if (auto p = d.lock()) p->update();
    });
    ui.dialogs = dialogs;
    addIn->documents = rt->files().folder(engine::Folder::Documents);
    hub.FWAddINS = addIn;
    hub.analytics = analytics;
    hub.SSA = videos;
    hub.videoRewards = VideoRewardFlags{};
    hub.save = FW_SaveGame::init("themainstate.json", "", storage, [] { return int64_t{0}; });
    hub.hasSaveFile = true;
    hub.socialShareURL = "https://starpunch.example/get";
    hub.platform.roster.weaponCount = int(weapon_data::WEAPONS().size());
  }

  // The record as last written.
  SavedRecord written() const {
    SavedRecord r;
    auto it = storage->files.find("themainstate.json");
    if (it != storage->files.end()) mergeJsonText(r, *scramble::decode(it->second));
    return r;
  }
  void writeDocument(const std::string& name, const std::string& bytes) {
    std::ofstream(rt->files().folder(engine::Folder::Documents) / name, std::ios::binary | std::ios::trunc) << bytes;
  }

  // The game alerts on the root, oldest first.
  std::vector<std::shared_ptr<AlertSkeleton>> alerts() const {
    std::vector<std::shared_ptr<AlertSkeleton>> out;
    for (const auto& c : rt->stage().root()->children())
      if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(c); a && !a->cleaned()) out.push_back(a);
    return out;
  }
  std::shared_ptr<AlertSkeleton> topAlert() const {
    auto all = alerts();
    return all.empty() ? nullptr : all.back();
  }
  bool alertSays(const std::shared_ptr<AlertSkeleton>& a, const std::string& text) const { return a && a->findText(text); }
  // Presses an alert's button once its pop-in is over and lets its close run.
  void pressAlert(const std::shared_ptr<AlertSkeleton>& a, size_t button) {
    run(400);
    pressAt(*this, centreOf(*a->buttons().at(button)->normalImage()));
    run(700);
  }
  // Taps a widget's centre and lets its press feedback run.
  void tapOn(const engine::display::Node& n) {
    pressAt(*this, centreOf(n));
    run(200);
  }
};
