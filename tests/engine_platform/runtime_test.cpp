#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/runtime.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/keymap.h"
#include "engine/input/touch_router.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/lifecycle.h"
#include "support/test_support.h"

using namespace engine;
using namespace engine::app;

namespace {

LaunchOptions headless(const std::filesystem::path& docs) {
  LaunchOptions o;
  o.headless = true;
  o.documents = docs.string();
  return o;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(Runtime, TickRunsItsStepsInOrder) {
  Runtime rt(headless(testsupport::freshDir()));
  ASSERT_NE(rt.manualClock(), nullptr);
  Lines order;
  rt.lifecycle().add([&](LifecycleEvent e) { order.push_back(lifecycleName(e)); });
  rt.touch().addGlobalListener([&](const input::TouchEvent& e) {
    order.push_back(std::string("touch ") + input::phaseName(e.phase) + " at " + std::to_string(e.time));
    return true;
  });
  rt.addServiceHook([&] { order.push_back("service hook"); });
  rt.timers().performWithDelay(0, [&] { order.push_back("timer"); });
  rt.frameEvents().add([&] { order.push_back("frame " + std::to_string(rt.clock().nowMs())); });
  input::TouchEvent t;
  rt.queueTouch(t);
  rt.tick();
  rt.tick();
  EXPECT_EQ(order, (Lines{"applicationStart", "touch began at 0", "service hook", "timer", "frame 33", "service hook",
                          "frame 66"}));
  rt.tick();
  EXPECT_EQ(rt.clock().nowMs(), 100);
  EXPECT_EQ(rt.frameCount(), 3);
}

// Service hooks changed by a running hook: one that removes itself and a later one, and adds
// enough hooks to move the list, still reads its own capture (one pointer, kept inside the
// hook's own storage); the later one does not run, the added ones run from the next frame; a
// hook removed between frames is freed at once.
TEST(Runtime, ServiceHooksChangedWhileTheyRun) {
  struct World {
    Runtime rt{headless(testsupport::freshDir())};
    Lines order;
    Runtime::HookId self = 0, later = 0, outside = 0;
  } w;
  w.self = w.rt.addServiceHook([at = &w] {
    for (int i = 0; i < 40; ++i) at->rt.addServiceHook([at, i] { at->order.push_back("added " + std::to_string(i)); });
    EXPECT_TRUE(at->rt.removeServiceHook(at->self));
    EXPECT_FALSE(at->rt.removeServiceHook(at->self)) << "removed once";
    EXPECT_TRUE(at->rt.removeServiceHook(at->later));
    at->order.push_back("first");
  });
  w.later = w.rt.addServiceHook([at = &w] { at->order.push_back("later"); });
  auto held = std::make_shared<int>(0);
  w.outside = w.rt.addServiceHook([at = &w, held] { at->order.push_back("outside"); });
  w.rt.tick();
  EXPECT_EQ(w.order, (Lines{"first", "outside"}));
  w.order.clear();
  EXPECT_TRUE(w.rt.removeServiceHook(w.outside));
  EXPECT_EQ(held.use_count(), 1) << "a hook removed between frames is freed at once";
  w.rt.tick();
  ASSERT_EQ(w.order.size(), 40u);
  EXPECT_EQ(w.order.front(), "added 0");
  EXPECT_EQ(w.order.back(), "added 39");
}

TEST(Runtime, FramesFlagEndsThroughTheExitEvent) {
  auto o = headless(testsupport::freshDir());
  o.frames = 30;
  Runtime rt(o);
  Lines events;
  rt.lifecycle().add([&](LifecycleEvent e) { events.push_back(lifecycleName(e) + std::string(" ") + std::to_string(rt.frameCount())); });
  rt.runLoop();
  EXPECT_FALSE(rt.running());
  EXPECT_EQ(rt.frameCount(), 30);
  EXPECT_EQ(rt.clock().nowMs(), 1000);
  EXPECT_EQ(events, (Lines{"applicationStart 0", "applicationExit 30"}));
  rt.tick();  // after exit nothing runs
  EXPECT_EQ(rt.frameCount(), 30);
}

TEST(Runtime, SeedsReplayAndScriptsPlayThroughTheKeyMap) {
  auto dir = testsupport::freshDir();
  auto o = headless(dir);
  o.seed = 99;
  Runtime a(o), b(o);
  EXPECT_EQ(a.random().game.random(1, 1000000), b.random().game.random(1, 1000000));
  EXPECT_EQ(a.random().cosmetic.random(1, 1000000), b.random().cosmetic.random(1, 1000000));

  std::ofstream(dir / "script.txt") << "0 tap 10 20\n40 keydown J\n100 keyup J\n100 key Escape\n999 bogus line\n";
  ASSERT_TRUE(a.loadInputScript((dir / "script.txt").string()));
  EXPECT_FALSE(a.loadInputScript((dir / "missing.txt").string()));
  a.keys().setControl("punch", [] { return input::Point{800, 500}; });
  a.keys().setControl("back", [] { return input::Point{480, 30}; });
  Lines got;
  a.touch().addGlobalListener([&](const input::TouchEvent& e) {
    got.push_back(std::to_string(a.frameCount()) + " " + input::phaseName(e.phase) + " " + std::to_string(e.id) + " " +
                  std::to_string(int(e.x)));
    return true;
  });
  for (int i = 0; i < 6; ++i) a.tick();
  EXPECT_EQ(got, (Lines{"0 began 0 10", "1 ended 0 10", "1 began 1002 800", "2 ended 1002 800",
                        "2 began 1006 480", "3 ended 1006 480"}));
}

// SDL's own events, as a window delivers them: fingers, the mouse as touch 0, keys through
// the key map, minimise/restore as suspend/resume and quit as the exit event.
TEST(Runtime, SdlEventsBecomeTouchesAndLifecycleEvents) {
  Runtime rt(headless(testsupport::freshDir()));
  Lines got;
  rt.touch().addGlobalListener([&](const input::TouchEvent& e) {
    got.push_back(std::string(input::phaseName(e.phase)) + " " + std::to_string(e.id) + " " + std::to_string(int(e.x)) +
                  "," + std::to_string(int(e.y)));
    return true;
  });
  rt.lifecycle().add([&](LifecycleEvent e) { got.push_back(lifecycleName(e)); });
  rt.keys().setControl("kick", [] { return input::Point{700, 600}; });
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
  auto finger = [&](Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    push(e);
  };
  auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  };
  auto key = [&](Uint32 type, SDL_Keycode sym, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = Uint8(repeat);
    push(e);
  };
  auto window = [&](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  };
  rt.tick();  // start
  finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 555, 0.25f, 0.25f);
  finger(SDL_FINGERMOTION, 777, 0.75f, 0.5f);
  finger(SDL_FINGERUP, 777, 0.75f, 0.5f);
  finger(SDL_FINGERDOWN, 999, 0.1f, 0.1f);  // takes the freed id 1
  mouse(SDL_MOUSEMOTION, 5, 5);             // no button held: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  mouse(SDL_MOUSEMOTION, 110, 210);
  mouse(SDL_MOUSEBUTTONUP, 120, 220);
  key(SDL_KEYDOWN, SDLK_k);
  key(SDL_KEYDOWN, SDLK_k, 1);  // auto-repeat
  key(SDL_KEYUP, SDLK_k);
  window(SDL_WINDOWEVENT_MINIMIZED);
  window(SDL_WINDOWEVENT_RESTORED);
  rt.tick();
  EXPECT_EQ(got, (Lines{"applicationStart", "applicationSuspend", "applicationResume", "began 1 480,320",
                        "began 2 240,160", "moved 1 720,320", "ended 1 720,320", "began 1 96,64", "began 0 100,200",
                        "moved 0 110,210", "ended 0 120,220", "began 1003 700,600", "ended 1003 700,600"}));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  rt.tick();
  EXPECT_FALSE(rt.running());
  EXPECT_EQ(got.back(), "applicationExit");
}

