#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "FW_Modules/FW_OutsideServices.h"
#include "FW_Modules/sponsored_levels.h"
#include "engine/net/http.h"
#include "engine/system/files.h"
#include "fakes.h"
#include "support/api_test_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

TEST(RewardedVideo, EventsBecomeRewardFlags) {
  struct Step { const char* event; const char* message; };
  struct Case { std::vector<Step> steps; std::string isVideoReward; int64_t credits; int freeMove; std::string last; };
  const Case cases[] = {
      {{{"RVAdRewarded", "25"}, {"OWRewarded", "100"}}, "", 125, 0, "OWRewarded"},
      {{{"RVDidClose", ""}}, "", 0, 0, "RVDidClose"},
      {{{"RVDidClose", ""}}, "move", 0, 1, "RVDidClose"},
      {{{"RVAdRewarded_FreeMove", ""}, {"RVDidClose", ""}}, "move", 0, 1, "RVDidClose"},
      {{{"RVAdFailed", "no fill"}}, "move", 0, 0, "RVAdFailed"},
      {{{"RVAdRewarded", "lots"}, {"OWRewarded", "-5"}}, "", 0, 0, "OWRewarded"},  // not a number: nothing
      {{{"SomethingNew", "1"}}, "", 0, 0, "SomethingNew"},
  };
  for (const auto& c : cases) {
    HubRig rig;
    auto ssa = FW_SSA::load(rig.hub);
    rig.hub.videoRewards->isVideoReward = c.isVideoReward;
    for (const auto& s : c.steps) FW_SSA::onEvent(rig.hub, {s.event, s.message});
    const auto& f = *rig.hub.videoRewards;
    SCOPED_TRACE(c.last);
    EXPECT_EQ(f.rewardCredits, c.credits);
    EXPECT_EQ(f.rewardFreeMove, c.freeMove);
    EXPECT_EQ(f.SSAEvent, c.last);
  }
  HubRig rig;
  FW_SSA::load(rig.hub);
  FW_SSA::onEvent(rig.hub, {"RVAdRewarded", "25"});
  EXPECT_EQ(rig.analytics->events, std::vector<std::string>{"design:Supersonic:RV:Rewarded|none"});
}

namespace {
struct RecordingPush : PushService {
  std::vector<std::string> tags;
  void RegisterForNotifications() override {}
  void SendTag(const std::string& k, const std::string& v) override { tags.push_back(k + "=" + v); }
};
}  // namespace

TEST(Push, FreeWeaponPushLeavesTheGiftAndTokensTagTheDevice) {
  HubRig rig;
  std::vector<std::string> alerts;
  rig.hub.showAlert = [&](const std::string& t, const std::string& m, const std::vector<std::string>& b,
                          std::function<void(int)>) { alerts.push_back(t + "|" + m + "|" + b.at(0)); };
  rig.hub.notifcationPrize = "weapon3";
  FW_GameThrive::onPush(rig.hub, "Hello", {{"other", "1"}});
  EXPECT_EQ(rig.hub.notifcationPrize, "weapon3");
  EXPECT_TRUE(alerts.empty());
  FW_GameThrive::onPush(rig.hub, "A free weapon!", {{"freeweapon", "1"}});
  EXPECT_EQ(rig.hub.notifcationPrize, "weapon1");
  EXPECT_EQ(alerts, std::vector<std::string>{"Free Stuff!|A free weapon!|OK"});

  RecordingPush push;
  FW_GameThrive::onIds(rig.hub, push, std::nullopt);
  EXPECT_TRUE(push.tags.empty());
  EXPECT_EQ(rig.hub.pushToken, "");
  FW_GameThrive::onIds(rig.hub, push, std::string("tok"));
  EXPECT_EQ(rig.hub.pushToken, "tok");
  EXPECT_EQ(push.tags, std::vector<std::string>{"Device=android"});
}

