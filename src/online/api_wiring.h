#pragma once
// Wires the web API client to the hub: the address and key from the build settings, the
// game's name and version from the constants, the call counter in the live saved record,
// and the hub's alert for the client's messages.
#include "online/api_connection.h"

class FW_Globals;

namespace online {

// The hub must outlive the client; its platform clock and timers must be set.
// activityIndicator is left empty for the caller to fill where the platform has one.
ApiEnvironment apiEnvironmentFor(FW_Globals& hub, engine::net::HttpClient& http);

}  // namespace online
