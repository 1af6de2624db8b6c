// The native dialogs' stand-ins: every one reports back on a later update, headless or drawn.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/clock.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "engine/system/dialogs.h"
#include "support/test_support.h"

using namespace engine;

TEST(Dialogs, AlertAnswersOnTheNextUpdate) {
  ManualClock clock;
  Dialogs d(clock);
  std::vector<std::string> got;
  auto note = [&](const AlertEvent& e) { got.push_back(e.action + " " + std::to_string(e.index)); };
  auto a = d.showAlert("Attention!", "You are no longer connected to the internet, please re-try after connecting.", {"OK"}, note);
  auto b = d.showAlert("Instagram missing", "You must have Instagram in order to share this photo", {"OK", "GET IT!"}, note);
  auto c = d.showAlert("No listener", "", {"OK"}, nullptr);
  ASSERT_EQ(d.openAlerts().size(), 3u);
  EXPECT_EQ(d.openAlerts()[1].buttons, (std::vector<std::string>{"OK", "GET IT!"}));

  EXPECT_FALSE(d.pressAlertButton(b, 0));
  EXPECT_FALSE(d.pressAlertButton(b, 3));
  EXPECT_TRUE(d.pressAlertButton(b, 2));
  EXPECT_FALSE(d.pressAlertButton(b, 1));  // closed: one answer only
  EXPECT_TRUE(d.cancelAlert(a));
  EXPECT_TRUE(d.pressAlertButton(c, 1));
  EXPECT_FALSE(d.cancelAlert(999));
  EXPECT_TRUE(got.empty());
  d.update();
  EXPECT_EQ(got, (std::vector<std::string>{"clicked 2", "cancelled 0"}));
  EXPECT_TRUE(d.openAlerts().empty());
}

TEST(Dialogs, PopupsReportBack) {
  ManualClock clock;
  Dialogs d(clock);
  std::vector<std::string> got;
  auto note = [&](const PopupEvent& e) { got.push_back(e.name + " " + e.type + " " + e.action); };

  EXPECT_TRUE(d.canShowPopup("mail"));
  EXPECT_TRUE(d.canShowPopup("social", "twitter"));
  EXPECT_TRUE(d.canShowPopup("social", "facebook"));
  EXPECT_FALSE(d.canShowPopup("social", "myspace"));
  EXPECT_FALSE(d.canShowPopup("telepathy"));
  d.setNetworkAvailable("facebook", false);
  EXPECT_FALSE(d.canShowPopup("social", "facebook"));

  d.showMailComposer({{"support@starpunch.invalid"}, "Here's a way to improve Starpunch Alley", "Tell us about it:"}, note);
  d.showRatingPopup("100000001", note);
  d.showSocialPopup("twitter", {"I won!", "/docs/finalHit.jpg", "https://starpunch.invalid/"}, note);
  d.showSocialPopup("", {"I won!", "", ""}, note);  // the share sheet
  d.showSocialPopup("facebook", {"I won!", "", ""}, note);
  d.setPopupAnswer("social", "cancelled");
  d.showSocialPopup("twitter", {"again", "", ""}, note);
  d.showStorePage({"389801252", "com.instagram.android", {"google"}}, note);
  d.showRatingPopup("100000001");  // no listener: nothing to report
  EXPECT_TRUE(got.empty());
  d.update();
  EXPECT_EQ(got, (std::vector<std::string>{"popup mail sent", "popup rateApp sent", "popup social sent", "popup social sent",
                                           "popup social failed", "popup social cancelled", "popup appStore sent"}));
  EXPECT_EQ(d.record()[0], "mail to 1 address(es), subject \"Here's a way to improve Starpunch Alley\"");
  EXPECT_EQ(d.record()[2], "social twitter with 6 byte(s) of text, a picture, a link");
  EXPECT_EQ(d.record()[3], "share sheet with 6 byte(s) of text");
  EXPECT_EQ(d.record()[6], "store page of com.instagram.android");
}

