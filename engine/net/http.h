#pragma once
// Web requests driven from the main loop. Every answer, success or failure, reaches its
// callback on the main thread during HttpClient::poll().
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace engine::net {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE
  std::string url;             // http:// or https:// only
  std::map<std::string, std::string> headers;
  std::string body;
  int64_t timeoutMs = 30000;
  std::string downloadPath;    // when set, the body is written to this file instead of kept
};

struct HttpResponse {
  bool isError = false;       // network failure, time-out, cancel, or a non-2xx status
  int status = 0;             // HTTP status; 0 when no answer arrived
  std::string errorMessage;   // why, when isError
  bool timedOut = false;
  bool cancelled = false;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;           // kept on error answers too: callers read them
  std::string downloadedFile; // the file written, for downloads
};

using RequestId = uint64_t;  // 0 is never a valid request
using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual RequestId request(const HttpRequest& req, HttpCallback onDone) = 0;
  // A cancelled request's callback runs once, with cancelled set, on the next poll.
  virtual bool cancel(RequestId id) = 0;
  // Advances transfers without blocking and delivers finished answers.
  virtual void poll() = 0;
  virtual size_t openCount() const = 0;
};

}  // namespace engine::net
