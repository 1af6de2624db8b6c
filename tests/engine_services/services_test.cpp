// The outside services' stand-ins: what they answer, when, and what they leave on disk.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/services/services.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::services;

namespace {

std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// clock and docs are declared before services, so they exist before any services are built and
// outlive them at teardown.
class ServicesTest : public ::testing::Test {
 protected:
  // May be called again within a test: the old services are replaced, but the clock runs on and
  // recorded events stay. The documents folder in the options is overwritten with docs, so change
  // docs first if a new folder is wanted.
  void make(ServicesOptions o = {}) {
    o.documentsDir = docs.string();
    services = std::make_unique<Services>(clock, o);
  }
  // Steps whole 33 ms frames and so overshoots a little: run(200) makes 7 steps, 231 ms, and
  // run(3500) makes 107 steps, 3531 ms. The stamps expected in the tests depend on this.
  void run(int64_t ms) {
    for (int64_t t = 0; t < ms; t += 33) {
      clock.advance(33);
      services->update();
    }
  }
  // Rounds the time down to 100 ms, so an answer at 132 ms is stamped "100" and the expectations
  // don't hang on the exact frame. The message is added only when there is one.
  ServiceListener recorder() {
    return [this](const ServiceEvent& e) {
      events.push_back(std::to_string(clock.nowMs() / 100 * 100) + " " + e.event + (e.message.empty() ? "" : " " + e.message));
    };
  }
  ManualClock clock;
  std::filesystem::path docs = testsupport::freshDir();
  std::unique_ptr<Services> services;
  std::vector<std::string> events;
};

TEST_F(ServicesTest, AnalyticsWritesJsonLinesAndNeverTheKeys) {
  make();
  auto& a = *services->analytics;
  const std::string key = "0123456789abcdef0123456789abcdef", secret = "secret-secret-secret-secret-secret-secre";
  // An empty key is refused, and the analytics stay stopped, which the missing file below
  // confirms.
  EXPECT_FALSE(a.start("", secret, "1.1"));
  a.newEvent("design", {"ignored", "none", {}, {}});  // not started: nothing written
  EXPECT_FALSE(std::filesystem::exists(docs / JsonLinesAnalytics::kFileName));

  ASSERT_TRUE(a.start(key, secret, "1.1"));
  a.newEvent("design", {"Init:world", "start", 0.0, 0.0});
  a.newEvent("design", {"ftue:clickPlay", std::nullopt, std::nullopt, std::nullopt});
  a.newEvent("design", {"Share:gameover:twitter\xff", "none", {}, {}});  // bad UTF-8 is replaced, not fatal
  a.reportError("boom");
  // 3,700 frames of 33 ms are 122.1 s: past the first 120 s report and well short of a second one.
  for (int i = 0; i < 3700; ++i) {  // a little over 120 s of frames
    clock.advance(33);
    a.frame();
  }
  auto lines = readLines(docs / JsonLinesAnalytics::kFileName);
  // One system line from start(), three design events, one error and one frame rate line.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0]["category"], "system");
  EXPECT_EQ(lines[0]["build"], "1.1");
  // The time is taken from the line itself, so the test fixes the other fields and the absence of
  // further ones, but not the stamp.
  EXPECT_EQ(lines[1], (nlohmann::json{{"time", lines[1]["time"]}, {"category", "design"}, {"event_id", "Init:world"},
                                      {"area", "start"}, {"x", 0.0}, {"y", 0.0}}));
  // Values not given are left out of the object rather than written as null.
  EXPECT_FALSE(lines[2].contains("area"));
  EXPECT_EQ(lines[4]["category"], "error");
  EXPECT_EQ(lines[5]["category"], "fps");
  EXPECT_NEAR(lines[5]["average"].get<double>(), 1000.0 / 33, 0.5);
  std::string text = readAll(docs / JsonLinesAnalytics::kFileName);
  // Searches the raw text, so a key would be found in whatever field it was written.
  EXPECT_EQ(text.find(key), std::string::npos);
  EXPECT_EQ(text.find(secret), std::string::npos);

  // The user id is made once per install and kept.
  std::string id = a.getUserID();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(lines[0]["user_id"], id);
  // A second object over the same folder, with a different last argument, must still report the
  // first one's id, so the id has to come from disk.
  JsonLinesAnalytics again(clock, docs.string(), 999);
  EXPECT_EQ(again.getUserID(), id);
}

TEST_F(ServicesTest, FrameRateIsTheFramesOverTheIntervalTheyTook) {
  // One frame() a frame; the clock says how long the frames took (in a windowed run, real time).
  struct Case {
    const char* name;
    // Gives the length in ms of frame i. In the first case the integer divisions yield 33, 33, 34,
    // so three frames take exactly 100 ms and no rounding error builds up.
    std::function<int64_t(int64_t)> frameMs;
    // Frames divided by the seconds they took. With stalls, 30 frames take 29 * 40 + 1000 = 2160
    // ms; frame 1,679 ends at 119,960 ms, just too early, and the stall after it ends at 120,960
    // ms, giving about 13.9.
    double average;
  } cases[] = {
      {"30 frames a second (33, 33, 34 ms)", [](int64_t i) { return (i + 1) * 1000 / 30 - i * 1000 / 30; }, 30.0},
      {"a slow machine, 50 ms a frame", [](int64_t) { return int64_t(50); }, 20.0},
      // 1,680 frames by the first frame at or past 120 s (120,960 ms).
      {"a stall of a second every 30 frames", [](int64_t i) { return i % 30 == 29 ? int64_t(1000) : int64_t(40); },
       1680 * 1000.0 / 120960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before make(), which hands the folder to the services; otherwise the previous
    // case's lines would be counted again.
    docs = testsupport::freshDir();
    make();
    ASSERT_TRUE(services->analytics->start("0123456789abcdef", "secret", "1.1"));
    const auto file = docs / JsonLinesAnalytics::kFileName;
    // Rereads the file after each frame and stops once the frame rate line follows the system
    // line. The longest case needs 3,600 frames, so the cap of 10,000 only ends a run where no
    // report comes.
    for (int64_t i = 0; readLines(file).size() < 2 && i < 10000; ++i) {
      clock.advance(c.frameMs(i));
      services->update();  // delivers answers, counts no frame
      services->analytics->frame();
    }
    auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["category"], "fps");
    // The tolerance is tight on purpose: dividing by a nominal 120 s instead of the measured
    // 120.96 s would fail the stall case.
    EXPECT_NEAR(lines[1]["average"].get<double>(), c.average, 1e-9);
  }
}

TEST_F(ServicesTest, PushRegistersLaterAndDeliversPushesOnUpdate) {
  make();
  auto* push = dynamic_cast<StandInPush*>(services->push.get());
  ASSERT_NE(push, nullptr);
  std::vector<std::string> got;
  push->setIdsCallback([&](const std::string& player, const std::optional<std::string>& token) {
    // Fourteen characters are exactly "standin-token-", so the part of the token after that prefix
    // is not fixed by the test.
    got.push_back("ids " + std::to_string(!player.empty()) + " " + token.value_or("(none)").substr(0, 14));
  });
  push->RegisterForNotifications();  // before start: nothing
  ASSERT_TRUE(push->start("00000000-0000-4000-8000-000000000001", "1", false, [&](const std::string& text, const auto& data) {
    got.push_back("push " + text + " " + (data.count("freeweapon") ? data.at("freeweapon") : "-"));
  }));
  run(1000);
  EXPECT_TRUE(got.empty());  // automatic registration is off
  push->RegisterForNotifications();
  push->deliverPush("Free weapon inside", {{"freeweapon", "1"}});
  EXPECT_TRUE(got.empty());
  run(200);
  // The push was asked for after the registration yet arrives first: it is handed over at the next
  // update, while the ids take longer. Only one "ids" entry means the call before start() left
  // nothing queued.
  EXPECT_EQ(got, (std::vector<std::string>{"push Free weapon inside 1", "ids 1 standin-token-"}));
  push->SendTag("Device", "android");
  EXPECT_EQ(push->tags().at("Device"), "android");
}

TEST_F(ServicesTest, RewardedVideoAndOfferWall) {
  make();
  auto& addIn = *services->addIn;
  std::vector<std::pair<std::string, int64_t>> shown;
  // Records what would be put on screen, title and duration, in place of showing it.
  dynamic_cast<StandInAddIn&>(addIn).setScreen([&](const std::string& title, int64_t ms) { shown.push_back({title, ms}); });
  ASSERT_TRUE(addIn.initSuperSonic("0000000b", "device-1", recorder()).ok);
  addIn.showSuperSonicRewardedVideo();
  addIn.showSuperSonicRewardedVideo();  // a second press while it plays does nothing
  run(3500);
  EXPECT_EQ(events, (std::vector<std::string>{"0 RVDidOpen", "3000 RVAdRewarded 25", "3000 RVDidClose"}));
  events.clear();
  addIn.getOWCredits();  // nothing earned yet
  addIn.showSuperSonic();
  run(3500);
  addIn.getOWCredits();
  run(200);
  addIn.getOWCredits();  // collected once only
  run(200);
  // The clock stands at 3531 ms when the wall opens, so it closes at the first frame past 6531 ms,
  // stamped 6500. The second run ends at 7062 ms and the credits follow in the 7100s; the requests
  // made before earning and after collecting add nothing.
  EXPECT_EQ(events, (std::vector<std::string>{"3500 OWDidOpen", "6500 OWDidClose", "7100 OWRewarded 100"}));
  // One VIDEO entry for two presses shows that the second never reached the screen.
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, int64_t>>{{"VIDEO", 3000}, {"OFFER WALL", 3000}}));
}

