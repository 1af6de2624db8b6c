// The end of a match in the running fight: the KO with its slow motion and final-blow
// picture, the settling, the result's career moves, the rewards, the results or championship
// screen and the one write of the record; a draw and a loss pay nothing; a failed capture
// keeps the old picture files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Main.h"
#include "career/overlay_ending.h"
#include "FW_Button.h"
#include "career/overlay_game_over.h"
#include "effects/fight_effect.h"
#include "effects/weapon_data.h"
#include "engine/display/renderer.h"
#include "fight_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using fighttest::kAllTutorials;

// Side `side` punches every 20 ticks; the other stands.
void puncher(fight::game& g, int side) {
  // The counter is shared so that copies of the source keep one count. It is read before it is
  // raised, so the punches fall on calls 0, 20, 40 and so on.
  auto count = std::make_shared<int>(0);
  g.commandSources[side] = [count, side](fight::game&, int) {
    auto c = fighttest::standing(side);
    if ((*count)++ % 20 == 0) c.command.action = ATTACKS.PUNCH;
    return c;
  };
  g.commandSources[side == 1 ? 2 : 1] = fighttest::stand();
}

// Reads in binary mode, so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The record counts weapons by FRAME_INDEX and not by slot, so the character's slot is first
// turned into its weapon.
int64_t weaponCount(FightWorld& w, const std::string& c, int slot) {
  return w.hub->saveFile.weaponCount(weapon_data::getWeaponForChar(c, slot)->FRAME_INDEX);
}

TEST(EndOfMatch, AWinOfMatchThreeMovesTheLadderPaysAndWritesTheRecordOnce) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials, 0, "TEDDY QUILL");
  puncher(g, 1);
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -90, 90);
  // Little enough health that the first punch to land unblocked ends the match.
  g.players[2]->health = 20;
  // Coins, weapons and fame are read before the blow, so the checks below measure what this one
  // win adds.
  const int64_t coins = w.hub->saveFile.coins;
  const int64_t slot2 = weaponCount(w, "ZORBO", 2);
  const int64_t fame = w.career("ZORBO").GetFame();
  // The blow, then the KO: controls and top bar away, the shake, the picture, slow motion.
  ASSERT_TRUE(w.until([&] { return g.koStarted; }, 90));
  EXPECT_EQ(g.matchResult, IS_WIN);
  EXPECT_TRUE(g.lastHitPoint.has_value());
  EXPECT_EQ(g.effect()->screenShake.duration, 50);
  EXPECT_EQ(w.hub->gameOverTakingPicture, std::optional<bool>(true));
  w.rt->screenshot((testsupport::pictureDir() / "ko.png").string());
  // The slow motion is not expected in the frame of the KO itself but must be on two frames later.
  w.frames(2);
  EXPECT_EQ(w.hub->timeScale, FINAL_HIT_SLOW_MOTION);
  w.frames(4);
  w.rt->screenshot((testsupport::pictureDir() / "ko_slow_motion.png").string());
  // This asks whether the optional is empty, not whether it holds false. The fight clears it when
  // the capture is finished.
  ASSERT_TRUE(w.until([&] { return !w.hub->gameOverTakingPicture; }, 30));
  ASSERT_NE(g.finalHitPicture, nullptr);
  // The picture is ready at this point but stays hidden.
  EXPECT_FALSE(g.finalHitPicture->isVisible);
  EXPECT_DOUBLE_EQ(g.finalHitPicture->width(), 612);
  for (const char* name : {"finalHit.jpg", "finalHit.igo"}) {
    ASSERT_TRUE(fs::exists(w.docs / name)) << name;
    const auto size = engine::display::pictureSize(w.docs / name);
    ASSERT_TRUE(size) << name;
    EXPECT_EQ(size->first, 612);
    EXPECT_EQ(size->second, 612);
    // For a person to look at: the file as it reads back, as PNG.
    const auto pixels = engine::display::loadPixels(w.docs / name);
    ASSERT_TRUE(pixels) << name;
    engine::display::savePixels(*pixels, testsupport::pictureDir() / (std::string("final_blow_") + name + ".png"));
  }
  EXPECT_EQ(readFile(w.docs / "finalHit.jpg"), readFile(w.docs / "finalHit.igo")) << "one picture, two names";
  // Settled once the slow motion is over: the result.
  const int64_t koAt = w.now();
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_RESULT; }, 300)) << g.players[1]->lastAnimationState;
  EXPECT_GE(w.now() - koAt, 2000 - 300) << "not before the slow motion ends";
  EXPECT_EQ(w.hub->timeScale, 1);
  EXPECT_TRUE(g.registry.has(fight::keys::overlay_game_result_OBJ));
  auto c = w.career("ZORBO");
  // The two numbers differ on purpose: lastOpponent has moved on to the next match, 4, while
  // checkPoint holds the match just won, 3.
  EXPECT_EQ(c.GetLastOpponent(), 4);
  EXPECT_EQ(w.hub->saveFile.charProgressData["ZORBO"].checkPoint, 3);
  // 1600 ms later the rewards and the results screen.
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 60));
  // The result overlay must be gone from the registry by the time the results screen has taken
  // over.
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_game_result_OBJ));
  auto results = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ);
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isVisible);
  EXPECT_TRUE(results->nextButton() && results->nextButton()->isVisible);
  EXPECT_EQ(w.hub->saveFile.coins, coins + 5000);
  EXPECT_EQ(weaponCount(w, "ZORBO", 2), slot2 + 1);
  EXPECT_EQ(c.GetWinTotal(), 1);
  EXPECT_GT(c.GetFame(), fame);
  EXPECT_EQ(c.GetHighestFame(), c.GetFame());
  // Comparing the whole trace shows that each state was entered once and in this order, which
  // checking the final state alone would not.
  EXPECT_EQ(g.stateTrace, (std::vector<int>{GAME_STATE_LOADING, GAME_STATE_COUNTDOWN, GAME_STATE_PLAY,
                                            GAME_STATE_RESULT, GAME_STATE_SUMMARY}));
  // Written: the file holds what the live record holds.
  const auto saved = fighttest::savedRecord(w.docs);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["coins"], coins + 5000);
  EXPECT_EQ(saved["charProgressData"]["ZORBO"]["lastOpponent"], 4);
  EXPECT_EQ(saved["charProgressData"]["ZORBO"]["winTotal"], 1);
  EXPECT_EQ(saved["charProgressData"]["ZORBO"]["fame"], c.GetFame());
  w.rt->screenshot((testsupport::pictureDir() / "results.png").string());
}

