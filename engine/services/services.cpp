#include "engine/services/services.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/system/files.h"

namespace engine::services {
namespace {

const TaggedLog kLog("services");

// Fills from the right, four bits at a time, so only the lowest `digits` hex digits survive:
// hex(0x1234abcd, 4) gives "abcd", and small values are padded with zeros.
std::string hex(uint64_t v, int digits) {
  static const char* d = "0123456789abcdef";
  std::string s(size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) s[size_t(i)] = d[v & 15];
  return s;
}

OpResult refuse(const std::string& why) {
  kLog(why);
  return OpResult::fail(why);
}

}  // namespace

// ---------------------------------------------------------------- queue

void EventQueue::post(int64_t delayMs, std::function<void()> fn) {
  // A negative delay counts as zero. The sequence number settles ties between items due in the
  // same millisecond.
  items_.push_back({clock_.nowMs() + std::max<int64_t>(0, delayMs), seq_++, std::move(fn)});
}

// Takes the due items out of items_ before running any of them. A callback may therefore post
// freely: it grows items_, not the list being walked here.
void EventQueue::runDue() {
  int64_t now = clock_.nowMs();
  std::vector<Item> due;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  // Sorting by time alone could swap items due together, and std::sort does not keep equal items
  // in order. Two items due at 3000 with seq 5 and 6 run as 5, then 6.
  std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& item : due) item.fn();  // what these post runs on a later update
}

// ---------------------------------------------------------------- analytics

JsonLinesAnalytics::JsonLinesAnalytics(const Clock& clock, std::string documentsDir, uint64_t seed)
    : clock_(clock), dir_(std::move(documentsDir)), random_(seed) {}

// The keys are only checked for being present. Starting opens a fresh frame-rate window and writes
// a "system" line, which also makes or loads the user id.
bool JsonLinesAnalytics::start(const std::string& gameKey, const std::string& secretKey, const std::string& build) {
  if (gameKey.empty() || secretKey.empty()) {
    kLog("analytics not started: a key is missing");
    return false;
  }
  started_ = true;
  build_ = build;
  windowStartMs_ = clock_.nowMs();
  framesInWindow_ = 0;
  nlohmann::json line = {{"time", clock_.epochSeconds()}, {"category", "system"}, {"build", build_}, {"user_id", getUserID()}};
  append(json::dump(line));
  kLog("analytics stand-in started, events go to", kFileName);
  return true;
}

// Events before a successful start are dropped. Optional fields that are not set are left out of
// the line rather than written as null.
void JsonLinesAnalytics::newEvent(const std::string& category, const AnalyticsEvent& fields) {
  if (!started_) return;
  nlohmann::json line = {{"time", clock_.epochSeconds()}, {"category", category}, {"event_id", fields.event_id}};
  if (fields.area) line["area"] = *fields.area;
  if (fields.x) line["x"] = *fields.x;
  if (fields.y) line["y"] = *fields.y;
  append(json::dump(line));
}

// Looks in memory first, then in the kept file, and only then makes a new id. It does not need
// start(). Without a documents folder the id lasts as long as this object.
std::string JsonLinesAnalytics::getUserID() {
  if (!userId_.empty()) return userId_;
  std::filesystem::path file = dir_.empty() ? std::filesystem::path() : std::filesystem::path(dir_) / kUserIdFileName;
  if (!file.empty()) {
    std::ifstream in(file);
    std::string id;
    // Only the first line counts, and an empty or overlong one is passed over so that a new id
    // replaces it. The ids made below are 32 characters, well within the limit.
    if (in && std::getline(in, id) && !id.empty() && id.size() <= 64) {
      userId_ = id;
      return userId_;
    }
  }
  userId_ = hex(random_.next64(), 16) + hex(random_.next64(), 16);
  // Kept atomically: a half-written file would hand out a new id at the next start.
  if (!file.empty() && !Files::write(file, userId_ + "\n")) kLog("cannot keep the analytics user id");
  return userId_;
}

void JsonLinesAnalytics::reportError(const std::string& text) {
  if (!started_) return;
  append(json::dump(nlohmann::json{{"time", clock_.epochSeconds()}, {"category", "error"}, {"message", text}}));
}

