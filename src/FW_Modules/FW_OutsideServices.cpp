/*
 * Adapts the engine's service objects to the interfaces the hub uses, and feeds their answers back
 * into hub fields. Each service has a wrapper class holding it, or for rewarded video the hub
 * itself, which reaches the network through the hub's add-in. Calls go from the game through the
 * wrapper to the service; answers return as callbacks to onPush, onIds and onEvent. Those
 * callbacks are guarded by the hub's lifetime, since a service may answer late. The factories for
 * analytics, push and the add-in give null for a missing service, which the framework start
 * accepts.
 */
#include "FW_Modules/FW_OutsideServices.h"

#include <charconv>
#include <sstream>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "online/api_connection.h"

namespace {
const engine::TaggedLog kLog("FW_Services");

// The stream's default format drops trailing zeros and keeps six significant digits, so a version
// of 2.0 is reported as "2" and 1.25 as "1.25".
std::string versionText() {
  std::ostringstream s;
  s << FW_Constants::VERSION;
  return s.str();
}
}  // namespace

// ---- analytics ------------------------------------------------------------------------

namespace FW_GA_Analytics {
namespace {
class Wrapper final : public AnalyticsService {
 public:
  explicit Wrapper(std::shared_ptr<engine::services::Analytics> s) : s_(std::move(s)) {}
  void newEvent(const std::string& category, const AnalyticsEvent& e) override {
    s_->newEvent(category, {e.event_id, e.area, e.x, e.y});
  }
  std::optional<std::string> getUserID() override {
    std::string id = s_->getUserID();
    // An empty id becomes "no id", which makes the framework start fall back to the device's own
    // identifier.
    return id.empty() ? std::nullopt : std::optional<std::string>(id);
  }

 private:
  std::shared_ptr<engine::services::Analytics> s_;
};
}  // namespace

// Returns null both when there is no service and when it refuses to start, so a wrapper that
// exists stands for a started service. The first event goes through the wrapper, after the start
// has succeeded.
std::shared_ptr<AnalyticsService> init(FW_Globals& hub, std::shared_ptr<engine::services::Analytics> service) {
  if (!service) return nullptr;
  if (!service->start(hub.constants.build.GA_Key, hub.constants.build.GA_Secret, versionText())) {
    kLog("the analytics service did not start");
    return nullptr;
  }
  auto w = std::make_shared<Wrapper>(std::move(service));
  AnalyticsEvent init;
  init.event_id = "Init:world";
  init.area = "start";
  init.x = 0;
  init.y = 0;
  w->newEvent("design", init);
  return w;
}
}  // namespace FW_GA_Analytics

// ---- push -----------------------------------------------------------------------------

namespace FW_GameThrive {
namespace {
class Wrapper final : public PushService {
 public:
  explicit Wrapper(std::shared_ptr<engine::services::Push> s) : s_(std::move(s)) {}
  void RegisterForNotifications() override { s_->RegisterForNotifications(); }
  void SendTag(const std::string& key, const std::string& value) override { s_->SendTag(key, value); }

  engine::Lifetime life;  // the service's answers reach the wrapper only while it lasts

 private:
  std::shared_ptr<engine::services::Push> s_;
};
}  // namespace

// Only the presence of the "freeweapon" key counts, not its value; other pushes change nothing.
// "weapon1" is also a gift key of the reminder table, so OnBackToGameCheck handles this prize in
// the same way as one from a local notification.
void onPush(FW_Globals& hub, const std::string& text, const std::map<std::string, std::string>& data) {
  if (!data.count("freeweapon")) return;
  if (hub.showAlert) hub.showAlert("Free Stuff!", text, {"OK"}, nullptr);
  hub.notifcationPrize = "weapon1";
}

// Without a token nothing is stored and the device is not tagged. With one, the token is kept on
// the hub even when the player has no name yet; the server is told only if there are both a name
// and an API client.
void onIds(FW_Globals& hub, PushService& push, const std::optional<std::string>& token) {
  if (!token) {
    kLog("token is nil");
    return;
  }
  hub.pushToken = *token;
  if (!hub.playerName.empty() && hub.platform.api) {
    online::ApiCallParams p;
    p.payload = {{"user_id", hub.playerID}, {"push_token", *token}, {"username", hub.playerName},
                 {"email", ""},             {"phone", ""},          {"celeb", "none"}};
    hub.platform.api->users(std::move(p));
  }
  push.SendTag("Device", hub.constants.isIOS ? "iOS" : "android");
}

std::shared_ptr<PushService> init(FW_Globals& hub, std::shared_ptr<engine::services::Push> service) {
  if (!service) return nullptr;
  // The service is copied and not moved, because it is still needed below for the start and the id
  // callback.
  auto w = std::make_shared<Wrapper>(service);
  FW_Globals* h = &hub;
  service->start(hub.constants.build.gameThrive_AppID, hub.constants.build.GOOGLE_PROJECT_NUMBER, false,
                 hub.lifetime().guard([h](const std::string& text, const std::map<std::string, std::string>& data) {
                   // The raw hub pointer is used only behind the hub's guard, as a push can come
                   // in at any time.
                   onPush(*h, text, data);
                 }));
  // Two guards, because the callback uses two objects that can end separately: the hub and this
  // wrapper. The wrapper is captured as a plain pointer; a shared one would let the service's
  // callback keep the wrapper alive while the wrapper keeps the service alive.
  service->setIdsCallback(hub.lifetime().guard(w->life.guard(
      [h, push = w.get()](const std::string&, const std::optional<std::string>& token) { onIds(*h, *push, token); })));
  return w;
}
}  // namespace FW_GameThrive

