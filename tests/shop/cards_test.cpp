// The weapon-card strip: what each card says, the name its picture writes clear of the
// card's words, the order of the cards, taps against drags, the badge after a tap, and the
// tutorial step that silences every card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/weapon_data.h"
#include "fighter/character_data.h"
#include "menus/overlay_equip_slider.h"
#include "shop/shop_fixture.h"
#include "support/layout_check.h"
#include "support/painted_ink.h"
#include "utils.h"

namespace d = engine::display;
using engine::input::TouchPhase;

namespace {

struct StripWorld : ShopWorld {
  std::vector<std::pair<int, int>> bought;  // (content, slot) of every onBuyItem
  fighter::TutorialState tutorial;
  std::shared_ptr<overlay_equip_slider> strip;
  std::function<void(int)> onBuy;  // what the owner does in its purchase step

  explicit StripWorld(const std::string& who = "ZORBO") {
    overlay_equip_slider::Params p;
    p.character = who;
    p.width = 745;
    p.height = 383;
    p.yOffset = 50;
    p.tutorial = &tutorial;
    p.onBuyItem = [this](int content, int slot) {
      bought.push_back({content, slot});
      if (onBuy) onBuy(slot);
    };
    strip = overlay_equip_slider::create(ui, p);
    strip->x = 480;
    strip->y = 270;
    rt->stage().root()->insert(strip);
    frames();
  }
  ~StripWorld() { strip->clean(); }
  const overlay_equip_slider::Card& card(int slot) { return strip->cards().at(size_t(slot - 1)); }
  d::Point centre(int slot) { return card(slot).group->localToContent({0, 0}); }
  // A finger down on a card, moved by dx, dy, then lifted there.
  void swipe(int slot, double dx, double dy = 0) {
    auto c = centre(slot);
    touch(TouchPhase::Began, float(c.x), float(c.y));
    frames();
    if (dx != 0 || dy != 0) {
      touch(TouchPhase::Moved, float(c.x + dx), float(c.y + dy));
      frames();
    }
    // A drag goes on as far again, as a finger does.
    const double k = std::abs(dx) > overlay_equip_slider::kDragSlop ? 2 : 1;
    if (k > 1) {
      touch(TouchPhase::Moved, float(c.x + k * dx), float(c.y + dy));
      frames();
    }
    touch(TouchPhase::Ended, float(c.x + k * dx), float(c.y + dy));
    frames();
  }
  std::string badge(int slot) { return card(slot).count->text(); }
};

}  // namespace

// The weapon's name on each card's picture reads (no smaller than a player reads) and lies
// clear of the card's own title, damage and caption, for every fighter's six cards (the
// two-line titles reach down over the picture's top).
TEST(ShopCards, ThePicturesNameReadsClearOfTheCardsWords) {
  const double readable = testsupport::LayoutRules{}.minTextSize;
  auto inkOf = [](const d::Text& t) {
    std::vector<d::Bounds> out;
    for (const auto& b : t.lineInkBoxes()) {
      const auto a = t.localToContent({b.xMin, b.yMin}), z = t.localToContent({b.xMax, b.yMax});
      out.push_back({std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y), true});
    }
    return out;
  };
  for (const auto& who : character_data::CHARACTER_SELECT_LIST()) {
    StripWorld w(who);
    for (const auto& card : w.strip->cards()) {
      SCOPED_TRACE(who + ": " + card.weapon->NAME);
      const auto& picture = *card.group->children().at(1);
      const auto words =
          testsupport::paintedOnScreen(weapon_data::shopPicturePath(card.weapon->FRAME_INDEX), picture);
      ASSERT_FALSE(words.empty()) << "the picture writes no name";
      for (const auto& [word, ink] : words) {
        EXPECT_GE(ink.size, readable) << "\"" << word << "\"";
        const d::Bounds box{ink.x0, ink.y0, ink.x1, ink.y1, true};
        for (size_t t = 0; t < 3; ++t)
          for (const auto& line : inkOf(*card.texts[t])) {
            const auto shared = box.intersect(line);
            EXPECT_FALSE(shared.valid && shared.width() > 0.5 && shared.height() > 0.5)
                << "\"" << word << "\" lies under \"" << card.texts[t]->text() << "\" by " << shared.width() << " x "
                << shared.height();
          }
      }
    }
  }
}

TEST(ShopCards, SayNameDamageAndPriceOfTheirWeapon) {
  struct Case {
    int id;
    std::vector<std::string> name;
    const char* damage;
    const char* caption;
    const char* price;
  } cases[] = {
      {2, {"BAT"}, "60", "DAMAGE (3x)", "20,000"},           // category 2, swung three times: ceil(90 / 3 * 2)
      {1, {"BOTTLE"}, "45", "DAMAGE", "10,000"},             // category 1, thrown
      {6, {"GRENADE"}, "70", "DAMAGE", "25,000"},            // category 3
      {12, {"MASCARA"}, "120", "DAMAGE", "30,000"},          // category 4
      {4, {"BOWLING", "BALL"}, "140", "DAMAGE", "40,000"},  // category 5, split at its first blank
      {5, {"MOLOTOV"}, "170", "DAMAGE", "50,000"},           // category 6
      {13, {"WATER", "BALLOONS"}, "140", "DAMAGE", "40,000"},
      {9, {"D-RVT", "SHOES"}, "0", "DAMAGE", ""},  // retired: no price, not sold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto* w = weapon_data::weaponById(c.id);
    ASSERT_NE(w, nullptr);
    const auto t = overlay_equip_slider::cardTexts(*w);
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.damage, c.damage);
    EXPECT_EQ(t.caption, c.caption);
    EXPECT_EQ(t.price, c.price);
  }
  // On screen: the bat's card of a fighter shows those texts and the badge its count.
  StripWorld w("GRANT HOLLIS");
  w.hub.saveFile.setWeaponCount(2, 7);
  w.strip->UpdateText();
  const auto& bat = w.card(2);
  std::vector<std::string> shown;
  for (const auto& t : bat.texts) shown.push_back(t->text());
  EXPECT_EQ(shown, (std::vector<std::string>{"BAT", "60", "DAMAGE (3x)", "20,000"}));
  EXPECT_EQ(w.badge(2), "7");
  EXPECT_EQ(w.badge(1), "0") << "a count of 0 shows too";
}

