// Special moves as a player reaches them, by one input script of keys and touches on the
// headless game from saved records: BIG ROLO's move not bought, the offer, GET MOVE with
// 500000 street credits (the flash, the aura, "Special Move Activated", GREAT resumes) and the
// move itself (its title, the bar drained, the opponent held, damage that earns no rage);
// MADDOXA after three refusals, the video's free use played at once and spent; BRICK
// TALLOWAY's cinematic met at match 12, deaf to the keys pressed while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "effects/overlay_special_move_name.h"
#include "fighter/damage_mapping.h"
#include "scripted_game.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;
using fighttest::ScriptedGame;

// A record whose fighter stands at `match` with `coins` and `refusals` of the offer, its move
// not bought.
void writeRecord(const fs::path& docs, const std::string& who, int64_t coins, int refusals, int match = 1) {
  fighttest::writeRecord(docs, who, match, [&](SavedRecord& r) {
    r.coins = coins;
    r.freeSpecialMoveCounter = refusals;
    r.charProgressData[who].unlockSpecialMove = false;
  });
}

// The bar fills by play and the script's Special has been taken: the offer shows, or (a move
// already owned, or a free use pending) the move starts.
bool untilAsked(ScriptedGame& s, fight::game& g, const std::string& offerText) {
  return s.until(
      [&] {
        return (!offerText.empty() && s.alertWith(offerText)) ||
               g.registry.has(fight::keys::overlay_special_move_name_OBJ);
      },
      3000);
}
// The move plays: its title, the bar drained, the opponent held, damage that pays no rage.
void expectTheMovePlays(ScriptedGame& s, fight::game& g) {
  ASSERT_TRUE(s.until([&] { return g.registry.has(fight::keys::overlay_special_move_name_OBJ); }, 300));
  EXPECT_FALSE(g.isPaused);
  EXPECT_EQ(g.players[1]->rage, RAGE.MIN) << "the bar drains";
  EXPECT_TRUE(g.players[2]->isOpponentSpecialMove) << "the opponent is held";
  const double health = g.players[2]->health;
  ASSERT_TRUE(s.until([&] { return g.players[2]->health < health; }, 600)) << "the move lands";
  EXPECT_EQ(g.players[1]->rage, RAGE.MIN) << "no rage for the move's damage";
}

}  // namespace

