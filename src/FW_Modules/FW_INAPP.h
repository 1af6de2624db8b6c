#pragma once
// `FW_INAPP`: the purchase object, one on the hub (`INAPP`) for the whole process. It sells
// the special moves of the three fighters whose visibility the server controls, for street
// credits; every other fighter's move is active from the start.
//
// What the callers (the menu's GET MOVE, the equipment screen's special tab, the fight's GET
// MOVE offer) do:
//   auto key = hub.INAPP->GetStoreDataID({"SPECIAL MOVE", character});
//   hub.INAPP->buySpecialMoveStreetCred(key, onResult, FW_Constants::SPECIAL_MOVE_PRICE, onNotEnough);
// With enough credits the balance drops at once and 10 ms later the move is unlocked and
// onResult(true, {key, "purchased"}, {owner}) is called; with too few only onNotEnough runs.
// The saved file gets the lower balance and the unlocked move together, in one write, when
// the move unlocks: a kill in between loses neither and costs nothing. A write the game makes
// meanwhile (suspension, exit) first settles the purchase (`settlePending`), so the file never
// holds the lower balance without the move.
//
// A purchase that cannot be right takes nothing and calls neither callback (one log line):
// an unknown key, a move already active or still being bought, a price not above 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "engine/core/owner_scope.h"

class FW_Globals;

// A row of the special-move list: the fighter the move belongs to and the move's key.
struct SpecialMoveRow {
  std::string OWNER_NAME;
  std::string key;
};

// What the result callback is handed: the store's transaction (its other fields are empty)
// and the result.
struct InAppTransaction {
  std::string productIdentifier;
  std::string state;  // "purchased"
  std::string transactionIdentifier;
  std::string receipt;
};
struct InAppResult {
  std::string specialMove;  // the owner's character id
};
using InAppResultFn = std::function<void(bool success, const InAppTransaction&, const InAppResult&)>;

struct StoreQuery {
  std::string type;       // "SPECIAL MOVE"
  std::string character;  // a character id
};

class InAppPurchases {
 public:
  static constexpr int64_t kUnlockDelayMs = 10;

  explicit InAppPurchases(FW_Globals& hub);
  InAppPurchases(const InAppPurchases&) = delete;
  InAppPurchases& operator=(const InAppPurchases&) = delete;

  // The key of `character`'s special move; "" for another type or a character without a row.
  std::string GetStoreDataID(const StoreQuery& query) const;
  void buySpecialMoveStreetCred(const std::string& key, InAppResultFn onResult, int64_t price,
                                std::function<void()> onNotEnough);
  // True from a purchase's start until its move is unlocked.
  bool isBuying(const std::string& owner) const { return pending_.count(owner) > 0; }
  // Unlocks at once every move still waiting for its 10 ms, reporting each as its timer would;
  // called before the record is written at suspension and at exit.
  void settlePending();

  // The special-move list: one row per fighter whose move is sold.
  static const std::vector<SpecialMoveRow>& specialMoveList();

 private:
  struct Pending {
    std::string key;
    InAppResultFn onResult;
  };
  void unlock(std::string owner);

  FW_Globals& hub_;
  std::map<std::string, Pending> pending_;  // by owner
  engine::OwnerScope scope_;  // last: the pending unlocks stop with the object
};

namespace FW_INAPP {
// Makes the purchase object (the menu scene puts it on the hub when the slot is empty).
std::shared_ptr<InAppPurchases> create(FW_Globals& hub);
}  // namespace FW_INAPP