// ---- add-in ---------------------------------------------------------------------------

namespace FW_AddIn {
namespace {
// Checks the optional arguments before it dereferences them and forwards the rest unchanged. For
// the init calls a good result says only that the arguments were present; what the network does
// afterwards comes through the listener.
class Wrapper final : public NativeAddIn {
 public:
  explicit Wrapper(std::shared_ptr<engine::services::AddIn> a) : a_(std::move(a)) {}
  // Converts the engine's event into the hub's event type. An empty listener is allowed: the
  // returned function exists all the same and simply drops the events.
  static engine::services::ServiceListener pass(AddInListener l) {
    return [l = std::move(l)](const engine::services::ServiceEvent& e) {
      if (l) l({e.event, e.message});
    };
  }
  bool isInstagramInstalled() override { return a_->isInstagramInstalled(); }
  AddInResult postToInstagram(const std::optional<std::string>& image, const std::optional<std::string>& caption) override {
    if (!image) return AddInResult::fail("Instagram image name must not be nil");
    if (!caption) return AddInResult::fail("Instagram caption must not be nil");
    // A post the add-in refuses is no post: its reason goes back to the caller.
    auto posted = a_->postToInstagram(*image, *caption);
    return posted.ok ? AddInResult{} : AddInResult::fail(posted.error);
  }
  AddInResult initSuperSonic(const std::optional<std::string>& key, const std::optional<std::string>& userId,
                             AddInListener listener) override {
    if (!key) return AddInResult::fail("SSA key must not be nil");
    if (!userId) return AddInResult::fail("SSA unique userid must not be nil");
    if (!listener) return AddInResult::fail("SSA listener must not be nil");
    a_->initSuperSonic(*key, *userId, pass(std::move(listener)));
    return {};
  }
  void showSuperSonic() override { a_->showSuperSonic(); }
  // The optional argument is not passed on; the add-in's call takes none.
  void showSuperSonicRewardedVideo(std::optional<std::string>) override { a_->showSuperSonicRewardedVideo(); }
  void getOWCredits() override { a_->getOWCredits(); }
  void addWatermark(const std::string& fileName) override { a_->addWatermark(fileName); }
  void initSnapChat(AddInListener callback) override { a_->initSnapChat(pass(std::move(callback))); }
  void sendSnapChat() override { a_->sendSnapChat(); }
  void audio_init() override { a_->audio_init(); }
  void audio_play() override { a_->audio_play(); }
  void audio_pause() override { a_->audio_pause(); }
  AddInResult audio_volume(std::optional<double> level) override {
    if (!level) return AddInResult::fail("Must pass in a float to audio_volume");
    a_->audio_volume(*level);
    return {};
  }
  AddInResult initMobileAppTracking(const std::optional<std::string>& advertiserId,
                                    const std::optional<std::string>& conversionKey,
                                    const std::optional<std::string>& userId) override {
    if (!advertiserId) return AddInResult::fail("MobileAppTracking MAT_advertiser_id must not be nil");
    if (!conversionKey) return AddInResult::fail("MobileAppTracking MAT_conversion_key must not be nil");
    if (!userId) return AddInResult::fail("MobileAppTracking GA_UserID must not be nil");
    a_->initMobileAppTracking(*advertiserId, *conversionKey, *userId);
    return {};
  }
  AddInResult initGoogleInstallTracking(const std::optional<std::string>& conversionId,
                                        const std::optional<std::string>& label) override {
    if (!conversionId) return AddInResult::fail("GoogleInstallTracking ConversionID must not be nil");
    if (!label) return AddInResult::fail("GoogleInstallTracking Label must not be nil");
    a_->initGoogleInstallTracking(*conversionId, *label);
    return {};
  }
  bool hasGameCentre() const override { return a_->hasGameCentre(); }
  void GC_init(AddInListener l) override { a_->GC_init(pass(std::move(l))); }
  void GC_authenticatePlayer() override { a_->GC_authenticatePlayer(); }
  void GC_postScore(const std::string& board, int64_t value) override { a_->GC_postScore(board, value); }

