/*
 * Holds the generated frame tables to the validator's rules, and the validator to its messages.
 * The tables in the resources must pass as they stand and the catalogue must add up. Then tables
 * loaded into memory are broken one way at a time, and the problems returned by checkTable and
 * checkTwin are joined into one text and searched for the expected words. The last test pins how a
 * twin's size rounds to the single one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/atlas_validator.h"
#include "support/test_support.h"

using namespace image_sheets;

namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A table that cannot be read fails the test with the reader's message, yet an empty table is
// returned, so the caller runs on.
FrameTable load(const std::string& module) {
  AtlasModules modules(testsupport::resources());
  std::string err;
  auto t = modules.readTable(module, &err);
  EXPECT_TRUE(t) << module << ": " << err;
  return t.value_or(FrameTable{});
}

}  // namespace

TEST(AtlasValidator, EveryGeneratedModuleObeysEveryRule) {
  auto problems = validateAtlases(testsupport::resources());
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(AtlasValidator, CatalogueHoldsSixtyOneModulesWithTheirTrimModes) {
  EXPECT_EQ(atlasCatalogue().size(), 33u);
  EXPECT_EQ(allModuleNames().size(), 61u);
  // An atlas with a twin stands for two modules and counts twice under its trim mode. The sums 46
  // + 8 + 7 therefore make the 61 modules, and 33 atlases leave 28 with a twin.
  int all = 0, none = 0, some = 0;
  for (const AtlasInfo& a : atlasCatalogue()) {
    int copies = a.hasTwin ? 2 : 1;
    (a.trim == TrimMode::All ? all : a.trim == TrimMode::None ? none : some) += copies;
  }
  EXPECT_EQ(all, 46);
  EXPECT_EQ(none, 8);
  EXPECT_EQ(some, 7);
}

// Each broken table must fail with a message naming what is wrong.
TEST(AtlasValidator, BrokenFixturesFailWithAClearMessage) {
  const AtlasInfo& aura = *findAtlas("image_sheets.effect_aura_back");
  const AtlasInfo& flex = *findAtlas("image_sheets.flex_button");
  const AtlasInfo& land = *findAtlas(crewlineLandModule("drovik"));
  struct Case {
    const char* what;
    const AtlasInfo* atlas;
    // Set when the fault lies in the twin: its own check and its comparison with the single table
    // then add to the problems.
    bool twin;
    std::function<void(FrameTable&, FrameTable&)> breakIt;  // single, twin
    std::string expected;
  };
  // frameIndex counts from 0 but positions count from 1, so entry 3 holds position 4: moving it to
  // 13 leaves 4 without a name, and setting it to 3 puts two names on 3.
  const std::vector<Case> cases = {
      {"overlap", &aura, false,
       [](FrameTable& s, FrameTable&) {
         s.frames[6].x = s.frames[0].x + 5;
         s.frames[6].y = s.frames[0].y + 5;
       },
       "overlaps"},
      {"too close", &aura, false, [](FrameTable& s, FrameTable&) { s.frames[0].x = 1; }, "closer than 2 px"},
      {"outside", &aura, false, [](FrameTable& s, FrameTable&) { s.frames[0].y = 560; }, "reaches outside"},
      {"gap in positions", &aura, false, [](FrameTable& s, FrameTable&) { s.frameIndex[3].position = 13; },
       "gap: position 4 has no name"},
      {"two names on one position", &aura, false, [](FrameTable& s, FrameTable&) { s.frameIndex[3].position = 3; },
       "position 3 holds two names"},
      {"name out of byte order", &aura, false,
       [](FrameTable& s, FrameTable&) { std::swap(s.frameIndex[1].position, s.frameIndex[4].position); },
       "out of byte order"},
      {"shared picture broken", &aura, false, [](FrameTable& s, FrameTable&) { s.frames[3].trim->sourceX += 1; },
       "should be one picture"},
      {"unlisted sharing", &aura, false, [](FrameTable& s, FrameTable&) { s.frames[1] = s.frames[0]; },
       "share a rectangle but are not one picture"},
      {"trim fields missing", &aura, false, [](FrameTable& s, FrameTable&) { s.frames[0].trim.reset(); },
       "lacks trim fields"},
      {"overrun at single resolution", &aura, false,
       [](FrameTable& s, FrameTable&) { s.frames[0].trim->sourceX = s.frames[0].trim->sourceWidth - s.frames[0].width + 1; },
       "reaches 1 px right"},
      {"telling row moved", &flex, false, [](FrameTable& s, FrameTable&) { s.frames[0].trim->sourceWidth = 22; },
       "flex_button1 differs from its listed row"},
      {"off the group grid", &land, false, [](FrameTable& s, FrameTable&) { s.frames[2].x += 1; }, "off the 7 px grid"},
      {"twin off by one pixel", &aura, true, [](FrameTable&, FrameTable& t) { t.frames[0].x += 1; },
       "is not exactly 2/1 times"},
      {"twin untrimmed size does not round back", &aura, true,
       [](FrameTable&, FrameTable& t) { t.frames[0].trim->sourceWidth -= 2; }, "does not round to"},
      {"group twin off by one pixel", &land, true, [](FrameTable&, FrameTable& t) { t.frames[5].width -= 1; },
       "is not exactly 20/7 times"},
  };
  for (const Case& c : cases) {
    // Both tables are loaded afresh, so the fault of one case cannot reach the next.
    FrameTable single = load(c.atlas->module);
    FrameTable twin = load(twinModule(c.atlas->module));
    // The single table must pass before it is broken, or the expected words could come from a
    // problem that was there already.
    ASSERT_TRUE(checkTable(single, *c.atlas, false).empty()) << c.what;
    c.breakIt(single, twin);
    auto problems = checkTable(single, *c.atlas, false);
    if (c.twin) {
      auto more = checkTwin(single, twin, *c.atlas);
      auto own = checkTable(twin, *c.atlas, true);
      problems.insert(problems.end(), more.begin(), more.end());
      problems.insert(problems.end(), own.begin(), own.end());
    }
    std::string text = joined(problems);
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << " gave:\n" << text;
    EXPECT_NE(text.find(c.atlas->module), std::string::npos) << c.what << ": message names the module";
  }
}

TEST(AtlasValidator, SingleSizeFromTwinRounds) {
  struct Case { int twin; Scale k; int single; };
  const Case cases[] = {
      {41, {2, 1}, 21},  {42, {2, 1}, 21},    {215, {2, 1}, 108}, {974, {20, 7}, 341},
      {361, {20, 7}, 126}, {350, {20, 7}, 122}, {10, {20, 7}, 4},   {30, {20, 7}, 10},  // 3.5 -> 4, 10.5 -> 10
  };
  // Halves depend on the scale. At 2/1 they go up: 41 / 2 = 20.5 gives 21. At 20/7 they go to the
  // even neighbour: 350 * 7 / 20 = 122.5 gives 122, while 3.5 gives 4.
  for (const Case& c : cases) EXPECT_EQ(singleFromTwin(c.twin, c.k), c.single) << c.twin;
}