// The record without the first-use marks the results screen sets when it opens (its own
// analytics, no part of the win).
nlohmann::json withoutScreenMarks(nlohmann::json record) {
  // The record is taken by value, so the caller's copy keeps its marks. Anything but an object
  // goes back unchanged, and the caller's is_object() check then reports it.
  if (!record.is_object()) return record;
  // rfind with position 0 tests for the prefix "ftu_". erase() already returns the following
  // entry, so the iterator is advanced only when nothing was removed.
  for (auto it = record.begin(); it != record.end();) it = it.key().rfind("ftu_", 0) == 0 ? record.erase(it) : ++it;
  return record;
}

// A win is one step in the record. The lifecycle writes the live record on an exit and on a
// suspension; at every frame from the KO to the results (or championship) screen, what either
// writes is the record of the match not yet won or the record of the whole win, as the
// screen's own write leaves it, and the one comes before the other. One case per match and
// event, each its own test so they run side by side.
struct LeaveCase {
  // The ladder position decides the last screen: match 1 ends on the summary and match 12 on the
  // championship.
  int match;
  engine::LifecycleEvent event;
};
// GoogleTest needs names that are unique and free of spaces and punctuation, so match 12 with a
// suspension becomes "Match12Suspend".
std::string leaveCaseName(const testing::TestParamInfo<LeaveCase>& info) {
  return "Match" + std::to_string(info.param.match) +
         (info.param.event == engine::LifecycleEvent::Exit ? "Exit" : "Suspend");
}
class EndOfMatchLeaving : public testing::TestWithParam<LeaveCase> {};

