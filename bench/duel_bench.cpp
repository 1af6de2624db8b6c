// A scripted duel of 2,700 frames (90 s of play) on the generated skeletons, headless and
// without drawing, that keeps thrown objects in play throughout: both sides throw weapons,
// their special moves (BIG ROLO's safes, CAL BLOCKTON's eggs) and their unique moves (glove,
// pixel rain). (The plain fight's frame is measured in the fight itself: fight_bench.cpp.)
#include <benchmark/benchmark.h>

#include "tests/fighter/support/duel.h"

namespace {

using FW_Constants::ATTACKS;
using FW_Constants::MOVES;

// Every 100 frames a special move (the loop refills the bar), 50 frames later a unique move,
// at 75 a thrown weapon (the loop arms the hand); otherwise walking and kicks.
constexpr int kRound = 100;
fightertest::Duel::Script throwing(int offset) {
  auto rnd = std::make_shared<engine::Random>(19 + offset);
  return [rnd, offset](int64_t t, const fighter::player&, const fighter::player&) {
    fight::Command c;
    const int64_t phase = (t + offset) % kRound;
    if (phase <= 2) {
      c.action = ATTACKS.SPECIAL;
    } else if (phase == 50) {
      c.action = ATTACKS.UNIQUE1;
    } else if (phase == 75) {
      c.action = ATTACKS.PUNCH;
    } else {
      static const int moves[] = {MOVES.LEFT, MOVES.RIGHT, MOVES.IDLE, MOVES.IDLE};
      c.dpad[moves[rnd->random(0, 3)]] = true;
      c.action = rnd->random(0, 3) == 0 ? ATTACKS.KICK : -1;
    }
    return c;
  };
}

void BM_Duel90sWithThrownObjects(benchmark::State& state) {
  constexpr int kFrames = 2700;
  double objectFrames = 0, made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fightertest::World world(13, std::filesystem::path(STARPUNCH_BENCH_RESOURCES));
    fightertest::Duel duel(world, "BIG ROLO", "CAL BLOCKTON", -250, 250);
    duel.p1->health = duel.p2->health = 1e9;
    duel.script1 = throwing(0);
    duel.script2 = throwing(40);
    state.ResumeTiming();
    for (int i = 0; i < kFrames; ++i) {
      for (auto [p, offset] : {std::pair{duel.p1.get(), 0}, std::pair{duel.p2.get(), 40}}) {
        const int phase = (i + 1 + offset) % kRound;
        if (phase == 0 && p->rage < FW_Constants::RAGE.MAX) p->UpdateRage(FW_Constants::RAGE.MAX);
        if (phase == 74 && p->activeWeapon == 0) p->UseAttachment(5, "weapon");
      }
      duel.tick();
      objectFrames += duel.weapons1->GetTotalWeaponInScreen() + duel.weapons2->GetTotalWeaponInScreen();
    }
    benchmark::DoNotOptimize(duel.digest());
    made += double(duel.thrownHits.size());
  }
  state.counters["frames_per_s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
  // Objects on screen in an average frame, and thrown-object strikes in a duel.
  state.counters["objects"] = objectFrames / double(kFrames) / double(state.iterations());
  state.counters["strikes"] = made / double(state.iterations());
}
BENCHMARK(BM_Duel90sWithThrownObjects)->Unit(benchmark::kMillisecond);

}  // namespace
