// The platform's per-frame costs: touch delivery through hit testing, and a headless tick.
#include <benchmark/benchmark.h>

#include "engine/app/runtime.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/input/touch_router.h"

namespace {

// A busy screen: 20 groups of 30 small rectangles, every rectangle listening.
engine::app::Runtime& busyRuntime() {
  // The first benchmark to ask builds the runtime and later ones share it, so both measure the
  // same screen. The pointer is not deleted, so no runtime teardown runs at exit.
  static auto* rt = [] {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = "bench_documents";
    auto* r = new engine::app::Runtime(o);
    for (int g = 0; g < 20; ++g) {
      auto group = engine::display::Group::create();
      group->x = 40.0 * g;
      for (int i = 0; i < 30; ++i) {
        auto rect = engine::display::Rect::create(30, 30);
        // Rows are 20 apart but 30 tall, so neighbours overlap by 10 and a point there lies over
        // two rectangles.
        rect->y = 20.0 * i;
        group->insert(rect);
        r->touch().addListener(rect, [](const engine::input::TouchEvent&) { return false; });
      }
      r->stage().root()->insert(group);
    }
    return r;
  }();
  return *rt;
}

}  // namespace

static void BM_TouchDeliveryBusyScreen(benchmark::State& state) {
  auto& rt = busyRuntime();
  engine::input::TouchEvent e;
  e.x = 410;
  e.y = 300;
  for (auto _ : state) {
    // Each pass pairs a Began with an Ended, so no touch stays down for the next one; the reported
    // time covers both deliveries.
    e.phase = engine::input::TouchPhase::Began;
    benchmark::DoNotOptimize(rt.touch().deliver(e));
    e.phase = engine::input::TouchPhase::Ended;
    benchmark::DoNotOptimize(rt.touch().deliver(e));
  }
}
BENCHMARK(BM_TouchDeliveryBusyScreen);

static void BM_HeadlessTickBusyScreen(benchmark::State& state) {
  auto& rt = busyRuntime();
  // A headless tick updates the stage without drawing it.
  for (auto _ : state) rt.tick();
}
BENCHMARK(BM_HeadlessTickBusyScreen);
