// The shop reached as a player reaches it: the headless binary playing an input script from
// a saved record, and the saved file and the analytics log it leaves; the shop lesson from the
// record a first match left.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_SaveGame.h"
#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings.h"
#include "fight/scene_game.h"
#include "menus/overlay_equip.h"
#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

fs::path script(const std::string& name) { return testsupport::sourceRoot() / "tests" / "input_scripts" / (name + ".input"); }

// Takes the ids, the select list and the weapon count from the live data tables, so a default
// record built from it follows any change to them. Only currentCharacter is fixed here.
RosterFacts roster() {
  RosterFacts r;
  r.characterIDS = character_data::characterIDS();
  r.CHARACTER_SELECT_LIST = character_data::CHARACTER_SELECT_LIST();
  r.currentCharacter = "VOLKARD";
  r.weaponCount = int(weapon_data::WEAPONS().size());
  return r;
}

// The saved file holds scrambled JSON, so a test can't write plain text here. The stream is a
// temporary: it is flushed and closed by the end of the statement, before a game is started on the
// folder.
void writeRecord(const fs::path& docs, const SavedRecord& r) {
  std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(toJsonText(r));
}

// Undoes writeRecord: unscramble, then merge the JSON into a fresh SavedRecord. If decoding fails
// the merge is skipped, the test is marked failed and the record is returned without the file's
// values.
SavedRecord readRecord(const fs::path& docs) {
  std::ifstream in(docs / "themainstate.json", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  SavedRecord r;
  auto text = scramble::decode(s.str());
  EXPECT_TRUE(text && mergeJsonText(r, *text));
  return r;
}

// A file that can't be opened gives an empty string, so a search for an event in it fails the test
// rather than crashing it.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the headless game; answers its output.
std::string play(const fs::path& docs, const std::string& input, int frames) {
  // The variable set in front of the binary holds for that one process and leaves the test's own
  // environment alone.
  const std::string cmd = "STARPUNCH_API_URL= " + testsupport::gameBinary().string() + " --headless --frames " +
                          std::to_string(frames) + " --documents " + docs.string() + " --input " + script(input).string();
  const auto run = testsupport::runCommand(cmd);
  // EXPECT, not ASSERT, because gtest's fatal checks can't be used in a function that returns a
  // value. After a bad exit the caller still gets the output to search.
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output;
}

}  // namespace

TEST(ShopScripts, FromTheMenuABatBoughtAndAVideosCreditsAreSavedAndTheBuyLogged) {
  const fs::path docs = testsupport::freshDir();
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "VOLKARD";
  r.lastTutorialIndex = 2;  // the shop is open
  r.coins = 30000;
  writeRecord(docs, r);
  const std::string out = play(docs, "menu_shop", 600);
  EXPECT_NE(out.find("scene_menu: opened the equipment screen of VOLKARD"), std::string::npos) << out;
  EXPECT_NE(out.find("scene_menu: closed the equipment screen"), std::string::npos) << out;
  // Read after the process has ended, so this shows what was saved but not when. The test that
  // ticks the runtime itself checks the moment.
  const SavedRecord saved = readRecord(docs);
  EXPECT_EQ(saved.coins, 30000 - 20000 + 25) << "the bat's price taken, the video's 25 given";
  EXPECT_EQ(saved.weaponCount(2), 1) << "one more bat";
  const std::string events = slurp(docs / "analytics.jsonl");
  EXPECT_NE(events.find("\"event_id\":\"PurchaseWeapon:Bat\""), std::string::npos) << events;
  EXPECT_NE(events.find("\"area\":\"Equipment\""), std::string::npos) << events;
}

