/*
 * Keeps a list of reminders sorted by fire time and mirrors it to a JSON file after each change.
 * Those already due at construction are taken out and the latest becomes the launch event; later
 * ones go to the listener from update, which has to be called regularly. Both paths save the
 * shortened list, so a reminder handled once does not come back at the next start. With an empty
 * documents folder nothing is read or written and the schedule lives in memory only.
 */
#include "engine/system/notifications.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/system/files.h"

namespace engine {
namespace {
const TaggedLog kLog("notifications");
}

Notifications::Notifications(const Clock& clock, std::string documentsDir) : clock_(clock) {
  if (!documentsDir.empty()) file_ = (std::filesystem::path(documentsDir) / kFileName).string();
  load();
  // Whatever came due while the game was closed has "fired"; the latest is the one a player
  // would tap, so it launches this run. The rest are gone, as on a phone.
  int64_t now = clock_.epochSeconds();
  // load leaves pending_ sorted, so the last entry collected here has the latest fire time; among
  // equal times it is the one that stood last in the file.
  std::vector<LocalNotification> due;
  for (const auto& n : pending_)
    if (n.fireAt <= now) due.push_back(n);
  if (!due.empty()) {
    launch_ = eventOf(due.back(), "inactive");
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const LocalNotification& n) { return n.fireAt <= now; }),
                   pending_.end());
    kLog(due.size(), "reminder(s) came due while closed; launching with the latest");
    save();
  }
}

// timegm reads the fields as UTC, where mktime would apply the local time zone. Years count from
// 1900 and months from 0: 2024-01-01 00:00:00 becomes year 124, month 0 and gives 1704067200.
int64_t Notifications::utcToEpoch(const CivilTime& utc) {
  std::tm tm{};
  tm.tm_year = utc.year - 1900;
  tm.tm_mon = utc.month - 1;
  tm.tm_mday = utc.day;
  tm.tm_hour = utc.hour;
  tm.tm_min = utc.minute;
  tm.tm_sec = utc.second;
  return int64_t(timegm(&tm));
}

std::string Notifications::schedule(int64_t fireAt, const std::string& alert, int badge,
                                    std::map<std::string, std::string> custom) {
  LocalNotification n;
  n.id = "n" + std::to_string(nextId_++);
  n.fireAt = fireAt;
  n.alert = alert;
  n.badge = badge;
  n.custom = std::move(custom);
  // Stable insertion keeps equal fire times in the order they were scheduled.
  auto at = std::upper_bound(pending_.begin(), pending_.end(), fireAt,
                             [](int64_t t, const LocalNotification& x) { return t < x.fireAt; });
  pending_.insert(at, n);
  save();
  return n.id;
}

std::string Notifications::scheduleAtUtc(const CivilTime& utc, const std::string& alert, int badge,
                                         std::map<std::string, std::string> custom) {
  return schedule(utcToEpoch(utc), alert, badge, std::move(custom));
}

void Notifications::cancelAll() {
  // Only waiting reminders go; the launch event stays, and ids already given out are not used
  // again in this run.
  pending_.clear();
  save();
}

void Notifications::setLaunchGift(const std::string& key) {
  NotificationEvent e;
  e.applicationState = "inactive";
  e.hasCustom = true;
  e.custom["gift"] = key;
  // Replaces a launch event the constructor may have found in the schedule.
  launch_ = e;
}

NotificationEvent Notifications::eventOf(const LocalNotification& n, const char* state) {
  NotificationEvent e;
  e.applicationState = state;
  e.alert = n.alert;
  e.badge = n.badge;
  e.hasCustom = !n.custom.empty();
  e.custom = n.custom;
  return e;
}

void Notifications::update() {
  int64_t now = clock_.epochSeconds();
  // The list is sorted, so when the front is not due nothing behind it is either.
  if (pending_.empty() || pending_.front().fireAt > now) return;
  std::vector<LocalNotification> due;
  while (!pending_.empty() && pending_.front().fireAt <= now) {
    due.push_back(pending_.front());
    pending_.erase(pending_.begin());
  }
  // The due entries have left pending_ and the file before the listener runs, so it may schedule
  // or cancel freely. One it schedules for a time already past waits for the next update. With no
  // listener set, due entries are dropped.
  save();
  for (const auto& n : due)
    if (listener_) listener_(eventOf(n, "active"));
}

void Notifications::load() {
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  // A bad file stays on disk untouched until the next save replaces it.
  if (!json::parse(text.str(), doc) || !doc.is_array()) {
    kLog("schedule file unreadable, starting with none");
    return;
  }
  for (const auto& item : doc) {
    if (!item.is_object() || !item.contains("fireAt") || !item["fireAt"].is_number_integer()) continue;
    LocalNotification n;
    // Ids are not stored but numbered afresh in file order, so an id kept from an earlier run may
    // now belong to another reminder.
    n.id = "n" + std::to_string(nextId_++);
    n.fireAt = item["fireAt"].get<int64_t>();
    if (item.contains("alert") && item["alert"].is_string()) n.alert = item["alert"].get<std::string>();
    if (item.contains("badge") && item["badge"].is_number_integer()) n.badge = item["badge"].get<int>();
    if (item.contains("custom") && item["custom"].is_object())
      for (auto it = item["custom"].begin(); it != item["custom"].end(); ++it)
        if (it.value().is_string()) n.custom[it.key()] = it.value().get<std::string>();
    pending_.push_back(n);
  }
  // update and schedule both rely on this order, which the file itself does not guarantee.
  std::stable_sort(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
}

void Notifications::save() const {
  if (file_.empty()) return;
  nlohmann::json doc = nlohmann::json::array();
  for (const auto& n : pending_) doc.push_back({{"fireAt", n.fireAt}, {"alert", n.alert}, {"badge", n.badge}, {"custom", n.custom}});
  // Replaced atomically, and only once every byte is on disk: a full disk or a crash mid-write
  // never leaves half a schedule in place of the old one.
  if (!Files::write(file_, json::dump(doc, 1))) kLog("cannot write the schedule");
}

}  // namespace engine
