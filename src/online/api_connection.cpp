#include "online/api_connection.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json/json.h"
#include "online/api_encoding.h"

namespace online {

namespace {

constexpr int64_t kWatchdogPeriodMs = 4000;
constexpr int64_t kIndicatorOffDelayMs = 10;
// A call goes out at most this many times in a row: the first send and four resends.
constexpr int kMaxSendsInARow = 5;
constexpr double kDefaultTimeoutSeconds = 7;
// A board answer past this is refused unread: a board shows ten rows or one per fighter, a
// few kilobytes, and decoding megabytes would stall the frames.
constexpr int64_t kMaxBoardAnswerBytes = 64 << 10;

const char* kAlertTitle = "Attention!";
const char* kOfflineMessage = "You are no longer connected to the internet, please re-try after connecting.";

bool bodyInAddress(const std::string& method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

// A time-out that is not a positive number, or over an hour (a caller's slip), takes the
// default instead of leaving a call open for good.
int64_t timeoutMs(double seconds) {
  if (!(seconds > 0) || seconds > 3600) seconds = kDefaultTimeoutSeconds;
  return int64_t(std::llround(seconds * 1000));
}

}  // namespace

template <class F>
std::function<void()> api_connection::timerFn(F fn) const {
  return life_.guard(std::move(fn));
}

api_connection::api_connection(ApiEnvironment env) : env_(std::move(env)) {
  if (env_.apiUrl.empty()) {
    log_("no web API address set: calls stay on this machine");
  } else if (!engine::net::mayCall(env_.apiUrl)) {
    log_("web API address refused (https only, plain http only for this machine):",
         engine::net::addressForLog(env_.apiUrl));
  } else {
    baseUrl_ = env_.apiUrl;
    if (env_.privateKey.empty()) log_("no private key set: the server will refuse signed calls");
  }
  if (!env_.probe && online()) env_.probe = std::make_unique<ApiHostProbe>(env_.http, baseUrl_);
}

api_connection::~api_connection() {
  for (auto& [id, call] : calls_) {
    if (call.request) env_.http.cancel(call.request);
    if (call.watchdog) env_.timers.cancel(call.watchdog);
    if (call.pendingFinish) env_.timers.cancel(call.pendingFinish);
  }
  calls_.clear();
  // Switch-off timers die with this object; leave no indicator spinning.
  if (indicatorUsers_ > 0 && env_.activityIndicator) env_.activityIndicator(false);
}

ApiCallId api_connection::api_call(ApiCallParams params) {
  const ApiCallId id = nextId_++;
  send(id, std::move(params), 0);
  return id;
}

namespace {
// One row per endpoint: its path, method, whether it is signed and shows the indicator.
ApiCallParams endpoint(ApiCallParams params, const char* url, const char* method, bool sks, bool indicator,
                       const char* name) {
  params.api_url = url;
  params.call_type = method;
  params.add_SKS = sks;
  params.activity_indicator = indicator;
  params.func_name = name;
  return params;
}
}  // namespace

ApiCallId api_connection::users(ApiCallParams p) {
  return api_call(endpoint(std::move(p), "users/", "POST", true, true, "users"));
}
ApiCallId api_connection::add_new_score(ApiCallParams p) {
  return api_call(endpoint(std::move(p), "score/", "POST", true, false, "add_new_score"));
}
ApiCallId api_connection::adimpression(ApiCallParams p) {
  return api_call(endpoint(std::move(p), "ads/", "POST", false, true, "adimpression"));
}
ApiCallId api_connection::get_leaders(ApiCallParams p) {
  p.max_answer_bytes = kMaxBoardAnswerBytes;
  return api_call(endpoint(std::move(p), "leaders/", "GET", false, true, "get_leaders"));
}
ApiCallId api_connection::get_leaderboards(ApiCallParams p) {
  p.max_answer_bytes = kMaxBoardAnswerBytes;
  return api_call(endpoint(std::move(p), "leaderboards/", "GET", false, true, "get_leaderboards"));
}
ApiCallId api_connection::get_settings(ApiCallParams p) {
  return api_call(endpoint(std::move(p), "settings/", "GET", false, false, "get_settings"));
}

void api_connection::sign(ApiCallParams& params) {
  int64_t n = 1;
  if (env_.readCallCount) {
    if (auto saved = env_.readCallCount()) {
      if (*saved >= 0 && *saved <= kMaxCallCount + 1)
        n = *saved;
      else
        log_("saved call counter out of range, numbering from 1 again");
    }
  }
  if (env_.writeCallCount) env_.writeCallCount(n + 1);
  auto& p = params.payload;
  p["call_cnt"] = n;
  p["game_name"] = env_.appName;
  p["signature"] = callSignature(p, env_.appName, env_.privateKey, n);
  p["version"] = env_.version;
}

void api_connection::send(ApiCallId id, ApiCallParams params, int refusals) {
  if (!online()) {
    // Nothing leaves the machine; the caller still hears back once, on a later frame.
    log_(params.func_name, "not sent: no web API address");
    OpenCall call;
    call.params = std::move(params);
    call.pendingFinish = env_.timers.performWithDelay(0, timerFn([this, id] {
      auto it = calls_.find(id);
      if (it == calls_.end()) return;
      ApiCallParams p = std::move(it->second.params);
      calls_.erase(it);
      finish(p, ApiAnswer::networkError());
    }));
    calls_[id] = std::move(call);
    return;
  }

  if (params.add_SKS) sign(params);

  engine::net::HttpRequest req;
  req.method = params.call_type;
  req.url = baseUrl_ + params.api_url;
  req.headers["Content-Type"] = "application/json";
  req.timeoutMs = timeoutMs(params.timeout);
  req.maxBytes = params.max_answer_bytes;
  // The web API never redirects: a 3xx is no answer (following one would also turn a POST
  // into a GET).
  req.maxRedirects = 0;
  // The log shows the address without the base's user part or query (keys travel there).
  std::string logged = engine::net::addressForLog(baseUrl_) + params.api_url;
  if (bodyInAddress(params.call_type)) {
    // The "?" stays even with nothing after it: the server expects the address so.
    logged += "?" + formEncode([&] {
      ApiPayload shown = params.payload;
      shown.erase("signature");
      return shown;
    }());
    req.url += "?" + formEncode(params.payload);
  } else {
    req.body = jsonEncode(params.payload);
    logged += " " + jsonEncodeWithout(params.payload, "signature");
  }

  const uint64_t serial = nextSerial_++;
  OpenCall& call = calls_[id];
  call = OpenCall{};
  call.serial = serial;
  call.refusals = refusals;
  const bool indicator = params.activity_indicator;
  call.params = std::move(params);
  if (indicator) {
    call.holdsIndicator = true;
    indicatorOn();
  }
  call.watchdog =
      env_.timers.performWithDelay(kWatchdogPeriodMs, timerFn([this, id, serial] { onWatchdog(id, serial); }), 0);

  if (env_.writeLastCallTime) env_.writeLastCallTime(env_.clock.epochSeconds());
  log_(req.method, logged);
  const auto request = env_.http.request(
      req, life_.guard([this, id, serial](const engine::net::HttpResponse& res) { onAnswer(id, serial, res); }));
  // A client may answer at once; the call is then gone already, or sent again.
  if (OpenCall* open = find(id, serial)) open->request = request;
}

api_connection::OpenCall* api_connection::find(ApiCallId id, uint64_t serial) {
  auto it = calls_.find(id);
  return it != calls_.end() && it->second.serial == serial ? &it->second : nullptr;
}

void api_connection::onAnswer(ApiCallId id, uint64_t serial, const engine::net::HttpResponse& res) {
  if (!find(id, serial)) return;  // cancelled: nothing of its answer is handled
  OpenCall call = std::move(calls_.at(id));
  calls_.erase(id);
  stopWatchdog(call);
  if (call.holdsIndicator) indicatorOffLater();
  const ApiCallParams& params = call.params;

  // A status with a body cut short is no answer either: what arrived may even parse.
  if (res.status == 0 || res.transportFailed || res.timedOut || res.cancelled) {
    log_(params.func_name, "failed:", res.timedOut ? "timed out" : res.errorMessage);
    finish(params, ApiAnswer::networkError());
    return;
  }

  if (res.status >= 300 && res.status < 400) {
    log_(params.func_name, "redirected with status", res.status, "and not followed: the call failed");
    finish(params, ApiAnswer::networkError());
    return;
  }

  nlohmann::json body;
  if (res.body.empty() && res.status >= 200 && res.status < 300) {
    body = nlohmann::json::object();
  } else {
    if (!engine::json::parse(res.body, body) || !body.is_object()) {
      // Callers read fields or an error; a body that is neither counts as a failed call.
      log_(params.func_name, "answer is not a JSON object, status", res.status);
      finish(params, ApiAnswer::networkError());
      return;
    }
  }

  ApiAnswer answer(body);
  if (answer.error && answer.error->code == 406 && env_.nativeAlert)
    env_.nativeAlert(kAlertTitle, answer.error->message, {"OK"});

  const auto err = body.find("error");
  if (answer.error && err != body.end() && err->is_object() && err->contains("call_count")) {
    const auto count = answer.error->call_count;
    if (!count) {
      log_(params.func_name, "refused with an unusable call number: not sent again");
    } else if (call.refusals + 1 < kMaxSendsInARow) {
      log_(params.func_name, "remake the call");
      if (env_.writeCallCount) env_.writeCallCount(*count + 1);
      send(id, std::move(call.params), call.refusals + 1);
      return;
    }
  }
  finish(params, answer);
}

void api_connection::onWatchdog(ApiCallId id, uint64_t serial) {
  OpenCall* call = find(id, serial);
  if (!call || call->probing) return;  // one probe at a time per call
  call->probing = true;
  test_connection(life_.guard([this, id, serial](bool connected) { onProbe(id, serial, connected); }));
}

void api_connection::onProbe(ApiCallId id, uint64_t serial, bool connected) {
  OpenCall* open = find(id, serial);
  if (!open) return;
  open->probing = false;
  if (connected) return;
  log_(open->params.func_name, "connection lost: request cancelled");
  OpenCall call = std::move(*open);
  calls_.erase(id);
  stopWatchdog(call);
  if (call.holdsIndicator) indicatorOff();
  if (call.request) env_.http.cancel(call.request);
  if (env_.nativeAlert) env_.nativeAlert(kAlertTitle, kOfflineMessage, {"OK"});
  finish(call.params, ApiAnswer::networkError());
}

bool api_connection::cancel(ApiCallId id) {
  auto it = calls_.find(id);
  if (it == calls_.end()) return false;
  OpenCall call = std::move(it->second);
  calls_.erase(it);
  stopWatchdog(call);
  if (call.pendingFinish) env_.timers.cancel(call.pendingFinish);
  if (call.request) env_.http.cancel(call.request);
  if (call.holdsIndicator) indicatorOff();
  log_(call.params.func_name, "cancelled by its owner");
  return true;
}

void api_connection::test_connection(std::function<void(bool connected)> done) {
  if (!env_.probe) {
    if (done) done(false);
    return;
  }
  env_.probe->probe(std::move(done));
}

void api_connection::finish(const ApiCallParams& params, const ApiAnswer& answer) const {
  if (params.onFinish) {
    params.onFinish(answer);
    return;
  }
  // The line is the same for every call; the call's name goes on the error line before it.
  if (answer.error) log_(params.func_name, "error", answer.error->code, answer.error->message);
  log_("[api_call]API done");
}

void api_connection::indicatorOn() {
  if (indicatorUsers_++ == 0 && env_.activityIndicator) env_.activityIndicator(true);
}

void api_connection::indicatorOff() {
  if (indicatorUsers_ > 0 && --indicatorUsers_ == 0 && env_.activityIndicator) env_.activityIndicator(false);
}

void api_connection::indicatorOffLater() {
  env_.timers.performWithDelay(kIndicatorOffDelayMs, timerFn([this] { indicatorOff(); }));
}

void api_connection::stopWatchdog(OpenCall& call) {
  if (call.watchdog) env_.timers.cancel(call.watchdog);
  call.watchdog = 0;
}

}  // namespace online
