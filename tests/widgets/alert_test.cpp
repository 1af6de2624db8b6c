// The generic modal alert and the skeleton shared by every alert kind.
#include <gtest/gtest.h>

#include "alert_fixture.h"

namespace d = engine::display;

// Follows a press from the touch to the listener's call: feedback, close sequence, then one event,
// with the alert already off the stage. A press ends the alert, so each button gets a new world.
TEST(overlay_alert, EveryButtonReportsItsPositionAfterTheCloseSequence) {
  struct Case {
    std::vector<std::string> labels;
    // Width of a button's picture. With two or three labels it is 1.4 times that of a single one:
    // 204.4 x 1.4 = 286.16.
    double width;
  } cases[] = {
      {{"OK"}, 204.4},
      {{"NO", "YES"}, 286.16},
      {{"FIRST", "SECOND", "THIRD"}, 286.16},
  };
  for (const auto& c : cases) {
    for (size_t pick = 0; pick < c.labels.size(); ++pick) {
      SCOPED_TRACE(c.labels[pick]);
      UiWorld w;
      Events ev;
      auto a = overlay_alert::create(w.ui, "Title", "Message", c.labels, ev.listener(w));
      // Buttons are measured and pressed at full size, so the pop-in must be over.
      w.run(400);  // popped in
      ASSERT_EQ(a->buttons().size(), c.labels.size());
      for (const auto& b : a->buttons()) {
        EXPECT_NEAR(b->normalImage()->width(), c.width, 1e-9);
        EXPECT_DOUBLE_EQ(b->normalImage()->height(), 106.5);
        EXPECT_EQ(b->id, "alertButton");
      }
      pressAt(w, centreOf(*a->buttons()[pick]->normalImage()));
      w.frames();
      const int64_t t0 = w.now();
      // The feedback takes 100 ms and the close 300. This stops 34 ms short of their sum, at 366,
      // where nothing may have been reported; the next 150 pass the 400 mark.
      w.run(100 + 300 - 34);
      EXPECT_TRUE(ev.got.empty()) << "not before the press feedback and the close sequence";
      w.run(150);
      ASSERT_EQ(ev.got.size(), 1u);
      // Positions count from 1, so the first label, pick 0, reports 1.
      EXPECT_EQ(ev.got[0], (AlertEvent{"clicked", int(pick + 1)}));
      EXPECT_GE(ev.at[0], t0 + 400);
      EXPECT_EQ(w.clicks(), 1);
      EXPECT_EQ(a->parent(), nullptr) << "the alert removed itself";
      EXPECT_TRUE(a->cleaned());
      // Waits on to show that the listener is not called a second time.
      w.run(500);
      EXPECT_EQ(ev.got.size(), 1u);
    }
  }
}

// The screen is 960 wide, so 480 is its middle: two buttons stand on either side of it, and a
// third goes below, centred.
TEST(overlay_alert, ButtonPlacesByCount) {
  UiWorld w;
  auto two = overlay_alert::create(w.ui, "", "Go to main menu?", {"NO", "YES"});
  w.run(400);
  auto p1 = centreOf(*two->buttons()[0]), p2 = centreOf(*two->buttons()[1]);
  EXPECT_LT(p1.x, 480);
  EXPECT_GT(p2.x, 480);
  EXPECT_DOUBLE_EQ(p1.y, p2.y);
  // Takes the first alert away so that it does not stay open under the next one.
  two->clean();

  auto three = overlay_alert::create(w.ui, "T", "M", {"A", "B", "C"});
  w.run(400);
  auto a = centreOf(*three->buttons()[0]), b = centreOf(*three->buttons()[1]), c = centreOf(*three->buttons()[2]);
  EXPECT_DOUBLE_EQ(a.y, b.y);
  EXPECT_LT(a.y, c.y) << "the third stands below the first two";
  EXPECT_NEAR(c.x, 480, 1e-6);
  EXPECT_LT(a.x, b.x);
  // The panel bounds every button.
  auto panel = three->panel()->contentBounds();
  // Checks the sides and the bottom, the edges that the buttons lie near.
  for (const auto& btn : three->buttons()) {
    auto bb = btn->normalImage()->contentBounds();
    EXPECT_GE(bb.xMin, panel.xMin);
    EXPECT_LE(bb.xMax, panel.xMax);
    EXPECT_LE(bb.yMax, panel.yMax);
  }
}

