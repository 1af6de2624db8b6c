// The effects object's Update with its pools full: 200 confetti pieces, 10 groups of 40
// glass pieces and 20 spit groups of 8, moved one frame per iteration (what the fight's
// tick and the menu pay each frame in the busiest case). Pools are refilled outside the
// timing whenever pieces have faded or fallen out.
#include <benchmark/benchmark.h>

#include <memory>

#include "FW_Modules/FW_Globals.h"
#include "FW_UIContext.h"
#include "effects/fight_effect.h"
#include "effects/weapon_data.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/display/stage.h"
#include "engine/tween/transition.h"
#include "image_sheets/sprite_sheet_data.h"

namespace {

struct EffectsScene {
  engine::ManualClock clock;
  engine::Timers timers{clock};
  engine::tween::Transitions transitions{clock};
  engine::Random cosmetic{5};
  FW_Globals hub;
  engine::display::Stage stage{engine::display::createNullRenderer(960, 640), STARPUNCH_BENCH_RESOURCES};
  std::shared_ptr<engine::display::Group> layer = engine::display::Group::create();
  std::unique_ptr<effects::fight_effect> fx;

  EffectsScene() {
    hub.platform.cosmeticRandom = &cosmetic;
    FW_UIContext ui;
    ui.textures = &stage.textures();
    ui.fonts = stage.fonts();
    ui.transitions = &transitions;
    ui.timers = &timers;
    ui.root = stage.root();
    ui.atlases = std::make_shared<image_sheets::AtlasModules>(STARPUNCH_BENCH_RESOURCES);
    ui.hub = &hub;
    layer->x = 480;
    layer->y = 500;
    stage.root()->insert(layer);
    fx = std::make_unique<effects::fight_effect>(ui);
  }
  void refill() {
    // A match's Reset empties the splash list; here it would otherwise grow with every refill.
    if (fx->splashList().size() > 40) fx->Reset();
    while (fx->confettiCount() < effects::fight_effect::kConfettiSlots) fx->CreateConfettiHitEffect(0, -200, layer, true);
    int debris = 0;
    for (const auto& e : fx->splashList()) debris += e.isNeedUpdateMovement;
    const auto* flowerPot = weapon_data::weaponById(46);  // big glass: 40 pieces
    for (; debris < 10; ++debris)
      fx->ShowSplashEffect(0, -200, nullptr, false, 1, layer, 0, "", flowerPot, false, false, false);
    while (fx->particleGroups() < 20) fx->ShowParticleEffect({"spit", 0, -200, 8, layer});
  }
};

void BM_EffectsUpdateFullPools(benchmark::State& state) {
  EffectsScene scene;
  scene.refill();
  for (auto _ : state) {
    scene.fx->Update(true);
    state.PauseTiming();
    scene.refill();
    state.ResumeTiming();
  }
  state.counters["confetti"] = scene.fx->confettiCount();
}
BENCHMARK(BM_EffectsUpdateFullPools)->Unit(benchmark::kMicrosecond);

}  // namespace
