#pragma once
// The words the asset generator painted on a picture file, with their smallest letter size
// and the box their letters fill, in the file's pixels (from its record of painted words), and
// what they come to where a screen draws the picture.
#include <map>
#include <string>

#include "engine/display/node.h"

namespace testsupport {

struct PaintedWord {
  double size = 0;                          // letter size, file pixels
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the letters' box, file pixels
};

// By word; empty when the file has no record or painted no measured words. `file` is inside
// the resources ("Images/Weapons/UI_DropWeapon51.png").
std::map<std::string, PaintedWord> paintedInk(const std::string& file);

// The words of `file` as `picture` (an unturned node showing that file over its whole box)
// draws them: sizes in content points, boxes in content coordinates.
std::map<std::string, PaintedWord> paintedOnScreen(const std::string& file, const engine::display::Node& picture);

}  // namespace testsupport