// Averages over the time that really passed, which may exceed the window when a frame is late:
// 7200 frames in 120000 ms give 60. The early return also keeps the divisor from being zero.
void JsonLinesAnalytics::frame() {
  if (!started_) return;
  ++framesInWindow_;
  int64_t elapsed = clock_.nowMs() - windowStartMs_;
  if (elapsed < kFrameRateEveryMs) return;
  double fps = double(framesInWindow_) * 1000.0 / double(elapsed);
  append(json::dump(nlohmann::json{{"time", clock_.epochSeconds()}, {"category", "fps"}, {"average", fps}}));
  windowStartMs_ = clock_.nowMs();
  framesInWindow_ = 0;
}

// Opens and closes the file for each line, so no descriptor is held between events. A failure is
// logged and the caller carries on.
void JsonLinesAnalytics::append(const std::string& line) {
  if (dir_.empty()) return;
  // Owner-only, as the user id it repeats: made 0600, and an older file made so too.
  const auto file = std::filesystem::path(dir_) / kFileName;
  // O_APPEND puts each write at the current end, and O_NOFOLLOW makes the open fail if the file
  // name is a symbolic link. The mode given here applies only on creation, hence the fchmod after
  // it.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
  const std::string text = line + "\n";
  // write() may take only part of the text, so the loop continues from what is done; an
  // interrupted call is simply retried.
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // A write error can surface as late as close(), so its result counts too.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) kLog("cannot append to", kFileName);
}

// ---------------------------------------------------------------- push

StandInPush::StandInPush(std::shared_ptr<EventQueue> queue, uint64_t seed) : queue_(std::move(queue)), random_(seed) {}

// The player id and started_ must be set before the automatic registration, which does nothing on
// a push that is not started.
bool StandInPush::start(const std::string& appId, const std::string& senderNumber, bool autoRegister, PushCallback onPush) {
  if (appId.empty()) {
    kLog("push not started: no app id");
    return false;
  }
  started_ = true;
  onPush_ = std::move(onPush);
  playerId_ = hex(random_.next64(), 8) + "-" + hex(random_.next64(), 4);
  kLog("push stand-in started; automatic registration", autoRegister ? "on" : "off");
  if (autoRegister) RegisterForNotifications();
  return true;
}

void StandInPush::setIdsCallback(PushIdsCallback onIds) { onIds_ = std::move(onIds); }

void StandInPush::RegisterForNotifications() {
  if (!started_) return;
  kLog("push stand-in: registration granted");
  // The token is made now, but onIds_ is read at delivery, so a callback set after start() and
  // before the answer is due still gets the ids.
  queue_->post(StandInAddIn::kAnswerDelayMs, life_.guard([this, token = "standin-token-" + hex(random_.next64(), 16)] {
    if (onIds_) onIds_(playerId_, token);
  }));
}

void StandInPush::SendTag(const std::string& key, const std::string& value) {
  tags_[key] = value;
  kLog("push stand-in: tag", key);
}

// Even with no delay the push waits for the queue to run. If no push callback is set by then, it
// is dropped.
void StandInPush::deliverPush(const std::string& text, std::map<std::string, std::string> data) {
  queue_->post(0, life_.guard([this, text, data = std::move(data)] {
    if (onPush_) onPush_(text, data);
  }));
}

// ---------------------------------------------------------------- add-in

StandInAddIn::StandInAddIn(std::shared_ptr<EventQueue> queue, StandInAddInOptions options)
    : queue_(std::move(queue)), options_(std::move(options)) {}

// Captures nothing of this object, so it needs no guard: a queued event is still delivered after
// the add-in is gone. An empty listener swallows the event.
void StandInAddIn::emit(ServiceListener& to, int64_t delayMs, std::string event, std::string message) {
  // Copies the listener: the game may replace it before the event is due.
  queue_->post(delayMs, [fn = to, e = ServiceEvent{std::move(event), std::move(message)}] {
    if (fn) fn(e);
  });
}

void StandInAddIn::GC_init(ServiceListener listener) {
  calls_.push_back("GC_init");
  gameCentre_ = std::move(listener);
}

void StandInAddIn::GC_authenticatePlayer() {
  calls_.push_back("GC_authenticatePlayer");
  if (!options_.acceptGameCentre) {
    kLog("game centre stand-in: sign-in refused");
    emit(gameCentre_, kAnswerDelayMs, "Authed", "No");
    return;
  }
  kLog("game centre stand-in: signed in");
  // The success message is a JSON array with one player object, where a refusal sends the plain
  // text "No".
  nlohmann::json players = nlohmann::json::array({{{"playerID", kPlayerId}, {"alias", kAlias}}});
  emit(gameCentre_, kAnswerDelayMs, "Authed", json::dump(players));
}

