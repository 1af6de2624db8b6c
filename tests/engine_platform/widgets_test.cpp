#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::app;
using input::TouchPhase;

namespace {

using Lines = std::vector<std::string>;

struct World {
  std::unique_ptr<Runtime> rt;
  World() {
    LaunchOptions o;
    o.headless = true;
    o.documents = testsupport::freshDir().string();
    rt = std::make_unique<Runtime>(o);
  }
  void touch(TouchPhase p, input::TouchId id, float x, float y) {
    input::TouchEvent e;
    e.phase = p;
    e.id = id;
    e.x = x;
    e.y = y;
    rt->queueTouch(e);
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) rt->tick();
  }
};

// A button 100 x 60 at (200, 200) from two plain pictures written for the test.
std::shared_ptr<widgets::Button> makeButton(World& w, Lines& log, widgets::TouchOffset offset = {}) {
  display::PixelBuffer px;
  px.width = 100;
  px.height = 60;
  px.argb.assign(100 * 60, 0xff2040ff);
  auto dir = testsupport::freshDir("pics");
  display::savePixels(px, dir / "b.png");
  px.argb.assign(100 * 60, 0xffff4020);
  display::savePixels(px, dir / "bOn.png");
  widgets::ButtonOptions o;
  o.id = "buttonAttack";
  o.defaultFile = (dir / "b.png").string();
  o.overFile = (dir / "bOn.png").string();
  o.touchOffset = offset;
  auto rec = [&log](const char* kind) {
    return [&log, kind](const widgets::ButtonEvent& e) {
      log.push_back(std::string(kind) + " " + e.id + " " + e.phase + (e.withinBounds ? "" : " off"));
    };
  };
  o.onEvent = rec("event");
  o.onPress = rec("press");
  o.onRelease = rec("release");
  auto b = widgets::Button::create(w.rt->touch(), w.rt->stage().textures(), o);
  b->x = 200;
  b->y = 200;
  w.rt->stage().root()->insert(b);
  return b;
}

}  // namespace

TEST(Button, PressMoveOffAndRelease) {
  struct Case {
    const char* what;
    std::vector<std::tuple<TouchPhase, float, float>> touches;
    Lines expected;
    bool pressedAfterFirst;
  };
  const Case cases[] = {
      {"tap", {{TouchPhase::Began, 210, 190}, {TouchPhase::Ended, 212, 195}},
       {"event buttonAttack began", "press buttonAttack began", "event buttonAttack ended", "release buttonAttack ended"},
       true},
      {"slide off and lift: ended, no release",
       {{TouchPhase::Began, 210, 190}, {TouchPhase::Moved, 600, 600}, {TouchPhase::Ended, 600, 600}},
       {"event buttonAttack began", "press buttonAttack began", "event buttonAttack moved off",
        "event buttonAttack ended off"},
       true},
      {"cancelled counts as ended off", {{TouchPhase::Began, 210, 190}, {TouchPhase::Cancelled, 210, 190}},
       {"event buttonAttack began", "press buttonAttack began", "event buttonAttack ended off"}, true},
      {"outside: nothing", {{TouchPhase::Began, 300, 190}, {TouchPhase::Ended, 300, 190}}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    Lines log;
    auto b = makeButton(w, log);
    bool first = true;
    for (auto [p, x, y] : c.touches) {
      w.touch(p, 0, x, y);
      w.frame();
      if (first) {
        EXPECT_EQ(b->isPressed(), c.pressedAfterFirst);
      }
      first = false;
    }
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(b->isPressed());
  }
}

TEST(Button, TouchOffsetHiddenDisabledAndSecondFinger) {
  World w;
  Lines log;
  auto b = makeButton(w, log, {0, 0, 150, 50});  // grown by 75 / 25 on each side
  w.touch(TouchPhase::Began, 1, 320, 245);       // beyond the picture, inside the grown area
  w.touch(TouchPhase::Began, 2, 200, 200);       // a second finger: swallowed, no event
  w.touch(TouchPhase::Ended, 2, 200, 200);
  w.touch(TouchPhase::Ended, 1, 320, 245);
  w.frame();
  EXPECT_EQ(log, (Lines{"event buttonAttack began", "press buttonAttack began", "event buttonAttack ended",
                        "release buttonAttack ended"}));
  log.clear();
  bool passed = false;
  w.rt->touch().addGlobalListener([&](const input::TouchEvent&) { return passed = true; });
  b->isVisible = false;
  w.touch(TouchPhase::Began, 0, 200, 200);
  w.touch(TouchPhase::Ended, 0, 200, 200);
  w.frame();
  EXPECT_TRUE(log.empty()) << "a hidden button is not hit";
  EXPECT_TRUE(passed);
  b->isVisible = true;
  b->setEnabled(false);
  passed = false;
  w.touch(TouchPhase::Began, 0, 200, 200);
  w.frame();
  EXPECT_TRUE(log.empty()) << "a disabled button lets the touch pass";
  EXPECT_TRUE(passed);
  // A button freed while its finger is down: later events of that touch reach nothing.
  b->setEnabled(true);
  w.touch(TouchPhase::Ended, 0, 200, 200);
  w.touch(TouchPhase::Began, 3, 200, 200);
  w.frame();
  b->removeSelf();
  b.reset();
  w.touch(TouchPhase::Ended, 3, 200, 200);
  w.frame();
  EXPECT_EQ(log, (Lines{"event buttonAttack began", "press buttonAttack began"}));
}

namespace {

struct List {
  World w;
  std::shared_ptr<widgets::ScrollView> view;
  Lines taps;
  // A vertical list 300 x 200 at (100, 100) holding ten 300 x 100 cells (1000 high).
  List() {
    widgets::ScrollViewOptions o;
    o.left = 100;
    o.top = 100;
    o.width = 300;
    o.height = 200;
    o.scrollHeight = 1000;
    o.horizontalScrollDisabled = true;
    view = widgets::ScrollView::create(w.rt->touch(), o);
    w.rt->stage().root()->insert(view);
    for (int i = 0; i < 10; ++i) {
      auto cell = display::Rect::create(300, 100);
      cell->anchorX = cell->anchorY = 0;
      cell->y = i * 100;
      view->insert(cell);
      // Cells take taps, and hand a touch that moves more than 10 points up or down over.
      w.rt->touch().addListener(cell, [this, i](const input::TouchEvent& e) {
        if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 10) {
          view->takeFocus(e);
          return true;
        }
        if (e.phase == TouchPhase::Ended) taps.push_back("cell " + std::to_string(i));
        return true;
      });
    }
  }
  void drag(float y0, float y1, int steps) {
    w.touch(TouchPhase::Began, 0, 200, y0);
    w.frame();
    for (int i = 1; i <= steps; ++i) {
      w.touch(TouchPhase::Moved, 0, 200, y0 + (y1 - y0) * float(i) / float(steps));
      w.frame();
    }
    w.touch(TouchPhase::Ended, 0, 200, y1);
    w.frame();
  }
};

}  // namespace

