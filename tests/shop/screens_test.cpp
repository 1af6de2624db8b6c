// The shop's screens as a player sees them, each through the layout check and written to the
// pictures folder: the equipment screen with two tabs and with one, the lesson's band over it,
// the free-credit chooser, "Credits earned!", the gift card mid-reveal and landed, and the
// shop-locked notice.
#include <gtest/gtest.h>

#include "controls/overlay_tutorial_title.h"
#include "effects/weapon_data.h"
#include "menus/overlay_equip.h"
#include "online/overlay_coin_store.h"
#include "overlay_alert_shoplocked.h"
#include "shop/shop_fixture.h"
#include "support/ink_contrast.h"
#include "support/painted_ink.h"

namespace d = engine::display;

namespace {

struct EquipWorld : ShopWorld {
  std::shared_ptr<overlay_equip> equip;
  explicit EquipWorld(const std::string& who) {
    overlay_equip::Options o;
    o.character = who;
    o.isUsingSingleChar = true;
    equip = overlay_equip::create(ui, o);
    rt->stage().root()->insert(equip);
  }
  ~EquipWorld() { equip->clean(); }
  void shoot(const std::string& name) { rt->screenshot((testsupport::pictureDir() / (name + ".png")).string()); }
};

testsupport::LayoutRules equipRules(const overlay_equip& e) {
  testsupport::LayoutRules r;
  for (int p = 1; p <= 2; ++p)
    if (auto panel = e.panel(p)) r.panels.push_back(panel.get());
  if (e.namePicture()) r.writing.push_back(e.namePicture().get());
  r.ignore.push_back(e.background().get());
  // Cards the strip has scrolled (partly) out of its window are cut by it, as meant.
  if (e.strip())
    for (const auto& c : e.strip()->cards())
      if (c.group->x + 78 > overlay_equip_slider::kViewW) r.ignore.push_back(c.group.get());
  return r;
}

}  // namespace

TEST(ShopScreens, TheEquipmentScreenWithTwoTabsAndWithOne) {
  struct Case {
    const char* who;
    const char* tab;
    int tabs;
    const char* picture;
  } cases[] = {
      {"SANTA", "", 2, "equip_two_tabs_special"},
      {"SANTA", "inventory", 2, "equip_two_tabs_weapons"},
      {"ZORBO", "", 1, "equip_one_tab"},
      {"OTIS KAYE", "", 1, "equip_two_line_names"},  // GUITAR, then FIRE / EXTINGUISHER over its picture
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    EquipWorld w(c.who);
    ASSERT_TRUE(w.equip->show(c.who, nullptr, c.tab));
    w.run(600);
    EXPECT_EQ(w.equip->shownTabs(), c.tabs);
    EXPECT_DOUBLE_EQ(w.equip->screen()->y, 0) << "settled";
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), equipRules(*w.equip)));
    w.shoot(c.picture);
  }
}

// The lesson's band over the equipment screen ("Tap your Street Credits for a free gift")
// lies between the balance it asks for and the tabs, covering neither, with one tab and with
// two.
TEST(ShopScreens, TheLessonBandLiesBetweenTheBalanceAndTheTabs) {
  using Banner = controls::overlay_tutorial_title;
  for (const char* who : {"SANTA", "ZORBO"}) {
    SCOPED_TRACE(who);
    EquipWorld w(who);
    w.hub.platform.runtime = w.rt.get();
    ASSERT_TRUE(w.equip->show(who, nullptr, {}, true));  // as the pause screen's Equip opens it in the lesson
    auto banner = Banner::create(w.ui, {});
    w.rt->stage().root()->insert(banner);
    banner->setBandTop(Banner::kBandTopOverShop);
    banner->show({{FW_Constants::InstructionItem::Kind::Text, "Tap your Street Credits for a free gift"}});
    w.run(900);
    const auto band = banner->leftStrip()->contentBounds();
    std::vector<d::NodePtr> asked{w.equip->balance()};
    for (int p = 1; p <= w.equip->shownTabs(); ++p) asked.push_back(w.equip->tabPicture(p));
    for (const auto& n : asked) {
      ASSERT_TRUE(n);
      const auto b = n->contentBounds().intersect(band);
      EXPECT_FALSE(b.valid && b.height() > 0.5) << testsupport::nodePath(*n) << " lies under the band from "
                                                 << band.yMin << " to " << band.yMax << ", its box from "
                                                 << n->contentBounds().yMin << " to " << n->contentBounds().yMax;
    }
    auto rules = equipRules(*w.equip);
    rules.ignore.push_back(banner->leftStrip().get());  // the strips reach past the screen's edges
    rules.ignore.push_back(banner->rightStrip().get());
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), rules));
    w.shoot(std::string("lesson_band_over_equipment_") + who);
    banner->clean();
  }
}

