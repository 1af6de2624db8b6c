/*
 * Drives the game's ad, push and sponsored-picture services through a hub and checks the state
 * they leave behind. The reward and push tests call the event handlers directly with a HubRig and
 * read the hub's fields and recorded calls back. The picture tests run sponsored_levels::start
 * with a real curl client against a loopback server, then compare the hub's ADS list, the files in
 * the tmp folder and the server's request log. Downloads advance as the test thread calls poll, so
 * each picture test that expects one loops with a bound before it checks the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "FW_Modules/FW_OutsideServices.h"
#include "FW_Modules/sponsored_levels.h"
#include "engine/net/http.h"
#include "engine/system/files.h"
#include "fakes.h"
#include "support/api_test_server.h"
#include "support/picture_bytes.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

TEST(RewardedVideo, EventsBecomeRewardFlags) {
  struct Step { const char* event; const char* message; };
  // steps run in order on one hub; the other members are the state expected after the last step,
  // except isVideoReward, which is set beforehand. Credits add up across steps: "25" then "100"
  // gives 125. A close event earns the free move only when isVideoReward is "move", and a FreeMove
  // reward followed by a close still gives 1, not 2. An unknown event changes no reward but is
  // still stored as the last event.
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
    // A new hub for each case keeps credits and flags from carrying over into the next one.
    HubRig rig;
    auto ssa = FW_SSA::load(rig.hub);
    // Set after load and before the first event, so the value in force when events arrive is the
    // case's own.
    rig.hub.videoRewards->isVideoReward = c.isVideoReward;
    for (const auto& s : c.steps) FW_SSA::onEvent(rig.hub, {s.event, s.message});
    const auto& f = *rig.hub.videoRewards;
    SCOPED_TRACE(c.last);
    EXPECT_EQ(f.rewardCredits, c.credits);
    EXPECT_EQ(f.rewardFreeMove, c.freeMove);
    EXPECT_EQ(f.SSAEvent, c.last);
  }
  // The analytics check gets its own hub. The whole list is compared, so load must log nothing and
  // one reward must log exactly one event.
  HubRig rig;
  FW_SSA::load(rig.hub);
  FW_SSA::onEvent(rig.hub, {"RVAdRewarded", "25"});
  EXPECT_EQ(rig.analytics->events, std::vector<std::string>{"design:Supersonic:RV:Rewarded|none"});
}

namespace {
// Stands in for the push service and records each tag as "key=value", so a test can compare the
// exact tags and their order.
struct RecordingPush : PushService {
  std::vector<std::string> tags;
  void RegisterForNotifications() override {}
  void SendTag(const std::string& k, const std::string& v) override { tags.push_back(k + "=" + v); }
};
}  // namespace

TEST(Push, FreeWeaponPushLeavesTheGiftAndTokensTagTheDevice) {
  HubRig rig;
  std::vector<std::string> alerts;
  // Flattens title, message and first button into one string for a single comparison. b.at(0)
  // throws if an alert comes without a button, which fails the test instead of reading past the
  // end.
  rig.hub.showAlert = [&](const std::string& t, const std::string& m, const std::vector<std::string>& b,
                          std::function<void(int)>) { alerts.push_back(t + "|" + m + "|" + b.at(0)); };
  // A value other than the one a free weapon push sets, so the test can tell "left alone" from
  // "overwritten": it must survive the unrelated push and turn into "weapon1" after the second.
  rig.hub.notifcationPrize = "weapon3";
  FW_GameThrive::onPush(rig.hub, "Hello", {{"other", "1"}});
  EXPECT_EQ(rig.hub.notifcationPrize, "weapon3");
  EXPECT_TRUE(alerts.empty());
  FW_GameThrive::onPush(rig.hub, "A free weapon!", {{"freeweapon", "1"}});
  EXPECT_EQ(rig.hub.notifcationPrize, "weapon1");
  EXPECT_EQ(alerts, std::vector<std::string>{"Free Stuff!|A free weapon!|OK"});

  RecordingPush push;
  // Without a token, neither the stored token nor the device tag may change; the tag is sent only
  // once a real token arrives.
  FW_GameThrive::onIds(rig.hub, push, std::nullopt);
  EXPECT_TRUE(push.tags.empty());
  EXPECT_EQ(rig.hub.pushToken, "");
  FW_GameThrive::onIds(rig.hub, push, std::string("tok"));
  EXPECT_EQ(rig.hub.pushToken, "tok");
  EXPECT_EQ(push.tags, std::vector<std::string>{"Device=android"});
}

TEST(SponsoredImages, ListAndDownloadsFromTheLoopbackServer) {
  testsupport::ApiTestServer server;
  server.setFile("img/a.png", testsupport::pngHeader(2, 2), "image/png");
  // Three records with one fault between them: the second has a folder part in its name, which
  // would land in docs instead of docs/tmp. IDs come both as numbers and as a string, and the
  // first and third share one picture file.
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
  // Planted before start and checked before the first poll, so the clearing has to happen inside
  // start itself and not when a reply arrives.
  std::ofstream(docs / "tmp" / "left_over.png") << "old";
  auto http = engine::net::makeCurlHttpClient();
  HubRig rig;
  int complete = 0;
  // The 1 is the level, which must show up as the "level" parameter of the ads request; the
  // callback counts completions, so a second call would be noticed.
  sponsored_levels::start(rig.hub, http.get(), files, server.baseUrl(), {1, [&] { ++complete; }});
  EXPECT_FALSE(fs::exists(docs / "tmp" / "left_over.png"));  // emptied at every launch
  for (int i = 0; i < 6000 && complete == 0; ++i) {  // a bound for a broken run only
    http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The record whose name has a folder part is neither downloaded nor kept.
  ASSERT_EQ(rig.hub.ADS.size(), 2u);
  EXPECT_EQ(rig.hub.ADS[0].ID, online::ApiValue(7)) << "a number stays a number";
  EXPECT_EQ(rig.hub.ADS[1].ID, online::ApiValue(9));
  EXPECT_DOUBLE_EQ(rig.hub.ADS[0].Width, 100);
  EXPECT_EQ(rig.hub.ADS[1].Group, "Background");
  EXPECT_EQ(complete, 1);
  EXPECT_TRUE(fs::exists(docs / "tmp" / "a.png"));
  EXPECT_FALSE(fs::exists(docs / "escape.png"));
  auto asked = server.requests("ads/");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].params["level"], "1");
}

namespace {
// Polls until no download is open (real time for the server's thread).
void settle(engine::net::HttpClient& http, const std::function<bool()>& done) {
  // The caller's condition ends the loop, and it is tested before each poll. After 2000 rounds of
  // 2 ms, about 4 seconds of sleep, it returns without failing, so callers must check the result
  // themselves.
  for (int i = 0; i < 2000 && !done(); ++i) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
}  // namespace

// A picture is judged by its length and its header before anything decodes it: one that is
// too long, or names more pixels than twice its record's size or the ceiling, is refused and
// its file removed.
TEST(SponsoredImages, PicturesAreHeldToTheirRecordsSizeBeforeDecoding) {
  using testsupport::jpegHeader;
  using testsupport::pngHeader;
  struct Case {
    const char* what;
    std::string bytes;
    double width, height;  // the record's
    // Whether the file is still in tmp once the downloads end. The record itself stays in ADS
    // either way.
    bool kept;
  };
  const int side = sponsored_levels::kMaxPictureSide;
  // A 120 by 60 record allows up to 240 by 120, so 241 wide or 121 high is refused: each side is
  // held to its own limit. The ceiling cases use 4000 by 4000 records, whose doubled size of 8000
  // leaves room for the ceiling to be reached. The last case names only 64 by 64 pixels, well
  // within its record, so its length alone must refuse it.
  const Case cases[] = {
      {"a PNG twice its size", pngHeader(240, 120), 120, 60, true},
      {"a PNG a pixel wider", pngHeader(241, 120), 120, 60, false},
      {"a PNG a pixel higher", pngHeader(240, 121), 120, 60, false},
      {"a JPEG twice its size", jpegHeader(240, 120), 120, 60, true},
      {"a JPEG a pixel higher", jpegHeader(240, 121), 120, 60, false},
      {"a JPEG naming its size after 100 KB of other segments", jpegHeader(9000, 9000, 100000), 100, 100, false},
      {"the 23,200-pixel PNG its record asks for", pngHeader(23200, 23200, 1 << 20), 23200, 23200, false},
      {"at the ceiling", pngHeader(uint32_t(side), uint32_t(side)), 4000, 4000, true},
      {"past the ceiling", pngHeader(uint32_t(side) + 1, 10), 4000, 4000, false},
      {"a size that is not a number", pngHeader(2, 2), std::nan(""), -5, true},
      {"no size in a JPEG", std::string("\xff\xd8\xff\xd9", 4), 100, 100, false},
      {"longer than the cap", pngHeader(64, 64, size_t(sponsored_levels::kMaxPictureBytes)), 120, 60, false},
  };
  testsupport::ApiTestServer server;
  nlohmann::json list = nlohmann::json::array();
  // Twelve cases dealt over seven areas put at most two in each, which keeps them under the
  // per-area limit; a case dropped by that limit would never be downloaded or judged.
  const std::vector<std::string> areas{"loading", "Baverly", "Housing", "Museum", "Uni Studio", "Pier", "Boxing Ring"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "c" + std::to_string(i) + ".png";
    server.setFile("img/" + name, cases[i].bytes, "image/png");
    // JSON has no NaN: nlohmann writes it out as null, so that case also covers a width that is
    // not a number on the wire.
    list.push_back({{"ID", i}, {"Area", areas[i % areas.size()]}, {"Image_Name", name},
                    {"Image_URL", server.baseUrl() + "img/" + name}, {"Width", cases[i].width},
                    {"Height", cases[i].height}, {"Group", "Game"}});
  }
  server.setAdsList(list);
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  files.ensureFolders();
  auto http = engine::net::makeCurlHttpClient();
  HubRig rig;
  sponsored_levels::start(rig.hub, http.get(), files, server.baseUrl());
  auto asked = [&] {
    size_t n = 0;
    for (size_t i = 0; i < std::size(cases); ++i) n += server.count("img/c" + std::to_string(i) + ".png");
    return n;
  };
  // Both conditions are needed. All requests may have been seen while the last bodies are still
  // arriving, and the open count alone says nothing about pictures not yet asked for.
  settle(*http, [&] { return asked() == std::size(cases) && http->openCount() == 0; });
  ASSERT_EQ(rig.hub.ADS.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const fs::path file = docs / "tmp" / ("c" + std::to_string(i) + ".png");
    EXPECT_EQ(fs::exists(file), c.kept) << c.what;
    // A refused or finished download must not leave its partial file behind.
    EXPECT_FALSE(fs::exists(file.string() + ".part")) << c.what;
    if (c.kept) {
      // An empty string means no reason to refuse, so asking again about a kept file must agree
      // with the decision made at download time.
      EXPECT_EQ(sponsored_levels::pictureRefusal(rig.hub.ADS[i], file), "") << c.what;
    }
  }
}

// Only what a screen can show is fetched: the loading screen's and the stages' records, a
// few for each, downloaded a few at a time.
TEST(SponsoredImages, OnlyAFewPicturesPerScreenAndAFewDownloadsAtOnce) {
  testsupport::ApiTestServer server;
  const std::string png = testsupport::pngHeader(8, 8);
  nlohmann::json list = nlohmann::json::array();
  std::vector<std::string> expected;
  std::map<std::string, size_t> perArea;
  for (int i = 0; i < 60; ++i) {
    const std::string area = i % 3 == 0 ? "loading" : i % 3 == 1 ? "Pier" : "Somewhere else";
    const std::string name = "p" + std::to_string(i) + ".png";
    // Each reply is held back until "pictures" is released, so downloads pile up and the limit can
    // be measured without racing the server.
    server.pushReply("img/" + name, testsupport::ApiReply::heldRaw("pictures", png));
    list.push_back({{"ID", std::to_string(i)}, {"Area", area}, {"Image_Name", name},
                    {"Image_URL", server.baseUrl() + "img/" + name}, {"Width", 10}, {"Height", 10}});
    // Sixty records give twenty per area. The counter rises after the comparison, so the first
    // kMaxPicturesPerArea of "loading" and of "Pier" are expected and none from the unknown area.
    if (area != "Somewhere else" && perArea[area]++ < sponsored_levels::kMaxPicturesPerArea) expected.push_back(name);
  }
  server.setAdsList(list);
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  files.ensureFolders();
  auto http = engine::net::makeCurlHttpClient();
  HubRig rig;
  int complete = 0;
  sponsored_levels::start(rig.hub, http.get(), files, server.baseUrl(), {1, [&] { ++complete; }});
  settle(*http, [&] { return server.holding("pictures") == sponsored_levels::kMaxDownloadsAtOnce; });
  // Extra polls once the limit is reached give the client the chance to open one more download,
  // which the next two checks would catch on the server's side and on the client's.
  for (int i = 0; i < 50; ++i) http->poll();
  EXPECT_EQ(server.holding("pictures"), sponsored_levels::kMaxDownloadsAtOnce);
  EXPECT_EQ(http->openCount(), sponsored_levels::kMaxDownloadsAtOnce);
  server.release("pictures");
  settle(*http, [&] { return complete == 1 && http->openCount() == 0; });
  EXPECT_EQ(complete, 1);
  std::vector<std::string> kept, asked;
  for (const auto& ad : rig.hub.ADS) kept.push_back(ad.Image_Name);
  for (const auto& r : server.requests())
    if (r.path.rfind("img/", 0) == 0) asked.push_back(r.path.substr(4));
  // Compared before expected is sorted below, because here the list order is part of what is
  // checked.
  EXPECT_EQ(kept, expected) << "the first few of each screen, in list order";
  std::sort(asked.begin(), asked.end());  // downloads at once arrive in any order
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(asked, expected);
  // Covers the whole run, including the downloads that start after the release, where the earlier
  // checks could not look.
  EXPECT_LE(server.mostOpenAtOnce("img/"), sponsored_levels::kMaxDownloadsAtOnce);
  for (const auto& name : expected) EXPECT_TRUE(fs::exists(docs / "tmp" / name)) << name;
}

// Image addresses come from the server: they keep the web client's rule too.
TEST(SponsoredImages, ImagesAtRefusedAddressesAreSkipped) {
  testsupport::ApiTestServer server;
  server.setFile("img/a.png", testsupport::pngHeader(2, 2), "image/png");
  server.setFile("img/b.png", testsupport::pngHeader(2, 2), "image/png");
  // Another spelling of the loopback address with the server's real port. The picture exists
  // there, so the zero request count for b.png comes from the client's refusal and not from a
  // missing file.
  const std::string otherSpelling = "http://127.1:" + std::to_string(server.port()) + "/";
  // The refused record comes first, so the test also shows that skipping it neither stops the next
  // download nor holds back the completion callback.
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
  // Read straight after start without polling: no request may even be opened.
  EXPECT_EQ(http->openCount(), 0u);
}

TEST(SponsoredImages, NoAddressNoRequest) {
  fs::path docs = testsupport::freshDir();
  engine::Files files({docs, testsupport::resources(), docs / "tmp"});
  HubRig rig;
  // A record already in the list shows that start empties ADS even when there is no address to
  // ask.
  rig.hub.ADS.push_back({});
  auto http = engine::net::makeCurlHttpClient();
  sponsored_levels::start(rig.hub, http.get(), files, "");
  EXPECT_TRUE(rig.hub.ADS.empty());
  EXPECT_EQ(http->openCount(), 0u);
}
