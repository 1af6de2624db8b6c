// The championship screen: what each belt count shows, the sequence's times on the manual
// clock, the shake, the confetti's seeded ranges and recycling, the buttons, the texts, and
// clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "career/overlay_ending.h"
#include "online/overlay_supportyourcharacter.h"
#include "support/log_capture.h"
#include "screen_rules.h"
#include "widget_fixture.h"

namespace {

using Ending = overlay_ending;

// Puts the screen on the widget stage and drives it frame by frame. Times in the tests are
// milliseconds since start, which is taken once the screen is on the stage.
struct EndingWorld : WidgetStage {
  std::shared_ptr<Ending> screen;
  std::vector<std::string> actions;
  int64_t start = 0;

  explicit EndingWorld(int beltTotal = 1, std::string who = "VOLKARD", bool shareShown = true) {
    ui.root = root;
    // Set before create, so the screen is built with the flag already in place.
    hub.isAllShareHide = !shareShown;
    // The callback captures this world, so the world must outlive the screen and must not be
    // copied or moved.
    screen = Ending::create(ui, {.char_ = who,
                                 .beltTotal = beltTotal,
                                 .onMainmenuButtonPressed = [this](const std::string& a) { actions.push_back(a); }});
    root->insert(screen);
    start = now();
  }
  // Tests that clean the screen themselves come through here too, so clean has to allow a second
  // call.
  ~EndingWorld() { screen->clean(); }
  // Frames as the fight scene runs them: the clock, then the screen's Update.
  void frame() {
    frames();
    screen->Update();
  }
  // Stops at the first frame at or past the given time and does nothing if that time has gone by.
  // It can overshoot by part of a frame, so most checks stand some way off the moment they are
  // about.
  void until(int64_t msFromStart) {
    while (now() - start < msFromStart) frame();
  }
  // Counts recorded audio calls that begin with "start" and contain the text. The text can take in
  // arguments too, such as "loops=-1".
  int starts(const std::string& file) const {
    int n = 0;
    for (const auto& c : rec->calls()) n += c.rfind("start", 0) == 0 && c.find(file) != std::string::npos;
    return n;
  }
  // The tap goes to the middle of the drawn picture. The frames afterwards move the clock on, so
  // later times in a test must allow for them.
  void pressButton(const std::shared_ptr<FW_Button>& b) {
    auto box = b->normalImage()->contentBounds();
    tap(float((box.xMin + box.xMax) / 2), float((box.yMin + box.yMax) / 2));
    for (int i = 0; i < 5; ++i) frame();  // the press reports 100 ms after the touch
  }
  // The cast is unchecked, so a page group may hold Text nodes and nothing else.
  std::vector<std::string> lines(int page) const {
    std::vector<std::string> out;
    for (const auto& n : screen->pageGroup(page)->children()) out.push_back(static_cast<engine::display::Text&>(*n).text());
    return out;
  }
};

std::vector<std::string> childNames(const engine::display::Group& g) {
  std::vector<std::string> out;
  for (const auto& c : g.children()) out.push_back(c->name);
  return out;
}

}  // namespace