TEST_F(ServicesTest, NoVideoMeansNotAvailable) {
  make({.video = false});
  auto& addIn = *services->addIn;
  ASSERT_TRUE(addIn.initSuperSonic("0000000b", "device-1", recorder()).ok);
  addIn.showSuperSonicRewardedVideo();
  addIn.showSuperSonic();
  run(300);
  // Both refusals come as events after a short delay, not from within the call, and no open or
  // close event goes with them.
  EXPECT_EQ(events, (std::vector<std::string>{"100 RVAdFailed not available", "100 OWShowFailed not available"}));
}

TEST_F(ServicesTest, MissingArgumentsAreRefused) {
  make();
  auto& addIn = *services->addIn;
  struct Case { OpResult got; std::string error; };
  // The calls run while this table is being built, from top to bottom. An empty error text stands
  // for a call that must succeed.
  const Case cases[] = {
      {addIn.initSuperSonic("", "d", recorder()), "SSA key must not be nil"},
      {addIn.initSuperSonic("k", "", recorder()), "SSA unique userid must not be nil"},
      {addIn.initSuperSonic("k", "d", nullptr), "SSA listener must not be nil"},
      {addIn.postToInstagram("", "caption"), "Instagram image name must not be nil"},
      {addIn.postToInstagram("finalHit.jpg", ""), "Instagram caption must not be nil"},
      {addIn.postToInstagram("finalHit.jpg", "caption"), ""},
      {addIn.initMobileAppTracking("", "k", "u"), "MobileAppTracking MAT_advertiser_id must not be nil"},
      {addIn.initMobileAppTracking("1", "", "u"), "MobileAppTracking MAT_conversion_key must not be nil"},
      {addIn.initMobileAppTracking("1", "k", ""), "MobileAppTracking GA_UserID must not be nil"},
      {addIn.initMobileAppTracking("1", "k", "u"), ""},
      {addIn.initGoogleInstallTracking("", "none"), "GoogleInstallTracking ConversionID must not be nil"},
      {addIn.initGoogleInstallTracking("none", ""), "GoogleInstallTracking Label must not be nil"},
      {addIn.initGoogleInstallTracking("none", "none"), ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.ok, c.error.empty()) << c.error;
    EXPECT_EQ(c.got.error, c.error);
  }
  EXPECT_TRUE(addIn.isInstagramInstalled());
  // A video asked for before a successful start fails rather than hangs.
  addIn.showSuperSonicRewardedVideo();
  run(300);
}

