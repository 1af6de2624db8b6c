#pragma once
// Wires the web API client to the hub: the address and key from the build settings, the
// game's name and version from the constants, the call counter in the live saved record,
// and the platform's native alert and activity indicator for the client's messages.
#include "online/api_connection.h"

class FW_Globals;

namespace online {

// The hub must outlive the client; its platform clock and timers must be set. Without the
// platform's dialogs (no runtime, or none installed) nothing is shown.
ApiEnvironment apiEnvironmentFor(FW_Globals& hub, engine::net::HttpClient& http);

}  // namespace online
