#pragma once
// The game's only client of its own web API. Every call goes through api_call, which numbers
// and signs it when asked, encodes the payload, sends it, watches connectivity while it is
// open, decodes the answer and hands the outcome to the caller's onFinish exactly once.
// Everything runs on the event thread: answers arrive through HttpClient::poll(), the
// watchdog and the indicator's switch-off through Timers::step().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/clock.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/net/http.h"
#include "online/api_types.h"
#include "online/connectivity_probe.h"

namespace online {

// What the client needs of the rest of the program, handed in by whoever builds it (the
// framework at start-up, a test with fakes). The referenced services must outlive the client.
struct ApiEnvironment {
  ApiEnvironment(engine::net::HttpClient& http, engine::Timers& timers, const engine::Clock& clock)
      : http(http), timers(timers), clock(clock) {}

  engine::net::HttpClient& http;
  engine::Timers& timers;
  const engine::Clock& clock;

  std::string apiUrl;      // API_URL: base address ending in "/"; empty keeps the game offline
  std::string privateKey;  // API_PRIVATEKEY: mixed into signatures, never logged
  std::string appName;     // APPNAME
  double version = 0;      // VERSION

  // The saved record's call counter and send time (absent counter: a new record).
  std::function<std::optional<int64_t>()> readCallCount;
  std::function<void(int64_t)> writeCallCount;
  std::function<void(int64_t)> writeLastCallTime;

  // Native dialogs; either may be left empty (nothing is shown).
  std::function<void(bool on)> activityIndicator;
  std::function<void(const std::string& title, const std::string& message, const std::vector<std::string>& buttons)>
      nativeAlert;

  // The watchdog's connectivity check; empty: an HTTP probe of the web API's own host.
  std::unique_ptr<ConnectivityProbe> probe;
};

class api_connection {
 public:
  explicit api_connection(ApiEnvironment env);
  ~api_connection();  // cancels every open call; their onFinish never runs
  api_connection(const api_connection&) = delete;
  api_connection& operator=(const api_connection&) = delete;

  // Sends one call. The outcome reaches params.onFinish exactly once (unless cancelled).
  // The id lets an owner that goes away first cancel the call.
  ApiCallId api_call(ApiCallParams params);

  // The endpoints: each sets its path, method and options on the record and sends it.
  ApiCallId users(ApiCallParams params);
  ApiCallId add_new_score(ApiCallParams params);
  ApiCallId adimpression(ApiCallParams params);
  ApiCallId get_leaders(ApiCallParams params);
  ApiCallId get_leaderboards(ApiCallParams params);
  ApiCallId get_settings(ApiCallParams params);

  // Drops an open call (its resends included): the request is cancelled and onFinish never
  // runs. Owners call this from their clean-up. False when the call is no longer open.
  bool cancel(ApiCallId id);

  // The connectivity probe the watchdog runs; the answer arrives on the event thread.
  void test_connection(std::function<void(bool connected)> done);

  size_t openCalls() const { return calls_.size(); }
  bool online() const { return !baseUrl_.empty(); }

 private:
  // One open call. A resend keeps the call's id and gets a new serial, so answers and
  // probes of an earlier send can never act on the later one.
  struct OpenCall {
    ApiCallParams params;
    uint64_t serial = 0;
    int refusals = 0;  // stale-number refusals of this call in a row
    engine::net::RequestId request = 0;
    engine::TimerId watchdog = 0;
    engine::TimerId pendingFinish = 0;  // offline: the outcome waits for the next frame
    bool probing = false;
    bool holdsIndicator = false;
  };

  void send(ApiCallId id, ApiCallParams params, int refusals);
  void sign(ApiCallParams& params);
  OpenCall* find(ApiCallId id, uint64_t serial);
  void onAnswer(ApiCallId id, uint64_t serial, const engine::net::HttpResponse& response);
  void onWatchdog(ApiCallId id, uint64_t serial);
  void onProbe(ApiCallId id, uint64_t serial, bool connected);
  void finish(const ApiCallParams& params, const ApiAnswer& answer) const;
  void indicatorOn();
  void indicatorOff();
  void indicatorOffLater();
  void stopWatchdog(OpenCall& call);
  template <class F>
  std::function<void()> timerFn(F fn) const;  // a timer callback that stops with this object

  ApiEnvironment env_;
  std::string baseUrl_;  // empty when the address is missing or refused
  engine::TaggedLog log_{"api_connection"};
  std::map<ApiCallId, OpenCall> calls_;
  ApiCallId nextId_ = 1;
  uint64_t nextSerial_ = 1;
  int indicatorUsers_ = 0;  // calls that asked for the shared indicator and still hold it
  engine::Lifetime life_;   // declared last: callbacks stop before the members go
};

}  // namespace online