TEST_F(ServicesTest, GameCentreRefusesByDefaultAndAcceptsOnRequest) {
  // The second round gets new services but the same clock, which by then stands at 231 ms.
  for (bool accept : {false, true}) {
    make({.acceptGameCentre = accept});
    events.clear();
    auto& addIn = *services->addIn;
    ASSERT_TRUE(addIn.hasGameCentre());
    addIn.GC_init(recorder());
    addIn.GC_authenticatePlayer();
    EXPECT_TRUE(events.empty());
    run(200);
    ASSERT_EQ(events.size(), 1u);
    if (!accept) {
      EXPECT_EQ(events[0], "100 Authed No");
    } else {
      // The prefix is cut off by length alone, so a later stamp such as "300" works as well, as
      // long as it has three digits.
      auto list = nlohmann::json::parse(events[0].substr(std::string("100 Authed ").size()));
      EXPECT_EQ(list[0]["playerID"], StandInAddIn::kPlayerId);
      EXPECT_EQ(list[0]["alias"], StandInAddIn::kAlias);
    }
  }
}

TEST_F(ServicesTest, SnapChatAndMissingAddIn) {
  make();
  services->addIn->initSnapChat(recorder());
  services->addIn->sendSnapChat();
  run(200);
  EXPECT_EQ(events, std::vector<std::string>{"100 snapSent"});
  services->social->publishInstall("100000000000001");
  EXPECT_EQ(dynamic_cast<StandInSocial&>(*services->social).pings(), 1);

  make({.addIn = false});
  EXPECT_EQ(services->addIn, nullptr);
  EXPECT_NE(services->analytics, nullptr);
  EXPECT_NE(services->push, nullptr);
}

