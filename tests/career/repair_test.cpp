/*
 * Checks how a damaged career record is put right and that start-up applies this to what was
 * stored. A ladder that breaks the rules is dropped whole: the list is emptied and the career goes
 * back to match 1 without a checkpoint, while wins, endings and fame stay. A wrong number beside a
 * good ladder is corrected alone. repairRecord reports whether it changed anything, so a second
 * call on the same record has to return false.
 */
#include <gtest/gtest.h>

#include <functional>

#include "career_fixture.h"
#include "support/log_capture.h"

namespace {

const std::string kFighter = "ZORBO";
const std::string kTeam(character_data::TEAM_ID);

// A record that keeps all the rules: twelve opponents, a checkpoint not beyond the position, and a
// highest fame no lower than the fame. Each case starts from it and breaks one thing, so a repair
// can be traced to that fault.
CharacterProgress soundCareer() {
  CharacterProgress r;
  r.opponentList = someLadder(kFighter);
  r.lastOpponent = 7;
  r.checkPoint = 6;
  r.fame = 900;
  r.highestFame = 1200;
  r.winTotal = 30;
  r.endingTotal = 2;
  return r;
}

}  // namespace

TEST(CareerRepair, BrokenCareersArePutRightKeepingMedalsBeltsAndFame) {
  struct Case {
    const char* name;
    std::function<void(CharacterProgress&)> breakIt;
    std::function<void(const CharacterProgress&)> check;
  };
  // The outcome shared by all faults in the list itself: the progress on the ladder goes, the
  // totals stay.
  auto emptied = [](const CharacterProgress& r) {
    EXPECT_TRUE(r.opponentList.empty());
    EXPECT_EQ(r.lastOpponent, 1);
    EXPECT_EQ(r.checkPoint, 0);
    EXPECT_EQ(r.winTotal, 30);
    EXPECT_EQ(r.endingTotal, 2);
    EXPECT_EQ(r.fame, 900);
  };
  // Numbers move to the nearest value that fits. Position 0 becomes 1, which also takes the
  // checkpoint back to 0, as it may not lie ahead; position 13 becomes 12 and leaves checkpoint 6
  // alone. A bad checkpoint is set to suit the position: at match 7 both 5 and 9 become 6.
  // Negative counts become 0, and a highest fame of 100 below a fame of 900 is raised to 900.
  const Case cases[] = {
      {"eleven entries", [](auto& r) { r.opponentList.pop_back(); }, emptied},
      {"thirteen entries", [](auto& r) { r.opponentList.push_back(kTeam); }, emptied},
      {"a repeated opponent", [](auto& r) { r.opponentList[4] = r.opponentList[3]; }, emptied},
      {"the fighter itself", [](auto& r) { r.opponentList[0] = kFighter; }, emptied},
      {"the team not last", [](auto& r) { std::swap(r.opponentList[0], r.opponentList[11]); }, emptied},
      {"the team twice", [](auto& r) { r.opponentList[2] = kTeam; }, emptied},
      {"an unknown id", [](auto& r) { r.opponentList[5] = "NOBODY"; }, emptied},
      {"position 0", [](auto& r) { r.lastOpponent = 0; },
       [](const auto& r) { EXPECT_EQ(r.lastOpponent, 1); EXPECT_EQ(r.checkPoint, 0); EXPECT_EQ(r.opponentList.size(), 12u); }},
      {"position 13", [](auto& r) { r.lastOpponent = 13; },
       [](const auto& r) { EXPECT_EQ(r.lastOpponent, 12); EXPECT_EQ(r.checkPoint, 6); }},
      {"a position without a ladder", [](auto& r) { r.opponentList.clear(); r.checkPoint = 0; },
       [](const auto& r) { EXPECT_EQ(r.lastOpponent, 1); }},
      {"a checkpoint that is no checkpoint", [](auto& r) { r.checkPoint = 5; },
       [](const auto& r) { EXPECT_EQ(r.checkPoint, 6); EXPECT_EQ(r.lastOpponent, 7); }},
      {"a checkpoint ahead of the position", [](auto& r) { r.checkPoint = 9; },
       [](const auto& r) { EXPECT_EQ(r.checkPoint, 6); }},
      {"negative counts", [](auto& r) { r.fame = -5; r.highestFame = -9; r.winTotal = -1; r.endingTotal = -2; r.lives = -3; },
       [](const auto& r) {
         EXPECT_EQ(r.fame, 0); EXPECT_EQ(r.highestFame, 0); EXPECT_EQ(r.winTotal, 0);
         EXPECT_EQ(r.endingTotal, 0); EXPECT_EQ(r.lives, 0); EXPECT_EQ(r.opponentList.size(), 12u);
       }},
      {"highest fame below fame", [](auto& r) { r.highestFame = 100; },
       [](const auto& r) { EXPECT_EQ(r.highestFame, 900); EXPECT_EQ(r.fame, 900); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    CharacterProgress r = soundCareer();
    k.breakIt(r);
    testsupport::LogCapture log;
    EXPECT_TRUE(charProgressManager::repairRecord(r, kFighter, character_data::characterIDS()));
    k.check(r);
    // An ASSERT, because the next check reads the first line.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("\"ZORBO\""), std::string::npos) << log.lines[0];
    // If a repaired record still counted as broken, every start would repair and log it again.
    EXPECT_FALSE(charProgressManager::repairRecord(r, kFighter, character_data::characterIDS())) << "repaired once for good";
  }
}

TEST(CareerRepair, SoundCareersAreLeftAsTheyAre) {
  // The limits that must still pass: a checkpoint equal to the position, the last match with
  // checkpoint 11, and a new record with no ladder at all.
  const std::function<void(CharacterProgress&)> sound[] = {
      [](auto&) {},
      [](auto& r) { r = CharacterProgress{}; },                       // a new record
      [](auto& r) { r.lastOpponent = 6; r.checkPoint = 6; },          // back at a checkpoint
      [](auto& r) { r.lastOpponent = 12; r.checkPoint = 11; },
      [](auto& r) { r.opponentList[3] = "SANTA"; },                   // drawn while shown
  };
  for (const auto& make : sound) {
    CharacterProgress r = soundCareer();
    make(r);
    // Both states are written out as whole saves and compared as text, so a change to any stored
    // field shows, not only to those named in this test. The first copy has to be made before the
    // call.
    SavedRecord before, after;
    before.charProgressData[kFighter] = r;
    testsupport::LogCapture log;
    EXPECT_FALSE(charProgressManager::repairRecord(r, kFighter, character_data::characterIDS()));
    after.charProgressData[kFighter] = r;
    EXPECT_EQ(toJsonText(after), toJsonText(before));
    EXPECT_TRUE(log.lines.empty());
  }
}

TEST(CareerRepair, StartUpRepairsAStoredCareerAfterTheLoad) {
  CareerWorld w;
  // One career has a ladder of two equal names, the other a position but no ladder. Both are
  // merged in before AfterLoadSaveGame, which is the step expected to repair them.
  ASSERT_TRUE(mergeJsonText(w.hub.saveFile, R"({"charProgressData": {
      "ZORBO": {"opponentList": ["VOLKARD", "VOLKARD"], "lastOpponent": 9, "winTotal": 14, "fame": 70, "highestFame": 3},
      "VOLKARD": {"lastOpponent": 4, "winTotal": 3}}})"));
  w.hub.AfterLoadSaveGame();
  const auto& zorbo = w.career("ZORBO");
  EXPECT_TRUE(zorbo.opponentList.empty());
  EXPECT_EQ(zorbo.lastOpponent, 1);
  EXPECT_EQ(zorbo.winTotal, 14);
  // The stored 3 lies below the fame of 70 and is raised to it, even though the same record also
  // loses its ladder.
  EXPECT_EQ(zorbo.highestFame, 70);
  EXPECT_EQ(w.career("VOLKARD").lastOpponent, 1) << "no ladder, so match 1";
  EXPECT_EQ(w.hub.saveFile.charProgressData.size(), character_data::characterIDS().size()) << "the others filled in";
  // The menu's next selection draws a ladder for the emptied one.
  auto c = w.accessor("ZORBO");
  // Confirms that the repaired career counts as having no ladder, the state from which a new one
  // of twelve is drawn.
  ASSERT_FALSE(c.IsHaveOpponentList());
  c.GenerateOpponentList();
  EXPECT_EQ(c.GetOpponentList().size(), 12u);
}
