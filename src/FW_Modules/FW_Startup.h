#pragma once
// The game's start-up: prepares the device, fills the hub, starts the sponsored images,
// builds the default saved record, hangs the hooks, takes the launch notification, cancels
// old reminders and calls the framework start, which leaves for the menu. launch() reads as
// one named call per step, in that order; with the LOG_LEVEL setting "debug" each step
// leaves a time mark ("main: step <name> took N ms, done at T ms").
class FW_Globals;
namespace engine::app {
class Runtime;
}

namespace FW_Startup {

// Builds the game on the runtime. The game lives until the exit event has been handled;
// the answer is its hub, valid until then.
FW_Globals* launch(engine::app::Runtime& runtime);

}  // namespace FW_Startup
