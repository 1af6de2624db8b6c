// The menu's showcase in load-all mode: building all eighteen fighters on their generated
// " SIMPLE" skeletons (what the menu pays at each build), one frame of the shown fighter, and
// the whole build of a visit to the menu.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "FW_Modules/FW_Audio.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_RosterFacts.h"
#include "FW_UIContext.h"
#include "engine/app/runtime.h"
#include "engine/core/random.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "fighter/character_data.h"
#include "menus/character_display.h"
#include "menus/scene_menu.h"

namespace {

namespace fs = std::filesystem;

// A headless program with the hub the menu's screens work on.
struct MenuRig {
  std::unique_ptr<engine::app::Runtime> rt;
  FW_Globals hub;
  engine::Random random{5}, cosmetic{6};
  FW_UIContext ui;
  MenuRig() {
    engine::app::LaunchOptions o;
    o.headless = true;
    o.documents = (fs::temp_directory_path() / "starpunch_menus_bench").string();
    o.resources = STARPUNCH_BENCH_RESOURCES;
    rt = std::make_unique<engine::app::Runtime>(o);
    hub.platform.runtime = rt.get();
    hub.platform.clock = &rt->clock();
    hub.platform.timers = &rt->timers();
    hub.platform.random = &random;
    hub.platform.cosmeticRandom = &cosmetic;
    RosterFacts roster;
    roster.characterIDS = character_data::characterIDS();
    roster.CHARACTER_SELECT_LIST = character_data::CHARACTER_SELECT_LIST();
    roster.currentCharacter = character_data::currentCharacter();
    roster.weaponCount = 12;
    hub.platform.roster = roster;
    hub.constants = FW_Constants::evaluate({"Android", "Pixel", "bench", "device"}, {}, {});
    hub.saveFile = buildDefaultRecord(roster);
    ui = FW_UIContext::of(*rt, hub);
  }
  ~MenuRig() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / "starpunch_menus_bench", ec);
  }
  std::shared_ptr<menus::character_display> showcase() {
    menus::character_display::Params p;
    p.isLoadAll = true;
    p.selected = "GRANT HOLLIS";
    p.x = 300;
    p.y = 560;
    auto s = menus::character_display::create(ui, p);
    rt->stage().root()->insert(s);
    return s;
  }
};

void BM_ShowcaseBuildsEighteenFighters(benchmark::State& state) {
  MenuRig rig;
  rig.showcase()->clean();  // the skeleton files and pictures are read once, as in a running game
  for (auto _ : state) {
    auto s = rig.showcase();
    state.PauseTiming();
    s->clean();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShowcaseBuildsEighteenFighters)->Unit(benchmark::kMillisecond);

void BM_ShowcaseFrame(benchmark::State& state) {
  MenuRig rig;
  auto s = rig.showcase();
  s->SelectChar("ZID CREWLINE");
  for (int i = 0; i < 20; ++i) rig.rt->tick();
  for (auto _ : state) {
    s->Update();  // what the menu calls each frame in its main state
    rig.rt->tick();  // the platform's frame: the showcase's own member swaps, transitions
  }
  s->clean();
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMicrosecond);

// A visit's build behind the loading screen (its onLoad up to the main state): the bars and
// buttons, the grid, the showcase with its eighteen fighters, the party switch.
void BM_MenuVisitBuild(benchmark::State& state) {
  MenuRig rig;
  auto visit = [&] {
    auto m = std::make_unique<menus::scene_menu>(rig.hub, rig.ui);
    m->view = engine::display::Group::create();
    rig.rt->stage().root()->insert(m->view);
    return m;
  };
  {
    auto warm = visit();  // the files and pictures are read once, as in a running game
    warm->build();
    warm->releaseHub();
    warm->view->removeSelf();
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto m = visit();
    state.ResumeTiming();
    m->build();
    state.PauseTiming();
    benchmark::DoNotOptimize(m->state());
    m->releaseHub();
    m->view->removeSelf();
    m.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MenuVisitBuild)->Unit(benchmark::kMillisecond);

}  // namespace