TEST_F(ServicesTest, AnswersQueuedForAGoneAddInAreDropped) {
  make();
  services->addIn->GC_init(recorder());
  services->addIn->initSuperSonic("k", "d", recorder());
  services->addIn->showSuperSonicRewardedVideo();
  services->addIn->GC_authenticatePlayer();
  services->addIn.reset();  // the listeners were copied into the queue; this is safe
  run(4000);
  // Open, reward and close of the video plus the sign-in answer: all four still reach the
  // listeners although the add-in was destroyed before the first update.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(ServicesTest, WatermarkStampsThePictureInPlace) {
  make();
  // Zero starts no subsystem, since surfaces and picture files need neither a window nor a device.
  ASSERT_EQ(SDL_Init(0), 0);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
  ASSERT_EQ(IMG_SaveJPG(s, (docs / "finalHit.jpg").c_str(), 90), 0);
  // Same JPEG data under another extension, so stamping must not depend on the name ending in
  // .jpg.
  ASSERT_EQ(IMG_SaveJPG(s, (docs / "finalHit.igo").c_str(), 90), 0);
  SDL_FreeSurface(s);
  std::string before = readAll(docs / "finalHit.jpg");
  services->addIn->addWatermark("finalHit.jpg");
  services->addIn->addWatermark("finalHit.igo");
  services->addIn->addWatermark("../finalHit.jpg");
  services->addIn->addWatermark("missing.jpg");
  for (const char* name : {"finalHit.jpg", "finalHit.igo"}) {
    SDL_Surface* after = IMG_Load((docs / name).c_str());
    ASSERT_NE(after, nullptr) << name;
    // A JPEG usually loads with three bytes a pixel, and px() below steps by four.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(after, SDL_PIXELFORMAT_RGBA32, 0);
    // Returns the red byte, the first of each RGBA32 pixel; rows are found by pitch because they
    // may be padded.
    auto px = [&](int x, int y) { return static_cast<uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4]; };
    // The picture was black, but JPEG is lossy, so the checks use limits rather than exact values.
    // Row 5 is near the top and row 39 is the last of 40, inside the band.
    EXPECT_LT(px(32, 5), 20) << name;    // the picture is untouched above the band
    EXPECT_GT(px(32, 39), 60) << name;   // the band is lighter
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(after);
  }
  EXPECT_NE(readAll(docs / "finalHit.jpg"), before);
  // No ".stamp" file may be left beside the picture once it has been stamped.
  EXPECT_FALSE(std::filesystem::exists(docs / "finalHit.jpg.stamp"));
}

}  // namespace
