#pragma once
// Come-back reminders and notification gifts: the five reminders scheduled when the player
// leaves, the gift a tapped reminder or push leaves on the hub, and the back-to-game check
// that hands the gift to the current scene.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FW_Modules/FW_Services.h"

class FW_Globals;
struct SavedRecord;
namespace engine {
class Random;
}

namespace FW_Reminders {

struct ReminderRow {
  int64_t delaySeconds;
  std::vector<std::string_view> pieces;  // "LAST-CHAR" / "LAST-FIGHT" stand for ids
  std::string_view gift;
};
const std::array<ReminderRow, 5>& REMINDERS();

// The five gift keys a notification may carry; "none" grants nothing.
bool isKnownGift(std::string_view key);
// Those keys and "none", in the reminders' order (for help texts and log lines).
std::vector<std::string> giftKeys();

// A reminder's text, its pieces joined with the ids put in.
std::string reminderText(const ReminderRow& row, const SavedRecord& record,
                         const std::vector<std::string>& characterIDS, engine::Random& random);

// The five reminders counted from `nowEpochSeconds`; empty without a last character.
std::vector<ReminderNotification> schedule(const SavedRecord& record, int64_t nowEpochSeconds,
                                           const std::vector<std::string>& characterIDS, engine::Random& random);

// A notification as the platform delivers it.
struct IncomingNotification {
  bool hasCustom = false;           // it carries a custom record
  std::optional<std::string> gift;  // the custom record's gift, when it has one
};
// The notification listener: a custom record sets (or, without a gift, clears) the pending
// gift; an unknown gift key is ignored with a log line.
void onNotification(FW_Globals& hub, const IncomingNotification& n);

}  // namespace FW_Reminders