// Same script, frames and coins as the test before; the one difference in the record is that
// lastTutorialIndex stays as buildDefaultRecord sets it. The untouched 30000 rules out both the
// bat's 20000 and the video's 25.
TEST(ShopScripts, ANewPlayersEquipShowsTheShopLockedNoticeAndBuysNothing) {
  const fs::path docs = testsupport::freshDir();
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "VOLKARD";
  r.coins = 30000;
  writeRecord(docs, r);
  const std::string out = play(docs, "menu_shop", 600);
  EXPECT_EQ(out.find("opened the equipment screen"), std::string::npos) << out;
  const SavedRecord saved = readRecord(docs);
  EXPECT_EQ(saved.coins, 30000);
  EXPECT_EQ(saved.weaponCount(2), 0);
}

// Runs the game inside the test, tick by tick, so the file can be read between two steps of the
// script while the game is still going.
TEST(ShopScripts, ThePurchaseAndTheCreditsAreInTheFileBeforeTheGameEnds) {
  const fs::path docs = testsupport::freshDir();
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "VOLKARD";
  r.lastTutorialIndex = 2;
  r.coins = 30000;
  writeRecord(docs, r);
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  engine::app::Runtime rt(o, true);
  // Set before FW_Startup::launch, so the launch already finds the default settings.
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("menu_shop").string()));
  // Right after the bat's tap, and right after the credits' alert: the file already has them.
  while (rt.clock().nowMs() < 3600) rt.tick();
  // 30000 - 20000 = 10000: the purchase is in the file and the video's 25 is not yet there, which
  // keeps the two saves apart.
  EXPECT_EQ(readRecord(docs).coins, 10000);
  EXPECT_EQ(readRecord(docs).weaponCount(2), 1);
  while (rt.clock().nowMs() < 12500) rt.tick();
  EXPECT_EQ(readRecord(docs).coins, 10025);
  // Still running, so the values read above came from saves made during play and not from one made
  // on the way out.
  EXPECT_TRUE(rt.running()) << "no exit has written it";
}

TEST(ShopScripts, InAFightPauseEquipTheBatTheVideosCreditsThenBackToTheFight) {
  const fs::path docs = testsupport::freshDir();
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "VOLKARD";
  r.lastTutorialIndex = 2;  // the shop is open: match 1 is no tutorial fight
  r.coins = 30000;
  writeRecord(docs, r);
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  engine::app::Runtime rt(o, true);
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("fight_shop").string()));
  // Looks the scene up afresh at each call, because it need not exist while the script is still in
  // the menu. Gives null until then, so callers check it.
  auto fight = [&]() -> fight::game* {
    auto* scene = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    return scene ? scene->fight() : nullptr;
  };
  auto equipment = [&] {
    auto* f = fight();
    return f ? f->registry.get<overlay_equip>(fight::keys::overlay_equip_OBJ) : nullptr;
  };
  // Both flags latch: once a tick has seen the state they stay true, even if the screen closes or
  // the fight resumes before the loop ends.
  bool opened = false, wasPaused = false;
  while (rt.clock().nowMs() < 17210) {
    rt.tick();
    if (auto e = equipment(); e && e->isVisible) opened = true;
    if (fight() && fight()->isPaused) wasPaused = true;
  }
  EXPECT_TRUE(wasPaused);
  ASSERT_TRUE(opened) << "the pause screen's Equip opened the equipment screen";
  EXPECT_EQ(readRecord(docs).coins, 10000) << "the bat's price, already in the file";
  EXPECT_EQ(readRecord(docs).weaponCount(2), 1);
  while (rt.clock().nowMs() < 30210) rt.tick();
  EXPECT_EQ(readRecord(docs).coins, 10025) << "the video's credits, already in the file";
  ASSERT_NE(fight(), nullptr);
  // Counts on the overlay still being in the fight's registry after Back: closing is seen in
  // isVisible, not in the entry going away.
  EXPECT_FALSE(equipment()->isVisible) << "Back twice";
  EXPECT_FALSE(fight()->isPaused) << "resumed";
  EXPECT_TRUE(rt.running());
  // Read with the runtime still up, so the purchase event has to reach the log during play as
  // well.
  const std::string events = slurp(docs / "analytics.jsonl");
  EXPECT_NE(events.find("\"event_id\":\"PurchaseWeapon:Bat\""), std::string::npos) << events;
}

