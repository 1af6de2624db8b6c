// The client's timing on the manual clock, with answers handed over by the test itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/timer.h"
#include "online/api_connection.h"

using namespace online;

namespace {

// Keeps every request open until the test answers it.
struct HandHttp final : engine::net::HttpClient {
  struct Open {
    engine::net::HttpRequest request;
    engine::net::HttpCallback done;
    bool cancelled = false;
  };
  std::vector<Open> open;
  engine::net::RequestId request(const engine::net::HttpRequest& r, engine::net::HttpCallback done) override {
    open.push_back({r, std::move(done)});
    // Ids are the position plus one, so id 1 is open[0]; cancel() subtracts the one again. Entries
    // are not removed, which keeps both numbers valid for the whole test.
    return open.size();
  }
  // Only sets the mark and keeps the callback, so a test can still deliver an answer after the
  // cancel.
  bool cancel(engine::net::RequestId id) override {
    open.at(id - 1).cancelled = true;
    return true;
  }
  void poll() override {}
  size_t openCount() const override { return 0; }
  void answer(size_t i, int status, const std::string& body) {
    engine::net::HttpResponse r;
    r.status = status;
    r.isError = status < 200 || status >= 300;
    r.body = body;
    // Moved out before the call, because a callback that resends pushes to open, which can
    // reallocate the vector and move the entry being answered.
    auto done = std::move(open.at(i).done);
    if (done) done(r);
  }
};

struct Timing : ::testing::Test {
  HandHttp http;
  engine::ManualClock clock;
  engine::Timers timers{clock};
  std::vector<bool> indicator;
  std::optional<int64_t> counter;
  // Declared last, so the client is destroyed first, while the clock, the timers and the recorders
  // its callbacks write to still exist.
  std::unique_ptr<api_connection> api;

  void SetUp() override {
    ApiEnvironment env(http, timers, clock);
    env.apiUrl = "https://api.starpunch.invalid/";
    env.privateKey = "k";
    env.appName = "Starpunch Alley";
    env.version = 1.1;
    env.readCallCount = [this] { return counter; };
    env.writeCallCount = [this](int64_t n) { counter = n; };
    env.activityIndicator = [this](bool on) { indicator.push_back(on); };
    api = std::make_unique<api_connection>(std::move(env));
  }
  // Moving the clock runs nothing by itself; due timers fire in step().
  void after(int64_t ms) {
    clock.advance(ms);
    timers.step();
  }
};

}  // namespace

TEST_F(Timing, IndicatorGoesOffTenMillisecondsAfterTheAnswer) {
  int answers = 0;
  ApiCallParams p;
  p.onFinish = [&](const ApiAnswer&) { ++answers; };
  api->get_leaderboards(p);
  EXPECT_EQ(indicator, std::vector<bool>{true});
  // The caller hears back inside this call; only the indicator waits for a timer. 9 ms leave it
  // on, and 1 more makes the full 10.
  http.answer(0, 200, R"({"data":{"leaderboards":[]}})");
  EXPECT_EQ(answers, 1);
  after(9);
  EXPECT_EQ(indicator, std::vector<bool>{true});
  after(1);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

// A resend hands the shared indicator on without switching it off in between.
TEST_F(Timing, ResendKeepsTheIndicatorOn) {
  ApiCallParams p;
  p.payload = {{"user_id", "u"}};
  int answers = 0;
  p.onFinish = [&](const ApiAnswer&) { ++answers; };
  api->users(p);
  http.answer(0, 409, R"({"error":{"code":409,"message":"stale","call_count":57}})");
  ASSERT_EQ(http.open.size(), 2u);
  // Well past the 10 ms delay, so a switch-off scheduled by the refused first request would show
  // up here.
  after(50);
  EXPECT_EQ(indicator, std::vector<bool>{true});
  // One refusal with a count of 57 and one resend leave the saved counter at 59.
  EXPECT_EQ(counter, 59);
  http.answer(1, 200, "{}");
  after(10);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
  EXPECT_EQ(answers, 1);
}

// Cancelling between a refusal and its resend's answer stops the whole chain.
TEST_F(Timing, CancelStopsAResendChain) {
  ApiCallParams p;
  p.payload = {{"user_id", "u"}};
  int answers = 0;
  p.onFinish = [&](const ApiAnswer&) { ++answers; };
  const ApiCallId id = api->users(p);
  http.answer(0, 409, R"({"error":{"code":409,"message":"stale","call_count":3}})");
  ASSERT_EQ(http.open.size(), 2u);
  // The id returned for the first request also covers its resend, so the cancel reaches open[1].
  EXPECT_TRUE(api->cancel(id));
  EXPECT_TRUE(http.open[1].cancelled);
  // A live chain would answer this second refusal with a third request; the count of 2 below shows
  // that it does not.
  http.answer(1, 409, R"({"error":{"code":409,"message":"stale","call_count":3}})");  // arrives anyway
  after(10000);
  EXPECT_EQ(http.open.size(), 2u);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
}

// An answer that arrives in the same frame as the watchdog's tick is handled once.
TEST_F(Timing, AnswerAfterTheWatchdogFiredIsHandledOnce) {
  struct Never final : ConnectivityProbe {
    int started = 0;
    std::function<void(bool)> pending;
    void probe(std::function<void(bool)> done) override {
      ++started;
      pending = std::move(done);
    }
  };
  auto never = std::make_unique<Never>();
  // The client takes ownership of the probe through env, so this plain pointer is valid only while
  // client lives.
  Never* probe = never.get();
  ApiEnvironment env(http, timers, clock);
  env.apiUrl = "https://api.starpunch.invalid/";
  env.probe = std::move(never);
  api_connection client(std::move(env));
  int answers = 0;
  ApiCallParams p;
  // A single sum tells the outcomes apart: 1 is one good answer, whereas an extra network error
  // would make it 101.
  p.onFinish = [&](const ApiAnswer& a) { answers += a.error ? 100 : 1; };
  client.get_settings(p);
  after(4000);
  EXPECT_EQ(probe->started, 1);
  http.answer(0, 200, "{}");
  probe->pending(false);  // the probe's verdict comes after the answer: nothing more happens
  // Two more watchdog periods of 4000 ms; a watchdog still running would start another probe.
  after(8000);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(probe->started, 1);
  EXPECT_FALSE(http.open[0].cancelled);
}
