#pragma once
// Helpers for alert tests: pressing an alert's buttons, a placeholder menu under the alerts,
// and screenshots of the result.
#include <filesystem>

#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "overlay_alert.h"
#include "ui_fixture.h"

struct Events {
  std::vector<AlertEvent> got;
  std::vector<int64_t> at;
  AlertListener listener(UiWorld& w) {
    return [this, &w](const AlertEvent& e) {
      got.push_back(e);
      at.push_back(w.now());
    };
  }
};

// Where a widget's centre is on the screen.
inline engine::display::Point centreOf(const engine::display::Node& n) {
  auto b = n.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

inline void pressAt(UiWorld& w, engine::display::Point p) {
  w.touch(engine::input::TouchPhase::Began, float(p.x), float(p.y));
  w.touch(engine::input::TouchPhase::Ended, float(p.x), float(p.y));
}

// A stand-in of the menu for screenshots, and a counter of touches that get through to it.
struct PlaceholderMenu {
  int touches = 0;
  explicit PlaceholderMenu(UiWorld& w) {
    namespace d = engine::display;
    auto sky = d::Rect::create(960, 640);
    sky->anchorX = sky->anchorY = 0;
    sky->setFillColor(0.15, 0.25, 0.5);
    w.rt->stage().root()->insert(sky);
    auto street = d::Rect::create(960, 180);
    street->anchorX = street->anchorY = 0;
    street->y = 460;
    street->setFillColor(0.3, 0.25, 0.25);
    w.rt->stage().root()->insert(street);
    auto title = FW_makeText(w.ui, "STARPUNCH ALLEY", "", 64);
    title->x = 480;
    title->y = 120;
    w.rt->stage().root()->insert(title);
    for (int i = 0; i < 3; ++i) {
      auto b = d::Rect::create(260, 70);
      b->cornerRadius = 14;
      b->x = 480;
      b->y = 260 + i * 90;
      b->setFillColor(0.8, 0.2, 0.2);
      w.rt->stage().root()->insert(b);
    }
    w.rt->touch().addListener(sky->handle(), [this](const engine::input::TouchEvent&) {
      ++touches;
      return true;
    });
  }
};

// Writes a screenshot into the test's picture folder (see testsupport::pictureDir).
inline std::filesystem::path shoot(UiWorld& w, const std::string& name) {
  auto file = testsupport::pictureDir() / (name + ".png");
  w.rt->screenshot(file.string());
  return file;
}