TEST(Championship, EachBeltCountShowsItsBannerButtonAndBeltPrizes) {
  // Four belts repeat the gold row, because the pictures and prizes stop at the third belt while
  // the count goes on.
  struct Case {
    int beltTotal;
    const char* top;
    const char* belt;
    double beltW;
    const char* button;
    const char* cardTitle;
    size_t beltRow;  // of BELT_BONUS, from 1
    int ringBelt;    // the ring's belt: totalBelt + 1
  } cases[] = {
      {1, "banner_top_Bronze.png", "banner_belt_Bronze.png", 473, "button_PlaySilverBelt.png", "BRONZE BELT PRIZES", 1, 1},
      {2, "banner_top_Silver.png", "banner_belt_Silver.png", 470, "button_PlayGoldBelt.png", "SILVER BELT PRIZES", 2, 2},
      {3, "banner_top_Gold.png", "banner_belt_Gold.png", 510, "button_PlayGoldAgain.png", "GOLD BELT PRIZES", 3, 3},
      {4, "banner_top_Gold.png", "banner_belt_Gold.png", 510, "button_PlayGoldAgain.png", "GOLD BELT PRIZES", 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beltTotal);
    EndingWorld w(c.beltTotal);
    // The order of the children is the drawing order, so the comparison also fixes which picture
    // lies on top.
    EXPECT_EQ(childNames(*w.screen->banner()),
              (std::vector<std::string>{c.top, "banner_champion.png", c.belt}));
    EXPECT_DOUBLE_EQ(w.screen->banner()->child(2)->width(), c.beltW);
    EXPECT_EQ(w.screen->playNextBelt()->normalImage()->name, c.button);
    EXPECT_EQ(w.screen->ring()->darkBanner()->name,
              "banner_belt_" + std::string(c.ringBelt == 1 ? "Bronze" : c.ringBelt == 2 ? "Silver" : "Gold") + "Dark.png");
    // The cards: the twelfth match's prize, then the belt's.
    w.until(9900);
    ASSERT_TRUE(w.screen->card());
    EXPECT_EQ(w.screen->card()->title()->text(), "YOU'VE EARNED");
    EXPECT_EQ(w.screen->card()->ribbon()->name, "milestone_yellow.png");
    // This card pays for the twelfth match, so its contents are the same for every belt count.
    EXPECT_EQ(w.screen->card()->items().size(), FW_Constants::opponentBonus(12).WEAPON_PRIZE.size());
    w.until(11600);
    ASSERT_TRUE(w.screen->card());
    EXPECT_EQ(w.screen->card()->title()->text(), c.cardTitle);
    EXPECT_EQ(w.screen->card()->ribbon()->name, "milestone_blue.png");
    // beltRow counts from 1 and the table from 0. A count of 4 therefore reads index 2, the same
    // as a count of 3.
    EXPECT_EQ(w.screen->card()->items().size(), FW_Constants::BELT_BONUS()[c.beltRow - 1].PRIZE.size());
    EXPECT_EQ(Ending::beltRow(c.beltTotal).prizes.size(), FW_Constants::BELT_BONUS()[c.beltRow - 1].PRIZE.size());
  }
}

TEST(Championship, ABeltCountBelowOneIsShownAsTheFirstBelt) {
  for (int belts : {0, -2}) {
    // Made before the world, so that messages written while the screen is being created are
    // caught.
    testsupport::LogCapture log;
    EndingWorld w(belts);
    EXPECT_EQ(w.screen->beltTotal(), 1);
    EXPECT_EQ(w.screen->banner()->child(0)->name, "banner_top_Bronze.png");
    EXPECT_EQ(w.screen->ring()->darkBanner()->name, "banner_belt_BronzeDark.png") << "the ring's belt is the first";
    // Only lines with this screen's prefix are counted, so messages from other code don't disturb
    // the result. The correction is reported exactly once.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.rfind("overlay_ending:", 0) == 0; }),
              1);
  }
}

