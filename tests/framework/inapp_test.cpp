/*
 * Checks buying a special move with the credits in the save record: the charge, the unlock, the
 * write to storage and the delayed report. Each test builds a Shop with a starting balance, makes
 * its purchases and steps the rig's manual clock, since the result callback comes from a timer
 * while a refusal for lack of credits comes at once. CountingStorage holds the files in memory, so
 * a test can compare the live record in the hub with the one that was written.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FW_Modules/FW_INAPP.h"
#include "fakes.h"
#include "support/log_capture.h"

namespace {

// Counts the writes of the main file and keeps the last.
struct CountingStorage : SaveStorage {
  std::map<std::string, std::string> files;
  int writes = 0;
  std::optional<std::string> read(const std::string& path) override {
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool write(const std::string& path, const std::string& data) override {
    files[path] = data;
    // Shop gives the save service an empty folder, so the record's path is the bare name. Writes
    // to other paths land in files but leave the count alone, which lets a test expect exactly one
    // write for one purchase.
    if (path == "themainstate.json") ++writes;
    return true;
  }
  bool remove(const std::string& path) override { return files.erase(path) > 0; }
  bool exists(const std::string& path) override { return files.count(path) > 0; }
};

struct Shop : HubRig {
  std::shared_ptr<CountingStorage> storage = std::make_shared<CountingStorage>();
  // The hub belongs to the base class, so it exists before this member is built from it.
  InAppPurchases inapp{hub};
  int results = 0, notEnough = 0;
  bool success = false;
  InAppPurchases::Transaction transaction;
  InAppPurchases::Result result;
  explicit Shop(int64_t coins) {
    hub.save = FW_SaveGame::init("themainstate.json", "", storage, [] { return int64_t{0}; });
    for (const char* id : {"BIG ROLO", "MADDOXA", "SANTA"}) FillCharacterDefaults(hub.saveFile, id);
    hub.saveFile.coins = coins;
  }
  // Both callbacks capture this, and the first runs from a timer, so the Shop has to outlive the
  // report. The transaction and the result are copied out for checks made after the callback has
  // returned.
  void buy(const std::string& key, int64_t price = FW_Constants::SPECIAL_MOVE_PRICE) {
    inapp.buySpecialMoveStreetCred(
        key,
        [this](bool ok, const InAppPurchases::Transaction& t, const InAppPurchases::Result& r) {
          ++results;
          success = ok;
          transaction = t;
          result = r;
        },
        price, [this] { ++notEnough; });
  }
  bool unlocked(const std::string& id) { return hub.saveFile.charProgressData[id].unlockSpecialMove; }
  // Needs a finished write: at() throws when no record is stored, and the dereference relies on
  // the decoding having succeeded.
  SavedRecord stored() const {
    SavedRecord r;
    mergeJsonText(r, *scramble::decode(storage->files.at("themainstate.json")));
    return r;
  }
};

}  // namespace

TEST(InAppPurchases, EachServerControlledFighterHasOneKeyAndNoOtherHasAny) {
  Shop shop(0);
  // Equal keys would collapse in the set, so a size of three shows that no two fighters share one.
  std::set<std::string> keys;
  for (const char* id : {"BIG ROLO", "MADDOXA", "SANTA"}) {
    const auto key = shop.inapp.GetStoreDataID({"SPECIAL MOVE", id});
    EXPECT_FALSE(key.empty()) << id;
    EXPECT_EQ(InAppPurchases::ownerOf(key), id);
    keys.insert(key);
  }
  EXPECT_EQ(keys.size(), 3u) << "one key a move";
  EXPECT_EQ(shop.inapp.GetStoreDataID({"SPECIAL MOVE", "ZORBO"}), "");
  EXPECT_EQ(shop.inapp.GetStoreDataID({"WEAPON", "SANTA"}), "") << "only special moves are sold here";
}

TEST(InAppPurchases, AtThePriceTheMoveIsBoughtAndWrittenAtOnceAndReported10msLater) {
  struct Case {
    const char* name;
    int64_t coins;
    bool bought;
  };
  // The rows sit on both sides of the 500000 limit: the exact balance ends at 0, 750000 ends at
  // 250000, and 499999 is refused with nothing taken.
  for (const Case k : {Case{"exactly the price", 500000, true}, Case{"more than the price", 750000, true},
                       Case{"one credit short", 499999, false}}) {
    SCOPED_TRACE(k.name);
    Shop shop(k.coins);
    const auto key = shop.inapp.GetStoreDataID({"SPECIAL MOVE", "SANTA"});
    shop.buy(key);
    if (!k.bought) {
      EXPECT_EQ(shop.notEnough, 1);
      // The wait is longer than the report's delay, so a success reported by mistake would be
      // counted here.
      shop.run(100);
      EXPECT_EQ(shop.results, 0);
      EXPECT_EQ(shop.hub.saveFile.coins, k.coins);
      EXPECT_FALSE(shop.unlocked("SANTA"));
      EXPECT_EQ(shop.storage->writes, 0);
      continue;
    }
    EXPECT_EQ(shop.notEnough, 0);
    // The credits and the move went together into the file before anything is reported.
    EXPECT_EQ(shop.storage->writes, 1);
    EXPECT_EQ(shop.stored().coins, k.coins - 500000);
    EXPECT_TRUE(shop.stored().charProgressData["SANTA"].unlockSpecialMove);
    EXPECT_EQ(shop.results, 0);
    // The clock goes to one millisecond before the report is due and then onto it, which pins the
    // delay from both sides.
    shop.clock.advance(9);
    shop.timers.step();
    EXPECT_EQ(shop.results, 0);
    shop.clock.advance(1);
    shop.timers.step();
    ASSERT_EQ(shop.results, 1);
    EXPECT_TRUE(shop.success);
    EXPECT_EQ(shop.transaction.state, "purchased");
    EXPECT_EQ(shop.transaction.productIdentifier, key);
    EXPECT_EQ(shop.result.specialMove, "SANTA");
    EXPECT_FALSE(shop.unlocked("BIG ROLO"));
  }
}

TEST(InAppPurchases, APurchaseThatCouldBringNothingTakesNothingAndCallsNoCallback) {
  struct Case {
    const char* name;
    std::function<void(Shop&)> call;
  };
  // The third entry has to be SANTA's, because the already-unlocked case opens SANTA's move and
  // expects this key to be refused.
  const auto santa = InAppPurchases::specialMoveList()[2].key;
  const Case cases[] = {
      {"an unknown key", [](Shop& s) { s.buy("starpunch.specialmove.nobody"); }},
      {"the empty key", [](Shop& s) { s.buy(""); }},
      {"a move already unlocked",
       [&](Shop& s) {
         s.hub.saveFile.charProgressData["SANTA"].unlockSpecialMove = true;
         s.buy(santa);
       }},
      {"a price of nothing", [&](Shop& s) { s.buy(santa, 0); }},
      {"a negative price", [&](Shop& s) { s.buy(santa, -5); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // The balance is above the price, so a lack of credits cannot be what stops these purchases.
    Shop shop(900000);
    // Created after the Shop, so log lines from the set-up are not counted; a refused purchase
    // must leave exactly one.
    testsupport::LogCapture log;
    k.call(shop);
    shop.run(100);
    EXPECT_EQ(shop.results, 0);
    EXPECT_EQ(shop.notEnough, 0);
    EXPECT_EQ(shop.hub.saveFile.coins, 900000);
    EXPECT_EQ(shop.storage->writes, 0);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

TEST(InAppPurchases, ASecondPressWhileTheFirstIsReportedTakesNothingMore) {
  // Enough for two purchases: a second charge would leave 200000 instead of 700000, so the second
  // press is not stopped by a lack of credits.
  Shop shop(1200000);
  const auto key = shop.inapp.GetStoreDataID({"SPECIAL MOVE", "MADDOXA"});
  shop.buy(key);
  shop.buy(key);
  shop.run(100);
  EXPECT_EQ(shop.results, 1);
  EXPECT_EQ(shop.hub.saveFile.coins, 700000);
}

TEST(InAppPurchases, AReportDueAfterTheObjectIsGoneReachesNothing) {
  Shop shop(500000);
  bool called = false;
  {
    // The inner scope destroys the object before the 10 ms have passed. The charge and the unlock
    // happen inside the call, so they stay in the hub's record, while the pending report must not
    // run.
    InAppPurchases short_lived(shop.hub);
    short_lived.buySpecialMoveStreetCred(
        InAppPurchases::specialMoveList()[0].key, [&](bool, const auto&, const auto&) { called = true; },
        FW_Constants::SPECIAL_MOVE_PRICE, [] {});
  }
  shop.run(100);
  EXPECT_FALSE(called);
  EXPECT_TRUE(shop.unlocked("BIG ROLO")) << "the move was paid for and is kept";
}
