/*
 * Answers HTTP requests on a loopback port from a server thread, either with replies a test has
 * queued for the path or from protocol state kept in memory. The handler parses each request
 * without the lock, then logs it and picks the answer under the one mutex that the setters and
 * getters also take, so a test may change state while requests are running. Gates, delays and
 * partial bodies are played out after the pick. One condition variable wakes waiting replies on a
 * release or on the stop, which the destructor must signal before it joins the thread.
 */
#include "support/api_test_server.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <set>
#include <thread>

namespace testsupport {

using nlohmann::json;

ApiReply ApiReply::json(const nlohmann::json& body, int status, int delayMs) {
  return ApiReply{status, body.dump(), delayMs, {}, {}};
}

// Leaves "call_count" out when none is given. For example error(409, "stale", 7) gives
// {"error":{"call_count":7,"code":409,"message":"stale"}}.
ApiReply ApiReply::error(int64_t code, const std::string& message, std::optional<int64_t> callCount, int status) {
  nlohmann::json e = {{"code", code}, {"message", message}};
  if (callCount) e["call_count"] = *callCount;
  return ApiReply{status, nlohmann::json{{"error", e}}.dump(), 0, {}, {}};
}

// The body is not checked, and handle() still labels it application/json, so broken JSON reaches
// the client's parser as if it were a normal answer.
ApiReply ApiReply::raw(std::string body, int status) { return ApiReply{status, std::move(body), 0, {}, {}}; }

ApiReply ApiReply::slow(int delayMs, const nlohmann::json& body) { return ApiReply{200, body.dump(), delayMs, {}, {}}; }

// Only the gate holds this reply, as its delay is 0. If the gate was released earlier the reply
// goes out at once.
ApiReply ApiReply::held(const std::string& gate, const nlohmann::json& body) {
  ApiReply r{200, body.dump(), 0, {}, {}};
  r.heldBy = gate;
  return r;
}

ApiReply ApiReply::cutShort(std::string body, size_t sent, int status) {
  ApiReply r{status, std::move(body), 0, {}, {}};
  r.cutAfter = sent;
  return r;
}

ApiReply ApiReply::heldRaw(const std::string& gate, std::string body) {
  ApiReply r = raw(std::move(body));
  r.heldBy = gate;
  return r;
}

// The Location header is added by handle(), and only when the location is not empty.
ApiReply ApiReply::redirect(int status, std::string location) {
  ApiReply r{status, "{}", 0, {}, {}};
  r.location = std::move(location);
  return r;
}

ApiReply ApiReply::endlessAfter(std::string head) {
  ApiReply r{200, std::move(head), 0, {}, {}};
  r.endless = true;
  return r;
}

namespace {

// Computed here on its own, not with the client's code, so a fault in either shows.
std::string sha1Hex(const std::string& text) {
  // Room for the longest digest the library makes. SHA-1 fills 20 bytes, so the result is 40
  // lower-case hex characters.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha1(), nullptr);
  std::string out;
  // Two hex digits and the terminating zero that snprintf writes.
  char buf[3];
  for (unsigned int i = 0; i < len; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    out += buf;
  }
  return out;
}

// Makes one text key of an id whatever its JSON type: 42 and "42" both become "42" and so reach
// the same player. Null, which also stands for a missing field, becomes the empty string.
std::string asText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  if (v.is_null()) return "";
  return v.dump();
}

// The character goes through unsigned char because tolower is undefined for negative values, which
// a plain char can hold for bytes above 127.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

struct Score {
  int64_t score = 0, belts = 0, medals = 0;
};

}  // namespace

struct ApiTestServer::Impl {
  std::string key, appName;
  httplib::Server svr;
  std::thread thread;

  // Guards the members declared below it. The key and the app name are written before the thread
  // starts and not changed after, so record() reads them without it.
  mutable std::mutex mu;
  mutable std::condition_variable cv;  // new requests, and the stop
  bool stopping = false;
  std::vector<std::pair<std::string, int>> openings;  // +1 on arrival, -1 once answered, in order

