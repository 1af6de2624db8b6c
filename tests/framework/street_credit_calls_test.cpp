/*
 * Drives the hub calls that change coins and weapons, and compares the live record with what
 * reached storage. SavingHub gives each case the same start and an in-memory store whose writes
 * can be counted and decoded. An accepted call changes the record and writes it once; a refused
 * one returns false, logs one line and leaves record and storage alone. In a purchase the payment,
 * the weapons and the grant callback end up in the same write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "fakes.h"
#include "support/log_capture.h"
#include "support/memory_saves.h"

namespace {

// Each case starts from 1000 coins, four of weapon 2 and none of weapon 5; the expected figures in
// the tables count from there.
struct SavingHub : HubRig {
  std::shared_ptr<testsupport::MemorySaves> storage = std::make_shared<testsupport::MemorySaves>();
  SavingHub() {
    hub.save = FW_SaveGame::init("themainstate.json", "", storage, [] { return int64_t{0}; });
    hub.saveFile.coins = 1000;
    hub.saveFile.setWeaponCount(2, 4);
  }
  // The record of the last write, read back.
  SavedRecord written() const {
    // Needs at least one write: back() on an empty list is undefined, so callers assert the number
    // of writes first.
    SavedRecord r;
    mergeJsonText(r, *scramble::decode(storage->mainWrites.back()));
    return r;
  }
};

}  // namespace

TEST(StreetCreditCalls, EachChangeIsWrittenOnceAtOnceAndARefusalChangesNothing) {
  struct Case {
    const char* name;
    std::function<bool(FW_Globals&, bool&)> call;  // the flag tells whether a grant ran
    bool answer;
    int64_t coins, weapon2, weapon5;
  };
  // Repeated ids add up: {2, 3} and {2, 1} on top of 4 give 8. A list is taken whole or not at
  // all: {5, 1} is valid, but {7, 1} beside it makes the call fail and weapon 5 stays at 0. The
  // limits are exact: 1000 coins pay a price of 1000 but not 1001. Adding 0 is accepted and still
  // written.
  const Case cases[] = {
      {"add", [](auto& h, auto&) { return h.addStreetCredits(250); }, true, 1250, 4, 0},
      {"add nothing", [](auto& h, auto&) { return h.addStreetCredits(0); }, true, 1000, 4, 0},
      {"add a negative amount", [](auto& h, auto&) { return h.addStreetCredits(-1); }, false, 1000, 4, 0},
      {"spend part", [](auto& h, auto&) { return h.spendStreetCredits(400); }, true, 600, 4, 0},
      {"spend all", [](auto& h, auto&) { return h.spendStreetCredits(1000); }, true, 0, 4, 0},
      {"spend one above", [](auto& h, auto&) { return h.spendStreetCredits(1001); }, false, 1000, 4, 0},
      {"spend a negative amount", [](auto& h, auto&) { return h.spendStreetCredits(-5); }, false, 1000, 4, 0},
      {"add weapons", [](auto& h, auto&) { return h.addWeapons({{2, 3}, {5, 1}, {2, 1}}); }, true, 1000, 8, 1},
      {"a weapon outside the catalogue", [](auto& h, auto&) { return h.addWeapons({{5, 1}, {7, 1}}); }, false, 1000, 4, 0},
      {"weapon id 0", [](auto& h, auto&) { return h.addWeapons({{0, 1}}); }, false, 1000, 4, 0},
      {"a negative count", [](auto& h, auto&) { return h.addWeapons({{2, -4}}); }, false, 1000, 4, 0},
      {"purchase at the price",
       [](auto& h, bool& granted) { return h.purchase(1000, {{5, 2}}, [&] { granted = true; }); }, true, 0, 4, 2},
      {"purchase one short",
       [](auto& h, bool& granted) { return h.purchase(1001, {{5, 2}}, [&] { granted = true; }); }, false, 1000, 4, 0},
      {"purchase with a bad line",
       [](auto& h, bool& granted) { return h.purchase(10, {{5, 1}, {99, 1}}, [&] { granted = true; }); }, false, 1000, 4, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    SavingHub rig;
    bool granted = false;
    // Capture starts after the rig is built, so only lines logged by the call are counted.
    testsupport::LogCapture log;
    EXPECT_EQ(k.call(rig.hub, granted), k.answer);
    const auto& live = rig.hub.saveFile;
    EXPECT_EQ(live.coins, k.coins);
    EXPECT_EQ(live.weaponCount(2), k.weapon2);
    EXPECT_EQ(live.weaponCount(5), k.weapon5);
    EXPECT_EQ(live.weapondata.size(), 6u) << "the list never grows past the catalogue";
    if (k.answer) {
      ASSERT_EQ(rig.storage->mainWrites.size(), 1u) << "one write per call";
      auto stored = rig.written();
      EXPECT_EQ(stored.coins, k.coins);
      EXPECT_EQ(stored.weaponCount(5), k.weapon5);
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_TRUE(rig.storage->mainWrites.empty()) << "a refusal writes nothing";
      EXPECT_FALSE(granted) << "no goods without the payment";
      EXPECT_EQ(log.lines.size(), 1u);
    }
    // Only the purchase rows pass a grant callback, so the flag says nothing about the other
    // accepted calls.
    if (k.answer && std::string(k.name).rfind("purchase", 0) == 0) {
      EXPECT_TRUE(granted);
    }
  }
}

TEST(StreetCreditCalls, APurchaseWritesTheGrantTogetherWithThePayment) {
  SavingHub rig;
  // The grant changes the record directly and does not save. It reaches storage only because
  // purchase runs it before its single write; run later, it would be lost until the next save.
  ASSERT_TRUE(rig.hub.purchase(600, {}, [&] { rig.hub.saveFile.charProgressData["VOLKARD"].unlockSpecialMove = true; }));
  ASSERT_EQ(rig.storage->mainWrites.size(), 1u);
  auto stored = rig.written();
  EXPECT_EQ(stored.coins, 400);
  EXPECT_TRUE(stored.charProgressData["VOLKARD"].unlockSpecialMove);
}

TEST(StreetCreditCalls, WithoutASaveServiceTheChangeStillHappens) {
  HubRig rig;  // no save service: tests and tools
  rig.hub.saveFile.coins = 10;
  EXPECT_TRUE(rig.hub.addStreetCredits(5));
  EXPECT_EQ(rig.hub.saveFile.coins, 15);
  // 16 is one more than the 15 coins held, so the refusal works without a save service too.
  EXPECT_FALSE(rig.hub.spendStreetCredits(16));
  EXPECT_EQ(rig.hub.saveFile.coins, 15);
}