TEST(SponsoredImages, ListAndDownloadsFromTheLoopbackServer) {
  testsupport::ApiTestServer server;
  server.setFile("img/a.png", "PNGDATA", "image/png");
  server.setAdsList(nlohmann::json::array({
      {{"ID", 7}, {"Area", "loading"}, {"Image_Name", "a.png"}, {"Image_URL", server.baseUrl() + "img/a.png"},
       {"Width", 100}, {"Height", 50}, {"X", 1}, {"Y", 2}},
      {{"ID", "8"}, {"Area", "Pier"}, {"Image_Name", "../escape.png"}, {"Image_URL", server.baseUrl() + "img/a.png"},
       {"Group", "Game"}},
      {{"ID", 9}, {"Area", "Museum"}, {"Image_Name", "a.png"}, {"Image_URL", server.baseUrl() + "img/a.png"},
       {"Group", "Background"}},
  }));
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  files.ensureFolders();
  std::ofstream(docs / "tmp" / "left_over.png") << "old";
  auto http = engine::net::makeCurlHttpClient();
  HubRig rig;
  int complete = 0;
  sponsored_levels::start(rig.hub, http.get(), files, server.baseUrl(), {1, [&] { ++complete; }});
  EXPECT_FALSE(fs::exists(docs / "tmp" / "left_over.png"));  // emptied at every launch
  for (int i = 0; i < 6000 && complete == 0; ++i) {  // a bound for a broken run only
    http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(rig.hub.ADS.size(), 3u);
  EXPECT_EQ(rig.hub.ADS[0].ID, "7");
  EXPECT_EQ(rig.hub.ADS[1].ID, "8");
  EXPECT_DOUBLE_EQ(rig.hub.ADS[0].Width, 100);
  EXPECT_EQ(rig.hub.ADS[2].Group, "Background");
  EXPECT_EQ(complete, 1);
  EXPECT_TRUE(fs::exists(docs / "tmp" / "a.png"));
  EXPECT_FALSE(fs::exists(docs / "escape.png"));
  auto asked = server.requests("ads/");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].params["level"], "1");
}

// Image addresses come from the server: they keep the web client's rule too.
TEST(SponsoredImages, ImagesAtRefusedAddressesAreSkipped) {
  testsupport::ApiTestServer server;
  server.setFile("img/a.png", "PNGDATA", "image/png");
  server.setFile("img/b.png", "PNGDATA", "image/png");
  const std::string otherSpelling = "http://127.1:" + std::to_string(server.port()) + "/";
  server.setAdsList(nlohmann::json::array({
      {{"ID", 1}, {"Area", "loading"}, {"Image_Name", "b.png"}, {"Image_URL", otherSpelling + "img/b.png"}},
      {{"ID", 2}, {"Area", "loading"}, {"Image_Name", "a.png"}, {"Image_URL", server.baseUrl() + "img/a.png"}},
  }));
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  files.ensureFolders();
  auto http = engine::net::makeCurlHttpClient();
  HubRig rig;
  int complete = 0;
  sponsored_levels::start(rig.hub, http.get(), files, server.baseUrl(), {1, [&] { ++complete; }});
  for (int i = 0; i < 6000 && complete == 0; ++i) {  // a bound for a broken run only
    http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(complete, 1);
  EXPECT_TRUE(fs::exists(docs / "tmp" / "a.png"));
  EXPECT_FALSE(fs::exists(docs / "tmp" / "b.png"));
  EXPECT_EQ(server.count("img/b.png"), 0u);
  EXPECT_EQ(server.count("img/a.png"), 1u);

  // A list address the client would refuse is never asked either.
  HubRig refused;
  sponsored_levels::start(refused.hub, http.get(), files, otherSpelling);
  EXPECT_EQ(http->openCount(), 0u);
}

TEST(SponsoredImages, NoAddressNoRequest) {
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  HubRig rig;
  rig.hub.ADS.push_back({});
  auto http = engine::net::makeCurlHttpClient();
  sponsored_levels::start(rig.hub, http.get(), files, "");
  EXPECT_TRUE(rig.hub.ADS.empty());
  EXPECT_EQ(http->openCount(), 0u);
}
