/*
 * Drives the button and scroll view widgets with made-up touches in a headless runtime. A test
 * queues touches, runs frames so that they are delivered and time moves on, then compares the
 * logged callbacks, the scroll position or the pixels of a screenshot. World holds the runtime,
 * and List adds a scroll view whose cells take taps but give a vertical drag to the view. Content
 * positions are zero or negative: scrolling towards the end moves the content up or left.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/core/random.h"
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
  // This is the button's centre: the picture covers x 150 to 250 and y 170 to 230.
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
  // Touches at (210, 190) fall inside the picture; x = 300 is 50 points past its right edge. A
  // cancel at a point still inside is nevertheless reported as ended and off, with no release.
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
  // The picture reaches 50 by 30 from the centre and the growth adds 75 and 25, so the area ends
  // at x = 325 and y = 255.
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
  // Finger 0 is still down from the disabled part. Lifting it now must log nothing, as the button
  // was never pressed by it, so the final log holds finger 3 alone.
  w.touch(TouchPhase::Ended, 0, 200, 200);
  w.touch(TouchPhase::Began, 3, 200, 200);
  w.frame();
  // The stage and the test both own the button; dropping one pointer would leave it alive.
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
      // With the anchor at the top left, y is the cell's upper edge: cell 3 covers 300 to 400 of
      // the content.
      cell->anchorX = cell->anchorY = 0;
      cell->y = i * 100;
      view->insert(cell);
      // Cells take taps, and hand a touch that moves more than 10 points up or down over.
      w.rt->touch().addListener(cell, [this, i](const input::TouchEvent& e) {
        // A drag stops being a tap here: once the view has the focus, the Ended goes to it and the
        // cell adds nothing to taps.
        if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 10) {
          view->takeFocus(e);
          return true;
        }
        if (e.phase == TouchPhase::Ended) taps.push_back("cell " + std::to_string(i));
        return true;
      });
    }
  }
  // The step count sets the speed, as each step takes one frame: 280 to 130 in 30 steps is 5
  // points a frame, 290 to 110 in 3 steps is 60.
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
  // At 5 points a step the third move, 15 points from the start, is the first past the limit of
  // 10. The tolerance leaves room for where in that step the scrolling begins to count.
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
  // The finger stays down; with no move from it, the content must hold still.
  l.w.touch(TouchPhase::Began, 0, 200, 200);
  l.w.frame();
  const double caught = l.view->contentPosition().y;
  l.w.frame(5);
  EXPECT_EQ(l.view->contentPosition().y, caught);
}

TEST(ScrollView, HorizontalStripMovesOnlySideways) {
  World w;
  widgets::ScrollViewOptions o;
  o.left = 144;
  o.top = 100;
  o.width = 672;
  o.height = 360;
  o.scrollWidth = 1254;
  o.verticalScrollDisabled = true;
  Lines phases;
  o.listener = [&](const char* p) {
    // Repeated phases are folded into one entry, so the expected list does not depend on the
    // number of moves.
    if (phases.empty() || phases.back() != p) phases.push_back(p);
  };
  auto view = widgets::ScrollView::create(w.rt->touch(), o);
  w.rt->stage().root()->insert(view);
  // A slow diagonal drag on the background: x follows the finger, y stays.
  w.touch(TouchPhase::Began, 5, 600, 300);
  w.frame();
  for (int i = 1; i <= 20; ++i) {
    // The finger goes 200 to the left and 100 down. No cell takes the touch first, so no points
    // are lost to a hand-over and x ends at exactly -200.
    w.touch(TouchPhase::Moved, 5, 600 - 10.0f * i, 300 + 5.0f * i);
    w.frame();
  }
  // Holding still before the lift leaves the release no speed to glide with, so the position
  // checked below does not change.
  w.frame(10);
  w.touch(TouchPhase::Ended, 5, 400, 400);
  w.frame();
  EXPECT_EQ(view->contentPosition().x, -200);
  EXPECT_EQ(view->contentPosition().y, 0);
  EXPECT_EQ(phases, (Lines{"began", "moved", "ended", "stopped"}));
  // The far end: 1254 - 672 = 582 points of travel at most.
  view->scrollToPosition(-1000, -50);
  EXPECT_EQ(view->contentPosition().x, -582);
  EXPECT_EQ(view->contentPosition().y, 0);
}

// Faces from sheet frames, stretched to the given size; what shows is checked on screen.
TEST(Button, SheetFramesAndSize) {
  World w;
  display::PixelBuffer px;
  px.width = 40;
  px.height = 20;
  px.argb.resize(40 * 20);
  // The left 20 columns are blue and the right 20 yellow, so the colour on screen tells which
  // frame is showing.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) px.argb[size_t(y) * 40 + x] = x < 20 ? 0xff0000ff : 0xffffff00;
  auto dir = testsupport::freshDir("sheet");
  ASSERT_TRUE(display::savePixels(px, dir / "sheet.png"));
  auto sheet = display::ImageSheet::load(w.rt->stage().textures(), dir / "sheet.png",
                                         {{0, 0, 20, 20, 0, 0, 0, 0, "UI_ButtonPunch"},
                                          {20, 0, 20, 20, 0, 0, 0, 0, "UI_ButtonPunchOn"}});
  widgets::ButtonOptions o;
  o.id = "buttonAttack";
  o.sheet = sheet;
  o.defaultFrame = "UI_ButtonPunch";
  o.overFrame = "UI_ButtonPunchOn";
  o.width = 109;
  o.height = 115;
  auto b = widgets::Button::create(w.rt->touch(), w.rt->stage().textures(), o);
  b->x = 500;
  b->y = 300;
  w.rt->stage().root()->insert(b);
  auto colourAt = [&](int x, int y) {
    auto shot = testsupport::freshDir("shot") / "s.png";
    EXPECT_TRUE(w.rt->screenshot(shot.string()));
    auto pixels = display::loadPixels(shot);
    return pixels ? pixels->at(x, y) & 0xffffff : 0u;
  };
  // Half the size is 54.5 by 57.5, so 50 and 55 from the centre are still inside and 60 is not. An
  // unstretched 20-point face would end at 10.
  EXPECT_EQ(colourAt(500 + 50, 300 + 55), 0x0000ffu) << "normal face, 109 x 115";
  EXPECT_EQ(colourAt(500 + 60, 300), 0x000000u) << "outside the stretched face";
  w.touch(TouchPhase::Began, 0, 500 - 50, 300 - 50);
  w.frame();
  EXPECT_EQ(colourAt(500, 300), 0xffff00u) << "pressed face";
  w.touch(TouchPhase::Ended, 0, 500, 300);
  w.frame();
  EXPECT_EQ(colourAt(500, 300), 0x0000ffu);
}

TEST(ScrollView, TimedScrollMovesLinearlyAndAFingerStopsIt) {
  List l;
  l.view->scrollToPosition(0, -300, 100);
  l.w.frame();  // the move starts here
  EXPECT_EQ(l.view->contentPosition().y, 0);
  l.w.frame();  // 33 ms of 100
  // 33 / 100 of 300 points is 99.
  EXPECT_NEAR(l.view->contentPosition().y, -99, 1);
  // Four frames of about 33 ms will then have passed since the start, more than the 100 asked for,
  // so the position is exactly the target.
  l.w.frame(3);
  EXPECT_EQ(l.view->contentPosition().y, -300);
  EXPECT_FALSE(l.view->isMoving());
  l.view->scrollToPosition(0, -5000, 1000);  // clamped target
  l.w.frame(2);
  l.w.touch(TouchPhase::Began, 0, 200, 200);
  l.w.frame();
  const double caught = l.view->contentPosition().y;
  // Still short of the end, which shows the finger and not the clamp stopped the move.
  EXPECT_GT(caught, -800);
  l.w.frame(5);
  EXPECT_EQ(l.view->contentPosition().y, caught);
  l.w.touch(TouchPhase::Ended, 0, 200, 200);
  l.w.frame();
  l.view->scrollToPosition(0, -5000, 100);
  // The first frame starts the move and the other five give about 165 ms, enough for 100.
  l.w.frame(6);
  EXPECT_EQ(l.view->contentPosition().y, -800);
}

// Many fingers at random over buttons and a list, with buttons freed and remade in the middle
// of touches: nothing crashes, and once every finger is up nothing stays pressed or focused.
TEST(Widgets, RandomFingersLeaveNothingStuck) {
  World w;
  Lines ignored;
  // The fixed seed gives the same run each time, so a failure can be repeated.
  engine::Random rnd(2024);
  widgets::ScrollViewOptions so;
  so.left = 500;
  so.top = 50;
  so.width = 300;
  so.height = 500;
  so.scrollHeight = 1500;
  auto list = widgets::ScrollView::create(w.rt->touch(), so);
  w.rt->stage().root()->insert(list);
  std::vector<std::shared_ptr<widgets::Button>> buttons;
  for (int i = 0; i < 3; ++i) buttons.push_back(makeButton(w, ignored));
  for (int i = 0; i < 3; ++i) buttons[size_t(i)]->x = 100 + 120 * i;
  // Remembers which fingers are down, so that a Moved, Ended or Cancelled is sent only for a touch
  // that has begun.
  std::map<input::TouchId, bool> down;
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = 0; k < 3; ++k) {
      const input::TouchId id = rnd.random(0, 3);
      const float x = float(rnd.random(0, 959)), y = float(rnd.random(0, 639));
      if (!down[id]) {
        w.touch(TouchPhase::Began, id, x, y);
        down[id] = true;
      } else if (rnd.random(1, 4) == 1) {
        w.touch(rnd.random(1, 5) == 1 ? TouchPhase::Cancelled : TouchPhase::Ended, id, x, y);
        down[id] = false;
      } else {
        w.touch(TouchPhase::Moved, id, x, y);
      }
    }
    if (rnd.random(1, 20) == 1) {  // a screen closes under the finger and another opens
      // A reference into the list, so the assignment below swaps the new button in and drops the
      // test's hold on the old one.
      auto& b = buttons[size_t(rnd.random(0, 2))];
      b->removeSelf();
      b = makeButton(w, ignored);
      b->x = double(rnd.random(100, 400));
    }
    w.frame();
  }
  for (auto& [id, isDown] : down)
    if (isDown) w.touch(TouchPhase::Ended, id, 0, 0);
  // Gives a glide begun by the last lift time to run out.
  w.frame(60);
  EXPECT_EQ(w.rt->touch().activeTouches(), 0u);
  for (auto& b : buttons) EXPECT_FALSE(b->isPressed());
  EXPECT_FALSE(list->isMoving());
}