  std::vector<ApiRequest> log;
  // Keyed by path without the leading "/". Each request takes the front reply, and once the queue
  // is empty the protocol answers again.
  std::map<std::string, std::deque<ApiReply>> scripted;
  json settings = defaultSettings();
  json leaderboards = json::array();
  json adsList = json::array();
  std::map<std::string, std::pair<std::string, std::string>> files;  // path -> bytes, type
  std::map<std::string, json> players;
  // The highest call number accepted for each user id. A user without an entry may start at any
  // integer.
  std::map<std::string, int64_t> lastCall;
  // Leaderboard id, then user id. A player has at most one row on a board.
  std::map<int64_t, std::map<std::string, Score>> boards;
  std::vector<std::string> impressionIds;
  size_t leadersShown = 10;
  std::map<std::string, size_t> holdingAt;  // gate -> requests waiting there
  // Names stay here once added, so a released gate remains open for later requests.
  std::set<std::string> released;

  // Builds the body through ApiReply::error, so the protocol's refusals and the scripted ones have
  // the same JSON shape.
  static void fail(httplib::Response& res, int status, int64_t code, const std::string& message,
                   std::optional<int64_t> callCount = {}) {
    auto r = ApiReply::error(code, message, callCount, status);
    res.status = r.status;
    res.set_content(r.body, "application/json");
  }

