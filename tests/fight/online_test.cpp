// The fight's own calls of the game's web API, against the loopback server: a new personal
// best sends its score, a player the server does not know is registered and the score sent
// once more after the registration's answer; the stage's sponsored pictures show only from
// plain names in the temporary folder, at sane sizes, and only those shown are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "FW_Modules/FW_Constants.h"
#include "engine/display/renderer.h"
#include "engine/net/replay_http.h"
#include "engine/system/files.h"
#include "fight_fixture.h"
#include "support/api_test_server.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using testsupport::ApiReply;
using testsupport::ApiTestServer;

FightWorld::Options online(const ApiTestServer& server) {
  return {.seed = 1, .apiUrl = server.baseUrl(), .apiKey = ApiTestServer::kTestKey, .platform = {}};
}

// Lets frames pass until `done`, with real time for the server's thread to answer.
bool waitFor(FightWorld& w, const std::function<bool()>& done, int limit = 600) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    w.frames();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// Real time for the loopback server with the game's clock standing still: the network is
// pumped and no frame passes, so no answer the server holds comes due meanwhile. The bound
// only ends a broken run.
bool pumpUntil(FightWorld& w, const std::function<bool()>& done) {
  for (int i = 0; i < 30000 && !done(); ++i) {
    w.rt->http->poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// The calls to `path` the game has sent, as its web client logs each one when it leaves.
size_t sentCalls(const testsupport::LogCapture& log, const std::string& path) {
  size_t n = 0;
  for (const auto& l : log.lines) n += l.find("POST ") != std::string::npos && l.find("/" + path + " ") != std::string::npos;
  return n;
}

TEST(FightOnline, AnUnknownPlayerIsRegisteredAndTheScoreSentAgainAfterItsAnswer) {
  ApiTestServer server;
  FightWorld w(online(server));
  w.hub->playerName = "Loopback Larry";
  w.hub->playerID = "player-7";
  // The registration is answered only when the test says so.
  server.pushReply("users/", ApiReply::held("registration"));
  auto& g = w.start("ZORBO", 3, fighttest::kAllTutorials, 0, "TEDDY QUILL");
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  const int64_t beforeFrame = w.now();
  w.frames();
  const int64_t frameMs = w.now() - beforeFrame;
  ASSERT_GT(frameMs, 0);
  // A win with fame: the new personal best.
  testsupport::LogCapture log;
  g.players[2]->health = 0;
  g.EndOfMatchCheck();
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400));
  // The score's answer ("Person not found") comes a headless round trip later and sends the
  // registration; the frame that sends it is where the registration's round trip starts.
  ASSERT_TRUE(w.until([&] { return sentCalls(log, "users/") == 1; }, 120));
  const int64_t registrationSent = w.now();
  ASSERT_TRUE(pumpUntil(w, [&] { return server.holding("registration") == 1; }));
  const auto first = server.requests("score/");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].json["user_id"], "player-7");
  EXPECT_EQ(first[0].json["leaderboard_id"], charProgressManager::GetLBIndex("ZORBO"));
  EXPECT_EQ(first[0].json["score"], w.career("ZORBO").GetFame());
  EXPECT_EQ(first[0].json["medals"], 1);
  const auto registration = server.requests("users/").front();
  EXPECT_EQ(registration.json["username"], "Loopback Larry");
  EXPECT_EQ(registration.json["celeb"], "ZORBO");
  // While the registration is unanswered, no second score leaves: frames up to just before
  // its answer would be due (a due answer that is held would stop the frame).
  while (w.now() + frameMs < registrationSent + engine::net::kHeadlessNetworkDelayMs) {
    w.frames();
    EXPECT_EQ(sentCalls(log, "score/"), 1u) << "the second score waits for the registration's answer";
  }
  server.release("registration");
  // The answer is due within a frame; the score it sends reaches the server a round trip later.
  ASSERT_TRUE(w.until([&] { return server.count("score/") == 2; }, 60));
  w.frames(60);
  EXPECT_EQ(server.count("score/"), 2u) << "and no third";
  EXPECT_EQ(server.count("users/"), 1u);
}

