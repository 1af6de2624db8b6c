// HttpClient on libcurl's multi interface. Transfers advance only inside poll(), on the
// caller's (main) thread; callbacks are queued and run after curl has been stepped, so a
// callback may start or cancel requests freely.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/http.h"

namespace engine::net {
namespace {

const TaggedLog kLog("http");

// No request follows more redirects than this, whatever it asks.
constexpr int kMaxRedirects = 5;

// libcurl's global setup must come before its other calls and is wanted once per process, however
// many clients are made.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The comparison is case-sensitive, so "get" is refused.
bool validMethod(const std::string& m) {
  static const char* known[] = {"GET", "POST", "PUT", "DELETE", "HEAD", "PATCH", "OPTIONS"};
  return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return m == k; });
}

// A line break in a value would end the header early and let the remainder pass as another header.
// Names must be printable ASCII without spaces or colons; values may hold tabs and bytes above
// 127.
bool validHeader(const std::string& name, const std::string& value) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c == ':' || c >= 127) return false;
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

// probe() pastes the host into an address, so characters such as '/', '@' or '?' that would change
// its meaning are refused. A colon marks the host as IPv6 and is then allowed throughout. 253 is
// the longest a DNS name can be.
bool validHost(const std::string& host) {
  if (host.empty() || host.size() > 253) return false;
  bool v6 = host.find(':') != std::string::npos;
  for (unsigned char c : host) {
    if (std::isalnum(c) || c == '.' || c == '-') continue;
    if (v6 && c == ':') continue;
    return false;
  }
  return true;
}

