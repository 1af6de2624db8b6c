#pragma once
// An HttpClient for tests of code built on it: records every request and answers with what
// the test scripts, on the next poll (as the real client would), never touching a network.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/net/http.h"

namespace engine::net {

class FakeHttpClient final : public HttpClient {
 public:
  struct Sent {
    RequestId id;
    HttpRequest request;
  };

  // Answers for requests whose url starts with prefix, first match in the order added; a
  // request no rule matches stays open until answer() or cancel().
  void respond(std::string urlPrefix, HttpResponse response);
  // Answers an open request now (delivered on the next poll).
  bool answer(RequestId id, HttpResponse response);
  // Probe results to give; unset: the probe never answers (a hanging connect).
  void setProbeResult(std::optional<bool> connected) { probeResult_ = connected; }

  RequestId request(const HttpRequest& req, HttpCallback onDone) override;
  bool cancel(RequestId id) override;
  void poll() override;
  size_t openCount() const override { return open_.size(); }
  RequestId probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) override;

  const std::vector<Sent>& sent() const { return sent_; }
  int probes() const { return probes_; }

 private:
  std::vector<std::pair<std::string, HttpResponse>> rules_;
  std::map<RequestId, HttpCallback> open_;
  std::vector<std::function<void()>> ready_;
  std::vector<Sent> sent_;
  std::optional<bool> probeResult_;
  RequestId next_ = 1;
  int probes_ = 0;
};

}  // namespace engine::net
