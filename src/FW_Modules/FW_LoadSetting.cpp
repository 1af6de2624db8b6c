/*
 * Turns the server's settings answer into values on the hub. request sends the call and hands the
 * answer to apply, or hands apply a network error at once when there is no API client. apply first
 * collects the values as optionals, then fills the gaps with fallbacks, and last lets the version
 * gate and the platform rule override the result. That order matters: the sharing flag and the
 * Snapchat set-up at the end read the switches in their final state.
 */
#include "FW_Modules/FW_LoadSetting.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/json/json.h"

#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Main.h"
#include "engine/core/log.h"
#include "online/api_answers.h"
#include "online/api_connection.h"
#include "utils.h"

using nlohmann::json;

namespace {
// Outside text (a file, a server answer) parsed without throwing and with a nesting limit;
// a value that is discarded when it does not parse.
json parseText(std::string_view text) {
  json v;
  if (!engine::json::parse(text, v)) return json(json::value_t::discarded);
  return v;
}
}  // namespace

namespace FW_LoadSetting {
namespace {

const engine::TaggedLog kLog("LoadSetting");

// A version number; "nan" and "inf" are no numbers (a NaN would compare as an open gate).
std::optional<double> readNumber(const json& v) {
  // The live version may come as a JSON number or as text, so 1.5 and "1.5" give the same result.
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  double d = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text has to be a number: "1.5" passes, while "1.5b", " 1.5" and "" give no value,
  // which apply later turns into its fallback.
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

// The pointer leads into body, so it is valid only as long as the answer lives. A key whose value
// is not an object counts as missing.
const json* entry(const json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_object() ? &*it : nullptr;
}

std::optional<std::string> actionStr(const json& body, const char* key) {
  const json* e = entry(body, key);
  if (!e) return std::nullopt;
  auto it = e->find("action_str");
  if (it == e->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A switch or count of the answer; one that does not fit an int counts as no value (cut to
// 32 bits, 4294967297 would read as 1 and switch a feature on).
std::optional<int> actionInt(const std::map<std::string, online::RemoteSetting>& settings, const char* key) {
  auto it = settings.find(key);
  if (it == settings.end() || !it->second.action_int) return std::nullopt;
  const int64_t n = *it->second.action_int;
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    kLog("setting", key, "is out of range; it counts as no value");
    return std::nullopt;
  }
  return static_cast<int>(n);
}

// A share-text table from JSON text; nullopt when it does not decode to a table of texts.
std::optional<FW_Constants::ShareTable> shareTable(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  json v = parseText(*text);
  if (v.is_discarded() || !v.is_object()) return std::nullopt;
  FW_Constants::ShareTable t;
  // Values that are not text are skipped and the rest of the table is kept. An empty object still
  // decodes, to an empty table that replaces the previous one.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->is_string()) t[it.key()] = it->get<std::string>();
  return t;
}

struct ShareKey {
  const char* key;
  const char* table;
};
// Pairs a key of the answer with the name of the table it fills. apply dereferences what
// hub.constants.shareTable returns for that name, so a new row needs a name it knows.
constexpr ShareKey kShareKeys[] = {
    {"APP:MSG_FB", "facebookMessage"},
    {"APP:MSG_TWT", "twitterMessage"},
    {"APP:MSG_IG", "instagramMessage"},
    {"APP:MSG_SC", "snapchatMessage"},
    {"APP:MSG_FB_NON_CONTRACT", "facebookMessage_non_contract"},
    {"APP:MSG_TWT_NON_CONTRACT", "twitterMessage_non_contract"},
    {"APP:MSG_IG_NON_CONTRACT", "instagramMessage_non_contract"},
    {"APP:MSG_SC_NON_CONTRACT", "snapchatMessage_non_contract"},
};

}  // namespace

// Equal versions leave the gate open: for a build at 1.5, a live version of 1.5 or 1.6 opens it
// and 1.4 closes it.
bool gateOpen(double liveVersion) { return !(FW_Constants::VERSION > liveVersion); }

void apply(FW_Globals& hub, const online::ApiAnswer& answer) {
  // Values read from this answer; unset means "no value" and takes the fallback below.
  std::optional<double> live = hub.currentLiveVersion;
  // Starting from the hub's present values is what lets an error answer keep them. A good answer
  // overwrites each of these, so a key it lacks ends at the fallback and not at the old value.
  std::optional<int> snap = hub.SNAPCHATHACK_ON, ig = hub.IG_ON, fb = hub.FB_ON, tw = hub.TW_ON;
  std::optional<std::string> shareUrl = hub.socialShareURL;

  const json& body = answer.body();
  if (!answer.error && body.is_object() && !body.contains("error")) {
    auto settings = online::readSettings(answer);
    // Cleared first, so that an answer without a readable live version falls back to 0.5 and does
    // not keep the version of an earlier answer.
    live.reset();
    if (const json* e = entry(body, "APP:LiveAppVersion"))
      if (auto it = e->find("action_str"); it != e->end()) live = readNumber(*it);
    snap = actionInt(settings, "APP:SNAPCHAT_ON");
    ig = actionInt(settings, "APP:IG_ON");
    fb = actionInt(settings, "APP:FB_ON");
    tw = actionInt(settings, "APP:TW_ON");
    shareUrl = actionStr(body, "APP:SOCIAL_SHARE_URL");
    if (auto modal = actionStr(body, "APP:SNAPCHAT_MODAL")) {
      json m = parseText(*modal);
      if (!m.is_discarded() && m.is_object()) {
        auto text = [&](const char* k) {
          auto it = m.find(k);
          return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // Both texts are replaced together; one that is missing or not text becomes an empty
        // string.
        hub.SNAPCHAT_MODAL = {text("title"), text("body")};
      } else {
        kLog("the snap offer's texts do not decode; the previous ones stay");
      }
    }
    // These three have no fallback: a good answer without them clears them, and an error answer
    // leaves them as they were.
    hub.ASKFORRATING = actionInt(settings, "APP:ASKFORRATING");
    hub.currentSpecials = actionStr(body, "APP:Specials");
    if (auto tips = actionStr(body, "APP:TIPS")) hub.currentTIPS = utils::split(*tips, ",");
    else hub.currentTIPS.reset();
    for (const auto& k : kShareKeys) {
      auto text = actionStr(body, k.key);
      if (!text) continue;
      if (auto table = shareTable(text)) *hub.constants.shareTable(k.table) = std::move(*table);
      else kLog("share texts of", k.key, "do not decode; the previous ones stay");
    }
  } else {
    kLog("settings answer with an error; the last known settings stay");
  }

  // With no known live version the gate compares against 0.5, so a build with a higher version
  // counts as not yet live.
  hub.currentLiveVersion = live.value_or(0.5);
  hub.SNAPCHATHACK_ON = snap.value_or(0);
  hub.IG_ON = ig.value_or(0);
  hub.FB_ON = fb.value_or(0);
  hub.TW_ON = tw.value_or(0);
  hub.socialShareURL = shareUrl.value_or(hub.constants.build.DEFAULT_LINK);

  if (!gateOpen(hub.currentLiveVersion)) {
    // A closed gate overrides whatever the answer switched on. The zeros are stored on the hub, so
    // a later error answer starts from them.
    hub.SNAPCHATHACK_ON = hub.IG_ON = hub.FB_ON = hub.TW_ON = 0;
    hub.Hide_Stuff = 1;
  } else {
    hub.Hide_Stuff = 0;
    // Once the gate opens, the saved hideChar flag is cleared and written out. Later answers find
    // it false and neither save nor call the menu hook again.
    if (hub.hasSaveFile && hub.saveFile.hideChar) {
      hub.saveFile.hideChar = false;
      hub.saveGame();
      if (hub.currentScene() == "scene_menu" && hub.SceneMenu_SettingLoaded) hub.SceneMenu_SettingLoaded();
    }
  }
  // Outside iOS three of the switches are forced off and TW_ON alone keeps its value.
  if (!hub.constants.isIOS) hub.SNAPCHATHACK_ON = hub.IG_ON = hub.FB_ON = 0;
  // Only the exact value 1 counts as on; a switch of 2 does not show the sharing.
  hub.isAllShareHide = !(hub.SNAPCHATHACK_ON == 1 || hub.IG_ON == 1 || hub.FB_ON == 1 || hub.TW_ON == 1);
  // Has to come after the gate and the platform rule, because it reads Hide_Stuff and
  // SNAPCHATHACK_ON.
  FW_Main::setUpSnapChat(hub);
}

void request(FW_Globals& hub) {
  hub.noteSettingsRequest();
  if (!hub.platform.api) {
    // No web API client: the same as a failed request.
    apply(hub, online::ApiAnswer::networkError());
    return;
  }
  online::ApiCallParams params;
  FW_Globals* h = &hub;
  // The answer can arrive after the hub is gone; the guard ties the callback to the hub's lifetime
  // so that the raw pointer is not used then.
  params.onFinish = hub.lifetime().guard([h](const online::ApiAnswer& answer) { apply(*h, answer); });
  hub.platform.api->get_settings(std::move(params));
}

}  // namespace FW_LoadSetting
