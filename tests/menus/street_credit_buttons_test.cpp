/*
 * Checks two menu buttons and one alert on a WidgetStage, whose time moves when a test calls
 * frames or run. The button tests place their widgets, change the hub or tap a point, step time,
 * and then read the result from labels, faces and counters. Since a press reports after a delay,
 * the callbacks write to locals that are compared before and after that delay. The tap points
 * repeat the coordinates given to place, so the two must change together.
 */
#include <gtest/gtest.h>

#include "FW_Modules/FW_Constants.h"
#include "career/widget_fixture.h"
#include "menus/buttonBuySpecialMoveStreetCredit.h"
#include "menus/button_streetcred.h"
#include "overlay_alertWithCharPose.h"

namespace d = engine::display;
namespace buy = buttonBuySpecialMoveStreetCredit;

namespace {

// The midpoint of the node's content bounds, not its x and y. The tests compare it with the stage
// position 480, so it tells where the drawn content stands whatever the anchor.
d::Point centre(const d::Node& n) {
  auto b = n.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// The price text of a face (its last child of the price group).
std::string priceText(const d::Node& face) {
  // The cast is unchecked: the price group must hold at least one child and its last must be a
  // Text, or the read is undefined.
  auto price = buy::priceOf(face);
  return std::static_pointer_cast<d::Text>(price->child(price->numChildren() - 1))->text();
}

}  // namespace

TEST(BalanceButton, ShowsTheBalanceWithCommasOnlyWhenAskedAndCentred) {
  struct Case {
    int64_t coins;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {10000, "10,000"}, {120000, "120,000"}, {1234567, "1,234,567"}, {-50, "0"}};
  WidgetStage w;
  auto b = w.place(button_streetcred::create(w.ui), 480, 320);
  for (const auto& c : cases) {
    // Changing the coins redraws nothing by itself; SetLabel reads them anew. The cases cover no
    // comma (999), one (10,000), two (1,234,567) and a negative balance shown as 0.
    w.hub.saveFile.coins = c.coins;
    b->SetLabel();
    EXPECT_EQ(b->balanceText()->text(), c.text) << c.coins;
    EXPECT_NEAR(centre(*b->labelGroup()).x, 480, 1.5) << c.coins;
    w.frames();
    EXPECT_TRUE(testsupport::layoutFits(*w.root)) << c.coins;
  }
  // It does not follow the balance by itself; a manual amount stays where the label stands.
  w.hub.saveFile.coins = 20000;
  b->SetLabelManual(10000);
  const double left = b->labelGroup()->x;
  EXPECT_EQ(b->balanceText()->text(), "10,000");
  w.hub.saveFile.coins = 5;
  EXPECT_EQ(b->balanceText()->text(), "10,000");
  EXPECT_DOUBLE_EQ(b->labelGroup()->x, left);
  w.hub.saveFile.coins = 20000;
  b->SetLabel();
  EXPECT_EQ(b->balanceText()->text(), "20,000");
  EXPECT_NEAR(centre(*b->labelGroup()).x, 480, 1.5);
}

TEST(BalanceButton, PopsThenReportsThePressUnlessDisabled) {
  WidgetStage w;
  int pressed = 0;
  button_streetcred* got = nullptr;
  auto b = w.place(button_streetcred::create(w.ui, {[&](button_streetcred& self) { ++pressed, got = &self; }}), 480, 320);
  w.tap(480, 320);
  w.frames();
  EXPECT_LT(b->labelGroup()->xScale, 1) << "the label pops with the button";
  EXPECT_EQ(pressed, 0);
  w.run(120);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(got, b.get());
  EXPECT_DOUBLE_EQ(b->labelGroup()->xScale, 1);
  b->SetEnabled(false);
  w.tap(480, 320);
  w.run(200);
  EXPECT_EQ(pressed, 1);
  b->SetEnabled(true);
  w.tap(480, 320);
  // One frame starts the press but is too short for the delayed call, so clean meets a pending
  // one.
  w.frames(1);
  b->clean();
  w.run(200);
  EXPECT_EQ(pressed, 1) << "cleaned mid-press: no call";
  EXPECT_EQ(b->parent(), nullptr);
}

TEST(BuySpecialMoveButton, PressShowsThePressedFaceFor70msAndCalls30msLater) {
  WidgetStage w;
  std::vector<int64_t> calls;
  // The callback logs the stage time, so the test can measure the delay as well as count the
  // calls.
  auto b = w.place(buy::create(w.ui, {[&](const engine::input::TouchEvent&) { calls.push_back(w.now()); }}), 480, 320);
  ASSERT_TRUE(b);
  EXPECT_EQ(priceText(*b->normalImage()), "500,000");
  EXPECT_EQ(priceText(*b->pressedImage()), "500,000");
  EXPECT_DOUBLE_EQ(buy::priceOf(*b->pressedImage())->xScale, 0.8);
  EXPECT_DOUBLE_EQ(b->pressedImage()->xScale, 1) << "both faces one size";
  EXPECT_FALSE(b->pressedImage()->isVisible);
  w.frames();
  EXPECT_TRUE(testsupport::layoutFits(*w.root));

  w.tap(480, 320);
  w.frames();
  // Both limits below count from here: 60 and 80 ms bracket the face change at 70, and the call is
  // due at 70 + 30 = 100, with up to 40 ms of slack for frame steps.
  const int64_t start = w.now();
  EXPECT_TRUE(b->pressedImage()->isVisible);
  EXPECT_FALSE(b->normalImage()->isVisible);
  w.tap(480, 320);  // a second touch within the press is ignored
  while (w.now() < start + 60) w.frames();
  EXPECT_TRUE(b->pressedImage()->isVisible);
  while (w.now() < start + 80) w.frames();
  EXPECT_FALSE(b->pressedImage()->isVisible);
  EXPECT_TRUE(calls.empty());
  w.run(200);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0] - start, 100);
  EXPECT_LT(calls[0] - start, 140);
}