namespace {

// The gift card face's drawn frame, in points from its edge.
constexpr double kCardFrame = 8;

struct StoreShots : ShopWorld {
  std::shared_ptr<overlay_coin_store> store;
  StoreShots() {
    overlay_coin_store::Params p;
    p.character = "SANTA";
    store = overlay_coin_store::create(ui, p);
    rt->stage().root()->insert(store);
  }
  ~StoreShots() { store->clean(); }
  void shoot(const std::string& name) { rt->screenshot((testsupport::pictureDir() / (name + ".png")).string()); }
  testsupport::LayoutRules rules() const {
    testsupport::LayoutRules r;
    r.panelNames = {"modal_background.png", "modal_background_large.png"};
    if (const auto& burst = store->giftCard().burst) r.ignore.push_back(burst.get());  // turning rays may spill over
    if (const auto& b = store->banner()) {  // the banner's strips slide in from beyond the edges
      r.ignore.push_back(b->leftStrip().get());
      r.ignore.push_back(b->rightStrip().get());
    }
    return r;
  }
};

}  // namespace

TEST(ShopScreens, TheChooserAndCreditsEarned) {
  StoreShots w;
  ASSERT_TRUE(w.store->show(true, true, "SANTA"));
  w.run(900);
  auto chooser = w.lastAlert();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  w.shoot("chooser");
  w.pressButton(*chooser, 2);
  w.hub.videoRewards->rewardCredits = 25;
  w.run(3200);
  auto earned = w.lastAlert();
  ASSERT_NE(earned, nullptr);
  ASSERT_TRUE(earned->findText("Credits earned!"));
  w.run(500);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  w.shoot("credits_earned");
}

TEST(ShopScreens, TheGiftCardMidRevealAndLanded) {
  StoreShots w;
  w.hub.saveFile.lastTutorialIndex = 1;
  ASSERT_TRUE(w.store->show(false, true, "SANTA", true));
  const int64_t start = w.now();
  w.run(1000);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules())) << "a caption on the banner";
  w.shoot("tutorial_caption");
  for (int64_t at : {2700, 5000}) {  // the two longer captions
    w.run(at - (w.now() - start));
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules())) << at;
  }
  w.run(6930 - (w.now() - start) + 3700);  // the reveal's second item coming in
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  w.shoot("gift_card_mid_reveal");
  w.run(2100);  // the last item landed, the lives shown
  const auto& card = w.store->giftCard();
  ASSERT_NE(card.lives, nullptr);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  w.run(500);  // the lives indicator faded in
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  // Every word on the landed card stays inside the face's frame and stands out from the
  // face, its ribbon and the burst behind it.
  ASSERT_NE(card.face, nullptr);
  auto onFace = w.rules();
  onFace.panels.push_back(card.face.get());
  onFace.panelInset = kCardFrame;
  EXPECT_TRUE(testsupport::layoutFits(*card.card, onFace));
  std::vector<std::shared_ptr<engine::display::Node>> words{card.amount};
  for (const auto& item : card.items) words.push_back(item.countText);
  for (const auto& n : card.lives->children())
    if (std::dynamic_pointer_cast<engine::display::Text>(n)) words.push_back(n);
  // The names the items' pictures write read at the items' scale.
  for (const auto& item : card.items)
    for (const auto& [word, ink] :
         testsupport::paintedOnScreen(weapon_data::shopPicturePath(item.id), *item.group->children().at(0)))
      EXPECT_GE(ink.size, testsupport::LayoutRules{}.minTextSize) << "\"" << word << "\"";
  for (const auto& t : words) {
    const auto c = testsupport::inkContrast(w.rt->stage(), *t);
    EXPECT_GE(c.median, testsupport::kReadableContrast)
        << "\"" << std::static_pointer_cast<engine::display::Text>(t)->text() << "\" over " << c.pixels << " pixels";
  }
  w.shoot("gift_card_landed");
  w.run(1500);
  ASSERT_TRUE(w.store->readyToBack());
  w.run(900);
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), w.rules()));
  w.shoot("closing_prompt");
}

TEST(ShopScreens, TheShopLockedNotice) {
  EquipWorld w("ZORBO");
  w.hub.saveFile.lastTutorialIndex = 0;
  EXPECT_FALSE(w.equip->show("ZORBO", nullptr, {}, false, true));
  w.run(600);
  auto notice = std::dynamic_pointer_cast<overlay_alert_shoplocked>(w.lastAlert());
  ASSERT_NE(notice, nullptr);
  testsupport::LayoutRules r;
  r.panelNames = {"modal_background_large.png", "modal_background.png"};
  EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), r));
  w.shoot("shop_locked");
}
