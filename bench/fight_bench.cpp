// One frame of a fight in play, the computer on both sides (match 6, the generated
// skeletons, the real effects and HUD): the game's whole frame on the headless runtime, with
// no drawing (logic only) and with the stage drawn on the software renderer. Each iteration
// is one frame; the counters are the median and the 99th percentile of a frame and how many
// times faster than real time (33.3 ms a frame) the mean frame runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "AI/AI_Types.h"
#include "controls/joystick.h"
#include "controls/overlay_game_control.h"
#include "controls/overlay_game_info.h"
#include "AI/ai_eniac.h"
#include "FW_Modules/FW_Constants.h"
#include "FW_Modules/FW_Globals.h"
#include "FW_Modules/FW_Startup.h"
#include "career/charProgressManager.h"
#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/display/stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/files.h"
#include "engine/system/settings.h"
#include "fight/game.h"
#include "fight/scene_game.h"
#include "fight_run.h"
#include "paired_renderer.h"

namespace fs = std::filesystem;
using benchfight::FightOptions;
using benchfight::FightRun;

namespace {


void run(benchmark::State& state, bool draw) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  {
    FightRun fight;
    std::vector<double> ms;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      fight.rt->tick();
      if (draw) fight.rt->stage().render();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= double(std::max<size_t>(ms.size(), 1));
    if (!sorted.empty()) {
      state.counters["median_ms"] = sorted[sorted.size() / 2];
      state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
      state.counters["x_real_time"] = (1000.0 / 30) / std::max(mean, 1e-9);
    }
  }
  engine::resetLogSink();
}

void BM_FightFrame_Logic(benchmark::State& state) { run(state, false); }
void BM_FightFrame_SoftwareDrawing(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_FightFrame_Logic)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FightFrame_SoftwareDrawing)->Unit(benchmark::kMicrosecond);

// The drawn frame paired in one run: each iteration plays one frame and draws it on today's
// software renderer and on the earlier one, with the touch areas' faint fills of then (the
// stick's touch disc, the control zone, the top bar's shield, the corner squares). The
// iteration's time is today's draw; the counters give both sides' mean and median draw and
// their ratio (today / earlier). The first frames are also drawn on the earlier renderer
// without the faint fills: today's frame must be that one byte for byte, or the run fails.
void BM_FightFrameDrawnPaired(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  {
    benchpair::PairedRenderer* paired = nullptr;
    FightOptions options;
    options.renderer = [&paired]() -> std::unique_ptr<engine::display::Renderer> {
      auto r = std::make_unique<benchpair::PairedRenderer>(960, 640);
      if (!r->ok()) return nullptr;
      paired = r.get();
      return r;
    };
    FightRun fight(options);
    auto pad = fight.g->controls();
    auto bar = fight.g->topBar();
    if (!paired || !pad || !bar || !pad->stick()) {
      state.SkipWithError("no paired renderer or no fight controls");
      engine::resetLogSink();
      return;
    }
    using engine::display::Color;
    std::vector<std::pair<std::shared_ptr<engine::display::Node>, Color>> faint = {
        {pad->stick()->joystickTouch, {1, 1, 1, 0.01}}, {pad->zone(), {1, 1, 1, 1}}, {bar->shield(), {0, 0, 0, 1}}};
    for (const auto& square : fight.g->cornerSquares()) faint.push_back({square, {0, 0, 0, 1}});
    auto& stage = fight.rt->stage();
    auto drawn = [&](bool earlier, bool faintFills) {
      std::vector<Color> kept;
      if (faintFills)
        for (auto& [node, fill] : faint) kept.push_back(std::exchange(node->fill, fill));
      paired->useEarlier = earlier;
      const auto t0 = std::chrono::steady_clock::now();
      stage.render();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (faintFills)
        for (size_t i = 0; i < faint.size(); ++i) faint[i].first->fill = kept[i];
      return ms;
    };
    std::vector<double> now, earlier;
    int checked = 0, differing = 0;
    for (auto _ : state) {
      fight.rt->tick();
      if (checked < 5) {
        engine::display::PixelBuffer a, b;
        drawn(false, false);
        const bool readA = paired->readPixels({0, 0, 960, 640}, a);
        drawn(true, false);
        const bool readB = paired->readPixels({0, 0, 960, 640}, b);
        differing += !readA || !readB || a.argb != b.argb;
        ++checked;
      }
      now.push_back(drawn(false, false));
      earlier.push_back(drawn(true, true));
      state.SetIterationTime(now.back() / 1000);
    }
    paired->useEarlier = false;
    if (differing > 0) state.SkipWithError("today's frame is not the earlier renderer's without the faint fills");
    auto summary = [&](std::vector<double> v, const std::string& side) {
      double mean = 0;
      for (double x : v) mean += x;
      mean /= double(std::max<size_t>(v.size(), 1));
      std::sort(v.begin(), v.end());
      state.counters[side + "_ms"] = mean;
      state.counters[side + "_median_ms"] = v.empty() ? 0 : v[v.size() / 2];
      return mean;
    };
    const double a = summary(now, "today"), b = summary(earlier, "earlier");
    state.counters["ratio"] = a / std::max(b, 1e-9);
  }
  engine::resetLogSink();
}
BENCHMARK(BM_FightFrameDrawnPaired)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole match, the computer on both sides, from its first countdown frame to the results
// screen (the summary), as a headless run plays it: wall time against the match's game time.
void BM_WholeMatchComputerAgainstComputer(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  double wall = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FightRun fight(FightOptions{.endlessHealth = false, .renderer = nullptr});
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    // 20 minutes of play at most: a match that never ends is reported as what it costs.
    for (int i = 0; i < 36000 && fight.g->gameState != FW_Constants::GAME_STATE_SUMMARY; ++i) {
      fight.rt->tick();
      ++frames;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["frames"] = double(frames) / double(state.iterations());
  state.counters["x_real_time"] = double(frames) / engine::app::kFramesPerSecond / std::max(wall, 1e-9);
  engine::resetLogSink();
}
BENCHMARK(BM_WholeMatchComputerAgainstComputer)->Iterations(1)->Unit(benchmark::kMillisecond);

// --screenshot-every 1 over 300 frames of the same fight in play: each frame drawn, copied
// and written as PNG, the run's exit waiting for the last file.
void BM_FightScreenshotEachFrame300(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FightRun fight;
    const fs::path shots = fight.docs / "shots";
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    fight.rt->setScreenshotEvery(1, shots.string());
    for (int i = 0; i < 300; ++i) fight.rt->tick();
    fight.rt->requestExit();
    fight.rt->tick();  // the exit waits for the pictures
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (fight.rt->screenshotFailures() > 0) state.SkipWithError("a screenshot could not be written");
  }
  state.counters["x_real_time"] = 10.0 * double(state.iterations()) / std::max(wall, 1e-9);
  engine::resetLogSink();
}
BENCHMARK(BM_FightScreenshotEachFrame300)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
