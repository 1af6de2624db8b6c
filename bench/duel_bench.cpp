// A scripted duel of 2,700 frames (90 s of play) on the generated skeletons, headless and
// without drawing: the fighters' whole tick, command resolution to hit tests.
#include <benchmark/benchmark.h>

#include "tests/fighter/support/duel.h"

namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

void scripts(fightertest::Duel& d) {
  auto rnd = std::make_shared<engine::Random>(9);
  auto pick = [rnd](int64_t, const fighter::player&, const fighter::player&) {
    static const int moves[] = {MOVES.LEFT, MOVES.RIGHT, MOVES.RUN_LEFT, MOVES.RUN_RIGHT, MOVES.JUMP_RIGHT,
                                MOVES.IDLE, MOVES.IDLE, MOVES.DUCK};
    static const int actions[] = {-1, -1, ATTACKS.PUNCH, ATTACKS.KICK, ATTACKS.BLOCK, ATTACKS.KICKHEAVY,
                                  ATTACKS.PUNCH_COMBO, ATTACKS.PUNCHLOW};
    fight::Command c;
    c.dpad[moves[rnd->random(0, 7)]] = true;
    c.action = actions[rnd->random(0, 7)];
    return c;
  };
  d.script1 = pick;
  d.script2 = pick;
}

void BM_Duel90s(benchmark::State& state) {
  constexpr int kFrames = 2700;
  for (auto _ : state) {
    state.PauseTiming();
    fightertest::World world(13, std::filesystem::path(STARPUNCH_BENCH_RESOURCES));
    fightertest::Duel duel(world, "ZORBO", "TEDDY QUILL", -150, 150);
    // Endless health, so the whole 90 s is fought.
    duel.p1->health = duel.p2->health = 1e9;
    scripts(duel);
    state.ResumeTiming();
    duel.run(kFrames);
    benchmark::DoNotOptimize(duel.digest());
  }
  // Frames per second of wall time; 30 is real time.
  state.counters["frames_per_s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Duel90s)->Unit(benchmark::kMillisecond);

}  // namespace