TEST(overlay_alert, TextsDefaultsAndEmptyTitle) {
  UiWorld w;
  // An empty record leaves each field at its default: a title, a message and two labels. The texts
  // exist at once, so no time has to pass.
  auto a = overlay_alert::create(w.ui, {});
  EXPECT_TRUE(a->findText("I'm the alert title!"));
  EXPECT_TRUE(a->findText(alert_texts::kMessage));
  EXPECT_TRUE(a->findText("OK"));
  EXPECT_TRUE(a->findText("Cancel"));
  EXPECT_DOUBLE_EQ(a->findText(alert_texts::kMessage)->options().fontSize, 40);
  EXPECT_DOUBLE_EQ(a->findText("I'm the alert title!")->options().fontSize, 54);
  EXPECT_DOUBLE_EQ(a->findText("I'm the alert title!")->options().width, 620);

  auto b = overlay_alert::create(w.ui, "", "Go to main menu?", {"NO", "YES"});
  // With no title the message takes over the title's size, 54 instead of 40. The title's label is
  // still made, with an empty text.
  EXPECT_DOUBLE_EQ(b->findText("Go to main menu?")->options().fontSize, 54);
  EXPECT_EQ(b->labels()[0]->text()->text(), "");
}

TEST(overlay_alert, IdsCountPerKindAndDefaultListenerLogs) {
  UiWorld w;
  LogLines log;
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(overlay_alert::create(w.ui, "t", "m", {"OK"})->id);
  // The number comes from a counter in the world's hub, so it starts at 1 in each new world and
  // goes up with each alert made.
  EXPECT_EQ(ids, (std::vector<std::string>{"1_overlay_alert", "2_overlay_alert", "3_overlay_alert"}));
  EXPECT_EQ(w.hub.overlay_alert, 3);
  // The fourth alert lies over the three still open, so the press reaches it. It has no listener
  // of its own, and the default one writes the log line.
  auto last = overlay_alert::create(w.ui, "t", "m", {"OK"});
  w.run(400);
  pressAt(w, centreOf(*last->buttons()[0]));
  w.run(600);
  EXPECT_TRUE(log.has("overlay_alert: Window Closed"));
}

TEST(overlay_alert, EmptyLabelListStillGivesAWayOut) {
  UiWorld w;
  Events ev;
  auto a = overlay_alert::create(w.ui, "Stuck?", "No buttons were asked for.", {}, ev.listener(w));
  // An alert takes all touches, so one without a button could not be closed; an empty list
  // therefore gives a single OK at position 1.
  ASSERT_EQ(a->buttons().size(), 1u);
  EXPECT_TRUE(a->findText("OK"));
  w.run(400);
  pressAt(w, centreOf(*a->buttons()[0]));
  w.run(600);
  ASSERT_EQ(ev.got.size(), 1u);
  EXPECT_EQ(ev.got[0].index, (std::variant<int, std::string>{1}));
}

TEST(overlay_alert, NothingUnderTheAlertCanBeTouched) {
  UiWorld w;
  PlaceholderMenu menu(w);
  Events ev;
  auto a = overlay_alert::create(w.ui, "T", "M", {"NO", "YES"}, ev.listener(w));
  // During the pop-in, on the dimmed strip and on the panel itself.
  for (int64_t wait : {0, 100, 400}) {
    w.run(wait);
    pressAt(w, {20, 20});
    pressAt(w, {480, 200});
    w.frames();
  }
  EXPECT_EQ(menu.touches, 0);
  EXPECT_TRUE(ev.got.empty()) << "touching outside the buttons does not close it";
  pressAt(w, centreOf(*a->buttons()[1]));
  // 200 ms is past the 100 of feedback and inside the close sequence.
  w.run(200);
  pressAt(w, {20, 20});  // during the close sequence
  w.frames();
  // The dimmer has dropped from 0.5 to almost nothing, yet it still has to keep touches from the
  // menu.
  EXPECT_DOUBLE_EQ(a->dimmer()->alpha, 0.01);
  EXPECT_EQ(menu.touches, 0);
  w.run(400);
  ASSERT_EQ(ev.got.size(), 1u);
  pressAt(w, {20, 20});  // the alert is gone: the menu hears it again
  w.frames();
  EXPECT_EQ(menu.touches, 2) << "down and up";
}

