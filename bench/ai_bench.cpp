// The match AI's decision: get_move over a recorded walk of both fighters' snapshots (a
// seeded computer-against-computer duel of the generated skeletons), at levels 0 and 12.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "AI/AI_Types.h"
#include "AI/ai_eniac.h"
#include "engine/core/log.h"
#include "tests/fighter/support/duel.h"

namespace {

using Walk = std::vector<std::pair<fighter::FighterSnapshot, fighter::FighterSnapshot>>;

// Side 2's snapshots (its own, then its opponent's) at every tick of a fight, as the AI gets them.
Walk recordWalk() {
  fightertest::World world(31, std::filesystem::path(STARPUNCH_BENCH_RESOURCES));
  fightertest::Duel duel(world, "GIGGLE CLIP CHAMP", "ZORBO", -200, 200);
  duel.p1->health = duel.p2->health = 1e9;  // no knock-out: the whole walk is fought
  auto p1 = AI_Types::characters().at("GIGGLE CLIP CHAMP"), p2 = AI_Types::characters().at("ZORBO");
  ai_eniac::Options o1{&p1, 6, 6}, o2{&p2, 6, 6};
  auto ai1 = ai_eniac::New(&o1, world.random), ai2 = ai_eniac::New(&o2, world.random);
  duel.driveWithAi(1, *ai1);
  Walk walk;
  duel.script2 = [&](int64_t, const fighter::player& self, const fighter::player& other) {
    walk.emplace_back(self.get_data_for_AI(), other.get_data_for_AI());
    return ai2->get_move(walk.back().first, walk.back().second);
  };
  duel.weapon2 = [&] { return ai2->use_weapon(); };
  duel.run(2700);
  return walk;
}

void BM_AiDecision(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  static const Walk walk = recordWalk();
  const int level = int(state.range(0));
  engine::Random stream(5);
  for (auto _ : state) {
    state.PauseTiming();
    auto profile = AI_Types::characters().at("ZORBO");  // a copy: the shared row stays as loaded
    ai_eniac::Options o{&profile, level, 6};
    auto ai = ai_eniac::New(&o, stream);
    state.ResumeTiming();
    for (const auto& [me, opp] : walk) benchmark::DoNotOptimize(ai->get_move(me, opp));
    benchmark::DoNotOptimize(ai->use_weapon());
  }
  engine::resetLogSink();
  state.counters["per_decision"] = benchmark::Counter(double(walk.size()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_AiDecision)->Arg(0)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
