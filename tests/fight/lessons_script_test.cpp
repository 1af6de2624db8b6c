// A new player's three lessons as played on the headless game binary by touches and keys, one
// run per match on one documents folder: lesson 1 (walk, punch, kick, block, jump), lesson 2
// (pause, Equipment, the balance and the gift card, back, a weapon and its use) and lesson 3
// (reading, the special move, a throw), each to its closing step and on through the match; the
// saved lastTutorialIndex follows each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fight_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string play(const fs::path& docs, const std::string& script, int frames) {
  const fs::path file = testsupport::sourceRoot() / "tests" / "input_scripts" / script;
  const std::string cmd = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                          " --headless --seed 7 --documents " + docs.string() + " --frames " + std::to_string(frames) +
                          " --input \"" + file.string() + "\"";
  const auto run = testsupport::runCommand(cmd);
  EXPECT_EQ(run.status, 0);
  return run.output;
}

// Every step of the lesson shows in turn and each but the closing one is done (not skipped).
void expectLesson(const std::string& out, int lesson, int steps) {
  size_t from = 0;
  for (int step = 1; step <= steps; ++step) {
    const std::string prefix = "fight_tutorial: lesson " + std::to_string(lesson) + " step " + std::to_string(step);
    from = out.find(prefix + " shows", from);
    ASSERT_NE(from, std::string::npos) << prefix << " shows";
    if (step == steps) break;
    EXPECT_NE(out.find(prefix + " done", from), std::string::npos) << prefix << " done";
    EXPECT_EQ(out.find(prefix + " skipped"), std::string::npos) << prefix << " was skipped";
  }
  EXPECT_NE(out.find("game: state SUMMARY -> OPPONENT_LIST"), std::string::npos) << "the match was won, then NEXT";
  EXPECT_NE(out.rfind("now showing scene_menu"), std::string::npos);
}

}  // namespace

TEST(LessonScripts, ANewPlayerPlaysTheThreeLessonsToTheirEnds) {
  const fs::path docs = testsupport::freshDir("lessons");
  const auto lessons = FW_Constants::TUTORIAL();
  // Match 1, lesson 1.
  std::string out = play(docs, "fight_match1.input", 2000);
  expectLesson(out, 1, int(lessons[0].MOVEMENT_LIST.size()));
  auto record = fighttest::savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["lastTutorialIndex"], 1);
  const std::string who = record["lastChar"];
  const int64_t afterOne = record["coins"];
  // Match 2, the shop lesson: its gift card is already in the file.
  out = play(docs, "fight_lesson2.input", 2900);
  expectLesson(out, 2, int(lessons[1].MOVEMENT_LIST.size()));
  record = fighttest::savedRecord(docs);
  EXPECT_EQ(record["lastTutorialIndex"], 2);
  EXPECT_EQ(record["coins"].get<int64_t>(), afterOne + FW_Constants::CARD_DETAIL().back().STREET_CRED +
                                                FW_Constants::opponentBonus(2).STREET_CRED);
  EXPECT_EQ(record["charProgressData"][who]["lastOpponent"], 3);
  // Match 3, the special move and the throw.
  out = play(docs, "fight_lesson3.input", 2300);
  expectLesson(out, 3, int(lessons[2].MOVEMENT_LIST.size()));
  record = fighttest::savedRecord(docs);
  EXPECT_EQ(record["lastTutorialIndex"], 3);
  EXPECT_EQ(record["charProgressData"][who]["lastOpponent"], 4);
  EXPECT_EQ(record["charProgressData"][who]["winTotal"], 3);
}
