/*
 * Each request gets an id and waits in open_. A matching rule, the test or cancel then moves its
 * callback, with the response, into ready_, which poll runs.
 */
#include "engine/net/fake_http.h"

namespace engine::net {

void FakeHttpClient::respond(std::string urlPrefix, HttpResponse response) {
  rules_.emplace_back(std::move(urlPrefix), std::move(response));
}

RequestId FakeHttpClient::request(const HttpRequest& req, HttpCallback onDone) {
  RequestId id = next_++;
  sent_.push_back({id, req});
  // Stored before the rules are tried, because answer finds the callback only through open_.
  open_[id] = std::move(onDone);
  for (const auto& [prefix, response] : rules_) {
    if (req.url.rfind(prefix, 0) == 0) {
      answer(id, response);
      break;
    }
  }
  return id;
}

bool FakeHttpClient::answer(RequestId id, HttpResponse response) {
  auto it = open_.find(id);
  if (it == open_.end()) return false;
  auto cb = std::move(it->second);
  open_.erase(it);
  // Status 0 keeps the isError the test scripted; 404 sets it, 204 does not.
  if (response.status != 0 && (response.status < 200 || response.status >= 300)) response.isError = true;
  if (cb) ready_.push_back([cb = std::move(cb), r = std::move(response)] { cb(r); });
  return true;
}

bool FakeHttpClient::cancel(RequestId id) {
  HttpResponse r;
  r.isError = true;
  r.transportFailed = true;
  r.cancelled = true;
  r.errorMessage = "cancelled";
  return answer(id, r);
}

void FakeHttpClient::poll() {
  // Taken out first: a callback may make a request that a rule answers at once, and that answer
  // waits for the next poll.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& fn : ready) fn();
}

RequestId FakeHttpClient::probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) {
  if (host.empty()) return 0;
  ++probes_;
  RequestId id = next_++;
  if (probeResult_ && onResult) ready_.push_back([cb = std::move(onResult), ok = *probeResult_] { cb(ok); });
  return id;
}

}  // namespace engine::net
