/*
 * Turns rectangles and ellipses into outlines of points in local units and hands these, with the
 * world transform, to the painter. Each paint takes the shape's size afresh from anchoredBox(),
 * fills the outline first, then lays the stroke over it as a ring between the outer outline and
 * one moved inwards. The transform's scale sets how finely curves are cut, and one segment count
 * serves both outlines of a ring.
 */
#include "engine/display/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/display/painter.h"

namespace engine::display {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Segments for a curve of the given radius in output pixels: smooth but cheap.
int segmentsFor(double pixelRadius, int minimum) {
  // One segment for every two pixels of radius: 100 gives 50. The ceiling of 96 bounds the point
  // count of very large shapes.
  return std::clamp(int(pixelRadius / 2), minimum, 96);
}

// The determinant scales areas, so its root is a mean length scale: a 2 by 8 stretch gives 4.
// Mirroring makes it negative, hence the abs before the root.
double pixelSize(const Transform& world) { return std::sqrt(std::abs(world.determinant())); }

// The outline of a box with rounded corners, clockwise from the top-left arc.
std::vector<Point> roundedOutline(const Bounds& b, double radius, int segs) {
  std::vector<Point> pts;
  // Capped at half the shorter side so that corners cannot overlap: a 100 x 40 box allows 20 at
  // most.
  radius = std::min({radius, b.width() / 2, b.height() / 2});
  if (radius <= 0) return {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const Point centres[4] = {{b.xMin + radius, b.yMin + radius}, {b.xMax - radius, b.yMin + radius},
                            {b.xMax - radius, b.yMax - radius}, {b.xMin + radius, b.yMax - radius}};
  for (int corner = 0; corner < 4; ++corner) {
    double start = kPi + corner * kPi / 2;
    // Both ends are included, giving segs + 1 points a corner; the straight sides are the gaps
    // between neighbouring corners.
    for (int i = 0; i <= segs; ++i) {
      double a = start + (kPi / 2) * i / segs;
      pts.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
    }
  }
  return pts;
}

Bounds inset(const Bounds& b, double d) {
  Bounds r{b.xMin + d, b.yMin + d, b.xMax - d, b.yMax - d, true};
  // An inset past the middle would turn the box inside out, so that axis collapses to its centre
  // line.
  if (r.xMin > r.xMax) r.xMin = r.xMax = (b.xMin + b.xMax) / 2;
  if (r.yMin > r.yMax) r.yMin = r.yMax = (b.yMin + b.yMax) / 2;
  return r;
}
}  // namespace

std::shared_ptr<Rect> Rect::create(double w, double h) {
  auto r = std::shared_ptr<Rect>(new Rect());
  r->width_ = w;
  r->height_ = h;
  return r;
}

void Rect::paint(Painter& painter, const Transform& world, double alpha) const {
  Bounds box = anchoredBox();
  if (box.width() <= 0 || box.height() <= 0) return;
  int segs = cornerRadius > 0 ? segmentsFor(cornerRadius * pixelSize(world), 4) : 0;
  std::vector<Point> outer = roundedOutline(box, cornerRadius, segs);
  if (fill.a > 0) painter.polygon(outer, world, fill, alpha, blendMode);
  if (strokeWidth > 0 && stroke.a > 0) {
    std::vector<Point> inner = roundedOutline(inset(box, strokeWidth), std::max(0.0, cornerRadius - strokeWidth), segs);
    if (inner.size() == outer.size()) painter.ring(outer, inner, world, stroke, alpha, blendMode);
  }
}

std::shared_ptr<Circle> Circle::create(double radius) {
  auto c = std::shared_ptr<Circle>(new Circle());
  c->setRadius(radius);
  return c;
}

static std::vector<Point> ellipse(Point centre, double rx, double ry, int segs) {
  std::vector<Point> pts;
  pts.reserve(size_t(segs));
  for (int i = 0; i < segs; ++i) {
    double a = 2 * kPi * i / segs;
    pts.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
  }
  return pts;
}

void Circle::paint(Painter& painter, const Transform& world, double alpha) const {
  Bounds box = anchoredBox();
  double rx = box.width() / 2, ry = box.height() / 2;
  if (rx <= 0 || ry <= 0) return;
  Point c{(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2};
  // Doubled because these segments go round the whole ellipse: a radius of 20 pixels gives 20.
  int segs = segmentsFor(std::max(rx, ry) * pixelSize(world) * 2, 16);
  std::vector<Point> outer = ellipse(c, rx, ry, segs);
  if (fill.a > 0) painter.polygon(outer, world, fill, alpha, blendMode);
  if (strokeWidth > 0 && stroke.a > 0) {
    std::vector<Point> inner = ellipse(c, std::max(0.0, rx - strokeWidth), std::max(0.0, ry - strokeWidth), segs);
    painter.ring(outer, inner, world, stroke, alpha, blendMode);
  }
}

bool Circle::containsLocal(Point p) const {
  Bounds box = anchoredBox();
  double rx = box.width() / 2, ry = box.height() / 2;
  if (rx <= 0 || ry <= 0) return false;
  // Offsets in units of each radius: with radii 10 and 5, the offset (6, 4) gives 0.36 + 0.64 = 1,
  // just inside.
  double dx = (p.x - (box.xMin + box.xMax) / 2) / rx, dy = (p.y - (box.yMin + box.yMax) / 2) / ry;
  return dx * dx + dy * dy <= 1;
}

}  // namespace engine::display