std::string lower(std::string s) {
  // Taken as unsigned char because tolower() is undefined for negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Where a request's failure is logged: the address without its path or query.
std::string origin(const std::string& url) {
  auto p = parseUrl(url);
  return p.ok ? p.scheme + "://" + p.host + ":" + std::to_string(p.port) : std::string("(bad address)");
}

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    globalInit();
    multi_ = curl_multi_init();
  }

  // Requests still open are dropped without their callbacks, and so are answers waiting in ready_.
  // Every easy handle leaves the multi handle before that is cleaned up.
  ~CurlHttpClient() override {
    for (auto& [id, t] : open_) release(*t);
    open_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  // A refused request still gets an id, and its callback runs from the next poll(), not inside
  // this call. It never enters open_, so cancel() on that id answers false.
  RequestId request(const HttpRequest& req, HttpCallback onDone) override {
    RequestId id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->onDone = std::move(onDone);
    t->method = req.method;
    t->url = req.url;
    // The game's answers are a few kilobytes and its pictures a few megabytes: more than the
    // ceiling means a broken or hostile server.
    t->maxBytes = req.maxBytes > 0 ? std::min(req.maxBytes, kMaxAnswerBytes) : kMaxAnswerBytes;

    std::string problem = check(req, t->finalPath);
    if (problem.empty()) problem = start(*t, req);
    if (!problem.empty()) {
      release(*t);
      kLog(req.method, origin(req.url), "refused:", problem);
      HttpResponse r;
      r.isError = true;
      r.transportFailed = true;
      r.errorMessage = problem;
      queue(std::move(t->onDone), std::move(r));
      return id;
    }
    // Moving the pointer leaves the Transfer at its address, which curl already holds.
    open_[id] = std::move(t);
    return id;
  }

  // The callback still runs, from a later poll(), with cancelled set, or with false for a probe. A
  // transfer whose answer is already queued is no longer in open_: it cannot be cancelled and its
  // answer arrives as usual.
  bool cancel(RequestId id) override {
    auto it = open_.find(id);
    if (it == open_.end()) return false;
    auto t = std::move(it->second);
    open_.erase(it);
    release(*t);
    if (t->isProbe) {
      queueProbe(std::move(t->onProbe), false);
    } else {
      HttpResponse r;
      r.isError = true;
      r.transportFailed = true;
      r.cancelled = true;
      r.errorMessage = "cancelled";
      queue(std::move(t->onDone), std::move(r));
    }
    return true;
  }

  // Each call steps curl without waiting, collects the transfers that ended and then runs the
  // queued callbacks. It has to be called regularly, as neither progress nor answers come
  // otherwise.
  void poll() override {
    if (multi_ && !open_.empty()) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        if (!raw) continue;
        auto it = open_.find(raw->id);
        if (it == open_.end()) continue;
        // Taken out of open_ before finishing, so by the time its callback runs the request no
        // longer counts as open.
        auto t = std::move(it->second);
        open_.erase(it);
        // The result is passed by value because the message does not outlive the removal of its
        // handle inside finish().
        finish(*t, msg->data.result);
      }
    }
    // Deliver after stepping: callbacks may start or cancel requests.
    std::vector<std::function<void()>> ready;
    // Swapped out so that callbacks can queue more without disturbing the loop; what they add runs
    // at the next poll().
    ready.swap(ready_);
    for (auto& fn : ready) fn();
  }

  // Answers waiting in ready_ are not counted.
  size_t openCount() const override { return open_.size(); }

  // Tests whether a TCP connection can be made, with the same open_ and poll() path as a request.
  // An empty host gives 0 and no callback; other bad input gives an id and a queued false.
  RequestId probe(const std::string& host, int port, int64_t timeoutMs, ProbeCallback onResult) override {
    if (host.empty()) return 0;
    RequestId id = nextId_++;
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->isProbe = true;
    t->onProbe = std::move(onResult);
    if (!validHost(host) || port < 1 || port > 65535 || !multi_) {
      kLog("probe refused: not a host name or port");
      queueProbe(std::move(t->onProbe), false);
      return id;
    }
    bool v6 = host.find(':') != std::string::npos;
    t->url = "http://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    CURL* e = curl_easy_init();
    t->easy = e;
    commonOptions(*t, timeoutMs);
    // Curl stops once connected, so no HTTP request is sent.
    curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
    curl_multi_add_handle(multi_, e);
    open_[id] = std::move(t);
    return id;
  }

 private:
  // Everything one transfer needs until it ends. Curl keeps raw pointers to this object, its error
  // buffer, its body and its header list, so it must neither move nor die while the easy handle
  // lives.
  struct Transfer {
    RequestId id = 0;
    bool isProbe = false;
    HttpCallback onDone;
    ProbeCallback onProbe;
    std::string method, url;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    HttpResponse response;
    std::string finalPath, partPath;
    std::FILE* file = nullptr;
    // This flag and tooLarge record why onBody() stopped a transfer, since curl itself reports
    // just a write error for both.
    bool fileFailed = false;
    bool tooLarge = false;
    int64_t maxBytes = kMaxAnswerBytes;
    int64_t received = 0;  // bytes of the answer's body taken so far
    char errorBuffer[CURL_ERROR_SIZE] = {0};
  };

  // Checks a request before anything is sent; returns why it is refused, or "".
  static std::string check(const HttpRequest& req, std::string& downloadTo) {
    auto parts = parseUrl(req.url);
    if (!parts.ok) return "only http and https addresses are allowed";
    if (!validMethod(req.method)) return "unknown method";
    for (const auto& [name, value] : req.headers)
      if (!validHeader(name, value)) return "header with a line break or a bad name";
    // A full path wins over folder and name. Without it both parts are needed: "pics" and "a.png"
    // give pics/a.png, while a name without a folder is refused.
    downloadTo = req.downloadPath;
    if (downloadTo.empty() && (!req.downloadFolder.empty() || !req.downloadName.empty())) {
      if (req.downloadFolder.empty() || !isPlainFileName(req.downloadName)) return "download name is not a plain file name";
      downloadTo = (std::filesystem::path(req.downloadFolder) / req.downloadName).string();
    }
    return {};
  }

  void commonOptions(Transfer& t, int64_t timeoutMs) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    // Lets poll() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    // Keeps curl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate match the host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The loopback never goes through a proxy the environment may name.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // The limit covers the whole transfer, not only the wait for an answer, so a large download
    // must fit in it. With 0 or less curl's own defaults apply.
    if (timeoutMs > 0) {
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(timeoutMs));
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    }
  }

  std::string start(Transfer& t, const HttpRequest& req) {
    if (!multi_) return "network unavailable";
    CURL* e = curl_easy_init();
    if (!e) return "network unavailable";
    t.easy = e;
    commonOptions(t, req.timeoutMs);
    // Asking for 10 gives 5 and asking for 2 gives 2. With 0 a redirect is not followed, and
    // finish() reports it as an error such as "HTTP status 302".
    if (req.maxRedirects > 0) {
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(std::min(req.maxRedirects, kMaxRedirects)));
      // libcurl would turn a POST into a GET after a 301, 302 or 303 and drop its body.
      curl_easy_setopt(e, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
    }
    // An announced length past the cap fails before any byte is taken.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.maxBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlHttpClient::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlHttpClient::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);

    if (req.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (req.method == "HEAD") {
      // Tells curl to expect no body; with a mere change of the method name it would wait for one.
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (req.method == "OPTIONS" && req.body.empty()) {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "OPTIONS");  // no body, as a GET sends none
    } else {
      // Curl does not copy POSTFIELDS, so the body is kept in the Transfer. The size is given
      // explicitly because the body may contain zero bytes.
      t.requestBody = req.body;
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.requestBody.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.requestBody.size()));
      // PUT, PATCH, DELETE and OPTIONS with a body travel as a POST under another method name.
      if (req.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, req.method.c_str());
    }
    // No "Expect: 100-continue" round trip on larger bodies.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    for (const auto& [name, value] : req.headers)
      t.headerList = curl_slist_append(t.headerList, (name + ": " + value).c_str());
    // Curl uses the list without copying it, so it is freed only after the easy handle is gone.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    // The body is gathered beside the target, as a.png.part for a.png, and finish() renames it
    // after a 2xx answer. An earlier file under the final name stays untouched until then.
    if (!t.finalPath.empty()) t.partPath = t.finalPath + ".part";
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) return "network unavailable";
    return {};
  }

  static bool success(long status) { return status >= 200 && status < 300; }

  // Called by curl for each piece of the body. Returning less than the size offered makes curl
  // abort the transfer, which then reaches finish() as a failure.
  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    // Catches answers that announce no length or a wrong one. With a cap of 1000 and 900 received,
    // 100 more bytes pass and 101 stop the transfer. Comparing with the remainder avoids overflow
    // in a sum.
    if (int64_t(n) > t.maxBytes - t.received) {
      t.tooLarge = true;
      return 0;
    }
    t.received += int64_t(n);
    // Only a 2xx body goes to the file; the text of an error page lands in response.body, where
    // the caller can read it.
    if (!t.partPath.empty() && success(status)) {
      if (!t.file) t.file = std::fopen(t.partPath.c_str(), "wb");
      if (!t.file || std::fwrite(data, 1, n, t.file) != n) {
        t.fileFailed = true;
        return 0;
      }
      return n;
    }
    t.response.body.append(data, n);
    return n;
  }

  // Called by curl once per header line, line end included. Names are stored in lower case, so a
  // lookup need not know how the server wrote them.
  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
      t.response.headers.clear();  // a new answer after a redirect or an interim one
      return n;
    }
    auto colon = line.find(':');
    // Covers the blank line that closes the headers.
    if (colon == std::string::npos) return n;
    std::string name = lower(trim(line.substr(0, colon)));
    std::string value = trim(line.substr(colon + 1));
    auto& slot = t.response.headers[name];
    // A repeated header is joined: "a" and then "b" become "a, b".
    slot = slot.empty() ? value : slot + ", " + value;
    return n;
  }

  // Turns curl's result into the caller's answer. Status and error text are read first, because
  // they come from the easy handle that is cleaned up below.
  void finish(Transfer& t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    bool isProbe = t.isProbe;
    std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    if (t.file) {
      // Buffered bytes may be written only at closing, so a full disk can first show up here.
      if (std::fclose(t.file) != 0) t.fileFailed = true;
      t.file = nullptr;
    }
    // Curl wants a handle taken out of the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;

    if (isProbe) {
      queueProbe(std::move(t.onProbe), result == CURLE_OK);
      return;
    }
    HttpResponse& r = t.response;
    r.status = int(status);
    // No complete answer arrived, hence transportFailed; a bad status below sets only isError. The
    // caller can tell an unreachable server from one that refused.
    if (result != CURLE_OK) {
      r.isError = true;
      r.transportFailed = true;
      r.timedOut = result == CURLE_OPERATION_TIMEDOUT;
      const bool tooLarge = t.tooLarge || result == CURLE_FILESIZE_EXCEEDED;
      // The size and file causes come first, as curl's own text would mention only a failed write.
      r.errorMessage = tooLarge ? "answer too large" : t.fileFailed ? "cannot write the download" : detail;
    } else if (!success(status)) {
      r.isError = true;
      r.errorMessage = "HTTP status " + std::to_string(status);
    } else if (!t.partPath.empty()) {
      std::error_code ec;
      // onBody() opens the file at the first piece of body, so an answer without one has created
      // none.
      if (!std::filesystem::exists(t.partPath, ec)) {  // an empty answer still makes its file
        if (std::FILE* f = std::fopen(t.partPath.c_str(), "wb")) std::fclose(f);
      }
      std::filesystem::rename(t.partPath, t.finalPath, ec);
      if (ec || t.fileFailed) {
        r.isError = true;
        r.errorMessage = "cannot write the download";
      } else {
        r.downloadedFile = t.finalPath;
      }
    }
    if (!t.partPath.empty() && r.isError) {
      std::error_code ec;
      std::filesystem::remove(t.partPath, ec);  // a failed download leaves no picture behind
    }
    if (r.isError) kLog(t.method, origin(t.url), "failed:", r.errorMessage);
    queue(std::move(t.onDone), std::move(r));
  }

  // Frees curl's side of a transfer that will not finish (cancel, shutdown).
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    if (t.file) {
      std::fclose(t.file);
      t.file = nullptr;
    }
    // Also drops a half-written download when a request is cancelled or the client is destroyed.
    if (!t.partPath.empty()) {
      std::error_code ec;
      std::filesystem::remove(t.partPath, ec);
    }
  }

  // The answer is moved into the closure, so it outlives the Transfer it came from. A request
  // without a callback queues nothing.
  void queue(HttpCallback cb, HttpResponse r) {
    if (!cb) return;
    ready_.push_back([cb = std::move(cb), r = std::move(r)] { cb(r); });
  }
  void queueProbe(ProbeCallback cb, bool connected) {
    if (!cb) return;
    ready_.push_back([cb = std::move(cb), connected] { cb(connected); });
  }

  CURLM* multi_ = nullptr;
  std::map<RequestId, std::unique_ptr<Transfer>> open_;
  std::vector<std::function<void()>> ready_;
  // Starts at 1, which leaves 0 free for probe() to say that nothing was started.
  RequestId nextId_ = 1;
};

}  // namespace

std::unique_ptr<HttpClient> makeCurlHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine::net
