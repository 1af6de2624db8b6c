/*
 * Compares the atlas catalogue with tables of literal values: image paths, content sizes, frame
 * counts, trimming, twins and animation sequences. Lookups go by module name through findAtlas and
 * findSequence, which return pointers, so each result is asserted before its fields are read.
 * Interface atlases have twins of exactly double size, whereas the crewline atlases have twin
 * sizes of their own and are listed with both. Each row sets a trace, so a failure names the atlas
 * or sequence concerned.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "image_sheets/atlas_catalogue.h"

namespace image_sheets {
// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// Size. Failures then show a size as 843 x 609 instead of raw bytes.
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace image_sheets

using namespace image_sheets;

// The validator checks generated tables against the catalogue, so a wrong catalogue entry would
// pass it; these rows are written out independently of the catalogue's own code.
TEST(AtlasCatalogue, InterfaceAtlasesHaveTheirImageSizeFramesTrimAndTwin) {
  struct Row {
    const char* atlas;
    const char* image;
    Size content;
    size_t frames;
    TrimMode trim;
    // It is 0 in the All and None rows, so for those modes the list of untrimmed names must be
    // empty. effect_data has 33 frames, 4 of them untrimmed.
    size_t untrimmed;  // frames without trim fields, for TrimMode::Some
    bool twin;
  };
  using T = TrimMode;
  const Row rows[] = {
      {"effect_EarthExplosion", "Images/Effect/effect_EarthExplosion.png", {843, 609}, 8, T::All, 0, false},
      {"effect_aura_back", "Images/Effect/effect_aura_back.png", {887, 569}, 12, T::All, 0, true},
      {"effect_aura_front", "Images/Effect/effect_aura_front.png", {585, 990}, 12, T::All, 0, true},
      {"effect_btmeteor", "Images/Effect/effect_btmeteor.png", {633, 182}, 4, T::All, 0, true},
      {"effect_data", "Images/Effect/effect_data.png", {1024, 1024}, 33, T::Some, 4, true},
      {"effect_data10", "Images/Effect/effect_data10.png", {691, 671}, 4, T::Some, 2, false},
      {"effect_data2", "Images/Effect/effect_data2.png", {1024, 1024}, 10, T::All, 0, true},
      {"effect_data3", "Images/Effect/effect_data3.png", {512, 1024}, 23, T::All, 0, false},
      {"effect_data5", "Images/Effect/effect_data5.png", {1024, 1024}, 10, T::All, 0, false},
      {"effect_explode", "Images/Effect/effect_explode.png", {1006, 569}, 10, T::All, 0, false},
      {"endgame_data", "Images/Game/endgame_data.png", {1024, 1024}, 37, T::None, 0, true},
      {"equipscreen2", "Images/Shop/equipscreen2.png", {938, 1004}, 4, T::Some, 1, true},
      {"equipscreen3", "Images/Shop/equipscreen3.png", {776, 1004}, 2, T::All, 0, true},
      {"flex_button", "Images/Menu/flex_button.png", {209, 25}, 9, T::All, 0, true},
      {"gameplay_data", "Images/Game/gameplay_data.png", {1024, 1024}, 76, T::None, 0, true},
      {"gameplay_data2", "Images/Game/gameplay_data2.png", {1024, 1024}, 42, T::None, 0, true},
      {"leaderboards_screen", "Images/Leaderboard/leaderboards_screen.png", {919, 567}, 18, T::Some, 3, true},
      {"selectchara_data", nullptr, {1024, 512}, 11, T::None, 0, true},  // its image is named by no screen
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.atlas);
    // The module name is the atlas name with a dotted prefix, for example
    // image_sheets.flex_button.
    const AtlasInfo* a = findAtlas(std::string("image_sheets.") + r.atlas);
    ASSERT_TRUE(a);
    // A null image means there is nothing to compare; it must not be handed to a string
    // comparison.
    if (r.image) {
      EXPECT_EQ(a->image, r.image);
    }
    EXPECT_EQ(a->content, r.content);
    EXPECT_EQ(a->names.size(), r.frames);
    EXPECT_EQ(a->trim, r.trim);
    EXPECT_EQ(a->untrimmedNames.size(), r.untrimmed);
    EXPECT_EQ(a->hasTwin, r.twin);
    // The twin size is computed as double the content size even where hasTwin is false: 843 x 609
    // gives 1686 x 1218 for effect_EarthExplosion.
    EXPECT_EQ(twinContentSize(*a), (Size{r.content.width * 2, r.content.height * 2}));
  }
}

TEST(AtlasCatalogue, SpecialMoveAtlasesHaveTheirSizes) {
  const AtlasInfo* sled = findAtlas("spine-data.Characters.SANTA.santa_uniquemove");
  ASSERT_TRUE(sled);
  EXPECT_EQ(sled->image, "spine-data/Characters/SANTA/santa_uniquemove.png");
  EXPECT_EQ(sled->content, (Size{945, 315}));
  // Here too the twin is exactly double, 945 x 315 becoming 1890 x 630, but the untrimmed twin
  // size is a stored value of its own.
  EXPECT_EQ(twinContentSize(*sled), (Size{1890, 630}));
  EXPECT_EQ(sled->twinUntrimmed, (Size{398, 215}));
  EXPECT_EQ(sled->names.size(), 16u);

  // Content, untrimmed, twin content and twin untrimmed sizes of each member's land and run atlas.
  struct Row {
    // The twin sizes are written out because they are not doubles. In these rows the twin content
    // is 20/7 of the single one: 686 / 7 * 20 = 1960 for drovik's land atlas, where doubling would
    // give 1372. The untrimmed sizes only come near that ratio.
    const char* word;
    Size land, landUntrimmed, run, runUntrimmed, landTwin, landTwinUntrimmed, runTwin, runTwinUntrimmed;
  };
  const Row rows[] = {
      {"drovik", {686, 329}, {126, 341}, {455, 679}, {122, 169}, {1960, 940}, {361, 974}, {1300, 1940}, {350, 482}},
      {"zorbo", {672, 343}, {123, 344}, {455, 714}, {122, 173}, {1920, 980}, {351, 984}, {1300, 2040}, {350, 493}},
      {"tallspin", {700, 322}, {128, 343}, {455, 693}, {125, 172}, {2000, 920}, {366, 981}, {1300, 1980}, {357, 490}},
      {"quenzo", {364, 658}, {137, 344}, {707, 525}, {135, 171}, {1040, 1880}, {392, 982}, {2020, 1500}, {387, 489}},
      {"pellmond456", {707, 336}, {128, 347}, {616, 532}, {124, 174}, {2020, 960}, {367, 992}, {1760, 1520}, {354, 496}},
      {"brannagh", {707, 336}, {130, 350}, {483, 707}, {127, 176}, {2020, 960}, {372, 1001}, {1380, 2020}, {363, 503}},
      {"fulvex", {693, 336}, {129, 345}, {616, 532}, {126, 173}, {1980, 960}, {368, 987}, {1760, 1520}, {359, 494}},
  };
  std::vector<std::string> words;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    // Collected in table order for the comparison after the loop, so the order of the rows is part
    // of the test.
    words.push_back(r.word);
    const AtlasInfo* land = findAtlas(crewlineLandModule(r.word));
    const AtlasInfo* run = findAtlas(crewlineRunModule(r.word));
    ASSERT_TRUE(land && run);
    EXPECT_EQ(land->image, std::string("spine-data/Characters/ZID CREWLINE/SpecialMoveFiles/crewline_") + r.word +
                               "_land.png");
    EXPECT_EQ(land->content, r.land);
    EXPECT_EQ(twinContentSize(*land), r.landTwin);
    EXPECT_EQ(land->twinUntrimmed, r.landTwinUntrimmed);
    // Exactly one uniform size means that a single untrimmed size serves the atlas. The assertion
    // also guards the access to element 0 below.
    ASSERT_EQ(land->uniformSizes.size(), 1u);
    EXPECT_EQ(land->uniformSizes[0].size, r.landUntrimmed);
    // The frame counts do not vary by member: 13 for a land atlas and 17 for a run atlas.
    EXPECT_EQ(land->names.size(), 13u);
    EXPECT_EQ(run->content, r.run);
    EXPECT_EQ(twinContentSize(*run), r.runTwin);
    EXPECT_EQ(run->twinUntrimmed, r.runTwinUntrimmed);
    ASSERT_EQ(run->uniformSizes.size(), 1u);
    EXPECT_EQ(run->uniformSizes[0].size, r.runUntrimmed);
    EXPECT_EQ(run->names.size(), 17u);
  }
  // Vector equality checks order as well as content. Sorting the words or inserting one in the
  // middle would shift the positions that callers have stored.
  EXPECT_EQ(crewlineMemberWords(), words);  // the callers' stored order
}

// The time of one pass and the loop count of every sequence played over these atlases.
TEST(AtlasCatalogue, SequencesHaveTheirTimeAndLoops) {
  struct Row {
    // Strings instead of character pointers, since some module names are built by function calls
    // and the row must own the result.
    std::string module, sequence;
    int timeMs, loops;
  };
  // Names are not unique across modules: auraSequence appears in both the front and the back aura,
  // so a lookup needs module and sequence together. For the crewline atlases only drovik's are
  // checked here.
  const Row rows[] = {
      {"image_sheets.effect_data", "dustEffect", 400, 1},
      {"image_sheets.effect_data3", "hitEffect", 150, 1},
      {"image_sheets.effect_data5", "puffEffect", 400, 1},
      {"image_sheets.effect_explode", "explodeEffect", 450, 1},
      {"image_sheets.effect_aura_front", "auraSequence", 700, 0},
      {"image_sheets.effect_aura_back", "auraSequence", 700, 0},
      {"image_sheets.effect_EarthExplosion", "explode", 450, 1},
      {"image_sheets.effect_btmeteor", "meteor", 200, 0},
      {"image_sheets.leaderboards_screen", "loading", 500, 0},
      {crewlineLandModule("drovik"), "kidsJump", 400, 1},
      {crewlineRunModule("drovik"), "kidsRun", 400, 0},
      {sledModule(), "santa", 1000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sequence);
    const SequenceInfo* s = findSequence(r.module, r.sequence);
    // Ends the whole test when a sequence is missing, so the direct dereferences after the loop
    // are reached only if dustEffect and santa were found.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->timeMs, r.timeMs);
    EXPECT_EQ(s->loopCount, r.loops);
  }
  // Two sequences are given as a first position and a count rather than a list.
  EXPECT_EQ(findSequence("image_sheets.effect_data", "dustEffect")->first, 6);
  // First 6 and count 8 cover positions 6 to 13 of the atlas. With 400 ms for one pass, each frame
  // gets 50 ms.
  EXPECT_EQ(findSequence("image_sheets.effect_data", "dustEffect")->count, 8);
  EXPECT_EQ(findSequence(sledModule(), "santa")->first, 1);
  // Positions 1 to 16 in 1000 ms, or 62.5 ms a frame.
  EXPECT_EQ(findSequence(sledModule(), "santa")->count, 16);
}
