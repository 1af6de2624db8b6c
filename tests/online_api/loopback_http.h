/*
 * Moves each request through one shared map, open_, guarded by mu_. request() adds an entry and
 * starts a worker, the worker stores its response there and marks the entry done, and poll() takes
 * finished entries out and runs their callbacks. cancel() finishes an entry itself, so its
 * callback still hears of the cancellation at the next poll().
 */
#pragma once
// A small HttpClient for these tests: each request runs on its own thread with a blocking
// loopback client, and answers are handed over in poll() on the test's thread, as the
// engine's client does. Only http:// on this machine.
#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/http.h"

namespace testsupport {

class LoopbackHttpClient final : public engine::net::HttpClient {
 public:
  // The workers use mu_ and open_, so they must end before the members go. Callbacks not yet
  // handed over are dropped without being run.
  ~LoopbackHttpClient() override {
    for (auto& t : threads_) t.join();
  }

  engine::net::RequestId request(const engine::net::HttpRequest& req, engine::net::HttpCallback onDone) override {
    const auto id = next_++;
    {
      std::lock_guard lock(mu_);
      open_[id] = Entry{std::move(onDone)};
    }
    // The entry is already in the map, so even an instant answer finds it. req is copied because
    // the caller's object may be gone before the worker reads it.
    threads_.emplace_back([this, id, req] {
      // Runs without the lock, so a slow answer does not hold up poll() or cancel().
      auto res = run(req);
      std::lock_guard lock(mu_);
      // After a cancel the entry is either marked or already polled away; the late answer is then
      // discarded.
      if (auto it = open_.find(id); it != open_.end() && !it->second.cancelled) {
        it->second.done = true;
        it->second.response = std::move(res);
      }
    });
    return id;
  }

  // Leaves the network call running and replaces even a finished response that has not been
  // polled. A second cancel, or an unknown id, returns false.
  bool cancel(engine::net::RequestId id) override {
    std::lock_guard lock(mu_);
    auto it = open_.find(id);
    if (it == open_.end() || it->second.cancelled) return false;
    it->second.cancelled = true;
    it->second.done = true;
    it->second.response = {};
    it->second.response.isError = true;
    it->second.response.cancelled = true;
    it->second.response.errorMessage = "cancelled";
    return true;
  }

  void poll() override {
    std::vector<std::pair<engine::net::HttpCallback, engine::net::HttpResponse>> ready;
    {
      std::lock_guard lock(mu_);
      for (auto it = open_.begin(); it != open_.end();) {
        if (it->second.done) {
          ready.emplace_back(std::move(it->second.onDone), std::move(it->second.response));
          it = open_.erase(it);
        } else {
          ++it;
        }
      }
    }
    // Called after the lock is released, because a callback that starts or cancels a request takes
    // the same mutex and would deadlock.
    for (auto& [fn, res] : ready)
      if (fn) fn(res);
  }

  size_t openCount() const override {
    std::lock_guard lock(mu_);
    return open_.size();
  }

 private:
  struct Entry {
    engine::net::HttpCallback onDone;
    bool done = false;
    bool cancelled = false;
    engine::net::HttpResponse response;
  };

  static engine::net::HttpResponse run(const engine::net::HttpRequest& req) {
    engine::net::HttpResponse out;
    const std::string prefix = "http://";
    auto slash = req.url.find('/', prefix.size());
    std::string host = req.url.substr(prefix.size(), slash - prefix.size());
    std::string target = slash == std::string::npos ? "/" : req.url.substr(slash);
    httplib::Client cli("http://" + host);
    const auto ms = std::chrono::milliseconds(req.timeoutMs);
    cli.set_connection_timeout(ms);
    cli.set_read_timeout(ms);
    cli.set_write_timeout(ms);
    httplib::Headers headers(req.headers.begin(), req.headers.end());
    std::string type = req.headers.count("Content-Type") ? req.headers.at("Content-Type") : "text/plain";
    httplib::Result r;
    if (req.method == "GET") r = cli.Get(target, headers);
    else if (req.method == "HEAD") r = cli.Head(target, headers);
    else if (req.method == "POST") r = cli.Post(target, headers, req.body, type);
    else if (req.method == "PUT") r = cli.Put(target, headers, req.body, type);
    else if (req.method == "DELETE") r = cli.Delete(target, headers, req.body, type);
    if (!r) {
      out.isError = true;
      out.timedOut = r.error() == httplib::Error::Read || r.error() == httplib::Error::ConnectionTimeout;
      out.errorMessage = httplib::to_string(r.error());
      return out;
    }
    out.status = r->status;
    // A refusal such as 409 counts as an error but still carries its status and body for the
    // caller to read.
    out.isError = r->status < 200 || r->status >= 300;
    out.body = r->body;
    for (const auto& [k, v] : r->headers) out.headers[k] = v;
    return out;
  }

  mutable std::mutex mu_;
  std::map<engine::net::RequestId, Entry> open_;
  std::vector<std::thread> threads_;
  engine::net::RequestId next_ = 1;
};

}  // namespace testsupport