TEST(Championship, TheSequenceKeepsItsTimes) {
  EndingWorld w;
  auto& s = *w.screen;
  // Hidden parts may keep a trace of alpha, as the dimmer does with 0.01, so anything under 0.02
  // counts as transparent.
  const auto transparent = [](const engine::display::Node& n) { return n.alpha < 0.02; };
  EXPECT_TRUE(transparent(*s.pose()) && transparent(*s.name()) && transparent(*s.banner()));
  EXPECT_DOUBLE_EQ(s.banner()->xScale, 4);
  for (const auto& b : {s.playNextBelt(), s.continueButton(), s.shareButton()}) {
    EXPECT_TRUE(transparent(*b));
    EXPECT_FALSE(b->IsEnabled());
  }
  EXPECT_DOUBLE_EQ(s.dimmer()->alpha, 0.01);
  w.until(1400);
  EXPECT_GT(s.ring()->alpha, 0.9) << "faded in over 1000 ms";
  // Most events are checked once before and once after they are due, here at 1400 and 1600 ms,
  // which pins the moment between the two.
  EXPECT_EQ(w.starts("Cheering.mp3"), 0);
  w.until(1600);
  EXPECT_EQ(w.starts("Cheering.mp3 loops=-1"), 1) << "the crowd, endlessly";
  EXPECT_TRUE(s.cheeringChannel());
  w.until(6400);
  EXPECT_FALSE(s.confettiFalling());
  w.until(6600);
  EXPECT_TRUE(s.confettiFalling());
  w.until(7450);
  EXPECT_NEAR(s.dimmer()->alpha, 0.5, 1e-9);
  EXPECT_TRUE(transparent(*s.banner())) << "the banner waits until 7500";
  EXPECT_EQ(s.shakeCounter(), 0);
  // The banner starts at 7500 ms and lands at 7800 ms, shrinking from scale 4 to 0.75. The slam
  // sound, the white flash and the shake belong to the landing, so all of them are checked just
  // after it.
  w.until(7850);
  EXPECT_DOUBLE_EQ(s.banner()->xScale, 0.75);
  EXPECT_DOUBLE_EQ(s.banner()->alpha, 1);
  EXPECT_GT(s.shakeCounter(), 0);
  EXPECT_EQ(w.starts("Whoosh_Slam.mp3"), 1);
  EXPECT_DOUBLE_EQ(s.flash()->alpha, 1);
  EXPECT_DOUBLE_EQ(s.name()->alpha, 1);
  EXPECT_DOUBLE_EQ(s.panel()->parent()->alpha, 1);
  EXPECT_TRUE(s.ring()->cleaned()) << "the ring has faded out and gone";
  w.until(9350);
  EXPECT_DOUBLE_EQ(s.flash()->alpha, 0);
  EXPECT_FALSE(s.continueButton()->IsEnabled());
  // An accepted press hides CONTINUE, so the button still being visible shows that this early one
  // was ignored.
  w.pressButton(s.continueButton());
  EXPECT_TRUE(s.continueButton()->isVisible) << "no press before 9800 ms";
  w.until(9800);
  EXPECT_TRUE(s.continueButton()->IsEnabled());
  EXPECT_TRUE(s.shareButton()->IsEnabled());
  EXPECT_DOUBLE_EQ(s.pose()->alpha, 1);
  EXPECT_FALSE(s.playNextBelt()->IsEnabled()) << "reached only through CONTINUE";
  w.until(9900);
  EXPECT_EQ(s.cardIndex(), 1);
  // The second card is still up 50 ms before its end at 13100 ms, and the check after that finds
  // none.
  w.until(13050);
  EXPECT_EQ(s.cardIndex(), 2);
  EXPECT_TRUE(s.card() && !s.card()->cleaned());
  w.until(13150);
  EXPECT_FALSE(s.card()) << "the last card is gone by 13100 ms";
  EXPECT_EQ(w.starts("Jump_Flip.mp3"), 2);
  // The fighter bobs 10 points, endlessly.
  const double rest = s.pose()->y;
  // y grows downwards, so the highest point of the bob is the smallest y.
  double highest = rest;
  for (int i = 0; i < 70; ++i) {
    w.frame();
    highest = std::min(highest, s.pose()->y);
  }
  EXPECT_GT(rest - highest, 5);
  EXPECT_LE(rest - highest, 10 + 1e-9);
}

TEST(Championship, TheShakeLastsEighteenFramesAndEndsAtRest) {
  EndingWorld w;
  auto& s = *w.screen;
  // The slam lands during a frame's transitions; that frame's Update is the first shake.
  do {
    EXPECT_EQ(s.x, 0);
    w.frame();
  } while (s.shakeCounter() == 0);
  // The first sample is the frame that began the shake. With the 30 that follow there are 31, of
  // which 0 to 17 must be shaken and the rest at rest.
  std::vector<std::pair<double, double>> seen{{s.x, s.y}};
  for (int i = 0; i < 30; ++i) {
    w.frame();
    seen.push_back({s.x, s.y});
  }
  int shaken = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    const auto [dx, dy] = seen[i];
    if (i < 18) {
      // Each axis moves by 3 to 7 points to either side. Zero is never drawn, so no frame of the
      // shake stands still.
      EXPECT_GE(std::abs(dx), 3) << i;
      EXPECT_LE(std::abs(dx), 7) << i;
      EXPECT_GE(std::abs(dy), 3) << i;
      EXPECT_LE(std::abs(dy), 7) << i;
      EXPECT_EQ(dx, std::round(dx));
      shaken += dx != 0 || dy != 0;
    } else {
      EXPECT_EQ(dx, 0) << i;
      EXPECT_EQ(dy, 0) << i;
    }
  }
  EXPECT_EQ(shaken, 18);
  EXPECT_EQ(s.shakeCounter(), 0);
}

