#include "online/connectivity_probe.h"

namespace online {

void ApiHostProbe::probe(std::function<void(bool connected)> done) {
  engine::net::HttpRequest req;
  req.method = "HEAD";
  req.url = url_;
  req.timeoutMs = kTimeoutMs;
  http_.request(req, [done = std::move(done)](const engine::net::HttpResponse& res) {
    if (done) done(res.status > 0 && !res.cancelled);
  });
}

}  // namespace online
