#include "engine/net/replay_http.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine::net {

namespace {
const TaggedLog kLog("http");
// Beyond its own time-out, the longest a due request is waited for before it counts as timed
// out here (libcurl ends it first in all but a stuck case).
constexpr int64_t kGraceMs = 5000;
constexpr auto kWaitStep = std::chrono::milliseconds(1);
// Added to what the network itself is given: a busy machine may take many seconds of real
// time to reach the frame where an outcome is due, and the network's own clock must not run
// out meanwhile. The request's time-out is counted here instead, from that frame.
constexpr int64_t kSlowMachineMs = 120000;
}  // namespace

ReplayHttpClient::ReplayHttpClient(std::unique_ptr<HttpClient> inner, const Clock& clock, int64_t delayMs)
    : inner_(std::move(inner)), clock_(clock), delayMs_(delayMs) {}

ReplayHttpClient::~ReplayHttpClient() {
  for (auto& [id, p] : pending_)
    if (!p->arrived && p->inner) inner_->cancel(p->inner);
}

RequestId ReplayHttpClient::request(const HttpRequest& req, HttpCallback onDone) {
  const RequestId id = nextId_++;
  auto p = std::make_shared<Pending>();
  p->dueMs = clock_.nowMs() + delayMs_;
  p->timeoutMs = req.timeoutMs;
  p->onDone = std::move(onDone);
  pending_[id] = p;
  std::weak_ptr<Pending> w = p;
  HttpRequest sent = req;
  if (sent.timeoutMs > 0) sent.timeoutMs += kSlowMachineMs;
  p->inner = inner_->request(sent, [w](const HttpResponse& r) {
    if (auto q = w.lock(); q && !q->arrived) {
      q->arrived = true;
      q->response = r;
    }
  });
  return id;
}

RequestId ReplayHttpClient::probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) {
  auto p = std::make_shared<Pending>();
  p->isProbe = true;
  p->dueMs = clock_.nowMs() + delayMs_;
  p->timeoutMs = timeoutMs;
  p->onProbe = std::move(onResult);
  std::weak_ptr<Pending> w = p;
  p->inner = inner_->probe(host, port, timeoutMs > 0 ? timeoutMs + kSlowMachineMs : timeoutMs, [w](bool connected) {
    if (auto q = w.lock(); q && !q->arrived) {
      q->arrived = true;
      q->connected = connected;
    }
  });
  if (p->inner == 0) return 0;  // no probe started: the caller takes the network as present
  const RequestId id = nextId_++;
  pending_[id] = p;
  return id;
}

bool ReplayHttpClient::cancel(RequestId id) {
  auto it = pending_.find(id);
  if (it == pending_.end() || it->second->isProbe || it->second->cancelled) return false;
  auto& p = *it->second;
  if (!p.arrived && p.inner) inner_->cancel(p.inner);
  // The caller hears of it on the next poll, whatever the network does meanwhile.
  p.cancelled = true;
  p.arrived = true;
  p.dueMs = clock_.nowMs();
  p.response = HttpResponse{};
  p.response.isError = p.response.cancelled = p.response.transportFailed = true;
  p.response.errorMessage = "cancelled";
  return true;
}

void ReplayHttpClient::waitFor(RequestId id) {
  using namespace std::chrono;
  auto& p = *pending_.at(id);
  const auto start = steady_clock::now();
  const auto limit = milliseconds(p.timeoutMs + kGraceMs);
  while (!p.arrived) {
    inner_->poll();
    if (p.arrived) break;
    if (steady_clock::now() - start > limit) {
      if (p.inner) inner_->cancel(p.inner);
      p.arrived = true;
      p.response = HttpResponse{};
      p.response.isError = p.response.timedOut = p.response.transportFailed = true;
      p.response.errorMessage = "timed out";
      kLog("a request waited past its time-out; taken as timed out");
      break;
    }
    std::this_thread::sleep_for(kWaitStep);
  }
}

void ReplayHttpClient::poll() {
  inner_->poll();
  const int64_t now = clock_.nowMs();
  std::vector<RequestId> due;
  for (const auto& [id, p] : pending_)
    if (p->dueMs <= now) due.push_back(id);
  for (RequestId id : due) {
    auto it = pending_.find(id);
    if (it == pending_.end()) continue;
    waitFor(id);
    auto p = it->second;
    pending_.erase(it);  // before the callback, which may make or cancel requests
    if (p->isProbe) {
      if (p->onProbe) p->onProbe(p->connected);
    } else if (p->onDone) {
      p->onDone(p->response);
    }
  }
}

std::unique_ptr<HttpClient> makeHttpClient(bool headless, const Clock& clock) {
  auto curl = makeCurlHttpClient();
  if (!headless) return curl;
  return std::make_unique<ReplayHttpClient>(std::move(curl), clock);
}

}  // namespace engine::net
