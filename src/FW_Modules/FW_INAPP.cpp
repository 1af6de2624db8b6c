/*
 * Sells special moves in two steps joined by pending_. The buying call checks the request, takes
 * the price from the live record and leaves an entry under the owner; unlock removes that entry,
 * marks the career record, saves and reports. A timer or settlePending can trigger the second
 * step, and whichever comes first uses up the entry.
 */
#include "FW_Modules/FW_INAPP.h"

#include <cctype>

#include "FW_Modules/FW_Globals.h"
#include "career/charProgressManager.h"
#include "engine/core/log.h"
#include "fighter/character_data.h"

namespace {
const engine::TaggedLog kLog("FW_INAPP");

// "BIG ROLO" -> "big_rolo": the keys read like store product ids.
std::string slug(const std::string& id) {
  std::string out;
  // Each byte that is not a letter or digit gives one underscore, so the length is kept. The
  // unsigned type matters: std::isalnum is undefined for negative values other than EOF.
  for (unsigned char c : id) out += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
  return out;
}
}  // namespace

// The timers are bound here, so the hub's platform must have them before this object is made.
InAppPurchases::InAppPurchases(FW_Globals& hub) : hub_(hub) { scope_.bind(hub.platform.timers, nullptr); }

const std::vector<SpecialMoveRow>& InAppPurchases::specialMoveList() {
  static const std::vector<SpecialMoveRow> rows = [] {
    std::vector<SpecialMoveRow> r;
    for (const auto& id : character_data::IS_VISIBILITY_CONTROLED_BY_SERVER())
      r.push_back({id, "starpunch.specialmove." + slug(id)});
    return r;
  }();
  return rows;
}

std::string InAppPurchases::GetStoreDataID(const StoreQuery& query) const {
  if (query.type != "SPECIAL MOVE") return "";
  for (const auto& row : specialMoveList())
    if (row.OWNER_NAME == query.character) return row.key;
  return "";
}

void InAppPurchases::buySpecialMoveStreetCred(const std::string& key, InAppResultFn onResult, int64_t price,
                                              std::function<void()> onNotEnough) {
  // The owner first, so nothing is taken for a move that cannot be unlocked.
  const SpecialMoveRow* row = nullptr;
  for (const auto& r : specialMoveList())
    if (r.key == key) row = &r;
  if (!row) return kLog("no special move has the key", character_data::printableId(key), "; nothing is bought");
  const std::string owner = row->OWNER_NAME;
  if (price <= 0) return kLog("a price of", price, "for", owner, "; nothing is bought");
  if (!hub_.saveFile.charProgressData.count(owner)) return kLog(owner, "has no career record; nothing is bought");
  if (charProgressManager(hub_, owner).IsActivatedSpecialMove())
    return kLog(owner, "'s special move is already active; nothing is bought");
  // The check above cannot catch a second tap, since the move is not marked until unlock runs; the
  // pending entry does.
  if (isBuying(owner)) return kLog(owner, "'s special move is being bought; nothing more is taken");
  if (price > hub_.saveFile.coins) {
    if (onNotEnough) onNotEnough();
    return;
  }
  // Must come before the price is taken, as the delayed unlock depends on the timers.
  if (!scope_.alive() || !hub_.platform.timers) return kLog("no timers; nothing is bought");
  // Only the live balance drops here: 500 with a price of 200 becomes 300, and unlock does the
  // saving.
  hub_.saveFile.coins -= price;
  pending_[owner] = {key, std::move(onResult)};
  scope_.performWithDelay(kUnlockDelayMs, [this, owner] { unlock(owner); });
}

void InAppPurchases::unlock(std::string owner) {  // a copy: the entry naming it goes
  auto p = pending_.find(owner);
  if (p == pending_.end()) return;  // settled already
  // The entry goes before the callback runs, so onResult already sees isBuying as false for this
  // owner.
  Pending done = std::move(p->second);
  pending_.erase(p);
  auto it = hub_.saveFile.charProgressData.find(owner);
  if (it != hub_.saveFile.charProgressData.end()) it->second.unlockSpecialMove = true;
  hub_.saveGame();  // the lower balance and the move reach the file together
  if (done.onResult) done.onResult(true, {done.key, "purchased", "", ""}, {owner});
}

// Takes the first entry afresh each time because a callback may change the map. A purchase started
// by one is settled in the same loop.
void InAppPurchases::settlePending() {
  while (!pending_.empty()) unlock(pending_.begin()->first);
}

namespace FW_INAPP {
std::shared_ptr<InAppPurchases> create(FW_Globals& hub) { return std::make_shared<InAppPurchases>(hub); }
}  // namespace FW_INAPP
