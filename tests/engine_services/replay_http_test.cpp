// The headless web client: every outcome reaches its caller a fixed virtual time after the
// request, however fast or slow the network is.
#include "engine/net/replay_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "engine/net/fake_http.h"

using namespace engine::net;

namespace {

// A network whose answers come after a number of polls (0: at the next one).
class SlowNetwork final : public HttpClient {
 public:
  std::map<std::string, int> pollsFor;  // by url
  int polls = 0;
  RequestId request(const HttpRequest& req, HttpCallback onDone) override {
    const RequestId id = next_++;
    open_[id] = {polls + pollsFor[req.url] + 1, req.url, std::move(onDone)};
    return id;
  }
  bool cancel(RequestId id) override { return open_.erase(id) > 0; }
  void poll() override {
    ++polls;
    for (auto it = open_.begin(); it != open_.end();) {
      if (it->second.at <= polls) {
        HttpResponse r;
        r.status = 200;
        r.body = it->second.url;
        auto done = std::move(it->second.onDone);
        it = open_.erase(it);
        done(r);
      } else {
        ++it;
      }
    }
  }
  size_t openCount() const override { return open_.size(); }

 private:
  struct Open {
    int at;
    std::string url;
    HttpCallback onDone;
  };
  std::map<RequestId, Open> open_;
  RequestId next_ = 1;
};

HttpRequest get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  return r;
}

}  // namespace

TEST(ReplayHttp, OutcomesArriveAFixedVirtualTimeAfterTheRequest) {
  engine::ManualClock clock;
  auto network = std::make_unique<SlowNetwork>();
  SlowNetwork& net = *network;
  net.pollsFor = {{"https://fast/", 0}, {"https://slow/", 200}};
  ReplayHttpClient client(std::move(network), clock, 250);
  std::vector<std::string> got;
  auto record = [&](const HttpResponse& r) { got.push_back(r.body + "@" + std::to_string(clock.nowMs())); };
  client.request(get("https://slow/"), record);  // due at 250
  clock.advance(30);
  client.request(get("https://fast/"), record);  // due at 280
  // The fast answer is in at once, the slow one takes many polls; neither shows early.
  for (int64_t to : {60, 120, 200, 249}) {
    clock.advance(to - clock.nowMs());
    client.poll();
  }
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(client.openCount(), 2u);
  clock.advance(255 - clock.nowMs());
  client.poll();
  EXPECT_EQ(got, (std::vector<std::string>{"https://slow/@255"})) << "waited for in this very poll";
  EXPECT_GE(net.polls, 200);
  clock.advance(280 - clock.nowMs());
  client.poll();
  EXPECT_EQ(got, (std::vector<std::string>{"https://slow/@255", "https://fast/@280"}));
  EXPECT_EQ(client.openCount(), 0u);
}

// A network that gives up on a request whose own time-out has passed in real time before it
// is next polled, as libcurl does.
class StrictNetwork final : public HttpClient {
 public:
  RequestId request(const HttpRequest& req, HttpCallback onDone) override {
    open_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(req.timeoutMs), std::move(onDone)});
    return open_.size();
  }
  bool cancel(RequestId) override { return false; }
  void poll() override {
    auto open = std::move(open_);
    open_.clear();
    for (auto& o : open) {
      HttpResponse r;
      if (std::chrono::steady_clock::now() > o.deadline) {
        r.isError = r.timedOut = r.transportFailed = true;
      } else {
        r.status = 200;
      }
      o.onDone(r);
    }
  }
  size_t openCount() const override { return open_.size(); }

 private:
  struct Open {
    std::chrono::steady_clock::time_point deadline;
    HttpCallback onDone;
  };
  std::vector<Open> open_;
};

// A frame that takes longer than a request's time-out (a busy machine) costs the request
// nothing: the answer that is there when the frame comes is delivered.
TEST(ReplayHttp, ASlowFrameUsesNoneOfTheRequestsTimeOut) {
  engine::ManualClock clock;
  ReplayHttpClient client(std::make_unique<StrictNetwork>(), clock, 250);
  HttpRequest req = get("https://api/");
  req.timeoutMs = 20;
  std::vector<HttpResponse> got;
  client.request(req, [&](const HttpResponse& r) { got.push_back(r); });
  std::this_thread::sleep_for(std::chrono::milliseconds(60));  // the frame after the request, slow
  clock.advance(250);
  client.poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].timedOut);
  EXPECT_EQ(got[0].status, 200);
}

TEST(ReplayHttp, ACancelledRequestHearsOfItOnTheNextPollOnly) {
  engine::ManualClock clock;
  auto fake = std::make_unique<FakeHttpClient>();
  HttpResponse ok;
  ok.status = 200;
  fake->respond("https://api/", ok);
  ReplayHttpClient client(std::move(fake), clock, 250);
  std::vector<HttpResponse> got;
  auto id = client.request(get("https://api/x"), [&](const HttpResponse& r) { got.push_back(r); });
  client.poll();  // the answer is in, held
  EXPECT_TRUE(client.cancel(id));
  EXPECT_FALSE(client.cancel(id));
  client.poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].cancelled);
  clock.advance(1000);
  client.poll();
  EXPECT_EQ(got.size(), 1u) << "the answer that came is never delivered too";
}

TEST(ReplayHttp, ProbesComeAfterTheSameDelay) {
  engine::ManualClock clock;
  auto fake = std::make_unique<FakeHttpClient>();
  fake->setProbeResult(true);
  ReplayHttpClient client(std::move(fake), clock, 250);
  std::vector<int64_t> at;
  ASSERT_NE(client.probe("api.example.com", 443, 3000, [&](bool up) {
    EXPECT_TRUE(up);
    at.push_back(clock.nowMs());
  }), 0u);
  for (int i = 0; i < 10; ++i) {
    client.poll();
    clock.advance(33);
  }
  EXPECT_EQ(at, (std::vector<int64_t>{264}));
}
