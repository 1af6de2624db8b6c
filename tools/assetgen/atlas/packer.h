#pragma once
// A deterministic bottom-left packer: rectangles go, fixed ones first, then tallest first, to
// the topmost and then leftmost spot that keeps the spacing to every placed one and the edges.
#include <optional>
#include <string>
#include <vector>

namespace assetgen::atlas {

struct PackItem {
  std::string key;  // ties break on it, so the result never depends on input order
  int width = 0, height = 0;
  std::optional<int> fixedX, fixedY;  // placed exactly here
  int x = 0, y = 0;                   // the result
};

// Places every item inside width x height keeping `gap` between rectangles and from the edges.
// False when some item finds no place.
bool pack(std::vector<PackItem>& items, int width, int height, int gap);

}  // namespace assetgen::atlas
