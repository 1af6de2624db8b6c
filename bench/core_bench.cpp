/*
 * Times one step of 500 timers on a hand-advanced clock, and one ranged random draw.
 */
#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"

static void BM_TimersStep(benchmark::State& state) {
  engine::ManualClock clock;
  engine::Timers timers(clock);
  // Delays are whole multiples of the 33 ms step, 33 to 330, with 50 timers on each.
  for (int i = 0; i < 500; ++i) timers.performWithDelay(33 * (i % 10 + 1), [] {}, 0);
  for (auto _ : state) {
    clock.advance(33);
    timers.step();
  }
}
BENCHMARK(BM_TimersStep);

static void BM_Random(benchmark::State& state) {
  engine::Random r(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.random(1, 100));
}
BENCHMARK(BM_Random);
