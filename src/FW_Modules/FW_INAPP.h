#pragma once
// `FW_INAPP`, the purchase object held on the hub as `INAPP`: the special moves of the three
// server-controlled fighters, bought with street credits. The menu makes it when the hub's
// slot is empty; the equipment screen and the fight use the hub's object.
//
// A purchase takes the price and unlocks the move in one change of the live record, written
// at once, so a killed app never keeps the credits without the move; the result is reported
// 10 ms later, as a store would. A purchase that cannot be made (an unknown key, a move
// already unlocked or still being reported, a price not above 0) changes nothing and calls
// no callback; it is logged. Too few street credits call only the not-enough callback.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"

class FW_Globals;

class InAppPurchases {
 public:
  // What the result callback is handed: the transaction and what it brought.
  struct Transaction {
    std::string productIdentifier;
    std::string state = "purchased";
    std::string transactionIdentifier, receipt, errorType, errorString;  // empty for street credits
  };
  struct Result {
    std::string specialMove;  // the character whose move was unlocked
  };
  using ResultCallback = std::function<void(bool success, const Transaction&, const Result&)>;

  // One row of the special-move list: the key names the move, `OWNER_NAME` its fighter.
  struct SpecialMoveRow {
    std::string key;
    std::string OWNER_NAME;
  };
  static const std::vector<SpecialMoveRow>& specialMoveList();

  static constexpr int kResultDelayMs = 10;

  // `FW_INAPP.new()`: bound to the hub, which outlives it.
  explicit InAppPurchases(FW_Globals& hub) : hub_(&hub) {}

  struct StoreQuery {
    std::string type;  // "SPECIAL MOVE"
    std::string char_;
  };
  // The key of `char_`'s special move; "" when the query is of another type or the character
  // has no row.
  std::string GetStoreDataID(const StoreQuery& query) const;
  // Buys the move of `key` for `price` street credits (see above).
  void buySpecialMoveStreetCred(const std::string& key, ResultCallback onResult, int64_t price,
                                std::function<void()> onNotEnough);

  // The key's owner, or "" for a key no row has.
  static std::string ownerOf(const std::string& key);

 private:
  FW_Globals* hub_;
  std::set<std::string> reporting_;  // owners whose result is still to be reported
  engine::Lifetime life_;            // last: a report due after the object is gone does nothing
};