TEST(ScrollView, DragScrollsClampsAndKeepsTaps) {
  List l;
  l.w.touch(TouchPhase::Began, 0, 200, 150);
  l.w.touch(TouchPhase::Ended, 0, 200, 150);
  l.w.frame();
  EXPECT_EQ(l.taps, (Lines{"cell 0"}));
  // A slow drag up by 150 scrolls by about that much and leaves no glide.
  l.drag(280, 130, 30);
  for (int i = 0; i < 10; ++i) l.w.frame();
  EXPECT_NEAR(l.view->contentPosition().y, -140, 12) << "the 10-point hand-over is not scrolled";
  EXPECT_EQ(l.view->contentPosition().x, 0);
  EXPECT_FALSE(l.view->isMoving());
  EXPECT_EQ(l.taps, (Lines{"cell 0"})) << "a cell that handed its touch over hears no end";
  // A tap now lands on the cell under the finger after scrolling.
  l.w.touch(TouchPhase::Began, 0, 200, 150);
  l.w.touch(TouchPhase::Ended, 0, 200, 150);
  l.w.frame();
  EXPECT_EQ(l.taps.back(), "cell 1");
  // Far past the end: clamped to the last cell's bottom at the view's bottom.
  l.view->scrollToPosition(0, -5000);
  EXPECT_EQ(l.view->contentPosition().y, -800);
  l.view->scrollToPosition(0, 300);
  EXPECT_EQ(l.view->contentPosition().y, 0);
  // Content below the view is clipped: nothing there is hit.
  l.w.touch(TouchPhase::Began, 0, 200, 350);
  l.w.touch(TouchPhase::Ended, 0, 200, 350);
  l.w.frame();
  EXPECT_EQ(l.taps.back(), "cell 1");
}

TEST(ScrollView, FlickGlidesThenStops) {
  List l;
  l.drag(290, 110, 3);  // 180 points in three frames: a flick
  const double atRelease = l.view->contentPosition().y;
  EXPECT_TRUE(l.view->isMoving());
  l.w.frame(3);
  EXPECT_LT(l.view->contentPosition().y, atRelease - 20) << "it glides on";
  l.w.frame(90);
  EXPECT_FALSE(l.view->isMoving());
  const double rest = l.view->contentPosition().y;
  EXPECT_GE(rest, -800);
  l.w.frame(5);
  EXPECT_EQ(l.view->contentPosition().y, rest);
  // A new touch stops a glide at once.
  l.view->scrollToPosition(0, 0);
  l.drag(290, 110, 3);
  l.w.touch(TouchPhase::Began, 0, 200, 200);
  l.w.frame();
  const double caught = l.view->contentPosition().y;
  l.w.frame(5);
  EXPECT_EQ(l.view->contentPosition().y, caught);
}