void StandInAddIn::GC_postScore(const std::string& board, int64_t value) {
  calls_.push_back("GC_postScore " + board + " " + std::to_string(value));
  kLog("game centre stand-in: score", value, "on", board);
}

// Arguments are checked in order and the first missing one names the error. A refusal leaves an
// earlier listener in place.
OpResult StandInAddIn::initSuperSonic(const std::string& key, const std::string& deviceId, ServiceListener listener) {
  calls_.push_back("initSuperSonic");
  kLog("init Supersonic");
  if (key.empty()) return refuse("SSA key must not be nil");
  if (deviceId.empty()) return refuse("SSA unique userid must not be nil");
  if (!listener) return refuse("SSA listener must not be nil");
  network_ = std::move(listener);
  return {};
}

// Opens at once, then after 3000 ms sends the reward "25" followed by the close event. With no
// listener set, the failure event reaches nobody.
void StandInAddIn::showSuperSonicRewardedVideo() {
  calls_.push_back("showSuperSonicRewardedVideo");
  if (!options_.video || !network_) {
    kLog("video stand-in: no video available");
    emit(network_, kAnswerDelayMs, "RVAdFailed", "not available");
    return;
  }
  if (videoOpen_) return;  // one video at a time, as a real network allows
  videoOpen_ = true;
  kLog("video stand-in: playing a", kVideoMs, "ms video");
  emit(network_, 0, "RVDidOpen", "");
  if (screen_) screen_("VIDEO", kVideoMs);
  emit(network_, kVideoMs, "RVAdRewarded", std::to_string(kVideoReward));
  emit(network_, kVideoMs, "RVDidClose", "");
  // Posted last, so the video counts as open until both closing events are delivered. It touches
  // this object, hence the guard.
  queue_->post(kVideoMs, life_.guard([this] { videoOpen_ = false; }));
}

void StandInAddIn::showSuperSonic() {
  calls_.push_back("showSuperSonic");
  if (!options_.video || !network_) {
    kLog("offer wall stand-in: not available");
    emit(network_, kAnswerDelayMs, "OWShowFailed", "not available");
    return;
  }
  kLog("offer wall stand-in: open for", kOfferWallMs, "ms");
  emit(network_, 0, "OWDidOpen", "");
  if (screen_) screen_("OFFER WALL", kOfferWallMs);
  // Visiting the wall earns credits, collected by the next getOWCredits().
  queue_->post(kOfferWallMs, life_.guard([this] { owed_ += kOfferWallReward; }));
  // Posted after the credits are added, so a listener that calls getOWCredits() on this event
  // already finds them.
  emit(network_, kOfferWallMs, "OWDidClose", "");
}

// Pays the whole balance in one event: two visits give "200". The balance is cleared right away so
// a second call before delivery does not pay again; without a listener it is kept.
void StandInAddIn::getOWCredits() {
  calls_.push_back("getOWCredits");
  if (owed_ <= 0 || !network_) return;
  emit(network_, kAnswerDelayMs, "OWRewarded", std::to_string(owed_));
  owed_ = 0;
}

OpResult StandInAddIn::postToInstagram(const std::string& image, const std::string& caption) {
  calls_.push_back("postToInstagram");
  if (image.empty()) return refuse("Instagram image name must not be nil");
  if (caption.empty()) return refuse("Instagram caption must not be nil");
  // Logs only the file name and the caption's length, not the folder or the text.
  kLog("Instagram stand-in: would post", std::filesystem::path(image).filename().string(), "with a caption of", caption.size(),
       "bytes");
  return {};
}

