/*
 * These tests check the career accessor, a thin view that reads and writes one fighter's record in
 * the hub's save data. Each test builds its own CareerWorld, changes the record through the
 * accessor or directly, and compares the two. A career is a ladder of twelve opponents with a
 * position counted from 1, a checkpoint, win and ending totals, and fame. A ladder must be reset
 * before a new one can be drawn, since drawing over an existing one keeps it. The helpers play
 * whole matches in the order the screens use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "career_fixture.h"
#include "support/log_capture.h"

namespace {

const std::string kFighter = "VOLKARD";
const std::string kTeam(character_data::TEAM_ID);
// The tests expect these three to stay out of a ladder drawn while hideChar is set, and to need
// unlockSpecialMove before their special move works.
const std::set<std::string> kServerControlled{"BIG ROLO", "MADDOXA", "SANTA"};

bool contains(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The fight scene's and the stage screen's steps, played through the accessor as those
// screens will play them.
void winMatch(charProgressManager& c, FW_Globals& hub, int64_t fame) {
  // Positions count from 1, so n equals length only at the twelfth match, and that win takes the
  // branch that ends the ladder.
  int n = c.GetLastOpponent();
  int length = static_cast<int>(c.GetOpponentList().size());
  if (n < length) {
    if (n == 3 || n == 6 || n == 9 || n == 11) c.UpdateCheckPoint(n);
    c.UpdateLastOpponent();
    c.AddLives(1);
    c.AddWinTotal();
    c.AddFame(fame);
  } else {
    c.ResetOpponentList();
    hub.saveFile.charProgressData.at(c.id()).firstShare = false;
    // The ladder is already gone here, so this call moves nothing. ResetLastOpponent below is what
    // brings the position back to 1.
    c.UpdateLastOpponent();
    c.AddLives(1);
    c.AddWinTotal();
    c.AddEndingTotal();
    c.UpdateCheckPoint(0);
    c.ResetLastOpponent();
    c.AddFame(fame);
  }
}
// Finishes the rest of the ladder at once and starts a new one. No fame is added on the way.
void advance(charProgressManager& c, FW_Globals& hub) {
  c.AddEndingTotal();
  // The matches not yet played count as wins: from match 5, m runs from 5 to 12 and adds 8. This
  // has to come before ResetLastOpponent, which would make it start from 1 and add 12.
  for (int m = c.GetLastOpponent(); m <= 12; ++m) c.AddWinTotal();
  // This must come before GenerateOpponentList, which would otherwise keep the old ladder.
  c.ResetOpponentList();
  c.UpdateCheckPoint(0);
  c.ResetLastOpponent();
  c.GenerateOpponentList();
  hub.saveFile.charProgressData.at(c.id()).firstShare = false;
}

// A failed ASSERT leaves only this helper, and the calling test goes on.
void expectSoundLadder(const std::vector<std::string>& ladder, const std::string& id, bool hidden) {
  ASSERT_EQ(ladder.size(), 12u);
  EXPECT_EQ(ladder.back(), kTeam);
  // The team in last place is left out, and the set drops repeats, so a size of 11 proves that no
  // opponent comes twice.
  std::set<std::string> first(ladder.begin(), ladder.end() - 1);
  EXPECT_EQ(first.size(), 11u) << "the eleven are distinct";
  for (const auto& o : first) {
    EXPECT_NE(o, id);
    EXPECT_NE(o, kTeam);
    EXPECT_TRUE(contains(character_data::characterIDS(), o)) << o;
    // While they are shown these fighters may be drawn but need not be, so only the hidden case
    // can be checked.
    if (hidden) {
      EXPECT_FALSE(kServerControlled.count(o)) << o << " drawn while hidden";
    }
  }
}

}  // namespace

TEST(CareerAccessor, NewRecordReadsTheDefaultsForEveryId) {
  CareerWorld w;
  w.hub.AfterLoadSaveGame();  // the start-up repair: the team's move is unlocked
  ASSERT_EQ(w.hub.saveFile.charProgressData.size(), character_data::characterIDS().size());
  for (const auto& id : character_data::characterIDS()) {
    auto c = w.accessor(id);
    EXPECT_EQ(c.GetFame(), 0) << id;
    EXPECT_EQ(c.GetHighestFame(), 0) << id;
    EXPECT_EQ(c.GetLastOpponent(), 1) << id;
    EXPECT_FALSE(c.IsHaveOpponentList()) << id;
    EXPECT_EQ(c.GetEndingTotal(), 0) << id;
    EXPECT_EQ(c.GetWinTotal(), 0) << id;
    EXPECT_EQ(c.GetLive(), FW_Constants::INITIAL_LIVES) << id;
    EXPECT_FALSE(c.GetIsUsingFreeLive()) << id;
    EXPECT_EQ(w.career(id).checkPoint, 0) << id;
    EXPECT_FALSE(w.career(id).firstShare) << id;
    // The repair above unlocks the move for the team alone, so every other id must still read
    // false.
    EXPECT_EQ(w.career(id).unlockSpecialMove, id == kTeam) << id;
  }
}

TEST(CareerAccessor, LaddersAreSoundForEveryFighterWithAndWithoutHiddenFighters) {
  for (bool hide : {true, false}) {
    for (const auto& id : character_data::CHARACTER_SELECT_LIST()) {
      CareerWorld w;
      // The draw reads hideChar, so it is set before the ladder is generated.
      w.hub.saveFile.hideChar = hide;
      auto c = w.accessor(id);
      c.GenerateOpponentList();
      SCOPED_TRACE(id + (hide ? " hidden" : " shown"));
      expectSoundLadder(c.GetOpponentList(), id, hide);
      // Positions run from 1 to 12. Both 0 and 13 give an empty optional.
      EXPECT_EQ(c.GetOpponent(12), kTeam);
      EXPECT_EQ(c.GetOpponent(0), std::nullopt);
      EXPECT_EQ(c.GetOpponent(13), std::nullopt);
    }
  }
}

// Ladders come from the hub's seeded stream, so equal seeds give equal ladders. That seeds 7 and 8
// differ is a fact about these two seeds, and a change in how the draw uses the stream could call
// for another pair.
TEST(CareerAccessor, LadderDrawsRepeatWithTheSeedAndSurviveALaterChangeOfHideChar) {
  CareerWorld a(7), b(7), other(8);
  for (auto* w : {&a, &b, &other}) w->accessor(kFighter).GenerateOpponentList();
  EXPECT_EQ(a.career(kFighter).opponentList, b.career(kFighter).opponentList);
  EXPECT_NE(a.career(kFighter).opponentList, other.career(kFighter).opponentList);

  // Drawn while shown, with a server-controlled fighter in it; kept when they are hidden again.
  CareerWorld w(3);
  w.hub.saveFile.hideChar = false;
  auto c = w.accessor("ZORBO");
  c.GenerateOpponentList();
  auto before = c.GetOpponentList();
  // The rest of the test means something only if seed 3 put at least one of the three in the
  // ladder, so the premise is asserted first.
  ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const std::string& o) { return kServerControlled.count(o) > 0; }));
  w.hub.saveFile.hideChar = true;
  // The pool is now smaller, yet a ladder already drawn must not be changed by it.
  c.GenerateOpponentList();
  EXPECT_EQ(c.GetOpponentList(), before);
}

TEST(CareerAccessor, DrawingOverAnExistingLadderKeepsItAndSaysSo) {
  CareerWorld w;
  auto c = w.accessor(kFighter);
  c.GenerateOpponentList();
  auto first = c.GetOpponentList();
  // Moved off 1, so that a redraw which also reset the position would be noticed.
  w.career(kFighter).lastOpponent = 5;
  // Created after the first draw, so the single line expected below belongs to the second.
  testsupport::LogCapture log;
  c.GenerateOpponentList();
  EXPECT_EQ(c.GetOpponentList(), first);
  EXPECT_EQ(c.GetLastOpponent(), 5);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("already has a ladder"), std::string::npos) << log.lines[0];
}

TEST(CareerAccessor, EachPoolIdIsDrawnAboutElevenTimesInPoolSize) {
  struct Case {
    bool hide;
    size_t poolSize;
  };
  // With everyone shown, 17 ids can be drawn for this fighter. Hiding the three server-controlled
  // ones leaves 14.
  for (auto [hide, poolSize] : {Case{false, 17}, Case{true, 14}}) {
    CareerWorld w(2024);
    w.hub.saveFile.hideChar = hide;
    auto c = w.accessor(kFighter);
    std::map<std::string, int> drawn;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
      // Without the reset the first ladder would be kept and counted 10000 times.
      c.ResetOpponentList();
      c.GenerateOpponentList();
      const auto& ladder = w.career(kFighter).opponentList;
      // The bound k + 1 < size leaves out the last place, which is the team's in every ladder.
      for (size_t k = 0; k + 1 < ladder.size(); ++k) ++drawn[ladder[k]];
    }
    ASSERT_EQ(drawn.size(), poolSize) << (hide ? "hidden" : "shown");
    const double expected = 11.0 / static_cast<double>(poolSize);
    // The expected share is 11/17 = 0.647 shown and 11/14 = 0.786 hidden. For the first, one
    // deviation is sqrt(0.647 * 0.353 / 10000) = 0.0048, and four make 0.019, just inside the 0.02
    // allowed.
    for (const auto& [id, n] : drawn)  // four standard deviations of 10^4 draws
      EXPECT_NEAR(n / double(draws), expected, 0.02) << id << (hide ? " hidden" : " shown");
  }
}

TEST(CareerAccessor, CareerStepsChangeTheRecordAsTheRulesSay) {
  struct Expect {
    int lastOpponent, checkPoint, winTotal, endingTotal;
    int64_t fame, highestFame;
    bool hasLadder;
  };
  struct Case {
    const char* name;
    int startAt;  // lastOpponent before the step, on a fresh ladder
    std::function<void(charProgressManager&, FW_Globals&)> step;
    Expect expect;
  };
  const Case cases[] = {
      {"win match 3", 3, [](auto& c, auto& h) { winMatch(c, h, 700); }, {4, 3, 1, 0, 700, 700, true}},
      {"win match 7 keeps checkpoint 6", 7, [](auto& c, auto& h) { winMatch(c, h, 10); }, {8, 6, 1, 0, 10, 10, true}},
      {"win match 12", 12, [](auto& c, auto& h) { winMatch(c, h, 50000); }, {1, 0, 1, 1, 50000, 50000, false}},
      {"draw", 5, [](auto& c, auto&) { c.AddLives(1); c.AddFame(0); }, {5, 0, 0, 0, 0, 0, true}},
      {"loss", 5, [](auto& c, auto&) { c.AddFame(0); }, {5, 0, 0, 0, 0, 0, true}},
      {"ADVANCE at match 5", 5, [](auto& c, auto& h) { advance(c, h); }, {1, 0, 8, 1, 0, 0, true}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CareerWorld w;
    auto c = w.accessor(kFighter);
    c.GenerateOpponentList();
    auto ladder = c.GetOpponentList();
    // A reference into the same record the accessor writes, so the setup and the checks reach
    // fields that have no getter in use here.
    auto& r = w.career(kFighter);
    r.lastOpponent = k.startAt;
    // A start past match 6 begins with checkpoint 6. The win at 7 must keep it, and the win at 12
    // must clear it to 0.
    r.checkPoint = k.startAt > 6 ? 6 : 0;
    // Set to true so that a step which clears it can be told from one that leaves it alone.
    r.firstShare = true;
    c.ReduceLive();  // the match starts
    k.step(c, w.hub);
    EXPECT_EQ(c.GetLastOpponent(), k.expect.lastOpponent);
    EXPECT_EQ(r.checkPoint, k.expect.checkPoint);
    EXPECT_EQ(c.GetWinTotal(), k.expect.winTotal);
    EXPECT_EQ(c.GetEndingTotal(), k.expect.endingTotal);
    EXPECT_EQ(c.GetFame(), k.expect.fame);
    EXPECT_EQ(c.GetHighestFame(), k.expect.highestFame);
    EXPECT_EQ(c.IsHaveOpponentList(), k.expect.hasLadder);
    // The loss case never calls AddLives, so ReduceLive on its own must also leave the count at
    // its initial value.
    EXPECT_EQ(c.GetLive(), FW_Constants::INITIAL_LIVES) << "no step changes lives";
    if (std::string(k.name) == "ADVANCE at match 5") {
      // ADVANCE draws a new ladder, so it is checked by the rules and not against the old one.
      // Nothing sets hideChar here, so the hidden check leans on the default record.
      expectSoundLadder(c.GetOpponentList(), kFighter, true);
      EXPECT_FALSE(r.firstShare);
    } else if (k.expect.hasLadder) {
      EXPECT_EQ(c.GetOpponentList(), ladder) << "the ladder stays";
    } else {
      EXPECT_FALSE(r.firstShare);
    }
  }
}

TEST(CareerAccessor, LadderPositionMovesOnlyInsideTheLadder) {
  CareerWorld w;
  auto c = w.accessor(kFighter);
  c.UpdateLastOpponent();
  EXPECT_EQ(c.GetLastOpponent(), 1) << "no ladder";
  c.GenerateOpponentList();
  // Eleven steps lead from 1 to 12, and the other nine must be stopped at the end.
  for (int i = 0; i < 20; ++i) c.UpdateLastOpponent();
  EXPECT_EQ(c.GetLastOpponent(), 12) << "stops at the last match";
  c.ResetLastOpponent();
  EXPECT_EQ(c.GetLastOpponent(), 1);
}

TEST(CareerAccessor, FameOnlyGrowsAndReportsNewBests) {
  struct Case {
    int64_t fame, highest, add;
    bool best;
    int64_t fameAfter, highestAfter;
  };
  // AddFame returns true only when the highest value rises. 200 + 300 = 500 stays under 1000 and
  // gives false, while 200 + 900 = 1100 passes it and moves both numbers. Adding 0 only equals the
  // best, which is not a new one.
  const Case cases[] = {
      {0, 0, 0, false, 0, 0},            // a draw or a loss
      {0, 0, 500, true, 500, 500},
      {200, 1000, 300, false, 500, 1000},  // below an earlier best
      {200, 1000, 900, true, 1100, 1100},
      {300, 300, -50, false, 300, 300},    // refused: fame never decreases
  };
  for (const auto& k : cases) {
    CareerWorld w;
    w.career(kFighter).fame = k.fame;
    w.career(kFighter).highestFame = k.highest;
    auto c = w.accessor(kFighter);
    EXPECT_EQ(c.AddFame(k.add), k.best) << k.add;
    EXPECT_EQ(c.GetFame(), k.fameAfter) << k.add;
    EXPECT_EQ(c.GetHighestFame(), k.highestAfter) << k.add;
  }
}

TEST(CareerAccessor, ResetGameProgressGoesBackToTheCheckpoint) {
  for (int checkPoint : {6, 0}) {
    CareerWorld w;
    auto c = w.accessor(kFighter);
    c.GenerateOpponentList();
    auto ladder = c.GetOpponentList();
    auto& r = w.career(kFighter);
    r.lastOpponent = 8;
    r.checkPoint = checkPoint;
    // Lives and the free-life flag are moved off their defaults, so the reset has something to
    // undo.
    r.lives = 1;
    r.isUsingFreeLive = true;
    c.ResetGameProgress();
    // From match 8 with checkpoint 6 the career goes back to match 6 on the same ladder.
    // Checkpoint 0 means no checkpoint, so it starts at 1 and the ladder is dropped.
    EXPECT_EQ(c.GetLastOpponent(), checkPoint ? 6 : 1) << checkPoint;
    EXPECT_EQ(c.GetOpponentList(), checkPoint ? ladder : std::vector<std::string>{}) << checkPoint;
    EXPECT_EQ(c.GetLive(), FW_Constants::INITIAL_LIVES) << checkPoint;
    EXPECT_FALSE(c.GetIsUsingFreeLive()) << checkPoint;
  }
}

TEST(CareerAccessor, BoardNumbersOnlyForSelectableFighters) {
  CareerWorld w;
  auto c = w.accessor(kFighter);
  std::set<int> seen;
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) {
    int n = c.GetLBIndex(id);
    EXPECT_GT(n, -1) << id;
    // insert reports false for a number already in the set, so two fighters sharing a board would
    // fail here.
    EXPECT_TRUE(seen.insert(n).second) << id;
  }
  EXPECT_EQ(c.GetLBIndex(kTeam), -1);
  EXPECT_EQ(c.GetLBIndex("TAMSIN"), -1) << "a team member";
  EXPECT_EQ(c.GetLBIndex("NOBODY"), -1);
  // The number depends only on the argument, even when the accessor is bound to an id that has no
  // board.
  EXPECT_EQ(w.accessor(kTeam).GetLBIndex("ZORBO"), c.GetLBIndex("ZORBO")) << "the bound id does not count";
}

TEST(CareerAccessor, SpecialMoveIsBoughtOnlyByTheServerControlledFighters) {
  struct Case {
    std::string id;
    bool unlocked, active;
  };
  // ZORBO has the move with or without the flag. For the server-controlled fighters the answer
  // follows the flag.
  const Case cases[] = {
      {"ZORBO", false, true}, {"ZORBO", true, true},       {"BIG ROLO", false, false}, {"BIG ROLO", true, true},
      {"MADDOXA", false, false}, {"SANTA", false, false}, {"SANTA", true, true},
  };
  for (const auto& k : cases) {
    CareerWorld w;
    w.career(k.id).unlockSpecialMove = k.unlocked;
    EXPECT_EQ(w.accessor(k.id).IsActivatedSpecialMove(), k.active) << k.id << " unlocked " << k.unlocked;
  }
}

TEST(CareerAccessor, AnIdWithoutARecordReadsDefaultsAndWritesNothing) {
  CareerWorld w;
  // The whole save is compared as text, so a write to any saved field would show, not just to
  // those read here.
  auto before = toJsonText(w.hub.saveFile);
  testsupport::LogCapture log;
  charProgressManager c(w.hub, "NOBODY");
  EXPECT_EQ(c.GetLastOpponent(), 1);
  EXPECT_EQ(c.GetFame(), 0);
  EXPECT_EQ(c.GetLive(), FW_Constants::INITIAL_LIVES);
  EXPECT_FALSE(c.IsHaveOpponentList());
  EXPECT_FALSE(c.AddFame(100));
  c.AddWinTotal();
  c.AddEndingTotal();
  c.GenerateOpponentList();
  c.UpdateCheckPoint(3);
  c.ResetGameProgress();
  EXPECT_EQ(toJsonText(w.hub.saveFile), before);
  // A lookup that inserts, such as a map's operator[], would leave an empty record behind under
  // this name.
  EXPECT_EQ(w.hub.saveFile.charProgressData.count("NOBODY"), 0u);
  EXPECT_FALSE(log.lines.empty());
  for (const auto& l : log.lines) EXPECT_NE(l.find("no career record"), std::string::npos) << l;
}

TEST(CareerAccessor, AccessorSeesChangesMadeDirectlyAndHoldsNothing) {
  CareerWorld w;
  auto c = w.accessor(kFighter);
  w.career(kFighter).winTotal = 9;
  EXPECT_EQ(c.GetWinTotal(), 9);
  // Replacing the table destroys the old records, so the accessor must look its record up by id on
  // every call. The new one starts at 0 wins, hence 1 below and not 10.
  w.hub.saveFile.charProgressData = buildDefaultRecord(w.hub.platform.roster).charProgressData;  // the table replaced
  c.AddWinTotal();
  EXPECT_EQ(w.career(kFighter).winTotal, 1);
}