TEST(Championship, ConfettiIsDrawnInItsRangesAndRecycled) {
  EndingWorld w;
  auto& s = *w.screen;
  const auto& c = w.hub.constants;
  ASSERT_EQ(s.confetti().size(), 300u);
  std::set<double> spins;
  for (const auto& p : s.confetti()) {
    const auto& img = *p.image;
    EXPECT_GE(img.width(), 5);
    EXPECT_LE(img.width(), 20);
    EXPECT_GE(img.height(), 5);
    EXPECT_LE(img.height(), 20);
    EXPECT_GE(img.x, c.ScreenLeftX + 1);
    EXPECT_LE(img.x, c.ScreenLeftX + c.ScreenWidth);
    EXPECT_LT(img.y, c.ScreenTopY) << "every piece starts above the top";
    EXPECT_GE(img.y, c.ScreenTopY - c.ScreenHeight - 20);
    EXPECT_GE(std::abs(p.sway), 0);
    EXPECT_LE(std::abs(p.sway), 3);
    EXPECT_GE(p.swayPeriod, 15);
    EXPECT_LE(p.swayPeriod, 30);
    EXPECT_GE(p.fall, 3);
    EXPECT_LE(p.fall, 7);
    // The sign gives the direction of the spin, so only its size is collected. With 300 pieces all
    // three sizes are expected to turn up.
    spins.insert(std::abs(p.spin));
    EXPECT_GE(img.rotation, 1);
    EXPECT_LE(img.rotation, 360);
    EXPECT_GE(p.vanishY, c.ScreenBottomY - 180);
    EXPECT_LE(p.vanishY, c.ScreenBottomY + 20);
  }
  EXPECT_EQ(spins, (std::set<double>{3, 6, 9}));
  // Pieces 0 to 149 share one group and the rest lie in another.
  EXPECT_EQ(s.confetti()[0].image->parent(), s.confetti()[149].image->parent());
  EXPECT_NE(s.confetti()[0].image->parent(), s.confetti()[150].image->parent()) << "half behind the fighter";

  // Nothing falls before 6500 ms.
  const double y0 = s.confetti()[0].image->y;
  w.until(3000);
  EXPECT_DOUBLE_EQ(s.confetti()[0].image->y, y0);

  // Falling, a piece at its vanish line fades once and comes back 20 to 40 above the top.
  w.until(6600);
  // This reference stays good only because a piece is recycled inside the vector and not replaced.
  const Ending::Piece& p = s.confetti()[7];
  const double fall = p.fall, vanish = p.vanishY;
  const size_t objects = s.confetti()[7].image->parent()->numChildren();
  // Half a step above the line, so the next Update carries the piece half a step past it. With a
  // fall of 4 and a line at 600, it goes from 598 to 602.
  p.image->y = vanish - fall / 2;
  w.frame();
  EXPECT_DOUBLE_EQ(p.image->alpha, 0.95);
  const double yFading = p.image->y;
  w.frame();
  EXPECT_GT(p.image->y, yFading) << "still falling while it fades";
  EXPECT_LT(p.image->alpha, 0.95);
  bool back = false;
  // The loop is bounded, so a piece that never returns fails the assert below and does not hang
  // the test.
  for (int i = 0; i < 30 && !back; ++i) {
    w.frame();
    back = p.image->alpha == 1;
  }
  ASSERT_TRUE(back);
  // Put back during the clock's step, then moved once by this frame's Update.
  const double above = c.ScreenTopY - p.image->y + p.fall;
  EXPECT_TRUE(above == 20 || above == 30 || above == 40) << above;
  EXPECT_EQ(p.swayCounter, 1) << "its sway starts again";
  EXPECT_EQ(p.fall, fall) << "sizes, speeds and the vanish line stay";
  EXPECT_EQ(p.vanishY, vanish);
  EXPECT_EQ(p.image->parent()->numChildren(), objects) << "recycled, not made anew";
  // Every piece keeps falling for as long as the screen is up.
  w.until(20000);
  int seen = 0;
  for (const auto& q : s.confetti()) seen += q.image->y > c.ScreenTopY && q.image->y < c.ScreenBottomY;
  // The pieces are spread over different heights, so only a part of the 300 is in view at any one
  // time.
  EXPECT_GT(seen, 100);
}

