#pragma once
// The web client of headless runs. Headless frames do not wait for the network, so whether
// an answer lands in a given frame would depend on the machine. This client hands every
// outcome (answer, failure, time-out, probe result) to its callback a fixed virtual time after
// the request was made: it holds an answer that came early, and when the time comes before
// the answer it waits for it in real time, up to the request's own time-out counted from that
// frame (the network is given more, so a slow machine's frames use none of it). One script
// with one seed then gives the same frames against the same server on any machine.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/clock.h"
#include "engine/net/http.h"

namespace engine::net {

// How long after it was sent a headless run sees a request's outcome, on the engine clock: a
// phone's round trip, well inside the web API's 4-second watchdog and 7-second time-out.
inline constexpr int64_t kHeadlessNetworkDelayMs = 250;

class ReplayHttpClient final : public HttpClient {
 public:
  ReplayHttpClient(std::unique_ptr<HttpClient> inner, const Clock& clock, int64_t delayMs = kHeadlessNetworkDelayMs);
  ~ReplayHttpClient() override;

  RequestId request(const HttpRequest& req, HttpCallback onDone) override;
  bool cancel(RequestId id) override;
  // Delivers every outcome that is due, in the order the requests were made; waits in real
  // time for one that is due but has not arrived.
  void poll() override;
  size_t openCount() const override { return pending_.size(); }
  RequestId probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) override;

 private:
  struct Pending {
    int64_t dueMs = 0;
    int64_t timeoutMs = 0;  // real time to wait at most once due
    RequestId inner = 0;
    bool isProbe = false;
    bool arrived = false;
    bool cancelled = false;
    HttpResponse response;
    bool connected = false;
    HttpCallback onDone;
    ProbeCallback onProbe;
  };
  void waitFor(RequestId id);

  std::unique_ptr<HttpClient> inner_;
  const Clock& clock_;
  int64_t delayMs_;
  RequestId nextId_ = 1;
  std::map<RequestId, std::shared_ptr<Pending>> pending_;  // by id: the order they were made
};

// The client a run uses: libcurl, behind the replaying client when the run is headless.
std::unique_ptr<HttpClient> makeHttpClient(bool headless, const Clock& clock);

}  // namespace engine::net
