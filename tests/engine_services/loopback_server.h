#pragma once
// A small HTTP server on 127.0.0.1 and an ephemeral port, run on its own thread for the
// duration of a test. Handlers that wait (for time-outs, cancels) answer only when the
// server stops, so no answer outruns the test and tests never hang on teardown.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { stop(); }

  httplib::Server& server() { return server_; }

  // Binds and starts serving; returns the port.
  int start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
  }

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  // Called from a handler: waits until the server stops, however long the test takes.
  void hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return released_; });
  }

  std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
};

// A 127.0.0.1 port that nothing listens on (bound, then closed).
int closedLoopbackPort();

}  // namespace testsupport
