/*
 * Runs the web API client against a local test server and compares both ends of each exchange: the
 * request as the server recorded it and the answer as the caller heard it. A test seeds players or
 * queues scripted replies, makes its calls, pumps with settle or runUntil until the answers are
 * in, and only then reads them. Signed calls draw their numbers from one saved counter, visible in
 * savedCallCount and in the call_cnt of the request. The alerts and indicator lists collect what
 * the player would have been shown, so a test can also prove that nothing was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api_fixture.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/system/dialogs.h"
#include "FW_Modules/FW_Globals.h"
#include "online/api_answers.h"
#include "online/api_wiring.h"
#include "support/test_support.h"

using namespace online;
using testsupport::ApiReply;
using testsupport::ApiTestServer;
using ApiCall = testsupport::ApiFixture;

namespace {

using Endpoint = ApiCallId (api_connection::*)(ApiCallParams);

// The smallest registration the tests send. Callers change or add keys on the returned map before
// sending it, such as celeb, new_user_id or new_username.
ApiPayload registration(const std::string& user) {
  return {{"user_id", user}, {"push_token", ""}, {"username", "Brave Red Fox"}, {"email", ""}, {"phone", ""},
          {"celeb", "none"}};
}

// A score for board 3, so a test that reads it back must ask for leaderboard_id 3. The server
// refuses it with "Person not found" unless the user was added or registered first.
ApiPayload scoreOf(const std::string& user, int64_t score) {
  return {{"user_id", user}, {"leaderboard_id", 3}, {"score", score}, {"belts", 1}, {"medals", 14}};
}

}  // namespace

// Every endpoint's request as the server receives it: method, address, header, body and
// signature, and whether the activity indicator showed.
TEST_F(ApiCall, EachEndpointSendsItsRequest) {
  server.addPlayer("linux3f2a", "Brave Red Fox");
  // Signing and the indicator are independent of each other: add_new_score is signed but shows no
  // indicator, while adimpression shows it and goes out unsigned.
  struct Case {
    const char* name;
    Endpoint endpoint;
    ApiPayload payload;
    std::string method, path;
    bool isSigned, indicator;
  } cases[] = {
      {"users", &api_connection::users, registration("linux3f2a"), "POST", "users/", true, true},
      {"add_new_score", &api_connection::add_new_score, scoreOf("linux3f2a", 1200), "POST", "score/", true, false},
      {"adimpression", &api_connection::adimpression, {{"ID", "17"}}, "POST", "ads/", false, true},
      {"get_leaders", &api_connection::get_leaders, {{"user_id", "linux3f2a"}, {"leaderboard_id", 3}}, "GET",
       "leaders/", false, true},
      {"get_leaderboards", &api_connection::get_leaderboards, {}, "GET", "leaderboards/", false, true},
      {"get_settings", &api_connection::get_settings, {}, "GET", "settings/", false, false},
  };
  // Advances only after a signed row. The users row sends 1, add_new_score sends 2, and the
  // unsigned rows in between and after leave the count alone.
  int64_t expectedNumber = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    indicator.clear();
    // The server's request list grows over the whole loop, so each row measures against its own
    // starting size to prove that exactly one request went out.
    const size_t before = server.requests().size();
    Outcomes out;
    ((*api).*c.endpoint)(params(c.payload, out.sink()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(out.answers.size(), 1u);
    EXPECT_FALSE(out.answers[0].error) << out.answers[0].body().dump();

    auto all = server.requests();
    ASSERT_EQ(all.size(), before + 1);
    const auto& r = all.back();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    // A call with the indicator switches it on once and off once; a call without it must not touch
    // it at all, not even to switch it off.
    EXPECT_EQ(indicator, (c.indicator ? std::vector<bool>{true, false} : std::vector<bool>{}));

    if (c.method == "GET") {
      // The payload travels in the address, "?" included even when it is empty.
      EXPECT_TRUE(r.hasQueryMark);
      EXPECT_TRUE(r.body.empty());
      // Comparing the number of pairs catches additions that the lookups below would miss, such as
      // a signature or call number on an unsigned GET.
      EXPECT_EQ(r.pairs.size(), c.payload.size());
      for (const auto& [k, v] : c.payload) EXPECT_EQ(r.params.at(k), v.text()) << k;
      // The checks below read a JSON body, which a GET does not have.
      continue;
    }
    ASSERT_TRUE(r.json.is_object()) << r.body;
    // Text must arrive as a JSON string. Numbers are compared through their JSON form, so a score
    // of 1200 has to arrive as bare 1200: sent as text it would dump with quotes around it and
    // fail.
    for (const auto& [k, v] : c.payload) {
      if (v.isText())
        EXPECT_EQ(r.json[k], v.text()) << k;
      else
        EXPECT_EQ(r.json[k].dump(), v.text()) << k;
    }
    EXPECT_EQ(r.json.contains("signature"), c.isSigned);
    if (c.isSigned) {
      EXPECT_EQ(r.signatureValid, true);
      EXPECT_EQ(r.json["call_cnt"], expectedNumber);
      EXPECT_EQ(r.json["game_name"], "Starpunch Alley");
      EXPECT_DOUBLE_EQ(r.json["version"].get<double>(), 1.1);
      // Signing adds four fields: signature, call_cnt, game_name and version. The registration's
      // six fields become ten, the score's five become nine.
      EXPECT_EQ(r.json.size(), c.payload.size() + 4);
      ++expectedNumber;
    } else {
      EXPECT_EQ(r.json.size(), c.payload.size());
    }
  }
  // The saved counter holds the next number to use, so two signed calls starting from 1 leave 3.
  EXPECT_EQ(savedCallCount, 3);
  EXPECT_EQ(savedLastCallTime, clock.epochSeconds());
  EXPECT_TRUE(alerts.empty());
  EXPECT_EQ(server.impressions(), std::vector<std::string>{"17"});
}

// Checks the exact address. The keys come out sorted, leaderboard_id before user_id although they
// were given the other way round. The underscore becomes %5F, the colon %3A, the space a plus
// sign, and the single newline is widened to %0D%0A. An empty payload still leaves the question
// mark.
TEST_F(ApiCall, GetAddressesEncodeTheirPayload) {
  Outcomes out;
  api->get_leaders(params({{"user_id", "G:12 3\nx"}, {"leaderboard_id", 4}}, out.sink()));
  api->get_leaderboards(params({}, out.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(out.answers.size(), 2u);
  EXPECT_EQ(server.requests("leaders/").at(0).target, "/leaders/?leaderboard%5Fid=4&user%5Fid=G%3A12+3%0D%0Ax");
  EXPECT_EQ(server.requests("leaderboards/").at(0).target, "/leaderboards/?");
}

// Methods that carry no body take the payload into the address; the others send it as JSON.
TEST_F(ApiCall, EveryMethodPlacesItsPayload) {
  struct Case {
    const char* method;
    bool inAddress;
  } cases[] = {{"GET", true}, {"HEAD", true}, {"OPTIONS", true}, {"POST", false}, {"PUT", false}, {"DELETE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    Outcomes out;
    auto p = params({{"user_id", "a b"}, {"leaderboard_id", 4}}, out.sink());
    p.api_url = "leaders/";
    p.call_type = c.method;
    // With signing off the request carries the payload alone, so the address and the body can each
    // be compared whole.
    p.add_SKS = false;
    api->api_call(std::move(p));
    ASSERT_TRUE(settle());
    ASSERT_EQ(out.answers.size(), 1u);
    const auto r = server.requests().back();
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.headers.at("content-type"), "application/json");
    if (c.inAddress) {
      EXPECT_EQ(r.target, "/leaders/?leaderboard%5Fid=4&user%5Fid=a+b");
      EXPECT_TRUE(r.body.empty());
    } else {
      EXPECT_EQ(r.target, "/leaders/");
      EXPECT_EQ(r.json, nlohmann::json({{"user_id", "a b"}, {"leaderboard_id", 4}}));
    }
  }
}

// The answers the callers read, from a server that computed them.
TEST_F(ApiCall, BoardsAndSettingsReachTheirCallers) {
  server.addPlayer("a1", "Ann");
  server.addPlayer("b2", "Bob");
  server.addPlayer("me", "Me Myself");
  server.setScore("a1", 3, 900, 2, 30);
  server.setScore("b2", 3, 800, 1, 20);
  server.setScore("me", 3, 100, 0, 3);
  // Only the top two are listed, so "me" in third place is absent from the leaders. Its rank 3,
  // score 100 and 3 medals must therefore come from the separate fields the answer holds for the
  // asking player.
  server.setLeadersShown(2);
  server.setLeaderboards(nlohmann::json::array({{{"name", "GRANT HOLLIS"}, {"fame", 123}, {"player_count", 4}}}));
  auto settings = ApiTestServer::defaultSettings();
  // The number is sent as text here; readSettings must still hand it on as the integer 1.
  settings["APP:FB_ON"] = {{"action_str", ""}, {"action_int", "1"}};
  server.setSettings(settings);

  Outcomes leaders, boards, remote;
  api->get_leaders(params({{"user_id", "me"}, {"leaderboard_id", 3}}, leaders.sink()));
  api->get_leaderboards(params({}, boards.sink()));
  api->get_settings(params({}, remote.sink()));
  // All three calls are open at the same time, and each has its own Outcomes, so an answer
  // delivered to the wrong caller would show in the counts below.
  ASSERT_TRUE(settle());

  ASSERT_EQ(leaders.answers.size(), 1u);
  auto l = readLeaders(leaders.answers[0]);
  ASSERT_EQ(l.leaders.size(), 2u);
  EXPECT_EQ(l.leaders[0].username, "Ann");
  EXPECT_EQ(l.leaders[0].score, 900);
  EXPECT_EQ(l.leaders[1].user_id, "b2");
  EXPECT_EQ(l.leaders[1].rank, 2);
  EXPECT_EQ(l.rank, 3);
  EXPECT_EQ(l.score, 100);
  EXPECT_EQ(l.medals, 3);

  ASSERT_EQ(boards.answers.size(), 1u);
  auto w = readLeaderboards(boards.answers[0]);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].name, "GRANT HOLLIS");
  EXPECT_EQ(w[0].player_count, 4);

  ASSERT_EQ(remote.answers.size(), 1u);
  auto s = readSettings(remote.answers[0]);
  EXPECT_EQ(s["APP:LiveAppVersion"].action_str, "1.1");
  EXPECT_EQ(s["APP:FB_ON"].action_int, 1);
  EXPECT_EQ(s["APP:TW_ON"].action_int, 1);
}

// Follows the counter through two calls and a reload. A call sends the saved value and stores the
// next one: 1 goes out and 2 is saved, then 2 goes out and 3 is saved.
TEST_F(ApiCall, CallNumbersFollowTheSavedCounter) {
  server.addPlayer("u", "U");
  Outcomes out;
  api->add_new_score(params(scoreOf("u", 10), out.sink()));
  EXPECT_EQ(savedCallCount, 2);  // taken when the call is made
  ASSERT_TRUE(settle());
  api->add_new_score(params(scoreOf("u", 20), out.sink()));
  EXPECT_EQ(savedCallCount, 3);
  ASSERT_TRUE(settle());
  auto sent = server.requests("score/");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].json["call_cnt"], 1);
  EXPECT_EQ(sent[1].json["call_cnt"], 2);
  ASSERT_EQ(out.answers.size(), 2u);
  EXPECT_FALSE(out.answers[0].error);
  EXPECT_FALSE(out.answers[1].error);

  // A counter read from an old save goes on from there.
  savedCallCount = 40;
  api->users(params(registration("u"), out.sink()));
  ASSERT_TRUE(settle());
  // The call uses the saved 40 itself and leaves 41 behind, so no number is skipped after a load.
  EXPECT_EQ(server.requests("users/").at(0).json["call_cnt"], 40);
  EXPECT_EQ(savedCallCount, 41);
}

// The server knows a higher number than the client: the call goes out once more, one above
// the server's count, signed anew, and the caller hears only the final answer.
TEST_F(ApiCall, StaleNumberIsSentAgainAboveTheServersCount) {
  server.addPlayer("u", "U");
  server.setLastCallNumber("u", 57);
  Outcomes out;
  api->add_new_score(params(scoreOf("u", 10), out.sink()));
  ASSERT_TRUE(settle());
  auto sent = server.requests("score/");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].json["call_cnt"], 1);
  EXPECT_EQ(sent[1].json["call_cnt"], 58);
  EXPECT_EQ(sent[1].signatureValid, true);
  EXPECT_NE(sent[0].json["signature"], sent[1].json["signature"]);
  // The resend used 58, so the saved counter jumps from 2 to 59 and the next call starts above the
  // server's count without another refusal.
  EXPECT_EQ(savedCallCount, 59);
  ASSERT_EQ(out.answers.size(), 1u);
  EXPECT_FALSE(out.answers[0].error);
}

TEST_F(ApiCall, FifthRefusalInARowReachesTheCaller) {
  // Exactly as many refusals as the client makes sends, so none is left in the queue to disturb
  // the later call.
  server.pushReplies("users/", ApiReply::error(409, "stale call number", 57), 5);
  Outcomes out;
  api->users(params(registration("u"), out.sink()));
  ASSERT_TRUE(settle());
  auto sent = server.requests("users/");
  ASSERT_EQ(sent.size(), 5u);  // the first send and four resends
  // The number follows the count in the refusal, not the previous send: each refusal reports 57,
  // so each resend carries 58 instead of climbing to 59, 60 and so on.
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].json["call_cnt"], 58) << i;
  ASSERT_EQ(out.answers.size(), 1u);
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 409);
  // The error handed to the caller keeps the count from the last refusal.
  EXPECT_EQ(out.answers[0].error->call_count, 57);

  // A later call counts its refusals from the start again.
  server.pushReplies("users/", ApiReply::error(409, "stale call number", 70), 1);
  Outcomes later;
  api->users(params(registration("u"), later.sink()));
  ASSERT_TRUE(settle());
  // Five sends from the first call, then one refused send and one resend. Had the earlier refusals
  // still counted, the later call would have ended at its first 409.
  ASSERT_EQ(server.count("users/"), 7u);
  EXPECT_EQ(server.requests("users/").back().json["call_cnt"], 71);
  ASSERT_EQ(later.answers.size(), 1u);
  EXPECT_FALSE(later.answers[0].error);
}

// Another call's answer does not reset this call's refusals: each call stops after five
// sends however the calls around it fare.
TEST_F(ApiCall, RefusalsAreCountedPerCall) {
  server.addPlayer("u", "U");
  server.pushReplies("users/", ApiReply::error(409, "stale call number", 5), 5);
  // The registration meets five refusals while the score call is open beside it. If both shared
  // one refusal count, an answer to the score could start it afresh and the registration would go
  // on past five sends.
  Outcomes reg, scores;
  api->users(params(registration("u"), reg.sink()));
  api->add_new_score(params(scoreOf("u", 1), scores.sink()));
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.count("users/"), 5u);
  ASSERT_EQ(reg.answers.size(), 1u);
  ASSERT_TRUE(reg.answers[0].error);
  EXPECT_EQ(reg.answers[0].error->code, 409);
  // The score's outcome is left open; what matters is that its caller hears exactly once.
  ASSERT_EQ(scores.answers.size(), 1u);
}

// A call number from the server is stored only when it is a whole number in a sane range;
// anything else ends the call like an ordinary error and leaves the counter alone.
TEST_F(ApiCall, UnusableServerCountIsNotStored) {
  // One case for each way to be unusable: below the range, above it, not whole, a number given as
  // text, and null. The text case matters because settings do accept numbers as text, while call
  // counts do not.
  const char* bodies[] = {
      R"({"error":{"code":409,"message":"stale","call_count":-1}})",
      R"({"error":{"code":409,"message":"stale","call_count":1e15}})",
      R"({"error":{"code":409,"message":"stale","call_count":57.5}})",
      R"({"error":{"code":409,"message":"stale","call_count":"57"}})",
      R"({"error":{"code":409,"message":"stale","call_count":null}})",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const size_t before = server.count("users/");
    server.pushReply("users/", ApiReply::raw(body, 409));
    // Before the first signed call nothing is saved, and the client then starts from 1, so an
    // empty counter is read the same way here.
    const auto counterBefore = savedCallCount.value_or(1);
    Outcomes out;
    api->users(params(registration("u"), out.sink()));
    ASSERT_TRUE(settle());
    // One more request means no resend: without a usable count there is no number to try again
    // with.
    EXPECT_EQ(server.count("users/"), before + 1);
    // The step of one is the number this call itself took. Storing 57 from the server would have
    // shown up as a much larger jump.
    EXPECT_EQ(savedCallCount, counterBefore + 1);
    ASSERT_EQ(out.answers.size(), 1u);
    ASSERT_TRUE(out.answers[0].error);
    EXPECT_EQ(out.answers[0].error->code, 409);
    // The rejected count is withheld from the caller too, so nobody downstream can take it for a
    // real one.
    EXPECT_FALSE(out.answers[0].error->call_count);
  }
}

// A 406 raises the alert and is otherwise handled like other errors: without a call number it ends
// the call, with one the call is sent again. The alert does not replace the answer, which the
// caller still receives.
TEST_F(ApiCall, Code406ShowsTheServersMessage) {
  // The arguments are the code in the error record, its message, the optional call number and the
  // HTTP status. Code and status are given separately because the record's code can differ from
  // the status.
  server.pushReply("settings/", ApiReply::error(406, "Please update Starpunch Alley", std::nullopt, 406));
  Outcomes out;
  api->get_settings(params({}, out.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Attention!");
  EXPECT_EQ(alerts[0].message, "Please update Starpunch Alley");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
  ASSERT_EQ(out.answers.size(), 1u);
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 406);

  // With a call number as well: the alert, and the call goes out again.
  alerts.clear();
  server.pushReply("users/", ApiReply::error(406, "Old build", 9, 406));
  Outcomes reg;
  api->users(params(registration("u"), reg.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, "Old build");
  ASSERT_EQ(server.count("users/"), 2u);
  // The server reported 9, so the resend carries 10. Its success is all the caller hears, although
  // the player has already seen the alert.
  EXPECT_EQ(server.requests("users/")[1].json["call_cnt"], 10);
  ASSERT_EQ(reg.answers.size(), 1u);
  EXPECT_FALSE(reg.answers[0].error);
}

// Each failing answer reaches the caller once, with the error it stands for; none shows an
// alert.
TEST_F(ApiCall, FailedAnswersReachTheCaller) {
  // A readable error record passes on its own code and message, even on status 200. A failure
  // without one is reported as 500 "network error", whatever the status was, 502 and 503 included.
  // The cut-short rows send 11 and 36 bytes, which is exactly the complete object without its
  // padding, so parsing alone could not tell that the answer is incomplete.
  struct Case {
    const char* name;
    ApiReply reply;
    int64_t code;
    std::string message;
  } cases[] = {
      {"server error with a record", ApiReply::error(500, "database down", std::nullopt, 500), 500, "database down"},
      {"error on a success status", ApiReply::error(404, "Person not found", std::nullopt, 200), 404,
       "Person not found"},
      {"broken JSON", ApiReply::raw("{\"data\": [1, 2", 200), 500, "network error"},
      {"HTML error page", ApiReply::raw("<html>Bad gateway</html>", 502), 500, "network error"},
      {"JSON that is no object", ApiReply::raw("[1,2,3]", 200), 500, "network error"},
      {"empty error page", ApiReply::raw("", 503), 500, "network error"},
      {"nesting too deep", ApiReply::raw(std::string(200, '[') + std::string(200, ']'), 200), 500, "network error"},
      // The connection drops before the announced end, after a part that reads as an answer.
      {"cut short after a whole object", ApiReply::cutShort(R"({"data":{}}                )", 11), 500,
       "network error"},
      {"cut short after an error record", ApiReply::cutShort(R"({"error":{"code":406,"message":"x"}}     )", 36, 406),
       500, "network error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.pushReply("leaderboards/", c.reply);
    Outcomes out;
    api->get_leaderboards(params({}, out.sink()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(out.answers.size(), 1u);
    ASSERT_TRUE(out.answers[0].error);
    EXPECT_EQ(out.answers[0].error->code, c.code);
    EXPECT_EQ(out.answers[0].error->message, c.message);
  }
  // This also covers the cut-short 406 record: a truncated answer must not raise the alert that a
  // whole one would.
  EXPECT_TRUE(alerts.empty());

  // An empty success answer is a success.
  server.pushReply("ads/", ApiReply::raw("", 200));
  Outcomes ok;
  api->adimpression(params({{"ID", "3"}}, ok.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(ok.answers.size(), 1u);
  EXPECT_FALSE(ok.answers[0].error);
}

// The web API never redirects: a 3xx is a failed call, and nothing is sent again (a followed
// redirect would turn the POST into a GET of the same path).
TEST_F(ApiCall, ARedirectIsAFailedCallNotFollowed) {
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    // A fresh server for each status keeps its request list to this one call; connect points the
    // client at it.
    ApiTestServer moving;
    connect(moving.baseUrl());
    moving.pushReply("users/", ApiReply::redirect(status, moving.baseUrl() + "users/"));
    Outcomes out;
    api->users(params(registration("u"), out.sink()));
    ASSERT_TRUE(settle());
    ASSERT_EQ(out.answers.size(), 1u);
    ASSERT_TRUE(out.answers[0].error);
    EXPECT_EQ(out.answers[0].error->code, 500);
    EXPECT_EQ(out.answers[0].error->message, "network error");
    // The redirect leads back to the same path on the same server, so a followed one would appear
    // here as a second request.
    const auto sent = moving.requests();
    ASSERT_EQ(sent.size(), 1u) << "not followed";
    EXPECT_EQ(sent[0].method, "POST");
  }
}

TEST_F(ApiCall, ServerOutOfReachIsANetworkError) {
  connect(ApiTestServer::deadBaseUrl());
  Outcomes out;
  api->users(params(registration("u"), out.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(out.answers.size(), 1u);
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 500);
  EXPECT_EQ(out.answers[0].error->message, "network error");
  EXPECT_TRUE(alerts.empty());
  // The indicator must go off after a failed connection as well, or it would stay on the player's
  // screen.
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

TEST_F(ApiCall, SlowAnswerPastTheTimeOutIsANetworkError) {
  // Never answered while the test runs: only the client's own time-out ends the call.
  server.pushReply("settings/", ApiReply::held("never"));
  Outcomes out;
  auto p = params({}, out.sink());
  p.timeout = 0.3;  // seconds; the 7 s default would only make the test slow
  p.api_url = "settings/";
  p.add_SKS = false;
  api->api_call(std::move(p));
  ASSERT_TRUE(runUntil([&] { return !out.answers.empty(); }));
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 500);
  EXPECT_EQ(out.answers[0].error->message, "network error");
  // Runs on after the time-out so that a second answer for the same call would still have a chance
  // to arrive; the count below must stay at one.
  ASSERT_TRUE(settle());
  EXPECT_EQ(out.answers.size(), 1u);
}

TEST_F(ApiCall, DefaultTimeOutIsSevenSeconds) {
  // Seen from the request the HTTP client receives.
  struct Recorder final : engine::net::HttpClient {
    std::vector<engine::net::HttpRequest> sent;
    // Records the request and never calls back, so nothing reaches a network and the calls simply
    // stay open. The list's length after the push serves as the id, giving 1, 2 and so on.
    engine::net::RequestId request(const engine::net::HttpRequest& r, engine::net::HttpCallback) override {
      sent.push_back(r);
      return sent.size();
    }
    bool cancel(engine::net::RequestId) override { return true; }
    void poll() override {}
    size_t openCount() const override { return 0; }
  } recorder;
  ApiEnvironment env{recorder, timers, clock};
  env.apiUrl = "https://api.starpunch.invalid/v1/";
  api_connection client(std::move(env));
  // Empty parameters leave the time-out at its default. One GET and one POST cover both ways of
  // placing a payload.
  client.get_settings({});
  client.users({});
  ASSERT_EQ(recorder.sent.size(), 2u);
  EXPECT_EQ(recorder.sent[0].timeoutMs, 7000);
  EXPECT_EQ(recorder.sent[0].url, "https://api.starpunch.invalid/v1/settings/?");
  EXPECT_EQ(recorder.sent[1].timeoutMs, 7000);
  EXPECT_EQ(recorder.sent[1].method, "POST");
}

// Holds the first call's answer back while two later ones finish, to show that open calls do not
// wait for each other or mix up their callers, numbers or indicator.
TEST_F(ApiCall, TwoCallsOpenAtOnce) {
  server.addPlayer("u", "U");
  server.pushReply("users/", ApiReply::held("registration", {{"result", "ok"}}));
  std::vector<std::string> order;
  api->users(params(registration("u"), [&](const ApiAnswer& a) { order.push_back(a.error ? "users failed" : "users"); }));
  api->add_new_score(
      params(scoreOf("u", 5), [&](const ApiAnswer& a) { order.push_back(a.error ? "score failed" : "score"); }));
  api->get_leaderboards(params({}, [&](const ApiAnswer& a) { order.push_back(a.error ? "boards failed" : "boards"); }));
  EXPECT_EQ(api->openCalls(), 3u);
  // The score and the boards can arrive in either order, so only their number is awaited here and
  // each is counted below.
  ASSERT_TRUE(runUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(api->openCalls(), 1u) << "the registration waits for its answer";
  server.release("registration");
  ASSERT_TRUE(settle());
  // The held registration ends last; each caller heard once.
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order.back(), "users");
  EXPECT_EQ(std::count(order.begin(), order.end(), "score"), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), "boards"), 1);
  // Numbers in the order the calls were made; the shared indicator on once, off once.
  EXPECT_EQ(server.requests("users/").at(0).json["call_cnt"], 1);
  EXPECT_EQ(server.requests("score/").at(0).json["call_cnt"], 2);
  // The registration and the boards both use the indicator. When the boards finish first it has to
  // stay on for the registration; a switch-off for each call would give a longer list.
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

// An unknown player is registered, and the score goes out again once the registration has
// been answered: sent together, the score can overtake the registration and be refused again.
TEST_F(ApiCall, UnknownPlayerIsRegisteredThenTheScoreSentAgain) {
  Outcomes first;
  api->add_new_score(params(scoreOf("newbie", 700), first.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(first.answers.size(), 1u);
  ASSERT_TRUE(first.answers[0].error);
  // This message is how a caller can tell an unknown player from other refusals and know to
  // register first.
  EXPECT_EQ(first.answers[0].error->message, "Person not found");

  auto reg = registration("newbie");
  reg["celeb"] = "GRANT HOLLIS";
  Outcomes second;
  // Starts the score from inside the registration's callback, so the client must accept a new call
  // while it is still delivering an answer. The settle below then waits for both.
  api->users(params(reg, [&](const ApiAnswer&) { api->add_new_score(params(scoreOf("newbie", 700), second.sink())); }));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(server.player("newbie"));
  EXPECT_EQ((*server.player("newbie"))["celeb"], "GRANT HOLLIS");
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_FALSE(second.answers[0].error);
}

// A registration that also carries new_user_id renames the player: user_id names the old identity,
// which disappears, and the score of 500 on board 3 is found under the new one.
TEST_F(ApiCall, IdentityChangeMovesThePlayer) {
  server.addPlayer("local1", "Brave Red Fox");
  server.setScore("local1", 3, 500, 0, 2);
  auto change = registration("local1");
  change["new_user_id"] = "G:123";
  change["new_username"] = "Champ";
  api->users(params(change));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(server.player("local1"));
  ASSERT_TRUE(server.player("G:123"));
  EXPECT_EQ((*server.player("G:123"))["username"], "Champ");
  Outcomes out;
  api->get_leaders(params({{"user_id", "G:123"}, {"leaderboard_id", 3}}, out.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(out.answers.size(), 1u);
  EXPECT_EQ(readLeaders(out.answers[0]).score, 500);
}

TEST_F(ApiCall, WrongKeyIsRefusedByTheServer) {
  server.addPlayer("u", "U");
  ApiEnvironment env{http, timers, clock};
  env.apiUrl = server.baseUrl();
  env.privateKey = "not the key";
  // The name matches the server's, so the wrong key is left as the only reason for the signature
  // to fail.
  env.appName = ApiTestServer::kAppName;
  api_connection client(std::move(env));
  Outcomes out;
  client.add_new_score(params(scoreOf("u", 1), out.sink()));
  ASSERT_TRUE(runUntil([&] { return !out.answers.empty(); }));
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 401);
  EXPECT_EQ(server.requests("score/").at(0).signatureValid, false);
}

// Console lines name the call but never carry the private key or the signature.
TEST_F(ApiCall, SecretsStayOutOfTheLog) {
  std::vector<std::string> lines;
  engine::setLogSink([&](std::string_view tag, std::string_view text) {
    lines.push_back(std::string(tag) + ": " + std::string(text));
  });
  server.addPlayer("u", "U");
  server.setLastCallNumber("u", 3);  // a resend signs again, and logs again
  Outcomes out;
  api->add_new_score(params(scoreOf("u", 1), out.sink()));
  auto get = params({{"user_id", "u"}}, out.sink());
  get.api_url = "leaders/";  // a signed GET carries its signature in the address
  api->api_call(std::move(get));
  // The result is kept, not asserted at once: a failed ASSERT leaves the test, and the sink, which
  // writes into the local list, would stay installed after that list is gone.
  bool ok = settle();
  engine::resetLogSink();
  ASSERT_TRUE(ok);
  ASSERT_EQ(out.answers.size(), 2u);

  // A signed POST carries its signature in the JSON body and a signed GET in the address, so both
  // places are searched.
  std::vector<std::string> signatures;
  for (const auto& r : server.requests()) {
    if (r.json.is_object() && r.json.contains("signature")) signatures.push_back(r.json["signature"]);
    if (r.params.count("signature")) signatures.push_back(r.params.at("signature"));
  }
  // The refused score, its resend and the signed GET. The exact count keeps the search below from
  // passing because too few signatures were collected.
  ASSERT_EQ(signatures.size(), 3u);
  // Proves that the send was logged at all; with an empty log the checks for absent text would
  // pass without testing anything.
  bool sawSend = false;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(ApiTestServer::kTestKey), std::string::npos) << line;
    for (const auto& s : signatures) EXPECT_EQ(line.find(s), std::string::npos) << line;
    EXPECT_EQ(line.find("signature"), std::string::npos) << line;
    sawSend |= line.find("POST") != std::string::npos && line.find("score/") != std::string::npos;
  }
  EXPECT_TRUE(sawSend);
}

// Wired to the hub, the client numbers calls with the live saved record and tells the
// player through the platform's native alert and activity indicator, not the game's own
// alert.
TEST_F(ApiCall, HubWiringUsesTheSavedRecordAndNativeDialogs) {
  engine::app::LaunchOptions o;
  o.headless = true;
  o.documents = testsupport::freshDir().string();
  o.resources = testsupport::resources().string();
  engine::app::Runtime rt(o, true);
  rt.dialogs = std::make_shared<engine::Dialogs>(rt.clock());

  FW_Globals hub;
  hub.platform.runtime = &rt;
  hub.platform.clock = &clock;
  hub.platform.timers = &timers;
  hub.constants.build.API_URL = server.baseUrl();
  hub.constants.build.API_PRIVATEKEY = ApiTestServer::kTestKey;
  // Both alert routes are connected, so the test can tell which one the client takes: this list
  // has to stay empty while the platform's dialogs receive the message.
  std::vector<std::string> gameAlerts;
  hub.showAlert = [&](const std::string& title, const std::string& message, const std::vector<std::string>&,
                      std::function<void(int)>) { gameAlerts.push_back(title + "|" + message); };
  hub.nativeAlert = [&](const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                        std::function<void(int)>) { rt.dialogs->showAlert(title, message, buttons, nullptr); };
  api = std::make_unique<api_connection>(apiEnvironmentFor(hub, http));

  // Set after the client was built, so 12 reaches the request only if the saved record is read
  // when the call is made and not copied at construction.
  hub.saveFile.call_count = 12;
  server.pushReply("users/", ApiReply::error(406, "Please update", std::nullopt, 406));
  Outcomes out;
  api->users(params(registration("u"), out.sink()));
  // The indicator is already visible when the call returns, before any answer is pumped in.
  EXPECT_TRUE(rt.dialogs->activityIndicatorVisible());
  ASSERT_TRUE(runUntil([&] { return !out.answers.empty(); }));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(rt.dialogs->activityIndicatorVisible());
  ASSERT_EQ(out.answers.size(), 1u);
  const auto sent = server.requests("users/");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].json["call_cnt"], 12);
  EXPECT_EQ(sent[0].signatureValid, true);
  EXPECT_EQ(hub.saveFile.call_count, 13);
  EXPECT_EQ(hub.saveFile.last_call_time, double(clock.epochSeconds()));
  const auto shown = rt.dialogs->openAlerts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Attention!");
  EXPECT_EQ(shown[0].message, "Please update");
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(gameAlerts.empty());
  api.reset();  // before the hub it reads
}

// Without the platform's dialogs the client still works and shows nothing.
TEST_F(ApiCall, HubWiringWithoutDialogsShowsNothing) {
  // The hub gets neither a runtime nor a native alert handler. A 406 would normally need one, so
  // it shows that the missing dialogs are tolerated and the caller still gets the error.
  FW_Globals hub;
  hub.platform.clock = &clock;
  hub.platform.timers = &timers;
  hub.constants.build.API_URL = server.baseUrl();
  api = std::make_unique<api_connection>(apiEnvironmentFor(hub, http));
  server.pushReply("settings/", ApiReply::error(406, "Please update", std::nullopt, 406));
  Outcomes out;
  api->get_settings(params({}, out.sink()));
  ASSERT_TRUE(settle());
  ASSERT_EQ(out.answers.size(), 1u);
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 406);
  api.reset();
}

// A caller without onFinish hears nothing: the outcome ends in one fixed console line, an
// error with its code and message on the line before.
TEST_F(ApiCall, OutcomeWithoutOnFinishIsLogged) {
  // The "ghost" player was never added, so the server refuses that score by itself and the row
  // needs no queued reply. Only the settings row scripts one.
  struct Case {
    const char* name;
    Endpoint endpoint;
    ApiPayload payload;
    std::optional<ApiReply> reply;  // for "settings/"
    std::string errorLine;          // empty: none expected
  } cases[] = {
      {"registration", &api_connection::users, registration("u"), std::nullopt, ""},
      {"impression", &api_connection::adimpression, {{"ID", "4"}}, std::nullopt, ""},
      {"refused score", &api_connection::add_new_score, scoreOf("ghost", 3), std::nullopt,
       "api_connection: add_new_score error 404 Person not found"},
      {"server error", &api_connection::get_settings, {}, ApiReply::error(500, "database down", std::nullopt, 500),
       "api_connection: get_settings error 500 database down"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reply) server.pushReply("settings/", *c.reply);
    std::vector<std::string> lines;
    engine::setLogSink([&](std::string_view tag, std::string_view text) {
      lines.push_back(std::string(tag) + ": " + std::string(text));
    });
    ((*api).*c.endpoint)(params(c.payload));
    // As in the log test above, the sink is removed before the result is asserted, because it
    // refers to this row's list.
    bool ok = settle();
    engine::resetLogSink();
    ASSERT_TRUE(ok);
    ASSERT_FALSE(lines.empty());
    // The closing line is the same for success and failure, so it alone does not tell how the call
    // went; the line before it does.
    EXPECT_EQ(lines.back(), "api_connection: [api_call]API done");
    const bool sawError = std::find(lines.begin(), lines.end(), c.errorLine) != lines.end();
    EXPECT_EQ(sawError, !c.errorLine.empty());
    if (!c.errorLine.empty()) {
      EXPECT_EQ(lines[lines.size() - 2], c.errorLine);
    }
  }
}
