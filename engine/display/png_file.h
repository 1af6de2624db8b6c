#pragma once
// A screenshot's PNG bytes made apart from writing them, so the encoding can leave the frame
// thread: the same bytes savePixels writes for a PNG.
#include <optional>
#include <string>

#include "engine/display/types.h"

namespace engine::display {

// nullopt when libpng fails.
std::optional<std::string> encodePng(const PixelView& pixels);

}  // namespace engine::display
