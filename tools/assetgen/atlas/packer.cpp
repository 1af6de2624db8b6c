/*
 * Places rectangles greedily: it sorts indices, not the items, so the caller's order stays, then
 * tries for each item the spots beside and below those already placed. The first free spot is
 * final, so an early choice can leave a later item without room.
 */
#include "atlas/packer.h"

#include <algorithm>
#include <tuple>

namespace assetgen::atlas {

namespace {
struct Placed {
  int x, y, w, h;
};
// Clearance on one side is enough, and a distance of exactly `gap` counts.
bool apart(const Placed& a, int x, int y, int w, int h, int gap) {
  return a.x + a.w + gap <= x || x + w + gap <= a.x || a.y + a.h + gap <= y || y + h + gap <= a.y;
}
}  // namespace

bool pack(std::vector<PackItem>& items, int width, int height, int gap) {
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const PackItem& p = items[a];
    const PackItem& q = items[b];
    // False sorts before true, so fixed items lead; the negated sizes put larger ones first.
    return std::make_tuple(!p.fixedX.has_value(), -p.height, -p.width, p.key) <
           std::make_tuple(!q.fixedX.has_value(), -q.height, -q.width, q.key);
  });
  std::vector<Placed> placed;
  for (size_t idx : order) {
    PackItem& it = items[idx];
    // `fixedY` must be set whenever `fixedX` is; neither edges nor overlaps are tested here.
    if (it.fixedX) {
      it.x = *it.fixedX;
      it.y = *it.fixedY;
      placed.push_back({it.x, it.y, it.width, it.height});
      continue;
    }
    std::vector<std::pair<int, int>> cand = {{gap, gap}};
    for (const Placed& p : placed) {
      cand.push_back({p.x + p.w + gap, p.y});
      cand.push_back({p.x, p.y + p.h + gap});
      cand.push_back({p.x + p.w + gap, gap});
      cand.push_back({gap, p.y + p.h + gap});
    }
    std::sort(cand.begin(), cand.end(), [](auto& a, auto& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    bool done = false;
    for (auto [x, y] : cand) {
      if (x + it.width > width - gap || y + it.height > height - gap) continue;
      bool ok = std::all_of(placed.begin(), placed.end(), [&](const Placed& p) { return apart(p, x, y, it.width, it.height, gap); });
      if (!ok) continue;
      it.x = x;
      it.y = y;
      placed.push_back({x, y, it.width, it.height});
      done = true;
      break;
    }
    // Items placed before the failure keep their new x and y.
    if (!done) return false;
  }
  return true;
}

}  // namespace assetgen::atlas
