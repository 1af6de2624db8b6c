// After a match against the team is loaded again (here Restart from the pause screen, by an
// input script on the game), side 2's avatar is the member who stands on the stage, whatever
// member the new match draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/overlay_game_info.h"
#include "fighter/character_data.h"
#include "scripted_game.h"

namespace {

using namespace FW_Constants;

TEST(TeamAvatar, AfterARestartSideTwosAvatarIsTheMemberOnStage) {
  const auto& members = character_data::characterCombine().at(std::string(character_data::TEAM_ID));
  for (uint64_t seed : {7, 8, 10}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto docs = testsupport::freshDir("team_avatar");
    fighttest::writeRecord(docs, "ZORBO", 12, [](SavedRecord& r) {
      r.charProgressData["ZORBO"].opponentList.back() = std::string(character_data::TEAM_ID);
    });
    fighttest::ScriptedGame s(docs, "fight_restart_team", seed);
    ASSERT_TRUE(s.toPlay());
    fight::game& g = *s.fight();
    ASSERT_EQ(g.matchNumber, 12);
    // YES at 15.8 s; the restarted match is in play a little later.
    ASSERT_TRUE(s.until(
        [&] {
          const auto loads = std::count(g.stateTrace.begin(), g.stateTrace.end(), GAME_STATE_LOADING);
          return s.rt.clock().nowMs() > 16000 && loads >= 2 && g.gameState == GAME_STATE_PLAY;
        },
        900))
        << "the match was restarted";
    ASSERT_TRUE(g.players[2]);
    const std::string onStage = g.players[2]->ID;
    EXPECT_NE(std::find(members.begin(), members.end(), onStage), members.end()) << onStage;
    EXPECT_EQ(g.topBar()->side(2).character, onStage);
    EXPECT_TRUE(g.topBar()->side(2).avatar) << "an avatar is drawn";
  }
}

}  // namespace
