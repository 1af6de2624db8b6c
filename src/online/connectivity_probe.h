#pragma once
// The check the web API client's watchdog runs while a request is open. It never holds the
// event thread: the answer arrives later, on the event thread, through the HTTP client.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/net/http.h"

namespace online {

class ConnectivityProbe {
 public:
  virtual ~ConnectivityProbe() = default;
  // Calls done once with true when the host could be reached.
  virtual void probe(std::function<void(bool connected)> done) = 0;
};

// A TCP connect to the web API's own host and port (never a third party's host).
class ApiHostProbe final : public ConnectivityProbe {
 public:
  // Below the watchdog's 4000 ms period, so one probe ends before the next tick asks again.
  static constexpr int64_t kTimeoutMs = 3000;

  ApiHostProbe(engine::net::HttpClient& http, const std::string& apiUrl);
  void probe(std::function<void(bool connected)> done) override;

 private:
  engine::net::HttpClient& http_;
  std::string host_;
  int port_ = 0;
};

}  // namespace online