  void answer(httplib::Response& res, const json& body, int status = 200) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
  }

  ApiRequest record(const httplib::Request& req) {
    ApiRequest r;
    r.method = req.method;
    r.target = req.target;
    auto q = req.target.find('?');
    std::string path = q == std::string::npos ? req.target : req.target.substr(0, q);
    // "/users/" becomes "users/" and "/" becomes "", the form in which the endpoints, files and
    // scripted replies are looked up.
    r.path = path.empty() || path[0] != '/' ? path : path.substr(1);
    if (q != std::string::npos) {
      r.hasQueryMark = true;
      r.query = req.target.substr(q + 1);
      size_t start = 0;
      // "a=1&b" gives (a, 1) and (b, ""). The <= lets a trailing "&" yield a last empty pair,
      // while an empty query such as "users/?" yields none and only sets hasQueryMark.
      while (start <= r.query.size() && !r.query.empty()) {
        size_t amp = r.query.find('&', start);
        std::string pair = r.query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto eq = pair.find('=');
        // Decoding comes after the split, so an encoded "&" or "=" inside a value does not break
        // the pair apart. The flag also turns "+" into a space.
        std::string k = httplib::detail::decode_url(pair.substr(0, eq), true);
        std::string v = eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true);
        r.pairs.emplace_back(k, v);
        // When a key repeats, the last value wins here, while pairs keeps them all.
        r.params[k] = v;
        if (amp == std::string::npos) break;
        start = amp + 1;
      }
    }
    for (const auto& [k, v] : req.headers) r.headers[lower(k)] = v;
    r.body = req.body;
    if (!req.body.empty()) {
      // Parsing with exceptions off gives a discarded value for bad JSON. It is stored as null, so
      // the is_object() checks later refuse it instead of throwing.
      r.json = json::parse(req.body, nullptr, false);
      if (r.json.is_discarded()) r.json = nullptr;
    }
    // The signed text is user id, app name, key and call number joined without separators: for
    // user 7 and call 3, the SHA-1 of "7" + appName + key + "3". A signature in the body is taken
    // before one in the query, and with neither signatureValid stays unset.
    if (r.json.is_object() && r.json.contains("signature")) {
      const std::string text =
          asText(r.json.value("user_id", json())) + appName + key + asText(r.json.value("call_cnt", json()));
      r.signatureValid = r.json["signature"].is_string() && r.json["signature"].get<std::string>() == sha1Hex(text);
    } else if (r.params.count("signature")) {
      const std::string text = r.params["user_id"] + appName + key + r.params["call_cnt"];
      r.signatureValid = r.params["signature"] == sha1Hex(text);
    }
    return r;
  }

  // The protocol's own answers; runs with the lock held.
  void protocol(const ApiRequest& r, httplib::Response& res) {
    if (r.method == "HEAD" || r.path.empty()) return answer(res, json::object());
    // Files are looked up before the endpoints, so a file set under an endpoint's path answers in
    // its place.
    if (auto f = files.find(r.path); f != files.end()) {
      res.status = 200;
      res.set_content(f->second.first, f->second.second);
      return;
    }
    // The checks run from shape to signature to game to call number, and only a request that
    // passes them all moves the player's counter. A refused call can therefore be sent again with
    // the same number.
    const bool signedPath = r.path == "users/" || r.path == "score/";
    if (signedPath) {
      if (r.method != "POST" || !r.json.is_object()) return fail(res, 400, 400, "bad request");
      // A request that carries no signature is refused just like one with a wrong signature.
      if (!r.signatureValid.value_or(false)) return fail(res, 401, 401, "bad signature");
      if (r.json.value("game_name", json()) != json(appName)) return fail(res, 400, 400, "unknown game");
      const std::string user = asText(r.json.value("user_id", json()));
      const json cnt = r.json.value("call_cnt", json());
      // The number must be a JSON integer. The string "3" would sign the same but is refused here.
      if (!cnt.is_number_integer()) return fail(res, 400, 400, "bad call number");
      auto last = lastCall.find(user);
      // Numbers must rise strictly. With 5 stored, 5 is refused and the answer carries call_count
      // 5, from which a client can resume, while 6 is accepted and stored.
      if (last != lastCall.end() && cnt.get<int64_t>() <= last->second)
        return fail(res, 409, 409, "stale call number", last->second);
      // Stored before the endpoint runs, so a score for an unknown player uses up its number even
      // though the answer is 404.
      lastCall[user] = cnt.get<int64_t>();
    }
    if (r.path == "users/") {
      const std::string user = asText(r.json.value("user_id", json()));
      // Starts from the stored row, so fields the request leaves out keep their values: sending
      // only a push_token does not clear the username.
      json p = players.count(user) ? players[user] : json::object();
      for (const char* k : {"username", "push_token", "email", "phone", "celeb"})
        if (r.json.contains(k)) p[k] = r.json[k];
      p["user_id"] = user;
      if (r.json.contains("new_user_id")) {
        // Trusted test behaviour: a real server must see proof of the new identity first.
        const std::string renamed = asText(r.json["new_user_id"]);
        // The row moves to the new id, and its username becomes new_username or empty when that is
        // missing. Scores follow on every board where the old id has a row. The call counter is
        // kept by id and does not move.
        players.erase(user);
        p["user_id"] = renamed;
        p["username"] = r.json.value("new_username", json(""));
        for (auto& [board, rows] : boards) {
          if (auto it = rows.find(user); it != rows.end()) {
            // Adding to a std::map leaves its iterators valid, so the old row can still be read
            // here. It is erased only after the copy.
            rows[renamed] = it->second;
            rows.erase(user);
          }
        }
        players[renamed] = p;
      } else {
        players[user] = p;
      }
      return answer(res, {{"result", "ok"}});
    }
    if (r.path == "score/") {
      const std::string user = asText(r.json.value("user_id", json()));
      if (!players.count(user)) return fail(res, 404, 404, "Person not found");
      const json board = r.json.value("leaderboard_id", json());
      if (!board.is_number_integer()) return fail(res, 400, 400, "bad leaderboard");
      // The latest score replaces the stored one even when it is lower, and missing numbers count
      // as 0.
      boards[board.get<int64_t>()][user] = {r.json.value("score", int64_t(0)), r.json.value("belts", int64_t(0)),
                                            r.json.value("medals", int64_t(0))};
      return answer(res, {{"result", "ok"}});
    }
    if (r.path == "ads/" && r.method == "POST") {
      if (!r.json.is_object() || !r.json.contains("ID")) return fail(res, 400, 400, "bad request");
      // Repeats are kept, so a test can see an impression that was reported twice.
      impressionIds.push_back(asText(r.json["ID"]));
      return answer(res, {{"result", "ok"}});
    }
    if (r.path == "ads/") return answer(res, adsList);
    if (r.path == "leaders/") {
      auto user = r.params.find("user_id");
      auto board = r.params.find("leaderboard_id");
      if (user == r.params.end() || board == r.params.end()) return fail(res, 400, 400, "bad request");
      int64_t id = 0;
      // stoll throws on text that does not start with a number and on one out of range. Both
      // become a 400 answer.
      try {
        id = std::stoll(board->second);
      } catch (...) {
        return fail(res, 400, 400, "bad leaderboard");
      }
      // An unknown board is created empty by the lookup, so it answers with no leaders and rank 0,
      // not with an error.
      std::vector<std::pair<std::string, Score>> rows(boards[id].begin(), boards[id].end());
      // Highest score first. Equal scores keep the map's order by user id: a with 50, b with 50
      // and c with 70 come out as c, a, b with ranks 1, 2, 3.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& a, const auto& b) { return a.second.score > b.second.score; });
      json data = {{"leaders", json::array()}, {"rank", 0}, {"score", 0}, {"belts", 0}, {"medals", 0}};
      // Goes through all rows, not just those shown, to find the asking player's rank. With 10
      // shown, the player in 14th place gets ten leaders and rank 14. Rank 0 means no score on
      // this board.
      for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [uid, s] = rows[i];
        if (i < leadersShown) {
          const std::string name = players.count(uid) ? players[uid].value("username", "") : "";
          data["leaders"].push_back({{"rank", i + 1}, {"username", name}, {"user_id", uid}, {"score", s.score},
                                     {"belts", s.belts}, {"medals", s.medals}});
        }
        if (uid == user->second) {
          data["rank"] = i + 1;
          data["score"] = s.score;
          data["belts"] = s.belts;
          data["medals"] = s.medals;
        }
      }
      return answer(res, {{"data", data}});
    }
    if (r.path == "leaderboards/") return answer(res, {{"data", {{"leaderboards", leaderboards}}}});
    if (r.path == "settings/") return answer(res, settings);
    fail(res, 404, 404, "no such endpoint");
  }

  // Counts the request open until the handler returns (the answer then goes out at once,
  // or streams for an endless one).
  struct Opening {
    Impl& impl;
    std::string path;
    bool streams = false;  // the stream's end closes it instead
    // Running in the destructor covers every way out of handle(). It takes the mutex, which is not
    // recursive, so an Opening must not be destroyed while its thread holds that lock.
    ~Opening() {
      if (!streams) impl.closeOpening(path);
    }
  };
  void closeOpening(const std::string& path) {
    std::lock_guard lock(mu);
    openings.emplace_back(path, -1);
  }

  void handle(const httplib::Request& req, httplib::Response& res) {
    ApiRequest r = record(req);
    std::optional<ApiReply> reply;
    Opening opening{*this, r.path};
    {
      std::lock_guard lock(mu);
      log.push_back(r);
      openings.emplace_back(r.path, +1);
      cv.notify_all();
      // A scripted reply replaces the protocol altogether: no signature is enforced, no call
      // number is used up and no score is stored. HEAD requests leave the queue alone, so a probe
      // does not eat a reply meant for the real call.
      if (auto it = scripted.find(r.path); it != scripted.end() && !it->second.empty() && r.method != "HEAD") {
        reply = it->second.front();
        it->second.pop_front();
      } else {
        protocol(r, res);
      }
    }
    if (!reply) return;
    if (!reply->heldBy.empty()) {
      std::unique_lock lock(mu);
      // Counted before the wait, so a test can poll holding() to learn that the request has
      // arrived. The wait gives up the mutex, and other requests go on being served meanwhile.
      ++holdingAt[reply->heldBy];
      cv.notify_all();
      cv.wait(lock, [&] { return stopping || released.count(reply->heldBy) > 0; });
      --holdingAt[reply->heldBy];
    }
    if (reply->delayMs > 0) {
      std::unique_lock lock(mu);
      // Starts after the gate has opened, so a reply with both waits for both. Wake-ups meant for
      // gates do not shorten it, but the stop does.
      cv.wait_for(lock, std::chrono::milliseconds(reply->delayMs), [&] { return stopping; });
    }
    res.status = reply->status;
    if (!reply->location.empty()) res.set_header("Location", reply->location);
    if (reply->endless) {
      // Copied for the lambda, because the provider runs after handle() has returned and its local
      // reply is gone.
      const std::string head = reply->body;
      opening.streams = true;
      res.set_chunked_content_provider(
          "application/octet-stream",
          [this, head](size_t offset, httplib::DataSink& sink) {
            static const std::string filler(64 << 10, '\x5a');
            // The library calls this again and again with a growing offset: the first call, at 0,
            // sends the head and the later ones send filler.
            if (offset == 0) return sink.write(head.data(), head.size());
            {
              std::lock_guard lock(mu);
              // Checked before every block of filler, otherwise a client that keeps reading would
              // keep the stream, and with it the server's stop, waiting.
              if (stopping) return false;
            }
            return sink.write(filler.data(), filler.size());  // false once the client has hung up
          },
          [this, path = r.path](bool) { closeOpening(path); });
      return;
    }
    if (reply->cutAfter) {
      const std::string body = reply->body;
      // A cut beyond the end is limited to the body's length, and the whole body then goes out as
      // usual.
      const size_t sent = std::min(*reply->cutAfter, body.size());
      res.set_content_provider(body.size(), "application/json",
                               [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
                                 // For a body of 100 bytes cut at 30, the first call writes 30 and
                                 // returns true. The second comes with offset 30 and returns
                                 // false, which ends the connection 70 bytes short of the
                                 // announced length.
                                 if (offset < sent) sink.write(body.data() + offset, sent - offset);
                                 return offset < sent;  // false: the connection closes
                               });
      return;
    }
    res.set_content(reply->body, "application/json");
  }
};

