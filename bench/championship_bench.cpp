// The championship screen's per-frame work once its 300 confetti pieces fall: Update (the
// pieces moved, turned and swayed, faded and put back above the top) with the frame's
// transitions, alone and with the frame drawn on the software renderer. The screen is run on
// a manual clock to 7 s, so the banner has landed and every piece is falling.
#include <benchmark/benchmark.h>

#include <memory>

#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "career/overlay_ending.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"
#include "engine/tween/transition.h"
#include "fighter/character_data.h"
#include "image_sheets/sprite_sheet_data.h"

namespace {

struct ChampionshipScene {
  engine::ManualClock clock;
  engine::Timers timers{clock};
  engine::tween::Transitions transitions{clock};
  engine::input::TouchRouter touch;
  engine::Random random{3}, cosmetic{5};
  FW_Globals hub;
  engine::display::Stage stage;
  std::shared_ptr<overlay_ending> screen;

  explicit ChampionshipScene(std::unique_ptr<engine::display::Renderer> renderer)
      : stage(std::move(renderer), STARPUNCH_BENCH_RESOURCES) {
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    hub.saveFile.lastChar = "VOLKARD";
    FW_UIContext ui;
    ui.textures = &stage.textures();
    ui.fonts = stage.fonts();
    ui.transitions = &transitions;
    ui.timers = &timers;
    ui.touch = &touch;
    ui.root = stage.root();
    ui.hub = &hub;
    ui.atlases = std::make_shared<image_sheets::AtlasModules>(STARPUNCH_BENCH_RESOURCES);
    screen = overlay_ending::create(ui, {.char_ = "VOLKARD", .beltTotal = 1, .onMainmenuButtonPressed = {}});
    stage.root()->insert(screen);
    while (clock.nowMs() < 7000) step();
  }
  ~ChampionshipScene() { screen->clean(); }
  // One frame as the fight scene runs it: the clock's timers and transitions, then Update.
  void step() {
    clock.advance(33);
    timers.step();
    transitions.step();
    screen->Update();
  }
};

}  // namespace

static void BM_ChampionshipConfettiUpdate(benchmark::State& state) {
  ChampionshipScene scene(engine::display::createNullRenderer(960, 640));
  for (auto _ : state) scene.step();
  state.counters["pieces"] = double(scene.screen->confetti().size());
}
BENCHMARK(BM_ChampionshipConfettiUpdate)->Unit(benchmark::kMicrosecond);

static void BM_ChampionshipConfettiUpdateAndDraw(benchmark::State& state) {
  ChampionshipScene scene(engine::display::createSurfaceRenderer(960, 640));
  for (auto _ : state) {
    scene.step();
    scene.stage.update(scene.clock.nowMs());
    scene.stage.draw();
  }
  state.counters["draw_calls"] = scene.stage.lastDrawCalls();
}
BENCHMARK(BM_ChampionshipConfettiUpdateAndDraw)->Unit(benchmark::kMillisecond);
