#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api_fixture.h"
#include "engine/core/lifetime.h"

using namespace online;
using testsupport::ApiReply;
using testsupport::ApiTestServer;
using ApiWatchdog = testsupport::ApiFixture;

namespace {

// Counts the probes the watchdog starts and hands them to a real probe.
struct CountingProbe final : ConnectivityProbe {
  CountingProbe(engine::net::HttpClient& http, const std::string& url, int& count)
      : inner(http, url), count(count) {}
  void probe(std::function<void(bool)> done) override {
    ++count;
    inner.probe(std::move(done));
  }
  ApiHostProbe inner;
  int& count;
};

// An HTTP client that sends nothing and records what it was asked to do.
struct RecordingHttp final : engine::net::HttpClient {
  std::vector<engine::net::HttpRequest> sent;
  int probes = 0, cancels = 0;
  engine::net::RequestId request(const engine::net::HttpRequest& r, engine::net::HttpCallback) override {
    sent.push_back(r);
    return sent.size();
  }
  bool cancel(engine::net::RequestId) override { return ++cancels, true; }
  void poll() override {}
  size_t openCount() const override { return 0; }
  engine::net::RequestId probe(const std::string&, int, int64_t, engine::net::ProbeCallback) override {
    return ++probes;
  }
};

}  // namespace

TEST_F(ApiWatchdog, AnswerWithinTheWatchdogPeriodNeedsNoProbe) {
  int probes = 0;
  connect(server.baseUrl(), std::make_unique<CountingProbe>(http, server.baseUrl(), probes));
  server.pushReply("leaderboards/", ApiReply::slow(200));
  Outcomes out;
  api->get_leaderboards(params({}, out.sink()));
  clock.advance(3999);
  ASSERT_TRUE(settle());
  clock.advance(20000);
  frame();
  EXPECT_EQ(probes, 0);
  ASSERT_EQ(out.answers.size(), 1u);
  EXPECT_FALSE(out.answers[0].error);
}

// While the API host answers the probe, a slow request goes on through every tick.
TEST_F(ApiWatchdog, ReachableHostKeepsTheRequestOpen) {
  int probes = 0;
  connect(server.baseUrl(), std::make_unique<CountingProbe>(http, server.baseUrl(), probes));
  server.pushReply("leaders/", ApiReply::held("leaders", {{"data", {{"rank", 4}}}}));
  Outcomes out;
  api->get_leaders(params({{"user_id", "u"}, {"leaderboard_id", 1}}, out.sink()));
  ASSERT_TRUE(runUntil([&] { return server.count("leaders/") >= 1; }));
  for (int tick = 1; tick <= 3; ++tick) {
    clock.advance(4000);
    frame();
    EXPECT_EQ(probes, tick);
    // Let the probe's connect finish before the next tick.
    ASSERT_TRUE(runUntil([&] { return http.openCount() <= 1; }));
  }
  EXPECT_TRUE(out.answers.empty());
  server.release("leaders");
  ASSERT_TRUE(settle());
  ASSERT_EQ(out.answers.size(), 1u);
  EXPECT_FALSE(out.answers[0].error);
  EXPECT_TRUE(alerts.empty());
}

// The API host is gone while a request is open: the request is cancelled, the player is told
// and the caller gets a network error; the late answer changes nothing.
TEST_F(ApiWatchdog, LostConnectionCancelsTheRequest) {
  int probes = 0;
  connect(server.baseUrl(), std::make_unique<CountingProbe>(http, ApiTestServer::deadBaseUrl(), probes));
  server.pushReply("leaderboards/", ApiReply::held("boards"));
  Outcomes out;
  api->get_leaderboards(params({}, out.sink()));
  ASSERT_TRUE(runUntil([&] { return server.count("leaderboards/") >= 1; }));
  EXPECT_EQ(indicator, std::vector<bool>{true});
  clock.advance(4000);
  ASSERT_TRUE(runUntil([&] { return !out.answers.empty(); }));
  EXPECT_EQ(probes, 1);
  ASSERT_TRUE(out.answers[0].error);
  EXPECT_EQ(out.answers[0].error->code, 500);
  EXPECT_EQ(out.answers[0].error->message, "network error");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Attention!");
  EXPECT_EQ(alerts[0].message, "You are no longer connected to the internet, please re-try after connecting.");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));  // at once, not 10 ms later
  EXPECT_EQ(api->openCalls(), 0u);

  // The late answer: it reaches nobody.
  server.release("boards");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  clock.advance(20000);
  ASSERT_TRUE(settle());
  EXPECT_EQ(out.answers.size(), 1u);
  EXPECT_EQ(probes, 1);  // the watchdog stopped with the call
}

