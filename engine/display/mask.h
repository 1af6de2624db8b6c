#pragma once
// Masks, kept simple: a mask is a rectangular window. A picture mask's window is the box of
// its light pixels (the phone engine shows what lies under white), centred like the
// picture; a rect mask is the given box. The window clips drawing and hits, and follows the
// masked object's position, scale and rotation by its bounding box.
#include <filesystem>
#include <memory>

#include "engine/display/types.h"

namespace engine::display {

class TextureCache;

class Mask {
 public:
  // A missing or unreadable picture gives an empty window (hides everything), with a log line.
  static std::shared_ptr<const Mask> fromPicture(TextureCache& cache, const std::filesystem::path& file);
  static std::shared_ptr<const Mask> rect(double w, double h);

  // In the mask's own units, centred on (0, 0).
  const Bounds& window() const { return window_; }

 private:
  Bounds window_;
};

}  // namespace engine::display