// Builds a new object on each call. As setSettings() replaces the whole answer, a test that wants
// one different entry can change it in this object and pass that in.
json ApiTestServer::defaultSettings() {
  auto entry = [](std::string s, int64_t n) { return json{{"action_str", std::move(s)}, {"action_int", n}}; };
  return {
      {"APP:LiveAppVersion", entry("1.1", 0)},
      {"APP:SNAPCHAT_ON", entry("", 0)},
      {"APP:IG_ON", entry("", 0)},
      {"APP:FB_ON", entry("", 0)},
      {"APP:TW_ON", entry("", 1)},
      {"APP:SOCIAL_SHARE_URL", entry("http://127.0.0.1/starpunch", 0)},
      {"APP:ASKFORRATING", entry("", 1)},
      {"APP:Specials", entry("Double street cred all weekend", 0)},
      {"APP:TIPS", entry("Block the high kicks,Throw when they are close", 0)},
  };
}

ApiTestServer::ApiTestServer(std::string privateKey, std::string appName) : impl_(std::make_unique<Impl>()) {
  impl_->key = std::move(privateKey);
  impl_->appName = std::move(appName);
  auto& svr = impl_->svr;
  // Every method and path goes to the one handle(), which does its own routing. That way unknown
  // paths are logged too.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
  svr.Get(".*", handler);  // HEAD too
  svr.Post(".*", handler);
  svr.Put(".*", handler);
  svr.Delete(".*", handler);
  svr.Options(".*", handler);
  // One request per connection: a kept-alive connection would hold the stop for a second.
  svr.set_keep_alive_max_count(1);
  // The system picks a free port, so several servers can run side by side. If the bind fails the
  // port is not above 0, and the wait loop below is skipped instead of spinning without end.
  port_ = svr.bind_to_any_port("127.0.0.1");
  // Already listening: requests wait in the backlog until the thread accepts them.
  impl_->thread = std::thread([this] { impl_->svr.listen_after_bind(); });
  // stop() does nothing to a server whose loop has not started yet, so wait for the loop.
  while (port_ > 0 && !impl_->svr.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ApiTestServer::~ApiTestServer() {
  {
    std::lock_guard lock(impl_->mu);
    // Set under the mutex so that a waiting reply cannot test the flag, miss the wake-up and then
    // sleep on. This must come before the join, which would otherwise wait for a handler still
    // held at a gate.
    impl_->stopping = true;
  }
  impl_->cv.notify_all();
  impl_->svr.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

size_t ApiTestServer::holding(const std::string& gate) const {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->holdingAt.find(gate);
  return it == impl_->holdingAt.end() ? 0 : it->second;
}

void ApiTestServer::release(const std::string& gate) {
  {
    std::lock_guard lock(impl_->mu);
    impl_->released.insert(gate);
  }
  impl_->cv.notify_all();
}

std::string ApiTestServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string ApiTestServer::deadBaseUrl() {
  // Bound and closed without listening: connections to it are refused at once.
  int port = 0;
  // The port in the zeroed address is 0, so bind picks a free one and getsockname reads it back.
  // If any step fails the address is returned with port 0.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  if (fd >= 0) ::close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void ApiTestServer::setSettings(const json& answer) {
  std::lock_guard lock(impl_->mu);
  impl_->settings = answer;
}
void ApiTestServer::setLeaderboards(const json& rows) {
  std::lock_guard lock(impl_->mu);
  impl_->leaderboards = rows;
}
void ApiTestServer::setAdsList(const json& list) {
  std::lock_guard lock(impl_->mu);
  impl_->adsList = list;
}
void ApiTestServer::setFile(const std::string& path, std::string bytes, std::string contentType) {
  std::lock_guard lock(impl_->mu);
  impl_->files[path] = {std::move(bytes), std::move(contentType)};
}
// Replaces the whole row, so a push token or email stored earlier for this id is dropped.
void ApiTestServer::addPlayer(const std::string& userId, const std::string& username) {
  std::lock_guard lock(impl_->mu);
  impl_->players[userId] = {{"user_id", userId}, {"username", username}};
}
// Does not ask for a known player. A row set for an id that was never added is listed with an
// empty username.
void ApiTestServer::setScore(const std::string& userId, int64_t board, int64_t score, int64_t belts, int64_t medals) {
  std::lock_guard lock(impl_->mu);
  impl_->boards[board][userId] = {score, belts, medals};
}
// Lets a test make the client's next number stale: with 10 set here, call 10 is refused with
// call_count 10 and call 11 passes.
void ApiTestServer::setLastCallNumber(const std::string& userId, int64_t n) {
  std::lock_guard lock(impl_->mu);
  impl_->lastCall[userId] = n;
}
std::optional<int64_t> ApiTestServer::lastCallNumber(const std::string& userId) const {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->lastCall.find(userId);
  if (it == impl_->lastCall.end()) return std::nullopt;
  return it->second;
}
std::optional<json> ApiTestServer::player(const std::string& userId) const {
  std::lock_guard lock(impl_->mu);
  auto it = impl_->players.find(userId);
  if (it == impl_->players.end()) return std::nullopt;
  return it->second;
}
std::vector<std::string> ApiTestServer::impressions() const {
  std::lock_guard lock(impl_->mu);
  return impl_->impressionIds;
}
void ApiTestServer::setLeadersShown(size_t n) {
  std::lock_guard lock(impl_->mu);
  impl_->leadersShown = n;
}

void ApiTestServer::pushReply(const std::string& path, ApiReply reply) {
  std::lock_guard lock(impl_->mu);
  impl_->scripted[path].push_back(std::move(reply));
}
void ApiTestServer::pushReplies(const std::string& path, ApiReply reply, int times) {
  // pushReply() takes the lock itself, so this loop must not hold it. Each turn queues its own
  // copy, and a count of 0 or less adds nothing.
  for (int i = 0; i < times; ++i) pushReply(path, reply);
}

// Returns a copy, so the caller can go through it while new requests are being logged.
std::vector<ApiRequest> ApiTestServer::requests() const {
  std::lock_guard lock(impl_->mu);
  return impl_->log;
}
std::vector<ApiRequest> ApiTestServer::requests(const std::string& path) const {
  std::lock_guard lock(impl_->mu);
  std::vector<ApiRequest> out;
  for (const auto& r : impl_->log)
    if (r.path == path && r.method != "HEAD") out.push_back(r);
  return out;
}
size_t ApiTestServer::count(const std::string& path) const { return requests(path).size(); }
size_t ApiTestServer::mostOpenAtOnce(const std::string& prefix) const {
  std::lock_guard lock(impl_->mu);
  size_t open = 0, most = 0;
  // Replays arrivals and ends in order. The steps +1 +1 -1 +1 -1 -1 give 1, 2, 1, 2, 1, 0 open, so
  // the answer is 2. A request's -1 is logged after its own +1, which keeps the unsigned count
  // from going below zero.
  for (const auto& [path, step] : impl_->openings) {
    if (path.rfind(prefix, 0) != 0) continue;
    open = step > 0 ? open + 1 : open - 1;
    most = std::max(most, open);
  }
  return most;
}
size_t ApiTestServer::probeCount() const {
  std::lock_guard lock(impl_->mu);
  return size_t(std::count_if(impl_->log.begin(), impl_->log.end(), [](const ApiRequest& r) { return r.method == "HEAD"; }));
}
}  // namespace testsupport
