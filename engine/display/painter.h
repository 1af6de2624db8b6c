#pragma once
// What a node's paint() draws with: shapes and pictures given in the node's own
// coordinates plus the node's world transform (own coordinates -> output pixels).
#include <optional>
#include <vector>

#include "engine/display/renderer.h"
#include "engine/display/types.h"

namespace engine::display {

class Painter {
 public:
  explicit Painter(Renderer& renderer) : renderer_(renderer) {}

  Renderer& renderer() { return renderer_; }
  // Output pixels per content unit on this screen (text renders at that size).
  double pixelScale = 1;
  // Where set, only these output pixels are read afterwards: a draw wholly outside is skipped.
  std::optional<Bounds> readBox;

  // A picture's sub-rectangle (texture coordinates u0,v0 .. u1,v1) onto a local box.
  void quad(const Texture* texture, double u0, double v0, double u1, double v1, const Bounds& box,
            const Transform& world, Color color, double alpha, BlendMode blend);
  // A convex polygon (fan from the first point) of one colour.
  void polygon(const std::vector<Point>& points, const Transform& world, Color color, double alpha, BlendMode blend);
  // A closed ring between two outlines of equal point count (strokes).
  void ring(const std::vector<Point>& outer, const std::vector<Point>& inner, const Transform& world, Color color,
            double alpha, BlendMode blend);
  // Textured triangles in local coordinates (meshes of skeletons).
  void triangles(const Texture* texture, const std::vector<Vertex>& localVertices, const std::vector<int>& indices,
                 const Transform& world, Color color, double alpha, BlendMode blend);

  // Clipping in output pixels; nested clips intersect.
  void pushClip(const Bounds& pixelBox);
  void popClip();
  // True when a pixel box lies wholly outside the current clip or the output.
  bool culled(const Bounds& pixelBox) const;

  // Counters for benchmarks and tests.
  int drawCalls = 0;

 private:
  void applyClip();
  Renderer& renderer_;
  std::vector<Bounds> clips_;
  std::vector<Vertex> scratch_;
};

}  // namespace engine::display
