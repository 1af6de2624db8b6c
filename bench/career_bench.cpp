// One debris burst of the results screen, from show() until its last piece has left the
// screen, stepped as the screen's per-frame update steps it (no drawing).
#include <benchmark/benchmark.h>

#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "career/stone_cracks_effect.h"
#include "engine/app/runtime.h"
#include "engine/core/random.h"
#include "engine/display/stage.h"

namespace {

struct World {
  std::unique_ptr<engine::app::Runtime> rt;
  FW_Globals hub;
  engine::Random cosmetic{6};
  FW_UIContext ui;
  World() {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = "bench_documents";
    o.resources = STARPUNCH_BENCH_RESOURCES;
    rt = std::make_unique<engine::app::Runtime>(o);
    hub.platform.cosmeticRandom = &cosmetic;
    ui = FW_UIContext::of(*rt, hub);
  }
};

}  // namespace

static void BM_DebrisBurstShowToEnd(benchmark::State& state) {
  World w;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool done = false;
    auto burst = stone_cracks_effect::create(w.ui, {.x = 480, .y = 420, .onFinishedAnimation = [&] { done = true; }});
    w.rt->stage().root()->insert(burst);
    state.ResumeTiming();
    burst->show();
    while (!done) {
      burst->Update();
      ++frames;
    }
    state.PauseTiming();
    burst->clean();
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DebrisBurstShowToEnd)->Unit(benchmark::kMicrosecond);
