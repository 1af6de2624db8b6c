#pragma once
// Local notifications. On a desktop there is no system tray to carry them, so the schedule
// is kept in the documents folder ("notifications.json"): a notification that has come due
// by the next start arrives as that start's launch notification, as if the player had
// tapped it, and --notification KEY hands one in directly. While the program runs, a
// notification that comes due is delivered to the listener during update().
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"

namespace engine {

struct LocalNotification {
  std::string id;
  int64_t fireAt = 0;  // epoch seconds (UTC)
  std::string alert;
  int badge = 0;
  std::map<std::string, std::string> custom;  // the custom table, e.g. {"gift": "weapon1"}
};

struct NotificationEvent {
  std::string type = "local";
  std::string applicationState;  // "active" while running, "inactive" when it launched the app
  std::string alert;
  int badge = 0;
  bool hasCustom = false;  // a custom table came with it
  std::map<std::string, std::string> custom;
};

class Notifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  // Reads the schedule kept in documentsDir; what has come due becomes the launch notification.
  Notifications(const Clock& clock, std::string documentsDir);

  // fireAt in epoch seconds; returns the notification's id.
  std::string schedule(int64_t fireAt, const std::string& alert, int badge, std::map<std::string, std::string> custom);
  // At a calendar date in UTC.
  std::string scheduleAtUtc(const CivilTime& utc, const std::string& alert, int badge, std::map<std::string, std::string> custom);
  void cancelAll();
  std::vector<LocalNotification> scheduled() const { return pending_; }

  // --notification KEY: the app was launched by a tapped reminder whose gift is KEY.
  void setLaunchGift(const std::string& key);
  // The notification that launched this run, if any (a launch argument, or one found due).
  const std::optional<NotificationEvent>& launchNotification() const { return launch_; }

  void setListener(std::function<void(const NotificationEvent&)> listener) { listener_ = std::move(listener); }
  // Once per frame: delivers notifications that have come due, in due order.
  void update();

  static int64_t utcToEpoch(const CivilTime& utc);

 private:
  void load();
  void save() const;
  static NotificationEvent eventOf(const LocalNotification& n, const char* state);

  const Clock& clock_;
  std::string file_;
  std::vector<LocalNotification> pending_;  // in due order
  std::optional<NotificationEvent> launch_;
  std::function<void(const NotificationEvent&)> listener_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
