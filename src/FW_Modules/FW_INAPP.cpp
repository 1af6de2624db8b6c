#include "FW_Modules/FW_INAPP.h"

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"

namespace {
const engine::TaggedLog kLog("FW_INAPP");
}

const std::vector<InAppPurchases::SpecialMoveRow>& InAppPurchases::specialMoveList() {
  // One row for each fighter whose move must be bought; the keys read like store products.
  static const std::vector<SpecialMoveRow> rows{
      {"starpunch.specialmove.bigrolo", "BIG ROLO"},
      {"starpunch.specialmove.maddoxa", "MADDOXA"},
      {"starpunch.specialmove.santa", "SANTA"},
  };
  return rows;
}

std::string InAppPurchases::ownerOf(const std::string& key) {
  for (const auto& row : specialMoveList())
    if (row.key == key) return row.OWNER_NAME;
  return {};
}

std::string InAppPurchases::GetStoreDataID(const StoreQuery& query) const {
  if (query.type != "SPECIAL MOVE") return {};
  for (const auto& row : specialMoveList())
    if (row.OWNER_NAME == query.char_) return row.key;
  return {};
}

void InAppPurchases::buySpecialMoveStreetCred(const std::string& key, ResultCallback onResult, int64_t price,
                                              std::function<void()> onNotEnough) {
  FW_Globals& hub = *hub_;
  // The owner first: nothing is taken for a purchase that could bring nothing.
  const std::string owner = ownerOf(key);
  auto career = hub.saveFile.charProgressData.find(owner);
  if (owner.empty() || career == hub.saveFile.charProgressData.end()) {
    kLog("no special move has the key", key, ": nothing bought");
    return;
  }
  if (career->second.unlockSpecialMove || reporting_.count(owner)) {
    kLog(owner, "'s special move is already bought: nothing taken");
    return;
  }
  if (price <= 0) {
    kLog("a price of", price, "for", owner, "'s special move: nothing bought");
    return;
  }
  if (price > hub.saveFile.coins) {
    if (onNotEnough) onNotEnough();
    return;
  }
  // The credits and the move in one change, written at once.
  if (!hub.purchase(price, {}, [&] { career->second.unlockSpecialMove = true; })) return;
  Transaction t;
  t.productIdentifier = key;
  Result r;
  r.specialMove = owner;
  auto report = life_.guard([this, onResult = std::move(onResult), t, r] {
    reporting_.erase(r.specialMove);
    if (onResult) onResult(true, t, r);
  });
  if (!hub.platform.timers) {
    report();
    return;
  }
  reporting_.insert(owner);
  hub.platform.timers->performWithDelay(kResultDelayMs, std::move(report));
}
