// The final-blow picture of a fight in play (match 6, the blow in the middle of the screen),
// the two ways in one run: /0 as it was made (the whole stage drawn, the square read, one JPEG
// written twice with fsync, the file read back for the results screen), /1 as it is made (only
// what the square shows drawn, both files written without fsync, the JPEG decoded from its
// bytes). Both ways make the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "FW_Modules/FW_Globals.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/display/stage.h"
#include "engine/system/files.h"
#include "fight/game.h"
#include "fight_run.h"

namespace fs = std::filesystem;
namespace d = engine::display;

namespace {

void BM_FinalBlowCapture(benchmark::State& state) {
  engine::setLogSink([](std::string_view, std::string_view) {});
  {
    benchfight::FightRun fight;
    auto& rt = fight.rt;
    FW_Globals* hub = fight.hub;
    const fs::path docs = fight.docs / "docs";
    for (int i = 0; i < 10; ++i) rt->tick();
    auto& stage = rt->stage();
    const auto& k = hub->constants;
    const auto square = fight::finalHitSquare({k.ScreenCenterX, k.ScreenCenterY}, k);
    const fs::path jpg = docs / "finalHit.jpg", igo = docs / "finalHit.igo";
    const bool asBefore = state.range(0) == 0;
    for (auto _ : state) {
      std::optional<d::PixelBuffer> px;
      if (asBefore) {
        stage.render();
        const auto& m = stage.metrics();
        const auto a = m.contentToPixel({square.xMin, square.yMin}), b = m.contentToPixel({square.xMax, square.yMax});
        d::PixelBuffer read;
        if (stage.renderer().readPixels({int(a.x + 0.5), int(a.y + 0.5), int(b.x - a.x + 0.5), int(b.y - a.y + 0.5)},
                                        read))
          px = std::move(read);
      } else {
        px = stage.readRegion(square);
      }
      const auto jpeg = px ? d::encodePixels(*px, d::PictureFormat::Jpeg) : std::nullopt;
      if (!jpeg) {
        state.SkipWithError("no picture");
        break;
      }
      const auto durability = asBefore ? engine::Files::Durability::Durable : engine::Files::Durability::NotDurable;
      if (!engine::Files::write(jpg, *jpeg, durability) || !engine::Files::write(igo, *jpeg, durability)) {
        state.SkipWithError("the picture cannot be written");
        break;
      }
      auto shown = asBefore ? d::loadPixels(jpg) : d::decodePixels(*jpeg);
      if (!shown) { state.SkipWithError("the picture does not read back"); break; }
      benchmark::DoNotOptimize(shown);
    }
  }
  engine::resetLogSink();
}
BENCHMARK(BM_FinalBlowCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
