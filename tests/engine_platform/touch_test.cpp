/*
 * Checks who hears a touch, and in what order. Listeners of the objects under the point are asked
 * from front to back until one returns true, and global listeners come last; an object with focus
 * for a touch id gets that id's events wherever the finger is. The first three tests drive the
 * router directly with plain rectangles, and the last sends a touch through the runtime and the
 * display tree. Listeners write to a log, so one comparison covers both who was called and the
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "support/test_support.h"

using namespace engine::input;

namespace {

// A stand-in display: rectangles, front first, each with a visible flag.
struct Box {
  std::string name;
  float x0, y0, x1, y1;
  bool visible = true;
};

struct Scene {
  // The scene owns each box together with the test's own pointer, so both must be dropped before
  // an object counts as gone.
  std::vector<std::shared_ptr<Box>> front;  // front to back
  TouchRouter router;
  std::vector<std::string> log;
  Scene() {
    // The tester captures this, so a Scene must stay where it was built and not be copied or
    // moved.
    router.setHitTester([this](float x, float y) {
      std::vector<TouchRouter::Target> hits;
      // Left and top edges count as inside, right and bottom ones do not: x = 100 misses a box
      // from 0 to 100.
      for (auto& b : front)
        if (b->visible && x >= b->x0 && x < b->x1 && y >= b->y0 && y < b->y1) hits.push_back(b);
      return hits;
    });
  }
  std::shared_ptr<Box> add(const std::string& name, float x0, float y0, float x1, float y1) {
    // The first box added is the frontmost.
    front.push_back(std::make_shared<Box>(Box{name, x0, y0, x1, y1}));
    return front.back();
  }
  void listen(const std::shared_ptr<Box>& b, bool handles, const std::string& tag = "") {
    std::string n = tag.empty() ? b->name : tag;
    router.addListener(b, [this, n, handles](const TouchEvent& e) {
      log.push_back(n + ":" + phaseName(e.phase) + ":" + std::to_string(e.id));
      return handles;
    });
  }
  // The start point is left unset; the router fills it in from the touch's Began, as the "from 50"
  // lines of the focus test show.
  bool send(TouchPhase p, TouchId id, float x, float y) {
    TouchEvent e;
    e.phase = p;
    e.id = id;
    e.x = x;
    e.y = y;
    return router.deliver(e);
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Touch, HitTestingFrontToBackWithPropagation) {
  struct Case {
    const char* what;
    bool shieldHandles, shieldVisible, buttonHandles;
    float x, y;
    Lines expected;
    // What deliver returns; it stays false when the touch gets as far as the global listener,
    // since that one returns false.
    bool handled;
  };
  const Case cases[] = {
      {"shield in front swallows", true, true, true, 50, 50, {"shield:began:0"}, true},
      {"shield that passes lets the button below have it", false, true, true, 50, 50,
       {"shield:began:0", "button:began:0"}, true},
      {"hidden shield is not hit", true, false, true, 50, 50, {"button:began:0"}, true},
      {"nobody handles: global listener", false, true, false, 50, 50,
       {"shield:began:0", "button:began:0", "global:began:0"}, false},
      {"outside the button: only what is there", true, true, true, 150, 50, {"shield:began:0"}, true},
      {"outside everything: global", true, true, true, 500, 500, {"global:began:0"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    auto shield = s.add("shield", 0, 0, 200, 100);  // an alpha 0.01 rectangle: still hit
    // Added second, so it lies behind the shield. At x = 150 the 200-wide shield is hit and the
    // 100-wide button is not.
    auto button = s.add("button", 0, 0, 100, 100);
    shield->visible = c.shieldVisible;
    s.listen(shield, c.shieldHandles);
    s.listen(button, c.buttonHandles);
    s.router.addGlobalListener([&](const TouchEvent& e) {
      s.log.push_back(std::string("global:") + phaseName(e.phase) + ":" + std::to_string(e.id));
      return false;
    });
    EXPECT_EQ(s.send(TouchPhase::Began, 0, c.x, c.y), c.handled);
    EXPECT_EQ(s.log, c.expected);
  }
}

TEST(Touch, FocusPerIdFollowsTheFingerAnywhere) {
  Scene s;
  auto stick = s.add("stick", 0, 0, 100, 100);
  auto punch = s.add("punch", 500, 0, 600, 100);
  s.router.addListener(stick, [&](const TouchEvent& e) {
    s.log.push_back(std::string("stick:") + phaseName(e.phase) + ":" + std::to_string(e.id) + "@" +
                    std::to_string(int(e.x)) + " from " + std::to_string(int(e.xStart)));
    // From here id 1 belongs to the stick, so its move to x = 550 skips hit testing, while id 2 at
    // the same point finds punch.
    if (e.phase == TouchPhase::Began) s.router.setFocus(stick, e.id);
    return true;
  });
  s.listen(punch, true);
  s.send(TouchPhase::Began, 1, 50, 50);
  s.send(TouchPhase::Moved, 1, 550, 50);  // over Punch, but the stick holds id 1
  s.send(TouchPhase::Began, 2, 550, 50);  // a second finger on Punch meanwhile
  s.send(TouchPhase::Ended, 2, 550, 50);
  s.send(TouchPhase::Ended, 1, 900, 50);  // lifted far away: still the stick's
  s.send(TouchPhase::Moved, 1, 550, 50);  // focus ended with the touch
  EXPECT_EQ(s.log, (Lines{"stick:began:1@50 from 50", "stick:moved:1@550 from 50", "punch:began:2", "punch:ended:2",
                          "stick:ended:1@900 from 50", "punch:moved:1"}));
  // The stray move after the end of id 1 must not count as a new touch.
  EXPECT_EQ(s.router.activeTouches(), 0u);
}

TEST(Touch, FocusedObjectGoneOrClearedAndListenersChangingMidway) {
  Scene s;
  auto a = s.add("a", 0, 0, 100, 100);
  auto b = s.add("b", 0, 0, 100, 100);
  s.listen(b, true);
  // Declared first and captured by reference, because the id is known only after addListener
  // returns.
  TouchRouter::ListenerId self = 0;
  self = s.router.addListener(a, [&](const TouchEvent& e) {
    s.log.push_back(std::string("a:") + phaseName(e.phase));
    // The rest of this listener still runs after its own removal, so the router must keep it alive
    // until it returns.
    s.router.removeListener(self);  // removing itself while delivered
    s.router.setFocus(b, e.id);
    return false;
  });
  s.send(TouchPhase::Began, 3, 10, 10);
  // Outside both boxes, so focus alone can bring this move to b.
  s.send(TouchPhase::Moved, 3, 500, 500);
  EXPECT_TRUE(s.router.hasFocus(b, 3));
  // The focused object goes away: the touch falls back to hit testing.
  s.front.erase(s.front.begin() + 1);
  b.reset();
  // The point lies in a, whose listener has removed itself, so neither this event nor the next is
  // logged.
  s.send(TouchPhase::Moved, 3, 10, 10);
  s.send(TouchPhase::Cancelled, 3, 10, 10);
  EXPECT_EQ(s.log, (Lines{"a:began", "b:began:3", "b:moved:3"}));
  EXPECT_FALSE(s.router.hasListeners(a));
  // Setting focus to nothing clears it.
  s.listen(a, true);
  s.router.setFocus(a, 4);
  s.router.setFocus({}, 4);
  EXPECT_FALSE(s.router.hasFocus(a, 4));
}

// The same rules on the real display tree, through the runtime's hit testing.
TEST(Touch, DisplayTreeHitRules) {
  struct Case {
    const char* what;
    double shieldAlpha;
    bool shieldVisible, shieldHitTestable, groupVisible;
    Lines expected;
    bool groupHitTestable = false;
  };
  const Case cases[] = {
      {"alpha 0.01 shield swallows", 0.01, true, false, true, {"shield"}},
      {"alpha 0 shield is not hit", 0.0, true, false, true, {"child", "group", "global"}},
      {"alpha 0 but hit-testable", 0.0, true, true, true, {"shield"}},
      {"hidden shield is not hit", 1.0, false, false, true, {"child", "group", "global"}},
      {"hidden group hides its child", 0.0, true, false, false, {"global"}},
      {"hidden hit-testable group passes touches to its child", 0.0, true, false, false,
       {"child", "group", "global"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = testsupport::freshDir().string();
    engine::app::Runtime rt(o);
    auto group = engine::display::Group::create();
    auto child = engine::display::Rect::create(100, 100);
    child->x = child->y = 100;
    group->insert(child);
    group->isVisible = c.groupVisible;
    group->isHitTestable = c.groupHitTestable;
    auto shield = engine::display::Rect::create(960, 180);
    shield->anchorX = shield->anchorY = 0;
    shield->alpha = c.shieldAlpha;
    shield->isVisible = c.shieldVisible;
    shield->isHitTestable = c.shieldHitTestable;
    rt.stage().root()->insert(group);
    // Inserted after the group and therefore in front of it; the touch at (110, 110) lies within
    // both the shield and the child.
    rt.stage().root()->insert(shield);
    Lines log;
    auto rec = [&log](const char* n, bool handles) {
      return [&log, n, handles](const TouchEvent&) {
        log.push_back(n);
        return handles;
      };
    };
    rt.touch().addListener(shield, rec("shield", true));
    rt.touch().addListener(group, rec("group", false));
    rt.touch().addListener(child, rec("child", false));  // the child is in front of its group
    rt.touch().addGlobalListener(rec("global", false));
    TouchEvent e;
    e.x = e.y = 110;
    rt.queueTouch(e);
    rt.tick();
    EXPECT_EQ(log, c.expected);
  }
}
