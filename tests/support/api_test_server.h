#pragma once
// A stand-in for the game's web API on 127.0.0.1 (an ephemeral port, its own thread, stopped
// by the destructor). It speaks the protocol the client expects: signed "users/" and
// "score/" with a signature check and a call counter per player, "leaders/" computed from the
// scores it was sent, canned "leaderboards/", "settings/" and "ads/" answers, and records
// every request it receives. Scripted replies (any status, any body, a delay) go out before
// the protocol's own answer, one per request, to reach the client's error paths.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// One request as it arrived.
struct ApiRequest {
  std::string method;
  std::string path;    // without the leading "/": "users/", "leaders/", "" for the base
  std::string target;  // path and query exactly as sent
  bool hasQueryMark = false;
  std::string query;   // the raw text after "?"
  std::vector<std::pair<std::string, std::string>> pairs;  // the query decoded, in order
  std::map<std::string, std::string> params;               // the same, by key
  std::map<std::string, std::string> headers;              // names in lower case
  std::string body;
  nlohmann::json json;                 // the body decoded; null when empty or not JSON
  std::optional<bool> signatureValid;  // set when the request carried a signature
};

// One scripted answer.
struct ApiReply {
  int status = 200;
  std::string body = "{}";  // sent as it stands, so it may be broken on purpose
  int delayMs = 0;          // held this long before answering
  // When set: the whole body's length is announced, only this many bytes of it go out,
  // then the connection closes.
  std::optional<size_t> cutAfter;
  // When set: the answer waits until the test calls release() with this name.
  std::string heldBy;
  // When set: the body goes out, then bytes without end until the client hangs up.
  bool endless = false;
  std::string location = {};  // a Location header, for a redirect

  static ApiReply json(const nlohmann::json& body, int status = 200, int delayMs = 0);
  // {"error":{"code":code,"message":message[,"call_count":n]}}
  static ApiReply error(int64_t code, const std::string& message, std::optional<int64_t> callCount = {},
                        int status = 400);
  static ApiReply raw(std::string body, int status = 200);
  static ApiReply slow(int delayMs, const nlohmann::json& body = nlohmann::json::object());
  static ApiReply cutShort(std::string body, size_t sent, int status = 200);
  // Answered only once the test releases `gate`, however long that takes.
  static ApiReply held(const std::string& gate, const nlohmann::json& body = nlohmann::json::object());
  // The same with a body sent as it stands (a picture's bytes).
  static ApiReply heldRaw(const std::string& gate, std::string body);
  static ApiReply endlessAfter(std::string head);
  static ApiReply redirect(int status, std::string location);
};

class ApiTestServer {
 public:
  // A throwaway key, good for nothing but this server.
  static constexpr const char* kTestKey = "TESTKEY-loopback-only-0123456789abcdefghijklmnopqr";
  static constexpr const char* kAppName = "Starpunch Alley";

  explicit ApiTestServer(std::string privateKey = kTestKey, std::string appName = kAppName);
  ~ApiTestServer();
  ApiTestServer(const ApiTestServer&) = delete;
  ApiTestServer& operator=(const ApiTestServer&) = delete;

  int port() const { return port_; }
  std::string baseUrl() const;  // "http://127.0.0.1:<port>/"
  // A loopback address where nothing listens: every request to it fails in transport.
  static std::string deadBaseUrl();

  // Canned answers.
  void setSettings(const nlohmann::json& answer);       // the whole "settings/" answer
  static nlohmann::json defaultSettings();              // live version "1.1", Twitter on
  void setLeaderboards(const nlohmann::json& rows);     // data.leaderboards of "leaderboards/"
  void setAdsList(const nlohmann::json& list);          // the answer of GET "ads/?level=..."
  void setFile(const std::string& path, std::string bytes, std::string contentType);  // e.g. "img/a.png"

  // Protocol state.
  void addPlayer(const std::string& userId, const std::string& username);
  void setScore(const std::string& userId, int64_t board, int64_t score, int64_t belts, int64_t medals);
  void setLastCallNumber(const std::string& userId, int64_t n);  // the next call must be above n
  std::optional<int64_t> lastCallNumber(const std::string& userId) const;
  std::optional<nlohmann::json> player(const std::string& userId) const;  // as "users/" stored it
  std::vector<std::string> impressions() const;  // the ID of every "ads/" POST
  void setLeadersShown(size_t n);  // rows of "leaders/", 10 unless told

  // Scripted answers for one path ("score/"), used in order, one per request.
  void pushReply(const std::string& path, ApiReply reply);
  void pushReplies(const std::string& path, ApiReply reply, int times);

  // Held answers: how many requests wait at `gate` now; release lets them (and any later
  // one held there) answer. The destructor lets every held answer go.
  size_t holding(const std::string& gate) const;
  void release(const std::string& gate);

  // What arrived. requests(path) and count(path) leave HEAD requests out; probeCount()
  // counts them. The client's own connectivity probe is a bare TCP connect and shows in
  // none of these.
  std::vector<ApiRequest> requests() const;
  std::vector<ApiRequest> requests(const std::string& path) const;
  size_t count(const std::string& path) const;
  size_t probeCount() const;

  // The most requests whose path starts with prefix that were open at one moment.
  size_t mostOpenAtOnce(const std::string& prefix) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace testsupport