// A wider screen letterboxes the content: window pixels map back onto content points.
TEST(Runtime, PointerPositionsThroughTheLetterbox) {
  auto o = headless(testsupport::freshDir());
  o.windowW = 2272;  // twice 1136 x 640: scale 2, content starts 176 pixels in
  o.windowH = 1280;
  Runtime rt(o);
  EXPECT_EQ(rt.windowToContent(176, 0), (std::pair<float, float>{0, 0}));
  EXPECT_EQ(rt.windowToContent(2272 - 176, 1280), (std::pair<float, float>{960, 640}));
  EXPECT_EQ(rt.windowToContent(0, 640), (std::pair<float, float>{-88, 320})) << "the strips lie outside";
}

// The black bars of a very wide window take no touch: a gesture that begins there reaches
// nothing, even what is drawn across it; one that begins on the screen and moves on is whole.
TEST(Runtime, TheBarsBeyondTheLargestScreenTakeNoTouch) {
  auto o = headless(testsupport::freshDir());
  o.windowW = 2560;
  o.windowH = 1080;
  Runtime rt(o);
  auto cover = display::Rect::create(6000, 6000);
  cover->x = 480;
  cover->y = 320;
  rt.stage().root()->insert(cover);
  Lines got;
  rt.touch().addListener(cover, [&](const input::TouchEvent& e) {
    got.push_back(std::string(input::phaseName(e.phase)) + " " + std::to_string(int(e.x)));
    return true;
  });
  auto send = [&](input::TouchPhase p, float x, input::TouchId id = 1) {
    input::TouchEvent t;
    t.phase = p;
    t.id = id;
    t.x = x;
    t.y = 320;
    rt.queueTouch(t);
    rt.tick();
  };
  send(input::TouchPhase::Began, -100);  // left of the 1136-point screen (it starts at -88)
  send(input::TouchPhase::Moved, 100);
  send(input::TouchPhase::Ended, 100);
  send(input::TouchPhase::Began, -80);
  send(input::TouchPhase::Moved, -120);
  send(input::TouchPhase::Ended, -120);
  // A key presses its control wherever it stands, even while it slides in from off the screen.
  send(input::TouchPhase::Began, -100, input::kPunchTouchId);
  send(input::TouchPhase::Ended, -100, input::kPunchTouchId);
  EXPECT_EQ(got, (Lines{"began -80", "moved -120", "ended -120", "began -100", "ended -100"}));
}