TEST(Dialogs, OpenUrlOnlyWebAndMailAddresses) {
  ManualClock clock;
  Dialogs d(clock);  // no system browser: nothing leaves the process
  struct Case { const char* url; bool ok; };
  const Case cases[] = {
      {"https://starpunch.invalid/store", true}, {"http://127.0.0.1:1/", true}, {"mailto:support@starpunch.invalid", true},
      {"file:///etc/passwd", false},             {"javascript:alert(1)", false}, {"", false},
      {"mailto:a@b\r\nBcc: c@d", false},         {"steam://run/1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(d.openURL(c.url), c.ok) << c.url;
  EXPECT_EQ(d.record().front(), "open https://starpunch.invalid");
}

TEST(Dialogs, IndicatorAndStandInScreenHeadless) {
  ManualClock clock;
  Dialogs d(clock);
  d.setActivityIndicator(true);
  EXPECT_TRUE(d.activityIndicatorVisible());
  d.setActivityIndicator(false);
  EXPECT_FALSE(d.activityIndicatorVisible());
  d.showStandInScreen("VIDEO", 3000);
  EXPECT_TRUE(d.standInScreenVisible());
  clock.advance(2999);
  d.update();
  EXPECT_TRUE(d.standInScreenVisible());
  clock.advance(1);
  d.update();
  EXPECT_FALSE(d.standInScreenVisible());
}

namespace {

// The nearly transparent touch areas of the open alert's buttons, in content coordinates.
std::vector<display::Bounds> buttonAreas(display::Stage& stage) {
  std::vector<display::Bounds> out;
  for (const auto& layer : stage.root()->children()) {
    if (layer->name != "dialogs") continue;
    for (const auto& view : std::static_pointer_cast<display::Group>(layer)->children()) {
      if (!view->isGroup() || view->name.rfind("alert", 0) != 0) continue;
      for (const auto& child : std::static_pointer_cast<display::Group>(view)->children())
        if (child->fill.a > 0.005 && child->fill.a < 0.02) out.push_back(child->contentBounds());
    }
  }
  return out;
}

}  // namespace

TEST(Dialogs, DrawnAlertAnswersATap) {
  ManualClock clock;
  display::Stage stage(display::createSurfaceRenderer(960, 640), testsupport::resources());
  input::TouchRouter touch;
  touch.setHitTester([&](float x, float y) {
    std::vector<input::TouchRouter::Target> out;
    if (auto n = display::topmostAt(stage.root(), x, y)) out.push_back(n);
    return out;
  });
  auto behind = display::Rect::create(960, 640);
  behind->x = 480;
  behind->y = 320;
  behind->setFillColor(0.3, 0.1, 0.1);
  stage.root()->insert(behind);
  int behindTouched = 0;
  touch.addListener(std::weak_ptr<void>(behind), [&](const input::TouchEvent&) { return ++behindTouched, true; });

  Dialogs d(clock);
  d.attach(stage, touch);
  std::optional<AlertEvent> got;
  d.showAlert("We want to help!", "Can you email us and tell us the issue?", {"NO", "SURE"},
              [&](const AlertEvent& e) { got = e; });
  d.setActivityIndicator(true);
  d.update();
  stage.render();
  auto dir = testsupport::freshDir();
  ASSERT_TRUE(stage.captureScreen(dir / "alert.png"));

  auto areas = buttonAreas(stage);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_LT(areas[0].xMax, areas[1].xMin);
  // A tap outside the panel is swallowed by the dimmer, not passed to the scene behind.
  for (auto phase : {input::TouchPhase::Began, input::TouchPhase::Ended}) touch.deliver({phase, 1, 20, 20});
  EXPECT_EQ(behindTouched, 0);
  float x = float((areas[1].xMin + areas[1].xMax) / 2), y = float((areas[1].yMin + areas[1].yMax) / 2);
  for (auto phase : {input::TouchPhase::Began, input::TouchPhase::Ended}) touch.deliver({phase, 1, x, y});
  d.update();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->action, "clicked");
  EXPECT_EQ(got->index, 2);
  EXPECT_TRUE(buttonAreas(stage).empty());
  d.setActivityIndicator(false);
  for (auto phase : {input::TouchPhase::Began, input::TouchPhase::Ended}) touch.deliver({phase, 1, 20, 20});
  EXPECT_EQ(behindTouched, 2);  // the scene gets its touches back
}

TEST(Dialogs, DrawnStandInScreenHoldsTouchesUntilItEnds) {
  ManualClock clock;
  display::Stage stage(display::createSurfaceRenderer(960, 640), testsupport::resources());
  input::TouchRouter touch;
  touch.setHitTester([&](float x, float y) {
    std::vector<input::TouchRouter::Target> out;
    if (auto n = display::topmostAt(stage.root(), x, y)) out.push_back(n);
    return out;
  });
  Dialogs d(clock);
  d.attach(stage, touch);
  auto behind = display::Rect::create(960, 640);  // added after attach: the screen still covers it
  behind->x = 480;
  behind->y = 320;
  stage.root()->insert(behind);
  int behindTouched = 0;
  touch.addListener(std::weak_ptr<void>(behind), [&](const input::TouchEvent&) { return ++behindTouched, true; });

  d.showStandInScreen("VIDEO", 3000);
  clock.advance(1200);
  d.update();
  stage.render();
  auto dir = testsupport::freshDir();
  ASSERT_TRUE(stage.captureScreen(dir / "video.png"));
  touch.deliver({input::TouchPhase::Began, 1, 480, 320});
  EXPECT_EQ(behindTouched, 0);
  clock.advance(1800);
  d.update();
  touch.deliver({input::TouchPhase::Began, 2, 480, 320});
  EXPECT_EQ(behindTouched, 1);
}
