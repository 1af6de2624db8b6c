// The end of a match builds the result title and the results screen in one frame each: from
// the pictures the fight loaded beforehand (overlay_game_over::loadPictures) they decode none,
// whatever the result, the belts won and the fighter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/overlay_game_result.h"
#include "results_fixture.h"

using FW_Constants::IS_DRAW;
using FW_Constants::IS_LOSE;
using FW_Constants::IS_WIN;

namespace {

struct EndOfMatch {
  const char* who;
  int result;
  int belts;
};

std::string name(const EndOfMatch& c) {
  return std::string(c.who) + (c.result == IS_WIN ? " won" : c.result == IS_DRAW ? " drew" : " lost") + " with " +
         std::to_string(c.belts) + " belts";
}

}  // namespace

TEST(ResultsPreload, TheTitleAndTheScreenDecodeNoPictureTheFightLoadedBefore) {
  const std::vector<EndOfMatch> cases = {
      {"ZORBO", IS_WIN, 0},       {"ZORBO", IS_DRAW, 0},      {"ZORBO", IS_LOSE, 0},
      {"ZORBO", IS_WIN, 1},       {"ZORBO", IS_LOSE, 2},      {"ZORBO", IS_WIN, 5},
      {"BIG ROLO", IS_WIN, 0},    {"MADDOXA", IS_LOSE, 1},    {"GIGGLE CLIP CHAMP", IS_DRAW, 2},
  };
  for (const auto& c : cases) {
    ResultsWorld w;
    w.who = c.who;
    w.hub.saveFile.lastChar = c.who;
    w.career().opponentList = someLadder(c.who);
    w.afterMatch(4, c.result, c.belts);
    auto options = w.options(c.result);  // the final blow's stand-in is a picture of its own
    const auto kept = overlay_game_over::loadPictures(w.ui, c.who, c.belts);
    EXPECT_FALSE(kept.empty()) << name(c);
    for (const auto& p : kept) EXPECT_FALSE(p.missing()) << name(c);
    const size_t before = w.ui.textures->size();
    fight::overlay_game_result::Options title;
    title.userCondition = c.result;
    auto banner = fight::overlay_game_result::create(w.ui, std::move(title));
    w.root->insert(banner);
    auto screen = w.open(std::move(options));
    ASSERT_NE(screen, nullptr) << name(c);
    EXPECT_NE(screen->pose(), nullptr) << name(c);
    EXPECT_EQ(w.ui.textures->size(), before) << name(c) << ": pictures decoded while the screens were built";
  }
}
