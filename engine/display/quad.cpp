#include "engine/display/quad.h"

#include <algorithm>
#include <cmath>

namespace engine::display {

QuadShape quadShape(const Vertex* v, bool textured, UprightQuad& out) {
  // The first side runs along a row or along a column.
  const bool rowFirst = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x;
  const bool columnFirst = v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
  if (!rowFirst && !columnFirst) return QuadShape::Other;
  const int alongRow = rowFirst ? 1 : 3, alongColumn = rowFirst ? 3 : 1;
  const Vertex& a = v[0];
  const Vertex& r = v[alongRow];     // a's neighbour on its row
  const Vertex& c = v[alongColumn];  // a's neighbour on its column
  const Vertex& o = v[2];            // the opposite corner
  // Along a row the picture's row stays the same, along a column its column.
  if (textured && !(a.v == r.v && c.v == o.v && a.u == c.u && r.u == o.u)) return QuadShape::Turned;
  const bool aLeft = a.x <= r.x, aTop = a.y <= c.y;
  out.left = aLeft ? a.x : r.x;
  out.right = aLeft ? r.x : a.x;
  out.top = aTop ? a.y : c.y;
  out.bottom = aTop ? c.y : a.y;
  out.uLeft = aLeft ? a.u : r.u;
  out.uRight = aLeft ? r.u : a.u;
  out.vTop = aTop ? a.v : c.v;
  out.vBottom = aTop ? c.v : a.v;
  out.topLeft = aLeft ? (aTop ? 0 : alongColumn) : (aTop ? alongRow : 2);
  return QuadShape::Upright;
}

bool isQuadFan(const int* i) { return i[0] == 0 && i[1] == 1 && i[2] == 2 && i[3] == 0 && i[4] == 2 && i[5] == 3; }

std::pair<int, int> pixelSpan(float from, float to) { return {int(from), int(double(to) - double(from) + 1e-3)}; }

std::pair<int, int> texelSpan(float from, float to, int size) {
  const int a = int(std::floor(double(std::min(from, to)) * size + 1e-3));
  const int b = int(std::floor(double(std::max(from, to)) * size + 1e-3));
  return {a, b - a};
}

}  // namespace engine::display