TEST(BuySpecialMoveButton, DisabledSwallowsAndCleaningOneNeverLocksAnother) {
  WidgetStage w;
  int first = 0, second = 0;
  auto a = w.place(buy::create(w.ui, {[&](const engine::input::TouchEvent&) { ++first; }}), 300, 320);
  auto b = w.place(buy::create(w.ui, {[&](const engine::input::TouchEvent&) { ++second; }}), 660, 320);

  a->SetEnabled(false);
  w.tap(300, 320);
  w.run(200);
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(a->normalImage()->isVisible) << "no change of face";
  EXPECT_EQ(w.touchesBehind, 0) << "every touch is swallowed";

  // Disabling during a press lets it end with its call.
  a->SetEnabled(true);
  w.tap(300, 320);
  w.frames();
  a->SetEnabled(false);
  w.run(200);
  EXPECT_EQ(first, 1);

  // Both pressed; one cleaned mid-press: it calls nothing, the other goes on.
  a->SetEnabled(true);
  // Two presses overlap here, so a lock shared by both buttons would show as a missing second
  // call.
  w.tap(300, 320);
  w.tap(660, 320);
  w.frames();
  a->clean();
  w.run(200);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  w.tap(660, 320);
  w.run(200);
  EXPECT_EQ(second, 2) << "the other button is not locked";
  EXPECT_EQ(w.touchesBehind, 0);
}

TEST(BuySpecialMoveButton, IsThePoseAlertsGetMoveForTheThreeFightersWhoseMoveIsSold) {
  // ZORBO is the control: the same labels must give him the plain alertButton.
  for (const std::string who : {"BIG ROLO", "MADDOXA", "SANTA", "ZORBO"}) {
    WidgetStage w;
    overlay_alertWithCharPose::Params p;
    p.title = "Support " + who;
    p.message = "and Kick Ass At the Same Time!";
    p.labels = {"MAYBE LATER", "GET MOVE"};
    p.character = who;
    auto alert = overlay_alertWithCharPose::create(w.ui, p);
    w.run(400);
    ASSERT_EQ(alert->buttons().size(), 2u) << who;
    const bool sold = who != "ZORBO";
    EXPECT_EQ(alert->buttons()[1]->id, sold ? "buttonBuySpecialMoveStreetCredit" : "alertButton") << who;
    if (sold) {
      EXPECT_TRUE(testsupport::layoutFits(*alert->buttons()[1])) << who;
      if (who == "SANTA") w.shoot("buy_special_move_alert");
    }
  }
}
