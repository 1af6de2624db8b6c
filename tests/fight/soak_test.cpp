// The computer against the computer, one whole match at each ladder position: side 1 is
// driven by a match AI on the fight's own path. Every match reaches its results (or, at 12,
// the championship) within 9000 frames of play, every KO settles within 300 frames, and once
// the fight has gone back to the menu nothing of it is left, its pictures neither.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AI/AI_Types.h"
#include "AI/ai_eniac.h"
#include "FW_Modules/FW_Constants.h"
#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/tween/transition.h"
#include "fight_fixture.h"
#include "fighter/character_data.h"
#include "support/ai_profiles.h"

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, AMatchAtThisPositionEndsSettlesAndLeavesNothingBehind) {
  const int n = GetParam();
  testsupport::restoreAiProfiles();
  const auto& roster = character_data::CHARACTER_SELECT_LIST();
  const std::string who = roster[size_t(n * 5) % roster.size()];
  FightWorld w(FightWorld::Options{.seed = uint64_t(100 + n), .apiUrl = {}, .apiKey = {}, .platform = {}});
  w.frames(10);
  const size_t timersBefore = w.rt->timers().activeCount();
  const size_t listenersBefore = w.rt->frameEvents().count();
  std::weak_ptr<engine::display::Group> root;
  std::weak_ptr<engine::display::Group> fighter1;
  std::vector<std::weak_ptr<engine::display::Texture>> pictures;
  {
    // The computer on side 1 cannot answer the offer of a special move not bought yet.
    w.hub->saveFile.charProgressData[who].unlockSpecialMove = true;
    auto& g = w.start(who, n, fighttest::kAllTutorials);
    root = g.fightRoot;
    fighter1 = g.players[1]->texture;
    ai_eniac::Options o{AI_Types::profileFor(who), fight::aiLevel(n, 0, false), n, 2};
    std::shared_ptr<ai_eniac::MatchAI> ai = ai_eniac::New(&o, *w.hub->platform.random);
    ASSERT_NE(ai, nullptr);
    g.commandSources[1] = [ai](fight::game& f, int) {
      fight::SideCommand c = fighttest::standing(1);
      c.info.inputType = "AI";
      c.command = ai->get_move(f.players[1]->get_data_for_AI(), f.players[2]->get_data_for_AI());
      const int slot = ai->use_weapon();
      if (slot > 0 && f.players[1]->activeWeapon <= 0) f.players[1]->UseAttachment(slot, "weapon");
      return c;
    };
    ASSERT_TRUE(w.toPlay());
    int frames = 0;
    while (!g.koStarted && frames < 9000) w.frames(), ++frames;
    ASSERT_TRUE(g.koStarted) << who << " at " << n << ": no knock-out in 9000 frames";
    int settling = 0;
    while (g.gameState != GAME_STATE_RESULT && settling < 300) w.frames(), ++settling;
    EXPECT_EQ(g.gameState, GAME_STATE_RESULT) << who << " at " << n << ": " << g.players[1]->lastAnimationState << " / "
                                              << g.players[2]->lastAnimationState;
    const int end = n == 12 && g.matchResult == IS_WIN ? GAME_STATE_ENDING : GAME_STATE_SUMMARY;
    ASSERT_TRUE(w.until([&] { return g.gameState == end; }, 120)) << who << " at " << n;
    // The pictures only the fight shows: its stage's, and the results screen's sheet.
    const std::string stage = "Images/Game/GameBG/" + stageIDS()[size_t(g.selectedStage - 1)];
    std::vector<std::string> own{stage + ".jpg", stage + " Street.png"};
    if (end == GAME_STATE_SUMMARY) own.push_back("Images/Game/endgame_data.png");
    auto& textures = w.rt->stage().textures();
    for (const auto& file : own) {
      const size_t cached = textures.size();
      pictures.push_back(textures.picture(file).texture);
      ASSERT_FALSE(pictures.back().expired()) << file;
      ASSERT_EQ(textures.size(), cached) << file << " is not one the fight shows";
    }
    g.Navigate(fight::NavigationAction::back);
  }
  ASSERT_TRUE(w.until([&] { return !w.fight() && w.rt->scenes().currentName() == "scene_menu"; }, 60));
  w.frames(120);  // the music's ramp and the menu settle
  EXPECT_TRUE(root.expired()) << "the fight's display tree is gone";
  EXPECT_TRUE(fighter1.expired()) << "and its fighters";
  for (const auto& p : pictures) EXPECT_TRUE(p.expired()) << "and the pictures only it showed";
  EXPECT_EQ(w.rt->frameEvents().count(), listenersBefore);
  EXPECT_LE(w.rt->timers().activeCount(), timersBefore);
  EXPECT_EQ(w.rt->transitions().cancel(fight::game::kTag), 0) << "no transition of the fight runs on";
}

INSTANTIATE_TEST_SUITE_P(LadderPositions, Soak, ::testing::Range(1, 13));

}  // namespace