// An overlay put on the stage's root (an alert, a cover) stays in front of a scene shown
// after it: drawn over it and hit first.
TEST(Runtime, OverlaysOnTheRootStayInFrontOfLaterScenes) {
  Runtime rt(headless(testsupport::freshDir()));
  struct Filled : scene::Scene {
    void create(const scene::SceneEvent&) override {
      auto r = display::Rect::create(960, 640);
      r->anchorX = r->anchorY = 0;
      r->setFillColor(0, 0, 1);
      view->insert(r);
    }
  };
  rt.scenes().registerScene("one", [] { return std::make_unique<Filled>(); });
  rt.scenes().registerScene("two", [] { return std::make_unique<Filled>(); });
  rt.scenes().gotoScene("one");
  auto overlay = display::Rect::create(100, 100);
  overlay->x = overlay->y = 200;
  overlay->setFillColor(1, 0, 0);
  rt.stage().root()->insert(overlay);
  Lines hits;
  rt.touch().addListener(overlay, [&](const input::TouchEvent&) {
    hits.push_back("overlay");
    return true;
  });
  for (const char* next : {"two", "one"}) {
    SCOPED_TRACE(next);
    rt.scenes().gotoScene(next);
    EXPECT_EQ(rt.stage().root()->children().back(), overlay);
    auto px = rt.stage().readRegion(display::Bounds{190, 190, 210, 210, true});
    ASSERT_TRUE(px);
    EXPECT_EQ(display::PixelBuffer::redOf(px->at(10, 10)), 255);
    input::TouchEvent t;
    t.x = t.y = 200;
    rt.queueTouch(t);
    rt.tick();
  }
  EXPECT_EQ(hits, (Lines{"overlay", "overlay"}));
}