TEST(overlay_alert, SecondPressDuringCloseAndCleanDuringClose) {
  {
    UiWorld w;
    Events ev;
    auto a = overlay_alert::create(w.ui, "T", "M", {"NO", "YES"}, ev.listener(w));
    w.run(400);
    // Both places are read before the first press, while the alert stands still.
    auto no = centreOf(*a->buttons()[0]), yes = centreOf(*a->buttons()[1]);
    pressAt(w, yes);
    w.run(120);  // YES's feedback done, the close sequence under way
    pressAt(w, no);
    w.run(1000);
    // The first press decides: NO comes too late to add an event or to replace YES.
    ASSERT_EQ(ev.got.size(), 1u);
    EXPECT_EQ(ev.got[0].index, (std::variant<int, std::string>{2}));
  }
  {
    UiWorld w;
    Events ev;
    auto a = overlay_alert::create(w.ui, "T", "M", {"OK"}, ev.listener(w));
    w.run(400);
    pressAt(w, centreOf(*a->buttons()[0]));
    // Halfway through the 400 ms between the press and the report.
    w.run(200);
    a->clean();
    w.run(1000);
    EXPECT_TRUE(ev.got.empty()) << "an owner's clean cancels the close: no listener call";
    // The alert's transitions are tagged with its id, so a count of zero shows that none goes on
    // after the clean.
    EXPECT_EQ(w.rt->transitions().activeCount(a->id), 0u);
  }
}

TEST(overlay_alert, PopInScalesTheContentOnly) {
  UiWorld w;
  auto a = overlay_alert::create(w.ui, "T", "M", {"OK"});
  EXPECT_TRUE(a->isVisible);
  // Read before any time passes, so this is the scale the pop-in starts from.
  EXPECT_DOUBLE_EQ(a->content()->xScale, 0.1);
  EXPECT_DOUBLE_EQ(a->dimmer()->alpha, 0.5);
  double peak = 0;
  while (w.now() < 400) {
    w.frames();
    // The content grows past its full size and settles back, so the peak is looked for at each
    // step. A step may miss the exact top, hence the tolerance.
    peak = std::max(peak, a->content()->xScale);
    // A dimmer that grew with the content would leave the edges of the screen bare meanwhile.
    EXPECT_DOUBLE_EQ(a->dimmer()->xScale, 1);
  }
  EXPECT_NEAR(peak, 1.1, 0.02);
  EXPECT_DOUBLE_EQ(a->content()->xScale, 1);
}

TEST(overlay_alert, AvatarOnlyForCharAvatarExtra) {
  UiWorld w;
  const auto who = character_data::CHARACTER_SELECT_LIST()[0];
  overlay_alert::Params with;
  with.extra = AlertExtra{"char_avatar", who};
  auto a = overlay_alert::create(w.ui, with);
  ASSERT_TRUE(a->avatar());
  // As a child of the content the avatar is scaled along with it in the pop-in.
  EXPECT_EQ(a->avatar()->parent(), a->content().get());
  overlay_alert::Params other;
  other.extra = AlertExtra{"something_else", who};
  EXPECT_FALSE(overlay_alert::create(w.ui, other)->avatar());
}

TEST(overlay_alert, HubShowAlertReportsThePosition) {
  UiWorld w;
  installShowAlert(w.hub, w.ui);
  std::vector<int> got;
  w.hub.showAlert("Quit?", "Really?", {"NO", "YES"}, [&](int i) { got.push_back(i); });
  w.run(400);
  // The alert is not handed back here, so it is taken from the stage: the newest child of the root
  // is the last one. The cast holds as long as nothing is inserted after it.
  auto alert = std::static_pointer_cast<AlertSkeleton>(w.rt->stage().root()->children().back());
  pressAt(w, centreOf(*alert->buttons()[0]));
  w.run(600);
  EXPECT_EQ(got, std::vector<int>{1});
}

TEST(overlay_alert, Screenshot) {
  UiWorld w;
  PlaceholderMenu menu(w);
  overlay_alert::Params p;
  p.title = "Go to main menu?";
  p.message = "Your fight so far will be lost. Are you sure you want to leave?";
  p.labels = {"NO", "YES"};
  p.extra = AlertExtra{"char_avatar", character_data::CHARACTER_SELECT_LIST()[0]};
  overlay_alert::create(w.ui, p);
  w.run(400);
  auto file = shoot(w, "overlay_alert");
  // Tells only that a picture was written; how it looks is left to a person.
  EXPECT_GT(std::filesystem::file_size(file), 1000u);
  // The first alert is still open, so this picture shows the second one lying over it.
  overlay_alert::create(w.ui, "", "Three buttons", {"FIRST", "SECOND", "THIRD"});
  w.run(400);
  shoot(w, "overlay_alert_three");
}
