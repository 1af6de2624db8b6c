// Entry point of starpunch: the platform runs the game's start-up and then its frame loop.
#include <string>
#include <vector>

#include "FW_Modules/FW_Startup.h"
#include "engine/app/runtime.h"

int main(int argc, char** argv) {
  // What every run reads from the resource folder; the build's generator makes all of it.
  static const std::vector<std::string> kResources{"fonts", "Images", "image_sheets", "spine-data", "audio"};
  return engine::app::run(argc, argv, [](engine::app::Runtime& rt) { FW_Startup::launch(rt); }, kResources);
}
