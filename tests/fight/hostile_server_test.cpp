// A hostile web API on the loopback, under an open-file limit of 256: its ads list names
// 1,100 pictures whose downloads it holds unanswered, one picture whose header names 23,200 x
// 23,200 pixels and one download without end. The fight still plays on its own pictures, no
// cut or refused file is left, and the record still saves; once the server lets its held
// answers go, the pictures come in a few at a time and only those a screen can show.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/sponsored_levels.h"
#include "engine/display/image.h"
#include "engine/display/renderer.h"
#include "engine/system/files.h"
#include "fight_fixture.h"
#include "support/api_test_server.h"
#include "support/picture_bytes.h"

namespace fs = std::filesystem;

namespace {

using namespace FW_Constants;
using fighttest::FightWorld;
using testsupport::ApiReply;
using testsupport::ApiTestServer;

// This process's open-file limit, lowered for one test's length.
class OpenFileLimit {
 public:
  explicit OpenFileLimit(rlim_t n) {
    getrlimit(RLIMIT_NOFILE, &before_);
    rlimit lowered = before_;
    lowered.rlim_cur = std::min(n, before_.rlim_max);
    ok_ = setrlimit(RLIMIT_NOFILE, &lowered) == 0;
  }
  ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &before_); }
  bool ok() const { return ok_; }

 private:
  rlimit before_{};
  bool ok_ = false;
};

std::string smallPng() {
  engine::display::PixelBuffer px;
  px.width = px.height = 8;
  px.argb.assign(64, 0xff3366ccu);
  return engine::display::encodePixels(px, engine::display::PictureFormat::Png).value_or("");
}

std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] != '.') out.insert(e.path().filename().string());  // not the folder's marker
  return out;
}

TEST(HostileServer, HeldDownloadsAHugePictureAndAnEndlessOneLeaveTheFightAndTheRecordWhole) {
  OpenFileLimit limit(256);
  ASSERT_TRUE(limit.ok());
  ApiTestServer server;
  const std::string stage = stageIDS()[0];  // the stage of match 1
  const std::string picture = smallPng();
  ASSERT_FALSE(picture.empty());
  server.setFile("img/giant.png", testsupport::pngHeader(23200, 23200, 1 << 20), "image/png");
  server.setFile("img/ok.png", picture, "image/png");
  server.pushReply("img/endless.png", ApiReply::endlessAfter(testsupport::pngHeader(64, 32)));
  auto record = [&](int id, const std::string& area, const std::string& name, const std::string& group) {
    return nlohmann::json{{"ID", id},     {"Area", area},  {"Image_Name", name}, {"Image_URL", server.baseUrl() + "img/" + name},
                          {"Width", 120}, {"Height", 60},  {"X", 0},            {"Y", 0},
                          {"Group", group}};
  };
  nlohmann::json list = nlohmann::json::array({record(1, stage, "giant.png", "Game"), record(2, "loading", "endless.png", ""),
                                               record(3, stage, "ok.png", "Game")});
  std::vector<std::string> areas{"loading", "Nowhere"};
  for (const auto& s : stageIDS())
    if (s != RANDOM_STAGE && std::find(areas.begin(), areas.end(), s) == areas.end()) areas.push_back(s);
  // The first of each area's held pictures come first in the list, as the client takes them.
  std::map<std::string, size_t> perArea{{stage, 2}, {"loading", 1}};
  std::set<std::string> taken{"ok.png"};
  for (int i = 0; i < 1100; ++i) {
    const std::string area = areas[size_t(i) % areas.size()];
    const std::string name = "h" + std::to_string(i) + ".png";
    list.push_back(record(100 + i, area, name, "Background"));
    server.pushReply("img/" + name, ApiReply::heldRaw("pictures", picture));
    if (area != "Nowhere" && perArea[area]++ < sponsored_levels::kMaxPicturesPerArea) taken.insert(name);
  }
  server.setAdsList(list);
  testsupport::LogCapture log;

  auto http = std::shared_ptr<engine::net::HttpClient>(engine::net::makeCurlHttpClient());
  FightWorld w({.seed = 1, .apiUrl = server.baseUrl(), .apiKey = ApiTestServer::kTestKey, .platform = {}}, http);
  // Real time for the server's thread; the frames go on meanwhile.
  auto waitFor = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      w.frames();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  ASSERT_TRUE(waitFor([&] {
    return server.count("img/giant.png") == 1 && server.count("img/ok.png") == 1 && server.count("img/endless.png") == 1 &&
           server.holding("pictures") == sponsored_levels::kMaxDownloadsAtOnce;
  })) << "held now: " << server.holding("pictures");
  const fs::path temp = w.rt->files().folder(engine::Folder::Temporary);
  EXPECT_EQ(namesIn(temp), std::set<std::string>{"ok.png"}) << "neither the refused nor the cut picture is left";
  EXPECT_TRUE(fighttest::logged(log, "sponsored image 1 refused: its picture of 23200 x 23200 pixels"));

  // The fight, on its own pictures and the one sponsored picture that passed.
  auto& g = w.start("ZORBO", 1, fighttest::kAllTutorials, 0, "TEDDY QUILL");
  g.commandSources = {nullptr, fighttest::stand(), fighttest::stand()};
  ASSERT_TRUE(w.toPlay());
  for (const auto& node : {g.streetPicture, g.backgroundPicture}) {
    auto image = std::dynamic_pointer_cast<engine::display::Image>(node);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->missing()) << "the stage's own pictures load";
  }
  ASSERT_EQ(g.sponsoredPictures.size(), 1u);
  EXPECT_FALSE(std::dynamic_pointer_cast<engine::display::Image>(g.sponsoredPictures[0])->missing());
  w.frames(60);
  w.rt->screenshot((testsupport::pictureDir() / "hostile_server_fight.png").string());
  g.players[2]->health = 0;
  g.EndOfMatchCheck();
  ASSERT_TRUE(w.until([&] { return g.gameState == GAME_STATE_SUMMARY; }, 400));
  w.rt->screenshot((testsupport::pictureDir() / "hostile_server_results.png").string());
  EXPECT_TRUE(w.hub->saveGame());
  const auto saved = fighttest::savedRecord(w.docs);
  ASSERT_TRUE(saved.is_object()) << "the record saves";
  EXPECT_EQ(saved["charProgressData"]["ZORBO"]["lastOpponent"], 2);
  EXPECT_EQ(saved["charProgressData"]["ZORBO"]["winTotal"], 1);

  // The held answers go: the rest of what was taken comes in, a few at a time.
  server.release("pictures");
  auto heldAsked = [&] {
    size_t n = 0;
    for (const auto& r : server.requests())
      if (r.path.rfind("img/h", 0) == 0) ++n;
    return n;
  };
  ASSERT_TRUE(waitFor([&] { return heldAsked() == taken.size() - 1 && http->openCount() == 0; }))
      << heldAsked() << " of " << taken.size() - 1 << "; open " << http->openCount();
  w.frames(30);
  EXPECT_EQ(heldAsked(), taken.size() - 1) << "only the pictures of the screens, a few for each";
  EXPECT_LE(server.mostOpenAtOnce("img/"), sponsored_levels::kMaxDownloadsAtOnce);
  EXPECT_EQ(namesIn(temp), taken);
}

}  // namespace
