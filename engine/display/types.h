#pragma once
// Small value types of the display tree: colours, points, rectangles and 2D affine transforms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::display {

// Channels 0..1, like the phone engine's setFillColor.
struct Color {
  double r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

enum class BlendMode { Normal, Add };

struct Point {
  double x = 0, y = 0;
};

// Axis-aligned bounds; empty() when nothing was added.
struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool valid = false;

  bool empty() const { return !valid; }
  double width() const { return valid ? xMax - xMin : 0; }
  double height() const { return valid ? yMax - yMin : 0; }
  void add(Point p) {
    if (!valid) { xMin = xMax = p.x; yMin = yMax = p.y; valid = true; return; }
    xMin = std::min(xMin, p.x); xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y); yMax = std::max(yMax, p.y);
  }
  void merge(const Bounds& o) {
    if (!o.valid) return;
    add({o.xMin, o.yMin});
    add({o.xMax, o.yMax});
  }
  bool contains(Point p) const { return valid && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  Bounds intersect(const Bounds& o) const {
    Bounds r;
    if (!valid || !o.valid) return r;
    r.xMin = std::max(xMin, o.xMin); r.yMin = std::max(yMin, o.yMin);
    r.xMax = std::min(xMax, o.xMax); r.yMax = std::min(yMax, o.yMax);
    r.valid = r.xMin <= r.xMax && r.yMin <= r.yMax;
    return r;
  }
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Transform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after o: first o, then this.
  Transform operator*(const Transform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  double determinant() const { return a * d - b * c; }
  // A degenerate transform (a scale of 0) inverts to one that maps everything far away.
  Transform inverse() const {
    double det = determinant();
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 1e30, 1e30};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Transform translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Degrees, clockwise on screen (y grows downwards), as the phone engine's rotation.
  static Transform rotate(double degrees) {
    double r = degrees * 3.14159265358979323846 / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

// Pixels in ARGB8888 lent by their owner (a frame, a buffer); rows lie `stride` pixels apart.
struct PixelView {
  const uint32_t* argb = nullptr;
  int width = 0, height = 0, stride = 0;

  const uint32_t* row(int y) const { return argb + static_cast<size_t>(y) * stride; }
};

// Pixels in ARGB8888, row by row; what read-back and picture files exchange.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;

  uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  static uint8_t alphaOf(uint32_t p) { return p >> 24; }
  static uint8_t redOf(uint32_t p) { return (p >> 16) & 0xff; }
  static uint8_t greenOf(uint32_t p) { return (p >> 8) & 0xff; }
  static uint8_t blueOf(uint32_t p) { return p & 0xff; }
  PixelView view() const { return {argb.data(), width, height, width}; }
};

// A rectangle in whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace engine::display
