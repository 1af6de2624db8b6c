/*
 * Turns shapes in a node's own coordinates into output-pixel triangles and hands them to the
 * renderer. Each draw method takes the same path: it rejects degenerate input, maps the points
 * through the world transform while growing a pixel box, asks culled() about that box, then makes
 * one drawTriangles call and counts it. Nested clips live on a stack whose top is applied to the
 * renderer and also read by culled(), so pushClip and popClip must be paired around the draws they
 * cover.
 */
#include "engine/display/painter.h"

#include <cmath>

namespace engine::display {

// Multiplies rather than replaces: a colour of alpha 0.5 drawn at alpha 0.5 goes out at 0.25.
static Color withAlpha(Color c, double alpha) {
  c.a *= alpha;
  return c;
}

void Painter::quad(const Texture* texture, double u0, double v0, double u1, double v1, const Bounds& box,
                   const Transform& world, Color color, double alpha, BlendMode blend) {
  if (box.empty()) return;
  // Corners go round the box, so 0 and 2 are opposite and the two triangles share that diagonal.
  Point p[4] = {world.apply({box.xMin, box.yMin}), world.apply({box.xMax, box.yMin}),
                world.apply({box.xMax, box.yMax}), world.apply({box.xMin, box.yMax})};
  Bounds px;
  for (auto& q : p) px.add(q);
  if (culled(px)) return;
  Vertex v[4] = {{float(p[0].x), float(p[0].y), float(u0), float(v0)},
                 {float(p[1].x), float(p[1].y), float(u1), float(v0)},
                 {float(p[2].x), float(p[2].y), float(u1), float(v1)},
                 {float(p[3].x), float(p[3].y), float(u0), float(v1)}};
  // The renderer's isQuadFan tests for exactly this order; another one would keep upright quads
  // off its quick copy and fill paths.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer_.drawTriangles(texture, v, 4, idx, 6, withAlpha(color, alpha), blend);
  ++drawCalls;
}

void Painter::polygon(const std::vector<Point>& points, const Transform& world, Color color, double alpha,
                      BlendMode blend) {
  if (points.size() < 3) return;
  scratch_.clear();
  Bounds px;
  for (auto& pt : points) {
    Point q = world.apply(pt);
    px.add(q);
    scratch_.push_back({float(q.x), float(q.y), 0, 0});
  }
  if (culled(px)) return;
  std::vector<int> idx;
  // A fan of n points has n - 2 triangles: 5 points give 3 triangles and 9 indices.
  idx.reserve((points.size() - 2) * 3);
  for (int i = 1; i + 1 < int(points.size()); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  renderer_.drawTriangles(nullptr, scratch_.data(), int(scratch_.size()), idx.data(), int(idx.size()),
                          withAlpha(color, alpha), blend);
  ++drawCalls;
}

void Painter::ring(const std::vector<Point>& outer, const std::vector<Point>& inner, const Transform& world,
                   Color color, double alpha, BlendMode blend) {
  size_t n = outer.size();
  if (n < 3 || inner.size() != n) return;
  scratch_.clear();
  Bounds px;
  for (auto* line : {&outer, &inner})
    for (auto& pt : *line) {
      Point q = world.apply(pt);
      px.add(q);
      scratch_.push_back({float(q.x), float(q.y), 0, 0});
    }
  if (culled(px)) return;
  std::vector<int> idx;
  idx.reserve(n * 6);
  for (int i = 0; i < int(n); ++i) {
    int j = (i + 1) % int(n);
    // Outer points sit at 0..n-1 in scratch_, inner ones at n..2n-1. With n = 4 and i = 3, j wraps
    // to 0, giving triangles 3 0 4 and 3 4 7, which close the ring.
    int oi = i, oj = j, ii = int(n) + i, ij = int(n) + j;
    idx.insert(idx.end(), {oi, oj, ij, oi, ij, ii});
  }
  renderer_.drawTriangles(nullptr, scratch_.data(), int(scratch_.size()), idx.data(), int(idx.size()),
                          withAlpha(color, alpha), blend);
  ++drawCalls;
}

void Painter::triangles(const Texture* texture, const std::vector<Vertex>& localVertices,
                        const std::vector<int>& indices, const Transform& world, Color color, double alpha,
                        BlendMode blend) {
  if (localVertices.empty() || indices.size() < 3) return;
  scratch_.clear();
  Bounds px;
  for (auto& v : localVertices) {
    Point q = world.apply({v.x, v.y});
    px.add(q);
    scratch_.push_back({float(q.x), float(q.y), v.u, v.v});
  }
  if (culled(px)) return;
  for (int i : indices)
    if (i < 0 || i >= int(scratch_.size())) return;  // a bad mesh draws nothing rather than reading past it
  renderer_.drawTriangles(texture, scratch_.data(), int(scratch_.size()), indices.data(), int(indices.size()),
                          withAlpha(color, alpha), blend);
  ++drawCalls;
}

void Painter::pushClip(const Bounds& pixelBox) {
  Bounds b = pixelBox;
  // The top is already cut by the clips below it, so intersecting with it alone is enough.
  if (!clips_.empty()) b = b.intersect(clips_.back());
  // Still pushed, so that the matching popClip removes this entry and not the enclosing clip.
  if (!b.valid) b = Bounds{0, 0, 0, 0, true};  // an empty clip: nothing shows
  clips_.push_back(b);
  applyClip();
}

void Painter::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void Painter::applyClip() {
  if (clips_.empty()) {
    renderer_.setClip(std::nullopt);
    return;
  }
  const Bounds& b = clips_.back();
  // Rounds to the nearest pixel; floor keeps this even below zero, where a bare cast would cut
  // toward zero. Edges 10.4 and 20.6 become 10 and 21, a width of 11.
  int x0 = int(std::floor(b.xMin + 0.5)), y0 = int(std::floor(b.yMin + 0.5));
  int x1 = int(std::floor(b.xMax + 0.5)), y1 = int(std::floor(b.yMax + 0.5));
  renderer_.setClip(PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

bool Painter::culled(const Bounds& px) const {
  if (px.empty()) return true;
  // A draw's pixels lie within a pixel of its box (rounding of spans and triangle edges).
  constexpr double kMargin = 2;
  if (readBox && (px.xMax < readBox->xMin - kMargin || px.xMin > readBox->xMax + kMargin ||
                  px.yMax < readBox->yMin - kMargin || px.yMin > readBox->yMax + kMargin))
    return true;
  Bounds screen{0, 0, double(renderer_.pixelWidth()), double(renderer_.pixelHeight()), true};
  if (!clips_.empty()) screen = screen.intersect(clips_.back());
  if (!screen.valid) return true;
  // The comparisons are strict, so a box merely touching the edge is still drawn; a clip without
  // area culls everything.
  return px.xMax < screen.xMin || px.xMin > screen.xMax || px.yMax < screen.yMin || px.yMin > screen.yMax ||
         screen.width() <= 0 || screen.height() <= 0;
}

}  // namespace engine::display