TEST(ShopScripts, TheHeadlessBinaryPlaysTheFightsShopScript) {
  const fs::path docs = testsupport::freshDir();
  SavedRecord r = buildDefaultRecord(roster());
  r.lastChar = "VOLKARD";
  r.lastTutorialIndex = 2;
  r.coins = 30000;
  writeRecord(docs, r);
  // The output isn't needed, but play still checks the exit status. The expected balance is the
  // in-process test's: 30000 - 20000 + 25 = 10025.
  play(docs, "fight_shop", 966);
  const SavedRecord saved = readRecord(docs);
  EXPECT_EQ(saved.coins, 30000 - 20000 + 25);
  EXPECT_EQ(saved.weaponCount(2), 1);
  EXPECT_NE(slurp(docs / "analytics.jsonl").find("\"event_id\":\"PurchaseWeapon:Bat\""), std::string::npos);
}

// A new player's lesson 2 from the record its first match left: pause, Equipment, the balance
// and the gift card; the card's grant is in the file while the fight still waits behind it.
TEST(ShopScripts, TheShopLessonsGiftIsInTheFileWhileTheFightStillWaits) {
  const fs::path docs = testsupport::freshDir("lesson2");
  // Plays the first match in a process of its own, so lesson 2 starts from a record the game
  // itself wrote and not from one built by hand.
  const std::string first = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY= " + testsupport::gameBinary().string() +
                            " --headless --seed 7 --frames 2000 --documents " + docs.string() + " --input " +
                            script("fight_match1").string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0);
  // The baseline for the checks below. They compare differences, since the coins, weapons and
  // lives left by the first match aren't fixed here.
  const SavedRecord before = readRecord(docs);
  ASSERT_EQ(before.lastTutorialIndex, 1) << "lesson 1 done";
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  o.seed = 7;
  engine::app::Runtime rt(o, true);
  rt.settings = std::make_shared<engine::Settings>(engine::Settings::defaults());
  // Both settings are replaced before launch, matching the two variables set for the first match's
  // process.
  rt.settings->set("API_URL", "");
  rt.settings->set("API_PRIVATEKEY", "");
  FW_Globals* hub = FW_Startup::launch(rt);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(rt.loadInputScript(script("fight_lesson2").string()));
  auto fight = [&]() -> fight::game* {
    auto* scene = dynamic_cast<fight::scene_game*>(rt.scenes().find(fight::scene_game::kName));
    return scene ? scene->fight() : nullptr;
  };
  // The balance at 15.6 s, the grant about 7 s later; the card's close comes at 24.6 s.
  while (rt.clock().nowMs() < 24300) rt.tick();
  ASSERT_TRUE(rt.running()) << "no exit has written it";
  ASSERT_NE(fight(), nullptr);
  EXPECT_TRUE(fight()->isPaused) << "the fight waits behind the shop";
  const SavedRecord saved = readRecord(docs);
  // The expected amounts come from the card table's last entry, so changing that entry's figures
  // needs no change here, but adding a card after it would.
  const auto& gift = FW_Constants::CARD_DETAIL().back();
  EXPECT_EQ(saved.coins, before.coins + gift.STREET_CRED);
  // Each common weapon must rise by exactly one: a count of 0 before has to be 1 now.
  for (int id : weapon_data::COMMON_WEAPONS()) EXPECT_EQ(saved.weaponCount(id), before.weaponCount(id) + 1) << id;
  // Lives are kept per character, so each record is looked up by its own lastChar. BONUS[2] is the
  // card's number of lives.
  EXPECT_EQ(saved.charProgressData.at(saved.lastChar).lives,
            before.charProgressData.at(before.lastChar).lives + gift.BONUS[2]);
  // Up from the 1 asserted before the lesson to 2, the value the other tests set to have the shop
  // open.
  EXPECT_EQ(saved.lastTutorialIndex, 2);
  // Asked for only after every check on the file, so a save at exit can't stand in for the one
  // under test. The tick after it lets the runtime act on the request.
  rt.requestExit();
  rt.tick();
}