void StandInAddIn::addWatermark(const std::string& name) {
  calls_.push_back("addWatermark " + name);
  // Only a plain name in the documents folder: the name never leads elsewhere.
  if (options_.documentsDir.empty() || name.empty() || name.find('/') != std::string::npos || name == "..") return;
  std::string file = (std::filesystem::path(options_.documentsDir) / name).string();
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    kLog("watermark stand-in: no picture", name);
    return;
  }
  // One known 32-bit format, whatever was loaded, lets the band blend the same way on each
  // picture. The original surface is no longer needed, even if the conversion failed.
  SDL_Surface* pic = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!pic) return;
  // A light band along the bottom edge: visibly stamped, nothing covered.
  int band = std::max(4, pic->h / 20);
  // The band is a twentieth of the height but at least 4 pixels: 50 for a height of 1000, 4 for a
  // height of 60.
  SDL_Surface* stamp = SDL_CreateRGBSurfaceWithFormat(0, pic->w, band, 32, SDL_PIXELFORMAT_RGBA32);
  if (stamp) {
    SDL_FillRect(stamp, nullptr, SDL_MapRGBA(stamp->format, 255, 255, 255, 110));
    // With blending on, the partly transparent white mixes with the picture instead of replacing
    // its pixels.
    SDL_SetSurfaceBlendMode(stamp, SDL_BLENDMODE_BLEND);
    SDL_Rect at{0, pic->h - band, pic->w, band};
    SDL_BlitSurface(stamp, nullptr, pic, &at);
    SDL_FreeSurface(stamp);
  }
  // Saved beside the picture and then renamed over it, so a failed save leaves the old picture
  // whole.
  std::string tmp = file + ".stamp";
  if (IMG_SaveJPG(pic, tmp.c_str(), 90) == 0) {
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
  } else {
    kLog("watermark stand-in: cannot write", name);
  }
  SDL_FreeSurface(pic);
}

void StandInAddIn::initSnapChat(ServiceListener listener) {
  calls_.push_back("initSnapChat");
  snap_ = std::move(listener);
}

void StandInAddIn::sendSnapChat() {
  calls_.push_back("sendSnapChat");
  kLog("Snapchat stand-in: would send a snap");
  emit(snap_, kAnswerDelayMs, "snapSent", "");
}

void StandInAddIn::audio_init() { calls_.push_back("audio_init"); }
void StandInAddIn::audio_play() { calls_.push_back("audio_play"); }
void StandInAddIn::audio_pause() { calls_.push_back("audio_pause"); }
// A stream prints 0.4 as "0.4", where std::to_string would give "0.400000".
void StandInAddIn::audio_volume(double level) {
  std::ostringstream s;
  s << "audio_volume " << level;
  calls_.push_back(s.str());
}

// Reports the first empty argument in the order advertiser, key, user; nothing is sent.
OpResult StandInAddIn::initMobileAppTracking(const std::string& advertiserId, const std::string& conversionKey,
                                             const std::string& userId) {
  calls_.push_back("initMobileAppTracking");
  if (advertiserId.empty()) return refuse("MobileAppTracking MAT_advertiser_id must not be nil");
  if (conversionKey.empty()) return refuse("MobileAppTracking MAT_conversion_key must not be nil");
  if (userId.empty()) return refuse("MobileAppTracking GA_UserID must not be nil");
  kLog("install attribution stand-in: would report this install");
  return {};
}

OpResult StandInAddIn::initGoogleInstallTracking(const std::string& conversionId, const std::string& label) {
  calls_.push_back("initGoogleInstallTracking");
  if (conversionId.empty()) return refuse("GoogleInstallTracking ConversionID must not be nil");
  if (label.empty()) return refuse("GoogleInstallTracking Label must not be nil");
  kLog("conversion tracking stand-in: would report this install");
  return {};
}

// ---------------------------------------------------------------- social

void StandInSocial::publishInstall(const std::string& appId) {
  // Counts each call, repeated or not.
  ++pings_;
  kLog("social stand-in: would send the install ping");
}

// ---------------------------------------------------------------- all

Services::Services(const Clock& clock, ServicesOptions options) : queue_(std::make_shared<EventQueue>(clock)) {
  analytics = std::make_shared<JsonLinesAnalytics>(clock, options.documentsDir, options.seed);
  // The xor gives push a different seed from analytics, so their made-up ids do not start from the
  // same one.
  push = std::make_shared<StandInPush>(queue_, options.seed ^ 0x5055534800000000ull);
  social = std::make_shared<StandInSocial>();
  if (options.addIn) {
    addIn = std::make_shared<StandInAddIn>(
        queue_, StandInAddInOptions{options.video, options.acceptGameCentre, options.documentsDir});
  } else {
    kLog("no native add-in (--no-addin)");
  }
}

// Without this call no queued answer arrives, and an open video would stay open.
void Services::update() { queue_->runDue(); }

}  // namespace engine::services
