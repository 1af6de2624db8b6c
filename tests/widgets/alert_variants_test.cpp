// The alert kinds built on the skeleton: their buttons' events, texts, pictures and layouts.
#include <gtest/gtest.h>

#include "alert_fixture.h"
#include "effects/weapon_data.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_freecredit.h"
#include "overlay_alert_push_notif_explanation.h"
#include "overlay_alert_rate.h"
#include "overlay_alert_shoplocked.h"

namespace d = engine::display;
using Index = std::variant<int, std::string>;

namespace {

using Factory = std::function<std::shared_ptr<AlertSkeleton>(UiWorld&, AlertListener)>;

// Presses the button at `position` once the alert has popped in; the event it reported.
std::optional<AlertEvent> pressAndClose(UiWorld& w, const std::shared_ptr<AlertSkeleton>& a, const FW_Button& b,
                                        Events& ev) {
  // Waits out the pop-in so that the button is at its final place and size when its centre is
  // taken.
  w.run(400);
  pressAt(w, centreOf(*b.normalImage()));
  // Longer than the 400 ms of feedback and close, so the alert must be gone and its event
  // reported.
  w.run(700);
  // GoogleTest's ASSERT macros work only in functions that return nothing, so a failure is noted
  // here and the function goes on.
  EXPECT_EQ(a->parent(), nullptr);
  // No event and several events both give nullopt, so a caller that asserts the result also proves
  // there was exactly one.
  if (ev.got.size() != 1) return std::nullopt;
  return ev.got[0];
}

// The image's name is its file without the folder: "Images/Menu/button_submit.png" gives
// "button_submit.png".
std::string fileOf(const FW_Button& b) { return b.normalImage()->name; }

}  // namespace

// Runs each kind through the same press and close. The order of the expected indices is the order
// of the alert's buttons, so a case also fixes how many buttons there are.
TEST(AlertVariants, EveryButtonReportsItsIndex) {
  struct Case {
    const char* what;
    Factory make;
    std::vector<Index> indices;  // of buttons() in order
  } cases[] = {
      {"pose, two labels",
       [](UiWorld& w, AlertListener l) {
         return overlay_alertWithCharPose::create(w.ui, {"Boom", "msg", {"MAYBE LATER", "GET MOVE"}, {}, l});
       },
       {1, 2}},
      {"pose, close button",
       [](UiWorld& w, AlertListener l) {
         // The last value asks for a close button. It comes after the labelled buttons and reports
         // the word "close" where they report a number, which is why an index can hold either.
         return overlay_alertWithCharPose::create(w.ui, {"Credits", "", {"DOWNLOAD AN APP", "WATCH A VIDEO"}, {}, l, true});
       },
       {1, 2, std::string("close")}},
      {"rating, labels ignored",
       [](UiWorld& w, AlertListener l) {
         // The labels given here are not shown, but the alert still has its two buttons and
         // reports them by position.
         return overlay_alert_rate::create(w.ui, {"FEEL LIKE RATING OUR GAME", {"NO", "RATE IT!"}, {}, l});
       },
       {1, 2}},
      {"street credit",
       [](UiWorld& w, AlertListener l) { return overlay_alert_freecredit::create(w.ui, {"Boom!", 50000, {"OK"}, l}); },
       {1}},
      {"weapon prize, two labels",
       [](UiWorld& w, AlertListener l) {
         // One prize, weapon 1 twice. The number of labels, not of prizes, sets how many buttons
         // there are.
         return overlay_alert_freeprize::create(w.ui, {"Boom!", std::vector<PrizeItem>{{1, 2}}, {"OK", "MORE"}, l});
       },
       {1, 2}},
      {"push explanation",
       [](UiWorld& w, AlertListener l) {
         return overlay_alert_push_notif_explanation::create(
             w.ui, {"", "Get free weapons, street credits and updates from", {"NO, THANKS", "ENABLE NOTIF"}, {}, l});
       },
       {1, 2}},
      {"shop locked",
       [](UiWorld& w, AlertListener l) {
         return overlay_alert_shoplocked::create(w.ui, {"EARN SOME FAME FIRST!", "m", {"CONTINUE", "SECOND"}, l});
       },
       {1, 2}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.indices.size(); ++i) {
      SCOPED_TRACE(std::string(c.what) + " button " + std::to_string(i + 1));
      // The press closes the alert, so the next button needs a new alert in a new world.
      UiWorld w;
      Events ev;
      auto a = c.make(w, ev.listener(w));
      // Stops here if the counts differ, since the next line would otherwise reach past the end of
      // the buttons.
      ASSERT_EQ(a->buttons().size(), c.indices.size());
      auto got = pressAndClose(w, a, *a->buttons()[i], ev);
      ASSERT_TRUE(got);
      EXPECT_EQ(got->action, "clicked");
      EXPECT_EQ(got->index, c.indices[i]);
      EXPECT_EQ(w.clicks(), 1);
    }
  }
}

