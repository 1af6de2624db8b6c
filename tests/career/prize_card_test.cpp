/*
 * Checks the card that shows prizes: how amounts are shortened, which picture each entry gets, how
 * the row is laid out, and how the card flies in and out. An entry holds a type and an amount, and
 * the type is either the street credit constant or a weapon slot, resolved for the card's
 * character. The tests read the finished items back from the card and compare them with the weapon
 * data. The later ones step the clock through show, hide and clean, which work through a
 * transition tag common to all cards.
 */
#include <gtest/gtest.h>

#include "career/endgame_prize.h"
#include "effects/weapon_data.h"
#include "support/log_capture.h"
#include "support/painted_ink.h"
#include "widget_fixture.h"

namespace {

using Entry = FW_Constants::WeaponPrizeEntry;
constexpr int kCredits = FW_Constants::STREET_CRED_PRIZE;

// The picture name expected for a slot. The weapon is used without a null check, so it may only be
// asked for slots that the fighter has.
std::string weaponFile(const std::string& who, int slot) {
  return "ItemWeapon_" + std::to_string(weapon_data::getWeaponForChar(who, slot)->FRAME_INDEX) + ".png";
}

// The file of an item's first picture.
std::string itemPicture(const engine::display::Group& item) { return item.child(0)->name; }

}  // namespace

TEST(PrizeCard, AmountsAreWrittenShort) {
  // Amounts below 10000 are written in full. From there on whole thousands are shown and the rest
  // is cut off, not rounded: 12500 becomes 12K.
  struct Case {
    int64_t amount;
    const char* text;
  } cases[] = {{3000, "3000"}, {9999, "9999"}, {10000, "10K"}, {12500, "12K"}, {25000, "25K"}, {100000, "100K"}};
  for (const auto& c : cases) EXPECT_EQ(endgame_prize::shortAmount(c.amount), c.text) << c.amount;
}

TEST(PrizeCard, RowsOfAnyLengthAreCentredOnTheRibbon) {
  const std::string who = "VOLKARD";
  struct Case {
    std::vector<Entry> list;
    std::vector<std::string> pictures;
  } cases[] = {
      {{}, {}},
      {{{kCredits, 25000}}, {"icon_streetCreditPerspective.png"}},
      {{{5, 2}, {6, 2}}, {weaponFile(who, 5), weaponFile(who, 6)}},
      {{{1, 1}, {kCredits, 12500}, {4, 3}}, {weaponFile(who, 1), "icon_streetCreditPerspective.png", weaponFile(who, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.list.size()) + " items");
    WidgetStage w;
    auto card = endgame_prize::create(w.ui, {.x = 480, .y = 320, .text = "NEXT STAGE PRIZES", .color = 2,
                                             .character = who, .prizeList = c.list});
    w.root->insert(card);
    card->show(false);
    // An ASSERT, because the next loop reads one item for each expected picture.
    ASSERT_EQ(card->items().size(), c.pictures.size());
    for (size_t i = 0; i < c.pictures.size(); ++i) EXPECT_EQ(itemPicture(*card->items()[i]), c.pictures[i]);
    EXPECT_EQ(card->ribbon()->name, "milestone_green.png");
    EXPECT_TRUE(shown(*card->title()));
    // An empty row has no bounds to centre, so only the ribbon and title are checked for it.
    if (!c.list.empty()) {
      auto row = card->row()->contentBounds();
      EXPECT_NEAR((row.xMin + row.xMax) / 2, 480, 0.5) << "centred on the ribbon";
      // Starts at the second item, as each is measured against its left neighbour: 20 points lie
      // between them, whatever their widths.
      for (size_t i = 1; i < card->items().size(); ++i)
        EXPECT_NEAR(card->items()[i]->contentBounds().xMin - card->items()[i - 1]->contentBounds().xMax, 20, 0.5);
    }
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root, {.panelNames = {"blackcontiner_rewards.png"}}));
  }
}