// On a wider screen the picture holds the letterbox strips too, and what the game put there.
TEST(Runtime, ScreenshotShowsTheWholeScreen) {
  const auto dir = testsupport::freshDir();
  auto o = headless(dir);
  o.windowW = 1136;  // 88 pixels of strip on either side at scale 1
  o.windowH = 640;
  Runtime rt(o);
  auto inStrip = display::Rect::create(40, 40);
  inStrip->x = -50;  // left of the content area
  inStrip->y = 100;
  inStrip->setFillColor(0, 1, 0);
  rt.stage().root()->insert(inStrip);
  ASSERT_TRUE(rt.screenshot((dir / "shot.png").string()));
  auto px = display::loadPixels(dir / "shot.png");
  ASSERT_TRUE(px);
  EXPECT_EQ(px->width, 1136);
  EXPECT_EQ(px->height, 640);
  EXPECT_EQ(display::PixelBuffer::greenOf(px->at(88 - 50, 100)), 255);
  EXPECT_EQ(display::PixelBuffer::greenOf(px->at(88 - 50, 200)), 0);
}

// A scene that goes takes the pictures only it showed with it: freed when it is removed, or
// at the end of that frame for one an object of the frame still held; a picture a live scene
// shows stays.
TEST(Runtime, ARemovedScenesPicturesAreFreedUnlessALiveSceneShowsThem) {
  auto resources = testsupport::freshDir();
  for (const char* name : {"own.png", "shared.png", "late.png"}) {
    display::PixelBuffer px;
    px.width = px.height = 8;
    px.argb.assign(64, 0xff336699);
    ASSERT_TRUE(display::savePixels(px, resources / name));
  }
  LaunchOptions o = headless(testsupport::freshDir());
  o.resources = resources.string();
  Runtime rt(o);
  std::map<std::string, std::weak_ptr<display::Texture>> loaded;
  std::shared_ptr<display::Image> heldOn;  // an object of the first scene outliving it a while
  struct Showing : scene::Scene {
    Showing(Runtime& rt, std::vector<std::string> files, std::function<void()> onCreate = {})
        : rt(rt), files(std::move(files)), onCreate(std::move(onCreate)) {}
    void create(const scene::SceneEvent&) override {
      if (onCreate) onCreate();
      for (const auto& f : files) view->insert(display::Image::create(rt.stage().textures(), f));
    }
    Runtime& rt;
    std::vector<std::string> files;
    std::function<void()> onCreate;
  };
  rt.scenes().registerScene("menu", [&] {
    return std::make_unique<Showing>(rt, std::vector<std::string>{"own.png", "shared.png"}, [&] {
      heldOn = display::Image::create(rt.stage().textures(), "late.png");
    });
  });
  // As the game's scenes do, the next one removes the one before as it is made.
  rt.scenes().registerScene("fight", [&] {
    return std::make_unique<Showing>(rt, std::vector<std::string>{"shared.png"}, [&] { rt.scenes().removeScene("menu"); });
  });
  rt.scenes().gotoScene("menu");
  for (const char* f : {"own.png", "shared.png", "late.png"}) loaded[f] = rt.stage().textures().picture(f).texture;
  rt.scenes().gotoScene("fight");
  ASSERT_FALSE(rt.scenes().isCreated("menu"));
  EXPECT_TRUE(loaded["own.png"].expired()) << "freed as its scene went";
  EXPECT_FALSE(loaded["shared.png"].expired()) << "the live scene shows it";
  EXPECT_FALSE(loaded["late.png"].expired()) << "still held";
  heldOn.reset();
  rt.tick();
  EXPECT_TRUE(loaded["late.png"].expired()) << "freed at the end of the frame its scene went";
  EXPECT_FALSE(loaded["shared.png"].expired());
  EXPECT_EQ(rt.stage().textures().size(), 1u);
}
