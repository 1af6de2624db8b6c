#pragma once
// The outside services the game talks to, each behind an interface so that a real SDK can
// take the stand-in's place: analytics, push notifications, the native add-in (rewarded
// video and offer wall, game centre, Instagram, Snapchat, watermark, native music player,
// install attribution) and the social networks' install ping. The stand-ins answer the way
// the game expects, always later and on the main thread (inside Services::update()).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/random.h"

namespace engine {
class Clock;
}

namespace engine::services {

// The answer of an add-in operation that checks its arguments: the reason when refused.
struct OpResult {
  bool ok = true;
  std::string error;
  static OpResult fail(std::string why) { return {false, std::move(why)}; }
};

// Every add-in listener gets one record with an event name and a message.
struct ServiceEvent {
  std::string event;
  std::string message;
};
using ServiceListener = std::function<void(const ServiceEvent&)>;

// Deferred deliveries on the engine clock, run in due order by Services::update().
class EventQueue {
 public:
  explicit EventQueue(const Clock& clock) : clock_(clock) {}
  void post(int64_t delayMs, std::function<void()> fn);
  void runDue();
  size_t size() const { return items_.size(); }

 private:
  struct Item {
    int64_t due;
    uint64_t seq;
    std::function<void()> fn;
  };
  const Clock& clock_;
  std::vector<Item> items_;
  uint64_t seq_ = 0;
};

// ---------------------------------------------------------------- analytics

struct AnalyticsEvent {
  std::string event_id;
  std::optional<std::string> area;
  std::optional<double> x, y;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Keys are never logged or written out.
  virtual bool start(const std::string& gameKey, const std::string& secretKey, const std::string& build) = 0;
  virtual void newEvent(const std::string& category, const AnalyticsEvent& fields) = 0;
  // "" when the service has no id to give (the callers then fall back to the device).
  virtual std::string getUserID() = 0;
  // An error the program did not handle, for the service's error report.
  virtual void reportError(const std::string& text) = 0;
  // Once per frame: the average frame rate goes out every 120 s.
  virtual void frame() = 0;
};

// Appends every event as one JSON line to "analytics.jsonl" in the documents folder; the
// user id is made once and kept in "analytics_user_id" beside it.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kUserIdFileName = "analytics_user_id";
  static constexpr int64_t kFrameRateEveryMs = 120000;

  JsonLinesAnalytics(const Clock& clock, std::string documentsDir, uint64_t seed);
  bool start(const std::string& gameKey, const std::string& secretKey, const std::string& build) override;
  void newEvent(const std::string& category, const AnalyticsEvent& fields) override;
  std::string getUserID() override;
  void reportError(const std::string& text) override;
  void frame() override;

  bool started() const { return started_; }

 private:
  void append(const std::string& line);
  const Clock& clock_;
  std::string dir_;
  Random random_;
  bool started_ = false;
  std::string build_;
  std::string userId_;
  int64_t windowStartMs_ = 0;
  int64_t framesInWindow_ = 0;
};

// ---------------------------------------------------------------- push

// A push as the service hands it to the game: its text and its additional data.
using PushCallback = std::function<void(const std::string& text, const std::map<std::string, std::string>& data)>;
using PushIdsCallback = std::function<void(const std::string& playerId, const std::optional<std::string>& token)>;

class Push {
 public:
  virtual ~Push() = default;
  virtual bool start(const std::string& appId, const std::string& senderNumber, bool autoRegister, PushCallback onPush) = 0;
  virtual void setIdsCallback(PushIdsCallback onIds) = 0;
  virtual void RegisterForNotifications() = 0;
  virtual void SendTag(const std::string& key, const std::string& value) = 0;
};

// Registration succeeds a moment later with a made-up player id and token; pushes arrive
// only through deliverPush (tests, debugging).
class StandInPush final : public Push {
 public:
  StandInPush(std::shared_ptr<EventQueue> queue, uint64_t seed);
  bool start(const std::string& appId, const std::string& senderNumber, bool autoRegister, PushCallback onPush) override;
  void setIdsCallback(PushIdsCallback onIds) override;
  void RegisterForNotifications() override;
  void SendTag(const std::string& key, const std::string& value) override;

  void deliverPush(const std::string& text, std::map<std::string, std::string> data);
  const std::map<std::string, std::string>& tags() const { return tags_; }
  bool started() const { return started_; }

 private:
  std::shared_ptr<EventQueue> queue_;
  Random random_;
  bool started_ = false;
  PushCallback onPush_;
  PushIdsCallback onIds_;
  std::string playerId_;
  std::map<std::string, std::string> tags_;
  Lifetime life_;  // queued answers stop when this object goes
};

// ---------------------------------------------------------------- native add-in

// The add-in's operations, named as the game calls them. Game-centre operations exist only
// where hasGameCentre() is true.
class AddIn {
 public:
  virtual ~AddIn() = default;

  virtual bool hasGameCentre() const = 0;
  virtual void GC_init(ServiceListener listener) = 0;
  virtual void GC_authenticatePlayer() = 0;
  virtual void GC_postScore(const std::string& board, int64_t value) = 0;

