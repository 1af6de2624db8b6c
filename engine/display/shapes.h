/*
 * Two display nodes that paint themselves as vector shapes, each with its own stroke beside the
 * fill. Their constructors are protected, so callers get them from create, already held by a
 * shared_ptr.
 */
#pragma once
// Rectangles (filled, stroked, rounded) and circles. `fill` is the inside colour.
#include <memory>

#include "engine/display/node.h"

namespace engine::display {

class Rect : public Node {
 public:
  static std::shared_ptr<Rect> create(double w, double h);

  // Clear by default: a stroke appears only once both its alpha and strokeWidth are above 0.
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;   // drawn inside the box edge
  double cornerRadius = 0;  // 0: sharp corners

  void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }
  void paint(Painter& painter, const Transform& world, double alpha) const override;

 protected:
  Rect() = default;
};

class Circle : public Node {
 public:
  static std::shared_ptr<Circle> create(double radius);

  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;

  // Reads the width alone; paint takes both sides and draws an ellipse when they differ.
  double radius() const { return width_ / 2; }
  void setRadius(double r) { width_ = height_ = 2 * r; }
  void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }
  void paint(Painter& painter, const Transform& world, double alpha) const override;

 protected:
  Circle() = default;
  bool containsLocal(Point p) const override;
};

}  // namespace engine::display
