#include "online/connectivity_probe.h"

#include <memory>

namespace online {

ApiHostProbe::ApiHostProbe(engine::net::HttpClient& http, const std::string& apiUrl) : http_(http) {
  auto parts = engine::net::parseUrl(apiUrl);
  if (parts.ok) {
    host_ = parts.host;
    port_ = parts.port;
  }
}

void ApiHostProbe::probe(std::function<void(bool connected)> done) {
  // The client may report at once or later; done must run exactly once either way.
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
  auto once = [shared](bool connected) {
    auto fn = std::move(*shared);
    *shared = nullptr;
    if (fn) fn(connected);
  };
  // No probe started (no host, or a client without probes): the network counts as present.
  if (host_.empty() || http_.probe(host_, port_, kTimeoutMs, once) == 0) once(true);
}

}  // namespace online