TEST(ShopCards, EveryFighterShowsItsOwnThreeFirstThenBottleBatGrenade) {
  for (const auto& who : character_data::CHARACTER_SELECT_LIST()) {
    SCOPED_TRACE(who);
    StripWorld w(who);
    ASSERT_EQ(w.strip->cards().size(), 6u);
    std::vector<std::pair<double, int>> byX;
    for (const auto& c : w.strip->cards()) byX.push_back({c.group->x, c.slot});
    std::sort(byX.begin(), byX.end());
    std::vector<int> order, ids;
    for (const auto& [x, slot] : byX) order.push_back(slot);
    EXPECT_EQ(order, (std::vector<int>{4, 5, 6, 1, 2, 3}));
    for (size_t i = 0; i < byX.size(); ++i) EXPECT_DOUBLE_EQ(byX[i].first, 118 + 196 * double(i));
    for (int slot : {1, 2, 3}) ids.push_back(w.card(slot).weapon->FRAME_INDEX);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 6})) << "bottle, bat, grenade";
    // Every card shows and sells at its category's price.
    for (const auto& c : w.strip->cards())
      EXPECT_EQ(c.texts.back()->text(), utils::DotNumber(static_cast<long long>(weapon_data::categoryPrice(*c.weapon))));
  }
}

TEST(ShopCards, ATapBuysADragOfMoreThanTenPointsScrollsAndTheBadgeSquashesEitherWay) {
  struct Case {
    const char* what;
    double dx, dy;
    bool buys;
  } cases[] = {
      {"a still tap", 0, 0, true},
      {"ten points sideways", 10, 0, true},
      {"ten points the other way", -10, 0, true},
      {"a vertical wobble", 0, 30, true},
      {"eleven points sideways", 11, 0, false},
      {"a long drag left", -80, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StripWorld w;
    const double before = w.strip->scrollView()->contentPosition().x;
    w.swipe(4, c.dx, c.dy);
    EXPECT_EQ(w.bought.size(), c.buys ? 1u : 0u);
    if (c.buys) {
      EXPECT_EQ(w.bought[0], std::make_pair(1, 4));
    }
    if (c.dx < -10) {
      EXPECT_LT(w.strip->scrollView()->contentPosition().x, before) << "the drag scrolled";
    }
    EXPECT_EQ(w.touchesBehind, 0) << "the strip swallows its touches";
  }
  // The badge shows what the owner's purchase step saved, and squashes whether or not it
  // bought; a squash already playing starts again from 1.
  StripWorld w;
  const int id = w.card(5).weapon->FRAME_INDEX;
  w.onBuy = [&](int slot) {
    if (slot == 5) w.hub.saveFile.setWeaponCount(id, w.hub.saveFile.weaponCount(id) + 1);
  };
  w.swipe(5, 0);
  EXPECT_EQ(w.badge(5), "1");
  w.run(160);
  EXPECT_NEAR(w.card(5).badge->xScale, 1.4, 0.1) << "squashed wide";
  w.swipe(5, 0);
  EXPECT_EQ(w.badge(5), "2");
  EXPECT_LT(w.card(5).badge->xScale, 1.2) << "restarted from 1";
  w.run(700);
  EXPECT_DOUBLE_EQ(w.card(5).badge->xScale, 1);
  w.swipe(6, 0);  // the owner refuses: nothing bought
  EXPECT_EQ(w.badge(6), "0");
  w.run(160);
  EXPECT_GT(w.card(6).badge->xScale, 1.2);
}

TEST(ShopCards, CommonCountsAreOneForEveryFighterAndTheStreetCreditStepSilencesEveryCard) {
  StripWorld zorbo("ZORBO");
  zorbo.hub.saveFile.setWeaponCount(2, 3);
  zorbo.strip->UpdateText();
  StripWorld santa("SANTA");
  santa.hub.saveFile = zorbo.hub.saveFile;
  santa.strip->UpdateText();
  for (int slot : {1, 2, 3}) EXPECT_EQ(zorbo.badge(slot), santa.badge(slot)) << slot;
  EXPECT_EQ(santa.badge(2), "3");

  StripWorld w;
  w.tutorial.index = 2;
  for (int s = 1; s <= int(FW_Constants::TUTORIAL()[1].MOVEMENT_LIST.size()); ++s)
    if (FW_Constants::TUTORIAL()[1].MOVEMENT_LIST[size_t(s - 1)].NEED_TO_CLICK_BUTTON == std::optional<std::string>("StreetCredit_Button"))
      w.tutorial.step = s;
  ASSERT_GT(w.tutorial.step, 0) << "the shop lesson asks for the street-credit button";
  w.tutorial.active = true;
  for (int slot : {4, 5, 6}) w.swipe(slot, 0);
  EXPECT_TRUE(w.bought.empty());
  w.run(200);
  EXPECT_DOUBLE_EQ(w.card(4).badge->xScale, 1) << "no squash either";
  w.tutorial.step = -1;
  w.swipe(4, 0);
  EXPECT_EQ(w.bought.size(), 1u);
}
