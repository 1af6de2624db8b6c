// The quick-equip alert: its don't-show box, the events its buttons report, the shop lock,
// its numbering with the generic alerts, and its layout.
#include <gtest/gtest.h>

#include "alert_fixture.h"
#include "overlay_alert_quickequip.h"
#include "support/layout_check.h"

namespace {

// The layout test looks this up with findText, so the alert has to show exactly this wording.
const std::string kMessage = "Get 3 Premium Weapons for 120,000 Street Credits Instantly. Suit up or Shut up";

// A world in which the alert can open fully: the base constructor has already built ui, so only
// its root is set here, and the tutorial index is raised to the shop's. A test that wants the
// locked form lowers the index again before it creates the alert.
struct QuickEquipWorld : UiWorld {
  Events ev;
  QuickEquipWorld() {
    ui.root = rt->stage().root();
    hub.saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex();  // the shop is open
  }
  // Returns the alert once 400 ms have passed, so its buttons stand still when a test takes their
  // centres. The listener refers to this world, which has to outlive the alert.
  std::shared_ptr<overlay_alert_quickequip> open(std::vector<std::string> labels = {"GET WEAPONS"}) {
    auto a = overlay_alert_quickequip::create(ui, "Quick Equip", kMessage, std::move(labels), ev.listener(*this),
                                              AlertExtra{"char_avatar", "VOLKARD"});
    run(400);  // popped in
    return a;
  }
  // The frame after the press lets the box react before the caller looks at the tick.
  void tapBox(const overlay_alert_quickequip& a) {
    pressAt(*this, centreOf(*a.box()));
    frames();
  }
};

}  // namespace

