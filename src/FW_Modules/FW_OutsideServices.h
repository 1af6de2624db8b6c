#pragma once
// The wrappers that start the outside services for the framework start and turn their
// answers into hub values: analytics (FW_GA_Analytics), push (FW_GameThrive), the native
// add-in, and the rewarded-video network (FW_SSA).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "FW_Modules/FW_Services.h"

class FW_Globals;
namespace engine::services {
class Analytics;
class Push;
class AddIn;
}  // namespace engine::services

namespace FW_GA_Analytics {
// Starts the service with the build's keys and version and sends "Init:world".
std::shared_ptr<AnalyticsService> init(FW_Globals& hub, std::shared_ptr<engine::services::Analytics> service);
}

namespace FW_GameThrive {
// Starts the push service without its permission prompt; a free-weapon push leaves the gift.
std::shared_ptr<PushService> init(FW_Globals& hub, std::shared_ptr<engine::services::Push> service);
// What a push does in the game (text and additional data).
void onPush(FW_Globals& hub, const std::string& text, const std::map<std::string, std::string>& data);
// The service's ids: the token goes to the player identity and the device is tagged.
void onIds(FW_Globals& hub, PushService& push, const std::optional<std::string>& token);
}  // namespace FW_GameThrive

namespace FW_AddIn {
// The platform's add-in as the game calls it.
std::shared_ptr<NativeAddIn> wrap(std::shared_ptr<engine::services::AddIn> addIn);
}

namespace FW_SSA {
std::shared_ptr<RewardedVideoService> load(FW_Globals& hub);
// The network's events as the hub's reward flags.
void onEvent(FW_Globals& hub, const AddInEvent& e);
}  // namespace FW_SSA
