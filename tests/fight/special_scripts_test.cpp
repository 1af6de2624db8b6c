// Special moves as a player reaches them, by one input script of keys and touches on the
// headless game from saved records: BIG ROLO's move not bought, the offer, GET MOVE with
// 500000 street credits (the flash, the aura, "Special Move Activated", GREAT resumes) and the
// move itself (its title, the bar drained, the opponent held, damage that earns no rage);
// MADDOXA after three refusals, the video's free use played at once and spent; BRICK
// TALLOWAY's cinematic met at match 12, deaf to the keys pressed while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "FW_Modules/FW_RosterFacts.h"
#include "career/career_fixture.h"
#include "effects/overlay_special_move_name.h"
#include "fighter/damage_mapping.h"
#include "fight_fixture.h"
#include "overlay_alert.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;

// A record whose fighter stands at match 1 of a sound ladder, the tutorials done, its move not
// bought.
void writeRecord(const fs::path& docs, const std::string& who, int64_t coins, int refusals, int match = 1) {
  engine::Random draw(1);
  auto record = buildDefaultRecord(loadRosterFacts(draw));
  record.lastChar = who;
  record.coins = coins;
  record.freeSpecialMoveCounter = refusals;
  record.lastTutorialIndex = int(TUTORIAL().size());
  auto& career = record.charProgressData[who];
  career.opponentList = someLadder(who);
  career.lastOpponent = match;
  career.winTotal = match - 1;
  career.unlockSpecialMove = false;
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(record));
}

// The game launched on `docs` with the script loaded, one frame a tick.
struct ScriptedGame {
  fs::path docs;
  engine::app::Runtime rt;
  FW_Globals* hub = nullptr;

  static engine::app::LaunchOptions options(const fs::path& docs, uint64_t seed) {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = docs.string();
    o.resources = testsupport::resources().string();
    o.seed = seed;
    return o;
  }
  explicit ScriptedGame(const fs::path& d, const std::string& name = "fight_special_offer", uint64_t seed = 7)
      : docs(d), rt(options(d, seed), true) {
    rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
    rt.settings->set("API_URL", "");
    rt.settings->set("API_PRIVATEKEY", "");
    hub = FW_Startup::launch(rt);
    const fs::path script = testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input");
    EXPECT_TRUE(rt.loadInputScript(script.string()));
  }
  ~ScriptedGame() {
    rt.requestExit();
    rt.tick();
  }
  fight::game* fight() {
    auto* s = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    return s ? s->fight() : nullptr;
  }
  // The newest alert showing `text`, or null.
  std::shared_ptr<AlertSkeleton> alertWith(const std::string& text) {
    const auto& kids = rt.stage().root()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(*it); a && !a->cleaned() && a->isVisible && a->findText(text))
        return a;
    return nullptr;
  }
  // Frames until `done` holds, at most `limit`.
  bool until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      rt.tick();
    }
    return done();
  }
};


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
  ScriptedGame s(docs);
  ASSERT_TRUE(s.until([&] { return s.fight() && s.fight()->gameState == GAME_STATE_PLAY; }, 600));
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
  ScriptedGame s(docs);
  ASSERT_TRUE(s.until([&] { return s.fight() && s.fight()->gameState == GAME_STATE_PLAY; }, 600));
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
    ASSERT_TRUE(s.until([&] { return s.fight() && s.fight()->gameState == GAME_STATE_PLAY; }, 600));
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