// The label's text picks the button's picture: some labels have a picture of their own and the
// rest get the gold button. GET MOVE is gold here because the world has no purchase button set.
TEST(AlertVariants, PoseAlertButtonsByLabel) {
  struct Case {
    std::vector<std::string> labels;
    std::vector<std::string> files;
    // One button stands in the middle at 480; two stand 140 to either side of it, at 340 and 620.
    std::vector<double> xs;  // centres on screen
  } cases[] = {
      {{"AWESOME"}, {"UI_Gold_Btn.png"}, {480}},
      {{"NO", "I LOVE IT"}, {"UI_Gold_Btn.png", "button_iloveit.png"}, {340, 620}},
      {{"AWESOME", "MORE CREDITS"}, {"UI_Gold_Btn.png", "button_moreCredits.png"}, {340, 620}},
      {{"MAYBE LATER", "SEND A SNAP"}, {"UI_Gold_Btn.png", "button_SendSnap.png"}, {340, 620}},
      {{"MAYBE LATER", "FREE SPECIAL MOVE"}, {"UI_Gold_Btn.png", "button_freespecialmove.png"}, {340, 620}},
      {{"MAYBE LATER", "GET MOVE"}, {"UI_Gold_Btn.png", "UI_Gold_Btn.png"}, {340, 620}},
  };
  for (const auto& c : cases) {
    // Named by the last label, since the first one is the same in several cases.
    SCOPED_TRACE(c.labels.back());
    UiWorld w;
    auto a = overlay_alertWithCharPose::create(w.ui, {"Title", "Message", c.labels});
    w.run(400);
    ASSERT_EQ(a->buttons().size(), c.files.size());
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(fileOf(*a->buttons()[i]), c.files[i]);
      EXPECT_NEAR(centreOf(*a->buttons()[i]->normalImage()).x, c.xs[i], 1e-6);
      // The same width for all of them, though their pictures come from different files.
      EXPECT_NEAR(a->buttons()[i]->normalImage()->width(), 239, 1e-9);
      EXPECT_EQ(a->buttons()[i]->id, "alertButton");
    }
    // This label alone brings the badge and the line about the video, so the other cases check
    // that both are missing.
    const bool free = c.labels.back() == "FREE SPECIAL MOVE";
    EXPECT_EQ(bool(a->badge()), free);
    EXPECT_EQ(bool(a->findText("WATCH VIDEO TO GET 1 FREE SPECIAL MOVE")), free);
    if (free) {
      EXPECT_GT(centreOf(*a->badge()).x, centreOf(*a->buttons()[1]).x);
    }
    EXPECT_DOUBLE_EQ(a->findText("Title")->options().fontSize, 60);
    EXPECT_DOUBLE_EQ(a->findText("Message")->options().width, 350);
    // No case here asked for a close button, so there must be none.
    EXPECT_FALSE(a->closeButton());
  }
}

