#pragma once
// The remote settings: the web API's "settings/" answer applied to the hub's remote-settings
// fields and to the share texts, and the live-version gate.
#include <optional>

class FW_Globals;
namespace online {
class ApiAnswer;
}

namespace FW_LoadSetting {

// Sends the settings request; the answer is applied when it arrives.
void request(FW_Globals& hub);

// Applies one answer (an answer with an error keeps the read fields and re-applies the
// fallbacks, the gate and the platform rule to them).
void apply(FW_Globals& hub, const online::ApiAnswer& answer);

// The live-version gate: open when this build's version is not above the live one.
bool gateOpen(double liveVersion);

}  // namespace FW_LoadSetting