TEST(PrizeCard, SlotsResolveAgainstTheCardsCharacterAndUnknownOnesAreLeftOff) {
  // Two fighters whose own slot 5 differ; the common slots are shared.
  const auto& roster = character_data::CHARACTER_SELECT_LIST();
  // Looks for any fighter whose slot 5 picture differs from the first one's. If none did, b would
  // stay empty and the ASSERT would end the test, since a comparison of equal pictures could not
  // tell which character was used.
  std::string a = roster[0], b;
  for (const auto& id : roster)
    if (weaponFile(id, 5) != weaponFile(a, 5)) b = id;
  ASSERT_FALSE(b.empty());
  WidgetStage w;
  // Set before the cards are made: a card created without a character takes its weapons from the
  // one played last.
  w.hub.saveFile.lastChar = b;
  auto forA = endgame_prize::create(w.ui, {.character = a, .prizeList = {{5, 1}, {2, 1}}});
  auto forLast = endgame_prize::create(w.ui, {.prizeList = {{5, 1}, {2, 1}}});
  EXPECT_NE(itemPicture(*forA->items()[0]), itemPicture(*forLast->items()[0]));
  EXPECT_EQ(itemPicture(*forA->items()[1]), itemPicture(*forLast->items()[1]));
  EXPECT_EQ(itemPicture(*forLast->items()[0]), weaponFile(b, 5));

  testsupport::LogCapture log;
  // Three faults in one card: colour 9 falls back to yellow, and slots 9 and -1 are skipped, so
  // the entry for slot 3 ends up as the only item.
  auto odd = endgame_prize::create(w.ui, {.color = 9, .character = a, .prizeList = {{9, 1}, {3, 2}, {-1, 1}}});
  ASSERT_EQ(odd->items().size(), 1u);
  EXPECT_EQ(itemPicture(*odd->items()[0]), weaponFile(a, 3));
  EXPECT_EQ(odd->ribbon()->name, "milestone_yellow.png");
  EXPECT_GE(log.lines.size(), 3u) << "the colour and both slots are told";
}

TEST(PrizeCard, FliesInAndBackInATenthOfASecond) {
  WidgetStage w;
  auto card = endgame_prize::create(w.ui, {.x = 480, .y = 300, .text = "YOU'VE EARNED", .prizeList = {{1, 1}}});
  w.root->insert(card);
  EXPECT_DOUBLE_EQ(card->alpha, 0) << "made transparent";
  // The card jumps to the given point and flies from there to its own place, 200 points in 100 ms.
  // It is therefore between the two after 50 ms and at rest after 110.
  card->show(true, endgame_prize::Point{480, 500});
  EXPECT_DOUBLE_EQ(card->y, 500);
  EXPECT_DOUBLE_EQ(card->alpha, 1);
  w.run(50);
  EXPECT_GT(card->y, 300);
  EXPECT_LT(card->y, 500);
  w.run(60);
  EXPECT_DOUBLE_EQ(card->y, 300);
  EXPECT_TRUE(shown(*card->rays())) << "shine shows the rays";
  const double turned = card->rays()->rotation;
  w.run(500);
  EXPECT_GT(card->rays()->rotation, turned);

  // Flies back to the point that show was given, and cleans itself on arrival without a separate
  // call to clean().
  card->hide(true);
  w.run(50);
  EXPECT_GT(card->y, 300);
  EXPECT_GT(card->alpha, 0);
  w.run(60);
  // The card has left the stage by now, but the test's own pointer keeps it alive, so its last
  // position can still be read.
  EXPECT_DOUBLE_EQ(card->y, 500);
  EXPECT_TRUE(card->cleaned());
  EXPECT_EQ(card->parent(), nullptr);
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u) << "the rotation ends with the card";
}

