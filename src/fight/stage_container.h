#pragma once
// One of the fight's two stage layers (the floor and the background): a clipping container
// anchored at its bottom centre. The pivot group stands at that bottom centre, so the
// camera's scale keeps the bottom edge in place and the shake moves the whole layer; the
// container inside it has its origin at its own centre, where the layer's children are placed
// (the street at y = height / 2 is its bottom edge).
#include <memory>
#include <optional>

#include "engine/display/node.h"

namespace fight {

struct StageContainer {
  std::shared_ptr<engine::display::Group> pivot;         // placed, scaled and shaken
  std::shared_ptr<engine::display::Container> content;   // clips; holds the children
  double baseX = 0, baseY = 0;                           // where the stage set-up left it
  std::optional<double> startX, startY;                  // while a shake runs

  static StageContainer make(double width, double height) {
    StageContainer s;
    s.pivot = engine::display::Group::create();
    s.content = engine::display::Container::create(width, height);
    s.content->y = -height / 2;
    s.pivot->insert(s.content);
    return s;
  }
  void place(double x, double y) {
    pivot->x = x;
    pivot->y = y;
  }
  void recordBase() {
    baseX = pivot->x;
    baseY = pivot->y;
  }
  double height() const { return content->height(); }
  double width() const { return content->width(); }
};

}  // namespace fight
