// The support-your-character popup: its lines per character, the share row's place with and
// without FIGHT, its count and tag, FIGHT and close, shares that only thank, a character
// without a share picture, the name reading on the card for every fighter, and screenshots of
// both forms through the layout check.
#include <gtest/gtest.h>

#include "online/overlay_supportyourcharacter.h"
#include "overlay_alert.h"
#include "share_fixture.h"
#include "support/ink_contrast.h"

namespace d = engine::display;

namespace {

struct Opened {
  std::vector<std::string> closes;
  int fights = 0;
  std::shared_ptr<overlay_supportyourcharacter> popup;
};

// The opened popup with what it reported; the caller keeps it as long as it listens.
std::shared_ptr<Opened> open(ShareWorld& w, const std::string& who, bool fight,
                             const std::string& condition = "firsttimeplay") {
  auto o = std::make_shared<Opened>();
  overlay_supportyourcharacter::Params p;
  p.character = who;
  p.condition = condition;
  p.lastOpponent = 4;
  Opened* out = o.get();
  p.onClose = [out](const std::string& e) { out->closes.push_back(e); };
  if (fight) p.onFightPressed = [out] { ++out->fights; };
  o->popup = overlay_supportyourcharacter::create(w.ui, std::move(p));
  w.root->insert(o->popup);
  o->popup->show();
  return o;
}

testsupport::LayoutRules rules(const overlay_supportyourcharacter& p) {
  testsupport::LayoutRules r;
  r.panels = {p.face().get()};
  r.writingNames = {"character name"};
  r.ignore = {p.burst().get()};
  r.panelInset = 8;
  return r;
}

}  // namespace

TEST(SupportPopup, ThirdLineByCharacter) {
  ShareWorld w;
  struct Case {
    const char* who;
    const char* line;
  } cases[] = {{"SIENNA MARLOWE", "PLAYING AS HER"}, {"MADDOXA", "PLAYING AS HER"}, {"ZORBO", "PLAYING AS HIM"},
               {"SANTA", "PLAYING AS HIM"}};
  for (const auto& c : cases) {
    auto popup = open(w, c.who, false)->popup;
    EXPECT_EQ(popup->thirdLine()->text(), c.line) << c.who;
    popup->clean();
  }
}

TEST(SupportPopup, FightLiftsTheShareRowAndCountsAndTagsEachPopup) {
  ShareWorld w("iPhone OS");
  w.hub.FB_ON = w.hub.TW_ON = 1;
  auto plain = open(w, "ZORBO", false, "ending")->popup;
  auto withFight = open(w, "ZORBO", true)->popup;
  EXPECT_EQ(plain->id, "1_overlay_supportyourcharacter");
  EXPECT_EQ(withFight->id, "2_overlay_supportyourcharacter");
  EXPECT_EQ(w.hub.alertCounters.at("overlay_supportyourcharacter"), 2);
  EXPECT_FALSE(plain->fightButton());
  ASSERT_TRUE(withFight->fightButton());
  EXPECT_DOUBLE_EQ(plain->shareRow()->y - withFight->shareRow()->y, 85);
  EXPECT_GT(withFight->fightButton()->y, withFight->shareRow()->y);
  // The row is centred on the column by its width.
  const double centre = plain->shareRow()->x + plain->shareRow()->realWidth / 2;
  EXPECT_DOUBLE_EQ(centre, withFight->shareRow()->x + withFight->shareRow()->realWidth / 2);
  EXPECT_NEAR(withFight->fightButton()->x, centre, 0.01);
  EXPECT_GT(w.rt->transitions().activeCount(withFight->id), 0u);  // its pop carries its id
  // No final blow is stamped for shares of the character's own picture.
  EXPECT_EQ(w.addIn->count("addWatermark finalHit.jpg"), 0);
}

TEST(SupportPopup, FightStartsAtOnceCloseOnlyClosesAndSharesOnlyThank) {
  ShareWorld w("iPhone OS");
  w.hub.TW_ON = 1;
  auto opened = open(w, "ZORBO", true);
  auto& withFight = *opened;
  w.run(400);
  w.tapOn(*withFight.popup->fightButton());
  EXPECT_EQ(withFight.fights, 1);          // at once
  EXPECT_TRUE(withFight.closes.empty());   // the shrink is still running
  EXPECT_FALSE(withFight.popup->fightButton()->IsEnabled());
  w.run(400);
  EXPECT_EQ(withFight.closes, std::vector<std::string>{"fight"});
  EXPECT_TRUE(withFight.popup->parent());  // the opener cleans it
  withFight.popup->clean();
  EXPECT_FALSE(withFight.popup->parent());

  auto second = open(w, "ZORBO", false, "ending");
  auto& plain = *second;
  w.run(400);
  w.tapOn(*plain.popup->shareRow()->button("twitter"));
  w.run(300);
  EXPECT_TRUE(w.alertSays(w.topAlert(), "Sweet!"));
  EXPECT_EQ(w.analytics->count("Share:ending:twitter"), 1);
  EXPECT_EQ(w.storage->writes, 0);  // nothing paid, nothing written
  w.topAlert()->clean();
  w.tapOn(*plain.popup->closeButton());
  w.run(400);
  EXPECT_EQ(plain.closes, std::vector<std::string>{"close"});
  EXPECT_EQ(plain.fights, 0);
  plain.popup->clean();
  const size_t before = w.rt->transitions().activeCount();
  w.run(100);
  EXPECT_LE(w.rt->transitions().activeCount(), before);
  EXPECT_EQ(w.rt->transitions().activeCount(plain.popup->id), 0u);  // the burst stopped with it
}

TEST(SupportPopup, ACharacterWithoutASharePictureKeepsTheRest) {
  ShareWorld w;
  auto popup = open(w, "ZOV I DIVEVID", false)->popup;  // the team has no asset of its own
  EXPECT_TRUE(popup->sharePicture()->isGroup());
  EXPECT_EQ(popup->thirdLine()->text(), "PLAYING AS HIM");
  EXPECT_TRUE(popup->shareRow());
}

TEST(SupportPopup, BothFormsFitTheirFace) {
  for (bool fight : {false, true}) {
    SCOPED_TRACE(fight ? "with FIGHT" : "without FIGHT");
    ShareWorld w("iPhone OS");
    w.hub.FB_ON = w.hub.TW_ON = w.hub.IG_ON = w.hub.SNAPCHATHACK_ON = 1;
    auto popup = open(w, fight ? "DESMOND RIVERTON" : "SIENNA MARLOWE", fight, fight ? "firsttimeplay" : "ending")->popup;
    w.run(2000);  // popped in, the row past its first wave
    EXPECT_TRUE(testsupport::layoutFits(*w.root, rules(*popup)));
    EXPECT_TRUE(std::filesystem::exists(w.shoot(fight ? "support_popup_fight" : "support_popup")));
  }
}

// The name under TELL reads on the card for every fighter: its letters stand out from the
// cream face and the burst turning behind them.
TEST(SupportPopup, TheNameReadsOnTheCardForEveryFighter) {
  ShareWorld w;
  for (const auto& who : character_data::CHARACTER_SELECT_LIST()) {
    SCOPED_TRACE(who);
    auto popup = open(w, who, false)->popup;
    w.run(2000);
    std::shared_ptr<d::Node> name;
    for (const auto& n : popup->content()->children())
      if (n->name == "character name") name = n;
    ASSERT_TRUE(name);
    const auto c = testsupport::inkContrast(w.rt->stage(), *name);
    EXPECT_GE(c.median, testsupport::kReadableContrast) << "over " << c.pixels << " pixels";
    popup->clean();
  }
}
