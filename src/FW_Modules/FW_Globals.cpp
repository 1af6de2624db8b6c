/*
 * Changes the live saved record, saveFile, and has it written, alongside small hooks for analytics
 * and aliases. The credit and weapon calls check their whole input before touching the record, so
 * a refusal leaves no partial change. Those that succeed then call saveGame, except grantPrize,
 * which leaves the write to its caller. AfterLoadSaveGame needs saveFile already filled, since it
 * repairs that record in place.
 */
#include "FW_Modules/FW_Globals.h"

#include <algorithm>
#include <limits>

#include "FW_Modules/FW_LoadSetting.h"
#include "career/charProgressManager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "utils.h"

namespace {
const engine::TaggedLog kLog("FW_Globals");
}

FW_Globals::FW_Globals() = default;
FW_Globals::~FW_Globals() = default;

void FW_Globals::AfterLoadSaveGame() {
  // Without a platform generator the repair draws from a fixed seed, so its draws repeat from run
  // to run.
  engine::Random fallback(1);
  repairRecord(saveFile, platform.roster, platform.random ? *platform.random : fallback);
  charProgressManager::repairRecords(saveFile, platform.roster.characterIDS);
  recordLoaded = true;
  LoadSetting();
}

void FW_Globals::LoadSetting() { FW_LoadSetting::request(*this); }

void FW_Globals::designEvent(const std::string& eventId, std::optional<std::string> area) {
  if (!analytics) return;
  AnalyticsEvent e;
  e.event_id = eventId;
  e.area = std::move(area);
  analytics->newEvent("design", e);
}

bool FW_Globals::saveGame() {
  // The credit and weapon calls ignore this answer: true from them means the live record changed,
  // not that it was written.
  if (!save || !hasSaveFile) return false;
  return save->saveGame(saveFile);
}

namespace {
// A refused weapon line, or nullopt when every line names a catalogue weapon and a count.
std::optional<std::string> badWeaponLine(const std::vector<PrizeItem>& weapons, int catalogueSize) {
  for (const auto& w : weapons) {
    // Ids start at 1. With a catalogue of 40, ids 0 and 41 are refused; a size of 0 leaves the
    // upper end unchecked.
    if (w.index < 1 || (catalogueSize > 0 && w.index > catalogueSize))
      return "weapon id " + std::to_string(w.index) + " is not in the catalogue";
    if (w.total < 0) return "a count of " + std::to_string(w.total) + " for weapon " + std::to_string(w.index);
  }
  return std::nullopt;
}
}  // namespace

bool FW_Globals::addStreetCredits(int64_t amount) {
  // Compares against the room left, because testing coins + amount could itself overflow. With
  // coins 10 below the maximum, 10 passes and 11 is refused. Counting a negative balance as 0
  // keeps the subtraction in range.
  if (amount < 0 || amount > std::numeric_limits<int64_t>::max() - std::max<int64_t>(saveFile.coins, 0)) {
    kLog("addStreetCredits", amount, ": refused; the balance stays", saveFile.coins);
    return false;
  }
  saveFile.coins += amount;
  saveGame();
  return true;
}

bool FW_Globals::spendStreetCredits(int64_t amount) { return purchase(amount, {}); }

bool FW_Globals::addWeapons(const std::vector<PrizeItem>& weapons) {
  if (auto bad = badWeaponLine(weapons, platform.roster.weaponCount)) {
    kLog("addWeapons:", *bad, "; no weapon is added");
    return false;
  }
  for (const auto& w : weapons) saveFile.setWeaponCount(w.index, saveFile.weaponCount(w.index) + w.total);
  saveGame();
  return true;
}

bool FW_Globals::purchase(int64_t price, const std::vector<PrizeItem>& weapons, const std::function<void()>& grant) {
  if (price < 0 || price > saveFile.coins) {
    kLog("purchase of", price, "with a balance of", saveFile.coins, ": refused; nothing changes");
    return false;
  }
  if (auto bad = badWeaponLine(weapons, platform.roster.weaponCount)) {
    kLog("purchase:", *bad, "; nothing changes");
    return false;
  }
  saveFile.coins -= price;
  for (const auto& w : weapons) saveFile.setWeaponCount(w.index, saveFile.weaponCount(w.index) + w.total);
  // Runs before the write, so whatever it changes in the record is saved together with the
  // payment.
  if (grant) grant();
  saveGame();
  return true;
}

bool FW_Globals::grantPrize(int64_t credits, const std::vector<PrizeItem>& weapons) {
  if (credits < 0 || credits > std::numeric_limits<int64_t>::max() - std::max<int64_t>(saveFile.coins, 0)) {
    kLog("grantPrize of", credits, ": refused; nothing changes");
    return false;
  }
  if (auto bad = badWeaponLine(weapons, platform.roster.weaponCount)) {
    kLog("grantPrize:", *bad, "; nothing changes");
    return false;
  }
  saveFile.coins += credits;
  for (const auto& w : weapons) saveFile.setWeaponCount(w.index, saveFile.weaponCount(w.index) + w.total);
  return true;
}

std::string FW_Globals::getFakeAlias() {
  engine::Random fallback(1);
  engine::Random& random = platform.cosmeticRandom ? *platform.cosmeticRandom : fallback;
  // Seeds once per hub, as reseeding within the same second would restart the same sequence.
  // Without a clock the flag stays false and a later call tries again.
  if (!aliasSeeded_ && platform.clock) {
    random.seed(static_cast<uint64_t>(platform.clock->epochSeconds()));
    aliasSeeded_ = true;
  }
  return utils::getFakeAlias(random);
}