TEST_P(EndOfMatchLeaving, AnExitOrASuspensionFromTheKOToTheResultsWritesNoHalfWin) {
  const LeaveCase c = GetParam();
  const int screen = c.match == 12 ? GAME_STATE_ENDING : GAME_STATE_SUMMARY;
  FightWorld w;
  auto& g = w.start("ZORBO", c.match, kAllTutorials, 1, c.match == 1 ? "TEDDY QUILL" : "");
  puncher(g, 1);
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -90, 90);
  g.players[2]->health = 20;
  ASSERT_TRUE(w.until([&] { return g.koStarted; }, 90));
  std::vector<nlohmann::json> written;
  // Each round fires the event, keeps the record it wrote and only then advances one frame. The
  // first sample is therefore taken at the KO, before another frame has run.
  for (int frame = 0; g.gameState != screen; ++frame) {
    // Ends the loop with a failure if the awaited screen never opens.
    ASSERT_LT(frame, 700) << "the results never came";
    FW_Main::onLifecycle(*w.hub, c.event);
    written.push_back(withoutScreenMarks(fighttest::savedRecord(w.docs)));
    w.frames();
  }
  const nlohmann::json notYetWon = written.front();
  // Read after the loop without firing another event, so this is the record as it stands on disk
  // once the screen is open. It is the yardstick for a complete win.
  const nlohmann::json whole = withoutScreenMarks(fighttest::savedRecord(w.docs));
  ASSERT_TRUE(notYetWon.is_object() && whole.is_object());
  const auto& before = notYetWon["charProgressData"]["ZORBO"];
  const auto& after = whole["charProgressData"]["ZORBO"];
  EXPECT_EQ(before["lastOpponent"], c.match);
  EXPECT_EQ(after["winTotal"], before["winTotal"].get<int>() + 1);
  // Only match 12 adds an ending. For match 1 the total must stay as it was.
  EXPECT_EQ(after["endingTotal"], before["endingTotal"].get<int>() + (c.match == 12 ? 1 : 0));
  // Winning match 12 sends the ladder back to 1, while winning match 1 moves it to 2.
  EXPECT_EQ(after["lastOpponent"], c.match == 12 ? 1 : 2);
  EXPECT_EQ(whole["coins"], notYetWon["coins"].get<int64_t>() + opponentBonus(c.match).STREET_CRED);
  // The size of the list stands for "no whole win seen yet", as no sample has that index.
  size_t firstWhole = written.size();
  // The samples must be a run of unwon records followed by a run of whole ones. Unwon, unwon,
  // whole, whole passes with firstWhole at 2. Unwon, whole, unwon fails at index 2 for going back,
  // and a record equal to neither fails as part of a win.
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == whole) {
      if (firstWhole == written.size()) firstWhole = i;
      continue;
    }
    EXPECT_TRUE(written[i] == notYetWon)
        << "frame " << i << " after the KO wrote part of the win: " << nlohmann::json::diff(notYetWon, written[i]).dump()
        << "\nshort of the whole win by " << nlohmann::json::diff(written[i], whole).dump();
    EXPECT_EQ(firstWhole, written.size()) << "frame " << i << " went back to the match not yet won";
  }
  // At least one sample must already be whole, so the win has to be in the live record before the
  // last screen opens.
  EXPECT_LT(firstWhole, written.size()) << "the title's frames hold the whole win";
}

INSTANTIATE_TEST_SUITE_P(EveryFrame, EndOfMatchLeaving,
                         testing::Values(LeaveCase{1, engine::LifecycleEvent::Exit},
                                         LeaveCase{1, engine::LifecycleEvent::Suspend},
                                         LeaveCase{12, engine::LifecycleEvent::Exit},
                                         LeaveCase{12, engine::LifecycleEvent::Suspend}),
                         leaveCaseName);

TEST(EndOfMatch, ALossPaysNothingButALostTutorialIsStillShownOnce) {
  FightWorld w;
  auto& g = w.start("ZORBO", 1, 0, 0, "TEDDY QUILL");
  // Checks the premise first: with no lessons behind it, this match must run as the tutorial.
  ASSERT_TRUE(g.isTutorialFight);
  puncher(g, 2);
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -90, 90);
  g.players[1]->health = 20;
  // A full copy of the record, so it keeps the old values while the match changes the live one.
  const auto before = w.hub->saveFile;
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 600));
  EXPECT_EQ(g.matchResult, IS_LOSE);
  EXPECT_EQ(w.hub->saveFile.coins, before.coins);
  EXPECT_EQ(w.hub->saveFile.weapondata, before.weapondata);
  const auto& after = w.hub->saveFile.charProgressData["ZORBO"];
  // at() is needed because the copy is const, and operator[] on a map could insert.
  const auto& was = before.charProgressData.at("ZORBO");
  EXPECT_EQ(after.lastOpponent, was.lastOpponent);
  EXPECT_EQ(after.winTotal, was.winTotal);
  EXPECT_EQ(after.fame, was.fame);
  EXPECT_EQ(after.lives, was.lives) << "lives never change";
  // The index moves from 0 to 1 although the match was lost, so losing does not bring the lesson
  // back.
  EXPECT_EQ(w.hub->saveFile.lastTutorialIndex, 1) << "the tutorial ran; a rematch is an ordinary fight";
  auto results = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ);
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->rematchButton() && results->rematchButton()->isVisible);
  EXPECT_TRUE(results->menuButton() && results->menuButton()->isVisible);
  // Passes both when there is no NEXT button and when there is one that is hidden.
  EXPECT_FALSE(results->nextButton() && results->nextButton()->isVisible);
}

