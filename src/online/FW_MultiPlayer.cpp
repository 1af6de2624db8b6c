/*
 * Settles who the player is and tells the web API. init() either gives the add-in a listener and
 * asks for a sign-in, or takes the local identity at once; a later answer arrives in onAddInEvent,
 * which ends in a signed-in identity or in makeLocalIdentity. The results live on the hub, so both
 * handlers are static and need no bridge. The listener is handed over before the sign-in starts,
 * since the answer comes back through it.
 */
#include "online/FW_MultiPlayer.h"

#include <nlohmann/json.hpp>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/json/json.h"
#include "online/api_connection.h"

namespace {

const engine::TaggedLog kLog("FW_MultiPlayer");

struct SignedIn {
  std::string playerID, alias;
};

// The "Authed" message of a signed-in player: the JSON text of a list whose first element has
// `playerID` and `alias`. Anything else (including an empty id or alias) is no player.
std::optional<SignedIn> signedIn(const std::string& message) {
  nlohmann::json list;
  // The order of these tests matters: list[0] is read only once the list is known to be a
  // non-empty array.
  if (!engine::json::parse(message, list) || !list.is_array() || list.empty() || !list[0].is_object()) return std::nullopt;
  const auto& first = list[0];
  auto text = [&](const char* key) -> std::string {
    auto it = first.find(key);
    return it != first.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  SignedIn s{text("playerID"), text("alias")};
  if (s.playerID.empty() || s.alias.empty()) return std::nullopt;
  return s;
}

// No onFinish is set, so a failed registration is only logged by the client and changes nothing on
// the hub.
void sendUsers(FW_Globals& hub, online::ApiPayload payload) {
  if (!hub.platform.api) return;
  online::ApiCallParams p;
  p.payload = std::move(payload);
  hub.platform.api->users(std::move(p));
}

}  // namespace

std::shared_ptr<FW_MultiPlayer> FW_MultiPlayer::create(FW_Globals& hub) {
  return std::shared_ptr<FW_MultiPlayer>(new FW_MultiPlayer(hub));
}

bool FW_MultiPlayer::hasGameCentre() const { return hub_->FWAddINS && hub_->FWAddINS->hasGameCentre(); }

void FW_MultiPlayer::init() {
  if (hasGameCentre()) {
    // The listener captures the hub pointer and not `this`, because the bridge may be gone when
    // the answer comes.
    FW_Globals* hub = hub_;
    hub_->FWAddINS->GC_init(hub->lifetime().guard([hub](const AddInEvent& e) { onAddInEvent(*hub, e); }));
  } else {
    makeLocalIdentity(*hub_);
  }
  checkIfThePlayerIsAuthenticated();
}

bool FW_MultiPlayer::checkIfThePlayerIsAuthenticated() {
  if (!hub_->isAuthed && hasGameCentre() && !hub_->gameCentreSignInOpen) {
    // Set before the call: if the add-in answers inside it, onAddInEvent clears the flag, and
    // setting it afterwards would block every later sign-in.
    hub_->gameCentreSignInOpen = true;
    hub_->FWAddINS->GC_authenticatePlayer();
  }
  return hub_->isAuthed;
}

void FW_MultiPlayer::submitScore(const std::string& board, int64_t value) {
  // A score offered while signed out is not queued; a sign-in completed later does not post it.
  if (!checkIfThePlayerIsAuthenticated() || !hasGameCentre()) return;
  if (hub_->playerName.empty()) {
    kLog("no score posted while the player has no name");
    return;
  }
  hub_->FWAddINS->GC_postScore(board, value);
}

void FW_MultiPlayer::listener(const AddInEvent& event) { onAddInEvent(*hub_, event); }

void FW_MultiPlayer::makeLocalIdentity(FW_Globals& hub) {
  auto& saved = hub.saveFile;
  // The alias alone decides: with an empty one, a saved id is replaced too.
  if (saved.LDR_Alias.empty()) {
    hub.playerName = hub.getFakeAlias();
    std::optional<std::string> analyticsId = hub.analytics ? hub.analytics->getUserID() : std::nullopt;
    hub.playerID = analyticsId && !analyticsId->empty()
                       ? *analyticsId
                       : hub.constants.DeviceType + hub.constants.HardwareIdentifier;
    saved.LDR_Alias = hub.playerName;
    saved.LDR_ID = hub.playerID;
    kLog("a new local identity");
  } else {
    hub.playerName = saved.LDR_Alias;
    hub.playerID = saved.LDR_ID;
  }
  sendUsers(hub, {{"user_id", hub.playerID},
                  {"push_token", hub.pushToken},
                  {"username", hub.playerName},
                  {"email", ""},
                  {"phone", ""},
                  {"celeb", "none"}});
}

void FW_MultiPlayer::onAddInEvent(FW_Globals& hub, const AddInEvent& event) {
  if (event.event != "Authed") return;  // "got_high_scores" and the rest: no board is ever asked for
  // Cleared for both outcomes, so a refused player can be asked again by the next check.
  hub.gameCentreSignInOpen = false;
  const auto player = event.message == "No" ? std::nullopt : signedIn(event.message);
  if (!player) {
    if (event.message != "No") kLog("a sign-in answer without a player is taken as refused");
    hub.isAuthed = false;
    makeLocalIdentity(hub);
    return;
  }
  hub.playerID = player->playerID;
  hub.playerName = player->alias;
  auto& saved = hub.saveFile;
  // Must run before the saved pair is overwritten below, as it still holds the old identity. With
  // "a1" saved and "g7" signed in, the call links a1 to g7; the next sign-in as g7 sends nothing.
  // A changed alias under the same id is only saved.
  if (hub.playerID != saved.LDR_ID)
    sendUsers(hub, {{"user_id", saved.LDR_ID},
                    {"username", saved.LDR_Alias},
                    {"push_token", hub.pushToken},
                    {"email", ""},
                    {"phone", ""},
                    {"celeb", "none"},
                    {"new_user_id", hub.playerID},
                    {"new_username", hub.playerName}});
  saved.LDR_ID = hub.playerID;
  saved.LDR_Alias = hub.playerName;
  hub.isAuthed = true;
}