TEST(Championship, ContinueTurnsThePageAndPlayNextReportsBackOnce) {
  EndingWorld w(2);
  auto& s = *w.screen;
  w.until(9850);
  // Noted before the press, so the page can be shown to have moved left while fading.
  const double page1X = s.pageGroup(1)->x;
  w.pressButton(s.continueButton());
  EXPECT_FALSE(s.continueButton()->isVisible);
  EXPECT_FALSE(s.playNextBelt()->IsEnabled());
  // Means 550 ms from now, since until counts from the start of the screen. By then the page has
  // finished turning.
  w.until(w.now() - w.start + 550);
  EXPECT_DOUBLE_EQ(s.pageGroup(1)->alpha, 0);
  EXPECT_LT(s.pageGroup(1)->x, page1X);
  EXPECT_DOUBLE_EQ(s.pageGroup(2)->alpha, 1);
  EXPECT_DOUBLE_EQ(s.pageGroup(2)->x, 0);
  EXPECT_TRUE(s.playNextBelt()->IsEnabled());
  EXPECT_DOUBLE_EQ(s.playNextBelt()->alpha, 1);
  // Kept before the press, because the screen forgets the channel when it stops the crowd and the
  // number is needed to find the halt call.
  const auto channel = s.cheeringChannel();
  ASSERT_TRUE(channel);
  w.pressButton(s.playNextBelt());
  // The second press must not report again, or the career would be told "back" twice.
  w.pressButton(s.playNextBelt());
  EXPECT_EQ(w.actions, std::vector<std::string>{"back"});
  EXPECT_FALSE(s.cheeringChannel()) << "the crowd stops";
  EXPECT_NE(std::find(w.rec->calls().begin(), w.rec->calls().end(), "halt " + std::to_string(*channel)),
            w.rec->calls().end());
}

TEST(Championship, ThePagesNameTheHandleAndTheFightersSex) {
  // An empty string in one, or an empty two, means that this text is not checked for the fighter.
  struct Case {
    const char* who;
    std::vector<std::string> one, two;
  } cases[] = {
      {"SANTA",
       {"Share a winning tweet to let ", "SANTA know", "you\u2019re defending his title"},
       {"Earn another belt and keep", "SANTA\u2019s fame", "ranking up"}},
      {"MADDOXA", {"Share a winning tweet to let ", "", "you\u2019re defending her title"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    EndingWorld w(1, c.who);
    auto one = w.lines(1);
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one[0], c.one[0]);
    if (!c.one[1].empty()) {
      EXPECT_EQ(one[1], c.one[1]);
    }
    EXPECT_EQ(one[2], c.one[2]);
    if (!c.two.empty()) {
      EXPECT_EQ(w.lines(2), c.two) << "a fighter without a handle is named by its id";
    }
  }
  const auto& handles = character_data::SOCIAL_HANDLES();
  // The comparison below would mean little with an empty handle, so this is asserted first.
  ASSERT_FALSE(handles.at("VOLKARD").TWITTER.empty());
  EXPECT_EQ(Ending::page1("VOLKARD")[1], handles.at("VOLKARD").TWITTER + " know");
}

TEST(Championship, WithoutShareNetworksTheButtonsStandCentred) {
  EndingWorld w(1, "VOLKARD", false);
  auto& s = *w.screen;
  EXPECT_FALSE(s.shareButton()->isVisible);
  // The panel's group marks the centre. With SHARE hidden, both remaining buttons stand on its x.
  const double centre = s.panel()->parent()->x;
  EXPECT_DOUBLE_EQ(s.continueButton()->x, centre);
  EXPECT_DOUBLE_EQ(s.playNextBelt()->x, centre);
  w.until(9850);
  EXPECT_TRUE(s.continueButton()->IsEnabled());
  EXPECT_EQ(w.lines(1).size(), 3u) << "page 1 keeps its three lines";
  // With nothing to share through, page 1 asks for no share.
  const auto one = w.lines(1);
  // The second argument says whether sharing is possible, and the screen must pick the same
  // wording from the hub's flag.
  const auto quiet = Ending::page1("VOLKARD", false);
  EXPECT_EQ(one, (std::vector<std::string>{quiet.begin(), quiet.end()}));
  for (const auto& line : one) EXPECT_EQ(line.find("Share"), std::string::npos) << line;
}

TEST(Championship, CleanStopsTheCheeringAndEverythingElse) {
  EndingWorld w;
  // Late enough for the crowd, the confetti and the bobbing to be running, so clean has real work
  // to do.
  w.until(8000);
  const auto channel = w.screen->cheeringChannel();
  ASSERT_TRUE(channel);
  w.screen->clean();
  EXPECT_NE(std::find(w.rec->calls().begin(), w.rec->calls().end(), "halt " + std::to_string(*channel)),
            w.rec->calls().end());
  EXPECT_EQ(w.screen->parent(), nullptr);
  EXPECT_TRUE(w.screen->confetti().empty());
  EXPECT_TRUE(w.screen->ring()->cleaned());
  w.frame();
  // A transition or timer left over would go on to act on a screen that has been taken down.
  EXPECT_EQ(w.rt->transitions().activeCount(), 0u);
  EXPECT_EQ(w.rt->timers().activeCount(), 0u);
  w.screen->clean();
  w.screen->Update();  // harmless once cleaned
  // The tap must reach what lies behind, which shows that the cleaned screen no longer takes
  // touches.
  w.tap(480, 320);
  w.frames();
  EXPECT_EQ(w.touchesBehind, 1);
}

TEST(Championship, SoundOffStartsNoCrowdAndPlayNextHasNothingToStop) {
  EndingWorld w;
  w.hub.saveFile.SFX = 0;
  // The fixture built its screen while sound was on. It is cleaned before any time passes and made
  // anew, so the whole sequence runs with SFX at 0.
  w.screen->clean();
  w.screen = Ending::create(w.ui, {.char_ = "VOLKARD", .beltTotal = 1,
                                   .onMainmenuButtonPressed = [&](const std::string& a) { w.actions.push_back(a); }});
  w.root->insert(w.screen);
  // The sequence times belong to the new screen, so the starting point is taken again.
  w.start = w.now();
  w.until(9850);
  EXPECT_FALSE(w.screen->cheeringChannel());
  w.pressButton(w.screen->continueButton());
  w.until(w.now() - w.start + 550);
  // There is no channel to halt here, and the press must still report "back".
  w.pressButton(w.screen->playNextBelt());
  EXPECT_EQ(w.actions, std::vector<std::string>{"back"});
}

TEST(Championship, Screenshots) {
  EndingWorld w(2);
  auto& s = *w.screen;
  // A function and not a stored value, because cards and pages change between the shots and the
  // rules must describe the screen as it is then.
  auto rules = [&] { return screenrules::championship(s); };
  w.until(3200);
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rules()));
  w.shoot("championship_medal_phase");
  w.until(8800);  // landed at 7800; the white flash half gone
  w.shoot("championship_banner_slam");
  w.until(9850);
  w.pressButton(s.continueButton());
  // The page turn is over by now and the first card is still up, so both are in the picture.
  w.until(10700);
  ASSERT_TRUE(s.card());
  EXPECT_TRUE(testsupport::layoutFits(*w.root, rules()));
  w.shoot("championship_page2_card");
}