TEST(AlertVariants, PurchaseButtonComesFromTheMenusWhenThereIsOne) {
  UiWorld w;
  int made = 0;
  // Plays the part of the menus' purchase button. It has to be in place before the alert is made,
  // because the alert asks for its buttons while it is being built.
  w.ui.buySpecialMoveButton = [&made](const FW_UIContext& ui, const std::string&, FW_PressFn onPress) {
    ++made;
    FW_ButtonParams p;
    p.defaultFile = "Images/Menu/button_submit.png";
    // The press function belongs to the alert. Were it not passed on, the button would show but
    // never close the alert or report anything.
    p.onPress = std::move(onPress);
    p.id = "alertButton";
    return FW_Button::create(ui, p);
  };
  Events ev;
  auto a = overlay_alertWithCharPose::create(w.ui, {"t", "m", {"MAYBE LATER", "GET MOVE"}, {}, ev.listener(w)});
  // Called once for two labels: MAYBE LATER does not go through it.
  EXPECT_EQ(made, 1);
  EXPECT_EQ(fileOf(*a->buttons()[1]), "button_submit.png");
  auto got = pressAndClose(w, a, *a->buttons()[1], ev);
  ASSERT_TRUE(got);
  // A button from outside still reports the position of its label.
  EXPECT_EQ(got->index, Index{2});
}

