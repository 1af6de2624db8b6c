// The rating prompt's gate, its limit per version and both answer paths; the spinner, the
// screen cover, the overlay template and the keyboard helper.
#include <gtest/gtest.h>

#include "FW_Modules/FW_Spinner.h"
#include "alert_fixture.h"
#include "overlay_alertWithCharPose.h"
#include "overlay_alert_rate.h"
#include "overlay_template.h"
#include "utils_display.h"

namespace d = engine::display;

namespace {

// Drives the rating prompt, spinner, screen cover, overlay template and keyboard control in a
// simulated UiWorld: the tests create a widget, advance time with run, tap the stage and read back
// what changed. Popups stands in for the mail and store popups by writing each request into one
// list, which the answer-path test compares with the expected list. The callbacks it hands out
// capture its address, so it has to stay alive and in place while they can still be called.
// Simulated time moves only when a test runs it, so the lengths and order of the run calls are
// part of what is checked.
struct Popups {
  std::vector<std::string> calls;
  FeedbackPlatform platform() {
    return {[this](const std::string& to, const std::string& subject, const std::string& body) {
              calls.push_back("mail " + to + "|" + subject + "|" + body);
            },
            [this](const std::string& id) { calls.push_back("store " + id); }};
  }
};

// The topmost alert on screen, or null.
std::shared_ptr<AlertSkeleton> topAlert(UiWorld& w) {
  // Later children are drawn on top, so the walk goes backwards. It looks at direct children of
  // the root and does not descend into groups.
  const auto& kids = w.rt->stage().root()->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (auto a = std::dynamic_pointer_cast<AlertSkeleton>(*it)) return a;
  return nullptr;
}

// Waits before the tap so the alert can finish appearing, then long enough afterwards for the
// button to act and the alert to go. The button index counts from 0, and the alert needs that many
// buttons, as the index is not checked.
void press(UiWorld& w, const std::shared_ptr<AlertSkeleton>& a, size_t button) {
  w.run(400);
  pressAt(w, centreOf(*a->buttons()[button]->normalImage()));
  w.run(700);
}

const std::string kWho = "ZORBO";

}  // namespace

