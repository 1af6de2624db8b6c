#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Reminders.h"
#include "FW_Modules/FW_SaveGame.h"
#include "engine/system/files.h"
#include "support/api_test_server.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

testsupport::CommandRun runGame(const fs::path& documents, const std::string& env = "", int frames = 90,
                  const std::string& extra = "") {
  std::string cmd = env + " " + testsupport::gameBinary().string() + " --headless --frames " + std::to_string(frames) +
                    " --documents " + documents.string() + " " + extra;
  return testsupport::runCommand(cmd);
}

json savedRecord(const fs::path& documents) {
  std::ifstream in(documents / "themainstate.json", std::ios::binary);
  std::string digits((std::istreambuf_iterator<char>(in)), {});
  auto text = scramble::decode(digits);
  if (!text) return nullptr;
  return json::parse(*text, nullptr, false);
}

// Runs without any web address: the settings come from no server.
const std::string kOffline = "STARPUNCH_API_URL= STARPUNCH_API_PRIVATEKEY=";

}  // namespace

TEST(HeadlessRun, ReachesTheMenuAndLeavesARecordThatTheNextRunReads) {
  fs::path docs = testsupport::freshDir();
  auto first = runGame(docs, kOffline);
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("SAVE FILE IS EXIST NOT EXIST"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("now showing scene_menu"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("applicationExit"), std::string::npos) << first.output;

  json record = savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["firstTimeUser"], 1);
  EXPECT_GT(record["unlockSSATime"].get<int64_t>(), 0);
  EXPECT_EQ(record["hideChar"], true);  // no server: the gate stays closed
  EXPECT_TRUE(record["charProgressData"].is_object());

  // The second run reads the record back (a changed value shows it is not the defaults).
  record["coins"] = 777;
  {
    std::ofstream out(docs / "themainstate.json", std::ios::binary | std::ios::trunc);
    out << scramble::encode(record.dump());
  }
  auto second = runGame(docs, kOffline);
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("SAVE FILE IS EXIST\n"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("street credits 777"), std::string::npos) << second.output;
  EXPECT_EQ(savedRecord(docs)["coins"], 777);
  EXPECT_TRUE(fs::exists(docs / "themainstate.json.bak"));
}

TEST(HeadlessRun, AppliesTheLoopbackServersSettings) {
  testsupport::ApiTestServer server;
  fs::path docs = testsupport::freshDir();
  std::string env = "STARPUNCH_API_URL=" + server.baseUrl() + " STARPUNCH_API_PRIVATEKEY=" +
                    testsupport::ApiTestServer::kTestKey;
  auto run = runGame(docs, env, 3000);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_GE(server.count("settings/"), 1u);
  // The server reports the live version 1.1: the gate opened and cleared hideChar for good.
  json record = savedRecord(docs);
  ASSERT_TRUE(record.is_object()) << run.output;
  EXPECT_EQ(record["hideChar"], false) << run.output;
  EXPECT_EQ(run.output.find(testsupport::ApiTestServer::kTestKey), std::string::npos);  // never logged
}