TEST(AlertVariants, PosePictureOfTheGivenOrLastCharacter) {
  const auto& roster = character_data::CHARACTER_SELECT_LIST();
  UiWorld w;
  // The fallback for an alert that names no fighter. It differs from the name given in the second
  // case, so that case shows that a given name wins.
  w.hub.saveFile.lastChar = roster[2];
  struct Case {
    std::optional<std::string> given;
    std::string expected;
  } cases[] = {{std::nullopt, roster[2]}, {roster[4], roster[4]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const auto& m = character_data::AVATAR_MODAL().at(c.expected);
    // The file is named after the fighter's number: number 3 would give "big_3.png".
    const std::string file = "big_" + std::to_string(character_data::CHARACTER_ASSETS_INDEX().at(c.expected)) + ".png";
    auto pose = overlay_alertWithCharPose::create(w.ui, {"t", "m", {"OK"}, c.given});
    auto rate = overlay_alert_rate::create(w.ui, {"t", {}, c.given});
    // Both kinds place the picture alike, so they share the same checks.
    for (const auto& pic : {pose->pose(), rate->pose()}) {
      ASSERT_TRUE(pic);
      EXPECT_EQ(pic->name, file);
      EXPECT_DOUBLE_EQ(pic->width(), m.W);
      EXPECT_DOUBLE_EQ(pic->height(), m.H);
      // Its top left corner X, Y from the wide panel's.
      EXPECT_DOUBLE_EQ(pic->x, -693.0 / 2 + m.X);
      EXPECT_DOUBLE_EQ(pic->y, -453.0 / 2 + m.Y);
    }
    auto push = overlay_alert_push_notif_explanation::create(w.ui, {"t", "m", {"OK"}, c.given});
    ASSERT_TRUE(push->pose());
    EXPECT_EQ(push->pose()->name, file);
    // Mirrored: the anchor is the picture's right edge, so X is the distance in from the panel's
    // right edge at 346.5. An X of 10 would give 336.5.
    EXPECT_DOUBLE_EQ(push->pose()->anchorX, 1);
    EXPECT_DOUBLE_EQ(push->pose()->x, 693.0 / 2 - m.X) << "placed from the top right";
    EXPECT_DOUBLE_EQ(push->pose()->y, -453.0 / 2 + m.Y);
  }
}

TEST(AlertVariants, PoseAndRatingShareOneCounter) {
  UiWorld w;
  // Items in braces are evaluated from left to right, so the alerts are made in the order written,
  // and the expected numbers depend on that.
  std::vector<std::string> ids{overlay_alertWithCharPose::create(w.ui, {})->id, overlay_alert_rate::create(w.ui, {})->id,
                               overlay_alertWithCharPose::create(w.ui, {})->id,
                               overlay_alert_freecredit::create(w.ui, {})->id};
  // The rating alert takes number 2 from the pose alert's counter and carries its name too; the
  // street credit alert counts for itself, from 1.
  EXPECT_EQ(ids, (std::vector<std::string>{"1_overlay_alertWithCharPose", "2_overlay_alertWithCharPose",
                                           "3_overlay_alertWithCharPose", "1_overlay_alert_freecredit"}));
}

TEST(AlertVariants, RatingStarsArePicturesOnly) {
  UiWorld w;
  Events ev;
  // The labels passed differ from those the alert shows, so the checks below can tell which were
  // used.
  auto a = overlay_alert_rate::create(w.ui, {"FEEL LIKE RATING OUR GAME", {"NO", "RATE IT!"}, {}, ev.listener(w)});
  w.run(400);
  ASSERT_EQ(a->stars().size(), 5u);
  // Starts at the second star because each one is compared with its left neighbour.
  for (size_t i = 1; i < 5; ++i)
    EXPECT_NEAR(a->stars()[i]->contentBounds().xMin, a->stars()[i - 1]->contentBounds().xMax, 1e-6) << "no gaps";
  for (const auto& s : a->stars()) pressAt(w, centreOf(*s));
  // Long enough for a close to have run its course, so silence means that no star started one.
  w.run(700);
  EXPECT_TRUE(ev.got.empty());
  EXPECT_EQ(a->buttons()[0]->labelText()->text(), "NO, THANKS");
  EXPECT_EQ(fileOf(*a->buttons()[1]), "button_submit.png");
  EXPECT_FALSE(a->findText("RATE IT!"));
  // The search compares whole texts: "NO, THANKS" is on the alert, yet "NO" is not found.
  EXPECT_FALSE(a->findText("NO"));
}

TEST(AlertVariants, CreditAmountAndBurst) {
  struct Case {
    long long amount;
    const char* shown;
  } cases[] = {{50000, "50,000"}, {100000, "100,000"}, {0, "0"}, {999, "999"}};
  for (const auto& c : cases) {
    UiWorld w;
    auto a = overlay_alert_freecredit::create(w.ui, {"Boom!", c.amount, {"OK"}});
    EXPECT_EQ(a->amount()->text()->text(), c.shown);
    EXPECT_DOUBLE_EQ(a->amount()->text()->options().fontSize, 65);
    EXPECT_EQ(a->amount()->text()->fill, (d::Color{1, 1, 1, 1}));
  }

  UiWorld w;
  auto spinner = d::Rect::create(10, 10);  // something else turning on screen
  w.rt->stage().root()->insert(spinner);
  engine::tween::Params spin;
  spin.props.rotation = 360;
  // A minute for one turn, far longer than the test runs, so this transition is still active when
  // they are counted at the end.
  spin.time = 60000;
  w.rt->transitions().to(spinner, spin);
  Events ev;
  auto a = overlay_alert_freecredit::create(w.ui, {"Boom!", 50000, {"OK", "MORE"}, ev.listener(w)});
  EXPECT_DOUBLE_EQ(a->burst()->width(), 546);
  EXPECT_DOUBLE_EQ(a->burst()->height(), 507);
  EXPECT_NEAR(a->buttons()[0]->normalImage()->width(), 274.4, 1e-9);
  // The button's bottom edge is level with the panel's.
  EXPECT_NEAR(a->buttons()[0]->normalImage()->contentBounds().yMax, a->panel()->contentBounds().yMax, 1e-6);
  w.run(2500);
  // 90 degrees in 2.5 s is 36 a second, or a full turn in 10 s. The tolerance allows for the
  // length of a frame.
  EXPECT_NEAR(a->burst()->rotation, 90, 5);
  w.run(9000);  // 11.5 s: a turn and a half-ish
  // 11.5 s at 36 degrees a second would be 414; less the finished turn of 360, that leaves 54.
  EXPECT_NEAR(a->burst()->rotation, 54, 5) << "each turn starts again from 0";
  // Held here so that the picture can still be asked for its parent once the alert has closed.
  auto burst = a->burst();
  pressAt(w, centreOf(*a->buttons()[0]));
  w.run(700);
  ASSERT_EQ(ev.got.size(), 1u);
  EXPECT_EQ(burst->parent(), nullptr);
  // Closing has to stop the burst's endless turning without touching transitions that belong to
  // others.
  EXPECT_EQ(w.rt->transitions().activeCount(), 1u) << "only the other picture still turns";
  EXPECT_GT(spinner->rotation, 0);
}

// Prizes fill rows of three. A missing list and an empty one are different cases: the first shows
// the thanks, the second shows neither thanks nor prizes.
TEST(AlertVariants, WeaponPrizeRows) {
  const auto& weapons = weapon_data::WEAPONS();
  struct Case {
    const char* what;
    std::optional<std::vector<PrizeItem>> prizes;
    std::vector<size_t> rows;
    double scale;
    bool thanks;
  } cases[] = {
      {"no list", std::nullopt, {}, 1, true},
      {"empty list", std::vector<PrizeItem>{}, {}, 1, false},
      {"one", std::vector<PrizeItem>{{1, 3}}, {1}, 1, false},
      {"three", std::vector<PrizeItem>{{1, 1}, {2, 1}, {6, 2}}, {3}, 1, false},
      {"six", std::vector<PrizeItem>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}, {3, 3}, 0.9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    auto a = overlay_alert_freeprize::create(w.ui, {"Boom!", c.prizes, {"OK"}});
    w.run(400);
    std::vector<size_t> rows;
    for (const auto& r : a->rows()) rows.push_back(r.size());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(bool(a->findText("Thanks for sharing!")), c.thanks);
    EXPECT_NEAR(a->buttons()[0]->normalImage()->width(), 236.6, 1e-9);
    for (size_t r = 0; r < a->rows().size(); ++r) {
      // Start far outside the screen on the wrong sides, so that the first picture sets both.
      double left = 1e9, right = -1e9;
      for (size_t i = 0; i < a->rows()[r].size(); ++i) {
        const auto& g = a->rows()[r][i];
        EXPECT_DOUBLE_EQ(g->xScale, c.scale);
        // Rows before the last are full, so the second row's third prize is 1 * 3 + 2, place 5 in
        // the list. The rows exist only where a list was given, so reading it here is sound.
        const auto& item = (*c.prizes)[r * 3 + i];
        // A prize's group holds the picture first, then the name, then the count; the casts below
        // rely on that order.
        auto name = std::static_pointer_cast<d::Text>(g->child(1));
        auto count = std::static_pointer_cast<d::Text>(g->child(2));
        // The prize counts weapons from 1 and the list counts from 0, so prize 6 is the weapon at
        // place 5.
        EXPECT_EQ(name->text(), weapons[size_t(item.index) - 1].NAME);
        EXPECT_EQ(count->text(), "+ " + std::to_string(item.total));
        auto pic = g->child(0)->contentBounds();
        left = std::min(left, pic.xMin);
        right = std::max(right, pic.xMax);
        if (i > 0) {
          // The gap shrinks with the group: 70 in a single row, 70 x 0.9 = 63 where there are two.
          EXPECT_NEAR(pic.xMin - a->rows()[r][i - 1]->child(0)->contentBounds().xMax, 70 * c.scale, 1e-6);
        }
      }
      EXPECT_NEAR((left + right) / 2, 480, 1e-6) << "each row centred by its pictures";
    }
    if (a->rows().size() == 2) {
      // The upper row's picture must end above the name that heads the lower row, give or take a
      // point.
      EXPECT_LT(a->rows()[0][0]->child(0)->contentBounds().yMax, a->rows()[1][0]->child(1)->contentBounds().yMin + 1);
    }
  }
  UiWorld w;
  auto one = overlay_alert_freeprize::create(w.ui, {"Boom!", std::vector<PrizeItem>{{1, 1}}, {"OK"}});
  // Four prizes are the fewest that need a second row, and the second label widens the buttons as
  // well.
  auto two = overlay_alert_freeprize::create(w.ui, {"Boom!", std::vector<PrizeItem>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {"OK", "X"}});
  // y grows downwards, so a higher title has the smaller y and the difference is positive.
  EXPECT_NEAR(one->labels()[0]->y - two->labels()[0]->y, 70, 1e-9) << "a second row lifts the title";
  // Two labels make buttons 1.4 times as wide as the single one: 236.6 x 1.4 = 331.24.
  EXPECT_NEAR(two->buttons()[0]->normalImage()->width(), 331.24, 1e-9);
}

TEST(AlertVariants, PushExplanationHidesItsTitle) {
  UiWorld w;
  const auto who = character_data::CHARACTER_SELECT_LIST()[1];
  auto a = overlay_alert_push_notif_explanation::create(
      w.ui, {"A REAL TITLE", "Get free weapons, street credits and updates from", {"NO, THANKS", "ENABLE NOTIF"}, who});
  w.run(400);
  // The title is passed on purpose: even a real one must stay out of sight in this kind.
  EXPECT_FALSE(a->title()->isVisible);
  EXPECT_FALSE(a->findText("A REAL TITLE"));
  ASSERT_EQ(a->buttons().size(), 2u);
  EXPECT_EQ(fileOf(*a->buttons()[0]), "UI_Gold_Btn.png");
  EXPECT_EQ(fileOf(*a->buttons()[1]), "button_enablenotifs.png");
  EXPECT_LT(centreOf(*a->buttons()[0]).x, centreOf(*a->buttons()[1]).x);
  auto msg = a->findText("Get free weapons, street credits and updates from");
  ASSERT_TRUE(msg);
  ASSERT_TRUE(a->namePicture());
  auto mb = msg->contentBounds();
  // The centres are always this far apart here, so the message and the name may together be at
  // most 230 high before they touch.
  EXPECT_NEAR(centreOf(*a->namePicture()).y - (mb.yMin + mb.yMax) / 2, 115, 1e-6);
  // The sentence is too long for 50 points above its name: it shrinks until the name clears it.
  EXPECT_LT(msg->options().fontSize, 50);
  EXPECT_LT(mb.yMax, a->namePicture()->contentBounds().yMin);
  // The counterpart of the long sentence: shrinking is a remedy for texts that do not fit, not the
  // usual size.
  auto brief = overlay_alert_push_notif_explanation::create(w.ui, {"", "Rewards from", {"OK"}, who});
  EXPECT_DOUBLE_EQ(brief->findText("Rewards from")->options().fontSize, 50) << "a message that fits keeps its size";
}

TEST(AlertVariants, ShopLockedLayout) {
  UiWorld w;
  LogLines log;
  Events ev;
  const std::string longMessage =
      "WIN FIGHTS 1 THROUGH 3 AND COME BACK TO GET: a message long enough to wrap onto a second line";
  auto a = overlay_alert_shoplocked::create(w.ui, {"EARN SOME FAME FIRST!", longMessage, {"CONTINUE"}, ev.listener(w)});
  // Differs from the first in both message length and button count, to show what moves with them
  // and what does not.
  auto b = overlay_alert_shoplocked::create(w.ui, {"EARN SOME FAME FIRST!", "short", {"CONTINUE", "NEXT"}});
  w.run(400);
  ASSERT_EQ(a->buttons().size(), 1u);
  EXPECT_NEAR(centreOf(*a->buttons()[0]).x, 480, 1e-6);
  EXPECT_NEAR(a->buttons()[0]->normalImage()->width(), 280, 1e-9);
  EXPECT_NEAR(centreOf(*b->buttons()[1]).x - centreOf(*b->buttons()[0]).x, 280, 1e-6);
  // Makes sure that the message really wraps, or the comparison of the icons below would prove
  // nothing.
  EXPECT_GT(a->findText(longMessage)->lines().size(), 1u);
  EXPECT_DOUBLE_EQ(a->findText(longMessage)->options().width, 660);
  // Compares the positions inside each alert: neither a longer message nor a second button may
  // push the icons.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a->icons()[i]->y, b->icons()[i]->y, 1e-9) << "icons keep their places";
  // The icons are spaced by 0.3 of 697, which is 209.1, so the outer two are centred at 270.9 and
  // 689.1.
  const double third = 0.3 * 697;
  EXPECT_NEAR(centreOf(*a->icons()[0]).x, 480 - third, 1e-6);
  EXPECT_NEAR(centreOf(*a->icons()[2]).x, 480 + third, 1e-6);
  for (const char* caption : {"WEAPONS", "SPECIAL MOVES", "LIVES"}) EXPECT_TRUE(a->findText(caption)) << caption;
  // The second alert lies over the first and would take the press meant for it.
  b->clean();
  auto got = pressAndClose(w, a, *a->buttons()[0], ev);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->index, Index{1});
  // Made without a listener, as in the generic alert's log test, but this kind must write no line
  // when it closes.
  auto quiet = overlay_alert_shoplocked::create(w.ui, {"t", "m", {"OK"}});
  w.run(400);
  pressAt(w, centreOf(*quiet->buttons()[0]));
  w.run(700);
  EXPECT_FALSE(log.has("overlay_alert_shoplocked: Window Closed")) << "its logging is off";
}

