// The biography panel: which follower rows it shows, how it lays them out, and its back
// button's gate.
#include <gtest/gtest.h>

#include "fighter/character_data.h"
#include "menu_fixture.h"
#include "menus/overlay_bio.h"
#include "utils.h"

namespace {

using menus::overlay_bio;
using Rows = std::vector<character_data::FollowerRecord>;

// Zero counts drop out, the rest go from largest to smallest and the list is cut at three, so a
// fighter with one positive count gets one row. Equal counts each keep their row (9, 5, 5), and a
// row named TOTAL is ranked like the others.
TEST(BioPanel, ShowsAtMostTheThreeLargestPositiveCounts) {
  struct Case {
    Rows list;
    std::vector<int64_t> shown;
  } cases[] = {
      {{{"TW", 9}, {"IG", 5}, {"FB", 5}, {"VN", 0}, {"YT", 0}}, {9, 5, 5}},
      {{{"TW", 0}, {"IG", 0}, {"FB", 7}, {"VN", 0}, {"YT", 0}}, {7}},
      {{}, {}},
      {{{"TW", 1}, {"IG", 2}, {"FB", 3}, {"VN", 4}, {"TOTAL", 10}}, {10, 4, 3}},
      {{{"TW", 0}, {"IG", 0}, {"FB", 0}, {"VN", 0}, {"YT", 0}}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> got;
    // Only the totals are compared, so the order of two rows with equal counts is left open.
    for (const auto& r : overlay_bio::shownRows(c.list)) got.push_back(r.TOTAL);
    EXPECT_EQ(got, c.shown) << c.list.size() << " rows, first " << (c.list.empty() ? 0 : c.list[0].TOTAL);
  }
}

TEST(BioPanel, LaysOutTheRowsWithCommasAndLetsTheBackButtonWorkOnlyOnceShown) {
  MenuWorld w;
  // A character whose list has a seven-digit total: find one in the roster.
  std::string who;
  // Takes the first selectable fighter with at least one row to show; the size of the totals plays
  // no part in the choice.
  for (const auto& [id, list] : character_data::CHAR_FOLLOWER())
    if (!overlay_bio::shownRows(list).empty() && character_data::isSelectable(id)) {
      who = id;
      break;
    }
  // Stops here if nobody was found, since at(who) below would throw on an unknown id.
  ASSERT_FALSE(who.empty()) << "some fighter has followers";
  int closed = 0;
  auto bio = overlay_bio::create(w.ui, {who, [&] { ++closed; }});
  const auto rows = overlay_bio::shownRows(character_data::CHAR_FOLLOWER().at(who));
  // The loop below indexes both lists together, so a difference in length has to end the test.
  ASSERT_EQ(bio->shown().size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string& text = bio->shown()[i].total->text();
    EXPECT_EQ(text, utils::DotNumber(rows[i].TOTAL));
    // Seven to nine digits take exactly two commas; totals outside that range are only compared
    // with DotNumber.
    if (rows[i].TOTAL >= 1000000 && rows[i].TOTAL < 1000000000) {
      EXPECT_EQ(std::count(text.begin(), text.end(), ','), 2) << text;
    }
  }
  // Pins the format to a literal, whichever fighter was found above.
  EXPECT_EQ(utils::DotNumber(1234567), "1,234,567");
  EXPECT_FALSE(bio->backButton()->isVisible) << "hidden until the board has faded in";
  // A tap during the fade-in must not close the panel, neither now nor later: closed is still
  // expected to be 1 at the end.
  w.tapOn(bio->backButton());
  EXPECT_EQ(closed, 0);
  w.run(400);
  EXPECT_TRUE(drawn(*bio->backButton()));
  // Settled: every icon centred on one x, the totals starting at one x, rows going down.
  const double iconX = w.centreOf(*bio->shown()[0].icon).x;
  for (const auto& s : bio->shown()) {
    EXPECT_NEAR(w.centreOf(*s.icon).x, iconX, 0.5);
    EXPECT_NEAR(s.total->contentBounds().xMin, bio->shown()[0].total->contentBounds().xMin, 0.5);
  }
  for (size_t i = 1; i < bio->shown().size(); ++i)
    EXPECT_GT(w.centreOf(*bio->shown()[i].total).y, w.centreOf(*bio->shown()[i - 1].total).y);
  testsupport::LayoutRules rules;
  if (bio->namePicture()) rules.writing = {bio->namePicture().get()};
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rules));
  w.shoot("bio_" + who);
  const int clicks = w.clicks();
  // Both taps land before the panel has had its 300 ms to close; the second may neither click nor
  // report a second close.
  w.tapOn(bio->backButton());
  w.tapOn(bio->backButton());
  EXPECT_EQ(w.clicks(), clicks + 1) << "a second press does nothing";
  w.run(300);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(bio->isVisible);
  bio->clean();
  EXPECT_EQ(bio->parent(), nullptr);
}

// Having no entry in the follower table and having only zero counts are the same case here. If the
// roster offers neither, the test is skipped rather than passed.
TEST(BioPanel, AFighterWithoutFollowersShowsNoRows) {
  MenuWorld w;
  std::string who;
  for (const auto& id : character_data::CHARACTER_SELECT_LIST()) {
    auto it = character_data::CHAR_FOLLOWER().find(id);
    if (it == character_data::CHAR_FOLLOWER().end() || overlay_bio::shownRows(it->second).empty()) {
      who = id;
      break;
    }
  }
  if (who.empty()) GTEST_SKIP() << "every fighter of the roster has followers";
  auto bio = overlay_bio::create(w.ui, {who, {}});
  EXPECT_TRUE(bio->shown().empty());
  EXPECT_EQ(bio->rowsGroup()->numChildren(), 0u);
  bio->clean();
}

}  // namespace
