/*
 * Plans the local notifications that call a player back, and handles the gift key such a
 * notification brings along. A fixed table gives delay, text and gift; schedule turns it into
 * dated notifications, and the hub's hooks cancel or add them as the application comes and goes.
 * When one is opened, onNotification checks its gift against the same table and stores it as the
 * prize. OnBackToGameCheck then reports that prize and calls the hook of the current scene.
 */
#include "FW_Modules/FW_Reminders.h"

#include <algorithm>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"

namespace FW_Reminders {
namespace {
const engine::TaggedLog kLog("FW_Reminders");
}

// Delays are in seconds after the moment of scheduling: 1, 3, 7, 14 and 21 days. A piece is
// replaced only if it equals the placeholder exactly, so "LAST-CHAR" must stand as a piece of its
// own. A gift key added here is accepted by isKnownGift without further changes.
const std::array<ReminderRow, 5>& REMINDERS() {
  static const std::array<ReminderRow, 5> rows{{
      {86400, {"LAST-CHAR", " just sent you a FREE gift! 🚀🙈"}, "weapon1"},
      {259200, {"Congrats! You Just Won 50,000 FREE Street Credits! 💯🎉"}, "streetcredits"},
      {604800, {"LAST-CHAR", " Just Awarded a FREE Weapons Pack 🔫🔪"}, "weapon2"},
      {1209600, {"LAST-CHAR", " Just Awarded More FREE Weapon Packs 🔫🔪💣"}, "weapon3"},
      {1814400, {"Congrats! You Just Won 100,000 FREE Street Credits!!! 💯🎉💯🎉"}, "streetcredits2"},
  }};
  return rows;
}

std::vector<std::string> giftKeys() {
  std::vector<std::string> keys;
  for (const auto& row : REMINDERS()) keys.emplace_back(row.gift);
  // "none" is a valid key with no row of its own; OnBackToGameCheck treats it as no prize.
  keys.emplace_back("none");
  return keys;
}

bool isKnownGift(std::string_view key) {
  for (const auto& row : REMINDERS())
    if (row.gift == key) return true;
  return key == "none";
}

std::string reminderText(const ReminderRow& row, const SavedRecord& record,
                         const std::vector<std::string>& characterIDS, engine::Random& random) {
  std::string text;
  for (auto piece : row.pieces) {
    if (piece == "LAST-CHAR") {
      text += record.lastChar;
    } else if (piece == "LAST-FIGHT") {
      auto it = record.charProgressData.find(record.lastChar);
      if (it != record.charProgressData.end() && !it->second.opponentList.empty()) {
        const auto& list = it->second.opponentList;
        // lastOpponent counts from 1 and may lie outside the list, so it is clamped first. With
        // three opponents, 0 gives index 0, 2 gives index 1 and 7 gives index 2. The check for an
        // empty list above is needed because the clamp's upper limit would otherwise be below its
        // lower one.
        size_t i = static_cast<size_t>(std::clamp(it->second.lastOpponent, 1, static_cast<int>(list.size())) - 1);
        text += list[i];
      } else {
        std::vector<std::string> others;
        for (const auto& id : characterIDS)
          if (id != record.lastChar && id != "ZOV I DIVEVID") others.push_back(id);
        // The draw counts from 1, hence the subtraction to get an index. With no other character
        // left, the piece adds nothing.
        if (!others.empty()) text += others[static_cast<size_t>(random.random(static_cast<int64_t>(others.size())) - 1)];
      }
    } else {
      text += piece;
    }
  }
  return text;
}

std::vector<ReminderNotification> schedule(const SavedRecord& record, int64_t nowEpochSeconds,
                                           const std::vector<std::string>& characterIDS, engine::Random& random) {
  std::vector<ReminderNotification> out;
  // Without a last character there is no name for the texts, so no reminders are planned at all.
  if (record.lastChar.empty()) return out;
  int badge = 1;
  for (const auto& row : REMINDERS()) {
    // Badges count up with the rows. Scheduled at second 1000000, the first reminder is due at
    // 1086400 with badge 1 and the second at 1259200 with badge 2.
    out.push_back({reminderText(row, record, characterIDS, random), badge++, std::string(row.gift),
                   nowEpochSeconds + row.delaySeconds});
  }
  return out;
}

// Three outcomes: a notification without custom data leaves a waiting prize alone, custom data
// without a gift clears it, and an unknown key is logged and also leaves it alone.
void onNotification(FW_Globals& hub, const IncomingNotification& n) {
  if (!n.hasCustom) return;
  if (!n.gift) {
    hub.notifcationPrize.reset();
    return;
  }
  if (!isKnownGift(*n.gift)) {
    std::string known;
    for (const auto& k : giftKeys()) known += (known.empty() ? "" : ", ") + k;
    kLog("ignored a notification with the unknown gift key \"" + *n.gift + "\" (the keys: " + known + ")");
    return;
  }
  hub.notifcationPrize = *n.gift;
}

}  // namespace FW_Reminders

// ---- the hub's hooks --------------------------------------------------------------------

void FW_Globals::ResetPlayGameRemindLocalNotification() {
  if (platform.notifications) platform.notifications->cancelAll();
}

void FW_Globals::AddPlayGameRemindLocalNotification() {
  // Does not cancel earlier reminders itself; the lifecycle code calls the reset first.
  if (!hasSaveFile || !platform.notifications || !platform.clock) return;
  // The fixed seed is enough for a fallback, since the draw affects only the wording of a text.
  engine::Random fallback(1);
  engine::Random& random = platform.cosmeticRandom ? *platform.cosmeticRandom : fallback;
  for (const auto& n : FW_Reminders::schedule(saveFile, platform.clock->epochSeconds(), platform.roster.characterIDS, random))
    platform.notifications->schedule(n);
}

void FW_Globals::OnBackToGameCheck() {
  std::string scene = currentScene();
  if (audio) {
    if (scene == "scene_menu") audio->changeBGMVolume(FW_Constants::BGMVOL_LOW);
    else if (scene == "scene_game") audio->changeBGMVolume(FW_Constants::BGMVOL_HIGH);
  }
  if (platform.timers) {
    // The music starts a tenth of a second later, so audio is tested again inside the callback;
    // the guard covers the case that the hub has ended by then.
    platform.timers->performWithDelay(100, lifetime().guard([this] {
      if (audio) audio->playMusic();
    }));
  }
  // The volume and music steps above run on each check; what follows needs a real prize.
  if (!notifcationPrize || *notifcationPrize == "none") return;
  designEvent("NotificationClicked:" + *notifcationPrize, std::string("none"));
  if (scene == "scene_menu") {
    if (SceneMenu_CheckBackToGame) SceneMenu_CheckBackToGame();
  } else if (scene == "scene_game") {
    if (SceneGame_CheckBackToGame) SceneGame_CheckBackToGame();
  }
}

void FW_Globals::Vibrate() {
  // Needs a live record with vibration switched on and a platform that offers it; otherwise the
  // call does nothing.
  if (hasSaveFile && saveFile.vibrate && platform.vibrate) platform.vibrate();
}
