#pragma once
// The display configuration the engine reads before any game code runs.
#include <string>

namespace config {

struct DisplayConfig {
  // Configured portrait; the landscape game sees a content area 960 wide and 640 high.
  int contentWidth = 640;
  int contentHeight = 960;
  std::string scale = "letterBox";  // scaled evenly to fit; the rest of the screen shows
  int fps = 30;
  std::string imageSuffix = "@2x";  // loaded where the content shows at twice its size or more
  double imageSuffixScale = 2;
};

const DisplayConfig& display();

// The content area in the landscape orientation the game uses.
inline int landscapeWidth() { return display().contentHeight; }
inline int landscapeHeight() { return display().contentWidth; }

}  // namespace config