TEST(PrizeCard, WithoutAFromPointItOnlyBecomesOpaque) {
  WidgetStage w;
  auto card = endgame_prize::create(w.ui, {.x = 300, .y = 200});
  w.root->insert(card);
  card->show(true);
  w.run(200);
  EXPECT_DOUBLE_EQ(card->alpha, 1);
  EXPECT_DOUBLE_EQ(card->x, 300);
  EXPECT_FALSE(shown(*card->rays()));
  // Without the flight there is nothing to wait for: the card is cleaned inside the call, with no
  // frame in between.
  card->hide(false);
  EXPECT_TRUE(card->cleaned());
  EXPECT_EQ(card->parent(), nullptr);
}

TEST(PrizeCard, AllCardsShareOneTag) {
  WidgetStage w;
  auto first = endgame_prize::create(w.ui, {.x = 300, .y = 200});
  auto second = endgame_prize::create(w.ui, {.x = 600, .y = 200});
  w.root->insert(first);
  w.root->insert(second);
  second->show(true, endgame_prize::Point{600, 400});
  first->clean();  // cancels the shared tag: the other card's fly-in stops where it is
  w.run(200);
  // It never left its starting point, as no time passed between show and the other card's clean().
  // On a screen with several cards, cleaning one therefore strands any other that is still moving.
  EXPECT_DOUBLE_EQ(second->y, 400);
  EXPECT_FALSE(second->cleaned());
}

// Each weapon is named in words a player can read (the picture's own label is too small at
// the card's scale), and its count badge keeps off the name the picture writes.
TEST(PrizeCard, EachWeaponIsNamedReadablyAndItsBadgeKeepsOffThePicturesLabel) {
  const std::string who = "VOLKARD";
  // One row of a single weapon and one of two, so the badge is checked in both layouts.
  for (const std::vector<Entry>& list : std::vector<std::vector<Entry>>{{{5, 2}}, {{1, 1}, {6, 3}}}) {
    SCOPED_TRACE(std::to_string(list.size()) + " items");
    WidgetStage w;
    auto card = endgame_prize::create(w.ui, {.x = 480, .y = 320, .text = "YOU'VE EARNED", .character = who,
                                             .prizeList = list});
    w.root->insert(card);
    card->show(false);
    ASSERT_EQ(card->items().size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      // The order of an item's children matters here: the picture comes first and the badge
      // second, while the name is found by its type.
      const auto& item = *card->items()[i];
      const auto picture = item.child(0)->contentBounds();
      // Ends up with the last text that is a direct child of the item. A second such text placed
      // after the name would be taken for it.
      std::string named;
      for (const auto& c : item.children())
        if (auto* t = dynamic_cast<const engine::display::Text*>(c.get())) named = t->text();
      EXPECT_EQ(named, weapon_data::getWeaponForChar(who, list[i]._type)->EQUIP_DISPLAY_NAME);
      const auto badge = item.child(1)->contentBounds();
      EXPECT_LE(badge.xMax, picture.xMax + 0.5);
      // The words written in the picture itself, each with the rectangle its ink covers on the
      // screen once the picture is placed and scaled.
      const auto painted = testsupport::paintedOnScreen(
          weapon_data::shopPicturePath(weapon_data::getWeaponForChar(who, list[i]._type)->FRAME_INDEX), *item.child(0));
      // With no words found, the loop below would check nothing and the test would pass for the
      // wrong reason.
      EXPECT_FALSE(painted.empty()) << "the picture writes its name";
      for (const auto& [word, ink] : painted) {
        const auto shared = badge.intersect({ink.x0, ink.y0, ink.x1, ink.y1, true});
        // Overlap counts only when it exceeds half a point in both directions, so edges that
        // merely touch are allowed.
        EXPECT_FALSE(shared.valid && shared.width() > 0.5 && shared.height() > 0.5)
            << "the badge lies over \"" << word << "\" by " << shared.width() << " x " << shared.height();
      }
    }
    w.frames();
    testsupport::LayoutRules rules;
    rules.panelNames = {"blackcontiner_rewards.png", "notif_red.png"};
    rules.onlyMarkedBackings = true;
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rules));
  }
}
