#pragma once
// What the framework calls on the services it keeps on the hub. Each service module
// implements the interface of its slot; a slot left empty means the service was skipped.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A design event of the analytics service.
struct AnalyticsEvent {
  std::string event_id;
  std::optional<std::string> area;
  std::optional<double> x, y;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void newEvent(const std::string& category, const AnalyticsEvent& event) = 0;
  // nullopt when the service cannot tell.
  virtual std::optional<std::string> getUserID() = 0;
};

class PushService {
 public:
  virtual ~PushService() = default;
  virtual void RegisterForNotifications() = 0;
  virtual void SendTag(const std::string& key, const std::string& value) = 0;
};

// The music calls the lifecycle makes; the audio service (FW_Audio) implements them.
class HubAudio {
 public:
  virtual ~HubAudio() = default;
  virtual void changeBGMVolume(double level) = 0;
  virtual void playMusic() = 0;
  virtual void stopBGMChannel(int64_t fadeMs = 0) = 0;
};

class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;
  virtual void init() = 0;
  virtual void showRewardedVideo() = 0;
  virtual void showOfferwall() = 0;
  virtual void getOWCredits() = 0;
};

// One record the add-in and the outside networks hand their listeners.
struct AddInEvent {
  std::string event;
  std::string message;
};
using AddInListener = std::function<void(const AddInEvent&)>;

// The native add-in: every operation of the platform side. An operation a caller leaves an
// argument out of answers the error text instead of running (errors never travel as
// exceptions here).
struct AddInResult {
  bool ok = true;
  std::string error;  // the reason when !ok
  static AddInResult fail(std::string why) { return {false, std::move(why)}; }
};

class NativeAddIn {
 public:
  virtual ~NativeAddIn() = default;
  virtual bool isInstagramInstalled() = 0;
  virtual AddInResult postToInstagram(const std::optional<std::string>& image, const std::optional<std::string>& caption) = 0;
  virtual AddInResult initSuperSonic(const std::optional<std::string>& key, const std::optional<std::string>& userId,
                                     AddInListener listener) = 0;
  virtual void showSuperSonic() = 0;
  virtual void showSuperSonicRewardedVideo(std::optional<std::string> value = std::nullopt) = 0;
  virtual void getOWCredits() = 0;
  virtual void addWatermark(const std::string& fileName) = 0;
  virtual void initSnapChat(AddInListener callback) = 0;
  virtual void sendSnapChat() = 0;
  virtual void audio_init() = 0;
  virtual void audio_play() = 0;
  virtual void audio_pause() = 0;
  virtual AddInResult audio_volume(std::optional<double> level) = 0;
  virtual AddInResult initMobileAppTracking(const std::optional<std::string>& advertiserId,
                                            const std::optional<std::string>& conversionKey,
                                            const std::optional<std::string>& userId) = 0;
  virtual AddInResult initGoogleInstallTracking(const std::optional<std::string>& conversionId,
                                                const std::optional<std::string>& label) = 0;
  // The game-centre operations exist only where a game centre does.
  virtual bool hasGameCentre() const { return false; }
  virtual void GC_init(AddInListener) {}
  virtual void GC_authenticatePlayer() {}
  virtual void GC_postScore(const std::string& /*board*/, int64_t /*value*/) {}
};

// The local reminders of the device.
struct ReminderNotification {
  std::string alert;
  int badge = 0;
  std::string gift;          // the custom record's gift key
  int64_t fireEpochSeconds;  // when it fires (UTC)
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void schedule(const ReminderNotification& n) = 0;
  virtual void cancelAll() = 0;
};
