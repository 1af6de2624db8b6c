#pragma once
// The headless program of the widget tests with helpers for the career widgets: a dark
// backdrop to draw them on, screenshots where WIDGETS_SHOTS says, and the layout check.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/shapes.h"
#include "engine/input/touch_router.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/ui_fixture.h"

struct WidgetStage : UiWorld {
  std::shared_ptr<engine::display::Group> root;
  int touchesBehind = 0;  // touches that began on the backdrop: nothing on it took them

  explicit WidgetStage(const std::string& platform = "Android") : UiWorld(platform) {
    root = rt->stage().root();
    auto bg = engine::display::Rect::create(960, 640);
    bg->anchorX = bg->anchorY = 0;
    bg->setFillColor(0.1, 0.1, 0.16);
    bg->name = "backdrop";
    root->insert(bg);
    rt->touch().addListener(bg->handle(), [this](const engine::input::TouchEvent& e) {
      touchesBehind += e.phase == engine::input::TouchPhase::Began;
      return true;
    });
  }
  template <class W>
  std::shared_ptr<W> place(std::shared_ptr<W> widget, double x, double y) {
    widget->x = x;
    widget->y = y;
    root->insert(widget);
    return widget;
  }
  // Draws a frame and writes it; answers the file.
  std::filesystem::path shoot(const std::string& name) {
    std::filesystem::path dir = std::getenv("WIDGETS_SHOTS") ? std::getenv("WIDGETS_SHOTS") : testsupport::freshDir("shots");
    std::filesystem::create_directories(dir);
    auto file = dir / (name + ".png");
    rt->screenshot(file.string());
    return file;
  }
};

// Nodes in a subtree that are drawn (visible with every ancestor, not transparent).
inline bool shown(const engine::display::Node& n) {
  for (const engine::display::Node* p = &n; p; p = p->parent())
    if (!p->isVisible || p->alpha < 0.02) return false;
  return true;
}
