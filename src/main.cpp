// Entry point of starpunch: the platform runs the game's start-up and then its frame loop.
#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"

int main(int argc, char** argv) {
  return engine::app::run(argc, argv, [](engine::app::Runtime& rt) { FW_Startup::launch(rt); });
}
