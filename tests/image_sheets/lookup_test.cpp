/*
 * Checks the lookup from a picture's name to its frame position, and the frame tables and
 * sequences that rest on it. Most tests open an AtlasModules on a resource folder, require a
 * module by its dotted name and compare the answers with values written out here. Positions count
 * from 1 and follow the byte order of the names, so number 10 comes before number 2. The table
 * tests parse and write JSON text directly, without a folder. The sequence tests turn positions
 * back into names, so a wrong order shows up as a wrong list of pictures.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sprite_sheet_data.h"
#include "support/log_capture.h"
#include "support/test_support.h"

using namespace image_sheets;

namespace {

using testsupport::LogCapture;

// The word is the catalogue's lower-case one, such as "drovik"; frame names spell it "Drovik", so
// the two can't be swapped.
std::string land(const std::string& w) { return crewlineLandModule(w); }
std::string run(const std::string& w) { return crewlineRunModule(w); }

}  // namespace

// Byte order puts aura_back_1, _10, _11 and _12 ahead of aura_back_2, which is why _2 is expected
// at 5 and _9 at 12.
TEST(FrameLookup, NamesGiveTheirByteOrderPositionOrNothing) {
  AtlasModules modules(testsupport::resources());
  struct Case {
    std::string module, name;
    // Counted from 1; empty means the module must not know the name.
    std::optional<int> position;
  };
  // Upper-case letters sort before lower-case ones, so in effect_data the Fx_ names come ahead of
  // dust_1 at 6. The leaderboards name holds the characters &#39; as they stand: the lookup
  // decodes nothing, so the same name with a plain apostrophe is not found. Some names are asked
  // of two modules, to show that a lookup stays inside its own atlas.
  const std::vector<Case> cases = {
      {"image_sheets.effect_aura_back", "aura_back_1", 1},
      {"image_sheets.effect_aura_back", "aura_back_10", 2},
      {"image_sheets.effect_aura_back", "aura_back_12", 4},
      {"image_sheets.effect_aura_back", "aura_back_2", 5},
      {"image_sheets.effect_aura_back", "aura_back_9", 12},
      {"image_sheets.effect_aura_back", "aura_back_13", std::nullopt},
      {"image_sheets.effect_aura_back", "Aura_back_1", std::nullopt},   // no case folding
      {"image_sheets.effect_aura_back", " aura_back_1", std::nullopt},  // no trimming
      {"image_sheets.gameplay_data", "UI_AvatarChara14", 6},
      {"image_sheets.gameplay_data", "UI_AvatarChara15", std::nullopt},
      {"image_sheets.gameplay_data2", "UI_AvatarChara15", 1},
      {"image_sheets.gameplay_data", "UI_AvatarChara24", std::nullopt},
      {"image_sheets.gameplay_data2", "UI_AvatarChara24", std::nullopt},
      {"image_sheets.gameplay_data2", "UI_AvatarChara40", std::nullopt},
      {"image_sheets.equipscreen3", "Card_Gift_blank", std::nullopt},
      {"image_sheets.equipscreen2", "Card_Gift_blank", 2},
      {"image_sheets.effect_data", "Fx_DamageLight1", 2},
      {"image_sheets.effect_data", "dust_1", 6},
      {"image_sheets.effect_data", "dust_8", 13},
      {"image_sheets.effect_data3", "fx_punch1", 17},
      {"image_sheets.effect_data3", "fx_punch7", 23},
      {"image_sheets.effect_data5", "Fx_Smoke10", 2},
      {"image_sheets.effect_explode", "fx_explosion10", 2},
      {"image_sheets.leaderboards_screen", "leaderboards_screen_text&#39;s", 16},
      {"image_sheets.leaderboards_screen", "leaderboards_screen_textFame", 17},
      {"image_sheets.leaderboards_screen", "leaderboards_screen_text's", std::nullopt},
      {"image_sheets.leaderboards_screen", "leaderboards_screen_objectLoading01", 2},
      {land("drovik"), "CREWLINEMINI-Drovik-Land_10", 2},
      {land("fulvex"), "CREWLINEMINI-Fulvex-Land_2", 6},
      {land("drovik"), "CREWLINEMINI-Drovik-Land_0", std::nullopt},
      {run("zorbo"), "CREWLINEMINI-Zorbo-Run_10", 3},
      {run("quenzo"), "CREWLINEMINI-Quenzo-Run_2", 10},
      {run("drovik"), "CREWLINEMINI-Drovik-Run_0", 1},
      {run("drovik"), "CREWLINEMINI-Drovik-Run_16", 9},
      {sledModule(), "SANTA-Variation-Santa_10", 3},
      {sledModule(), "SANTA-Variation-Santa_2", 9},
  };
  for (const Case& c : cases) {
    auto m = modules.require(c.module);
    ASSERT_TRUE(m) << c.module;
    // Both sides are optionals, and two empty ones are equal, so this one line checks found and
    // absent names alike.
    EXPECT_EQ(m->getFrameIndex(c.name), c.position) << c.module << " " << c.name;
  }
}

TEST(FrameLookup, NeighboursInByteOrder) {
  AtlasModules modules(testsupport::resources());
  auto m = modules.require("image_sheets.gameplay_data2");
  ASSERT_TRUE(m);
  EXPECT_EQ(*m->getFrameIndex("texthit_number_0") + 1, *m->getFrameIndex("texthit_number_1"));
  // After the last digit the next name is texthit_psycho, because 'n' sorts before 'p'.
  EXPECT_EQ(*m->getFrameIndex("texthit_number_9") + 1, *m->getFrameIndex("texthit_psycho"));
  auto g = modules.require("image_sheets.gameplay_data");
  // Digits sort before letters, so "8" comes ahead of "On1".
  EXPECT_LT(*g->getFrameIndex("UI_ButtonWeapon8"), *g->getFrameIndex("UI_ButtonWeaponOn1"));
  auto e = modules.require("image_sheets.endgame_data");
  // 'E' sorts before 'b' by byte. An order that ignored case would put the button first and fail
  // here.
  EXPECT_LT(*e->getFrameIndex("UI_EndGame_TitleWin"), *e->getFrameIndex("UI_button_rematch"));
}

// Two names can share one picture in the atlas. Each name still has a lookup of its own, and both
// must lead to equal frame records.
TEST(FrameLookup, SharedPicturesAreOneRectangle) {
  AtlasModules modules(testsupport::resources());
  struct Case { std::string module, a, b; };
  std::vector<Case> cases = {{"image_sheets.effect_aura_front", "aura_front_2", "aura_front_12"},
                             {"image_sheets.effect_aura_back", "aura_back_6", "aura_back_8"},
                             {"image_sheets.effect_data3", "fx_punch4", "fx_punch5"},
                             {sledModule(), "SANTA-Variation-Santa_0", "SANTA-Variation-Santa_15"}};
  for (const auto& w : crewlineMemberWords()) {
    const AtlasInfo& a = *findAtlas(run(w));
    // Takes the first two names of the atlas's first shared group, so each run atlas must list at
    // least one group of two.
    cases.push_back({run(w), a.shared[0][0], a.shared[0][1]});
  }
  for (const Case& c : cases) {
    auto m = modules.require(c.module);
    ASSERT_TRUE(m) << c.module;
    const SheetFrame* f = m->frameAt(*m->getFrameIndex(c.a));
    const SheetFrame* g = m->frameAt(*m->getFrameIndex(c.b));
    // Compares the records by value, not by address, so two separate entries with the same
    // contents pass.
    EXPECT_EQ(*f, *g) << c.module << " " << c.a << " " << c.b;
  }
}

TEST(FrameLookup, ModulesAreBuiltOnceAndSheetIsTheSameRecord) {
  AtlasModules modules(testsupport::resources());
  auto a = modules.require("image_sheets.flex_button");
  auto b = modules.require("image_sheets.flex_button");
  ASSERT_TRUE(a);
  // The same pointer twice shows that the second require reuses the module and does not build
  // another.
  EXPECT_EQ(a.get(), b.get());
  // getSheet must hand out one lasting record; a copy made at each call would have a different
  // address.
  EXPECT_EQ(&a->getSheet(), &a->getSheet());
  EXPECT_EQ(a->getSheet().frames.size(), 9u);
  EXPECT_EQ(a->getSheet().sheetContentWidth, 209);
  // Twins are modules too, though nothing draws from them.
  auto twin = modules.require("image_sheets.flex_button@2x");
  ASSERT_TRUE(twin);
  // Twice the 209 of the single-resolution sheet.
  EXPECT_EQ(twin->getSheet().sheetContentWidth, 418);
  // Every module name resolves, the group's with the spaces of its folder.
  for (const std::string& name : allModuleNames()) EXPECT_TRUE(modules.require(name)) << name;
  EXPECT_EQ(land("quenzo"), "spine-data.Characters.ZID CREWLINE.SpecialMoveFiles.crewline_quenzo_land");
}

TEST(FrameLookup, UnknownModulesAndBrokenTablesGiveNothingWithOneLogLine) {
  // A folder of its own, holding just the files written below, so a catalogued name without a file
  // can be tested too.
  auto dir = testsupport::freshDir("atlas");
  std::filesystem::create_directories(dir / "image_sheets");
  {
    // The text stops inside the frames array, so it is not valid JSON. The stream is a temporary
    // that closes at the end of the statement, so the file is complete before anything reads it.
    std::ofstream(dir / "image_sheets/effect_data.json") << "{\"sheetContentWidth\": 10, \"frames\": [";
    // Valid JSON, but the frame has sourceX without the other three trim fields. A frame carries
    // all four or none.
    std::ofstream(dir / "image_sheets/effect_data2.json")
        << R"({"sheetContentWidth": 10, "sheetContentHeight": 10, "frames": [{"x": 1, "y": 1, "width": 2, "height": 2, "sourceX": 0}], "frameIndex": [["a", 1]]})";
    // Only catalogued names are ever read, whatever files lie around.
    std::ofstream(dir / "image_sheets/stray.json")
        << R"({"sheetContentWidth": 10, "sheetContentHeight": 10, "frames": [], "frameIndex": []})";
  }
  AtlasModules modules(dir);
  // In order: broken JSON, incomplete trim fields, a file outside the catalogue, a catalogued
  // atlas with no file here, a name with a path in it, and a twin with no file here.
  const std::vector<std::string> refused = {"image_sheets.effect_data", "image_sheets.effect_data2",
                                            "image_sheets.stray", "image_sheets.gameplay_data",
                                            "image_sheets/../image_sheets.effect_data", "image_sheets.effect_data10@2x"};
  for (const std::string& name : refused) {
    // A new capture for each name, so the count below starts from zero.
    LogCapture cap;
    EXPECT_FALSE(modules.require(name)) << name;
    EXPECT_FALSE(modules.require(name)) << name;
    // Stops the test when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(cap.lines.size(), 1u) << name;  // reported once, not at every require
    EXPECT_NE(cap.lines[0].find(name), std::string::npos) << cap.lines[0];
  }
  std::string err;
  // Reads the table directly to get the reason for the refusal, which require reports only through
  // the log.
  modules.readTable("image_sheets.effect_data2", &err);
  EXPECT_NE(err.find("not all four"), std::string::npos) << err;
}

TEST(FrameLookup, ATableSurvivesWritingAndReading) {
  FrameTable t;
  t.sheetContentWidth = 64;
  t.sheetContentHeight = 32;
  // The quote in the name has to be escaped on writing, or the text would not parse again.
  t.add("a\"quote", {2, 2, 10, 10, TrimFields{1, 2, 12, 14}});
  t.add("b", {14, 2, 5, 5, std::nullopt});
  // The length is given because a plain C string would end at the NUL and lose the last two
  // characters.
  const std::string controls("c\n\t\x01\x1f\\\x7f\0d", 9);  // control characters, a backslash, a NUL
  t.add(controls, {20, 2, 5, 5, std::nullopt});
  auto back = parseFrameTable(writeFrameTable(t));
  ASSERT_TRUE(back);
  // Also compares the trim fields, so a frame without them must come back without them, not with
  // zeros.
  EXPECT_EQ(back->frames, t.frames);
  ASSERT_EQ(back->frameIndex.size(), 3u);
  EXPECT_EQ(back->frameIndex[0].name, "a\"quote");
  // add numbers the names as they come, so the second one has position 2.
  EXPECT_EQ(back->frameIndex[1].position, 2);
  EXPECT_EQ(back->frameIndex[2].name, controls);
  // Empty text, a wrong top-level type, a negative size, text for a number, an entry without a
  // position, and two positions out of range. 4294967297 is 2^32 + 1, which would turn into a
  // plausible 1 if it were cut to 32 bits.
  for (const char* bad : {"", "[]", R"({"sheetContentWidth": -1, "sheetContentHeight": 1, "frames": [], "frameIndex": []})",
                          R"({"sheetContentWidth": 1, "sheetContentHeight": 1, "frames": [{"x": "1"}], "frameIndex": []})",
                          R"({"sheetContentWidth": 1, "sheetContentHeight": 1, "frames": [], "frameIndex": [["a"]]})",
                          R"({"sheetContentWidth": 1, "sheetContentHeight": 1, "frames": [], "frameIndex": [["a", 4294967297]]})",
                          R"({"sheetContentWidth": 1, "sheetContentHeight": 1, "frames": [], "frameIndex": [["a", -1]]})"})
    EXPECT_FALSE(parseFrameTable(bad)) << bad;
}

// A name that points past the frames (a broken table) names nothing in the module, so a
// position it hands out always has its frame.
TEST(FrameLookup, NamesPastTheFramesNameNothing) {
  // Positions 2 and 0 still parse, though there is one frame. The module drops them at lookup,
  // unlike a negative position, which the parser refuses.
  auto table = parseFrameTable(R"({"sheetContentWidth": 8, "sheetContentHeight": 8,
      "frames": [{"x": 0, "y": 0, "width": 2, "height": 2}], "frameIndex": [["kept", 1], ["past", 2], ["zero", 0]]})");
  ASSERT_TRUE(table);
  SpriteSheetData module(*table);
  EXPECT_EQ(module.getFrameIndex("kept"), 1);
  EXPECT_FALSE(module.getFrameIndex("past"));
  EXPECT_FALSE(module.getFrameIndex("zero"));
}

// The sequences are written against positions; they must show the frames in the order listed.
TEST(Sequences, ShowTheirFramesInTheListedOrder) {
  AtlasModules modules(testsupport::resources());
  // Turns the lookup round: it fills a list from position to name, then reads off the name at each
  // position of the sequence. A position that no name claims stays an empty string and so fails
  // the comparison.
  auto shown = [&](const std::string& module, const SequenceInfo& seq) {
    auto m = modules.require(module);
    // One slot more than the frames, because positions start at 1 and slot 0 stays empty.
    std::vector<std::string> byPos(m->frameCount() + 1);
    for (const std::string& n : findAtlas(module)->names) byPos[*m->getFrameIndex(n)] = n;
    std::vector<std::string> out;
    // at() throws on a position past the frames, so a bad sequence fails the test and does not
    // read outside the list.
    for (int p : seq.positions) out.push_back(byPos.at(p));
    return out;
  };
  // Numbers are written without padding, so a prefix must carry any leading zero itself, as the
  // loading frames' prefix does.
  auto names = [](const std::string& prefix, std::vector<int> numbers, const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int n : numbers) out.push_back(prefix + std::to_string(n) + suffix);
    return out;
  };
  // Both ends are included: range(1, 8) gives eight numbers.
  auto range = [](int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  struct Case { std::string module, sequence; std::vector<std::string> pictures; };
  // The sled's list is in plain byte order, so 10 to 15 play straight after 1. The jump leaves out
  // pictures 3, 4 and 5 and goes from 2 to 6.
  std::vector<Case> cases = {
      {"image_sheets.effect_data", "dustEffect", names("dust_", range(1, 8))},
      {"image_sheets.effect_data3", "hitEffect", names("fx_punch", range(1, 7))},
      {"image_sheets.effect_data5", "puffEffect", names("Fx_Smoke", range(1, 10))},
      {"image_sheets.effect_explode", "explodeEffect", names("fx_explosion", range(1, 10))},
      {"image_sheets.effect_aura_back", "auraSequence", names("aura_back_", range(1, 12))},
      {"image_sheets.effect_aura_front", "auraSequence", names("aura_front_", range(1, 12))},
      {"image_sheets.effect_EarthExplosion", "explode", names("Fx_EarthExplosion", range(1, 8))},
      {"image_sheets.effect_btmeteor", "meteor", names("meteor", range(1, 4))},
      {"image_sheets.leaderboards_screen", "loading", names("leaderboards_screen_objectLoading0", range(1, 8))},
      {sledModule(), "santa",
       names("SANTA-Variation-Santa_", {0, 1, 10, 11, 12, 13, 14, 15, 2, 3, 4, 5, 6, 7, 8, 9})},
      {land("drovik"), "kidsJump", names("CREWLINEMINI-Drovik-Land_", {1, 2, 6, 7, 8, 9, 10, 11, 12, 13})},
      {run("drovik"), "kidsRun", names("CREWLINEMINI-Drovik-Run_", range(0, 16))},
  };
  for (const Case& c : cases) {
    const SequenceInfo* seq = findSequence(c.module, c.sequence);
    ASSERT_TRUE(seq) << c.sequence;
    EXPECT_EQ(shown(c.module, *seq), c.pictures) << c.sequence;
  }
  // The group's sequences hold for every member: same positions, that member's frames.
  for (const std::string& w : crewlineMemberWords()) {
    // "CREWLINEMINI-" is 13 characters long. Cutting it off, and then everything from the next
    // dash, leaves the member's word as the frames spell it: "CREWLINEMINI-Drovik-Land_1" gives
    // "Drovik".
    std::string word = findAtlas(land(w))->names[0].substr(13);
    word = word.substr(0, word.find('-'));
    // Drovik's positions fit each member because the frame names differ only in that word, which
    // leaves their byte order the same.
    EXPECT_EQ(shown(land(w), *findSequence(land("drovik"), "kidsJump")),
              names("CREWLINEMINI-" + word + "-Land_", {1, 2, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(shown(run(w), *findSequence(run("drovik"), "kidsRun")), names("CREWLINEMINI-" + word + "-Run_", range(0, 16)));
  }
}

TEST(Sequences, NumberOrderFromPositions) {
  // The arguments are the prefix, the first and last number, and the position where the group
  // starts. Result i is the position of the i-th number: Fx_Smoke10 sorts second, so 2 is at
  // position 3 and 10 at position 2.
  EXPECT_EQ(numberOrder("Fx_Smoke", 1, 10, 1), (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 2}));
  EXPECT_EQ(numberOrder("aura_back_", 1, 12, 1), (std::vector<int>{1, 5, 6, 7, 8, 9, 10, 11, 12, 2, 3, 4}));
  // With one-digit numbers, byte order and number order agree, so the positions simply run on from
  // 6.
  EXPECT_EQ(numberOrder("dust_", 1, 8, 6), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13}));
  // Starting from 0, the names 0 and 1 take positions 1 and 2, 10 to 16 take 3 to 9, and 2 follows
  // at 10.
  EXPECT_EQ(numberOrder("Run_", 0, 16, 1), (std::vector<int>{1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(numberOrder("Land_", 1, 13, 1), (std::vector<int>{1, 6, 7, 8, 9, 10, 11, 12, 13, 2, 3, 4, 5}));
}