TEST(EndOfMatch, BothDownInOneTickIsADrawWithNothingPaid) {
  FightWorld w;
  auto& g = w.start("ZORBO", 5, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  const int64_t coins = w.hub->saveFile.coins;
  // Both healths are set and the check is called by hand with no frame in between, so one single
  // check finds both fighters down.
  g.players[1]->health = 0;
  g.players[2]->health = 0;
  g.EndOfMatchCheck();
  EXPECT_EQ(g.matchResult, IS_DRAW);
  EXPECT_FALSE(g.lastHitPoint) << "no blow landed";
  EXPECT_EQ(g.finalHitPicture, nullptr);
  EXPECT_FALSE(g.slowMotionRequested) << "no picture, no slow motion";
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400));
  EXPECT_EQ(w.hub->saveFile.coins, coins);
  // A draw leaves the ladder where it was, at match 5.
  EXPECT_EQ(w.career("ZORBO").GetLastOpponent(), 5);
}

TEST(EndOfMatch, TheTwelfthWinEmptiesTheLadderWinsABeltAndOpensTheChampionship) {
  FightWorld w;
  // The career starts with one ending behind it, so this win makes the second.
  auto& g = w.start("ZORBO", 12, kAllTutorials, 1);
  EXPECT_EQ(g.opponentId, "ZOV I DIVEVID");
  ASSERT_EQ(g.tagTeams[2]->size(), 3u) << "the team's three members";
  int visible = 0;
  // Each visible flag adds 0 or 1, so the sum shows that just one of the three members is on the
  // stage.
  for (int i = 1; i <= 3; ++i) visible += g.tagTeams[2]->member(i)->texture->isVisible;
  EXPECT_EQ(visible, 1);
  EXPECT_DOUBLE_EQ(g.players[2]->health, HEALTH.MAX * 1.6);
  puncher(g, 1);
  ASSERT_TRUE(w.toPlay());
  fighttest::place(g, -90, 90);
  // The team starts with 1.6 times the usual maximum. Cutting it to 20 here, after that was
  // checked, keeps the fight short.
  g.players[2]->health = 20;
  const int64_t coins = w.hub->saveFile.coins;
  const int64_t slot5 = weaponCount(w, "ZORBO", 5);
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_ENDING; }, 700));
  auto c = w.career("ZORBO");
  EXPECT_FALSE(c.IsHaveOpponentList());
  EXPECT_EQ(c.GetEndingTotal(), 2);
  // The ladder begins again at 1 with the old opponent list gone, and the checkpoint goes back to
  // 0 with it.
  EXPECT_EQ(c.GetLastOpponent(), 1);
  EXPECT_EQ(w.hub->saveFile.charProgressData["ZORBO"].checkPoint, 0);
  EXPECT_FALSE(w.hub->saveFile.charProgressData["ZORBO"].firstShare);
  EXPECT_EQ(w.hub->saveFile.coins, coins + 25000);
  // The two prizes add up in the same slot: 2 for match 12 and 4 for the belt.
  EXPECT_EQ(weaponCount(w, "ZORBO", 5), slot5 + 2 + 4) << "row 12 and the second belt's prize";
  auto ending = g.registry.get<overlay_ending>(fight::keys::overlay_ending_OBJ);
  ASSERT_NE(ending, nullptr);
  // The championship screen comes in place of the ordinary results screen, not on top of it.
  EXPECT_FALSE(g.registry.has(fight::keys::overlay_game_over_OBJ));
  // The fighters animate under the championship screen.
  const int frames = g.players[1]->playerSpine ? 1 : 0;
  EXPECT_EQ(frames, 1);
  // CONTINUE, then its play-next-belt button, leads back to the menu, told of the belt.
  auto tapButton = [&](const std::shared_ptr<FW_Button>& button) {
    ASSERT_NE(button, nullptr);
    const auto at = button->localToContent({0, 0});
    engine::input::TouchEvent e;
    e.x = float(at.x);
    e.y = float(at.y);
    e.phase = engine::input::TouchPhase::Began;
    w.rt->queueTouch(e);
    e.phase = engine::input::TouchPhase::Ended;
    w.rt->queueTouch(e);
    w.frames(20);
  };
  w.frames(330);  // its sequence: CONTINUE works from 9.8 s on
  // The order matters: CONTINUE has to be pressed before the play-next-belt button can lead to the
  // menu.
  tapButton(ending->continueButton());
  tapButton(ending->playNextBelt());
  ASSERT_TRUE(w.until([&] { return w.rt->scenes().currentName() == "scene_menu"; }, 60));
}

