// The services wired into a headless runtime and stepped by its frames.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/runtime.h"
#include "engine/audio/audio_engine.h"
#include "engine/net/http.h"
#include "engine/services/install.h"
#include "engine/services/services.h"
#include "engine/system/dialogs.h"
#include "engine/system/notifications.h"
#include "engine/system/settings.h"
#include "loopback_server.h"
#include "support/test_support.h"

using namespace engine;

namespace {
// Runs the platform services inside a headless runtime, the way a game start would. Each test
// turns launch options into a Runtime, lets installPlatformServices fill its slots, makes
// requests, and then drives the answers out with tick(). The options therefore have to be complete
// before the Runtime is built, and callbacks write into locals that are checked after the ticks.
app::LaunchOptions headless(const std::filesystem::path& docs) {
  app::LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  o.resources = testsupport::resources().string();
  return o;
}
}  // namespace

TEST(InstallServices, FillsEverySlotAndStepsThemEachFrame) {
  testsupport::LoopbackServer server;
  server.server().Get("/settings/", [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
  server.start();

  auto o = headless(testsupport::freshDir());
  // This option comes back as the launch notification, with the value under the custom key "gift";
  // no schedule file is involved.
  o.notification = "weapon1";
  app::Runtime rt(o);
  services::installPlatformServices(rt);
  ASSERT_TRUE(rt.audio && rt.http && rt.settings && rt.notifications && rt.dialogs && rt.services);
  EXPECT_FALSE(rt.audio->deviceOpen());  // headless: never a device
  EXPECT_EQ(rt.settings->get("API_URL"), "");
  ASSERT_TRUE(rt.notifications->launchNotification());
  EXPECT_EQ(rt.notifications->launchNotification()->custom.at("gift"), "weapon1");
  ASSERT_NE(rt.services->addIn, nullptr);

  std::optional<net::HttpResponse> answer;
  net::HttpRequest req;
  req.url = server.url("/settings/");
  rt.http->request(req, [&](const net::HttpResponse& r) { answer = r; });
  std::optional<AlertEvent> alert;
  auto id = rt.dialogs->showAlert("Attention!", "x", {"OK"}, [&](const AlertEvent& e) { alert = e; });
  rt.dialogs->pressAlertButton(id, 1);
  std::vector<std::string> video;
  rt.services->addIn->initSuperSonic("k", "d", [&](const services::ServiceEvent& e) { video.push_back(e.event); });
  rt.services->addIn->showSuperSonicRewardedVideo();
  // Leaves at the first tick that brings the web answer, so the 3-second video is still playing
  // when the screen is checked below. The 300 rounds keep a lost answer from hanging the test.
  for (int i = 0; i < 300 && !answer; ++i) {
    rt.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loopback answer takes real time
  }
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "{}");
  ASSERT_TRUE(alert);
  EXPECT_TRUE(rt.dialogs->standInScreenVisible());
  while (video.size() < 3 && rt.frameCount() < 1000) rt.tick();
  // The reward has to come between open and close; the comparison is exact, so an extra or
  // reordered event fails too.
  EXPECT_EQ(video, (std::vector<std::string>{"RVDidOpen", "RVAdRewarded", "RVDidClose"}));
  // The screen may outlast the last video event by one frame, hence one more tick before it must
  // be gone.
  rt.tick();
  EXPECT_FALSE(rt.dialogs->standInScreenVisible());
}

TEST(InstallServices, FlagsReachTheStandIns) {
  auto o = headless(testsupport::freshDir());
  o.noAddin = true;
  app::Runtime rt(o);
  services::installPlatformServices(rt);
  EXPECT_EQ(rt.services->addIn, nullptr);
  EXPECT_FALSE(rt.notifications->launchNotification());

  auto o2 = headless(testsupport::freshDir());
  o2.noVideo = true;
  o2.acceptGamecentre = true;
  app::Runtime rt2(o2);
  services::installPlatformServices(rt2);
  std::vector<std::string> got;
  // Keeps only the first two characters of the message: "not available" becomes "no", and the
  // player list, a JSON array of objects, becomes "[{".
  auto note = [&](const services::ServiceEvent& e) { got.push_back(e.event + ":" + e.message.substr(0, 2)); };
  rt2.services->addIn->initSuperSonic("k", "d", note);
  rt2.services->addIn->GC_init(note);
  rt2.services->addIn->showSuperSonicRewardedVideo();
  rt2.services->addIn->GC_authenticatePlayer();
  // Neither answer waits for a video to play, so ten frames are enough for both.
  for (int i = 0; i < 10; ++i) rt2.tick();
  EXPECT_EQ(got, (std::vector<std::string>{"RVAdFailed:no", "Authed:[{"}));
}