// Each row gives the server switch and the saved values before the call, then whether a prompt
// shows and what is saved afterwards. An unset switch counts as on. The sixth showing, starting
// from 5 earlier ones, still appears but stores the current version and sets the counter back to
// 0, which closes the gate for that version.
TEST(askForFeedback, GateAndCounter) {
  const double v = FW_Constants::VERSION;
  struct Case {
    const char* what;
    std::optional<int> ask;
    double lastRated;
    int timesAsked;
    bool shows;
    double lastRatedAfter;
    int timesAfter;
  } cases[] = {
      {"first time", 1, 0, 0, true, 0, 1},
      {"switch unset by the server", std::nullopt, 0, 2, true, 0, 3},
      {"sixth showing gives up for this version", 1, 0, 5, true, v, 0},
      {"switched off", 0, 0, 2, false, 0, 2},
      {"answered for this version", 1, v, 1, false, v, 1},
      {"answered for an older version", 1, 1.0, 0, true, 1.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    w.hub.ASKFORRATING = c.ask;
    w.hub.saveFile.lastVersionRated = c.lastRated;
    w.hub.saveFile.rateTimesAsked = c.timesAsked;
    // The empty platform is enough here, since no button is pressed and no popup is requested.
    utils::askForFeedback(w.ui, kWho, {});
    auto a = std::dynamic_pointer_cast<overlay_alertWithCharPose>(topAlert(w));
    EXPECT_EQ(bool(a), c.shows);
    EXPECT_EQ(w.hub.saveFile.lastVersionRated, c.lastRatedAfter);
    EXPECT_EQ(w.hub.saveFile.rateTimesAsked, c.timesAfter);
    // The saved values are checked above this point, so rows without a prompt still prove that
    // nothing was counted.
    if (!a) continue;
    const auto titles = utils::ratingTitles(kWho);
    bool titled = false;
    // Any one of the possible titles is accepted, so the test does not depend on which one the
    // prompt picks.
    for (const auto& t : titles) titled = titled || a->findText(t);
    EXPECT_TRUE(titled);
    // A stored version of 0 means the player has not rated before and gets the first-time
    // question. Any other stored version, such as 1.0, gets the update question.
    const std::string message = c.lastRated != 0 ? "Do you like our update?"
                                                 : "Are you enjoying ZORBO & " + std::string(FW_Constants::APPNAME) + "?";
    EXPECT_TRUE(a->findText(message)) << message;
    EXPECT_EQ(a->buttons()[0]->labelText()->text(), "NO");
    EXPECT_EQ(a->buttons()[1]->normalImage()->name, "button_iloveit.png");
  }
}

// Ten requests follow each other on one save file. The first five raise the counter to 5, the
// sixth stores the version, and requests seven to ten find the gate closed.
TEST(askForFeedback, ShowsAtMostSixTimesPerVersion) {
  UiWorld w;
  w.hub.ASKFORRATING = 1;
  int shown = 0;
  for (int i = 0; i < 10; ++i) {
    utils::askForFeedback(w.ui, kWho, {});
    if (auto a = topAlert(w)) {
      ++shown;
      // Without this the old alert would stay on the stage, and topAlert would count it again on a
      // request that showed nothing.
      a->clean();
    }
  }
  EXPECT_EQ(shown, 6);
  EXPECT_EQ(w.hub.saveFile.lastVersionRated, FW_Constants::VERSION);
}

TEST(askForFeedback, AnswerPaths) {
  struct Case {
    const char* what;
    bool apple;
    size_t first;   // button of the pose alert
    size_t second;  // button of the next alert
    const char* nextTitle;
    std::vector<std::string> popups;
    // True where the player went through to mail or the store. Declining the second alert leaves
    // the version unrated, so the prompt may return.
    bool rated;
  } cases[] = {
      {"no, then sure", false, 0, 1, "We want to help!",
       {"mail help@example.invalid|Here's a way to improve Starpunch Alley|Tell us about it:"}, true},
      {"no, then no", false, 0, 0, "We want to help!", {}, false},
      {"love it, then submit", false, 1, 1, "FEEL LIKE RATING OUR GAME", {"store 123456"}, true},
      {"love it, then no thanks", false, 1, 0, "FEEL LIKE RATING OUR GAME", {}, false},
      {"no on an Apple device", true, 0, 1, "We want to help!",
       {"mail help@example.invalid|Here's a way to improve Starpunch Alley|Tell us about it:"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w(c.apple ? "iPhone OS" : "Android");
    w.hub.ASKFORRATING = 1;
    w.hub.constants.build.SUPPORTEMAIL = "help@example.invalid";
    w.hub.constants.build.iosAppId = "123456";
    Popups popups;
    utils::askForFeedback(w.ui, kWho, popups.platform());
    auto pose = topAlert(w);
    ASSERT_TRUE(pose);
    press(w, pose, c.first);
    auto next = topAlert(w);
    ASSERT_TRUE(next);
    // Makes sure the first alert has been replaced; otherwise the second press would land on the
    // pose alert again.
    ASSERT_NE(next, pose);
    EXPECT_TRUE(next->findText(c.nextTitle));
    if (std::string(c.nextTitle) == "We want to help!")
      EXPECT_TRUE(next->findText(c.apple ? "Can you tell us the issue?" : "Can you email us and tell us the issue?"));
    else
      EXPECT_TRUE(std::dynamic_pointer_cast<overlay_alert_rate>(next));
    // The press itself runs 700 ms after the tap and the popup must not have come yet. The 500 ms
    // that follow must bring it, so changing the wait in press shifts both checks.
    press(w, next, c.second);
    EXPECT_TRUE(popups.calls.empty()) << "the system popup waits 500 ms";
    w.run(500);
    EXPECT_EQ(popups.calls, c.popups);
    EXPECT_EQ(w.hub.saveFile.lastVersionRated == FW_Constants::VERSION, c.rated);
    EXPECT_FALSE(topAlert(w));
  }
}

TEST(FW_Spinner, DimsAndSwallowsUntilCleaned) {
  UiWorld w;
  // The menu is made before the spinner so that it lies underneath and would receive the tap if
  // the spinner let it through.
  PlaceholderMenu menu(w);
  LogLines log;
  auto s = FW_Spinner::create(w.ui);
  EXPECT_DOUBLE_EQ(s->cover()->alpha, 0.5);
  EXPECT_DOUBLE_EQ(s->cover()->width(), w.hub.constants.ScreenWidth);
  w.tap(20, 20);
  w.run(500);
  EXPECT_EQ(menu.touches, 0);
  EXPECT_GT(s->wheel()->rotation, 0) << "the wheel turns";
  s->clean();
  EXPECT_TRUE(log.has("FW_Spinner: clean spinner\t\n"));
  EXPECT_EQ(s->parent(), nullptr);
  w.tap(20, 20);
  w.frames();
  // One tap reaches the menu as two touch events, hence 2 for a single tap.
  EXPECT_EQ(menu.touches, 2);
  EXPECT_DOUBLE_EQ(FW_Spinner::create(w.ui, 0.8)->cover()->alpha, 0.8);
}

TEST(screenCover, CoversBeyondTheScreenAndCallsItsHandler) {
  UiWorld w;
  PlaceholderMenu menu(w);
  int calls = 0;
  // The handler's return value of true marks the touch as taken, which is why the menu below
  // counts 0 while the handler counts 2.
  auto c = screenCover::create(w.ui, {0.3, {1, 0, 0, 1}, [&](const engine::input::TouchEvent&) {
                                        ++calls;
                                        return true;
                                      }});
  w.rt->stage().root()->insert(c);
  EXPECT_DOUBLE_EQ(c->rect()->width(), w.hub.constants.ScreenWidth + 200);
  EXPECT_DOUBLE_EQ(c->rect()->height(), w.hub.constants.ScreenHeight + 200);
  EXPECT_DOUBLE_EQ(c->rect()->alpha, 0.3);
  w.tap(20, 20);
  w.frames();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(menu.touches, 0);
  c->clean();
  EXPECT_EQ(c->parent(), nullptr);
}

// The screen starts at x 0, stops at 480 when shown and leaves to 1440 when hidden. The string
// given to hide arrives unchanged in the close callback, once the slide has run.
TEST(overlay_template, SlidesInAndOutThenCallsOnClose) {
  UiWorld w;
  std::vector<std::string> closed;
  auto o = overlay_template::create(w.ui, {"Settings", [&](const std::string& e) { closed.push_back(e); }});
  EXPECT_EQ(o->title()->text()->text(), "Settings");
  EXPECT_DOUBLE_EQ(o->rule()->height(), 2);
  EXPECT_DOUBLE_EQ(o->rule()->y, 100 + 40 + 2);
  o->show();
  EXPECT_DOUBLE_EQ(o->x, 0);
  w.run(350);
  EXPECT_DOUBLE_EQ(o->x, 480);
  EXPECT_NEAR(o->cover()->x, 0, 1e-9);
  o->hide("back");
  w.run(350);
  EXPECT_DOUBLE_EQ(o->x, 3 * 480);
  EXPECT_DOUBLE_EQ(o->cover()->x, 0) << "put back once it slid out";
  EXPECT_EQ(closed, std::vector<std::string>{"back"});
  o->clean();
  EXPECT_EQ(o->parent(), nullptr);

  LogLines log;
  // With no parameters the template uses its default title, and with no close callback it logs the
  // closing instead.
  auto d = overlay_template::create(w.ui, {});
  EXPECT_EQ(d->title()->text()->text(), "I'm the template!");
  d->hide();
  w.run(350);
  EXPECT_TRUE(log.has("overlay_template: Window Closed"));
}

TEST(viewKeyboardControl, MovesTheFormAndBack) {
  UiWorld w;
  auto form = d::Group::create();
  form->y = 0;
  w.rt->stage().root()->insert(form);
  auto field = d::Rect::create(200, 40);
  field->y = 500;
  w.rt->stage().root()->insert(field);
  auto k = viewKeyboardControl::create(w.ui, {form, {}});
  // The native field is not a child of the form, so the control has to move it separately by the
  // same distance.
  k->setNativeFields({NativeField{field->handle()}});
  struct Case {
    double fieldY, groupY;
  } cases[] = {{500, 320 - 500}, {100, 0}, {20, 64 - 20}};
  for (const auto& c : cases) {
    k->beganEdit(c.fieldY);
    w.run(250);
    EXPECT_NEAR(form->y, c.groupY, 1e-9) << c.fieldY;
    EXPECT_NEAR(field->y, 500 + c.groupY, 1e-9);
    k->endEdit();
    w.run(250);
    EXPECT_NEAR(form->y, 0, 1e-9);
    EXPECT_NEAR(field->y, 500, 1e-9);
  }
  // A touch elsewhere ends the edit and passes on.
  PlaceholderMenu menu(w);
  // The menu was added after the control, so the cover has to be raised above it to see the touch
  // first.
  k->cover()->toFront();
  int dismissed = 0;
  k->onKeyboardDismiss = [&] { ++dismissed; };
  k->beganEdit(500);
  w.run(250);
  w.tap(20, 20);
  w.run(250);
  // The tap's two events end the edit once, and both still reach the menu.
  EXPECT_EQ(dismissed, 1);
  EXPECT_NEAR(form->y, 0, 1e-9);
  EXPECT_EQ(menu.touches, 2);
  k->clean();
}