// Each case taps the box, closes the alert one way, and taps once more while it closes. Only the
// tick at the moment of closing may decide the stored flag, and the listener must hear once: index
// 0 for the close button, 1 for GET WEAPONS.
TEST(QuickEquipAlert, TheBoxCountsAsItStandsWhenTheAlertCloses) {
  struct Case {
    const char* what;
    int taps;       // on the box before closing
    bool viaClose;  // the close button, else GET WEAPONS
    bool flagAfter;
    int index;
  } cases[] = {
      {"ticked, closed by the close button", 1, true, false, 0},
      {"ticked, closed by GET WEAPONS", 1, false, false, 1},
      {"ticked and unticked", 2, true, true, 0},
      {"ticked, unticked, ticked", 3, false, false, 1},
      {"never ticked", 0, false, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QuickEquipWorld w;
    auto a = w.open();
    // Taken after opening, so only clicks made by the box enter the difference.
    const int clicks = w.clicks();
    for (int i = 0; i < c.taps; ++i) w.tapBox(*a);
    EXPECT_EQ(w.clicks() - clicks, c.taps) << "each touch on the box clicks";
    // An odd number of taps leaves the tick showing: 3 taps give 3 % 2 == 1, 2 taps give 0.
    // flagAfter is the reverse, since a ticked box turns the alert off.
    EXPECT_EQ(a->tick()->isVisible, c.taps % 2 == 1);
    EXPECT_TRUE(w.hub.saveFile.showQuickEquipAlert) << "nothing is stored before closing";
    const int64_t pressed = w.now();
    // The close button comes first in buttons(), so with one label back() is GET WEAPONS.
    pressAt(w, centreOf(c.viaClose ? *a->closeButton()->normalImage() : *a->buttons().back()->normalImage()));
    // Shorter than the 300 ms the closing takes at least, so the late tap below lands while the
    // alert is still going.
    w.run(150);
    if (c.viaClose) {
      EXPECT_FALSE(a->closeButton()->IsEnabled()) << "the close button disables itself";
    }
    w.tapBox(*a);  // too late: the alert is closing
    w.run(600);
    // Had the late tap counted, a ticked box would be unticked again and the flag would stay true.
    EXPECT_EQ(w.hub.saveFile.showQuickEquipAlert, c.flagAfter);
    ASSERT_EQ(w.ev.got.size(), 1u);
    EXPECT_EQ(w.ev.got[0], (AlertEvent{"clicked", c.index}));
    EXPECT_GE(w.ev.at[0] - pressed, 300) << "reported once the closing animation is over";
    EXPECT_EQ(a->parent(), nullptr) << "the alert cleans itself";
  }
}

// One step below the shop's index, create() still returns an alert, but it holds only the notice.
TEST(QuickEquipAlert, BeforeTheShopTutorialOnlyTheLockedNoticeShows) {
  QuickEquipWorld w;
  w.hub.saveFile.lastTutorialIndex = FW_Constants::shopTutorialIndex() - 1;
  // Pins the index, because the expected text below spells out fights 1 through 2.
  ASSERT_EQ(FW_Constants::shopTutorialIndex(), 2);
  auto a = overlay_alert_quickequip::create(w.ui, "Quick Equip", kMessage, {"GET WEAPONS"}, w.ev.listener(w));
  w.run(400);
  ASSERT_TRUE(a->shopLock());
  EXPECT_EQ(a->shopLock()->parent(), a.get()) << "inside the returned group";
  EXPECT_TRUE(a->shopLock()->findText("EARN SOME FAME FIRST!"));
  EXPECT_TRUE(a->shopLock()->findText("WIN FIGHTS 1 THROUGH 2 AND COME BACK TO GET:"));
  ASSERT_EQ(a->shopLock()->buttons().size(), 1u);
  EXPECT_TRUE(a->shopLock()->findText("CONTINUE"));
  EXPECT_FALSE(a->closeButton()) << "nothing of the alert itself is built";
  pressAt(w, centreOf(*a->shopLock()->buttons()[0]->normalImage()));
  w.run(800);
  EXPECT_TRUE(w.ev.got.empty()) << "the listener never hears";
  EXPECT_TRUE(w.hub.saveFile.showQuickEquipAlert);
  EXPECT_EQ(a->parent(), nullptr) << "gone with its notice";
}

// Generic, quick-equip and locked alerts draw on one counter in the hub, which also forms the id:
// the third one gets 3 and "3_overlay_alert".
TEST(QuickEquipAlert, CountsWithTheGenericAlerts) {
  QuickEquipWorld w;
  overlay_alert::create(w.ui, "one", "", {"OK"});
  auto a = w.open();
  EXPECT_EQ(w.hub.overlay_alert, 2);
  EXPECT_EQ(a->id, "2_overlay_alert");
  w.hub.saveFile.lastTutorialIndex = 0;
  auto locked = overlay_alert_quickequip::create(w.ui, "Quick Equip", kMessage, {"GET WEAPONS"}, w.ev.listener(w));
  EXPECT_EQ(w.hub.overlay_alert, 3) << "a locked one counts too";
  EXPECT_EQ(locked->id, "3_overlay_alert");
}

// The menu stands in the same world, so a touch that the alert let through would raise
// menu.touches.
TEST(QuickEquipAlert, TouchesAroundThePanelDoNothingAlsoWhileItCloses) {
  QuickEquipWorld w;
  PlaceholderMenu menu(w);
  auto a = w.open();
  for (auto p : {engine::display::Point{40, 40}, {920, 600}, {480, 8}}) pressAt(w, p);
  w.frames();
  EXPECT_EQ(menu.touches, 0);
  EXPECT_TRUE(w.ev.got.empty());
  pressAt(w, centreOf(*a->buttons()[0]->normalImage()));
  // Still within the closing animation, when the next touch must be held back too.
  w.run(200);
  pressAt(w, {40, 40});
  w.run(600);
  EXPECT_EQ(menu.touches, 0);
  EXPECT_EQ(w.ev.got.size(), 1u);
}

TEST(QuickEquipAlert, LayoutWithOneAndTwoButtons) {
  struct Case {
    std::vector<std::string> labels;
    double width;
    const char* shot;
  } cases[] = {{{"GET WEAPONS"}, 204.4, "quickequip_alert"}, {{"GET WEAPONS", "NOT NOW"}, 286.16, "quickequip_alert_two"}};
  for (const auto& c : cases) {
    QuickEquipWorld w;
    PlaceholderMenu menu(w);
    auto a = w.open(c.labels);
    // Index 0 is the close button, which is why the width check starts at 1.
    ASSERT_EQ(a->buttons().size(), c.labels.size() + 1) << "the close button and the gold ones";
    for (size_t i = 1; i < a->buttons().size(); ++i) EXPECT_NEAR(a->buttons()[i]->normalImage()->width(), c.width, 1e-9);
    ASSERT_TRUE(a->avatar());
    EXPECT_TRUE(a->findText("Quick Equip"));
    EXPECT_TRUE(a->findText(kMessage));
    // Ticked first, so the tick is part of both the layout check and the picture.
    w.tapBox(*a);
    EXPECT_TRUE(testsupport::layoutFits(*w.rt->stage().root(), {.panels = {a->panel().get()},
                                                                  .writing = {a->avatar().get()},
                                                                  .panelInset = alert_layout::kPanelInset}));
    shoot(w, c.shot);
  }
}