TEST(SpecialMoveScripts, BigRoloBuysHisMoveFromTheOfferAndItPlays) {
  const std::string offerText = "Support BIG ROLO and Kick Ass At the Same Time!";
  const fs::path docs = testsupport::freshDir("special_offer");
  writeRecord(docs, "BIG ROLO", 500000, 0);
  ScriptedGame s(docs, "fight_special_offer");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  ASSERT_TRUE(untilAsked(s, g, offerText));
  auto offer = s.alertWith(offerText);
  ASSERT_TRUE(offer) << "a locked move opens the offer";
  EXPECT_FALSE(offer->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE")) << "the purchase offer";
  EXPECT_TRUE(g.isPaused);
  EXPECT_EQ(g.players[1]->rage, RAGE.MAX) << "the bar stays full";
  s.until([] { return false; }, 15);  // popped in
  s.rt.screenshot((testsupport::pictureDir() / "special_move_offer.png").string());
  // GET MOVE: spent and written at once; the flash, the aura and the news hold the fight.
  ASSERT_TRUE(s.until([&] { return bool(s.alertWith("Special Move Activated")); }, 200));
  EXPECT_TRUE(s.alertWith("Make It Rain now active!"));
  EXPECT_EQ(s.hub->saveFile.coins, 0);
  const auto file = fighttest::savedRecord(docs);
  EXPECT_EQ(file["coins"].get<int64_t>(), 0);
  EXPECT_TRUE(file["charProgressData"]["BIG ROLO"]["unlockSpecialMove"].get<bool>());
  EXPECT_TRUE(g.players[1]->GetRageVisibility()) << "the aura";
  EXPECT_TRUE(g.isPaused);
  ASSERT_TRUE(s.until([&] { return !g.isPaused; }, 200)) << "GREAT resumes";
  // The next Special plays the move.
  expectTheMovePlays(s, g);
}

TEST(SpecialMoveScripts, AfterThreeRefusalsMaddoxaWatchesAVideoAndItsFreeUsePlaysAtOnce) {
  const std::string offerText = "Support MADDOXA and Kick Ass At the Same Time!";
  const fs::path docs = testsupport::freshDir("special_video");
  writeRecord(docs, "MADDOXA", 1000, 3);
  ScriptedGame s(docs, "fight_special_offer");
  ASSERT_TRUE(s.toPlay());
  fight::game& g = *s.fight();
  ASSERT_TRUE(untilAsked(s, g, offerText));
  auto offer = s.alertWith(offerText);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE"));
  // FREE SPECIAL MOVE: the fight waits behind the video until it closes.
  ASSERT_TRUE(s.until([&] { return !s.alertWith(offerText); }, 200));
  ASSERT_TRUE(s.until(
      [&] {
        EXPECT_TRUE(g.isPaused) << "no fight behind the video";
        return s.hub->saveFile.freeSpecialMove == 1;
      },
      300));
  EXPECT_EQ(fighttest::savedRecord(docs)["freeSpecialMove"].get<int>(), 1) << "written at once";
  ASSERT_TRUE(s.alertWith("1 free special move earned!"));
  ASSERT_TRUE(s.until([&] { return !g.isPaused; }, 200)) << "AWESOME resumes";
  EXPECT_EQ(s.hub->saveFile.coins, 1000) << "nothing bought";
  EXPECT_FALSE(fighttest::savedRecord(docs)["charProgressData"]["MADDOXA"]["unlockSpecialMove"].get<bool>());
  // The next full bar's Special plays at once, without the offer, and spends the free use.
  ASSERT_TRUE(untilAsked(s, g, offerText));
  EXPECT_FALSE(s.alertWith(offerText)) << "no offer with a free use pending";
  expectTheMovePlays(s, g);
  ASSERT_TRUE(s.until([&] { return s.hub->saveFile.freeSpecialMove == 0; }, 600)) << "its end spends it";
  // The spent use is written with the rest of the record at the match's end.
  ASSERT_TRUE(s.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 3000));
  EXPECT_EQ(fighttest::savedRecord(docs)["freeSpecialMove"].get<int>(), 0);
}

TEST(SpecialMoveScripts, BrickTallowaysCinematicReadsNoInputAndLandsItsDamage) {
  // Match 12 against the team: the first launch seed on which BRICK TALLOWAY is in with a full
  // bar while side 1 still stands.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    const fs::path docs = testsupport::freshDir("special_cinematic");
    writeRecord(docs, "ZORBO", 1000, 0, 12);
    ScriptedGame s(docs, "fight_cinematic", seed);
    ASSERT_TRUE(s.toPlay());
    fight::game& g = *s.fight();
    if (!s.until([&] { return g.registry.has(fight::keys::cinematic) || g.koStarted; }, 3000) || g.koStarted) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(g.players[2]->ID, "BRICK TALLOWAY");
    const double health = g.players[1]->health;
    const std::string pose = g.players[1]->lastAnimationState;
    const double x = g.players[1]->getX();
    const int64_t from = s.rt.clock().nowMs();
    int frames = 0;
    ASSERT_TRUE(s.until(
        [&] {
          if (++frames == 180) s.rt.screenshot((testsupport::pictureDir() / "cinematic.png").string());
          if (g.players[1]->health == health) {  // until its blow lands, side 1 stands as it was
            EXPECT_EQ(g.players[1]->lastAnimationState, pose) << "the script's keys are not read";
            EXPECT_EQ(g.players[1]->getX(), x);
          }
          return !g.registry.has(fight::keys::cinematic);
        },
        1500));
    EXPECT_GT(s.rt.clock().nowMs() - from, 2000) << "the script pressed keys while it played";
    EXPECT_EQ(health - g.players[1]->health,
              std::min(health, damage_mapping().specialAttack("BRICK TALLOWAY")))
        << "its damage lands";
    return;
  }
  FAIL() << "no seed brought BRICK TALLOWAY's cinematic";
}