TEST(Championship, ShareTwiceWithinHalfASecondOpensOnePopup) {
  EndingWorld w;
  auto& s = *w.screen;
  w.hub.saveFile.charProgressData["VOLKARD"].lastOpponent = 1;
  w.until(9850);
  // Measured once while nothing covers the button, then used for all three taps.
  const auto box = s.shareButton()->normalImage()->contentBounds();
  const float x = float((box.xMin + box.xMax) / 2), y = float((box.yMin + box.yMax) / 2);
  w.tap(x, y);
  w.frame();
  // One frame after the first tap, before that press has been reported, so both are pending
  // together. The counter below shows that only one popup came of them.
  w.tap(x, y);
  for (int i = 0; i < 6; ++i) w.frame();
  ASSERT_TRUE(s.supportPopup());
  EXPECT_EQ(w.hub.alertCounters["overlay_supportyourcharacter"], 1);
  EXPECT_FALSE(s.supportPopup()->fightButton()) << "no FIGHT from the championship";
  EXPECT_EQ(s.supportPopup()->parent(), &s) << "on top of the screen";
  // Closed, it is cleaned; SHARE opens it again afterwards.
  w.until(w.now() - w.start + 400);
  auto close = s.supportPopup()->closeButton()->normalImage()->contentBounds();
  w.tap(float((close.xMin + close.xMax) / 2), float((close.yMin + close.yMax) / 2));
  w.until(w.now() - w.start + 500);
  EXPECT_FALSE(s.supportPopup());
  // The same spot must work again once the popup has gone, and a count of 2 shows that a new one
  // was opened.
  w.tap(x, y);
  for (int i = 0; i < 6; ++i) w.frame();
  ASSERT_TRUE(s.supportPopup());
  EXPECT_EQ(w.hub.alertCounters["overlay_supportyourcharacter"], 2);
}
