#pragma once
// The sponsored images: once per launch, the web API's ads list is fetched into the hub's
// ADS and each picture is downloaded into the temporary folder.
#include <functional>
#include <memory>
#include <string>

class FW_Globals;
namespace engine {
class Files;
namespace net {
class HttpClient;
}
}  // namespace engine

namespace sponsored_levels {

struct Options {
  int querystring = 1;              // the level number sent with the request
  std::function<void()> callback;   // every picture in place; default: a console line
};

// Empties the temporary folder, clears ADS and asks for the list (no request without a web
// API address). The answer and the downloads arrive later on the event thread.
void start(FW_Globals& hub, engine::net::HttpClient* http, engine::Files& files, const std::string& apiUrl,
           Options options = {});

}  // namespace sponsored_levels
