/*
 * Tests the save service from the record down to the bytes on disk: the digit encoding, loading
 * JSON over a default record, the defaults, the repair, and damaged or interrupted files. Many
 * cases write a text into a fresh folder, load it and compare fields; where the repair is tested,
 * it runs after the load. A save encodes the record's JSON and keeps the previous file as a
 * backup, which a load falls back on when the main file is missing or unreadable. A soak test
 * forks a process and kills it while it saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "FW_Modules/FW_SaveGame.h"
#include "engine/core/random.h"
#include "fs_storage.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ZOV I DIVEVID has a record but is left out of the selectable list, which the repair tests depend
// on. The five weapons fix the length that a full weapondata must have.
RosterFacts smallRoster() {
  RosterFacts r;
  r.characterIDS = {"ZORBO", "CAL BLOCKTON", "VOLKARD", "ZOV I DIVEVID"};
  r.CHARACTER_SELECT_LIST = {"ZORBO", "CAL BLOCKTON", "VOLKARD"};
  r.currentCharacter = "CAL BLOCKTON";
  r.weaponCount = 5;
  return r;
}

// Binary mode keeps the bytes as they are, so contents can be compared exactly. A file that cannot
// be opened reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream closes at the end of the statement, so the data is in the file before the
// next line reads it.
void spit(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// Members are built in the order they are declared, so dir and storage must stay above save, which
// uses both. The clock given to the service stands still.
struct SaveFixture : ::testing::Test {
  fs::path dir = testsupport::freshDir();
  std::shared_ptr<FsStorage> storage = std::make_shared<FsStorage>();
  std::unique_ptr<FW_SaveGame> save =
      FW_SaveGame::init("themainstate.json", dir.string(), storage, [] { return int64_t{1767614400}; });
  RosterFacts roster = smallRoster();
  engine::Random random{7};

  fs::path file() const { return dir / "themainstate.json"; }
  // Puts a text on disk in the encoded form without going through saveGame, so a test can store
  // JSON that the service itself would never write.
  void writeRecordText(const std::string& jsonText) { spit(file(), scramble::encode(jsonText)); }
  // Starts from the defaults, so a field that the file lacks or holds in a wrong form shows its
  // default afterwards. The load's result is dropped; tests that care about it call loadGame
  // themselves.
  SavedRecord loadFresh() {
    SavedRecord r = buildDefaultRecord(roster);
    save->loadGame(r);
    return r;
  }
  // Finds the unreadable files that were moved out of the way, by the mark in their names.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path());
    return out;
  }
};

}  // namespace

TEST(Scramble, ExactDigitsForSmallTexts) {
  struct Case { int shift; std::string text; std::string digits; };
  // Each byte becomes three digits. The shift is added at the first, third and fifth byte and so
  // on, and taken away at those between: with 7, "{" is 123 + 7 = 130 and the quote is 34 - 7 =
  // 027. Results wrap by 255, not 256: with 100 the quote gives 34 - 100 + 255 = 189, and with 200
  // "{" gives 123 + 200 - 255 = 068.
  const Case cases[] = {
      {7, "{\"a\":1}", "130027104027065042132"},
      {100, "{\"a\":1}", "223189197189158204225"},  // even positions wrap below 0
      {200, "{\"a\":1}", "068089042089003104070"},  // odd positions wrap above 255
      {7, "abc", "104091106"},
      {100, "abc", "197253199"},
      {scramble::kShift, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " shift " + std::to_string(c.shift));
    EXPECT_EQ(scramble::encode(c.text, c.shift), c.digits);
    EXPECT_EQ(scramble::decode(c.digits, c.shift), c.text);
  }
}

TEST(Scramble, EveryTextByteComesBackAtBothParities) {
  // Bytes 0 and 255 are left out: wrapping by 255 makes them the same value, so they could not be
  // told apart after decoding.
  for (int shift : {1, 7, scramble::kShift, 128, 254}) {
    std::string text;
    for (int b = 1; b <= 254; ++b) {
      text += static_cast<char>(b);
      text += static_cast<char>(b);  // the same byte at an odd and at an even position
    }
    std::string digits = scramble::encode(text, shift);
    ASSERT_EQ(digits.size(), text.size() * 3);
    EXPECT_EQ(scramble::decode(digits, shift), text) << "shift " << shift;
  }
}

TEST(Scramble, ShortLastGroupAndBadFiles) {
  // "13002": group "130" gives '{', the short group "02" the number 2 spells, shifted back.
  EXPECT_EQ(scramble::decode("13002", 7), std::string("{\t"));
  // A lone "1" counts as a group of its own: 1 - 7 = -6, and adding 255 gives 249.
  EXPECT_EQ(scramble::decode("1", 7), std::string(1, static_cast<char>(249)));
  // A character that is not a digit makes the whole text unreadable, wherever it stands, and so
  // does a group above 255, such as 999 or 256.
  for (std::string bad : {"13002x", "abc", " 130", "130-27", "999999", "130256"})
    EXPECT_FALSE(scramble::decode(bad, 7).has_value()) << bad;
}

TEST_F(SaveFixture, RealRecordRoundTrips) {
  SavedRecord r = buildDefaultRecord(roster);
  r.coins = 123456;
  r.lastChar = "VOLKARD";
  // The leading zero has to survive, so the marker must come back as text and not as the number 7.
  r.lastDaySettingLoaded.day = "07";
  r.LDR_Alias = "BigMoonChiefIII";
  r.setWeaponCount(3, 4);
  r.call_count = 12;
  auto& career = r.charProgressData["VOLKARD"];
  career.fame = 9000;
  // Twelve names are the most a stored list may keep, so this one must come back whole.
  career.opponentList = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
  career.unlockSpecialMove = true;
  // Quotes need escaping in the JSON, and the accents and the emoji are bytes above 127, so the
  // name tests both the JSON text and the digit encoding.
  r.lastLeaderboardLoaded["ZORBO"][2].NAME = "Zé \"Punch\" Ünal 🚀";
  r.lastLeaderboardLoaded["ZORBO"][2].ID = "p-1";
  r.lastWorldwide[1].FAME = 77;
  ASSERT_TRUE(save->saveGame(r));

  std::string digits = slurp(file());
  // Three digits for each byte of JSON, so a length that is no multiple of three would mean a cut
  // or a stray character.
  EXPECT_EQ(digits.size() % 3, 0u);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);

  SavedRecord back = loadFresh();
  // Comparing the JSON texts covers the fields that are written without naming each of them here.
  EXPECT_EQ(toJsonText(back), toJsonText(r));
  EXPECT_EQ(back.charProgressData["VOLKARD"].opponentList, career.opponentList);
  EXPECT_EQ(back.lastDaySettingLoaded.day, "07");
  EXPECT_EQ(back.call_count, 12);
  // An optional field that was never set must come back unset and not as 0.
  EXPECT_FALSE(back.IG_SHARE.has_value());
}

TEST_F(SaveFixture, LoadReplacesTopLevelFieldsWholeAndKeepsTheRest) {
  writeRecordText(R"({"coins": 42, "charProgressData": {"ZORBO": {"fame": 10, "opponentList": {}}},
                      "vibrate": false, "SFX": 0, "lastDayFreeSpecialMove": 0})");
  SavedRecord r = loadFresh();
  EXPECT_EQ(r.coins, 42);
  EXPECT_FALSE(r.vibrate);  // a stored false stays
  EXPECT_EQ(r.SFX, 0);
  EXPECT_EQ(r.BGM, 1);      // not in the file: default kept
  ASSERT_EQ(r.charProgressData.size(), 1u);  // nested table replaced, not merged
  // The one stored career has only two fields; the others are filled from a career's own defaults,
  // as lives shows below.
  EXPECT_EQ(r.charProgressData["ZORBO"].fame, 10);
  EXPECT_EQ(r.charProgressData["ZORBO"].lives, FW_Constants::INITIAL_LIVES);
  // The file stores the list as an empty object, and this must load as an empty list.
  EXPECT_TRUE(r.charProgressData["ZORBO"].opponentList.empty());
  // A stored 0 stands for an unset day marker and becomes the empty text.
  EXPECT_EQ(r.lastDayFreeSpecialMove.day, "");
}

TEST_F(SaveFixture, WrongTypesFallBackToTheFieldDefault) {
  struct Case { const char* text; std::function<void(const SavedRecord&)> check; };
  const SavedRecord defaults = buildDefaultRecord(roster);
  // A wrong type costs only the value it sits in. In [1, "two", 3] the middle weapon becomes 0 and
  // the others stay. An object with number keys is read as a list counted from 1, so {"1": 4, "3":
  // 2} gives 4, 0, 2.
  const Case cases[] = {
      {R"({"coins": "lots", "BGM": 0})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); EXPECT_EQ(r.BGM, 0); }},
      {R"({"charProgressData": 5})", [&](const SavedRecord& r) { EXPECT_EQ(r.charProgressData.size(), defaults.charProgressData.size()); }},
      {R"({"weapondata": "none"})", [&](const SavedRecord& r) { EXPECT_EQ(r.weapondata.size(), 5u); }},
      {R"({"weapondata": [1, "two", 3]})", [&](const SavedRecord& r) { EXPECT_EQ(r.weapondata, (std::vector<int64_t>{1, 0, 3})); }},
      {R"({"weapondata": {"1": 4, "3": 2}})", [&](const SavedRecord& r) { EXPECT_EQ(r.weapondata, (std::vector<int64_t>{4, 0, 2})); }},
      {R"({"lastWorldwide": [{"NAME": 5, "FAME": 3}]})", [&](const SavedRecord& r) {
         // The row survives with its good number, and only the name falls back to empty.
         ASSERT_EQ(r.lastWorldwide.size(), 1u); EXPECT_EQ(r.lastWorldwide[0].NAME, ""); EXPECT_EQ(r.lastWorldwide[0].FAME, 3); }},
      {R"({"charProgressData": {"ZORBO": {"lives": true, "fame": 2.6}}})", [&](const SavedRecord& r) {
         // A boolean is not taken as a number, so lives keeps its default, while a fraction is
         // rounded: 2.6 becomes 3.
         EXPECT_EQ(r.charProgressData.at("ZORBO").lives, FW_Constants::INITIAL_LIVES);
         EXPECT_EQ(r.charProgressData.at("ZORBO").fame, 3); }},
      {R"({"vibrate": 0, "lastChar": null, "hideChar": "no"})", [&](const SavedRecord& r) {
         // The number 0 is not read as false, nor the text "no", so both switches keep their
         // default of true.
         EXPECT_TRUE(r.vibrate); EXPECT_EQ(r.lastChar, defaults.lastChar); EXPECT_TRUE(r.hideChar); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeRecordText(c.text);
    SavedRecord r = loadFresh();
    c.check(r);
  }
}

TEST_F(SaveFixture, RepairRules) {
  writeRecordText(R"({"lastChar": "ZOV I DIVEVID", "SFX_VOL": 0.3, "BGM_VOL": 0.1,
                      "charProgressData": {"ZORBO": {"fame": 5, "unlockSpecialMove": false, "checkPoint": 0}},
                      "lastLeaderboardLoaded": {"ZORBO": [{"RANK": 3, "NAME": "x"}]},
                      "lastWorldwide": [{"NAME": "kept", "FAME": 9}], "weapondata": [2, 2]})");
  SavedRecord r = loadFresh();
  repairRecord(r, roster, random);
  const auto& sel = roster.CHARACTER_SELECT_LIST;
  // The stored character exists but cannot be selected, so the repair must draw another from the
  // selectable list.
  EXPECT_NE(std::find(sel.begin(), sel.end(), r.lastChar), sel.end()) << r.lastChar;
  // The volumes are set to fixed values whatever the file held, even though 0.3 and 0.1 are valid
  // numbers.
  EXPECT_DOUBLE_EQ(r.SFX_VOL, 1);
  EXPECT_DOUBLE_EQ(r.BGM_VOL, 0.5);
  EXPECT_TRUE(r.charProgressData["ZOV I DIVEVID"].unlockSpecialMove);
  EXPECT_EQ(r.charProgressData["ZORBO"].fame, 5);
  // The repair unlocks a move for ZOV I DIVEVID only; a career that was stored as locked stays
  // locked.
  EXPECT_FALSE(r.charProgressData["ZORBO"].unlockSpecialMove);
  for (const auto& id : roster.characterIDS) {
    EXPECT_EQ(r.charProgressData.count(id), 1u) << id;
    // A short leaderboard is filled up behind its stored rows, so ZORBO's one row stays first, as
    // the checks below confirm.
    EXPECT_EQ(r.lastLeaderboardLoaded[id].size(), static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW)) << id;
  }
  EXPECT_EQ(r.lastLeaderboardLoaded["ZORBO"][0].RANK, 3);
  EXPECT_EQ(r.lastLeaderboardLoaded["ZORBO"][0].NAME, "x");
  ASSERT_EQ(r.lastWorldwide.size(), roster.characterIDS.size());
  EXPECT_EQ(r.lastWorldwide[0].NAME, "kept");
  // A missing row gets the name that stands at its index in characterIDS; index 2 there is
  // VOLKARD.
  EXPECT_EQ(r.lastWorldwide[2].NAME, "VOLKARD");
  // Two stored counts keep their places, and zeros are added up to the roster's five weapons.
  EXPECT_EQ(r.weapondata, (std::vector<int64_t>{2, 2, 0, 0, 0}));

  // Holes in a stored worldwide list count as missing rows and get their character's row.
  for (const char* rows : {R"([{"NAME": "kept"}, null, {"NAME": "third"}])",
                           R"({"1": {"NAME": "kept"}, "3": {"NAME": "third"}})"}) {
    SCOPED_TRACE(rows);
    writeRecordText(std::string(R"({"lastWorldwide": )") + rows + "}");
    SavedRecord holes = loadFresh();
    // The list and the object form leave the same hole at index 1. Index 3 lies past the end of
    // what was stored, so both kinds of gap are filled in one pass.
    repairRecord(holes, roster, random);
    ASSERT_EQ(holes.lastWorldwide.size(), roster.characterIDS.size());
    EXPECT_EQ(holes.lastWorldwide[0].NAME, "kept");
    EXPECT_EQ(holes.lastWorldwide[1].NAME, "CAL BLOCKTON");
    EXPECT_EQ(holes.lastWorldwide[2].NAME, "third");
    EXPECT_EQ(holes.lastWorldwide[3].NAME, "ZOV I DIVEVID");
    // The mark that the load put on the hole must be gone, or the row would still count as absent.
    EXPECT_FALSE(holes.lastWorldwide[1].missing);
  }

  // On a complete record the repair changes only the volumes and the tag team's move.
  SavedRecord complete = buildDefaultRecord(roster);
  complete.SFX_VOL = 0.2;
  SavedRecord expected = complete;
  repairRecord(complete, roster, random);
  expected.SFX_VOL = 1;
  expected.charProgressData["ZOV I DIVEVID"].unlockSpecialMove = true;
  EXPECT_EQ(toJsonText(complete), toJsonText(expected));
}

TEST_F(SaveFixture, UnknownFieldsAreWrittenBack) {
  writeRecordText(R"({"futureFlag": {"a": [1, 2]}, "charProgressData": {"ZORBO": {"skin": "gold"}},
                      "lastWorldwide": [{"NAME": "Z", "TREND": -1}]})");
  SavedRecord r = loadFresh();
  ASSERT_TRUE(save->saveGame(r));
  // The file is parsed directly and not through a record, which shows what was written and not
  // what a load makes of it. Unknown fields are checked at three depths: the top, a career and a
  // leaderboard row.
  json stored = json::parse(*scramble::decode(slurp(file())));
  EXPECT_EQ(stored["futureFlag"], json::parse(R"({"a": [1, 2]})"));
  EXPECT_EQ(stored["charProgressData"]["ZORBO"]["skin"], "gold");
  EXPECT_EQ(stored["lastWorldwide"][0]["TREND"], -1);
}

TEST_F(SaveFixture, UnreadableFileIsKeptAsideAndTheBackupUsed) {
  SavedRecord first = buildDefaultRecord(roster);
  first.coins = 111;
  ASSERT_TRUE(save->saveGame(first));
  SavedRecord second = first;
  second.coins = 222;
  ASSERT_TRUE(save->saveGame(second));  // the 111 file becomes the backup
  ASSERT_TRUE(fs::exists(save->backupPath()));

  // This is valid JSON nested 5000 levels deep. The load has to refuse it as unreadable.
  const std::string deep = "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
  // In order: no digits, an empty file, JSON that is an array and not an object, JSON cut off in
  // the middle, and the deep nesting. An empty file therefore counts as damaged and not as a new
  // player.
  for (std::string garbage : {std::string("not digits at all"), std::string(""), scramble::encode("[1,2]"),
                              scramble::encode("{\"coins\": 3"), scramble::encode(deep)}) {
    SCOPED_TRACE(garbage);
    spit(file(), garbage);
    SavedRecord r = buildDefaultRecord(roster);
    // The result tells the caller that older data was used. The backup stays in place, so each
    // round finds the 111 again.
    EXPECT_EQ(save->loadGame(r), FW_SaveGame::LoadResult::LoadedBackup);
    EXPECT_EQ(r.coins, 111);
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(slurp(aside[0]), garbage);  // kept byte for byte
    // Removed so that the next round again finds exactly one file set aside.
    fs::remove(aside[0]);
  }
  // A main file that is gone (a crash between moving it aside and the next write) falls
  // back to the backup too.
  fs::remove(file());
  SavedRecord r = buildDefaultRecord(roster);
  EXPECT_EQ(save->loadGame(r), FW_SaveGame::LoadResult::LoadedBackup);
  EXPECT_EQ(r.coins, 111);
}

TEST_F(SaveFixture, DefaultsNeverOverwriteAnUnreadableFile) {
  spit(file(), "130027104");  // digits, but not a JSON object: no backup exists
  SavedRecord r = buildDefaultRecord(roster);
  // Unreadable is a different result from NoFile, although the record keeps its defaults in both
  // cases.
  EXPECT_EQ(save->loadGame(r), FW_SaveGame::LoadResult::Unreadable);
  EXPECT_EQ(toJsonText(r), toJsonText(buildDefaultRecord(roster)));
  ASSERT_EQ(asideFiles().size(), 1u);
  EXPECT_EQ(slurp(asideFiles()[0]), "130027104");

  // Even when the file turns unreadable after the load, the next write moves it aside first.
  spit(file(), "garbage");
  ASSERT_TRUE(save->saveGame(r));
  // The fixture's clock stands still, so both files were set aside at the same time and still need
  // different names; a shared name would lose the first.
  EXPECT_EQ(asideFiles().size(), 2u);
  EXPECT_EQ(loadFresh().coins, r.coins);
}

TEST_F(SaveFixture, InterruptedWriteLeavesTheOldFileIntact) {
  SavedRecord r = buildDefaultRecord(roster);
  r.coins = 500;
  ASSERT_TRUE(save->saveGame(r));
  std::string before = slurp(file());

  // From here writes to the main file fail, while other paths, such as the backup's, are not
  // affected.
  storage->failWritesTo = file().string();
  r.coins = 999;
  EXPECT_FALSE(save->saveGame(r));
  // The bytes are compared as well as the coins, so even a partial write over the old file would
  // be noticed.
  EXPECT_EQ(slurp(file()), before);
  EXPECT_EQ(loadFresh().coins, 500);
}

TEST_F(SaveFixture, MissingFileAndMissingName) {
  SavedRecord r = buildDefaultRecord(roster);
  EXPECT_FALSE(save->fileExists());
  // With no main file and no backup the load reports NoFile and leaves the record as it was passed
  // in.
  EXPECT_EQ(save->loadGame(r), FW_SaveGame::LoadResult::NoFile);
  EXPECT_EQ(toJsonText(r), toJsonText(buildDefaultRecord(roster)));

  // With an empty name there is nowhere to write, so the save must fail before it reaches the
  // storage.
  save->initialize("");
  EXPECT_FALSE(save->saveGame(r));
  EXPECT_EQ(storage->writes, 0);
}

TEST(SavedRecordDefaults, NewPlayer) {
  RosterFacts roster = smallRoster();
  SavedRecord r = buildDefaultRecord(roster);
  EXPECT_EQ(r.lastChar, "CAL BLOCKTON");
  EXPECT_EQ(r.coins, FW_Constants::coins);
  EXPECT_EQ(r.weapondata, std::vector<int64_t>(5, 0));
  ASSERT_EQ(r.lastWorldwide.size(), 4u);
  EXPECT_EQ(r.lastWorldwide[3].NAME, "ZOV I DIVEVID");
  // lastOpponent counts from 1, so a new career points at its first opponent.
  EXPECT_EQ(r.charProgressData.at("ZORBO").lastOpponent, 1);
  EXPECT_EQ(r.charProgressData.at("ZORBO").lives, FW_Constants::INITIAL_LIVES);
  EXPECT_TRUE(r.hideChar);
  EXPECT_DOUBLE_EQ(r.BGM_VOL, 0.5);
  json j = json::parse(toJsonText(r));
  EXPECT_EQ(j["lastDaySettingLoaded"], 0);  // unset day markers are stored as 0
  // Optional fields are left out of the JSON until they have a value, so a new record has neither
  // a call_count nor the ID of a leaderboard row.
  EXPECT_FALSE(j.contains("call_count"));
  EXPECT_EQ(j["lastLeaderboardLoaded"]["ZORBO"].size(), static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW));
  EXPECT_FALSE(j["lastLeaderboardLoaded"]["ZORBO"][0].contains("ID"));
}

#include "FW_Modules/FW_RosterFacts.h"

TEST(SavedRecordDefaults, WithTheGamesRoster) {
  engine::Random random(5);
  RosterFacts roster = loadRosterFacts(random);
  ASSERT_EQ(roster.characterIDS.size(), 19u);
  // The slice below takes the first ten names, so the test must stop here if the list is shorter.
  ASSERT_EQ(roster.CHARACTER_SELECT_LIST.size(), 18u);
  SavedRecord r = buildDefaultRecord(roster);
  EXPECT_EQ(r.lastWorldwide.size(), 19u);
  EXPECT_EQ(r.charProgressData.size(), 19u);
  EXPECT_EQ(r.weapondata.size(), static_cast<size_t>(roster.weaponCount));
  auto first10 = std::vector<std::string>(roster.CHARACTER_SELECT_LIST.begin(), roster.CHARACTER_SELECT_LIST.begin() + 10);
  // A new player's character is drawn at random, but from the first ten selectable ones only.
  EXPECT_NE(std::find(first10.begin(), first10.end(), r.lastChar), first10.end()) << r.lastChar;
  EXPECT_EQ(r.charProgressData.count("ZOV I DIVEVID"), 1u);
  repairRecord(r, roster, random);
  EXPECT_TRUE(r.charProgressData["ZOV I DIVEVID"].unlockSpecialMove);
}

TEST(SavedRecordRepair, ReplacementCharacterIsOneTheGridShows) {
  RosterFacts roster = smallRoster();
  // With hideChar on, the fighters named here are not shown, which leaves CAL BLOCKTON as the only
  // possible draw. With it off, the three selectable ones can come up.
  roster.serverControlled = {"ZORBO", "VOLKARD"};
  for (bool hidden : {true, false}) {
    std::set<std::string> drawn;
    // Made once for each setting and not in the inner loop, where the same seed would repeat the
    // same first draw 60 times.
    engine::Random random(9);
    for (int i = 0; i < 60; ++i) {
      SavedRecord r = buildDefaultRecord(roster);
      r.hideChar = hidden;
      r.lastChar = "NOBODY";
      repairRecord(r, roster, random);
      drawn.insert(r.lastChar);
    }
    if (hidden) EXPECT_EQ(drawn, (std::set<std::string>{"CAL BLOCKTON"}));
    else EXPECT_EQ(drawn, (std::set<std::string>{"ZORBO", "CAL BLOCKTON", "VOLKARD"}));
  }
}

#include <signal.h>
#include <chrono>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/system/files.h"

namespace {
// The save service's files through the platform's atomic writes, as the game keeps them.
class PlatformStorage final : public SaveStorage {
 public:
  std::optional<std::string> read(const std::string& path) override { return engine::Files::read(path); }
  bool write(const std::string& path, const std::string& data) override { return engine::Files::write(path, data); }
  bool remove(const std::string& path) override { return engine::Files::remove(path); }
  bool exists(const std::string& path) override { return engine::Files::exists(path); }
};

// Names whatever lies in the folder besides the record and its backup, which is how an interrupted
// write shows itself.
std::vector<std::string> strayTemporaries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& name : engine::Files::list(dir))
    if (name != "themainstate.json" && name != "themainstate.json.bak") out.push_back(name);
  return out;
}
}  // namespace

// A game saving as fast as it can is killed at random moments, again and again; each time
// the record on disk is the last one it finished or the one it was writing, and the next
// start leaves no temporary file behind.
TEST(SaveSoak, KilledWritesKeepTheLastRecordAndLeaveNothingBehind) {
  const fs::path dir = testsupport::freshDir();
  engine::Random random(16);
  const RosterFacts roster = smallRoster();  // a small record keeps each round short
  auto storage = std::make_shared<PlatformStorage>();
  auto save = FW_SaveGame::init("themainstate.json", dir.string(), storage, [] { return int64_t{0}; });
  // Carried from round to round, so the coins keep growing and a file left from an earlier round
  // cannot pass for the newest one.
  SavedRecord current = buildDefaultRecord(roster);  // what the next child starts from
  int cutOff = 0;        // kills that left a write's temporary behind
  int64_t cycleUs = 0;   // one save's time, measured in the first round
  constexpr int kKills = 100;
  // A loaded machine can make every kill of a short run miss the writes; go on until one
  // lands inside, so the check below tests the sweep rather than the machine's load.
  constexpr int kMaxKills = 1000;
  int round = 0;
  // At least 100 rounds are run, and more only while no kill has left a temporary file behind.
  for (; round < kMaxKills && (round < kKills || cutOff == 0); ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child never returns from this block: it loops until it is killed or leaves through
    // _exit, which skips the exit handlers and the buffers it shares with the test program.
    if (child == 0) {
      ::close(pipeFds[0]);
      // As the game starts: the sweep, then saves as play goes on, from the record the parent
      // just read back (read once there, so each round stays short).
      engine::Files::removeStaleWrites(dir);
      auto own = FW_SaveGame::init("themainstate.json", dir.string(), std::make_shared<PlatformStorage>(),
                                   [] { return int64_t{0}; });
      // fork gave the child its own copy of memory, so it starts from the parent's current record
      // and its changes are not seen there.
      SavedRecord r = current;
      for (;;) {
        ++r.coins;
        if (!own->saveGame(r)) ::_exit(4);
        // The number is sent only after the save has returned, so what the parent reads is a
        // finished save. The exit codes 4 and 5 tell a failed save from a failed report.
        if (::write(pipeFds[1], &r.coins, sizeof r.coins) != sizeof r.coins) ::_exit(5);
      }
    }
    ::close(pipeFds[1]);
    // The parent has closed its writing end, so a read returns 0 instead of waiting for ever once
    // the child is gone. Waiting for this first number also makes sure that at least one save is
    // complete before the kill.
    int64_t done = 0;
    ASSERT_EQ(::read(pipeFds[0], &done, sizeof done), ssize_t(sizeof done)) << "the child saved nothing";
    // The time between two reports in the first round is about one save. It is at least 1, so the
    // random wait below always has a range to draw from.
    if (cycleUs == 0) {
      const auto t0 = std::chrono::steady_clock::now();
      ASSERT_EQ(::read(pipeFds[0], &done, sizeof done), ssize_t(sizeof done));
      cycleUs = std::max<int64_t>(
          1, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    }
    // Anywhere in the save under way: its encoding, the backup's write or the record's.
    ::usleep(static_cast<useconds_t>(random.random(0, cycleUs)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Ending by a signal is the expected way out. A normal exit means that the child gave up on
    // its own, and the round would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child stopped by itself, status " << status;
    // Numbers may still be waiting in the pipe, so it is read to its end to find the last save
    // that was reported.
    for (int64_t n; ::read(pipeFds[0], &n, sizeof n) == ssize_t(sizeof n);) done = n;
    ::close(pipeFds[0]);

    cutOff += !strayTemporaries(dir).empty();
    SavedRecord back = buildDefaultRecord(roster);
    // Loaded, and not LoadedBackup, is required: a kill must never leave the main file missing or
    // unreadable.
    ASSERT_EQ(save->loadGame(back), FW_SaveGame::LoadResult::Loaded) << "round " << round;
    // The child can die after its file is in place but before it reports. If 57 was the last
    // number received, the disk may hold 57 or 58, and nothing else.
    EXPECT_TRUE(back.coins == done || back.coins == done + 1)
        << "round " << round << ": read " << back.coins << ", last finished " << done;
    current = back;
  }
  EXPECT_GT(cutOff, 0) << "no kill landed inside a write";
  engine::Files::removeStaleWrites(dir);  // the next start
  EXPECT_TRUE(strayTemporaries(dir).empty()) << testing::PrintToString(strayTemporaries(dir));
  std::cout << "[ soak     ] " << round << " kills, " << cutOff << " inside a write\n";
}

// A stored list keeps only the entries the record can hold, whichever form it is stored in;
// the rest go with one log line instead of filling the gaps with rows.
TEST_F(SaveFixture, StoredListsKeepOnlyWhatTheRecordHolds) {
  // The cases below rely on ten rows for a fighter and twelve opponents.
  const size_t rows = static_cast<size_t>(FW_Constants::PER_CHARACTER_LB_TO_SHOW);
  const size_t ladder = static_cast<size_t>(FW_Constants::MAX_OPPONENT_TO_BEAT);
  std::string twelvePlus = "[";
  // Builds fifteen names, C1 to C15, three more than a ladder keeps, so the last one left must be
  // C12.
  for (int i = 1; i <= 15; ++i) twelvePlus += std::string(i > 1 ? "," : "") + "\"C" + std::to_string(i) + "\"";
  twelvePlus += "]";
  struct Case { std::string text; std::function<void(const SavedRecord&)> check; };
  const Case cases[] = {
      {R"({"lastLeaderboardLoaded": {"ZORBO": {"100000": {"RANK": 1}}}})", [&](const SavedRecord& r) {
         // The only entry lies far beyond the limit, so the list ends up empty and does not grow
         // to 100000 rows.
         EXPECT_TRUE(r.lastLeaderboardLoaded.at("ZORBO").empty()); }},
      {R"({"lastLeaderboardLoaded": {"ZORBO": {"2": {"RANK": 2}, "10": {"RANK": 10}, "11": {"RANK": 11}}}})",
       [&](const SavedRecord& r) {
         const auto& z = r.lastLeaderboardLoaded.at("ZORBO");
         ASSERT_EQ(z.size(), rows);
         // Keys count from 1, so "2" lands at index 1 and "10" in the last row, while "11" is
         // dropped. The places between them exist as gaps.
         EXPECT_EQ(z[1].RANK, 2);
         EXPECT_EQ(z[rows - 1].RANK, 10); }},
      {R"({"lastLeaderboardLoaded": {"ZORBO": {"99999999999999999999999": {"RANK": 1}, "1": {"RANK": 7}}}})",
       [&](const SavedRecord& r) {
         // A key too long for any integer type is dropped as well, and must not wrap round to a
         // row that exists.
         ASSERT_EQ(r.lastLeaderboardLoaded.at("ZORBO").size(), 1u);
         EXPECT_EQ(r.lastLeaderboardLoaded.at("ZORBO")[0].RANK, 7); }},
      {R"({"lastLeaderboardLoaded": {"ZORBO": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {"RANK": 11}]}})",
       [&](const SavedRecord& r) { EXPECT_EQ(r.lastLeaderboardLoaded.at("ZORBO").size(), rows); }},
      {R"({"weapondata": {"1": 3, "100000": 5}})", [&](const SavedRecord& r) {
         // A key that is too large costs only its own entry. The key "0" in the next case is
         // treated differently: the whole object is refused and the five default counts stay.
         EXPECT_EQ(r.weapondata, std::vector<int64_t>{3}); }},
      {R"({"weapondata": {"0": 3}})", [&](const SavedRecord& r) { EXPECT_EQ(r.weapondata.size(), 5u) << "refused whole"; }},
      {R"({"lastWorldwide": {"100000": {"NAME": "far"}}})", [&](const SavedRecord& r) { EXPECT_TRUE(r.lastWorldwide.empty()); }},
      {R"({"charProgressData": {"ZORBO": {"opponentList": )" + twelvePlus + "}}}", [&](const SavedRecord& r) {
         const auto& list = r.charProgressData.at("ZORBO").opponentList;
         ASSERT_EQ(list.size(), ladder);
         EXPECT_EQ(list.back(), "C12"); }},
      {R"({"charProgressData": {"ZORBO": {"opponentList": {"100000": "far", "1": "near"}}}})", [&](const SavedRecord& r) {
         // "near" becomes the first entry although the object names the far key first, so the
         // position follows the key.
         EXPECT_EQ(r.charProgressData.at("ZORBO").opponentList, std::vector<std::string>{"near"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeRecordText(c.text);
    c.check(loadFresh());
  }
  // The repair then gives every list its full shape, and a save stays small.
  writeRecordText(R"({"lastLeaderboardLoaded": {"ZORBO": {"100000": {}}, "VOLKARD": {"100000": {}}},
                      "lastWorldwide": {"100000": {}}, "weapondata": {"100000": 1}})");
  SavedRecord r = loadFresh();
  // The lists come out of the load empty or short, and the repair fills them to the same sizes as
  // in a new record.
  repairRecord(r, roster, random);
  EXPECT_EQ(r.lastLeaderboardLoaded.at("ZORBO").size(), rows);
  EXPECT_EQ(r.lastWorldwide.size(), roster.characterIDS.size());
  EXPECT_EQ(r.weapondata.size(), 5u);
  ASSERT_TRUE(save->saveGame(r));
  // The file takes three digits for a byte, so this allows a little over 13000 bytes of JSON. Rows
  // kept up to index 100000 would go far past it.
  EXPECT_LT(fs::file_size(file()), 40000u);
}

// A number outside its field's range keeps the field's default, as a wrong type does; it is
// never wrapped into the field.
TEST_F(SaveFixture, OutOfRangeNumbersKeepTheDefault) {
  const SavedRecord defaults = buildDefaultRecord(roster);
  struct Case { const char* text; std::function<void(const SavedRecord&)> check; };
  // Both ends of each range are tested with the last value that fits and the first that does not.
  // A fraction is rounded before it is checked: 2147483647.4 becomes the largest int, while
  // 2147483647.5 rounds to 2147483648 and is refused. 9.2233720368547758e18 is exactly 2^63 as a
  // double, one more than an int64_t can hold. 4294967297 is 2^32 + 1, which would turn into 1 if
  // it were cut to 32 bits.
  const Case cases[] = {
      {R"({"coins": 1e300})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); }},
      {R"({"coins": -1e300})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); }},
      {R"({"coins": 9223372036854775808})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); }},
      {R"({"coins": 18446744073709551616})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); }},
      {R"({"coins": 9223372036854775807})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, INT64_MAX); }},
      {R"({"coins": -9223372036854775808})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, INT64_MIN); }},
      {R"({"coins": 9.2233720368547758e18})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, defaults.coins); }},
      {R"({"coins": 12.5})", [&](const SavedRecord& r) { EXPECT_EQ(r.coins, 13); }},
      {R"({"rateTimesAsked": 4294967297})", [&](const SavedRecord& r) { EXPECT_EQ(r.rateTimesAsked, 0); }},
      {R"({"rateTimesAsked": 2147483648, "SFX": -2147483649})", [&](const SavedRecord& r) {
         // Each of the two numbers lies one step outside the int range, at opposite ends.
         EXPECT_EQ(r.rateTimesAsked, 0); EXPECT_EQ(r.SFX, defaults.SFX); }},
      {R"({"rateTimesAsked": 2147483647, "SFX": -2147483648})", [&](const SavedRecord& r) {
         EXPECT_EQ(r.rateTimesAsked, INT_MAX); EXPECT_EQ(r.SFX, INT_MIN); }},
      {R"({"rateTimesAsked": 2147483647.4})", [&](const SavedRecord& r) { EXPECT_EQ(r.rateTimesAsked, INT_MAX); }},
      {R"({"rateTimesAsked": 2147483647.5})", [&](const SavedRecord& r) { EXPECT_EQ(r.rateTimesAsked, 0); }},
      {R"({"weapondata": [1, 1e300, 3]})", [&](const SavedRecord& r) { EXPECT_EQ(r.weapondata, (std::vector<int64_t>{1, 0, 3})); }},
      {R"({"charProgressData": {"ZORBO": {"lastOpponent": 4294967297, "fame": 1e19}}})", [&](const SavedRecord& r) {
         EXPECT_EQ(r.charProgressData.at("ZORBO").lastOpponent, 1);
         EXPECT_EQ(r.charProgressData.at("ZORBO").fame, 0); }},
      {R"({"call_count": 1e300, "IG_SHARE": 4294967297})", [&](const SavedRecord& r) {
         // An optional field has no number to fall back on, so a value out of range leaves it
         // unset.
         EXPECT_FALSE(r.call_count.has_value()); EXPECT_FALSE(r.IG_SHARE.has_value()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeRecordText(c.text);
    c.check(loadFresh());
  }
}
