/*
 * Checks the free helpers in utils with small tables of input and expected output: number
 * grouping, splitting, box overlap, tagged log lines and random aliases. The alias tests use fixed
 * seeds or the rig's clock, so their draws repeat from run to run. The last one goes through the
 * hub, which keeps its own random generator between calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "fakes.h"
#include "engine/core/random.h"
#include "utils.h"

TEST(Utils, DotNumber) {
  struct Case { long long n; const char* text; };
  for (auto c : {Case{0, "0"}, {50, "50"}, {999, "999"}, {1000, "1,000"}, {10000, "10,000"}, {100000, "100,000"},
                 {120000, "120,000"}, {1000000, "1,000,000"}, {1234567890, "1,234,567,890"}})
    EXPECT_EQ(utils::DotNumber(c.n), c.text) << c.n;
  EXPECT_EQ(utils::DotNumber(std::string("500000")), "500,000");
}

TEST(Utils, Split) {
  using V = std::vector<std::string>;
  struct Case { const char* text; V pieces; };
  // Empty pieces inside the text are kept, but one at the very start or end is dropped. So ",,a"
  // loses its first empty piece, keeps the second and gives two pieces, while "," gives none.
  const Case cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}}, {",a,b,", {"a", "b"}}, {"abc", {"abc"}}, {"", {}},
      {"5,6,7", {"5", "6", "7"}},       {",", {}},              {",,a", {"", "a"}}, {"a,", {"a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::split(c.text, ","), c.pieces) << c.text;
}

TEST(Utils, HasCollided) {
  using B = utils::Bounds;
  struct Case { B a, b; bool ignoreX, ignoreY, hit; };
  // Bounds are given as left, top, right and bottom edges. Touching edges count as a hit. Ignoring
  // one axis leaves the other in force: the last row ignores x but still misses on y.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, false, false, true},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, false, false, true},   // shared edge
      {{0, 0, 10, 10}, {11, 0, 20, 10}, false, false, false},
      {{0, 0, 10, 10}, {2, 2, 4, 4}, false, false, true},      // inside
      {{0, 0, 10, 10}, {5, 500, 8, 600}, false, true, true},   // far apart vertically
      {{0, 0, 10, 10}, {500, 5, 600, 8}, true, false, true},
      {{0, 0, 10, 10}, {500, 500, 600, 600}, true, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::hasCollided(c.a, c.b, c.ignoreX, c.ignoreY), c.hit);
  // A missing box collides with nothing.
  EXPECT_FALSE(utils::hasCollided(std::nullopt, B{0, 0, 1, 1}));
}

TEST(Utils, ClassPrint) {
  EXPECT_EQ(utils::class_print_line("Audio", {"a", "1"}), "Audio: a\t1\t\n");
  // Output stops at the first missing value, so "b" is not printed although it has one.
  EXPECT_EQ(utils::class_print_line("Audio", {"a", std::nullopt, "b"}), "Audio: a\t\n");
  std::vector<std::string> lines;
  engine::setLogSink([&](std::string_view tag, std::string_view text) { lines.push_back(std::string(tag) + "|" + std::string(text)); });
  utils::class_print("Audio", false, "hidden");
  utils::class_print("Audio", true, "a", 1, true);
  // The sink refers to the local list of lines, so it must be taken away before the test ends.
  engine::resetLogSink();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Audio|a\t1\ttrue\t\n");
}

TEST(Utils, FakeAliasWordLists) {
  EXPECT_EQ(utils::ALIAS_FIRST.front(), "The");
  EXPECT_EQ(utils::ALIAS_SECOND[2], "$_$");
  EXPECT_EQ(utils::ALIAS_THIRD.back(), "City");
  EXPECT_EQ(std::count(utils::ALIAS_SUFFIX.begin(), utils::ALIAS_SUFFIX.end(), ""), 4);
  // The full product of the four lists, against which each drawn alias is checked.
  std::set<std::string> possible;  // one word of each list, in list order
  for (auto a : utils::ALIAS_FIRST)
    for (auto b : utils::ALIAS_SECOND)
      for (auto d : utils::ALIAS_THIRD)
        for (auto s : utils::ALIAS_SUFFIX) possible.insert(std::string(a) + std::string(b) + std::string(d) + std::string(s));
  engine::Random random(11);
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    std::string alias = utils::getFakeAlias(random);
    seen.insert(alias);
    EXPECT_TRUE(possible.count(alias)) << alias;
  }
  EXPECT_GT(seen.size(), 200u);  // drawn, not fixed
  // Equal seeds must give equal aliases draw for draw.
  engine::Random a(5), b(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(utils::getFakeAlias(a), utils::getFakeAlias(b));
}

TEST(Utils, HubAliasSeedsItsNumbersOnlyOnFirstUse) {
  HubRig a, b;
  std::string first = a.hub.getFakeAlias();
  EXPECT_EQ(b.hub.getFakeAlias(), first);  // same clock second, same seed
  std::string second = a.hub.getFakeAlias();
  engine::Random reseeded(static_cast<uint64_t>(a.clock.epochSeconds()));
  // The first draw is thrown away to bring this generator to where the hub's stands before its
  // second alias. Had the hub seeded itself again, its second alias would be drawn from the start
  // of the sequence.
  utils::getFakeAlias(reseeded);
  EXPECT_EQ(second, utils::getFakeAlias(reseeded));  // the sequence goes on, it is not seeded again
}