  // Refused, with the placeholder's error text, when an argument is missing (empty).
  virtual OpResult initSuperSonic(const std::string& key, const std::string& deviceId, ServiceListener listener) = 0;
  virtual void showSuperSonicRewardedVideo() = 0;
  virtual void showSuperSonic() = 0;
  virtual void getOWCredits() = 0;

  virtual bool isInstagramInstalled() = 0;
  virtual OpResult postToInstagram(const std::string& image, const std::string& caption) = 0;
  virtual void addWatermark(const std::string& name) = 0;
  virtual void initSnapChat(ServiceListener listener) = 0;
  virtual void sendSnapChat() = 0;

  virtual void audio_init() = 0;
  virtual void audio_play() = 0;
  virtual void audio_pause() = 0;
  virtual void audio_volume(double level) = 0;

  virtual OpResult initMobileAppTracking(const std::string& advertiserId, const std::string& conversionKey,
                                         const std::string& userId) = 0;
  virtual OpResult initGoogleInstallTracking(const std::string& conversionId, const std::string& label) = 0;
};

struct StandInAddInOptions {
  bool video = true;             // false (--no-video): videos and the offer wall are "not available"
  bool acceptGameCentre = false; // --accept-gamecentre: sign-in succeeds
  std::string documentsDir;      // where the pictures to watermark live
};

// Shows a stand-in screen (the "video", the offer wall) for a while; optional.
using StandInScreen = std::function<void(const std::string& title, int64_t durationMs)>;

class StandInAddIn final : public AddIn {
 public:
  // The stand-in network's timing and payouts: short enough to sit through while testing.
  static constexpr int64_t kVideoMs = 3000;
  static constexpr int64_t kOfferWallMs = 3000;
  static constexpr int kVideoReward = 25;
  static constexpr int kOfferWallReward = 100;
  static constexpr int64_t kAnswerDelayMs = 100;  // an SDK never answers inside the call
  static constexpr const char* kPlayerId = "G:standin-player";
  static constexpr const char* kAlias = "StandInPlayer";

  StandInAddIn(std::shared_ptr<EventQueue> queue, StandInAddInOptions options);

  bool hasGameCentre() const override { return true; }
  void GC_init(ServiceListener listener) override;
  void GC_authenticatePlayer() override;
  void GC_postScore(const std::string& board, int64_t value) override;

  OpResult initSuperSonic(const std::string& key, const std::string& deviceId, ServiceListener listener) override;
  void showSuperSonicRewardedVideo() override;
  void showSuperSonic() override;
  void getOWCredits() override;

  bool isInstagramInstalled() override { return true; }
  OpResult postToInstagram(const std::string& image, const std::string& caption) override;
  void addWatermark(const std::string& name) override;
  void initSnapChat(ServiceListener listener) override;
  void sendSnapChat() override;

  void audio_init() override;
  void audio_play() override;
  void audio_pause() override;
  void audio_volume(double level) override;

  OpResult initMobileAppTracking(const std::string& advertiserId, const std::string& conversionKey, const std::string& userId) override;
  OpResult initGoogleInstallTracking(const std::string& conversionId, const std::string& label) override;

  void setScreen(StandInScreen screen) { screen_ = std::move(screen); }
  // What was asked of it, for tests: "GC_postScore board 123", "audio_volume 0.4", ...
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  void emit(ServiceListener& to, int64_t delayMs, std::string event, std::string message);
  std::shared_ptr<EventQueue> queue_;
  StandInAddInOptions options_;
  StandInScreen screen_;
  ServiceListener gameCentre_, network_, snap_;
  bool videoOpen_ = false;
  int owed_ = 0;
  std::vector<std::string> calls_;
  Lifetime life_;
};

// ---------------------------------------------------------------- social networks

class Social {
 public:
  virtual ~Social() = default;
  // The network's once-per-launch install ping.
  virtual void publishInstall(const std::string& appId) = 0;
};

class StandInSocial final : public Social {
 public:
  void publishInstall(const std::string& appId) override;
  int pings() const { return pings_; }

 private:
  int pings_ = 0;
};

// ---------------------------------------------------------------- all of them

struct ServicesOptions {
  std::string documentsDir = "";
  bool addIn = true;             // false (--no-addin): the add-in is missing
  bool video = true;             // false (--no-video)
  bool acceptGameCentre = false; // --accept-gamecentre
  uint64_t seed = 1;             // for the stand-ins' made-up ids
};

class Services {
 public:
  Services(const Clock& clock, ServicesOptions options);

  // Any of these may be replaced by a real client; addIn is null when the add-in is missing.
  std::shared_ptr<Analytics> analytics;
  std::shared_ptr<Push> push;
  std::shared_ptr<AddIn> addIn;
  std::shared_ptr<Social> social;

  // Once per frame: delivers the stand-ins' answers that are due. The analytics' frames are
  // counted by the game's frame event alone (counted here too, the rate came out doubled).
  void update();
  const std::shared_ptr<EventQueue>& queue() const { return queue_; }

 private:
  std::shared_ptr<EventQueue> queue_;
};

}  // namespace engine::services