// An owner going away cancels its call: no answer reaches it, the indicator goes off and
// the request is dropped.
TEST_F(ApiWatchdog, OwnerCleanUpCancelsItsCall) {
  struct Owner {
    explicit Owner(api_connection& api) : api(api) {}
    api_connection& api;
    engine::Lifetime life;
    ApiCallId pending = 0;
    int answers = 0;
    void refresh() {
      pending = api.get_leaders(
          ApiFixture::params({{"user_id", "u"}, {"leaderboard_id", 1}}, life.guard([this](const ApiAnswer&) {
            pending = 0;
            ++answers;
          })));
    }
    void clean() {
      if (pending) api.cancel(pending);
      life.end();
    }
  };
  server.pushReply("leaders/", ApiReply::held("leaders"));
  auto owner = std::make_unique<Owner>(*api);
  owner->refresh();
  const ApiCallId id = owner->pending;
  ASSERT_TRUE(runUntil([&] { return server.count("leaders/") >= 1; }));
  owner->clean();
  owner.reset();
  EXPECT_EQ(api->openCalls(), 0u);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
  EXPECT_FALSE(api->cancel(id));  // once only

  server.release("leaders");  // the answer leaves after the cancel
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  clock.advance(10000);
  ASSERT_TRUE(settle());
  EXPECT_EQ(indicator.size(), 2u);
  EXPECT_TRUE(alerts.empty());
}

TEST_F(ApiWatchdog, ClientGoingAwayDropsItsCalls) {
  server.pushReply("leaders/", ApiReply::held("answers"));
  server.pushReply("settings/", ApiReply::held("answers"));
  int answers = 0;
  api->get_leaders(params({{"user_id", "u"}}, [&](const ApiAnswer&) { ++answers; }));
  api->get_settings(params({}, [&](const ApiAnswer&) { ++answers; }));
  ASSERT_TRUE(runUntil([&] { return server.count("leaders/") + server.count("settings/") == 2; }));
  ASSERT_EQ(answers, 0);
  api.reset();
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
  server.release("answers");  // both answers leave after the client has gone
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  for (int i = 0; i < 50; ++i) {
    clock.advance(1000);
    frame();
  }
  EXPECT_EQ(answers, 0);
}

// Without an address (the default settings) nothing leaves the machine: no request and no
// probe, and each caller still hears back once, on a later frame.
TEST_F(ApiWatchdog, NoAddressSendsNothing) {
  const char* addresses[] = {"",         "http://example.com/", "ftp://127.0.0.1/", "https://", "127.0.0.1:80/",
                             "http://localhost:80@example.com/", "http://127.0.0.1.example.com/"};
  for (const char* url : addresses) {
    SCOPED_TRACE(url);
    RecordingHttp recorder;
    ApiEnvironment env{recorder, timers, clock};
    env.apiUrl = url;
    env.privateKey = ApiTestServer::kTestKey;
    std::vector<bool> shown;
    env.activityIndicator = [&](bool on) { shown.push_back(on); };
    auto client = std::make_unique<api_connection>(std::move(env));
    EXPECT_FALSE(client->online());
    int answers = 0, networkErrors = 0;
    auto count = [&](const ApiAnswer& a) {
      ++answers;
      networkErrors += a.error && a.error->code == 500 && a.error->message == "network error";
    };
    client->users(params({{"user_id", "u"}}, count));
    client->get_settings(params({}, count));
    const ApiCallId dropped = client->get_leaderboards(params({}, count));
    EXPECT_EQ(answers, 0);  // never inside the call
    EXPECT_TRUE(client->cancel(dropped));
    for (int i = 0; i < 3; ++i) {
      clock.advance(5000);
      timers.step();
    }
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(networkErrors, 2);
    EXPECT_TRUE(recorder.sent.empty());
    EXPECT_EQ(recorder.probes, 0);
    EXPECT_TRUE(shown.empty());
  }
  EXPECT_EQ(server.requests().size(), 0u);
}

// A probe that gets no answer of its own never ends the call on its own.
TEST_F(ApiWatchdog, ProbeStartsOnlyOnePerCallAtATime) {
  RecordingHttp recorder;
  ApiEnvironment env{recorder, timers, clock};
  env.apiUrl = "https://api.starpunch.invalid/";
  api_connection client(std::move(env));
  client.get_settings({});
  for (int i = 0; i < 4; ++i) {
    clock.advance(4000);
    timers.step();
  }
  EXPECT_EQ(recorder.probes, 1);
  EXPECT_EQ(client.openCalls(), 1u);
  EXPECT_EQ(recorder.cancels, 0);
}