TEST(HeadlessRun, LaunchedByATappedReminder) {
  struct Case { const char* key; bool handedOver; };
  for (auto c : {Case{"weapon2", true}, Case{"free_everything", false}}) {
    SCOPED_TRACE(c.key);
    fs::path docs = testsupport::freshDir();
    ASSERT_EQ(runGame(docs, kOffline, 30).status, 0);  // a first run: the reminder taps a known install
    auto run = runGame(docs, kOffline, 30, std::string("--notification ") + c.key);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    std::ifstream in(docs / "analytics.jsonl");
    std::string events((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(events.find(std::string("NotificationClicked:") + c.key) != std::string::npos, c.handedOver) << events;
    // An unknown key is named, with the keys that would work.
    EXPECT_EQ(out.find(std::string("ignored a notification with the unknown gift key \"") + c.key +
                       "\" (the keys: weapon1, streetcredits, weapon2, weapon3, streetcredits2, none)") != std::string::npos,
              !c.handedOver)
        << out;
  }
  // --help lists exactly the keys the game takes.
  const fs::path dir = testsupport::freshDir();
  const std::string cmd = testsupport::gameBinary().string() + " --help > " + (dir / "help.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string help = engine::Files::read(dir / "help.txt").value_or("");
  std::string listed;
  for (const auto& k : FW_Reminders::giftKeys()) listed += (listed.empty() ? "" : ", ") + k;
  const auto last = listed.rfind(", ");
  listed.replace(last, 2, " or ");
  EXPECT_NE(help.find(listed), std::string::npos) << help;
}

TEST(HeadlessRun, TheMenuDrawsTheLastCharactersLadderOnceAndShowsItsCareer) {
  fs::path docs = testsupport::freshDir();
  const fs::path shot = docs / "menu.png";
  auto first = runGame(docs, kOffline, 90, "--seed 7 --screenshot " + shot.string());
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(fs::exists(shot));
  json record = savedRecord(docs);
  ASSERT_TRUE(record.is_object());
  const std::string who = record["lastChar"];
  const json ladder = record["charProgressData"][who]["opponentList"];
  ASSERT_EQ(ladder.size(), 12u) << record["charProgressData"][who].dump();
  EXPECT_EQ(ladder[11], "ZOV I DIVEVID");
  EXPECT_NE(first.output.find("scene_menu: " + who + "'s career: 0 medals, 0 belts, fame 0"), std::string::npos)
      << first.output;
  const std::string next = "scene_menu: next opponent " + ladder[0].get<std::string>() + ", match 1 of 12";
  EXPECT_NE(first.output.find(next), std::string::npos) << first.output;

  // Another seed would draw another ladder: the second run shows the stored one.
  auto second = runGame(docs, kOffline, 90, "--seed 8");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(savedRecord(docs)["charProgressData"][who]["opponentList"], ladder);
  EXPECT_NE(second.output.find(next), std::string::npos) << second.output;
}

#include <sys/resource.h>

// A hand-made save with list indexes far past the record's shape or numbers past their
// field's range: one run reads it into a record of the usual shape and size, in bounded
// memory, and keeps the defaults where the numbers could not be held.
TEST(HeadlessRun, HostileSaveFilesKeepTheRecordsShape) {
  std::string tenFarRows;
  for (const char* id : {"SIENNA MARLOWE", "ZORBO", "OLLIE PEMBERTON", "DESMOND RIVERTON", "TEDDY QUILL", "JEX-O",
                         "VOLKARD", "GRANT HOLLIS", "OTIS KAYE", "FELIX BARROW"})
    tenFarRows += std::string(tenFarRows.empty() ? "" : ",") + "\"" + id + "\": {\"100000\": {}}";
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const json&)> check;
  };
  const Case cases[] = {
      {"one far leaderboard row", R"({"lastLeaderboardLoaded": {"ZORBO": {"100000": {"RANK": 1}}}})",
       [](const json& r) { EXPECT_EQ(r["lastLeaderboardLoaded"]["ZORBO"].size(), 10u); }},
      {"ten far leaderboard rows", "{\"lastLeaderboardLoaded\": {" + tenFarRows + "}}",
       [](const json& r) { EXPECT_EQ(r["lastLeaderboardLoaded"]["FELIX BARROW"].size(), 10u); }},
      {"far weapon and worldwide indexes", R"({"weapondata": {"1": 3, "100000": 5}, "lastWorldwide": {"100000": {}}})",
       [](const json& r) {
         EXPECT_EQ(r["weapondata"][0], 3);
         EXPECT_EQ(r["lastWorldwide"].size(), 19u);
       }},
      {"numbers past their range", R"({"coins": 1e300, "rateTimesAsked": 4294967297, "lastChar": "VOLKARD"})",
       [](const json& r) {
         EXPECT_EQ(r["coins"], FW_Constants::coins);
         EXPECT_EQ(r["rateTimesAsked"], 0);
         EXPECT_EQ(r["lastChar"], "VOLKARD");
       }},
      {"a coin count one past the largest", R"({"coins": 9223372036854775808})",
       [](const json& r) { EXPECT_EQ(r["coins"], FW_Constants::coins); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path docs = testsupport::freshDir();
    fs::create_directories(docs);
    std::ofstream(docs / "themainstate.json", std::ios::binary) << scramble::encode(c.text);
    auto run = runGame(docs, kOffline, 3);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_LT(fs::file_size(docs / "themainstate.json"), 400000u) << "the save grew";
    json record = savedRecord(docs);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["weapondata"].size(), 66u);
    c.check(record);
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 600 * 1024) << "kB at most in one run";
}

// The server's switches are read at their full width: Twitter "on" as 4294967297 is no value,
// so the menu the player sees keeps sharing off.
TEST(HeadlessRun, ServerSwitchesPastAnIntStayOff) {
  testsupport::ApiTestServer server;
  json settings = testsupport::ApiTestServer::defaultSettings();
  settings["APP:TW_ON"]["action_int"] = 4294967297LL;
  settings["APP:ASKFORRATING"]["action_int"] = "8589934593";
  server.setSettings(settings);
  fs::path docs = testsupport::freshDir();
  std::string env = "STARPUNCH_API_URL=" + server.baseUrl() + " STARPUNCH_API_PRIVATEKEY=" +
                    testsupport::ApiTestServer::kTestKey;
  auto run = runGame(docs, env, 3000);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_GE(server.count("settings/"), 1u);
  EXPECT_NE(run.output.find("setting APP:TW_ON is out of range"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("live version 1.1, features shown, server characters shown, sharing off"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("sharing on"), std::string::npos) << run.output;
}

// An address the web client refuses (plain http off this machine's three names) is refused
// by every caller: neither the settings nor the sponsored images are asked for. 127.1 is
// this machine too, so a request sent despite the rule would reach the loopback server.
TEST(HeadlessRun, RefusedWebAddressSendsNothing) {
  testsupport::ApiTestServer server;
  fs::path docs = testsupport::freshDir();
  std::string env = "STARPUNCH_API_URL=http://127.1:" + std::to_string(server.port()) +
                    "/ STARPUNCH_API_PRIVATEKEY=" + testsupport::ApiTestServer::kTestKey;
  auto run = runGame(docs, env, 300);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("web API address refused"), std::string::npos) << run.output;
  EXPECT_EQ(server.count("ads/"), 0u) << run.output;
  EXPECT_EQ(server.count("settings/"), 0u) << run.output;
  EXPECT_TRUE(server.requests().empty());
}

#include <sys/stat.h>

// Every file a run leaves in the documents folder is the player's alone, the analytics log
// (which repeats the user id) included, also when an older build left it readable to all.
TEST(HeadlessRun, DocumentsFilesAreOwnerOnly) {
  fs::path docs = testsupport::freshDir();
  fs::create_directories(docs);
  std::ofstream(docs / "analytics.jsonl") << "{\"category\": \"older\"}\n";
  fs::permissions(docs / "analytics.jsonl", fs::perms(0644));
  auto run = runGame(docs, kOffline, 3);
  ASSERT_EQ(run.status, 0) << run.output;
  std::string log = engine::Files::read(docs / "analytics.jsonl").value_or("");
  EXPECT_EQ(log.rfind("{\"category\": \"older\"}\n", 0), 0u) << "appended to, not replaced";
  EXPECT_NE(log.find("\"user_id\""), std::string::npos) << log;
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(docs)) {
    if (!e.is_regular_file()) continue;
    ++files;
    struct stat st {};
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << e.path().filename() << " mode " << std::oct << (st.st_mode & 0777);
  }
  EXPECT_GE(files, 3u);
}

// Headless frames never wait for the network, yet each answer comes a fixed virtual time
// after its request: one script with one seed gives the same frames and the same saved file
// against the same server, however quickly that server answers this time.
TEST(HeadlessRun, RunsAgainstAServerReplayExactly) {
  const fs::path dir = testsupport::freshDir();
  std::ofstream(dir / "script.input") << "300 key J\n+500 tap 480 320\n";
  for (int frames : {150, 300}) {
    SCOPED_TRACE(frames);
    std::vector<std::string> saves, shots;
    for (int run = 0; run < 3; ++run) {
      // Every run meets the server as new: the players an earlier run registered, and their
      // call numbers, would answer this one differently.
      testsupport::ApiTestServer server;
      const std::string env = "STARPUNCH_API_URL=" + server.baseUrl() + " STARPUNCH_API_PRIVATEKEY=" +
                              testsupport::ApiTestServer::kTestKey;
      // The last run's server takes its time over the settings, in real time.
      if (run == 2) server.pushReply("settings/", testsupport::ApiReply::slow(400, testsupport::ApiTestServer::defaultSettings()));
      const fs::path docs = dir / (std::to_string(frames) + "_" + std::to_string(run));
      const fs::path shot = docs.string() + ".png";
      auto r = runGame(docs, env, frames, "--seed 4 --input " + (dir / "script.input").string() +
                                                   " --screenshot " + shot.string());
      ASSERT_EQ(r.status, 0) << r.output;
      EXPECT_NE(r.output.find("live version 1.1"), std::string::npos) << "the settings answer was applied\n" << r.output;
      saves.push_back(engine::Files::read(docs / "themainstate.json").value_or("no save"));
      shots.push_back(engine::Files::read(shot).value_or("no picture"));
    }
    for (int run = 1; run < 3; ++run) {
      EXPECT_TRUE(saves[size_t(run)] == saves[0]) << "run " << run << " saved another record";
      EXPECT_TRUE(shots[size_t(run)] == shots[0]) << "run " << run << " ended on another frame";
    }
  }
}
