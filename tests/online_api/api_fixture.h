#pragma once
// A web API client wired to the loopback server, on a manual clock for its timers and real
// time for the network, with its dialogs and saved fields recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/timer.h"
#include "engine/net/http.h"
#include "online/api_connection.h"
#include "support/api_test_server.h"

namespace testsupport {

struct Alert {
  std::string title, message;
  std::vector<std::string> buttons;
};

class ApiFixture : public ::testing::Test {
 protected:
  // Declared before the server so the server stops first and wakes its held answers.
  std::unique_ptr<engine::net::HttpClient> httpOwner = engine::net::makeCurlHttpClient();
  engine::net::HttpClient& http = *httpOwner;
  ApiTestServer server;
  engine::ManualClock clock;
  engine::Timers timers{clock};

  std::optional<int64_t> savedCallCount;
  std::optional<int64_t> savedLastCallTime;
  std::vector<bool> indicator;  // every switch of the activity indicator
  std::vector<Alert> alerts;
  std::unique_ptr<online::api_connection> api;

  void SetUp() override { connect(server.baseUrl()); }

  // probe: empty for the client's own probe of the API host.
  void connect(const std::string& url, std::unique_ptr<online::ConnectivityProbe> probe = nullptr) {
    api.reset();
    online::ApiEnvironment env{http, timers, clock};
    env.apiUrl = url;
    env.privateKey = ApiTestServer::kTestKey;
    env.appName = ApiTestServer::kAppName;
    env.version = 1.1;
    env.readCallCount = [this] { return savedCallCount; };
    env.writeCallCount = [this](int64_t n) { savedCallCount = n; };
    env.writeLastCallTime = [this](int64_t t) { savedLastCallTime = t; };
    env.activityIndicator = [this](bool on) { indicator.push_back(on); };
    env.nativeAlert = [this](const std::string& t, const std::string& m, const std::vector<std::string>& b) {
      alerts.push_back({t, m, b});
    };
    env.probe = std::move(probe);
    api = std::make_unique<online::api_connection>(std::move(env));
  }

  // One frame: network answers, then timers.
  void frame() {
    http.poll();
    timers.step();
  }

  // Runs frames (real time for the network) until done() or the limit.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Runs until no call is open and the indicator's switch-off delay has passed.
  bool settle() {
    bool ok = runUntil([&] { return api->openCalls() == 0 && http.openCount() == 0; });
    clock.advance(10);
    frame();
    return ok;
  }

  // Collects every outcome of a call.
  struct Outcomes {
    std::vector<online::ApiAnswer> answers;
    online::ApiOnFinish sink() {
      return [this](const online::ApiAnswer& a) { answers.push_back(a); };
    }
  };

  static online::ApiCallParams params(online::ApiPayload payload, online::ApiOnFinish onFinish = nullptr) {
    online::ApiCallParams p;
    p.payload = std::move(payload);
    p.onFinish = std::move(onFinish);
    return p;
  }
};

}  // namespace testsupport
