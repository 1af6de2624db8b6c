#pragma once
// Web requests driven from the main loop. Every answer, success or failure, reaches its
// callback on the main thread during HttpClient::poll().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine::net {

struct HttpRequest {
  std::string method = "GET";  // GET, POST, PUT, DELETE, PATCH, HEAD, OPTIONS
  std::string url;             // http:// or https:// only
  std::map<std::string, std::string> headers;
  std::string body;
  int64_t timeoutMs = 30000;
  std::string downloadPath;    // when set, the body is written to this file instead of kept
  // Alternatively a download into a folder under a plain file name (no folder part, not
  // "." or ".."); used when downloadPath is empty and both are set.
  std::string downloadFolder;
  std::string downloadName;
  // The most bytes taken of the answer, in memory or in the file; 0 (or more than the
  // client's own ceiling) takes that ceiling. Past it the request fails and leaves no file.
  int64_t maxBytes = 0;
  // Redirects followed at most, each keeping the method and body; 0: a 3xx is the answer
  // (an error answer, as every status outside 2xx).
  int maxRedirects = 0;
};

// The client's ceiling on any one answer, kept in memory or written to a file.
inline constexpr int64_t kMaxAnswerBytes = int64_t(32) << 20;

struct HttpResponse {
  bool isError = false;       // network failure, time-out, cancel, or a non-2xx status
  int status = 0;             // HTTP status; 0 when no answer arrived
  std::string errorMessage;   // why, when isError
  bool timedOut = false;
  bool cancelled = false;
  // No whole answer arrived (refused, unreachable, timed out, cancelled, cut short): status
  // and body may hold what came before the failure, and must not be read as an answer.
  bool transportFailed = false;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;           // kept on error answers too: callers read them
  std::string downloadedFile; // the file written, for downloads
};

using RequestId = uint64_t;  // 0 is never a valid request
using HttpCallback = std::function<void(const HttpResponse&)>;
using ProbeCallback = std::function<void(bool connected)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual RequestId request(const HttpRequest& req, HttpCallback onDone) = 0;
  // A cancelled request's callback runs once, with cancelled set, on the next poll.
  virtual bool cancel(RequestId id) = 0;
  // Advances transfers without blocking and delivers finished answers.
  virtual void poll() = 0;
  virtual size_t openCount() const = 0;

  // Connectivity probe: a TCP connect to host:port that never blocks; the answer arrives
  // on a later poll. Returns 0 and never calls back when no probe was started (an empty
  // host, or a client without probes): callers then take the network as present.
  virtual RequestId probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) { return 0; }
};

// The parts of an address the probe needs; ok is false for anything but http(s)://host.
struct UrlParts {
  bool ok = false;
  std::string scheme;  // "http" or "https", lower case
  std::string host;
  int port = 0;        // explicit, or 80 / 443 by scheme
};
UrlParts parseUrl(const std::string& url);

// The one rule for which addresses the game may call: https anywhere, plain http only on
// this machine (127.0.0.1, localhost, ::1: the tests' loopback servers), since calls carry
// player ids and signatures, and answers become files and screens.
bool mayCall(const std::string& url);

// An address as logs show it: scheme, host, port and path, without a user part, query or
// fragment, where keys and tokens travel.
std::string addressForLog(const std::string& url);

// True for a file name without any folder part that names a file ("", ".", ".." do not).
bool isPlainFileName(const std::string& name);

// The real client on libcurl's multi interface, pumped by poll(): transfers advance and
// callbacks run only there (curl may resolve names on a helper thread of its own).
std::unique_ptr<HttpClient> makeCurlHttpClient();

}  // namespace engine::net