 private:
  std::shared_ptr<engine::services::AddIn> a_;
};
}  // namespace

// Null in gives null out, which initFW answers with the placeholder add-in.
std::shared_ptr<NativeAddIn> wrap(std::shared_ptr<engine::services::AddIn> addIn) {
  return addIn ? std::make_shared<Wrapper>(std::move(addIn)) : nullptr;
}
}  // namespace FW_AddIn

// ---- rewarded video -------------------------------------------------------------------

namespace FW_SSA {
namespace {

// Accepts a whole, non-negative number and nothing else: "25" gives 25, while "", "-5", "25 coins"
// and a number too large for 64 bits give no value. This keeps a malformed message from changing
// the player's credits.
std::optional<int64_t> credits(const std::string& message) {
  int64_t n = 0;
  auto r = std::from_chars(message.data(), message.data() + message.size(), n);
  if (message.empty() || r.ec != std::errc() || r.ptr != message.data() + message.size() || n < 0) return std::nullopt;
  return n;
}

// Does not own the hub or the add-in. Each method asks hub() anew and returns quietly when the hub
// has ended, so the wrapper may outlive it.
class Wrapper final : public RewardedVideoService {
 public:
  // hub() answers null once the hub is gone.
  explicit Wrapper(FW_Globals& hub) : hub(hub.lifetime().guard([h = &hub] { return h; })) {}
  void init() override {
    FW_Globals* h = hub();
    if (!h || !h->FWAddINS) return;
    // The hardware identifier serves as the network's user id. The listener passes events to
    // onEvent, which is where rewards are booked; showing a video or the offerwall gives nothing
    // by itself.
    auto r = h->FWAddINS->initSuperSonic(h->constants.SSA_APP_KEY(), h->constants.HardwareIdentifier,
                                         h->lifetime().guard([h](const AddInEvent& e) { onEvent(*h, e); }));
    if (!r.ok) kLog(r.error);
  }
  void showRewardedVideo() override {
    FW_Globals* h = hub();
    if (!h) return;
    // The opening is reported even when there is no add-in to show anything.
    h->designEvent("Supersonic:RV:Open");
    if (h->FWAddINS) h->FWAddINS->showSuperSonicRewardedVideo();
  }
  void showOfferwall() override {
    FW_Globals* h = hub();
    if (!h) return;
    h->designEvent("Supersonic:OW:Open");
    if (h->FWAddINS) h->FWAddINS->showSuperSonic();
  }
  void getOWCredits() override {
    if (FW_Globals* h = hub(); h && h->FWAddINS) h->FWAddINS->getOWCredits();
  }

 private:
  std::function<FW_Globals*()> hub;
};
}  // namespace

void onEvent(FW_Globals& hub, const AddInEvent& e) {
  // The flags may be absent when an event arrives; creating them here means a reward is not lost
  // and the reference below is valid.
  if (!hub.videoRewards) hub.videoRewards = VideoRewardFlags{};
  auto& f = *hub.videoRewards;
  f.SSAEvent = e.event;
  if (e.event == "RVAdRewarded" || e.event == "OWRewarded") {
    hub.designEvent(e.event == "RVAdRewarded" ? "Supersonic:RV:Rewarded" : "Supersonic:OW:Rewarded");
    // Credits add up until other code takes them: with 10 waiting, a message of "25" makes 35. A
    // message without a valid number is logged and leaves the sum alone.
    if (auto n = credits(e.message)) f.rewardCredits += *n;
    else kLog("a reward without a number of credits gives nothing");
  } else if (e.event == "RVAdRewarded_FreeMove") {
    // This event is only reported to analytics; the free move itself is set when the video closes.
    hub.designEvent("Supersonic:RV:Rewarded");
  } else if (e.event == "RVDidClose") {
    // The move is given if the video was opened for one. Clearing the mark makes a second close
    // event give nothing, and a close without the mark leaves the flags as they are.
    if (f.isVideoReward == "move") {
      f.rewardFreeMove = 1;
      f.isVideoReward.clear();
    }
  } else if (e.event == "RVAdFailed" || e.event == "OWDidClose") {
    kLog(e.event);
  }
}

// Only builds the wrapper. init is a separate call, made by the framework start after it has
// stored the wrapper on the hub.
std::shared_ptr<RewardedVideoService> load(FW_Globals& hub) {
  hub.videoRewards = VideoRewardFlags{};
  return std::make_shared<Wrapper>(hub);
}
}  // namespace FW_SSA