TEST(EndOfMatch, WinsMoveTheLadderOnAndMarkTheCheckpoints) {
  FightWorld w;
  auto& g = w.start("ZORBO", 2, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  struct Case {
    // The match to win, and the checkpoint expected after it. The cases run in rising order
    // because each starts from the checkpoint the one before it left.
    int n, checkPoint;
  };
  // 3, 6, 9 and 11 are checkpoints; a win elsewhere keeps the last one.
  for (const Case c : {Case{2, 0}, Case{3, 3}, Case{4, 3}, Case{6, 6}, Case{9, 9}, Case{10, 9}, Case{11, 11}}) {
    // Clears away the results screen of the previous round before the next match starts. The first
    // round has none.
    if (auto old = g.registry.get<overlay_game_over>(fight::keys::overlay_game_over_OBJ)) old->clean();
    // The record and the fight each hold the match number, so both are set before StartMatch().
    // The win is then counted from the intended position.
    w.hub->saveFile.charProgressData["ZORBO"].lastOpponent = c.n;
    g.matchNumber = c.n;
    g.StartMatch();
    ASSERT_TRUE(w.toPlay()) << c.n;
    // Read anew each round, so the check below sees only this match's pay and not the sum of the
    // earlier ones.
    const int64_t coins = w.hub->saveFile.coins;
    g.players[2]->health = 0;
    g.EndOfMatchCheck();
    ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400)) << c.n;
    EXPECT_EQ(w.career("ZORBO").GetLastOpponent(), c.n + 1) << c.n;
    // Winning match 4 keeps checkpoint 3 and winning match 10 keeps 9, while winning match 11
    // moves it to 11.
    EXPECT_EQ(w.hub->saveFile.charProgressData["ZORBO"].checkPoint, c.checkPoint) << c.n;
    EXPECT_EQ(w.hub->saveFile.coins, coins + opponentBonus(c.n).STREET_CRED) << c.n;
  }
}

TEST(EndOfMatch, AFailedCaptureKeepsTheOldFilesAndShowsNoPicture) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials, 0, "TEDDY QUILL");
  puncher(g, 1);
  ASSERT_TRUE(w.toPlay());
  // The picture cannot be written: its name is taken by a folder.
  fs::create_directories(w.docs / "finalHit.jpg");
  // A known text stands in for the old picture, so any write to this name would show. The
  // temporary stream closes at the end of the statement, and the text is on disk before the blow.
  std::ofstream(w.docs / "finalHit.igo") << "the last fight's picture";
  fighttest::place(g, -90, 90);
  g.players[2]->health = 20;
  // The capture must begin before the KO, or the message about the missing picture could be logged
  // unheard.
  testsupport::LogCapture log;
  ASSERT_TRUE(w.until([&] { return g.koStarted; }, 90));
  // The flag has to be cleared after a failure too, not only when a picture was taken.
  ASSERT_TRUE(w.until([&] { return !w.hub->gameOverTakingPicture; }, 30));
  EXPECT_EQ(g.finalHitPicture, nullptr);
  EXPECT_TRUE(fighttest::logged(log, "no final-blow picture"));
  // Only finalHit.jpg is blocked, yet finalHit.igo must stay untouched as well: the two names
  // change together or not at all.
  EXPECT_EQ(readFile(w.docs / "finalHit.igo"), "the last fight's picture");
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400)) << "the match ends all the same";
}

TEST(EndOfMatch, TheMeteorsFinalBlowShowsTheStockPictureAndWritesNoFile) {
  FightWorld w;
  auto& g = w.start("ZORBO", 3, kAllTutorials);
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  // No fighter strikes in this test, so the hit point and the owner of the blow are set by hand
  // before the check that reads them.
  g.lastHitPoint = fight::ScreenPoint{500, 300};
  g.finalBlowOwner = "BRICK TALLOWAY";
  g.players[2]->health = 0;
  g.EndOfMatchCheck();
  // The stock picture must be there as soon as the check returns, with no frame run in between.
  ASSERT_NE(g.finalHitPicture, nullptr);
  EXPECT_FALSE(g.finalHitPicture->isVisible);
  EXPECT_DOUBLE_EQ(g.finalHitPicture->width(), 612);
  // An empty optional means that no capture was begun, unlike after a fighter's blow, where it
  // holds true.
  EXPECT_FALSE(w.hub->gameOverTakingPicture.has_value());
  EXPECT_TRUE(g.slowMotionRequested);
  // Lets some frames pass before looking for the file, so that a late write would be noticed too.
  w.frames(10);
  EXPECT_FALSE(fs::exists(w.docs / "finalHit.jpg"));
}

}  // namespace