TEST(FightOnline, NoScoreForADrawNorWithoutAName) {
  struct Case {
    const char* name;
    bool draw;
  };
  for (const Case c : {Case{"", false}, Case{"Loopback Larry", true}}) {
    ApiTestServer server;
    FightWorld w(online(server));
    w.hub->playerName = c.name;
    auto& g = w.start("ZORBO", 3, fighttest::kAllTutorials);
    g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
    ASSERT_TRUE(w.toPlay());
    g.players[2]->health = 0;
    if (c.draw) g.players[1]->health = 0;
    g.EndOfMatchCheck();
    ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400));
    waitFor(w, [] { return false; }, 30);
    EXPECT_EQ(server.count("score/"), 0u) << (c.draw ? "a draw" : "no name");
  }
}

TEST(FightOnline, SponsoredPicturesFromPlainNamesOnlyAtSaneSizesAndOnlyShownOnesReported) {
  ApiTestServer server;
  FightWorld w(online(server));
  w.frames(30);  // the start-up's own fetch of the list has come and gone
  ASSERT_TRUE(w.rt->files().ensureFolders());
  const auto temp = w.rt->files().folder(engine::Folder::Temporary);
  engine::display::PixelBuffer px;
  px.width = px.height = 8;
  px.argb.assign(64, 0xffff8800u);
  ASSERT_TRUE(engine::display::savePixels(px, temp / "ad.png"));
  ASSERT_TRUE(engine::display::savePixels(px, w.docs / "outside.png"));
  // Two pixels a side: within twice the smallest size a record may give.
  engine::display::PixelBuffer tiny;
  tiny.width = tiny.height = 2;
  tiny.argb.assign(4, 0xffff8800u);
  ASSERT_TRUE(engine::display::savePixels(tiny, temp / "tiny.png"));
  const std::string stage = stageIDS()[2];  // the stage of match 3
  auto ad = [&](std::string id, std::string file, double width, double height, double x, double y, std::string group,
                std::string area = {}) {
    SponsoredImage s;
    s.ID = id;
    s.Area = area.empty() ? stage : area;
    s.Image_Name = std::move(file);
    s.Width = width;
    s.Height = height;
    s.X = x;
    s.Y = y;
    s.Group = std::move(group);
    return s;
  };
  w.hub->ADS = {
      ad("1", "ad.png", 120, 60, 100, -200, "Game"),
      ad("2", "../outside.png", 120, 60, 0, 0, "Game"),
      ad("3", "", 120, 60, 0, 0, "Game"),
      ad("4", "..", 120, 60, 0, 0, "Background"),
      ad("5", "sub/ad.png", 120, 60, 0, 0, "Game"),
      ad("6", "missing.png", 120, 60, 0, 0, "Game"),
      ad("7", "tiny.png", 1e9, -5, 1e7, -1e7, "Background"),
      ad("10", "ad.png", 3, 3, 0, 0, "Game"),  // 8 x 8 pixels: more than twice its size
      ad("8", "ad.png", 120, 60, 0, 0, "Elsewhere"),
      ad("9", "ad.png", 120, 60, 0, 0, "Game", "Another stage"),
  };
  auto& g = w.start("ZORBO", 3, fighttest::kAllTutorials);
  ASSERT_EQ(g.sponsoredPictures.size(), 2u);
  const auto& shown = g.sponsoredPictures[0];
  EXPECT_TRUE(shown->isInside(*g.floorContainer.content));
  EXPECT_DOUBLE_EQ(shown->width(), 120);
  EXPECT_DOUBLE_EQ(shown->x, 100);
  const auto& clamped = g.sponsoredPictures[1];
  EXPECT_TRUE(clamped->isInside(*g.backgroundContainer.content));
  EXPECT_DOUBLE_EQ(clamped->width(), 1456);
  EXPECT_DOUBLE_EQ(clamped->height(), 1);
  EXPECT_DOUBLE_EQ(clamped->x, 728);
  EXPECT_DOUBLE_EQ(clamped->y, -728);
  ASSERT_TRUE(waitFor(w, [&] { return server.impressions().size() >= 2; }));
  w.frames(20);
  auto reported = server.impressions();  // two requests in flight: in either order
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{"1", "7"}));
}

}  // namespace