TEST(AlertVariants, Screenshots) {
  const auto who = character_data::CHARACTER_SELECT_LIST()[0];
  // The factories may hold references to the fighter's name because they are run before this test
  // returns.
  struct Shot {
    const char* name;
    std::function<void(UiWorld&)> make;
  } shots[] = {
      {"pose_alert",
       [&](UiWorld& w) {
         overlay_alertWithCharPose::create(
             w.ui, {"Amazing game!", "Are you enjoying it?", {"MAYBE LATER", "FREE SPECIAL MOVE"}, who, {}, true});
       }},
      {"rate_alert", [&](UiWorld& w) { overlay_alert_rate::create(w.ui, {"FEEL LIKE RATING OUR GAME", {}, who}); }},
      {"freecredit_alert", [](UiWorld& w) { overlay_alert_freecredit::create(w.ui, {"Boom!", 100000, {"OK"}}); }},
      {"freeprize_alert",
       [](UiWorld& w) {
         // Five prizes, so the picture shows a full row of three and a shorter one of two.
         overlay_alert_freeprize::create(
             w.ui, {"SUITED UP!", std::vector<PrizeItem>{{1, 2}, {2, 1}, {6, 5}, {3, 1}, {4, 1}}, {"OK"}});
       }},
      {"freeprize_thanks", [](UiWorld& w) { overlay_alert_freeprize::create(w.ui, {"Boom!", std::nullopt, {"OK"}}); }},
      {"push_alert",
       [&](UiWorld& w) {
         overlay_alert_push_notif_explanation::create(
             w.ui, {"", "Get free weapons, street credits and updates from", {"NO, THANKS", "ENABLE NOTIF"}, who});
       }},
      {"shoplocked_alert",
       [](UiWorld& w) {
         overlay_alert_shoplocked::create(
             w.ui, {"EARN SOME FAME FIRST!", "WIN FIGHTS 1 THROUGH 3 AND COME BACK TO GET:", {"CONTINUE"}});
       }},
  };
  for (const auto& s : shots) {
    UiWorld w;
    PlaceholderMenu menu(w);
    // The factory drops its pointer to the alert, which lives on as a child of the stage.
    s.make(w);
    // Without this the picture would show the alert at a tenth of its size.
    w.run(400);
    auto file = shoot(w, s.name);
    // Guards against an empty file; the layout itself is checked by the other tests and by eye.
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << s.name;
  }
}
