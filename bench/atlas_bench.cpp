#include <benchmark/benchmark.h>

#include "image_sheets/atlas_catalogue.h"
#include "image_sheets/sprite_sheet_data.h"

// A frame lookup should stay one hash-map access, whatever the atlas's size.
static void BM_GetFrameIndex(benchmark::State& state) {
  image_sheets::AtlasModules modules(STARPUNCH_BENCH_RESOURCES);
  auto m = modules.require("image_sheets.gameplay_data");
  if (!m) {
    state.SkipWithError("gameplay_data missing");
    return;
  }
  const std::string names[] = {"UI_ButtonPause", "UI_AvatarChara14", "UI_DropWeaponOn8", "UI_Missing"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(m->getFrameIndex(names[i++ & 3]));
}
BENCHMARK(BM_GetFrameIndex);

// Building a module from its stored table, as the first require does.
static void BM_FirstRequire(benchmark::State& state) {
  for (auto _ : state) {
    image_sheets::AtlasModules modules(STARPUNCH_BENCH_RESOURCES);
    benchmark::DoNotOptimize(modules.require("image_sheets.gameplay_data"));
  }
}
BENCHMARK(BM_FirstRequire);
